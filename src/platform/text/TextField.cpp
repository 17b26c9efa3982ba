/*
 * Holds a field's text, one resolved format per character and the box size, and derives layout and
 * bitmaps from them on demand. Setters that change what is shown go through changed(), which marks
 * the layout stale and moves the version. Readers call ensureLayout() first, since with autoSize
 * the layout also rewrites the box size. The two cached bitmaps remember the version they were
 * drawn at and are redrawn when it no longer matches. chars_ and formats_ must keep equal lengths,
 * because both are indexed by character.
 */
#include "platform/text/TextField.h"

#include "platform/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace platform {

TextField::TextField() = default;

void TextField::changed() {
    dirty_ = true;
    ++version_;
}

void TextField::setText(const std::string& text) {
    // Equal text alone is not enough to return early: after setTextFormat() on part of it, setting
    // the same text again still has to put the default format back.
    if (text == text_ && std::all_of(formats_.begin(), formats_.end(), [&](auto& f) { return f == default_; })) return;
    text_ = text;
    chars_ = utf8ToUtf32(text);
    formats_.assign(chars_.size(), default_);
    changed();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    ResolvedTextFormat next = default_;
    next.apply(format);
    // Compared after resolving, so a format whose set fields are unusable or already in force does
    // not cost a new layout.
    if (next == default_) return;
    default_ = next;
    changed();  // an empty text takes its line height from the default format
}

// Turns the public arguments into clamped bounds that can index formats_. With 3 characters, (1,
// -1) gives {1, 2} and (5, 9) gives {3, 3}, which is empty. A begin beyond end is returned as it
// is, so callers loop on b < e or test b >= e.
std::pair<int, int> TextField::range(int begin, int end) const {
    int n = length();
    if (begin < 0) return {0, n};
    if (end < 0) end = begin + 1;
    return {std::clamp(begin, 0, n), std::clamp(end, 0, n)};
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    auto [b, e] = range(begin, end);
    bool any = false, reshape = false;
    for (int i = b; i < e; ++i) {
        ResolvedTextFormat& current = formats_[static_cast<std::size_t>(i)];
        ResolvedTextFormat next = current;
        next.apply(format);
        if (next == current) continue;
        any = true;
        // Gives the old format the new colour: if that equals the new format, colour was the sole
        // difference and the glyph places still hold.
        ResolvedTextFormat recoloured = current;
        recoloured.color = next.color;
        reshape = reshape || next != recoloured;
        current = next;
    }
    if (!any) return;
    // A change of colour alone keeps the lines and glyph places: only the
    // glyphs are recoloured (underlines are split by colour, so they lay out again).
    if (reshape || dirty_ || !layout_.underlines.empty()) {
        changed();
        return;
    }
    // charIndex leads from a glyph back to its character's format. The version moves without
    // setting dirty_, so the bitmaps are redrawn from the layout already at hand.
    for (LayoutGlyph& g : layout_.glyphs) g.color = formats_[static_cast<std::size_t>(g.charIndex)].color;
    ++version_;
}

// Starts from the first character's format and drops a field at the first character that differs.
// A dropped field stays unset, because the comparisons skip empty fields. An empty range answers
// with the default format.
TextFormat TextField::getTextFormat(int begin, int end) const {
    auto [b, e] = range(begin, end);
    if (b >= e) return default_.toFormat();
    TextFormat out = formats_[static_cast<std::size_t>(b)].toFormat();
    for (int i = b + 1; i < e; ++i) {
        const ResolvedTextFormat& f = formats_[static_cast<std::size_t>(i)];
        if (out.font && *out.font != f.font) out.font.reset();
        if (out.size && *out.size != f.size) out.size.reset();
        if (out.color && *out.color != f.color) out.color.reset();
        if (out.bold && *out.bold != f.bold) out.bold.reset();
        if (out.italic && *out.italic != f.italic) out.italic.reset();
        if (out.underline && *out.underline != f.underline) out.underline.reset();
        if (out.align && *out.align != f.align) out.align.reset();
        if (out.leading && *out.leading != f.leading) out.leading.reset();
        if (out.letterSpacing && *out.letterSpacing != f.letterSpacing) out.letterSpacing.reset();
    }
    return out;
}

void TextField::setTextColor(std::uint32_t rgb) {
    TextFormat f;
    f.color = rgb & 0xFFFFFF;
    default_.apply(f);
    for (auto& each : formats_) each.apply(f);
    changed();
}

void TextField::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    changed();
}

void TextField::setAutoSize(TextFieldAutoSize v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    changed();
}

void TextField::setWidth(double w) {
    // NaN and infinity leave the old size in place; they could not be turned into a bitmap size or
    // a line width.
    if (!std::isfinite(w)) return;
    width_ = std::max(0.0, w);
    changed();
}

void TextField::setHeight(double h) {
    if (!std::isfinite(h)) return;
    height_ = std::max(0.0, h);
    changed();
}

