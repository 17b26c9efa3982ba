#include "platform/display/OpenGLRenderer.h"

#include "platform/display/Stage.h"

namespace platform {

class GLRenderBackend {
public:
    RenderStats stats;
};

OpenGLRenderer::OpenGLRenderer(Target) : backend_(std::make_unique<GLRenderBackend>()) {}
OpenGLRenderer::~OpenGLRenderer() = default;

void OpenGLRenderer::render(Stage&) {}

BitmapDataPtr OpenGLRenderer::readPixels() { return nullptr; }

const RenderStats& OpenGLRenderer::stats() const { return backend_->stats; }

} // namespace platform
