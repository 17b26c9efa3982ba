#pragma once

namespace kite {

// How a camera follows its target. Only SCREEN_BY_SCREEN changes the follow
// step; the others take the dead-zone path.
enum class KtCameraFollowStyle { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };

} // namespace kite
