#pragma once

#include "platform/display/GLResources.h"

#include <cstddef>

namespace platform::gl {

// Vertex storage refilled every frame: batches take consecutive ranges and
// write them through a mapping, with no copy in between. Frames rotate over
// a few buffers, each reused only once its fence says the GPU is done, so
// the storage stays allocated (no fresh pages to fault in every frame).
class StreamBuffer {
public:
    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void beginFrame();
    void endFrame();
    // Maps `bytes` for writing; returns the pointer and the range's offset.
    void* map(std::size_t bytes, std::size_t& offset);
    void unmap();
    GLuint id() const { return slots_[current_].buffer.id(); }

private:
    static constexpr int kSlots = 3;
    struct Slot {
        Buffer buffer;
        std::size_t capacity = 0;
        GLsync fence = nullptr;
    };
    Slot slots_[kSlots];
    int current_ = 0;
    std::size_t used_ = 0;
    void reserve(Slot& slot, std::size_t bytes);
};

} // namespace platform::gl
