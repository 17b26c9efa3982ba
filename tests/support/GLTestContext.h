#pragma once

#include <string>

struct SDL_Window;

namespace testing_support {

// A hidden SDL window with a current OpenGL 3.3 context, core unless asked
// for the compatibility profile (where quads draw as quads), for tests and
// benchmarks that render. Under SDL_VIDEODRIVER=offscreen this runs without a
// display (Mesa llvmpipe). ok() is false when no context could be made;
// error() then says why.
class GLTestContext {
public:
    explicit GLTestContext(int width = 64, int height = 64, bool compatibility = false);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    void makeCurrent();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    std::string error_;
};

} // namespace testing_support
