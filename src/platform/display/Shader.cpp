#include "platform/display/Shader.h"

namespace platform {

Shader::Shader(std::string vertexSource, std::string fragmentSource)
    : source_(std::make_shared<ShaderSource>(ShaderSource{std::move(vertexSource), std::move(fragmentSource)})) {}

void Shader::setGlVertexSource(std::string s) {
    source_ = std::make_shared<ShaderSource>(ShaderSource{std::move(s), source_->fragment});
    parsed_ = false;
}

void Shader::setGlFragmentSource(std::string s) {
    source_ = std::make_shared<ShaderSource>(ShaderSource{source_->vertex, std::move(s)});
    parsed_ = false;
}

ShaderData& Shader::data() {
    if (!parsed_) {
        data_.parse(source_->vertex, source_->fragment);
        parsed_ = true;
    }
    return data_;
}

const ShaderData& Shader::data() const { return const_cast<Shader*>(this)->data(); }

} // namespace platform
