#pragma once

#include "kite/math/KtMatrix.h"
#include "kite/util/IKtDestroyable.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kite {

class KtGraphic;
class KtPoint;
class KtRect;

// One picture cut out of a graphic: a region of its bitmap and how that
// region is turned (angle 0, 90 or -90), mirrored and trimmed to give the
// upright picture of sourceSize, whose content lies at offset. Two cached
// matrices place the region without rebuilding anything per draw.
class KtFrame : public IKtDestroyable, public std::enable_shared_from_this<KtFrame> {
public:
    using Ptr = std::shared_ptr<KtFrame>;
    using Matrix6 = std::array<double, 6>;

    static constexpr int32_t REGULAR = 0;
    // A frame with no pixels: never painted or drawn.
    static constexpr int32_t EMPTY = 2;

    std::optional<std::string> name;
    // In texture coordinates: x = left / W, y = top / H, and the width and
    // height fields hold the right and bottom edges, not a size.
    KtRect* uv = nullptr;
    // Referenced, not owned: the graphic owns its collections, which own
    // their frames.
    std::weak_ptr<KtGraphic> parent;
    int32_t angle = 0;
    bool flipX = false;
    bool flipY = false;
    KtPoint* sourceSize = nullptr;
    KtPoint* offset = nullptr;
    // Seconds shown by an animation; 0 takes the animation's own.
    double duration = 0;
    int32_t type = REGULAR;
    // From region coordinates to the upright box; only when drawing with quads.
    std::optional<Matrix6> tileMatrix;
    // From the parent's bitmap coordinates to the upright box.
    std::optional<Matrix6> blitMatrix;

    KtFrame() = default;
    ~KtFrame() override;
    void init(const std::shared_ptr<KtGraphic>& parent, int32_t angle = 0, bool flipX = false, bool flipY = false,
              double duration = 0);

    KtRect* get_frame() const { return frame_; }
    // Takes the rectangle as the region and recomputes uv (null keeps uv).
    KtRect* set_frame(KtRect* value);

    void cacheFrameMatrix();
    // The quad-mode matrix, turned and mirrored where the flags differ from
    // the frame's own. The identity when drawing by blitting.
    KtMatrix& prepareMatrix(KtMatrix& mat, int32_t rotation = 0, bool flipX = false, bool flipY = false) const;
    // The same from the blit matrix; the flags always mirror.
    KtMatrix& prepareTransformedBlitMatrix(KtMatrix& mat, int32_t rotation = 0, bool flipX = false,
                                           bool flipY = false) const;

    // Paints the upright picture; a new bitmap when no target is given (or
    // when resize drops a target of another size).
    platform::BitmapDataPtr paint(platform::BitmapDataPtr target = nullptr, const platform::Point* point = nullptr,
                                  bool mergeAlpha = false, bool resize = false);
    platform::BitmapDataPtr paintRotatedAndFlipped(platform::BitmapDataPtr target = nullptr,
                                                   const platform::Point* point = nullptr, int32_t rotation = 0,
                                                   bool flipX = false, bool flipY = false, bool mergeAlpha = false,
                                                   bool resize = false);

    // The part of the picture inside rect (in source-size coordinates). The
    // caller's rect is shifted during the call and restored.
    Ptr clipTo(KtRect* rect, Ptr target = nullptr);
    Ptr copyTo(Ptr target = nullptr);

    void destroy() override;
    // Destroyed frames keep no geometry; copies and clips of one are empty.
    bool destroyed() const { return sourceSize == nullptr; }

private:
    KtRect* frame_ = nullptr;

    Ptr freshTarget(Ptr target);
    // An empty frame of size 0: what a destroyed frame copies to.
    Ptr becomeEmpty();
    platform::BitmapDataPtr prepareTarget(platform::BitmapDataPtr target, const platform::Point* point, int w, int h,
                                          bool mergeAlpha, bool resize);
    void drawRegion(platform::BitmapData& bitmap, const KtMatrix& matrix);
};

using KtFramePtr = KtFrame::Ptr;

} // namespace kite
