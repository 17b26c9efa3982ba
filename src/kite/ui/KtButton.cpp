/*
 * Builds a text label for a typed button and fits its width to the button's. init shifts the label
 * offsets before it makes the label, since initLabel places it by the NORMAL offset; without text,
 * set_text makes the label later by the same path.
 */
#include "kite/ui/KtButton.h"

#include "kite/KtMake.h"

namespace kite {

template class KtTypedButton<KtText>;

void KtButton::init(double x, double y, const std::optional<std::string>& text, std::function<void()> onClick) {
    KtTypedButton<KtText>::init(x, y, std::move(onClick));
    for (KtPoint* offset : labelOffsets) offset->set_y(offset->get_y() + 3);
    if (text) initLabel(*text);
}

void KtButton::initLabel(const std::string& text) {
    KtPoint* normal = labelOffsets[NORMAL];
    auto label = make<KtText>(get_x() + normal->get_x(), get_y() + normal->get_y(), 80, text);
    set_label(label);
    label->setFormat(std::nullopt, 8, 0x333333, std::string("center"));
    // A status without an entry in labelAlphas leaves the label's alpha alone.
    int32_t status = get_status();
    if (status >= 0 && static_cast<size_t>(status) < labelAlphas.size())
        label->set_alpha(labelAlphas[static_cast<size_t>(status)]);
    label->drawFrame(true);
}

std::string KtButton::get_text() const { return get_label() ? get_label()->get_text() : std::string(); }

std::string KtButton::set_text(const std::string& value) {
    if (get_label())
        get_label()->set_text(value);
    else if (labelOffsets.size() > NORMAL)
        initLabel(value);
    return value;
}

// Refits the label whenever the base resets its helpers, with the width as a whole number.
void KtButton::resetHelpers() {
    KtSprite::resetHelpers();
    if (const auto& label = get_label()) {
        int32_t width = toInt32(get_width());
        label->frameWidth = width;
        label->set_fieldWidth(width);
        label->set_size(label->get_size());
    }
}

} // namespace kite
