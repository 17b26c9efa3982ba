/*
 * Starts FreeType once, on the first call, and returns the same handle from then on; if the start
 * failed, that handle is null and no later call tries again.
 */
#include "platform/text/FreeTypeLibrary.h"
#include "platform/util/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace platform {

namespace {
struct Library {
    FT_Library lib = nullptr;
    Library() {
        if (FT_Init_FreeType(&lib) != 0) {
            log("text", "FreeType failed to start; text is not drawn");
            lib = nullptr;
        }
    }
    ~Library() {
        if (lib) FT_Done_FreeType(lib);
    }
};
} // namespace

FT_LibraryRec_* freeTypeLibrary() {
    static Library library;
    return library.lib;
}

} // namespace platform
