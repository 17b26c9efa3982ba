#pragma once

namespace kite {

enum class KtVerticalAlign { TOP, CENTER, BOTTOM };

} // namespace kite
