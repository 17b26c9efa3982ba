#pragma once

#include "platform/display/InteractiveObject.h"

#include <vector>

namespace platform {

// Holds children in drawing order (index 0 at the back). Adding a child that
// already has a parent moves it. Index errors throw platform::Error.
class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;

    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    // -1 when it is not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObjectPtr& child, int index);
    int numChildren() const { return static_cast<int>(children_.size()); }
    // True for this object itself and every descendant.
    bool contains(const DisplayObject* object) const;

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    Rectangle localBounds() override;
    bool hitTestLocal(const Point& local) override;
    InteractiveObject* hitTestInteractive(const Point& global) override;
    bool isContainer() const override { return true; }

protected:
    void setStageRecursive(Stage* stage) override;
    // Own content (graphics) bounds, for containers that draw.
    virtual std::optional<Rectangle> contentBounds() { return std::nullopt; }
    virtual bool hitTestContent(const Point&) { return false; }

private:
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
    void detach(size_t index);
};

} // namespace platform
