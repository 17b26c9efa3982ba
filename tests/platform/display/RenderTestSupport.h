#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/OpenGLRenderer.h"
#include "platform/display/SoftwareRenderer.h"
#include "platform/display/Stage.h"
#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace display_test {

// Renders stages with the renderer named by the test parameter; the GL ones
// draw offscreen into a hidden window's context and read the frame back:
// "opengl" in a core context (quads as triangle pairs), "openglQuads" in a
// compatibility one (quads as quads).
class RenderTest : public ::testing::TestWithParam<std::string> {
protected:
    static testing_support::GLTestContext* context(bool compatibility) {
        static testing_support::GLTestContext* core = nullptr;
        static testing_support::GLTestContext* compat = nullptr;
        testing_support::GLTestContext*& ctx = compatibility ? compat : core;
        if (!ctx) ctx = new testing_support::GLTestContext(16, 16, compatibility);
        return ctx;
    }

    void SetUp() override {
        if (GetParam() == "opengl" || GetParam() == "openglQuads") {
            testing_support::GLTestContext* ctx = context(GetParam() == "openglQuads");
            if (!ctx->ok()) GTEST_SKIP() << "no OpenGL: " << ctx->error();
            ctx->makeCurrent();
            gl_ = std::make_unique<platform::OpenGLRenderer>(platform::OpenGLRenderer::Target::OFFSCREEN);
        }
    }
    void TearDown() override { gl_.reset(); }

    platform::BitmapDataPtr render(platform::Stage& stage) {
        if (gl_) {
            gl_->render(stage);
            return gl_->readPixels();
        }
        software_.render(stage);
        return software_.readPixels();
    }

    std::unique_ptr<platform::OpenGLRenderer> gl_;
    platform::SoftwareRenderer software_;
};

inline int channelOf(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

inline std::string rendererName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

} // namespace display_test
