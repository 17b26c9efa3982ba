/*
 * Draws a stage with OpenGL by acting as the sink of a display tree traversal: the callbacks
 * choose a program, write vertices to a shared stream buffer, set the state and draw.
 * OpenGLRenderer itself only forwards to the backend that holds the GL objects. The callbacks
 * depend on what render sets up first: the target size, the bound vertex array, blending and the
 * clear that is still owed. Pixels are read back at the size of the last render, so there are none
 * before it.
 */
#include "platform/display/OpenGLRenderer.h"

#include "platform/display/GLBlend.h"
#include "platform/display/GLProgramCache.h"
#include "platform/display/GLStreamBuffer.h"
#include "platform/display/GLTextureCache.h"
#include "platform/display/GraphicsShader.h"
#include "platform/display/QuadShading.h"
#include "platform/display/RenderTraversal.h"
#include "platform/display/ShaderBatchValues.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

namespace {

// The flat program takes a position and one colour, so the texture coordinates that writeQuad also
// produces go unused.
const char* kFlatVertex = "attribute vec4 platform_Position;\nuniform mat4 platform_Matrix;\n"
                          "void main(void) { gl_Position = platform_Matrix * platform_Position; }\n";
const char* kFlatFragment = "uniform vec4 color;\nvoid main(void) { gl_FragColor = color; }\n";

// Slots that beginDraw switches off before each draw; 16 is the least that desktop OpenGL
// guarantees.
constexpr int kMaxAttributes = 16;

void convert(const double* src, float* dst, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) dst[i] = static_cast<float>(src[i]);
}

// The corners in the order they are written, round the quad (top left, top
// right, bottom right, bottom left), as indices into the order per-vertex
// values come in (top left, top right, bottom left, bottom right).
constexpr std::size_t kCorner[4] = {0, 1, 3, 2};

// Four vertices of one quad, round it: position (canvas space) and texture
// coordinate.
inline float* writeQuad(float* out, double a, double b, double c, double d, double tx, double ty, const double* r,
                        float iw, float ih) {
    // r is x, y, width and height in texels. In a 64 by 64 bitmap, {32, 0, 32, 16} gives u from
    // 0.5 to 1 and v from 0 to 0.25. The x and y of r select texels only; tx and ty place the
    // quad.
    double rw = r[2], rh = r[3];
    float u0 = static_cast<float>(r[0]) * iw, v0 = static_cast<float>(r[1]) * ih;
    float u1 = static_cast<float>(r[0] + rw) * iw, v1 = static_cast<float>(r[1] + rh) * ih;
    // Edge vectors along the width and the height. The far corner is their sum, so rotation and
    // skew need no case of their own.
    double ax = a * rw, ay = b * rw, cx = c * rh, cy = d * rh;
    out[0] = static_cast<float>(tx);
    out[1] = static_cast<float>(ty);
    out[2] = u0;
    out[3] = v0;
    out[4] = static_cast<float>(tx + ax);
    out[5] = static_cast<float>(ty + ay);
    out[6] = u1;
    out[7] = v0;
    out[8] = static_cast<float>(tx + ax + cx);
    out[9] = static_cast<float>(ty + ay + cy);
    out[10] = u1;
    out[11] = v1;
    out[12] = static_cast<float>(tx + cx);
    out[13] = static_cast<float>(ty + cy);
    out[14] = u0;
    out[15] = v1;
    return out + 16;
}

// One shader value to stream per vertex, 1 to 4 floats wide. values is borrowed from the
// parameter's own storage and is meant for the current draw alone.
struct StreamedAttribute {
    GLint location;
    int components;
    const double* values;
};

} // namespace

