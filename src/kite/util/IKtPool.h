#pragma once

namespace kite {

// Marker of pools; nothing is called through it.
class IKtPool {
public:
    virtual ~IKtPool() = default;
};

} // namespace kite
