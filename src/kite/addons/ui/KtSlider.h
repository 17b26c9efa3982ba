#pragma once

#include "kite/group/KtTypedSpriteGroup.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kite {

class IKtProperties;
class KtRect;
class KtText;

// A horizontal slider bound to a numeric property of another object (by
// name, dotted paths allowed; written through the property's setter): a
// track with a line, a handle, the name above, the value below its centre
// and the range below its ends. While the left button is held over the
// track the handle follows the mouse and writes the property; every step
// reads it back, so changes made elsewhere move the handle.
//
//   auto volume = kite::make<KtSlider>(KtG::sound.get(), "volume", 800, 400, 0.0, 1.0);
//   volume->setTexts("Volume", true, "0", "100", 24);
//
// The bound object is not owned and must outlive the slider.
class KtSlider : public KtTypedSpriteGroup<KtSprite> {
public:
    std::shared_ptr<KtSprite> body;
    std::shared_ptr<KtSprite> handle;
    std::shared_ptr<KtText> minLabel;
    std::shared_ptr<KtText> maxLabel;
    std::shared_ptr<KtText> nameLabel;
    std::shared_ptr<KtText> valueLabel;
    // The bound property's value as last read.
    double value = 0;
    double minValue = 0;
    double maxValue = 10;
    // Digits after the point that valueLabel shows.
    int32_t decimals = 0;
    // Sound asset keys, played when a press over the track begins and when
    // the mouse comes over it.
    std::optional<std::string> clickSound;
    std::optional<std::string> hoverSound;
    // The whole slider's alpha while the mouse is over the track.
    double hoverAlpha = 0.5;
    // Called with relativePos whenever the handle's relative position changes.
    std::function<void(double)> callback;
    // The handle writes the bound property.
    bool setVariable = true;

    KtSlider() = default;
    ~KtSlider() override;

    void init(IKtProperties* object, const std::string& varString, double x = 0, double y = 0, double minValue = 0,
              double maxValue = 10, int32_t width = 100, int32_t height = 15, int32_t thickness = 3,
              uint32_t color = 0xFF000000, uint32_t handleColor = 0xFF828282);

    // Sets or hides the labels (a null text hides its label) and sets their size.
    void setTexts(const std::optional<std::string>& name, bool showValue = true,
                  const std::optional<std::string>& min = std::nullopt,
                  const std::optional<std::string>& max = std::nullopt, int32_t size = 8);

    void update(double elapsed) override;
    void destroy() override;
    double set_x(double value) override;
    double set_y(double value) override;

    // The handle's place along the track, 0 at the left end, at most 1.
    double get_relativePos() const;
    // The handle x that belongs to value.
    double get_expectedPos() const;
    const std::optional<std::string>& get_varString() const { return varString_; }
    // Takes the name only when the bound object has a numeric property of it.
    const std::string& set_varString(const std::string& name);
    // The track's hit area (screen coordinates); pooled, null after destroy.
    const KtRect* bounds() const { return _bounds; }

    const char* className() const override { return "kite.addons.ui.KtSlider"; }

protected:
    void createSlider();
    // Writes the bound property from the handle, when its place changed.
    void updateValue();

private:
    std::optional<std::string> varString_;
    KtRect* _bounds = nullptr;
    int32_t _width = 100;
    int32_t _height = 15;
    int32_t _thickness = 3;
    uint32_t _color = 0xFF000000;
    uint32_t _handleColor = 0xFF828282;
    IKtProperties* _object = nullptr;
    double _lastPos = 0;
    bool _justClicked = false;
    bool _justHovered = false;

    // The bound value, or none when it can not be read (or is no number).
    std::optional<double> readVariable() const;
    void writeVariable(double value);
    void placeBounds();
};

} // namespace kite
