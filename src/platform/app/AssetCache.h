#pragma once

#include "platform/display/BitmapData.h"

#include <map>
#include <string>

namespace platform {

// Decoded assets kept by Assets between requests, by asset id. The sound and
// font getters keep theirs here too, beside the bitmaps.
class AssetCache {
public:
    // When false, nothing new is stored (lookups still answer).
    bool enabled = true;

    bool hasBitmapData(const std::string& id) const { return bitmapData_.count(id) != 0; }
    BitmapDataPtr getBitmapData(const std::string& id) const;
    void setBitmapData(const std::string& id, BitmapDataPtr bitmap);
    // True when an entry was dropped.
    bool removeBitmapData(const std::string& id);
    // Drops every entry whose id starts with the prefix (all for "").
    void clear(const std::string& prefix = "");

private:
    std::map<std::string, BitmapDataPtr> bitmapData_;
};

} // namespace platform
