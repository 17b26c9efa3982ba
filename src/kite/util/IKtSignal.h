#pragma once

#include "kite/util/IKtDestroyable.h"

namespace kite {

// Any signal, seen only for destroy().
class IKtSignal : public IKtDestroyable {};

} // namespace kite
