#pragma once

#include "kite/util/IKtDestroyable.h"
#include "platform/display/BitmapData.h"

#include <memory>

namespace kite {

class KtPoint;

// A chainable sprite effect: takes a bitmap and returns the one to show in
// its place, possibly larger, to be drawn at offset from the given one.
class IKtEffect : public IKtDestroyable {
public:
    // An inactive effect is neither updated nor applied.
    bool active = true;
    // Where the returned bitmap goes relative to the given one; may be null.
    KtPoint* offset = nullptr;

    ~IKtEffect() override = default;
    void destroy() override = 0;
    virtual void update(double elapsed) = 0;
    // Takes ownership of bitmap (it may be disposed) and returns the result.
    virtual platform::BitmapDataPtr apply(const platform::BitmapDataPtr& bitmap) = 0;
    // True when applying it again to an unchanged source would show the same
    // picture at the same offset as its last application, so a sprite may
    // keep what it shows. Effects that change with time keep the default.
    virtual bool isStill() const { return false; }
};

using IKtEffectPtr = std::shared_ptr<IKtEffect>;

} // namespace kite
