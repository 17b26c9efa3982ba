#pragma once

#include "platform/display/ShaderData.h"

#include <memory>
#include <string>

namespace platform {

// The two GLSL sources of a program. Shared between a shader and the
// snapshots taken of it, so a renderer's program cache can key on them.
struct ShaderSource {
    std::string vertex;
    std::string fragment;
    bool operator==(const ShaderSource&) const = default;
};

// GLSL in the GLSL 1.x dialect (attribute, varying, texture2D,
// gl_FragColor); renderers put the version and precision header in front.
// Parameter values are kept per instance.
class Shader {
public:
    Shader() = default;
    Shader(std::string vertexSource, std::string fragmentSource);
    virtual ~Shader() = default;

    const std::string& glVertexSource() const { return source_->vertex; }
    const std::string& glFragmentSource() const { return source_->fragment; }
    void setGlVertexSource(std::string s);
    void setGlFragmentSource(std::string s);
    const std::shared_ptr<const ShaderSource>& source() const { return source_; }

    // Parsed from the sources on first use after they change.
    ShaderData& data();
    const ShaderData& data() const;

private:
    std::shared_ptr<const ShaderSource> source_ = std::make_shared<ShaderSource>();
    mutable ShaderData data_;
    mutable bool parsed_ = false;
};

using ShaderPtr = std::shared_ptr<Shader>;

} // namespace platform
