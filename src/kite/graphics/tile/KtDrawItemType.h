#pragma once

namespace kite {

// The kinds of draw item on a camera's draw stack.
enum class KtDrawItemType { TILES, TRIANGLES };

} // namespace kite
