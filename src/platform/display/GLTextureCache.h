#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/GLResources.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform::gl {

// A texture per BitmapData, uploaded again when the bitmap's version moves.
// Textures of bitmaps that are gone are freed every so many frames.
class TextureCache {
public:
    GLuint texture(const BitmapData& bitmap);
    void endFrame();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const BitmapData> owner;
        bool owned = false;
        Texture texture;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<const BitmapData*, Entry> entries_;
    int frames_ = 0;
    void upload(Entry& e, const BitmapData& bitmap);
};

} // namespace platform::gl
