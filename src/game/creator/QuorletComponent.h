#pragma once

#include "kite/KtSprite.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kite {
class KtRect;
}

namespace creator {

// What a held part does with the mouse.
enum class Mode { NONE = 0, MOVE = 1, ROTATE = 2, SCALE = 3 };

// One piece of a quorlet in the creator (an eye, a mouth, another part or the
// gem): its picture with a rotate handle at the top-right corner and a scale
// handle at the bottom-right. While selected and the left button is held it
// follows the mouse in its edit mode; the creator screen decides which part
// is selected, held, placed or thrown away.
class QuorletComponent : public kite::KtTypedGroup<kite::KtSprite> {
public:
    // Strict tolerance in pixels of isWithin, on each axis.
    static constexpr double WITHIN_TOLERANCE = 5;

    std::shared_ptr<kite::KtSprite> sprite;
    bool selected = false;
    // The mouse at the latest edit step; the part's own points, not pooled.
    kite::KtPoint pressPoint;
    // Taken when the edit began: the grab offset (MOVE), the vector from the
    // pivot to the press (ROTATE) or the press inside the handle (SCALE).
    kite::KtPoint holdPoint;
    Mode mode = Mode::NONE;
    std::shared_ptr<kite::KtSprite> rotatePoint;
    std::shared_ptr<kite::KtSprite> scalePoint;
    // The picture's angle (degrees) when the current rotation began.
    double lastAngle = 0;

    // The picture is centred on (x, y) and tinted with colour.
    void init(const std::string& image, double x, double y, uint32_t colour);

    // Multiplies the picture's red, green and blue by the colour's; the
    // colour's alpha is ignored.
    void setColour(uint32_t colour);
    // Selecting needs the press: it picks ROTATE on the rotate handle, SCALE
    // on the scale handle, MOVE elsewhere. Deselecting keeps mode and points.
    void setSelected(bool selected, kite::KtPoint* point = nullptr);
    void update(double elapsed) override;
    void updateMode();
    void updateHandles();
    // Whether the turned and scaled picture sticks out of rect by less than
    // WITHIN_TOLERANCE on both axes.
    bool isWithin(kite::KtRect* rect);
    // The handles of a selected part, or an opaque pixel of the picture.
    bool overlapsPoint(kite::KtPoint* point);

    // A second destroy does nothing; a destroyed part hits nothing and lies
    // within nothing.
    void destroy() override;

    const char* className() const override { return "creator.QuorletComponent"; }
};

using QuorletComponentPtr = std::shared_ptr<QuorletComponent>;

} // namespace creator
