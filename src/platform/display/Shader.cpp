/*
 * Holds a shader's source pair in shared objects that are replaced on change rather than edited,
 * so earlier holders keep a matching pair. Plain and opaque variants point back to the sources
 * they stand for, so they have to be set after those, plain first.
 */
#include "platform/display/Shader.h"

namespace platform {

Shader::Shader(std::string vertexSource, std::string fragmentSource)
    : source_(std::make_shared<ShaderSource>(ShaderSource{std::move(vertexSource), std::move(fragmentSource)})) {}

void Shader::setGlVertexSource(std::string s) {
    source_ = std::make_shared<ShaderSource>(ShaderSource{std::move(s), source_->fragment});
    // Both variants link to the replaced source, so they go with it; the next data() parses again.
    plainSource_ = nullptr;
    opaqueSource_ = nullptr;
    parsed_ = false;
}

void Shader::setGlFragmentSource(std::string s) {
    source_ = std::make_shared<ShaderSource>(ShaderSource{source_->vertex, std::move(s)});
    plainSource_ = nullptr;
    opaqueSource_ = nullptr;
    parsed_ = false;
}

void Shader::setPlainSources(std::string vertexSource, std::string fragmentSource) {
    plainSource_ = std::make_shared<ShaderSource>(ShaderSource{std::move(vertexSource), std::move(fragmentSource), source_});
    opaqueSource_ = nullptr;
}

void Shader::setOpaqueSources(std::string vertexSource, std::string fragmentSource) {
    if (!plainSource_) return;
    opaqueSource_ = std::make_shared<ShaderSource>(
        ShaderSource{std::move(vertexSource), std::move(fragmentSource), source_, plainSource_});
}

ShaderData& Shader::data() {
    if (!parsed_) {
        data_.parse(source_->vertex, source_->fragment);
        parsed_ = true;
    }
    return data_;
}

// Even a const call may parse, and so write data_ and parsed_.
const ShaderData& Shader::data() const { return const_cast<Shader*>(this)->data(); }

} // namespace platform
