/*
 * Moves an object along copied nodes by rewriting its velocity on each update. start picks the
 * direction and first node; update measures the object, lets advancePath snap and step when the
 * node is within reach, and then aims at the current node. The end of the list either finishes the
 * path or wraps or reverses it, depending on the mode. The object is held weakly and locked again
 * after steps that may run callbacks.
 */
#include "kite/path/KtPath.h"

#include "kite/KtObject.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kite {

namespace {
// Differences up to this size, per axis, count as having arrived.
constexpr double kPathEpsilon = 1e-7;
}

KtPath::KtPath(const std::vector<KtPoint*>& nodes) {
    _nodes.reserve(nodes.size());
    for (KtPoint* node : nodes) addNode(node);
}

KtPath& KtPath::addNode(KtPoint* point) {
    if (!point) return *this;
    // The coordinates are copied before putWeak, after which the caller's point may be reused.
    _nodes.push_back(KtPoint::get(point->get_x(), point->get_y()));
    point->putWeak();
    return *this;
}

KtPath& KtPath::start(const std::shared_ptr<KtObject>& target, double speed_, int32_t mode, bool autoRotate_) {
    // Must run while object still names the previous target, so that its saved immovable flag
    // returns to the right object.
    restoreImmovable();
    object = target;
    speed = speed_;
    autoRotate = autoRotate_;
    _mode = mode;
    _inc = (mode == KtPathType::BACKWARD || mode == KtPathType::LOOP_BACKWARD) ? -1 : 1;
    // The max keeps the index at 0 for an empty list.
    nodeIndex = _inc < 0 ? std::max<int32_t>(static_cast<int32_t>(_nodes.size()) - 1, 0) : 0;
    finished = false;
    active = true;
    _firstUpdate = true;
    if (target) {
        // The link back is set only when a shared_ptr owns this path; otherwise the lock yields
        // null.
        if (auto self = weak_from_this().lock()) target->path = self;
    }
    return *this;
}

KtPoint* KtPath::nodeAt(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _nodes.size()) return nullptr;
    return _nodes[static_cast<std::size_t>(index)];
}

void KtPath::measure(const KtObject& target) {
    _px = target.get_x();
    _py = target.get_y();
    // Must match the offset that advancePath subtracts when snapping. An object at (10, 20) sized
    // 32 by 16 is measured at (26, 28).
    if (autoCenter) {
        _px += target.get_width() * 0.5;
        _py += target.get_height() * 0.5;
    }
}

void KtPath::update(double elapsed) {
    // Callbacks may drop the last owner of this path or of its object.
    std::shared_ptr<KtPath> self = weak_from_this().lock();
    std::shared_ptr<KtObject> target = object.lock();
    if (!target || !target->velocity) return;
    // The flag is saved here rather than in start, so immovable may still be set between start and
    // the first update.
    if (_firstUpdate) {
        if (immovable) {
            _wasObjectImmovable = target->get_immovable();
            target->set_immovable(true);
        }
        _firstUpdate = false;
    }
    KtPoint* node = nodeAt(nodeIndex);
    if (!node) {
        // Nothing to head for (no nodes, or an index set outside the list).
        onEnd();
        complete();
        cancel();
        return;
    }
    measure(*target);
    double dx = node->get_x() - _px;
    double dy = node->get_y() - _py;
    double distance = axes == KtPathAxes::X   ? std::abs(dx)
                      : axes == KtPathAxes::Y ? std::abs(dy)
                                              : std::sqrt(dx * dx + dy * dy);
    // At speed 100 and elapsed 0.1 the step is 10: a node 8 away is snapped to and passed, one
    // exactly 10 away is not.
    if (elapsed * speed > distance) node = advancePath();

    // advancePath may have moved the object or run a callback that dropped or replaced it, so both
    // the target and its position are fetched afresh.
    target = object.lock();
    if (!target || !target->velocity || speed == 0 || !node) return;
    measure(*target);
    if (std::abs(node->get_x() - _px) <= kPathEpsilon && std::abs(node->get_y() - _py) <= kPathEpsilon) {
        target->velocity->set(0, 0);
    } else {
        calculateVelocity(node, axes == KtPathAxes::X, axes == KtPathAxes::Y);
    }
    if (autoRotate) {
        target->angularVelocity = 0;
        target->angularAcceleration = 0;
        target->set_angle(angle + angleOffset);
    }
    // Read after the callback, so a path restarted there has finished cleared and keeps running.
    if (finished) cancel();
}

