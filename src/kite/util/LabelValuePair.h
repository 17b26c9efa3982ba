#pragma once

#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtDynamic.h"

#include <optional>
#include <string>

namespace kite {

// A text label with any value, both null until set.
class LabelValuePair : public IKtDestroyable {
public:
    std::optional<std::string> label;
    KtDynamic value;

    void destroy() override {
        label.reset();
        value = KtDynamic();
    }
};

} // namespace kite
