#pragma once

#include "platform/display/ShaderParameter.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The inputs and parameters of a shader, in declaration order, by name.
class ShaderData {
public:
    // Null when the sources declare no such name.
    ShaderParameter* param(std::string_view name);
    const ShaderParameter* param(std::string_view name) const;
    ShaderInput* input(std::string_view name);
    const ShaderInput* input(std::string_view name) const;

    std::vector<ShaderParameter>& params() { return params_; }
    const std::vector<ShaderParameter>& params() const { return params_; }
    std::vector<ShaderInput>& inputs() { return inputs_; }
    const std::vector<ShaderInput>& inputs() const { return inputs_; }

    // Reads every attribute and uniform line of both sources. Values of names
    // kept from an earlier parse survive.
    void parse(const std::string& vertexSource, const std::string& fragmentSource);

private:
    std::vector<ShaderParameter> params_;
    std::vector<ShaderInput> inputs_;
    void parseSource(const std::string& source, std::vector<ShaderParameter>& params,
                     std::vector<ShaderInput>& inputs);
};

} // namespace platform