// Brings layout_ up to date and, with autoSize, the box too. Code that reads width_ or height_ for
// drawing or bounds must call this first, or it sees the size from before the last change.
void TextField::ensureLayout() {
    if (!dirty_) return;
    dirty_ = false;
    TextLayoutInput in;
    in.text = chars_;
    in.formats = formats_;
    in.emptyFormat = default_;
    in.width = width_;
    in.wordWrap = wordWrap_;
    in.autoWidth = autoSize_ != TextFieldAutoSize::NONE && !wordWrap_;
    layout_ = TextLayout::layout(in);
    if (autoSize_ != TextFieldAutoSize::NONE) {
        // With word wrap the width is an input that decides the line breaks, so just the height
        // follows the text: a textHeight of 30 gives a height of 34.
        if (!wordWrap_) width_ = layout_.fieldWidth;
        height_ = layout_.textHeight + 2 * kTextGutter;
    }
}

const TextLayoutResult& TextField::layout() {
    ensureLayout();
    return layout_;
}

double TextField::width() {
    ensureLayout();
    return width_;
}

double TextField::height() {
    ensureLayout();
    return height_;
}

double TextField::textWidth() { return layout().textWidth; }
double TextField::textHeight() { return layout().textHeight; }
int TextField::numLines() { return static_cast<int>(layout().lines.size()); }

BitmapDataPtr TextField::rasterized() {
    ensureLayout();
    // version_ starts at 1 and rasterVersion_ at 0, so a new field never matches before its first
    // drawing.
    if (raster_ && rasterVersion_ == version_) return raster_;
    // At least one pixel each way, so a field of zero width or height still yields a bitmap, which
    // stays transparent.
    int w = std::clamp(static_cast<int>(std::ceil(width_)), 1, BitmapData::kMaxSide);
    int h = std::clamp(static_cast<int>(std::ceil(height_)), 1, BitmapData::kMaxSide);
    // At an unchanged size the same bitmap is cleared and drawn again, so a caller that kept the
    // pointer sees the new content.
    if (!raster_ || raster_->width() != w || raster_->height() != h) raster_ = BitmapData::create(w, h, true, 0);
    else raster_->fillRect(raster_->rect(), 0);
    TextRasterizer::draw(*raster_, layout_, width_, height_, Matrix());
    rasterVersion_ = version_;
    return raster_;
}

// Chooses between the plain raster with an identity place and one drawn at the device scale. The
// latter needs equal positive scales without rotation or skew, and a scale other than 1.
BitmapDataPtr TextField::contentBitmapFor(const Matrix& device, Matrix& place) const {
    place = Matrix();
    const double s = device.a;
    const bool even = device.b == 0 && device.c == 0 && s > 0 && std::abs(device.d - s) < 1e-9;
    if (!even || std::abs(s - 1) < 1e-9 || !std::isfinite(device.tx) || !std::isfinite(device.ty))
        return rasterized();
    auto* self = const_cast<TextField*>(this);
    self->ensureLayout();
    // The bitmap starts on the device pixel at or left of and above the
    // field's origin; the glyphs keep the origin's fraction.
    const double ox = std::floor(device.tx), oy = std::floor(device.ty);
    // With scale 2, tx 10.25 and width 100, ox is 10, fx is 0.25 and the bitmap is ceil(200.25) =
    // 201 pixels wide.
    const double fx = device.tx - ox, fy = device.ty - oy;
    const double w = std::ceil(width_ * s + fx), h = std::ceil(height_ * s + fy);
    if (w > BitmapData::kMaxSide || h > BitmapData::kMaxSide) return rasterized();
    const int iw = std::max(1, static_cast<int>(w)), ih = std::max(1, static_cast<int>(h));
    ScaledRaster& r = scaled_;
    // The fractions are part of the key, the whole pixels are not: moving the field by whole
    // device pixels reuses the bitmap, while a new fraction shifts the glyphs and needs a redraw.
    if (!r.bitmap || r.version != version_ || r.scale != s || r.offsetX != fx || r.offsetY != fy) {
        if (!r.bitmap || r.bitmap->width() != iw || r.bitmap->height() != ih) r.bitmap = BitmapData::create(iw, ih, true, 0);
        else r.bitmap->fillRect(r.bitmap->rect(), 0);
        TextRasterizer::drawScaled(*r.bitmap, layout_, width_, height_, s, fx, fy);
        r.version = version_;
        r.scale = s;
        r.offsetX = fx;
        r.offsetY = fy;
    }
    // Undoes the device scale and fraction, so that place followed by device is a shift by whole
    // pixels. For scale 2 and tx 10.25, bitmap x goes to x / 2 - 0.125, then to 2 * (x / 2 -
    // 0.125) + 10.25 = x + 10.
    place = Matrix(1 / s, 0, 0, 1 / s, (ox - device.tx) / s, (oy - device.ty) / s);
    return r.bitmap;
}

Rectangle TextField::localBounds() {
    ensureLayout();
    return Rectangle(0, 0, width_, height_);
}

bool TextField::hitTestLocal(const Point& local) { return localBounds().contains(local.x, local.y); }

void TextField::drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform,
                         BlendMode blendMode, const Rectangle* clipRect, bool smoothing) const {
    // Layout is a cache: drawing a field does not change what it shows.
    auto* self = const_cast<TextField*>(this);
    // Fetched before width_ and height_ are read below, because the layout may change both.
    const TextLayoutResult& l = self->layout();
    TextRasterizer::draw(target, l, width_, height_, matrix, colorTransform, blendMode, clipRect, smoothing);
}

} // namespace platform
