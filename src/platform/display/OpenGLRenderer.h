#pragma once

#include "platform/display/Renderer.h"

#include <memory>

namespace platform {

class GLRenderBackend;

struct RenderStats {
    // Time spent building and uploading vertex data in the last frame.
    double vertexSeconds = 0;
    std::size_t quads = 0;
    std::size_t drawCalls = 0;
};

// Draws with OpenGL 3.3 into the current context, core or compatibility
// (where quad batches draw as quads). Needs that context current for its
// whole life (the destructor frees GL objects).
class OpenGLRenderer : public Renderer {
public:
    enum class Target { DEFAULT_FRAMEBUFFER, OFFSCREEN };
    explicit OpenGLRenderer(Target target = Target::DEFAULT_FRAMEBUFFER);
    ~OpenGLRenderer() override;

    std::string contextType() const override { return "opengl"; }
    void render(Stage& stage) override;
    BitmapDataPtr readPixels() override;
    const RenderStats& stats() const;

private:
    std::unique_ptr<GLRenderBackend> backend_;
};

} // namespace platform
