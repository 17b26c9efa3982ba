/*
 * Hands out ranges of one vertex buffer by moving a fill mark forward, and replaces the storage at
 * the start of a frame or when a request no longer fits. Each map needs its unmap before the range
 * is drawn from.
 */
#include "platform/display/GLStreamBuffer.h"

#include <algorithm>

namespace platform::gl {

StreamBuffer::StreamBuffer() : buffer_(Buffer::create()) { reserve(1 << 20); }

void StreamBuffer::reserve(std::size_t bytes) {
    capacity_ = bytes;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    // Fresh storage: draws already queued keep reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    used_ = 0;
}

void StreamBuffer::beginFrame() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    used_ = 0;
}

// Sizes are rounded up to 16, so offsets stay multiples of 16: requests of 20 and 5 bytes get
// offsets 0 and 32. Growth starts new storage at offset 0, so draws using earlier offsets must be
// issued before the next call.
void* StreamBuffer::map(std::size_t bytes, std::size_t& offset) {
    bytes = (bytes + 15) & ~std::size_t(15);
    if (used_ + bytes > capacity_) reserve(std::max(capacity_ * 2, bytes));
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    offset = used_;
    used_ += bytes;
    // Unsynchronized mapping skips waiting for the GPU. That works because a range is not handed
    // out twice from the same storage.
    return glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                            GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
}

void StreamBuffer::unmap() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    glUnmapBuffer(GL_ARRAY_BUFFER);
}

} // namespace platform::gl
