#pragma once

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

namespace platform {

class DisplayObject;

// A view of one display object's local matrix and colour transform. Getters
// return copies; a changed copy takes effect when assigned back:
//   auto ct = obj->transform().colorTransform(); ct.redMultiplier = 0; obj->transform().setColorTransform(ct);
class Transform {
public:
    explicit Transform(DisplayObject& owner) : owner_(&owner) {}

    Matrix matrix() const;
    void setMatrix(const Matrix& m);
    ColorTransform colorTransform() const;
    void setColorTransform(const ColorTransform& ct);

    // From this object to the stage (or the root of its tree).
    Matrix concatenatedMatrix() const;
    ColorTransform concatenatedColorTransform() const;

private:
    DisplayObject* owner_;
};

} // namespace platform
