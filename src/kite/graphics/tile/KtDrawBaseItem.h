#pragma once

#include "kite/graphics/tile/KtDrawItemType.h"
#include "platform/display/BlendMode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kite {

class KtCamera;
class KtGraphic;
class KtGraphicsShader;

// One batch of a camera's draw stack: everything in it samples one graphic
// with one smoothing, colour use, blend mode and shader. Items are made once
// and then move between the cameras' stacks and the shared free lists for
// the whole run, so cameras hold them by plain pointer; the arena below owns
// them.
class KtDrawBaseItem {
public:
    // Items rendered since the frame loop last set it to 0.
    static inline int32_t drawCalls = 0;

    // Next item of the same kind (a camera's quad list or a free list).
    KtDrawBaseItem* nextTyped = nullptr;
    // Next item in drawing order.
    KtDrawBaseItem* next = nullptr;
    std::shared_ptr<KtGraphic> graphics;
    bool antialiasing = false;
    bool colored = false;
    bool hasColorOffsets = false;
    int32_t blending = 0;
    std::optional<platform::BlendMode> blend;
    KtDrawItemType type = KtDrawItemType::TILES;

    KtDrawBaseItem() = default;
    KtDrawBaseItem(const KtDrawBaseItem&) = delete;
    KtDrawBaseItem& operator=(const KtDrawBaseItem&) = delete;
    virtual ~KtDrawBaseItem() = default;

    // Drops the graphic and the links; the flags stay until the camera sets
    // them again.
    virtual void reset();
    // Counts one draw call; the kinds draw first.
    virtual void render(KtCamera& camera);

    // Every blend mode counts alike here: items differ by the mode itself.
    static int32_t blendToInt(std::optional<platform::BlendMode> blend) {
        (void)blend;
        return 0;
    }

    // Items made so far, of every kind (they are never freed).
    static std::size_t itemsMade();

protected:
    // Hands a new item to the arena, which keeps it for the run.
    template <class T>
    static T* adopt(std::unique_ptr<T> item) {
        T* raw = item.get();
        keep(std::move(item));
        return raw;
    }

    // The item's graphic when it can still be drawn from: not destroyed, with
    // a live bitmap. A batch whose graphic went away is skipped.
    KtGraphic* drawableGraphic() const;

    // Gives the batch's shader (its own, else the graphic's) the values of
    // this batch: the bitmap and its sampling, the per-vertex alpha and,
    // for a coloured batch, the colour lists. Null when nothing can be drawn.
    KtGraphicsShader* prepareShader(const KtCamera& camera, const std::shared_ptr<KtGraphicsShader>& own,
                                    const std::vector<double>& alphas, const std::vector<double>* multipliers,
                                    const std::vector<double>* offsets, bool repeat) const;

private:
    static void keep(std::unique_ptr<KtDrawBaseItem> item);
};

} // namespace kite
