/*
 * Keeps a GL texture for each bitmap address and refreshes it when the bitmap's version or size
 * differs from what was last uploaded. A weak pointer to the bitmap tells whether the address
 * still means the same object, and a periodic sweep drops entries whose bitmap has died.
 */
#include "platform/display/GLTextureCache.h"

namespace platform::gl {

void TextureCache::upload(Entry& e, const BitmapData& b) {
    glBindTexture(GL_TEXTURE_2D, e.texture.id());
    // Unpack settings are global GL state, so they are set here for tightly packed rows of
    // four-byte pixels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Premultiplied 0xAARRGGBB words are BGRA bytes on little-endian.
    if (e.width == b.width() && e.height == b.height()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, b.width(), b.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        b.pixels());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width(), b.height(), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     b.pixels());
        // Only level 0 exists. Without this limit GL's default mipmapping filter would treat the
        // texture as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    e.width = b.width();
    e.height = b.height();
    e.version = b.version();
}

GLuint TextureCache::texture(const BitmapData& bitmap) {
    auto it = entries_.find(&bitmap);
    std::weak_ptr<const BitmapData> owner = bitmap.weak_from_this();
    // A bitmap not held by a shared_ptr has no owner to watch. Its lifetime can't be checked, so
    // it is uploaded on each call.
    bool owned = !owner.expired();
    if (it != entries_.end() && it->second.owned && it->second.owner.expired()) {
        // The address belongs to a new bitmap now.
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.owner = owner;
        e.owned = owned;
        e.texture = Texture::create();
        it = entries_.emplace(&bitmap, std::move(e)).first;
        upload(it->second, bitmap);
    } else if (it->second.version != bitmap.version() || it->second.width != bitmap.width() ||
               it->second.height != bitmap.height() || !owned) {
        upload(it->second, bitmap);
    }
    return it->second.texture.id();
}

void TextureCache::endFrame() {
    // Sweeps on every 60th call. Erasing an entry deletes its texture, so the context must be
    // current, and names returned earlier for unowned bitmaps end here.
    if (++frames_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.owned || it->second.owner.expired()) it = entries_.erase(it);
        else ++it;
    }
}

} // namespace platform::gl
