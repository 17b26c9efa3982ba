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
    // Set on a shader's plain variant (no colour-transform work): the whole
    // program, which renderers draw instead where the display itself
    // applies a colour transform.
    std::shared_ptr<const ShaderSource> full = nullptr;
    // Set on a shader's opaque variant (no alpha work either): the plain
    // program, which renderers draw instead where the display itself is
    // translucent.
    std::shared_ptr<const ShaderSource> translucent = nullptr;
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
    // The sources drawn: the plain variant while it is chosen, else the whole program.
    const std::shared_ptr<const ShaderSource>& source() const {
        if (plain_ && opaque_ && opaqueSource_) return opaqueSource_;
        return plain_ && plainSource_ ? plainSource_ : source_;
    }

    // A variant of the program without the colour-transform work, for fills
    // that carry none; dropped when the sources change.
    void setPlainSources(std::string vertexSource, std::string fragmentSource);
    bool hasPlainVariant() const { return plainSource_ != nullptr; }
    // Whether the next fills use the plain variant (when there is one).
    void setPlain(bool plain) { plain_ = plain; }

    // A variant of the plain one that also leaves out the per-vertex alpha,
    // for plain fills whose alpha is 1 everywhere; set after the plain
    // sources, dropped with them.
    void setOpaqueSources(std::string vertexSource, std::string fragmentSource);
    // Whether the next plain fills use the opaque variant (when there is one).
    void setOpaque(bool opaque) { opaque_ = opaque; }

    // Parsed from the sources on first use after they change.
    ShaderData& data();
    const ShaderData& data() const;

private:
    std::shared_ptr<const ShaderSource> source_ = std::make_shared<ShaderSource>();
    std::shared_ptr<const ShaderSource> plainSource_;
    std::shared_ptr<const ShaderSource> opaqueSource_;
    bool plain_ = false;
    bool opaque_ = false;
    mutable ShaderData data_;
    mutable bool parsed_ = false;
};

using ShaderPtr = std::shared_ptr<Shader>;

} // namespace platform
