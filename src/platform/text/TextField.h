#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/InteractiveObject.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class TextFieldAutoSize { NONE, LEFT, CENTER, RIGHT };

// Formatted text in a box. The glyphs sit inside a 2-pixel gutter; with
// autoSize the box follows the text (width = textWidth + 4 without word wrap,
// height = textHeight + 4). Width and height here are the box's own size,
// before the display object's scale.
class TextField : public InteractiveObject {
public:
    TextField();

    const std::string& text() const { return text_; }
    // Gives the whole text the default format.
    void setText(const std::string& text);
    int length() const { return static_cast<int>(chars_.size()); }

    TextFormat defaultTextFormat() const { return default_.toFormat(); }
    void setDefaultTextFormat(const TextFormat& format);
    // Applies the set fields of format to characters [begin, end): the whole
    // text when begin is -1, the one character at begin when end is -1.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    // Fields that are equal over the range; the others unset.
    TextFormat getTextFormat(int begin = -1, int end = -1) const;
    std::uint32_t textColor() const { return default_.color; }
    // Colours the whole text and the default format.
    void setTextColor(std::uint32_t rgb);

    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize v);
    double sharpness() const { return sharpness_; }
    void setSharpness(double v) { sharpness_ = v; }

    double width();
    void setWidth(double w);
    double height();
    void setHeight(double h);
    double textWidth();
    double textHeight();
    int numLines();

    // The current layout (lines, glyphs); valid until the next change.
    const TextLayoutResult& layout();
    // Moves on every change of what the field shows.
    std::uint64_t contentVersion() const { return version_; }
    // The field drawn at its own size (ceil(width) x ceil(height)), cached until
    // the next change. Renderers show it like a Bitmap at the field's transform.
    BitmapDataPtr rasterized();
    BitmapDataPtr rasterized() const { return const_cast<TextField*>(this)->rasterized(); }
    BitmapDataPtr contentBitmap() const override { return rasterized(); }
    // Scaled evenly on the display list, the field is drawn at the scale it
    // shows: its glyphs at that size on whole device pixels, not its own
    // raster stretched and smoothed. Otherwise rasterized().
    BitmapDataPtr contentBitmapFor(const Matrix& device, Matrix& place) const override;

    Rectangle localBounds() override;
    bool hitTestLocal(const Point& local) override;
    void drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform,
                  BlendMode blendMode, const Rectangle* clipRect, bool smoothing) const override;

private:
    void changed();
    void ensureLayout();
    std::pair<int, int> range(int begin, int end) const;

    std::string text_;
    std::u32string chars_;
    std::vector<ResolvedTextFormat> formats_;
    ResolvedTextFormat default_;
    bool embedFonts_ = false;
    bool selectable_ = true;
    bool multiline_ = false;
    bool wordWrap_ = false;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::NONE;
    double sharpness_ = 0;
    double width_ = 100;
    double height_ = 100;

    bool dirty_ = true;
    std::uint64_t version_ = 1;
    TextLayoutResult layout_;
    BitmapDataPtr raster_;
    std::uint64_t rasterVersion_ = 0;
    // The raster for a device scale: what it was drawn for.
    struct ScaledRaster {
        BitmapDataPtr bitmap;
        std::uint64_t version = 0;
        double scale = 0, offsetX = 0, offsetY = 0;
    };
    mutable ScaledRaster scaled_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace platform
