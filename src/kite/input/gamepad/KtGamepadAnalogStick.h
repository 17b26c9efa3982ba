#pragma once

#include "kite/input/gamepad/KtAnalogToDigitalMode.h"

#include <memory>
#include <optional>

namespace kite {

// The optional settings of a stick; an unset field keeps the stick's default.
struct KtGamepadAnalogStickSettings {
    std::optional<int> up;
    std::optional<int> down;
    std::optional<int> left;
    std::optional<int> right;
    std::optional<double> threshold;
    std::optional<KtAnalogToDigitalMode> mode;
};

// One analog stick of a model: its two raw axis ids, the raw ids of its four
// digital directions (-1 for none), how far it must be pushed for a direction
// to count, and whether it presses directions at all. Shared by every gamepad
// of the model, so a change applies to all of them.
class KtGamepadAnalogStick {
public:
    KtGamepadAnalogStick(int x, int y, const KtGamepadAnalogStickSettings& settings = {});

    // A shared stick with its direction ids given up, down, left, right.
    static std::shared_ptr<KtGamepadAnalogStick> make(int x, int y, int up, int down, int left, int right,
                                                      double threshold = 0.5,
                                                      KtAnalogToDigitalMode mode = KtAnalogToDigitalMode::BOTH);

    int x;
    int y;
    int rawUp = -1;
    int rawDown = -1;
    int rawLeft = -1;
    int rawRight = -1;
    double digitalThreshold = 0.5;
    KtAnalogToDigitalMode mode = KtAnalogToDigitalMode::BOTH;
};

using KtGamepadAnalogStickPtr = std::shared_ptr<KtGamepadAnalogStick>;

} // namespace kite
