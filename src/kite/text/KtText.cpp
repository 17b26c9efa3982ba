/*
 * Lays a string out in a platform text field and paints it into the sprite's own bitmap, border
 * passes first and glyphs last. Setters write to the field, to _defaultFormat or to the border
 * members and raise _regen; the sprite overrides go through regenGraphic, which does nothing until
 * that flag is up. One rebuild sizes the bitmap, readies the border buffer, walks _matrix through
 * the border passes and draws the text where the walk ends. The field's format is switched to the
 * border colours and back on the way, so those steps must keep their order.
 */
#include "kite/text/KtText.h"

#include "kite/KtG.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtAssets.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtTextAlign.h"
#include "kite/util/KtDestroyUtil.h"
#include "platform/app/Assets.h"
#include "platform/text/Font.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

uint32_t alphaByte(uint32_t argb) { return (argb >> 24) & 0xFF; }

} // namespace

KtText::~KtText() = default;

// ---- construction and destruction ----

void KtText::init(double x, double y, double fieldWidth, const std::optional<std::string>& text, int32_t size,
                  bool embeddedFont) {
    KtSprite::init(x, y);
    // An empty text still lays out one line (a space), so the first bitmap
    // has the height of a line.
    const bool empty = !text || text->empty();
    // text_ keeps the real empty string while the field holds a space, so get_text does not report
    // the placeholder.
    text_ = empty ? std::string() : *text;

    textField = std::make_shared<platform::TextField>();
    textField->setSelectable(false);
    textField->setMultiline(true);
    textField->setWordWrap(true);
    // The field and this format must both exist before set_font, which returns without effect if
    // either is missing.
    _defaultFormat = std::make_shared<platform::TextFormat>(std::nullopt, size, 0xFFFFFFu);
    set_font(KtAssets::FONT_DEFAULT);
    _formatAdjusted = std::make_shared<platform::TextFormat>();
    textField->setDefaultTextFormat(*_defaultFormat);
    textField->setText(empty ? std::string(" ") : text_);
    set_fieldWidth(fieldWidth);
    // Comes after set_font, which turns embedding on; set earlier, a false embeddedFont would be
    // overwritten.
    textField->setEmbedFonts(embeddedFont);
    textField->setSharpness(SHARPNESS);
    textField->setHeight(10);

    set_allowCollisions(KtObject::NONE);
    set_moves(false);
    // Forces the first build, so the sprite has a graphic and a size as soon as init returns.
    drawFrame(true);
    shadowOffset = KtPoint::get(1, 1);
}

// With the field gone, regenGraphic returns at once, so a size or pixel read from here on no
// longer rebuilds. The pooled point and the border buffer are given back before the base is torn
// down.
void KtText::destroy() {
    textField = nullptr;
    _font.reset();
    _defaultFormat = nullptr;
    _formatAdjusted = nullptr;
    shadowOffset = KtDestroyUtil::put(shadowOffset);
    _borderPixels = KtDestroyUtil::dispose(_borderPixels);
    _borderColorTransform = nullptr;
    KtSprite::destroy();
}

KtText* KtText::setFormat(const std::optional<std::string>& font, int32_t size, uint32_t color,
                          const std::optional<std::string>& alignment, std::optional<KtTextBorderStyle> borderStyle,
                          uint32_t borderColor, bool embedded) {
    if (!textField) return this;
    // With embedded false and no font given, neither setter runs, and the font and the embedding
    // flag stay as they were.
    if (embedded) set_font(font);
    else if (font) set_systemFont(font);
    set_size(size);
    set_color(color);
    // No alignment keeps the current one, whereas no border style resets the border to NONE.
    if (alignment) set_alignment(*alignment);
    // Set before colour, size and quality, because those setters flag a rebuild only while a style
    // is active.
    set_borderStyle(borderStyle.value_or(KtTextBorderStyle::NONE));
    set_borderColor(borderColor);
    set_borderSize(1);
    set_borderQuality(1);
    updateDefaultFormat();
    return this;
}

void KtText::updateDefaultFormat() {
    if (!textField || !_defaultFormat) return;
    // The default format governs text set later; setTextFormat reaches the characters already in
    // the field. Both are needed for old and new text to look alike.
    textField->setDefaultTextFormat(*_defaultFormat);
    textField->setTextFormat(*_defaultFormat);
    _regen = true;
}

