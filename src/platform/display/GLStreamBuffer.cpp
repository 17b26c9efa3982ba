#include "platform/display/GLStreamBuffer.h"

#include <algorithm>

namespace platform::gl {

StreamBuffer::StreamBuffer() {
    for (Slot& s : slots_) {
        s.buffer = Buffer::create();
        reserve(s, 1 << 20);
    }
}

StreamBuffer::~StreamBuffer() {
    for (Slot& s : slots_)
        if (s.fence) glDeleteSync(s.fence);
}

void StreamBuffer::reserve(Slot& slot, std::size_t bytes) {
    slot.capacity = bytes;
    glBindBuffer(GL_ARRAY_BUFFER, slot.buffer.id());
    // New storage: draws already queued keep reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
}

void StreamBuffer::beginFrame() {
    current_ = (current_ + 1) % kSlots;
    Slot& s = slots_[current_];
    if (s.fence) {
        glClientWaitSync(s.fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ULL);
        glDeleteSync(s.fence);
        s.fence = nullptr;
    }
    used_ = 0;
}

void StreamBuffer::endFrame() {
    Slot& s = slots_[current_];
    if (s.fence) glDeleteSync(s.fence);
    s.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void* StreamBuffer::map(std::size_t bytes, std::size_t& offset) {
    Slot& s = slots_[current_];
    bytes = (bytes + 15) & ~std::size_t(15);
    if (used_ + bytes > s.capacity) {
        reserve(s, std::max(s.capacity * 2, used_ + bytes));
        // Earlier batches of this frame keep the orphaned storage.
        used_ = 0;
        if (bytes > s.capacity) reserve(s, bytes);
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer.id());
    offset = used_;
    used_ += bytes;
    return glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                            GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
}

void StreamBuffer::unmap() {
    glBindBuffer(GL_ARRAY_BUFFER, id());
    glUnmapBuffer(GL_ARRAY_BUFFER);
}

} // namespace platform::gl
