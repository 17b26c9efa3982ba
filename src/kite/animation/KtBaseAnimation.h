#pragma once

#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtProperty.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kite {

class KtAnimationController;

// What every animation of a controller has: the controller it reports its
// frame index to, its name and the index into the sprite's frames it shows.
class KtBaseAnimation : public IKtDestroyable, public IKtProperties {
public:
    // Not owned: the controller owns its animations, and its destroy (or its
    // destructor) clears this link. Null after destroy.
    KtAnimationController* parent = nullptr;
    std::optional<std::string> name;

    KtBaseAnimation(KtAnimationController* parent_, std::optional<std::string> name_)
        : parent(parent_), name(std::move(name_)) {}
    ~KtBaseAnimation() override = default;

    int32_t get_curIndex() const { return curIndex_; }
    // Reports the index to the controller while this is its current animation.
    virtual int32_t set_curIndex(int32_t value);
    void destroy() override;

    KtPropertyRef findProperty(std::string_view name) override;

protected:
    int32_t curIndex_ = 0;
};

} // namespace kite