// ---- properties ----

const std::string& KtText::set_text(const std::string& value) {
    if (!textField) return text_;
    text_ = value;
    // Copied: setting the field may replace the string the reference names.
    const std::string before = textField->text();
    textField->setText(value);
    // Compares what the field holds before and after, so setting the same text again costs no
    // rebuild.
    if (textField->text() != before) _regen = true;
    return text_;
}

KtTextBorderStyle KtText::set_borderStyle(KtTextBorderStyle value) {
    if (value != borderStyle_) _regen = true;
    return borderStyle_ = value;
}

uint32_t KtText::set_borderColor(uint32_t value) {
    // Without a border style the colour shows nowhere, so no rebuild is due; choosing a style
    // later raises the flag itself.
    if (value != borderColor_ && borderStyle_ != KtTextBorderStyle::NONE) _regen = true;
    borderColor_ = value;
    // An alpha of 0x80 gives 128 / 255, about 0.5, and turns the flag on; 0xFF gives exactly 1 and
    // leaves it off.
    _hasBorderAlpha = alphaByte(value) / 255.0 < 1;
    return value;
}

double KtText::set_borderSize(double value) {
    if (value != borderSize_ && borderStyle_ != KtTextBorderStyle::NONE) _regen = true;
    return borderSize_ = value;
}

double KtText::set_borderQuality(double value) {
    // Clamped before the comparison, so 1.5 on top of a stored 1 counts as no change.
    value = value < 0 ? 0 : value > 1 ? 1 : value;
    if (value != borderQuality_ && borderStyle_ != KtTextBorderStyle::NONE) _regen = true;
    return borderQuality_ = value;
}

int32_t KtText::get_size() const {
    return _defaultFormat && _defaultFormat->size ? toInt32(*_defaultFormat->size) : 0;
}

int32_t KtText::set_size(int32_t value) {
    if (!_defaultFormat) return value;
    _defaultFormat->size = value;
    updateDefaultFormat();
    return value;
}

std::optional<std::string> KtText::set_font(const std::optional<std::string>& value) {
    if (!textField || !_defaultFormat) return std::nullopt;
    // Choosing a font here also switches the field to embedded fonts; set_systemFont switches it
    // back to device fonts.
    textField->setEmbedFonts(true);
    if (!value) {
        _defaultFormat->font = KtAssets::FONT_DEFAULT;
    } else if (platform::Assets::exists(*value, platform::AssetType::FONT)) {
        // An asset id names a file; the field looks fonts up by family.
        platform::FontPtr font = platform::Assets::getFont(*value);
        _defaultFormat->font = font ? font->fontName() : *value;
    } else {
        _defaultFormat->font = *value;
    }
    updateDefaultFormat();
    // Holds the resolved name, not the asset id passed in. set_systemFont leaves it alone, so
    // get_font and get_systemFont can differ.
    _font = _defaultFormat->font;
    return _font;
}

std::optional<std::string> KtText::get_systemFont() const {
    return _defaultFormat ? _defaultFormat->font : std::nullopt;
}

std::optional<std::string> KtText::set_systemFont(const std::optional<std::string>& value) {
    if (!textField || !_defaultFormat) return value;
    textField->setEmbedFonts(false);
    _defaultFormat->font = value;
    updateDefaultFormat();
    return value;
}

uint32_t KtText::set_color(uint32_t value) {
    if (!_defaultFormat) return value;
    const uint32_t rgb = value & 0xFFFFFF;
    // Only the low 24 bits are compared: 0x80FF0000 after 0xFFFF0000 is the same red, so the
    // sprite's stored value stays 0xFFFF0000 and nothing is rebuilt.
    if (_defaultFormat->color && *_defaultFormat->color == rgb) return value;
    _defaultFormat->color = rgb;
    // The sprite keeps the value; updateColorTransform below never tints.
    KtSprite::set_color(value);
    updateDefaultFormat();
    return value;
}

std::string KtText::get_alignment() const {
    return KtTextAlign::fromPlatform(_defaultFormat ? _defaultFormat->align : std::nullopt);
}

std::string KtText::set_alignment(const std::string& value) {
    if (!_defaultFormat) return value;
    _defaultFormat->align = KtTextAlign::toPlatform(value);
    updateDefaultFormat();
    return value;
}