// Its callbacks are meant to run inside render, between the stream buffer's beginFrame and
// endFrame, since they rely on the state set there.
class GLRenderBackend : public RenderSink {
public:
    explicit GLRenderBackend(OpenGLRenderer::Target target)
        : target_(target),
          vao_(gl::VertexArray::create()),
          quadIndices_(gl::Buffer::create()),
          triangleIndices_(gl::Buffer::create()),
          flatSource_(std::make_shared<ShaderSource>(ShaderSource{kFlatVertex, kFlatFragment})),
          defaultSource_(std::make_shared<ShaderSource>(
              ShaderSource{GraphicsShader::defaultVertexSource(), GraphicsShader::defaultFragmentSource()})) {
        // Bit 0 of the index selects linear filtering and bit 1 repeat wrapping, so sampler 3 has
        // both. bindTexture computes the same index and must change along with this.
        for (int i = 0; i < 4; ++i) {
            samplers_[i] = gl::Sampler::create();
            GLint filter = (i & 1) ? GL_LINEAR : GL_NEAREST;
            GLint wrap = (i & 2) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glSamplerParameteri(samplers_[i].id(), GL_TEXTURE_MIN_FILTER, filter);
            glSamplerParameteri(samplers_[i].id(), GL_TEXTURE_MAG_FILTER, filter);
            glSamplerParameteri(samplers_[i].id(), GL_TEXTURE_WRAP_S, wrap);
            glSamplerParameteri(samplers_[i].id(), GL_TEXTURE_WRAP_T, wrap);
        }
    }

    RenderStats stats;

