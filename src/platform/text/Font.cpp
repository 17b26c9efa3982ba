/*
 * Keeps the program's font registry and picks a font for a name and style. Registration reads a
 * file, has FreeType check it and keeps the bytes, from which a FontFace is built for each pixel
 * size when asked for. chooseFont joins the parts: it tries the asset id, then the family, then
 * the default face, and notes which styles must be synthesised. The said_once record limits
 * repeated log lines and also stops registerFont from reading a failed file again until
 * clearRegistered forgets it.
 */
#include "platform/text/Font.h"
#include "platform/util/Log.h"

#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/errors/Error.h"
#include "platform/text/FreeTypeLibrary.h"
#include "platform/util/FileInput.h"
#include "platform/util/FileSystem.h"
#include "platform/util/SaidOnce.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace platform {

namespace {

// fonts is searched by family and includes sibling styles; byAsset leads from an id to its font.
// The default face is in neither, so findFamily does not find it unless it is also registered.
struct FontRegistry {
    std::vector<FontPtr> fonts;
    std::map<std::string, FontPtr> byAsset;
    std::string defaultPath;
    FontPtr defaultFont;
    bool defaultTried = false;
};

// The scope of the lines about fonts: a file that gave no font, a name that
// names none.
constexpr std::string_view kFontLines = "fonts";

FontRegistry& fontRegistry() {
    freeTypeLibrary();  // made first so that it outlives the faces at exit
    static FontRegistry r;
    return r;
}

std::string lower(std::string s) {
    // The parameter is unsigned char because tolower is undefined for negative values, which
    // non-ASCII bytes are where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// " (a named pipe (FIFO), not a regular file)" for what stands in a font's
// place and is no file; empty otherwise.
std::string notAFile(const std::string& path) {
    std::string kind = FileSystem::notRegularKind(path);
    return kind.empty() ? std::string() : " (" + kind + ", not a regular file)";
}

// A path that was set wins, then the file beside the executable, then the same path relative to
// the working directory. That last one is returned unchecked, so the caller must cope with a
// missing file.
std::string defaultFontPath() {
    FontRegistry& r = fontRegistry();
    if (!r.defaultPath.empty()) return r.defaultPath;
    const std::string rel = "assets/fonts/DejaVuSans.ttf";
    if (char* base = SDL_GetBasePath()) {
        std::string p = std::string(base) + rel;
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return rel;
}

// Weight counts more than slant. When bold italic is wanted, a bold face scores 2, an italic one 1
// and a regular one 0, so a bold face is taken and just the slant is synthesised.
int styleRank(const Font& f, bool bold, bool italic) {
    return (f.bold() == bold ? 2 : 0) + (f.italic() == italic ? 1 : 0);
}

} // namespace

FontPtr Font::fromBytes(std::vector<std::uint8_t> bytes, const std::string& label, const std::string& file) {
    FT_Library lib = freeTypeLibrary();
    FT_Face face = nullptr;
    if (!lib || bytes.empty() ||
        FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
        const std::string named = file.empty() || file == label ? "'" + label + "'" : "'" + file + "' (font '" + label + "')";
        log("text", named + " is not a font this system reads; the default face is used");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    // A font without a family name goes by its label, so a family search can still find it.
    font->family_ = face->family_name ? face->family_name : label;
    bool b = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    bool i = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    font->style_ = b && i ? FontStyle::BOLD_ITALIC : b ? FontStyle::BOLD : i ? FontStyle::ITALIC : FontStyle::REGULAR;
    // FreeType reads a memory face straight from the buffer without copying it, so the face is
    // closed before the bytes move. Each FontFace later opens its own face on the shared copy.
    FT_Done_Face(face);
    font->bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return font;
}

FontPtr Font::registerFontBytes(std::vector<std::uint8_t> bytes, const std::string& assetId) {
    auto font = fromBytes(std::move(bytes), assetId);
    if (font) keepRegistered(font, assetId);
    return font;
}

void Font::keepRegistered(const FontPtr& font, const std::string& assetId) {
    font->assetId_ = assetId;
    FontRegistry& r = fontRegistry();
    r.fonts.push_back(font);
    // Registering an id again points it at the new font. The old one stays in fonts, so a raw
    // pointer from chooseFont remains valid.
    if (!assetId.empty()) r.byAsset[assetId] = font;
}

FontPtr Font::registerFont(const std::string& path, const std::string& assetId) {
    // A file that gave no font is not read again: every text would ask for
    // it, and its line is said once.
    const std::string failedKey = "file:" + path;
    if (said_once::already(kFontLines, failedKey)) return nullptr;
    std::vector<std::uint8_t> bytes;
    std::string tooLarge;
    if (!FileSystem::tryReadBytes(path, bytes, kMaxAssetFileBytes, &tooLarge) || bytes.empty()) {
        said_once::first(kFontLines, failedKey);
        log("text", "cannot read font file '" + path + "'" + notAFile(path) +
                        (tooLarge.empty() ? "" : " (" + tooLarge + ")") + "; the default face is used");
        return nullptr;
    }
    const std::string& id = assetId.empty() ? path : assetId;
    auto font = fromBytes(std::move(bytes), id, path);
    if (font) keepRegistered(font, id);
    else said_once::first(kFontLines, failedKey);
    auto pos = path.rfind("-Regular.");
    if (font && pos != std::string::npos) {
        // "-Regular" has 8 characters, so the extension keeps its dot: "Foo-Regular.ttf" gives
        // ".ttf", and the siblings tried are "Foo-Bold.ttf", "Foo-Italic.ttf" and
        // "Foo-BoldItalic.ttf".
        std::string ext = path.substr(pos + 8);
        for (const char* style : {"-Bold", "-Italic", "-BoldItalic"}) {
            std::string sibling = path.substr(0, pos) + style + ext;
            std::vector<std::uint8_t> more;
            // A family need not have all the styles, so a sibling that cannot be read is skipped
            // without a line.
            if (!FileSystem::tryReadBytes(sibling, more) || more.empty()) continue;
            // The family must match, which keeps out a file that merely has a fitting name.
            // Siblings get no byAsset entry and are reached through findFamily.
            if (auto f = fromBytes(std::move(more), sibling); f && f->family_ == font->family_) {
                f->assetId_ = sibling;
                fontRegistry().fonts.push_back(f);
            }
        }
    }
    return font;
}

FontPtr Font::findByAssetId(const std::string& assetId) {
    auto& m = fontRegistry().byAsset;
    auto it = m.find(assetId);
    return it == m.end() ? nullptr : it->second;
}

FontPtr Font::findFamily(const std::string& family, bool bold, bool italic) {
    FontPtr best;
    std::string want = lower(family);
    for (auto& f : fontRegistry().fonts) {
        if (lower(f->family_) != want) continue;
        // The strict comparison lets the font registered first win a tie.
        if (!best || styleRank(*f, bold, italic) > styleRank(*best, bold, italic)) best = f;
    }
    return best;
}

std::string Font::familyForName(const std::string& name) {
    auto f = findByAssetId(name);
    return f ? f->fontName() : name;
}

FontPtr Font::defaultFont() {
    FontRegistry& r = fontRegistry();
    if (!r.defaultTried) {
        // Set before the attempt, so a missing default is looked for and logged once, not for each
        // text, until setDefaultFontPath allows another try.
        r.defaultTried = true;
        std::string path = defaultFontPath();
        std::vector<std::uint8_t> bytes;
        if (FileSystem::tryReadBytes(path, bytes) && !bytes.empty()) r.defaultFont = fromBytes(std::move(bytes), path);
        if (!r.defaultFont) log("text", "default font '" + path + "'" + notAFile(path) + " missing; text is not drawn");
    }
    return r.defaultFont;
}

void Font::setDefaultFontPath(const std::string& path) {
    FontRegistry& r = fontRegistry();
    r.defaultPath = path;
    r.defaultTried = false;
    // The registry lets go of the old face here, so a FontChoice that points at it must be chosen
    // again.
    r.defaultFont.reset();
}

void Font::clearRegistered() {
    FontRegistry& r = fontRegistry();
    r.fonts.clear();
    r.byAsset.clear();
    said_once::forget(kFontLines);
}

FontFace& Font::face(double size) {
    // Entries are keyed by the exact size and are not evicted, so the reference stays good as long
    // as the font lives.
    auto& slot = sizes_[size];
    if (!slot) slot = std::make_unique<FontFace>(bytes_, 0, size, this);
    return *slot;
}

FontFace& Font::drawingFace(double size) {
    // Sizes a 64th of a pixel apart draw alike.
    size = std::round(size * 64) / 64;
    // A size of 13.337 has become 854 / 64 = 13.34375 by now. A face already made by face() is
    // reused and takes no place among the few kept below.
    if (auto it = sizes_.find(size); it != sizes_.end() && it->second) return *it->second;
    for (const auto& f : drawingSizes_)
        if (f->size() == size) return *f;
    constexpr std::size_t kKept = 8;
    // The ninth size destroys the face created first, even if it was used a moment ago, since a
    // hit does not move it back. References to it end here, so callers must not store them.
    if (drawingSizes_.size() >= kKept) drawingSizes_.erase(drawingSizes_.begin());
    drawingSizes_.push_back(std::make_unique<FontFace>(bytes_, 0, size, this));
    return *drawingSizes_.back();
}

FontChoice chooseFont(const std::string& name, bool bold, bool italic) {
    FontPtr font = Font::findByAssetId(name);
    // A FONT asset of the library that nobody registered yet registers now.
    // One whose file gives no font has had its line, which names the file:
    // the name is not said again as one that names no font.
    bool fileSaid = false;
    if (!font && !name.empty() && name[0] != '_' && Assets::exists(name, AssetType::FONT)) {
        font = Assets::getFont(name);
        fileSaid = !font;
    }
    // A font found by id is looked up again through its family, so bold text in a regular asset
    // gets the registered bold sibling.
    if (font) font = Font::findFamily(font->fontName(), bold, italic);
    else font = Font::findFamily(name, bold, italic);
    if (!font) {
        // Device names ("_sans", "_serif", "_typewriter") mean the default face.
        bool device = name.empty() || name[0] == '_';
        // first() records the name as it tests it, so it comes last: device names and names whose
        // file already had its line are not recorded.
        if (!device && !fileSaid && said_once::first(kFontLines, "name:" + name))
            log("text", "no font named '" + name + "'; the default face is used");
        font = Font::defaultFont();
    }
    if (!font) return {};
    // Just what the chosen face lacks is synthesised: bold italic wanted and a bold face found
    // gives synthBold false and synthItalic true. The pointer does not own the font; the registry
    // keeps it alive.
    return FontChoice{font.get(), bold && !font->bold(), italic && !font->italic()};
}

} // namespace platform