double KtText::get_fieldWidth() const { return textField ? textField->width() : 0; }

double KtText::set_fieldWidth(double value) {
    if (!textField) return value;
    if (value <= 0) {
        set_wordWrap(false);
        set_autoSize(true);
        _autoHeight = true;
    } else {
        // _autoHeight is left as it stands, true by default, so a text of fixed width still grows
        // downwards as its lines wrap.
        set_autoSize(false);
        set_wordWrap(true);
        textField->setWidth(value);
    }
    _regen = true;
    return value;
}

bool KtText::get_autoSize() const {
    return textField && textField->autoSize() != platform::TextFieldAutoSize::NONE;
}

bool KtText::set_autoSize(bool value) {
    if (!textField) return value;
    textField->setAutoSize(value ? platform::TextFieldAutoSize::LEFT : platform::TextFieldAutoSize::NONE);
    _regen = true;
    return value;
}

bool KtText::get_wordWrap() const { return textField && textField->wordWrap(); }

bool KtText::set_wordWrap(bool value) {
    if (textField && value != textField->wordWrap()) {
        textField->setWordWrap(value);
        _regen = true;
    }
    return value;
}

// ---- sprite operations ----

void KtText::draw() {
    regenGraphic();
    KtSprite::draw();
}

void KtText::calcFrame(bool force) {
    if (!textField) return;
    // While renderTile is set, an unforced call leaves the flag up, and draw or a later size read
    // does the rebuild.
    if (KtG::renderTile && !force) return;
    regenGraphic();
    KtSprite::calcFrame(force);
}

void KtText::drawFrame(bool force) {
    // A pending change counts as force, so the base cannot skip the frame while the bitmap is out
    // of date.
    _regen = _regen || force;
    KtSprite::drawFrame(_regen);
}

// Reading a size brings the bitmap up to date first, so a caller may place
// a text by its size right after changing it.
double KtText::get_width() const {
    // Despite the const signature this may replace the graphic, so a bitmap fetched before the
    // call can be outdated after it.
    const_cast<KtText*>(this)->regenGraphic();
    return KtSprite::get_width();
}

double KtText::get_height() const {
    const_cast<KtText*>(this)->regenGraphic();
    return KtSprite::get_height();
}

void KtText::updateHitbox() {
    regenGraphic();
    KtSprite::updateHitbox();
}

KtRect* KtText::getScreenBounds(KtRect* rect, KtCamera* camera) {
    regenGraphic();
    return KtSprite::getScreenBounds(rect, camera);
}

platform::BitmapDataPtr KtText::get_pixels() const {
    const_cast<KtText*>(this)->regenGraphic();
    return KtSprite::get_pixels();
}

bool KtText::pixelsOverlapPoint(KtPoint* point, int32_t mask, KtCamera* camera) {
    regenGraphic();
    return KtSprite::pixelsOverlapPoint(point, mask, camera);
}

void KtText::updateColorTransform() {
    if (!origin) return;  // destroyed
    if (!colorTransform) colorTransform = std::make_shared<platform::ColorTransform>();
    // Only the opacity: the text colour lives in the field's format.
    useColorTransform = get_alpha() != 1;
    colorTransform->alphaMultiplier = useColorTransform ? get_alpha() : 1;
    dirty = true;
}

KtGraphicPtr KtText::set_graphic(const KtGraphicPtr& value) {
    // Taken before the base replaces it; afterwards the old graphic could no longer be named to
    // the cache.
    KtGraphicPtr previous = get_graphic();
    KtSprite::set_graphic(value);
    BitmapFrontEnd::engineCache().removeIfNoUse(previous);
    return value;
}

KtFramesCollectionPtr KtText::set_frames(const KtFramesCollectionPtr& collection) {
    KtSprite::set_frames(collection);
    // Frames given from outside count as current. A flag left up would let the next rebuild paint
    // the text over them; a later text change still raises it again.
    _regen = false;
    return collection;
}

// ---- rebuilding the bitmap ----

bool KtText::drawsBorder() const {
    // A border of alpha 0 adds nothing to any pixel; only its moves count.
    return borderStyle_ != KtTextBorderStyle::NONE && alphaByte(borderColor_) != 0;
}

