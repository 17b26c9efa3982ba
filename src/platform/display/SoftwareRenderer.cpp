#include "platform/display/SoftwareRenderer.h"

#include "platform/display/Stage.h"

namespace platform {

SoftwareRenderer::SoftwareRenderer() = default;
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::render(Stage&) {}

BitmapDataPtr SoftwareRenderer::readPixels() { return frame_ ? frame_->clone() : nullptr; }

void SoftwareRenderer::drawObject(const DisplayObject&, BitmapData&, const Matrix&, const ColorTransform*, BlendMode,
                                  const Rectangle*, bool) {}

} // namespace platform
