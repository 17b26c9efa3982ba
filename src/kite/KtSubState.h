#pragma once

#include "kite/KtState.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kite {

class KtBGSprite;

// A state opened over a parent state: a pause menu, a dialogue, an overlay.
// It has a background colour of its own (0, transparent, by default), runs
// its callbacks at every opening and closing, and closes itself with close().
class KtSubState : public KtState {
public:
    std::function<void()> openCallback;
    std::function<void()> closeCallback;
    // The state that opened it, set at each opening.
    std::weak_ptr<KtState> _parentState;
    uint32_t _bgColor = 0;
    // create() has run once.
    bool _created = false;
    // The background with quads; null with blitting.
    std::shared_ptr<KtBGSprite> _bgSprite;

    void init(uint32_t bgColor = 0);

    // Asks the parent to close this substate at its next reset; nothing when
    // this is not (or no longer) the parent's open substate.
    virtual void close();
    uint32_t get_bgColor() const override { return _bgColor; }
    // Never touches the cameras.
    uint32_t set_bgColor(uint32_t value) override;
    void draw() override;
    void destroy() override;

    std::shared_ptr<KtState> get_parentState() const { return _parentState.lock(); }

    const char* className() const override { return "kite.KtSubState"; }
};

} // namespace kite
