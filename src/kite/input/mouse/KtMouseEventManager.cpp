/*
 * Finds the registered objects under the mouse and turns changes between steps into callbacks.
 * update gathers the hits once and hands that list to the dispatch passes. The earlier hits in
 * _overList decide out and over, _downList carries records from a left press to the release that
 * completes a click, and _clickList carries clicked records on to a possible second click. init
 * has to run first, since without the pooled _point no overlap test succeeds.
 */
#include "kite/input/mouse/KtMouseEventManager.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"

#include <algorithm>

namespace kite {

namespace {

using List = KtMouseEventManager::List;
using ListPtr = KtMouseEventManager::ListPtr;

bool shows(const KtObject& object) { return object.get_exists() && object.get_visible(); }

bool holdsObject(const List& list, const KtObject* object) {
    if (!object) return false;
    return std::any_of(list.begin(), list.end(), [&](const KtMouseEventPtr& e) { return e && e->object.get() == object; });
}

// Walks a list by index against its current length, holding the list and
// each record so that callbacks may change the registry. Destroyed records
// are skipped.
template <class F>
void forEachLive(const List& list, F f) {
    for (size_t i = 0; i < list.size(); ++i) {
        KtMouseEventPtr e = list[i];
        if (e && !e->destroyed()) f(e);
    }
}

// Calls through copies: the callback may destroy its record, clearing the
// very function that runs, and may drop the last other hold on the object.
void call(const KtMouseCallback& callback, const std::shared_ptr<KtObject>& object) {
    if (!callback || !object) return;
    KtMouseCallback f = callback;
    std::shared_ptr<KtObject> held = object;
    f(held);
}

// Set, with an object that exists and is visible.
bool ready(const KtMouseEvent& e, const KtMouseCallback& callback) {
    return callback && e.object && shows(*e.object);
}

int64_t gameTicks() { return KtG::game ? KtG::game->ticks : 0; }

KtMouse& mouse() { return *KtG::get_mouse(); }

} // namespace

// Uses shared_from_this, so a shared_ptr must already own the manager when init or destroy runs;
// neither can do this work from a constructor or destructor.
Listener<void()> KtMouseEventManager::removeAllListener() {
    return Listener<void()>(std::static_pointer_cast<KtMouseEventManager>(shared_from_this()),
                            &KtMouseEventManager::removeAll);
}

void KtMouseEventManager::init() {
    KtBasic::init();
    _point = KtPoint::get(0, 0);
    if (KtG::signals) {
        KtG::signals->preStateSwitch->add(removeAllListener());
        listening_ = true;
    }
}

void KtMouseEventManager::destroy() {
    clearRegistry();
    _point = KtDestroyUtil::put(_point);
    if (listening_ && KtG::signals) KtG::signals->preStateSwitch->remove(removeAllListener());
    listening_ = false;
    KtBasic::destroy();
}

KtMouseEventPtr KtMouseEventManager::add(const KtMouseEventPtr& event) {
    // A destroyed record, or one added after clearRegistry, is ignored, yet still returned.
    // Several records of one object are allowed.
    if (event && !event->destroyed() && _list) _list->push_back(event);
    return event;
}

bool KtMouseEventManager::remove(const std::shared_ptr<KtObject>& object) {
    if (!_list || !object) return false;
    auto it = std::find_if(_list->begin(), _list->end(),
                           [&](const KtMouseEventPtr& e) { return e && e->object == object; });
    if (it == _list->end()) return false;
    // The other lists keep it, destroyed, until they are next replaced: a
    // pass may be walking them right now.
    KtMouseEventPtr event = *it;
    // The local copy keeps the record alive past the erase, so it can still be destroyed
    // afterwards.
    _list->erase(it);
    event->destroy();
    return true;
}

KtMouseEventPtr KtMouseEventManager::get(const KtObject* object, const List* list) const {
    if (!list) list = _list.get();
    if (!list || !object) return nullptr;
    for (const auto& e : *list)
        if (e && e->object.get() == object) return e;
    return nullptr;
}

bool KtMouseEventManager::stopped() const { return cleared() || !KtG::get_mouse(); }

const KtMouseEventManager::List& KtMouseEventManager::list() const {
    // Static, so the returned reference stays valid when there is no registry.
    static const List empty;
    return _list ? *_list : empty;
}

// Keeps _list itself, so cleared() stays false and update goes on. The other three lists are
// replaced rather than emptied, because a pass that led here through a callback may still be
// walking the old ones.
void KtMouseEventManager::removeAll() {
    ++removeAllCount_;
    if (!_list) return;
    KtDestroyUtil::destroyArray(_list.get());
    _overList = std::make_shared<List>();
    _downList = std::make_shared<List>();
    _clickList = std::make_shared<List>();
}

void KtMouseEventManager::clearRegistry() {
    _overList = nullptr;
    _downList = nullptr;
    _clickList = nullptr;
    if (!_list) return;
    ListPtr list = _list;
    KtDestroyUtil::destroyArray(list.get());
    // Null is what cleared() tests. A pass that has run callbacks must check for it before using
    // the member lists again.
    _list = nullptr;
}

bool KtMouseEventManager::checkOverlap(const KtMouseEvent& event) {
    if (!event.object || !_point) return false;
    KtCameraListPtr cameras = event.object->get_cameras();
    if (!cameras) return false;
    for (size_t i = 0; i < cameras->size(); ++i) {
        std::shared_ptr<KtCamera> camera = (*cameras)[i];
        if (camera && hitOnCamera(event, camera)) return true;
    }
    return false;
}

bool KtMouseEventManager::hitOnCamera(const KtMouseEvent& event, const std::shared_ptr<KtCamera>& camera) {
    const KtMousePtr& mouse = KtG::get_mouse();
    if (!mouse) return false;
    mouse->getPositionInCameraView(camera, _point);
    double x = _point->get_x(), y = _point->get_y();
    // The bounds are strict: with a width of 640 and a viewMarginX of 80, x must be above 80 and
    // below 560, so a point on the margin line misses.
    if (!(x > camera->viewMarginX && x < camera->width - camera->viewMarginX && y > camera->viewMarginY &&
          y < camera->height - camera->viewMarginY))
        return false;
    // Reuses _point, whose view position was copied to x and y above; the overlap tests take the
    // world position.
    mouse->getWorldPosition(camera, _point);
    if (event.pixelPerfect && event.sprite) return event.sprite->pixelsOverlapPoint(_point, 1, camera.get());
    return event.object->overlapsPoint(_point, true, camera.get());
}

// Registration order sets priority. If A, with mouseChildren false, is registered before B and
// both are under the mouse, only A is returned. A record skipped for mouseEnabled or visibility
// does not block those after it. The caller must have checked that _list is set.
KtMouseEventManager::ListPtr KtMouseEventManager::objectsUnderTheMouse() {
    auto current = std::make_shared<List>();
    ListPtr list = _list;
    for (size_t i = 0; i < list->size(); ++i) {
        KtMouseEventPtr e = (*list)[i];
        if (!e || e->destroyed() || !e->mouseEnabled) continue;
        const KtObject& object = *e->object;
        if (!object.get_alive() || !shows(object)) continue;
        if (!checkOverlap(*e)) continue;
        current->push_back(e);
        if (!e->mouseChildren) break;
    }
    return current;
}

void KtMouseEventManager::dispatchOut(const List& current) {
    ListPtr over = _overList;
    forEachLive(*over, [&](const KtMouseEventPtr& o) {
        if (!o->onMouseOut) return;
        // Visibility is asked again although hidden objects were left out of current, because an
        // earlier callback in this pass may have hidden this one.
        if (!shows(*o->object) || !holdsObject(current, o->object.get())) call(o->onMouseOut, o->object);
    });
}

void KtMouseEventManager::dispatchOver(const List& current) {
    ListPtr over = _overList;
    forEachLive(current, [&](const KtMouseEventPtr& c) {
        // Compares objects, not records, so a second record added for an object the mouse is
        // already over gets no over callback.
        if (ready(*c, c->onMouseOver) && !holdsObject(*over, c->object.get())) call(c->onMouseOver, c->object);
    });
}

void KtMouseEventManager::dispatchMove(const List& current) {
    if (!mouse().get_justMoved()) return;
    forEachLive(current, [&](const KtMouseEventPtr& c) {
        if (ready(*c, c->onMouseMove)) call(c->onMouseMove, c->object);
    });
}

void KtMouseEventManager::dispatchButtons(const List& current, bool pressed) {
    KtMouseCallback KtMouseEvent::*callback = pressed ? &KtMouseEvent::onMouseDown : &KtMouseEvent::onMouseUp;
    forEachLive(current, [&](const KtMouseEventPtr& c) {
        if (!ready(*c, (*c).*callback)) return;
        // Copied because a callback that destroys the record clears mouseButtons while this loop
        // is running.
        std::vector<int32_t> buttons = c->mouseButtons;
        for (int32_t id : buttons) {
            KtMouseButton* button = KtMouseButton::getByID(id);
            if (!button || !(pressed ? button->get_justPressed() : button->get_justReleased())) continue;
            // Asked again per button: the previous call may have destroyed it.
            if (ready(*c, (*c).*callback)) call((*c).*callback, c->object);
        }
    });
}

void KtMouseEventManager::collectPresses(const List& current) {
    if (!mouse().get_justPressed()) return;
    forEachLive(current, [&](const KtMouseEventPtr& c) {
        // Only records under the mouse at the moment of the press get in, so pressing elsewhere
        // and releasing over an object is no click.
        if ((c->onMouseClick || c->onMouseDoubleClick) && shows(*c->object)) _downList->push_back(c);
    });
}

void KtMouseEventManager::dispatchClicks(const List& current, int64_t ticks) {
    mouseClickedTime = ticks;
    // Always a fresh list: appending to the one looked up would let a second
    // record of the same object see the first one's click as the previous.
    ListPtr previous = _clickList;
    _clickList = std::make_shared<List>();
    ListPtr down = _downList;
    forEachLive(*down, [&](const KtMouseEventPtr& d) {
        if (!shows(*d->object) || !holdsObject(current, d->object.get())) return;
        call(d->onMouseClick, d->object);
        if (d->destroyed() || !d->onMouseDoubleClick) return;
        if (holdsObject(*previous, d->object.get())) {
            call(d->onMouseDoubleClick, d->object);
        } else if (_clickList) {
            // A double-clicked record is not stored, so a third quick click counts as a first one
            // again and a fourth can make the next double click. The null test is for a callback
            // that called clearRegistry.
            _clickList->push_back(d);
        }
    });
}

void KtMouseEventManager::dispatchWheel(const List& current) {
    if (mouse().wheel == 0) return;
    // Callbacks receive just the object; they have to read the delta from the mouse's wheel field
    // during this step.
    forEachLive(current, [&](const KtMouseEventPtr& c) {
        if (ready(*c, c->onMouseWheel)) call(c->onMouseWheel, c->object);
    });
}

// A callback may end the manager or take the mouse away: each pass first
// checks that both are still there.
void KtMouseEventManager::update(double) {
    if (stopped()) return;
    ListPtr current = objectsUnderTheMouse();
    dispatchOut(*current);
    if (stopped()) return;
    dispatchOver(*current);
    // A disabled mouse still gets out and over callbacks; the passes below are skipped.
    if (stopped() || !mouse().enabled) return;
    dispatchMove(*current);
    if (stopped()) return;
    dispatchButtons(*current, true);
    if (stopped()) return;
    // Runs no callbacks, so the stopped check above still holds for the next pass.
    collectPresses(*current);
    dispatchButtons(*current, false);
    if (stopped()) return;
    int64_t ticks = gameTicks();
    // Must come before dispatchClicks, which overwrites mouseClickedTime. With the default delay
    // and a last release at tick 1000, a release at 1500 can still make a double click, while at
    // 1501 the list is dropped.
    if (!_clickList->empty() && ticks - mouseClickedTime > maxDoubleClickDelay) _clickList = std::make_shared<List>();
    if (mouse().get_justReleased()) dispatchClicks(*current, ticks);
    if (stopped()) return;
    // Comes after dispatchClicks, which needs the records collected at the press.
    if (!_downList->empty() && !mouse().get_pressed()) _downList = std::make_shared<List>();
    dispatchWheel(*current);
    if (stopped()) return;
    // Stored last, so that both out and over compare against the earlier hits.
    _overList = current;
}

} // namespace kite
