#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite {

// The mapping of Wii remotes. The table and the sticks follow the attachment: the remote
// alone reports its own pad as the left stick and has no right stick.
class WiiRemoteMapping : public KtGamepadMapping {
public:
    void initValues() override;
    int getRawID(int inputID) const override;
    bool isAxisFlipped(int axis) const override;
    KtGamepadAttachment set_attachment(KtGamepadAttachment attachment) override;

    // The table of one attachment, whatever the current one is.
    int getRawDefault(int inputID) const;
    int getRawNunchuk(int inputID) const;
    int getRawClassicController(int inputID) const;
};

} // namespace kite
