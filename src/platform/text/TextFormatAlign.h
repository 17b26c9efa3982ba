#pragma once

namespace platform {

// Paragraph alignment codes of TextFormat::align.
struct TextFormatAlign {
    static constexpr int CENTER = 0;
    static constexpr int END = 1;
    static constexpr int JUSTIFY = 2;
    static constexpr int LEFT = 3;
    static constexpr int RIGHT = 4;
    static constexpr int START = 5;
};

} // namespace platform