// Overlapping translucent passes would add up: two at half opacity already cover 75 percent. The
// passes therefore go opaque into this buffer, which is faded once as a whole. Must run after the
// bitmap is sized, since it reads the frame's width and height.
void KtText::prepareBorderBuffer() {
    if (!usesBorderBuffer()) {
        // Kept only while the border is translucent.
        _borderPixels = KtDestroyUtil::dispose(_borderPixels);
        return;
    }
    // A buffer of another size than the frame would clip the border.
    if (!_borderPixels || _borderPixels->width() != frameWidth || _borderPixels->height() != frameHeight) {
        KtDestroyUtil::dispose(_borderPixels);
        _borderPixels = platform::BitmapData::create(frameWidth, frameHeight, true, 0);
    } else {
        _borderPixels->fillRect(_blitRect, 0);
    }
}

void KtText::regenGraphic() {
    if (!textField || !_regen) return;

    const KtGraphicPtr& graphic = get_graphic();
    const int32_t oldWidth = graphic ? graphic->width : 0;
    const int32_t oldHeight = graphic ? graphic->height : VERTICAL_GUTTER;

    const int32_t newWidth = ceilToInt32(textField->width());
    const double textHeight = textField->textHeight();
    // With automatic height, a text height of 12.3 gives 13 + 4 = 17 pixels; otherwise the field's
    // own height is used without the gutter.
    int32_t newHeight = ceilToInt32(_autoHeight ? textHeight : textField->height()) + (_autoHeight ? VERTICAL_GUTTER : 0);
    // An empty text keeps the last height rather than shrinking to the gutter.
    if (textHeight == 0) newHeight = oldHeight;

    if (newWidth != oldWidth || newHeight != oldHeight) {
        // Each text draws into its bitmap, so it needs a key of its own; under a shared one, two
        // texts of equal size could paint over each other.
        const std::string key = BitmapFrontEnd::engineCache().getUniqueKey(std::string(CACHE_KEY));
        makeGraphic(newWidth, newHeight, 0x00000000, false, key);
        // The field must be as tall as the bitmap, or its lower lines could be cut off.
        if (_autoHeight) textField->setHeight(newHeight);
        _blitRect.setTo(0, 0, newWidth, newHeight);
    } else if (graphic && graphic->get_bitmap()) {
        graphic->get_bitmap()->fillRect(_blitRect, 0);
    }
    prepareBorderBuffer();

    // Fetched again, because makeGraphic may have put a new graphic in place of the one read
    // above.
    const platform::BitmapDataPtr bitmap = get_graphic() ? get_graphic()->get_bitmap() : nullptr;
    if (bitmap) {
        // The alignment is copied only here; applyFormats leaves it out, so it holds for the
        // border passes and the text alike.
        copyTextFormat(*_defaultFormat, *_formatAdjusted, true);
        // The border moves add up in this matrix, so every rebuild has to start from the origin.
        _matrix.identity();
        applyBorderStyle();
        if (_borderPixels) {
            if (!_borderColorTransform) _borderColorTransform = std::make_shared<platform::ColorTransform>();
            // The passes were drawn without the colour's alpha; it comes in here, once for the
            // whole border.
            _borderColorTransform->alphaMultiplier = alphaByte(borderColor_) / 255.0;
            _borderPixels->colorTransform(_borderPixels->rect(), *_borderColorTransform);
            bitmap->draw(*_borderPixels);
        }
        // Needed after the border passes, which leave the field in the border colours.
        applyFormats(*_formatAdjusted, false);
        drawTextFieldTo(*bitmap);
    }

    // Cleared before the frame is set, so a call from there back into regenGraphic would return at
    // once.
    _regen = false;
    // Refreshes the frame size and flags the frame pixels for repainting.
    KtFramePtr current = get_frame();
    set_frame(current);
}

