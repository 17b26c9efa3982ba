#pragma once

#include "kite/text/KtText.h"
#include "kite/ui/KtTypedButton.h"

#include <functional>
#include <optional>
#include <string>

namespace kite {

// A typed button with a text caption: the engine's default font, size 8,
// dark grey, centred across the button, 3 pixels lower than the typed
// button puts its label. The caption's field is as wide as the button.
class KtButton : public KtTypedButton<KtText> {
public:
    KtButton() = default;
    ~KtButton() override = default;

    // Without text the button has no label until text is set.
    void init(double x = 0, double y = 0, const std::optional<std::string>& text = std::nullopt,
              std::function<void()> onClick = nullptr);

    // The caption; "" without a label. Setting it makes the label when missing.
    std::string get_text() const;
    std::string set_text(const std::string& value);

    void resetHelpers() override;

    const char* className() const override { return "kite.ui.KtButton"; }

protected:
    void initLabel(const std::string& text);
};

extern template class KtTypedButton<KtText>;

} // namespace kite
