#pragma once

struct FT_LibraryRec_;

namespace platform {

// The process's FreeType library, made on first use (main thread only).
FT_LibraryRec_* freeTypeLibrary();

} // namespace platform
