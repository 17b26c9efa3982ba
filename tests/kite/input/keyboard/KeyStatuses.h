#pragma once

#include "kite/input/KtInputStatus.h"

namespace keyboard_test {

// The four statuses of a key, short enough for tables of steps.
constexpr int JP = kite::KtInputStatus::JUST_PRESSED, P = kite::KtInputStatus::PRESSED,
              JR = kite::KtInputStatus::JUST_RELEASED, R = kite::KtInputStatus::RELEASED;

} // namespace keyboard_test
