#pragma once

namespace kite {

enum class KtHorizontalAlign { LEFT, CENTER, RIGHT };

} // namespace kite
