#pragma once

#include "platform/display/GLResources.h"

#include <cstddef>

namespace platform::gl {

// A vertex buffer refilled every frame: batches take consecutive ranges of
// it and write them through a mapping, with no copy in between.
class StreamBuffer {
public:
    StreamBuffer();
    void beginFrame();
    // Maps `bytes` for writing; returns the pointer and the range's offset.
    void* map(std::size_t bytes, std::size_t& offset);
    void unmap();
    GLuint id() const { return buffer_.id(); }

private:
    Buffer buffer_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    void reserve(std::size_t bytes);
};

} // namespace platform::gl
