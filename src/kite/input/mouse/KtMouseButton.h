#pragma once

#include "kite/input/KtInput.h"
#include "kite/util/IKtDestroyable.h"

#include <cstdint>
#include <memory>

namespace kite {

class KtMouse;
class KtPoint;

// One mouse button: a KtInput that remembers where and when it was last
// pressed, and on release adds a KtSwipe to KtG::swipes.
class KtMouseButton : public KtInput, public IKtDestroyable {
public:
    static constexpr int LEFT = -1;
    static constexpr int MIDDLE = -2;
    static constexpr int RIGHT = -3;

    // mouse: the owner, whose enabled flag and positions the button reads;
    // KtG's mouse when null.
    explicit KtMouseButton(int id, KtMouse* mouse = nullptr);

    // Screen position (KtG::camera) of the latest just-pressed step.
    KtPoint* justPressedPosition = nullptr;
    int64_t justPressedTimeInTicks = -1;

    void onDown();
    void onUp();
    void update() override;
    // Gives justPressedPosition back to the pool.
    void destroy() override;

    // -1, -2, -3: KtG's mouse's left, middle, right button; else null.
    static KtMouseButton* getByID(int id);

private:
    KtMouse* mouse_;

    KtMouse* owner() const;
};

using KtMouseButtonPtr = std::shared_ptr<KtMouseButton>;

} // namespace kite
