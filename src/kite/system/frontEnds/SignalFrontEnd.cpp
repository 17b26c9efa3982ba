/*
 * Creates the global signal objects up front, so a listener can register without a null test. The
 * pointers are const members: a signal stays the same object for as long as the front end lives,
 * and listeners are not lost to a replacement.
 */
#include "kite/system/frontEnds/SignalFrontEnd.h"

namespace kite {

SignalFrontEnd::SignalFrontEnd()
    : preStateSwitch(std::make_shared<KtSignal0>()),
      postStateSwitch(std::make_shared<KtSignal0>()),
      preStateCreate(std::make_shared<KtSignal1<std::shared_ptr<KtState>>>()),
      gameResized(std::make_shared<KtSignal2<int32_t, int32_t>>()),
      preGameReset(std::make_shared<KtSignal0>()),
      postGameReset(std::make_shared<KtSignal0>()),
      preGameStart(std::make_shared<KtSignal0>()),
      postGameStart(std::make_shared<KtSignal0>()),
      preUpdate(std::make_shared<KtSignal0>()),
      postUpdate(std::make_shared<KtSignal0>()),
      preDraw(std::make_shared<KtSignal0>()),
      postDraw(std::make_shared<KtSignal0>()),
      focusGained(std::make_shared<KtSignal0>()),
      focusLost(std::make_shared<KtSignal0>()) {}

} // namespace kite
