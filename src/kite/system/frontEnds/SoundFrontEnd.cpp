#include "kite/system/frontEnds/SoundFrontEnd.h"

namespace kite {

void SoundFrontEnd::update(double) {}

void SoundFrontEnd::destroy(bool) {}

void SoundFrontEnd::onFocus() {}

void SoundFrontEnd::onFocusLost() {}

} // namespace kite
