#pragma once

#include "platform/display/BitmapFilter.h"
#include "platform/display/BlendMode.h"
#include "platform/display/IBitmapDrawable.h"
#include "platform/display/Transform.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DisplayObject;
class DisplayObjectContainer;
class InteractiveObject;
class Stage;
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// A node of the display list. Always owned by std::shared_ptr (create with
// std::make_shared); a container holds its children, a child points back to
// its parent without owning it.
class DisplayObject : public EventDispatcher,
                      public IBitmapDrawable,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    double x() const { return x_; }
    void setX(double v) { x_ = v; }
    double y() const { return y_; }
    void setY(double v) { y_ = v; }
    double scaleX() const { return scaleX_; }
    void setScaleX(double v) { scaleX_ = v; }
    double scaleY() const { return scaleY_; }
    void setScaleY(double v) { scaleY_ = v; }
    // Degrees, kept within -180..180.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode m) { blendMode_ = m; }

    // Clips the content to the rectangle and shows its top-left at (0, 0).
    const std::optional<Rectangle>& scrollRect() const { return scrollRect_; }
    void setScrollRect(std::optional<Rectangle> r) { scrollRect_ = r; }

    Transform transform() { return Transform(*this); }
    // Scale, rotation and translation as one matrix (without scrollRect).
    Matrix localMatrix() const;
    void setLocalMatrix(const Matrix& m);
    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct) { colorTransform_ = ct; }

    // Stored only; no renderer applies filters. Absent means "no filters".
    const std::optional<std::vector<BitmapFilterPtr>>& filters() const { return filters_; }
    void setFilters(std::optional<std::vector<BitmapFilterPtr>> f) { filters_ = std::move(f); }

    DisplayObjectContainer* parent() const { return parent_; }
    // The stage this object is on, or null.
    Stage* stage() const { return stage_; }
    // The top of this object's tree (itself when it has no parent).
    DisplayObject* root();

    // Size of the bounds in the parent's coordinates; setting rescales.
    double width();
    void setWidth(double w);
    double height();
    void setHeight(double h);

    // Bounds of this object and its children in the space of target (its
    // own space when target is null or itself).
    Rectangle getBounds(DisplayObject* targetCoordinateSpace);
    // Bounds in this object's own space, before its own transform.
    virtual Rectangle localBounds();

    Point localToGlobal(const Point& p);
    Point globalToLocal(const Point& p);
    // The stage's last mouse position in local coordinates (0 off stage).
    double mouseX();
    double mouseY();

    // Global point against the bounds, or with shapeFlag against the content.
    bool hitTestPoint(double x, double y, bool shapeFlag = false);
    // The deepest interactive object that takes mouse events at the global
    // point, or null.
    virtual InteractiveObject* hitTestInteractive(const Point& global);

    // Capture phase from the root down to the parent, the target, and (for
    // bubbling events) back up.
    bool dispatchEvent(Event& event) override;

    // BitmapData::draw(displayObject): composites this subtree through the
    // CPU renderer.
    void drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform,
                  BlendMode blendMode, const Rectangle* clipRect, bool smoothing) const override;

    // Transform from local to the root's space, scrollRects included.
    Matrix concatenatedMatrix() const;
    ColorTransform concatenatedColorTransform() const;
    // The local matrix with the scrollRect's offset applied.
    Matrix renderMatrix() const;

    // Contact with the content: does the point (local space) lie on it?
    virtual bool hitTestLocal(const Point& local);

    virtual bool isContainer() const { return false; }

    // Content that draws itself into a bitmap of its own (text fields): the
    // renderers show it like a Bitmap at the object's origin. Null otherwise.
    virtual std::shared_ptr<BitmapData> contentBitmap() const { return nullptr; }
    // That content for drawing through `device` (local space to device
    // pixels); `place` maps the bitmap's pixels into local space. By default
    // contentBitmap() at the origin, whatever the device.
    virtual std::shared_ptr<BitmapData> contentBitmapFor(const Matrix& device, Matrix& place) const {
        (void)device;
        place = Matrix();
        return contentBitmap();
    }

protected:
    friend class DisplayObjectContainer;
    friend class Stage;
    // Called by containers when the object moves into or out of a tree.
    void setParent(DisplayObjectContainer* parent) { parent_ = parent; }
    virtual void setStageRecursive(Stage* stage);
    // Drops the stage link of this subtree without events (the stage is being destroyed).
    void clearStageLink();

private:
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    BlendMode blendMode_ = BlendMode::NORMAL;
    std::optional<Rectangle> scrollRect_;
    ColorTransform colorTransform_;
    std::optional<std::vector<BitmapFilterPtr>> filters_;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
};

} // namespace platform
