// Draws every image the game names with cairo and writes them as PNGs under
// the folder given as the first argument (assets/images by default): the
// interface (buttons, icons, cursors, handles, the lock, the preloader's gem
// mask), the quorlet's body, parts and gems with the creator's backdrop tile,
// and the scenes (the hub, the kitchen, the mine and the office with their
// parallax layers, and the hub's three location pictures).

#include "game_art.h"

#include <algorithm>
#include <cstdio>

namespace art {

bool writePicture(const std::filesystem::path& root, const Picture& pic) {
    std::filesystem::path file = root / pic.file;
    std::filesystem::create_directories(file.parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pic.width, pic.height);
    cairo_t* cr = cairo_create(surface);
    pic.paint(cr, pic.width, pic.height);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "game-images: cannot write %s\n", file.c_str());
    return ok;
}

} // namespace art

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : "assets/images";
    // Only the named files are written: argv[2...] restricts the run while
    // one picture is being worked on.
    std::vector<std::string> only(argv + (argc > 2 ? 2 : argc), argv + argc);
    bool ok = true;
    int written = 0;
    for (auto list : {art::interfacePictures(), art::quorletPictures(), art::scenePictures()}) {
        for (const art::Picture& pic : list) {
            if (!only.empty() && std::find(only.begin(), only.end(), pic.file) == only.end()) continue;
            ok = art::writePicture(out, pic) && ok;
            ++written;
        }
    }
    if (ok) std::printf("game-images: wrote %d images under %s\n", written, out.c_str());
    return ok ? 0 : 1;
}