void KtText::applyBorderStyle() {
    if (borderStyle_ == KtTextBorderStyle::NONE) return;
    // Size 4 at quality 0.5 gives 2 rings with a step of 2. Quality 0 still gives one ring, whose
    // step is the full size, so the outermost pass lies at borderSize whatever the quality.
    const int32_t rings = std::max(1, toInt32(borderSize_ * borderQuality_));
    const double step = borderSize_ / rings;

    platform::BitmapData* target = nullptr;
    if (drawsBorder()) {
        // The caller has checked that the graphic has a bitmap. A null target still makes the
        // moves, as SHADOW can end away from the origin.
        target = _borderPixels ? _borderPixels.get() : get_graphic()->get_bitmap().get();
        applyFormats(*_formatAdjusted, true);
    }
    // Each pass moves the matrix, then draws; the moves add up.
    auto pass = [&](double dx, double dy) {
        _matrix.translate(dx, dy);
        if (target) drawTextFieldTo(*target);
    };

    switch (borderStyle_) {
    case KtTextBorderStyle::SHADOW: {
        for (int32_t i = 0; i < rings; ++i) pass(step, step);
        const double ox = shadowOffset ? shadowOffset->get_x() : 1;
        const double oy = shadowOffset ? shadowOffset->get_y() : 1;
        // The passes moved the matrix by borderSize. An offset of (1, 1) brings it back to the
        // start; with (2, 2) and size 1 the shadow lies at 1 and the text at -1, two pixels apart.
        // The offset thus moves the text, not the shadow.
        _matrix.translate(-ox * borderSize_, -oy * borderSize_);
        break;
    }
    case KtTextBorderStyle::OUTLINE:
        // The eight places of each ring, clockwise from the top left.
        for (int32_t k = 1; k <= rings; ++k) {
            const double d = k * step;
            pass(-d, -d);
            pass(d, 0);
            pass(d, 0);
            pass(0, d);
            pass(0, d);
            pass(-d, 0);
            pass(-d, 0);
            pass(0, -d);
            // The last pass ended at (-d, 0), so this returns to the origin and the next, wider
            // ring starts centred.
            _matrix.translate(d, 0);
        }
        break;
    case KtTextBorderStyle::OUTLINE_FAST:
        // The four diagonal corners of each ring.
        for (int32_t k = 1; k <= rings; ++k) {
            const double d = k * step;
            pass(-d, -d);
            pass(2 * d, 0);
            pass(0, 2 * d);
            pass(-2 * d, 0);
            // The fourth corner is (-d, d); this leads back to the origin.
            _matrix.translate(d, -d);
        }
        break;
    case KtTextBorderStyle::NONE: break;
    }
}

void KtText::applyFormats(platform::TextFormat& formatAdjusted, bool useBorderColor) {
    if (!textField || !_defaultFormat) return;
    // The whole text is formatted first and the ranges then override their parts, so characters
    // outside every range keep the default look.
    copyTextFormat(*_defaultFormat, formatAdjusted, false);
    formatAdjusted.color = useBorderColor ? std::optional<uint32_t>(borderColor_ & 0xFFFFFF) : _defaultFormat->color;
    textField->setTextFormat(formatAdjusted);

    const int32_t length = textField->length();
    for (const KtTextFormatRange& range : _formatRanges) {
        // Relies on the ranges being ordered by start: with 5 characters, a range starting at 5 or
        // later ends the loop, and so would all after it.
        if (range.range.start > length - 1) break;
        if (!range.format || !range.format->format) continue;
        const platform::TextFormat& own = *range.format->format;
        copyTextFormat(own, formatAdjusted, false);
        // Only the 24-bit colour of a range's border is used; how opaque the border is follows the
        // text's own border colour.
        formatAdjusted.color =
            useBorderColor ? std::optional<uint32_t>(range.format->borderColor & 0xFFFFFF) : own.color;
        // Clamped because the text may have become shorter than the range since it was added.
        textField->setTextFormat(formatAdjusted, std::max(0, range.range.start), std::min(range.range.end, length));
    }
}

void KtText::copyTextFormat(const platform::TextFormat& from, platform::TextFormat& to, bool withAlign) {
    to.font = from.font;
    to.bold = from.bold;
    to.italic = from.italic;
    to.size = from.size;
    to.color = from.color;
    to.leading = from.leading;
    if (withAlign) to.align = from.align;
}

void KtText::drawTextFieldTo(platform::BitmapData& target) {
    _matrix.translate(-1, -1);
    target.draw(*textField, &_matrix, nullptr, platform::BlendMode::NORMAL, nullptr, false);
    // Undoes the shift, so repeated passes do not drift by a pixel each.
    _matrix.translate(1, 1);
}

} // namespace kite
