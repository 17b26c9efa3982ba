#pragma once

#include "kite/KtSprite.h"
#include "kite/text/KtTextBorderStyle.h"
#include "kite/text/KtTextFormatRange.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {

// A sprite that shows a string. It owns a platform text field in which the
// text is laid out and renders that field into its own bitmap graphic, with
// shadow or outline passes drawn first.
//
// Rendering is lazy: the setters only change the field or its formats and
// flag the text (_regen); the bitmap is rebuilt the next time something needs
// it (drawing, the frame calculation, width or height, the hit box, the
// screen bounds, the pixels). A rebuild of the same size reuses the bitmap;
// another size gives a new graphic under a unique "text" key and the cache
// drops the old one.
class KtText : public KtSprite {
public:
    // Pixels added below the text's height.
    static constexpr int32_t VERTICAL_GUTTER = 4;
    static constexpr int32_t DEFAULT_SIZE = 8;
    static constexpr double SHARPNESS = 100;
    static constexpr const char* CACHE_KEY = "text";

    // The field that lays out and draws the text; owned; null after destroy.
    platform::TextFieldPtr textField;
    // Direction of the SHADOW border in units of borderSize; pooled, owned.
    KtPoint* shadowOffset = nullptr;

    KtText() = default;
    ~KtText() override;

    // A field width of 0 or less sizes the field to its text; a positive one
    // wraps the text at that width.
    void init(double x = 0, double y = 0, double fieldWidth = 0, const std::optional<std::string>& text = std::nullopt,
              int32_t size = DEFAULT_SIZE, bool embeddedFont = true);

    // Font (none: the default font), size, colour, alignment, border style
    // and colour; the border size and quality go back to 1. Returns this text.
    KtText* setFormat(const std::optional<std::string>& font = std::nullopt, int32_t size = DEFAULT_SIZE,
                      uint32_t color = 0xFFFFFFFF, const std::optional<std::string>& alignment = std::nullopt,
                      std::optional<KtTextBorderStyle> borderStyle = std::nullopt, uint32_t borderColor = 0,
                      bool embedded = true);

    // --- Properties ---
    const std::string& get_text() const { return text_; }
    const std::string& set_text(const std::string& value);
    KtTextBorderStyle get_borderStyle() const { return borderStyle_; }
    KtTextBorderStyle set_borderStyle(KtTextBorderStyle value);
    uint32_t get_borderColor() const { return borderColor_; }
    uint32_t set_borderColor(uint32_t value);
    double get_borderSize() const { return borderSize_; }
    double set_borderSize(double value);
    double get_borderQuality() const { return borderQuality_; }
    // Clamped to [0, 1]; returns the stored value.
    double set_borderQuality(double value);

    int32_t get_size() const;
    int32_t set_size(int32_t value);
    // The font name last set through set_font.
    const std::optional<std::string>& get_font() const { return _font; }
    // An asset id of a font gives that font's family name; any other value
    // is used as a name. Returns the name now in the format.
    std::optional<std::string> set_font(const std::optional<std::string>& value);
    std::optional<std::string> get_systemFont() const;
    std::optional<std::string> set_systemFont(const std::optional<std::string>& value);
    // Only the 24-bit part colours the text; the sprite is never tinted.
    uint32_t set_color(uint32_t value) override;
    std::string get_alignment() const;
    std::string set_alignment(const std::string& value);
    double get_fieldWidth() const;
    double set_fieldWidth(double value);
    bool get_autoSize() const;
    bool set_autoSize(bool value);
    bool get_wordWrap() const;
    bool set_wordWrap(bool value);

    // --- Sprite operations that first bring the bitmap up to date ---
    void draw() override;
    void calcFrame(bool force = false) override;
    void drawFrame(bool force = false) override;
    double get_width() const override;
    double get_height() const override;
    void updateHitbox() override;
    KtRect* getScreenBounds(KtRect* rect = nullptr, KtCamera* camera = nullptr) override;
    platform::BitmapDataPtr get_pixels() const override;
    bool pixelsOverlapPoint(KtPoint* point, int32_t mask = 0xFF, KtCamera* camera = nullptr) override;

    void updateColorTransform() override;
    KtGraphicPtr set_graphic(const KtGraphicPtr& value) override;
    KtFramesCollectionPtr set_frames(const KtFramesCollectionPtr& collection) override;
    void destroy() override;

    const char* className() const override { return "kite.text.KtText"; }

protected:
    // The bitmap's height follows the text height plus the gutter.
    bool _autoHeight = true;
    // The text's own format: font, size, colour, bold, italic, leading, alignment.
    platform::TextFormatPtr _defaultFormat;
    // Scratch format while drawing.
    platform::TextFormatPtr _formatAdjusted;
    // Formats of character ranges, ordered by start.
    std::vector<KtTextFormatRange> _formatRanges;
    std::optional<std::string> _font;
    // The bitmap must be rebuilt before it is used.
    bool _regen = true;
    // Buffer of the border passes, only while the border is translucent.
    platform::BitmapDataPtr _borderPixels;
    std::shared_ptr<platform::ColorTransform> _borderColorTransform;
    bool _hasBorderAlpha = false;

    // Rebuilds the bitmap when flagged.
    void regenGraphic();
    // Draws the border passes and leaves _matrix where the text goes.
    void applyBorderStyle();
    // Gives the text (and its ranges) their colours: the border colour when
    // useBorderColor is set, else their own.
    void applyFormats(platform::TextFormat& formatAdjusted, bool useBorderColor = false);
    static void copyTextFormat(const platform::TextFormat& from, platform::TextFormat& to, bool withAlign = true);
    // Draws the field one pixel up and left of the matrix position.
    void drawTextFieldTo(platform::BitmapData& target);
    // Makes the default format the field's and the whole text's again.
    void updateDefaultFormat();

private:
    std::string text_;
    KtTextBorderStyle borderStyle_ = KtTextBorderStyle::NONE;
    uint32_t borderColor_ = 0;
    double borderSize_ = 1;
    double borderQuality_ = 1;

    // The border passes are drawn (not only their moves made).
    bool drawsBorder() const;
    bool usesBorderBuffer() const { return _hasBorderAlpha && drawsBorder(); }
    // Makes, clears or drops the border buffer for this rebuild.
    void prepareBorderBuffer();
};

using KtTextPtr = std::shared_ptr<KtText>;

} // namespace kite
