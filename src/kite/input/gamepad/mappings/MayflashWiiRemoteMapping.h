#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite {

// The mapping of Wii remotes on a Mayflash adapter. The table and the sticks follow
// the attachment, as on the plain Wii remote.
class MayflashWiiRemoteMapping : public KtGamepadMapping {
public:
    void initValues() override;
    int getRawID(int inputID) const override;
    KtGamepadAttachment set_attachment(KtGamepadAttachment attachment) override;

    // The table of one attachment, whatever the current one is.
    int getRawDefault(int inputID) const;
    int getRawNunchuk(int inputID) const;
    int getRawClassicController(int inputID) const;
};

} // namespace kite
