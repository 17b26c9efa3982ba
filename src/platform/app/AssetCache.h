#pragma once

#include "platform/display/BitmapData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

class AssetLibrary;
class Sound;

// Decoded assets kept by Assets between requests, by asset id: bitmaps and
// sounds. (Fonts stay registered with the text platform instead.) Clearing
// drops both kinds.
class AssetCache {
public:
    // When false, nothing new is stored (lookups still answer).
    bool enabled = true;

    bool hasBitmapData(const std::string& id) const { return bitmapData_.count(id) != 0; }
    BitmapDataPtr getBitmapData(const std::string& id) const;
    void setBitmapData(const std::string& id, BitmapDataPtr bitmap);
    // True when an entry was dropped.
    bool removeBitmapData(const std::string& id);
    // The sound kept for the id, if the same library gave it: a replaced
    // library never serves its predecessor's sounds. Null otherwise.
    std::shared_ptr<Sound> getSound(const std::string& id, const std::shared_ptr<AssetLibrary>& library) const;
    void setSound(const std::string& id, const std::shared_ptr<AssetLibrary>& library, std::shared_ptr<Sound> sound);
    bool hasSound(const std::string& id) const { return sounds_.count(id) != 0; }

    // Drops every entry whose id starts with the prefix (all for "").
    void clear(const std::string& prefix = "");
    // Drops every entry whose id the predicate picks.
    void clearIf(const std::function<bool(const std::string&)>& pick);

private:
    struct CachedSound {
        std::weak_ptr<AssetLibrary> library;
        std::shared_ptr<Sound> sound;
    };

    std::map<std::string, BitmapDataPtr> bitmapData_;
    std::map<std::string, CachedSound> sounds_;
};

} // namespace platform
