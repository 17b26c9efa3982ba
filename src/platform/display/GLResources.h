/*
 * Gives GL object names C++ ownership: one template handles moving and freeing, and a small traits
 * struct per kind of object supplies the matching create and delete calls. Name 0 stands for empty
 * throughout, so moved-from and default objects free nothing. Shader stages have a separate class,
 * because creating one needs its type.
 */
#pragma once

#include "platform/display/GLHeaders.h"

#include <utility>

namespace platform::gl {

// Owns one GL object name; frees it when destroyed. Needs the context that
// made it to be current at that time.
template <class Traits> class Object {
public:
    Object() = default;
    // Creation is explicit: a default-constructed object makes no GL call, so it can be a member
    // before a context exists.
    static Object create() {
        Object o;
        o.id_ = Traits::create();
        return o;
    }
    ~Object() { reset(); }
    Object(Object&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Object& operator=(Object&& o) noexcept {
        // Without this check, assigning an object to itself would delete the name it is meant to
        // keep.
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // Zeroing the name makes a second call, or the destructor after it, do nothing.
    void reset() {
        if (id_) Traits::destroy(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

// The traits are stateless. GL's generate and delete calls take a count and an array, hence the
// address of a single local; programs use calls that take the name itself.
struct BufferTraits {
    static GLuint create() { GLuint i = 0; glGenBuffers(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteBuffers(1, &i); }
};
struct TextureTraits {
    static GLuint create() { GLuint i = 0; glGenTextures(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteTextures(1, &i); }
};
struct VertexArrayTraits {
    static GLuint create() { GLuint i = 0; glGenVertexArrays(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteVertexArrays(1, &i); }
};
struct FramebufferTraits {
    static GLuint create() { GLuint i = 0; glGenFramebuffers(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteFramebuffers(1, &i); }
};
struct RenderbufferTraits {
    static GLuint create() { GLuint i = 0; glGenRenderbuffers(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteRenderbuffers(1, &i); }
};
struct SamplerTraits {
    static GLuint create() { GLuint i = 0; glGenSamplers(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteSamplers(1, &i); }
};
struct ProgramTraits {
    static GLuint create() { return glCreateProgram(); }
    static void destroy(GLuint i) { glDeleteProgram(i); }
};

using Buffer = Object<BufferTraits>;
using Texture = Object<TextureTraits>;
using VertexArray = Object<VertexArrayTraits>;
using Framebuffer = Object<FramebufferTraits>;
using Renderbuffer = Object<RenderbufferTraits>;
using Sampler = Object<SamplerTraits>;
using Program = Object<ProgramTraits>;

// A shader stage; kept only until its program links.
class ShaderObject {
public:
    explicit ShaderObject(GLenum type) : id_(glCreateShader(type)) {}
    // glCreateShader returns 0 on failure. Deleting a shader that is still attached only marks it,
    // so it should be detached first.
    ~ShaderObject() { if (id_) glDeleteShader(id_); }
    ShaderObject(const ShaderObject&) = delete;
    ShaderObject& operator=(const ShaderObject&) = delete;
    GLuint id() const { return id_; }

private:
    GLuint id_;
};

} // namespace platform::gl
