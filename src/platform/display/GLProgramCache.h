#pragma once

#include "platform/display/GLResources.h"
#include "platform/display/Shader.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::gl {

// One linked program of a source pair, with the locations the renderer fills.
struct ProgramInfo {
    Program program;
    std::string error;  // non-empty when compiling or linking failed
    struct Attribute {
        std::string name;
        GLint location;
    };
    std::vector<Attribute> attributes;
    std::unordered_map<std::string, GLint> uniforms;
    GLint position = -1, texCoord = -1, alpha = -1, colorMultiplier = -1, colorOffset = -1;
    GLint matrix = -1, hasColorTransform = -1, textureSize = -1;

    GLint uniform(const std::string& name) const {
        auto it = uniforms.find(name);
        return it == uniforms.end() ? -1 : it->second;
    }
    bool ok() const { return program && error.empty(); }
};

// Compiles each vertex/fragment source pair once, putting the GLSL 3.30
// header in front (attribute/varying/texture2D/gl_FragColor of the older
// dialect map onto their 3.30 forms).
class ProgramCache {
public:
    const ProgramInfo& get(const std::shared_ptr<const ShaderSource>& source);
    const ProgramInfo& get(const ShaderSource& source);

    static std::string vertexHeader();
    static std::string fragmentHeader();
    static std::string prepare(const std::string& source, bool fragment);

private:
    std::unordered_map<std::string, std::unique_ptr<ProgramInfo>> programs_;
    struct Recent {
        std::weak_ptr<const ShaderSource> source;
        const ProgramInfo* info;
    };
    std::unordered_map<const ShaderSource*, Recent> recent_;
};

} // namespace platform::gl
