/*
 * Keeps an ordered list of children and holds the parent links, the stage links and the list in
 * step as children come and go. Adding and removing go through addChildAt and removeChildAt, which
 * send events in the middle of the change, so listeners can alter the tree while these methods
 * run. List order is also stacking order for the mouse: the last child is on top and is asked
 * first. Bounds and hit tests combine the container's own content with its children.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/display/Stage.h"
#include "platform/errors/Error.h"

#include <algorithm>

namespace platform {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Others may still hold a child through its shared_ptr, and its raw parent pointer would
    // dangle.
    for (auto& c : children_) c->setParent(nullptr);
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    int index = numChildren();
    // An existing child is moved, not added, so the last valid position is one lower: with three
    // children it is 2, not 3. A null child passes through and is rejected by addChildAt.
    if (child && child->parent() == this) --index;
    return addChildAt(std::move(child), index);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) throw Error("addChildAt: the child is null");
    // A cycle would make the parent walks endless, and children owning their ancestors would never
    // be freed.
    if (child.get() == this || (child->isContainer() &&
                                static_cast<DisplayObjectContainer*>(child.get())->contains(this)))
        throw Error("addChildAt: an object cannot be added to itself or its own descendant");
    if (child->parent() == this) {
        if (index < 0 || index >= numChildren()) throw Error("addChildAt: index out of range");
        setChildIndex(child, index);
        return child;
    }
    // Checked before the child leaves its old parent, so a bad index leaves both containers as
    // they were. Here index may equal the child count, which appends.
    if (index < 0 || index > numChildren()) throw Error("addChildAt: index out of range");
    if (child->parent()) child->parent()->removeChild(child.get());
    children_.insert(children_.begin() + index, child);
    child->setParent(this);
    // Sent once the parent link is set, so the event travels through the new ancestors. The stage
    // events follow only after it.
    Event added("added", true);
    child->dispatchEvent(added);
    if (stage()) child->setStageRecursive(stage());
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
    return removeChild(child.get());
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    int index = getChildIndex(child);
    if (index < 0) throw Error("removeChild: the object is not a child of this container");
    return removeChildAt(index);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) throw Error("removeChildAt: index out of range");
    // This reference keeps the child alive after the list lets go of it, and is what the caller
    // gets back.
    DisplayObjectPtr child = children_[index];
    // The child is still linked while both removal events go out, so they pass through its
    // ancestors and listeners can still read its parent.
    Event removed("removed", true);
    child->dispatchEvent(removed);
    if (child->stage()) child->setStageRecursive(nullptr);
    // Listeners may have moved it meanwhile.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If a listener gave the child to another container, it is already gone from this list, and
    // clearing its parent would break the new link.
    if (it != children_.end()) {
        children_.erase(it);
        child->setParent(nullptr);
    }
    return child;
}

// Takes the last child each time, so no others have to shift, and each one gets the usual removal
// events.
void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) removeChildAt(numChildren() - 1);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) throw Error("getChildAt: index out of range");
    return children_[index];
}

// Looks at direct children only; when names repeat, the lowest in the stack wins.
DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

// Gives -1 for a stranger and also for null, as the list never holds null; removeChild turns that
// into an error.
int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    int from = getChildIndex(child.get());
    if (from < 0) throw Error("setChildIndex: the object is not a child of this container");
    if (index < 0 || index >= numChildren()) throw Error("setChildIndex: index out of range");
    // The child argument may refer to the list's own element, so a separate reference holds the
    // object through the erase. The index is the final position: moving A to 2 in A, B, C leaves
    // B, C, A. No events are sent.
    DisplayObjectPtr keep = children_[from];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, keep);
}

// Walks up from the object, so a container contains itself, and null is contained nowhere.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == this) return true;
    return false;
}

void DisplayObjectContainer::setStageRecursive(Stage* stage) {
    if (this->stage() == stage) return;
    // The parent hears of it before its children, both on attach and detach.
    DisplayObject::setStageRecursive(stage);
    // Listeners may add or remove children during the loop, which would invalidate iterators into
    // children_. The parent check then skips those that have left.
    std::vector<DisplayObjectPtr> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent() == this) c->setStageRecursive(stage);
}

Rectangle DisplayObjectContainer::localBounds() {
    // Stays empty until something has bounds, so that a default rectangle at the origin is not
    // merged into the union.
    std::optional<Rectangle> result = contentBounds();
    for (auto& c : children_) {
        if (!c->visible()) continue;
        Rectangle r = c->getBounds(this);
        // An empty child at (100, 100) would otherwise stretch the box to that point.
        if (r.width == 0 && r.height == 0 && c->localBounds().isEmpty()) continue;
        result = result ? result->unionWith(r) : r;
    }
    return result.value_or(Rectangle());
}

bool DisplayObjectContainer::hitTestLocal(const Point& local) {
    if (hitTestContent(local)) return true;
    for (auto& c : children_) {
        if (!c->visible()) continue;
        // Takes the point into the child's space, scroll offset included: for an unscaled child at
        // x 100 with a scrollRect starting at x 20, a point at 110 becomes 30, which is then
        // checked against the scrollRect.
        Matrix m = c->renderMatrix();
        m.invert();
        Point p = m.transformPoint(local);
        if (c->scrollRect() && !c->scrollRect()->containsPoint(p)) continue;
        if (c->hitTestLocal(p)) return true;
    }
    return false;
}

InteractiveObject* DisplayObjectContainer::hitTestInteractive(const Point& global) {
    if (!visible()) return nullptr;
    if (scrollRect() && !scrollRect()->containsPoint(globalToLocal(global))) return nullptr;
    // Goes from the top of the stack down, so the first hit hides whatever lies below it.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        InteractiveObject* hit = (*it)->hitTestInteractive(global);
        if (!hit) {
            // Shapes and bitmaps are not interactive: the container takes their hits.
            if (!dynamic_cast<InteractiveObject*>(it->get()) && (*it)->visible() &&
                (*it)->hitTestPoint(global.x, global.y, true))
                return mouseEnabled() ? this : nullptr;
            continue;
        }
        // With mouseChildren off, a hit on a descendant counts as a hit on this container, or as
        // none if its own mouse input is off too.
        if (!mouseChildren()) return mouseEnabled() ? this : nullptr;
        return hit;
    }
    // The container's own content lies beneath its children, so it is tried only when none of them
    // took the point.
    if (mouseEnabled() && hitTestContent(globalToLocal(global))) return this;
    return nullptr;
}

} // namespace platform
