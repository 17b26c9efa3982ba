#pragma once

#include <string>

namespace kite {

// How an outline is built: FAST four diagonal copies of the silhouette per
// ring, NORMAL eight, PIXEL_BY_PIXEL a square per opaque pixel.
enum class KtOutlineMode { FAST = 0, NORMAL = 1, PIXEL_BY_PIXEL = 2 };

// "KtOutlineMode.FAST" and so on.
std::string toString(KtOutlineMode mode);

} // namespace kite