    void render(Stage& stage) {
        stats = {};
        // Kept at 1 or more because setMatrix divides by the width and the height.
        width_ = std::max(1, stage.stageWidth());
        height_ = std::max(1, stage.stageHeight());
        // Needs the new size, which decides whether the offscreen storage is rebuilt.
        bindTarget();
        glViewport(0, 0, width_, height_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        // The stage's colour is cleared at the first draw, so that a
        // background over the whole target clears once instead of twice.
        std::uint32_t c = stage.color();
        // Splits 0xRRGGBB into channels from 0 to 1: 0xFF8000 gives 1, about 0.502 and 0.
        pendingClear_ = Rgba{((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f};
        glBindVertexArray(vao_.id());
        stream_.beginFrame();
        renderDisplayObject(stage, RenderContext{}, *this, true);
        stream_.endFrame();
        // A stage that drew nothing still gets its background here; after any draw this does
        // nothing.
        flushClear();
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        textures_.endFrame();
    }

    // For the default framebuffer, call this before the buffers are swapped, because the back
    // buffer's content is undefined afterwards.
    BitmapDataPtr readPixels() {
        if (width_ <= 0 || height_ <= 0) return nullptr;
        bindTarget();
        std::vector<std::uint32_t> rows(static_cast<size_t>(width_) * height_);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // This format pair packs each pixel as the integer 0xAARRGGBB whatever the machine's byte
        // order. Rows are whole 4-byte pixels, so the alignment of 4 adds no padding.
        glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        auto out = BitmapData::create(width_, height_, true, 0);
        // GL rows run bottom-up.
        for (int y = 0; y < height_; ++y)
            std::memcpy(out->pixels() + static_cast<size_t>(y) * width_,
                        rows.data() + static_cast<size_t>(height_ - 1 - y) * width_, width_ * 4);
        // The rows were copied in through the raw pointer, so the change is reported by hand.
        out->markChanged();
        return out;
    }

    // Takes the cheapest of three ways: nothing for an invisible fill, a clear for an opaque one
    // over the whole target, otherwise a quad.
    void solidRect(const RenderContext& ctx, const Rectangle& r, std::uint32_t rgb, double alpha) override {
        const gl::ProgramInfo& p = programs_.get(flatSource_);
        if (!p.ok()) return;
        Rgba color = solidColor(rgb, alpha, ctx.color);
        // The shortcut is limited to NORMAL, since other blend modes may change the target even at
        // alpha 0.
        if (color.a <= 0 && ctx.blend == BlendMode::NORMAL) return;
        // An opaque fill over the whole target (a camera's background) is a
        // clear, which costs software GL far less than the same pixels drawn.
        if (color.a >= 1 && ctx.blend == BlendMode::NORMAL && coversTarget(ctx, r)) {
            // flushClear switches scissoring off, which loses nothing here because coversTarget
            // has found that the clip cuts no pixel. The next beginDraw sets the clip again.
            pendingClear_ = Rgba{color.r, color.g, color.b, 1.0f};
            flushClear();
            return;
        }
        auto start = Clock::now();
        std::size_t offset = 0;
        auto* out = static_cast<float*>(stream_.map(4 * 4 * sizeof(float), offset));
        // The position travels as the translation of an identity matrix and only the size goes
        // into the rectangle.
        const double rect[4] = {0, 0, r.width, r.height};
        writeQuad(out, 1, 0, 0, 1, r.x, r.y, rect, 0, 0);
        stream_.unmap();
        stats.vertexSeconds += seconds(start);
        beginDraw(ctx, p);
        glUniform4f(p.uniform("color"), color.r, color.g, color.b, color.a);
        pointer(p.position, 2, 16, offset);
        // An opaque normal fill replaces what is under it: no blending to pay
        // for per pixel (a camera's background covers the whole view).
        const bool opaque = color.a >= 1 && ctx.blend == BlendMode::NORMAL;
        if (opaque) glDisable(GL_BLEND);
        drawQuads(1);
        // render enables blending once for the whole frame, so it is restored for the draws that
        // follow.
        if (opaque) glEnable(GL_BLEND);
    }

    // place is applied to the corners on the CPU and takes bitmap pixels to canvas space; the
    // context's matrix follows in the vertex shader.
    void bitmapQuad(const RenderContext& ctx, const BitmapData& bitmap, const Matrix& place, bool smoothing) override {
        // Also keeps the divisions by width and height below finite.
        if (bitmap.width() <= 0 || bitmap.height() <= 0) return;
        const gl::ProgramInfo& p = programs_.get(defaultSource_);
        if (!p.ok()) return;
        auto start = Clock::now();
        std::size_t offset = 0;
        auto* out = static_cast<float*>(stream_.map(16 * sizeof(float), offset));
        const double rect[4] = {0, 0, static_cast<double>(bitmap.width()), static_cast<double>(bitmap.height())};
        writeQuad(out, place.a, place.b, place.c, place.d, place.tx, place.ty, rect, 1.0f / bitmap.width(),
                  1.0f / bitmap.height());
        stream_.unmap();
        stats.vertexSeconds += seconds(start);
        beginDraw(ctx, p);
        setPlatformValues(p, ctx, bitmap);
        bindTexture(0, bitmap, smoothing ? ShaderFilter::LINEAR : ShaderFilter::NEAREST, ShaderWrap::CLAMP);
        glUniform1i(p.uniform("bitmap"), 0);
        pointer(p.position, 2, 16, offset);
        // A vertex is x, y, u, v in 16 bytes, so the texture coordinate starts 8 bytes in.
        pointer(p.texCoord, 2, 16, offset + 8);
        drawQuads(1);
    }

    void shaderQuads(const RenderContext& ctx, const ShaderSnapshot& shader, const QuadBatch& q) override {
        const gl::ProgramInfo& p = programs_.get(drawnSource(ctx, shader));
        const ShaderInput* tex = batchTexture(shader);
        // A batch without a working program or a live texture is dropped whole.
        if (!p.ok() || !tex || !tex->input || tex->input->disposed() || tex->input->width() <= 0) return;
        const BitmapData& bitmap = *tex->input;
        std::size_t n = q.count, vertices = 4 * n;
        if (n == 0) return;

        auto start = Clock::now();
        // One interleaved vertex: position, texture coordinate, then the
        // shader's per-vertex values, all written in one pass.
        streamed_.clear();
        std::size_t extra = 0;
        // Fills the list with streamed attributes and sets the constant ones at once. Constants
        // are context state, not program state, so this may come before glUseProgram.
        collectAttributes(p, shader, vertices, streamed_, extra);
        // Counted in floats: one streamed attribute of 1 float and one of 4 make the stride 9, or
        // 36 bytes.
        const std::size_t stride = 4 + extra;
        std::size_t offset = 0;
        auto* out = static_cast<float*>(stream_.map(vertices * stride * sizeof(float), offset));
        float iw = 1.0f / bitmap.width(), ih = 1.0f / bitmap.height();
        const double* r = q.rects.data();
        const double* t = q.transforms.data();
        // Six numbers are a full matrix and two a translation. Any other stride becomes 0, which
        // leaves t unread and puts each quad at the origin.
        const std::size_t tStride = q.transformStride == 6 || q.transformStride == 2 ? q.transformStride : 0;
        float corners[16];
        for (std::size_t i = 0; i < n; ++i, r += 4, t += tStride) {
            if (tStride == 6) writeQuad(corners, t[0], t[1], t[2], t[3], t[4], t[5], r, iw, ih);
            else if (tStride == 2) writeQuad(corners, 1, 0, 0, 1, t[0], t[1], r, iw, ih);
            else writeQuad(corners, 1, 0, 0, 1, 0, 0, r, iw, ih);
            // Without streamed values the 16 corner floats already have the final layout and are
            // copied in one go.
            if (extra == 0) {
                std::memcpy(out, corners, sizeof corners);
                out += 16;
                continue;
            }
            for (std::size_t v = 0; v < 4; ++v) {
                std::memcpy(out, corners + 4 * v, 4 * sizeof(float));
                out += 4;
                // Converts the round order back to the order of the shader's values: for quad 2
                // and v = 2, the bottom right corner, the index is 4 * 2 + 3 = 11.
                const std::size_t vertex = 4 * i + kCorner[v];
                for (const StreamedAttribute& a : streamed_) {
                    const double* value = a.values + vertex * a.components;
                    for (int c = 0; c < a.components; ++c) *out++ = static_cast<float>(value[c]);
                }
            }
        }
        stream_.unmap();
        stats.vertexSeconds += seconds(start);
        stats.quads += n;

        // Uniform calls act on the program in use, and beginDraw switches all attribute arrays
        // off, so both uniforms and pointers must follow it.
        beginDraw(ctx, p);
        setPlatformValues(p, ctx, bitmap);
        setShaderValues(p, shader, vertices);
        const int bytes = static_cast<int>(stride * sizeof(float));
        pointer(p.position, 2, bytes, offset);
        pointer(p.texCoord, 2, bytes, offset + 8);
        // Streamed values begin after the 16 bytes of position and texture coordinate, and this
        // loop must walk them in the order they were written.
        std::size_t at = offset + 16;
        for (const StreamedAttribute& a : streamed_) {
            pointer(a.location, a.components, bytes, at);
            at += a.components * sizeof(float);
        }
        drawQuads(n);
    }

    // Uses blocks rather than one interleaved vertex: first x, y, u, v for all vertices, then a
    // packed block for each streamed attribute. Culling removes indices only, so the remaining
    // ones still name the right vertices.
    void shaderTriangles(const RenderContext& ctx, const ShaderSnapshot& shader, const TriangleBatch& t) override {
        const gl::ProgramInfo& p = programs_.get(drawnSource(ctx, shader));
        const ShaderInput* tex = batchTexture(shader);
        if (!p.ok() || !tex || !tex->input || tex->input->disposed() || tex->input->width() <= 0) return;
        const BitmapData& bitmap = *tex->input;
        std::size_t vertices = t.vertexCount();
        std::vector<GLuint> indices = visibleTriangles(ctx, t);
        if (indices.empty()) return;

        auto start = Clock::now();
        std::vector<StreamedAttribute> streamed;
        std::size_t extra = 0;
        collectAttributes(p, shader, vertices, streamed, extra);
        // For 100 vertices and one attribute of 2 floats this is 100 * 6 * 4 = 2400 bytes.
        std::size_t bytes = vertices * (4 + extra) * sizeof(float);
        std::size_t offset = 0;
        auto* base = static_cast<float*>(stream_.map(bytes, offset));
        float* out = base;
        for (std::size_t i = 0; i < vertices; ++i) {
            double x = t.vertices[2 * i], y = t.vertices[2 * i + 1];
            // Without texture coordinates the position serves as a texel position: x = 32 on a
            // bitmap 64 wide gives u = 0.5. With a stride above 2, the numbers after u and v are
            // skipped.
            double u = x / bitmap.width(), v = y / bitmap.height();
            if (t.uvtStride > 0) {
                u = t.uvt[t.uvtStride * i];
                v = t.uvt[t.uvtStride * i + 1];
            }
            *out++ = static_cast<float>(x);
            *out++ = static_cast<float>(y);
            *out++ = static_cast<float>(u);
            *out++ = static_cast<float>(v);
        }
        std::vector<std::size_t> blockOffsets;
        // Block positions are bytes from the start of the stream buffer; after 100 vertices the
        // first block lies at offset + 1600.
        for (const StreamedAttribute& a : streamed) {
            blockOffsets.push_back(offset + (out - base) * sizeof(float));
            convert(a.values, out, vertices * a.components);
            out += vertices * a.components;
        }
        stream_.unmap();
        stats.vertexSeconds += seconds(start);

        beginDraw(ctx, p);
        setPlatformValues(p, ctx, bitmap);
        setShaderValues(p, shader, vertices);
        pointer(p.position, 2, 16, offset);
        pointer(p.texCoord, 2, 16, offset + 8);
        // Stride 0 tells GL that the values are tightly packed, which holds because each attribute
        // has a block of its own.
        for (std::size_t i = 0; i < streamed.size(); ++i)
            pointer(streamed[i].location, streamed[i].components, 0, blockOffsets[i]);
        // The bound vertex array remembers its index buffer, and quad draws may have left theirs
        // there, so it is bound anew.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, triangleIndices_.id());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }

private:
    using Clock = std::chrono::steady_clock;
    // Callers read this after unmap, so the time covers preparing vertices and leaves out the draw
    // call.
    static double seconds(Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    OpenGLRenderer::Target target_;
    // Initialised by a GL query before the GL objects below are created, so a context must already
    // be current.
    bool quadPrimitives_ = contextHasQuads();
    // The clear the frame still owes before its next draw.
    std::optional<Rgba> pendingClear_;
    // Size of the latest frame, 0 until the first render.
    int width_ = 0, height_ = 0;
    gl::VertexArray vao_;
    gl::StreamBuffer stream_;
    gl::Buffer quadIndices_;
    // Quads that the index buffer can serve; stays 0 while GL_QUADS is in use.
    std::size_t quadIndexCapacity_ = 0;
    gl::Buffer triangleIndices_;
    gl::Framebuffer fbo_;
    gl::Renderbuffer colorBuffer_;
    // Size the offscreen storage was made with, compared with the frame's size to notice a resize.
    int fboWidth_ = 0, fboHeight_ = 0;
    gl::Sampler samplers_[4];
    gl::ProgramCache programs_;
    gl::TextureCache textures_;
    // Scratch of shaderQuads, kept so that a frame allocates nothing.
    std::vector<StreamedAttribute> streamed_;
    // Kept for the backend's life, so the program cache is asked with the same source object each
    // time.
    std::shared_ptr<const ShaderSource> flatSource_;
    std::shared_ptr<const ShaderSource> defaultSource_;

    void bindTarget() {
        if (target_ == OpenGLRenderer::Target::DEFAULT_FRAMEBUFFER) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        // Runs on first use and after a resize. The new storage has undefined content until the
        // clear that render owes in every frame.
        if (!fbo_ || fboWidth_ != width_ || fboHeight_ != height_) {
            fbo_ = gl::Framebuffer::create();
            colorBuffer_ = gl::Renderbuffer::create();
            glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_.id());
            // Colour alone is enough, as depth testing is off and clips are applied by scissor.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_.id());
            fboWidth_ = width_;
            fboHeight_ = height_;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    }

    // Local (canvas) space to clip space: the context matrix, then pixels to NDC with y down.
    void setMatrix(GLint location, const Matrix& m) {
        // A uniform that the compiled program does not use has location -1.
        if (location < 0) return;
        float sx = 2.0f / width_, sy = -2.0f / height_;
        // Stored column by column, as GL expects. With a width of 800, x = 0, 400 and 800 become
        // -1, 0 and 1; the negative y scale puts y = 0 at the top, at +1.
        const float mat[16] = {
            static_cast<float>(m.a) * sx, static_cast<float>(m.b) * sy, 0, 0,
            static_cast<float>(m.c) * sx, static_cast<float>(m.d) * sy, 0, 0,
            0, 0, 1, 0,
            static_cast<float>(m.tx) * sx - 1, static_cast<float>(m.ty) * sy + 1, 0, 1,
        };
        glUniformMatrix4fv(location, 1, GL_FALSE, mat);
    }

    void flushClear() {
        if (!pendingClear_) return;
        // glClear respects the scissor box, so a clip left by an earlier draw would keep part of
        // the target uncleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(pendingClear_->r, pendingClear_->g, pendingClear_->b, pendingClear_->a);
        glClear(GL_COLOR_BUFFER_BIT);
        pendingClear_.reset();
    }

    void beginDraw(const RenderContext& ctx, const gl::ProgramInfo& p) {
        // Must precede the draw, or the late clear would wipe out what was drawn.
        flushClear();
        glUseProgram(p.program.id());
        setMatrix(p.matrix, ctx.matrix);
        gl::applyBlend(ctx.blend);
        if (ctx.clip) {
            glEnable(GL_SCISSOR_TEST);
            int x = static_cast<int>(ctx.clip->x), y = static_cast<int>(ctx.clip->y);
            int w = static_cast<int>(ctx.clip->width), h = static_cast<int>(ctx.clip->height);
            // GL counts scissor rows from the bottom: on a target 600 high, a clip at y = 100 with
            // height 200 starts at 300. Negative sizes are a GL error, so they become 0 and
            // nothing is drawn.
            glScissor(x, height_ - (y + h), std::max(0, w), std::max(0, h));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // glVertexAttribPointer records the buffer bound at the time, so the stream must be bound
        // before pointer is called.
        glBindBuffer(GL_ARRAY_BUFFER, stream_.id());
        // An array left on by an earlier draw would override the constant attribute values of this
        // one.
        for (int i = 0; i < kMaxAttributes; ++i) glDisableVertexAttribArray(i);
    }

    // With a buffer bound, GL takes the last argument as a byte offset into it. Location -1 marks
    // an attribute the program does not use.
    void pointer(GLint location, int components, int stride, std::size_t offset) {
        if (location < 0) return;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    }

    void ensureQuadIndices(std::size_t quads) {
        // Bound even when no growth is needed, because the draw that follows reads its indices
        // from here.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.id());
        if (quads <= quadIndexCapacity_) return;
        // At least 1024 quads and at least double the old capacity: from 1024, a request for 1500
        // makes 2048 and one for 5000 makes 5000.
        std::size_t capacity = std::max<std::size_t>(quads, std::max<std::size_t>(1024, quadIndexCapacity_ * 2));
        std::vector<GLuint> idx(capacity * 6);
        for (std::size_t i = 0; i < capacity; ++i) {
            // Quad 1 starts at vertex 4 and gives 4, 5, 6 and 4, 6, 7: two triangles that share a
            // diagonal, relying on corners written round the quad.
            GLuint b = static_cast<GLuint>(4 * i);
            GLuint* o = &idx[6 * i];
            o[0] = b; o[1] = b + 1; o[2] = b + 2; o[3] = b; o[4] = b + 2; o[5] = b + 3;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                     GL_STATIC_DRAW);
        quadIndexCapacity_ = capacity;
    }

    // Expects the vertices of each quad in round order, starting at the offsets given to pointer.
    void drawQuads(std::size_t quads) {
        if (quadPrimitives_) {
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(quads * 4));
        } else {
            ensureQuadIndices(quads);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
        }
        ++stats.drawCalls;
    }

    // Whether the rectangle, placed by the context's matrix and cut by its
    // clip, covers every pixel of the target.
    bool coversTarget(const RenderContext& ctx, const Rectangle& r) const {
        const Matrix& m = ctx.matrix;
        // Rotated or skewed rectangles are turned down without a closer test; answering false
        // merely costs an ordinary draw.
        if (m.b != 0 || m.c != 0) return false;
        // min and max allow for a mirrored axis: a = -1 and tx = 800 still place x from 0 to 800
        // at 0 to 800.
        const double x0 = std::min(m.a * r.x, m.a * (r.x + r.width)) + m.tx;
        const double x1 = std::max(m.a * r.x, m.a * (r.x + r.width)) + m.tx;
        const double y0 = std::min(m.d * r.y, m.d * (r.y + r.height)) + m.ty;
        const double y1 = std::max(m.d * r.y, m.d * (r.y + r.height)) + m.ty;
        if (!(x0 <= 0 && y0 <= 0 && x1 >= width_ && y1 >= height_)) return false;
        if (!ctx.clip) return true;
        const Rectangle& c = *ctx.clip;
        return c.x <= 0 && c.y <= 0 && c.x + c.width >= width_ && c.y + c.height >= height_;
    }

    // Quads as quads where the context has them (a compatibility profile).
    static bool contextHasQuads() {
        // Stays 0 when the context does not know the query, which selects indexed triangles.
        GLint mask = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
        // An older context without the query leaves an error behind: clear it.
        while (glGetError() != GL_NO_ERROR) {
        }
        return (mask & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) != 0;
    }

    void bindTexture(int unit, const BitmapData& bitmap, ShaderFilter filter, ShaderWrap wrap) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textures_.texture(bitmap));
        int s = (filter == ShaderFilter::LINEAR ? 1 : 0) | (wrap == ShaderWrap::REPEAT ? 2 : 0);
        // A sampler object overrides the texture's own settings, so one texture can be drawn
        // smoothed and unsmoothed in the same frame.
        glBindSampler(unit, samplers_[s].id());
    }

    // The platform's own inputs: the object's alpha and colour transform, texture size.
    void setPlatformValues(const gl::ProgramInfo& p, const RenderContext& ctx, const BitmapData& bitmap) {
        ShadeParams s = platformShade(ctx.color);
        // One value holds for the whole draw, so it is set as a constant attribute, which takes
        // effect because the array is off.
        if (p.alpha >= 0) glVertexAttrib1f(p.alpha, s.alpha);
        if (p.colorMultiplier >= 0) glVertexAttrib4f(p.colorMultiplier, s.mult[0], s.mult[1], s.mult[2], s.mult[3]);
        // Scaled up because the vertex shader divides by 255: 0.2 is sent as 51.
        if (p.colorOffset >= 0)
            glVertexAttrib4f(p.colorOffset, s.off[0] * 255, s.off[1] * 255, s.off[2] * 255, s.off[3] * 255);
        if (p.hasColorTransform >= 0) glUniform1i(p.hasColorTransform, s.useColor ? 1 : 0);
        if (p.textureSize >= 0)
            glUniform2f(p.textureSize, static_cast<float>(bitmap.width()), static_cast<float>(bitmap.height()));
    }

    static bool platformName(const std::string& name) { return name.rfind("platform_", 0) == 0; }

    // The whole program where the display applies a colour transform that
    // a plain variant would leave out; the plain one where the display's
    // alpha is below 1 and the variant would leave that out.
    static const std::shared_ptr<const ShaderSource>& drawnSource(const RenderContext& ctx,
                                                                  const ShaderSnapshot& shader) {
        if (!shader.source->full) return shader.source;
        const ShadeParams shade = platformShade(ctx.color);
        // Tested before alpha, so an object with both a colour transform and partial alpha gets
        // the whole program.
        if (shade.useColor) return shader.source->full;
        if (shader.source->translucent && shade.alpha < 1.0f) return shader.source->translucent;
        return shader.source;
    }

    // Attributes of the shader's own: streamed when a value exists per vertex
    // (components counts the floats each vertex gains), else constant.
    void collectAttributes(const gl::ProgramInfo& p, const ShaderSnapshot& shader, std::size_t vertices,
                           std::vector<StreamedAttribute>& streamed, std::size_t& components) {
        for (const auto& a : p.attributes) {
            if (a.location < 0 || platformName(a.name)) continue;
            AttributeSource src(shader.data.param(a.name), vertices);
            // An attribute slot holds at most 4 floats, so wider values take the constant path.
            if (src.perVertex && src.components <= 4) {
                streamed.push_back({a.location, src.components, src.param->value.data()});
                components += src.components;
            } else {
                glVertexAttrib4d(a.location, src.constant[0], src.constant[1], src.constant[2], src.constant[3]);
            }
        }
    }

    // Uniforms and textures of the shader's own, as they were when the fill began.
    void setShaderValues(const gl::ProgramInfo& p, const ShaderSnapshot& shader, std::size_t) {
        for (const ShaderParameter& param : shader.data.params()) {
            // Attributes belong to collectAttributes and platform names to setPlatformValues.
            if (param.isAttribute || platformName(param.name)) continue;
            GLint loc = p.uniform(param.name);
            if (loc < 0) continue;
            setUniform(loc, param);
        }
        int unit = 0;
        // Only usable inputs take a texture unit: if the second of three is disposed, the third
        // gets unit 1. The batch's own texture is bound here too, as one of the inputs.
        for (const ShaderInput& in : shader.data.inputs()) {
            GLint loc = p.uniform(in.name);
            if (loc < 0 || !in.input || in.input->disposed()) continue;
            bindTexture(unit, *in.input, in.filter, in.wrap);
            glUniform1i(loc, unit);
            ++unit;
        }
        glActiveTexture(GL_TEXTURE0);
    }

    // Integer uniforms accept only the integer calls, and booleans may use them as well, so those
    // types are handled apart from the floats.
    static void setUniform(GLint loc, const ShaderParameter& param) {
        int n = param.components();
        if (param.isBool() || param.type == ShaderParameterType::INT || param.type == ShaderParameterType::INT2 ||
            param.type == ShaderParameterType::INT3 || param.type == ShaderParameterType::INT4) {
            // Unset values read as false/0, so another instance's values never leak in.
            GLint v[4] = {0, 0, 0, 0};
            for (int i = 0; i < n && i < 4; ++i)
                v[i] = param.isBool() ? (i < static_cast<int>(param.boolValue.size()) && param.boolValue[i])
                                      : (i < static_cast<int>(param.value.size()) ? static_cast<GLint>(param.value[i]) : 0);
            switch (n) {
            case 1: glUniform1iv(loc, 1, v); break;
            case 2: glUniform2iv(loc, 1, v); break;
            case 3: glUniform3iv(loc, 1, v); break;
            default: glUniform4iv(loc, 1, v); break;
            }
            return;
        }
        // Missing numbers stay 0: a FLOAT4 holding two values sends those two and then 0, 0.
        float v[16] = {};
        for (int i = 0; i < n && i < static_cast<int>(param.value.size()); ++i) v[i] = static_cast<float>(param.value[i]);
        switch (param.type) {
        case ShaderParameterType::FLOAT: glUniform1fv(loc, 1, v); break;
        case ShaderParameterType::FLOAT2: glUniform2fv(loc, 1, v); break;
        case ShaderParameterType::FLOAT3: glUniform3fv(loc, 1, v); break;
        case ShaderParameterType::FLOAT4: glUniform4fv(loc, 1, v); break;
        case ShaderParameterType::MATRIX2X2: glUniformMatrix2fv(loc, 1, GL_FALSE, v); break;
        case ShaderParameterType::MATRIX3X3: glUniformMatrix3fv(loc, 1, GL_FALSE, v); break;
        case ShaderParameterType::MATRIX4X4: glUniformMatrix4fv(loc, 1, GL_FALSE, v); break;
        default: break;
        }
    }

    static std::vector<GLuint> visibleTriangles(const RenderContext& ctx, const TriangleBatch& t) {
        std::vector<GLuint> out;
        out.reserve(t.indices.size());
        const double* v = t.vertices.data();
        // An incomplete triple at the end is ignored. Adding 2 to k, rather than subtracting it
        // from the size, avoids unsigned wraparound on short lists.
        for (std::size_t k = 0; k + 2 < t.indices.size(); k += 3) {
            std::int32_t i0 = t.indices[k], i1 = t.indices[k + 1], i2 = t.indices[k + 2];
            if (t.culling != TriangleCulling::NONE) {
                // Facing is judged after the context's matrix, so mirroring an object swaps which
                // triangles are dropped.
                Point a = ctx.matrix.transformPoint({v[2 * i0], v[2 * i0 + 1]});
                Point b = ctx.matrix.transformPoint({v[2 * i1], v[2 * i1 + 1]});
                Point c = ctx.matrix.transformPoint({v[2 * i2], v[2 * i2 + 1]});
                // Twice the signed area: (0,0), (1,0), (0,1) gives 1, which is clockwise on screen
                // as y points down. Triangles of zero area pass in either mode.
                double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
                if (t.culling == TriangleCulling::POSITIVE ? area > 0 : area < 0) continue;
            }
            out.insert(out.end(), {static_cast<GLuint>(i0), static_cast<GLuint>(i1), static_cast<GLuint>(i2)});
        }
        return out;
    }
};

OpenGLRenderer::OpenGLRenderer(Target target) : backend_(std::make_unique<GLRenderBackend>(target)) {}
// Defined here because unique_ptr needs the complete backend type to delete it.
OpenGLRenderer::~OpenGLRenderer() = default;

void OpenGLRenderer::render(Stage& stage) { backend_->render(stage); }

BitmapDataPtr OpenGLRenderer::readPixels() { return backend_->readPixels(); }

// The reference points into the backend, so the next render changes what it shows.
const RenderStats& OpenGLRenderer::stats() const { return backend_->stats; }

} // namespace platform
