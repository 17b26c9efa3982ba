#pragma once

namespace ui {

// The three button sizes; each has its own image (Button::getTypeGraphic).
enum class ButtonType { LARGE = 0, SMALL = 1, MINI = 2 };

} // namespace ui
