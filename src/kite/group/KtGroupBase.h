#pragma once

#include "kite/KtBasic.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace kite {

// The untyped face of every group: what collision and nested passes need
// without knowing the member class.
class KtGroupBase : public KtBasic {
public:
    // Number of slots, null holes left by remove() without splice included.
    int32_t length = 0;

    // Size of the member array and its entry at i (null for a free slot).
    virtual std::size_t slotCount() const = 0;
    virtual KtBasic* basicAt(std::size_t index) const = 0;

    using BasicCallback = std::function<void(const std::shared_ptr<KtBasic>&)>;
    // forEach over the members as plain engine objects.
    virtual void forEachBasic(const BasicCallback& callback, bool recursive) = 0;

    KtGroupBase* asGroup() override { return this; }

    // The group behind an object: a group itself, a sprite group's inner
    // group, null for every other kind.
    static KtGroupBase* resolveGroup(KtBasic* object);

    // The warning of an add with no object; sprite groups give it too.
    static void warnNullMember();
};

} // namespace kite
