/*
 * Plain enumerations for gradients, strokes and triangle culling, with each value numbered
 * explicitly so that its integer form does not depend on the order of declaration.
 */
#pragma once

#include <cstdint>

namespace platform {

enum class GradientType { LINEAR = 0, RADIAL = 1 };
enum class SpreadMethod { PAD = 0, REFLECT = 1, REPEAT = 2 };
enum class InterpolationMethod { LINEAR_RGB = 0, RGB = 1 };
enum class LineScaleMode { HORIZONTAL = 0, NONE = 1, NORMAL = 2, VERTICAL = 3 };
enum class CapsStyle { NONE = 0, ROUND = 1, SQUARE = 2 };
enum class JointStyle { MITER = 0, ROUND = 1, BEVEL = 2 };
// Which triangle faces drawTriangles keeps; NONE draws both.
enum class TriangleCulling { NEGATIVE = 0, NONE = 1, POSITIVE = 2 };

} // namespace platform
