/*
 * Forwards each call to the owning display object and keeps no values of its own, so the object
 * must outlive its Transform, which holds it by plain pointer.
 */
#include "platform/display/Transform.h"

#include "platform/display/DisplayObject.h"

namespace platform {

Matrix Transform::matrix() const { return owner_->localMatrix(); }
void Transform::setMatrix(const Matrix& m) { owner_->setLocalMatrix(m); }
ColorTransform Transform::colorTransform() const { return owner_->colorTransform(); }
void Transform::setColorTransform(const ColorTransform& ct) { owner_->setColorTransform(ct); }
Matrix Transform::concatenatedMatrix() const { return owner_->concatenatedMatrix(); }
ColorTransform Transform::concatenatedColorTransform() const { return owner_->concatenatedColorTransform(); }

} // namespace platform
