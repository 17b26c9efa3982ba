#pragma once

#include "kite/graphics/KtBitmapDataClass.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/tweens/TweenOptions.h"
#include "kite/util/IKtDestroyable.h"
#include "platform/display/BitmapData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kite {

class KtPoint;
class KtRect;

// A tile sheet as the sprite loader takes it: a graphic, a bitmap, an asset
// id or an image class.
using TransitionTileAsset = std::variant<KtGraphicPtr, platform::BitmapDataPtr, std::string, KtBitmapDataClass>;

// The sheet and size of the tiles of a tile transition.
struct TransitionTileData {
    // Null: the engine's diamond sheet.
    std::optional<TransitionTileAsset> asset;
    int32_t width = 32;
    int32_t height = 32;
    // Frames per second of the tile animations; 40 when absent.
    std::optional<int32_t> frameRate;
};

// One screen transition: its kind ("fade", "tiles" or "none"), colour,
// duration, direction, tile sheet, tween options and screen region. One
// record may serve several states and both transitions of one state; the
// effects write into it (the fade its tween callback, the tiles their
// default tile data).
class TransitionData : public IKtDestroyable {
public:
    using Ptr = std::shared_ptr<TransitionData>;

    std::string type = "fade";
    std::optional<TransitionTileData> tileData;
    // 32-bit ARGB.
    uint32_t color = 0xFFFFFFFF;
    // Seconds.
    double duration = 1.0;
    // Only the signs and zeros of x and y count; (0, 0) is no direction. The
    // caller's point, or one of the record's own. Null after destroy.
    KtPoint* direction = nullptr;
    // Shared with the fades that start from this record.
    std::shared_ptr<TweenOptions> tweenOptions;
    // The screen rectangle the effect fills: the caller's, or the record's
    // own (0, 0, KtG::width, KtG::height). Null after destroy.
    KtRect* region = nullptr;

    TransitionData() = default;
    ~TransitionData() override;

    // An absent type is "fade".
    void init(const std::optional<std::string>& type = std::nullopt, uint32_t color = 0xFFFFFFFF, double duration = 1.0,
              KtPoint* direction = nullptr, const std::optional<TransitionTileData>& tileData = std::nullopt,
              KtRect* region = nullptr);

    void destroy() override;

private:
    std::unique_ptr<KtPoint> ownDirection_;
    std::unique_ptr<KtRect> ownRegion_;
};

using TransitionDataPtr = TransitionData::Ptr;

} // namespace kite
