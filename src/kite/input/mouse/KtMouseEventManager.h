#pragma once

#include "kite/KtBasic.h"
#include "kite/input/mouse/KtMouseEvent.h"
#include "kite/util/KtListener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kite {

class KtCamera;
class KtPoint;

// Mouse callbacks on objects (a plug-in): once per step, after the mouse has
// moved on, tests every registered object against the mouse and calls its
// out, over, move, down, up, click, double-click and wheel callbacks, in that
// order. Every registration is dropped before a state switch.
//
// Callbacks may remove or destroy records and objects, their own included:
// each pass holds the list it walks, and destroyed records are skipped.
class KtMouseEventManager : public KtBasic {
public:
    using List = std::vector<KtMouseEventPtr>;
    using ListPtr = std::shared_ptr<List>;

    // The engine's mouse-event manager, set by the plug-in front end.
    static inline std::shared_ptr<KtMouseEventManager> globalManager;

    // Ticks (ms) of the latest left release.
    int64_t mouseClickedTime = -1;
    // A second click whose release comes within this many ms of the previous
    // release is a double click.
    int32_t maxDoubleClickDelay = 500;

    void init();
    // Gives everything up; the manager does nothing afterwards.
    void destroy() override;
    void update(double elapsed) override;

    // Appends a record (tested after those already there); returns it.
    KtMouseEventPtr add(const KtMouseEventPtr& event);
    // Destroys and drops the first record of the object; false when none.
    bool remove(const std::shared_ptr<KtObject>& object);
    // First record of the object in list (the registry when null).
    KtMouseEventPtr get(const KtObject* object, const List* list = nullptr) const;
    // Destroys every record; the manager goes on with an empty registry.
    void removeAll();
    // Destroys every record and drops all lists.
    void clearRegistry();
    // Whether the mouse is over the record's object on one of its cameras.
    bool checkOverlap(const KtMouseEvent& event);

    const List& list() const;
    bool cleared() const { return _list == nullptr; }
    // Cleared, or no mouse to test against.
    bool stopped() const;
    // Times removeAll ran; lets the state-switch order be seen.
    int removeAllCount() const { return removeAllCount_; }

    const char* className() const override { return "kite.input.mouse.KtMouseEventManager"; }

private:
    ListPtr _list = std::make_shared<List>();
    ListPtr _overList = std::make_shared<List>();
    ListPtr _downList = std::make_shared<List>();
    ListPtr _clickList = std::make_shared<List>();
    KtPoint* _point = nullptr;
    bool listening_ = false;
    int removeAllCount_ = 0;

    Listener<void()> removeAllListener();
    bool hitOnCamera(const KtMouseEvent& event, const std::shared_ptr<KtCamera>& camera);
    ListPtr objectsUnderTheMouse();
    void dispatchOut(const List& current);
    void dispatchOver(const List& current);
    void dispatchMove(const List& current);
    void dispatchButtons(const List& current, bool pressed);
    void collectPresses(const List& current);
    void dispatchClicks(const List& current, int64_t ticks);
    void dispatchWheel(const List& current);
};

} // namespace kite
