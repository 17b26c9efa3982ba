#pragma once

#include "platform/text/FontFace.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Font;
using FontPtr = std::shared_ptr<Font>;

enum class FontStyle { REGULAR, BOLD, ITALIC, BOLD_ITALIC };

// A registered font file. Text fields find fonts by family name or by the
// asset id they were registered under; an unknown name falls back to the
// default face (DejaVu Sans, shipped in assets/fonts) with one log line.
class Font {
public:
    // Registers the font file at `path` under `assetId` (the path itself when
    // empty). Sibling files of the same family named "-Bold", "-Italic" and
    // "-BoldItalic" beside a "-Regular" file are registered too, so bold and
    // italic text uses the family's own styles. Null, with a log line, when
    // the file cannot be read or is not a font.
    static FontPtr registerFont(const std::string& path, const std::string& assetId = "");
    static FontPtr registerFontBytes(std::vector<std::uint8_t> bytes, const std::string& assetId);

    static FontPtr findByAssetId(const std::string& assetId);
    // The registered face of the family closest to the style; null when no
    // font of that family is registered.
    static FontPtr findFamily(const std::string& family, bool bold, bool italic);
    // Family name of a registered asset id, or the text itself.
    static std::string familyForName(const std::string& nameOrAssetId);

    // The face used for unknown names; null only when even it cannot load.
    static FontPtr defaultFont();
    // Where the default face is looked for (tests point it at the source tree).
    static void setDefaultFontPath(const std::string& path);
    // Forgets every registration (tests).
    static void clearRegistered();

    const std::string& fontName() const { return family_; }
    FontStyle fontStyle() const { return style_; }
    const std::string& assetId() const { return assetId_; }
    bool bold() const { return style_ == FontStyle::BOLD || style_ == FontStyle::BOLD_ITALIC; }
    bool italic() const { return style_ == FontStyle::ITALIC || style_ == FontStyle::BOLD_ITALIC; }

    // This font at a pixel size (cached).
    FontFace& face(double size);
    // The font at a size that a scaled field shows, for drawing only: a few
    // such sizes are kept, the oldest dropped first (a window being resized
    // goes through many scales).
    FontFace& drawingFace(double size);

private:
    // label names the font (its asset id or file); file, when it is another,
    // is named too in the line about bytes that are no font.
    static FontPtr fromBytes(std::vector<std::uint8_t> bytes, const std::string& label, const std::string& file = "");
    // Registers a font under assetId (as registerFontBytes does).
    static void keepRegistered(const FontPtr& font, const std::string& assetId);

    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::string family_;
    std::string assetId_;
    FontStyle style_ = FontStyle::REGULAR;
    std::map<double, std::unique_ptr<FontFace>> sizes_;
    std::vector<std::unique_ptr<FontFace>> drawingSizes_;
    // Whether the outlines lie on a pixel grid is the font's, not a size's:
    // found by its first face, read by the others.
    friend class FontFace;
    std::optional<int> pixelGrid_;
};

// The face, with what has to be synthesised, chosen for a format.
struct FontChoice {
    Font* font = nullptr;
    bool synthBold = false;
    bool synthItalic = false;
};
// Looks a font name (family or asset id) up; unknown names give the default
// face and one log line per name.
FontChoice chooseFont(const std::string& name, bool bold, bool italic);

} // namespace platform
