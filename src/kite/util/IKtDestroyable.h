#pragma once

namespace kite {

// Everything that drops its references in destroy(). destroy() never frees
// the object: a destroyed object may still be referenced and stays safe to
// touch. Destructors only free memory.
class IKtDestroyable {
public:
    virtual ~IKtDestroyable() = default;
    virtual void destroy() = 0;
};

} // namespace kite
