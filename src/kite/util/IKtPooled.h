#pragma once

#include "kite/util/IKtDestroyable.h"

namespace kite {

// A pooled object: put() gives it back to its pool (once; a second put does
// nothing).
class IKtPooled : public IKtDestroyable {
public:
    virtual void put() = 0;
};

} // namespace kite
