/*
 * Replaces the shared sticks of the identifier classes by calling initStatics on each of them.
 * Code that reads the statics at every lookup, as KtGamepadRawTable does, sees the new sticks at
 * once, while a mapping that copied the pointers in initValues holds the old objects until
 * initValues runs again.
 */
#include "kite/input/gamepad/id/KtGamepadIDStatics.h"

#include "kite/input/gamepad/id/LogitechID.h"
#include "kite/input/gamepad/id/MFiID.h"
#include "kite/input/gamepad/id/MayflashWiiRemoteID.h"
#include "kite/input/gamepad/id/OUYAID.h"
#include "kite/input/gamepad/id/PS4ID.h"
#include "kite/input/gamepad/id/PSVitaID.h"
#include "kite/input/gamepad/id/SwitchJoyconLeftID.h"
#include "kite/input/gamepad/id/SwitchJoyconRightID.h"
#include "kite/input/gamepad/id/SwitchProID.h"
#include "kite/input/gamepad/id/WiiRemoteID.h"
#include "kite/input/gamepad/id/XInputID.h"

namespace kite {

void initGamepadIDStatics() {
    XInputID::initStatics();
    PS4ID::initStatics();
    PSVitaID::initStatics();
    OUYAID::initStatics();
    LogitechID::initStatics();
    MFiID::initStatics();
    SwitchProID::initStatics();
    SwitchJoyconLeftID::initStatics();
    SwitchJoyconRightID::initStatics();
    WiiRemoteID::initStatics();
    MayflashWiiRemoteID::initStatics();
}

} // namespace kite
