#pragma once

#include "kite/group/KtTypedGroup.h"
#include "kite/util/KtSignal.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kite {

class KtSubState;

// One screen of the game: a group of the screen's objects with the hooks the
// frame loop calls, and at most one open substate drawn over it. Substates
// nest, so the current screen is a chain of states.
//
// Openings and closings are requests: they take effect in the state's next
// tryUpdate, right after its own update.
class KtState : public KtTypedGroup<KtBasic> {
public:
    using SubStateSignal = KtSignal1<std::shared_ptr<KtSubState>>;

    // Updated even while a substate is open.
    bool persistentUpdate = false;
    // Members drawn even while a substate is open.
    bool persistentDraw = true;
    // A substate is destroyed when it is closed or replaced.
    bool destroySubStates = true;
    std::shared_ptr<KtSubState> subState;
    std::shared_ptr<KtSubState> _requestedSubState;
    bool _requestSubStateReset = false;
    std::shared_ptr<SubStateSignal> _subStateOpened;
    std::shared_ptr<SubStateSignal> _subStateClosed;

    void init(int32_t maxSize = 0);

    // Builds the screen; runs once when the state becomes current (once per
    // substate object, at its first opening).
    virtual void create();
    // Hands over to the next state; a transition plays its outro first.
    // A null callback raises KtError.
    virtual void startOutro(const std::function<void()>& onOutroComplete);
    virtual void onResize(int32_t width, int32_t height);
    // The background colour of the cameras; a state keeps none of its own.
    virtual uint32_t get_bgColor() const;
    virtual uint32_t set_bgColor(uint32_t value);
    // Whether the state may be left for nextState.
    virtual bool switchTo(const std::shared_ptr<KtState>& nextState);
    virtual void onFocus();
    virtual void onFocusLost();

    // The frame loop's step: walks the substate chain, updating each link
    // (unless it is frozen under a substate) and then applying its pending
    // substate requests.
    void tryUpdate(double elapsed);
    void draw() override;
    // Destroys the open substate whatever destroySubStates says.
    void destroy() override;

    void openSubState(const std::shared_ptr<KtSubState>& subState);
    void closeSubState();
    // Performs the pending close and open now.
    void resetSubState();

    // Dispatched with each substate right after it opened / as it closes.
    std::shared_ptr<SubStateSignal> get_subStateOpened();
    std::shared_ptr<SubStateSignal> get_subStateClosed();

    const char* className() const override { return "kite.KtState"; }

private:
    void closeOpenSubState(bool reopening);
};

} // namespace kite
