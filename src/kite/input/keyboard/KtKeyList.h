#pragma once

#include "kite/input/KtBaseKeyList.h"

namespace kite {

// The keyboard's key lists (KtG::keys->pressed, ->justReleased, ...).
class KtKeyList : public KtBaseKeyList {
public:
    using KtBaseKeyList::KtBaseKeyList;
};

} // namespace kite