KtPoint* KtPath::advancePath(bool snap) {
    KtPoint* node = nodeAt(nodeIndex);
    std::shared_ptr<KtObject> target = object.lock();
    if (snap && node && target) {
        if (axes == KtPathAxes::X || axes == KtPathAxes::XY)
            target->set_x(node->get_x() - (autoCenter ? target->get_width() * 0.5 : 0));
        if (axes == KtPathAxes::Y || axes == KtPathAxes::XY)
            target->set_y(node->get_y() - (autoCenter ? target->get_height() * 0.5 : 0));
    }
    nodeIndex += _inc;
    const auto n = static_cast<int32_t>(_nodes.size());
    switch (_mode) {
    case KtPathType::BACKWARD:
        if (nodeIndex < 0) {
            nodeIndex = 0;
            // onEnd comes before the callback; the other way round it would stop a path that the
            // callback had just restarted.
            onEnd();
            complete();
        }
        break;
    case KtPathType::LOOP_FORWARD:
        if (nodeIndex >= n) {
            nodeIndex = 0;
            complete();
        }
        break;
    case KtPathType::LOOP_BACKWARD:
        if (nodeIndex < 0) {
            nodeIndex = std::max(n - 1, 0);
            complete();
        }
        break;
    case KtPathType::YOYO:
        if (_inc > 0 && nodeIndex >= n) {
            // The object already stands on the last node, so the way back starts one before it:
            // with 4 nodes, index 4 becomes 2. At the other end -1 becomes 1, or 0 for a single
            // node.
            nodeIndex = std::max(n - 2, 0);
            _inc = -_inc;
            complete();
        } else if (_inc <= 0 && nodeIndex < 0) {
            nodeIndex = n <= 1 ? 0 : 1;
            _inc = -_inc;
            complete();
        }
        break;
    default:
        if (nodeIndex >= n) {
            nodeIndex = std::max(n - 1, 0);
            onEnd();
            complete();
        }
        break;
    }
    // Looked up after the callback, so a restart there yields the new start node.
    return nodeAt(nodeIndex);
}

void KtPath::calculateVelocity(KtPoint* node, bool horizontalOnly, bool verticalOnly) {
    std::shared_ptr<KtObject> target = object.lock();
    if (!target || !node) return;
    KtPoint* v = target->velocity;
    // Relies on _px and _py from the latest measure. An aligned node gets the plain speed on one
    // axis, without trigonometry.
    if (horizontalOnly || _py == node->get_y()) {
        v->set_x(node->get_x() > _px ? speed : -speed);
        angle = v->get_x() < 0 ? 180 : 0;
        if (!horizontalOnly) v->set_y(0);
    } else if (verticalOnly || _px == node->get_x()) {
        v->set_y(node->get_y() > _py ? speed : -speed);
        angle = v->get_y() < 0 ? -90 : 90;
        if (!verticalOnly) v->set_x(0);
    } else {
        v->set(node->get_x() - _px, node->get_y() - _py);
        if (std::abs(v->get_x()) >= kPathEpsilon || std::abs(v->get_y()) >= kPathEpsilon) {
            double a = std::atan2(v->get_y(), v->get_x());
            // Keeps the direction but sets the length to speed: an offset of (30, 40) at speed 100
            // becomes about (60, 80), an angle near 53 degrees.
            v->set(std::cos(a) * speed, std::sin(a) * speed);
        }
        angle = (180 / std::numbers::pi) * std::atan2(v->get_y(), v->get_x());
    }
}

KtPath& KtPath::cancel() {
    onEnd();
    if (auto target = object.lock()) {
        if (target->velocity) target->velocity->set(0, 0);
    }
    return *this;
}

void KtPath::onEnd() {
    // May run twice for one ending, here and again through cancel; the second run finds no saved
    // flag to restore.
    finished = true;
    active = false;
    restoreImmovable();
}

void KtPath::restoreImmovable() {
    if (!_wasObjectImmovable) return;
    // With the object gone the saved value has nowhere to go.
    if (auto target = object.lock()) target->set_immovable(*_wasObjectImmovable);
    // An empty value means nothing is saved, so a later call cannot overwrite a newer setting.
    _wasObjectImmovable.reset();
}

void KtPath::complete() {
    if (onComplete) onComplete(*this);
}

void KtPath::destroy() {
    // Only the path's own copies go back; the caller's points stay theirs.
    KtDestroyUtil::putArray(&_nodes);
    object.reset();
    onComplete = nullptr;
}

} // namespace kite
