// Draws the images the examples use with cairo and writes them as PNGs under
// the folder given as the first argument (assets/examples by default):
// bunny.png, the 26 x 37 sprite of the bunnymark.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// A sitting white bunny with pink inner ears, dark eyes and a grey outline.
void bunny(cairo_t* cr) {
    cairo_set_line_width(cr, 1.2);
    auto shape = [cr](double r, double g, double b) {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.5);
        cairo_stroke(cr);
    };
    ellipse(cr, 9, 9, 3, 8.5, -0.15);
    shape(1, 1, 1);
    ellipse(cr, 17, 9, 3, 8.5, 0.15);
    shape(1, 1, 1);
    ellipse(cr, 9, 9.5, 1.2, 6, -0.15);
    cairo_set_source_rgb(cr, 0.98, 0.7, 0.78);
    cairo_fill(cr);
    ellipse(cr, 17, 9.5, 1.2, 6, 0.15);
    cairo_fill(cr);
    ellipse(cr, 13, 28.5, 10.5, 7.5);
    shape(1, 1, 1);
    ellipse(cr, 13, 20, 7.5, 6.5);
    shape(1, 1, 1);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    ellipse(cr, 10.3, 19, 1.2, 1.4);
    cairo_fill(cr);
    ellipse(cr, 15.7, 19, 1.2, 1.4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.95, 0.5, 0.6);
    ellipse(cr, 13, 22, 1.3, 0.9);
    cairo_fill(cr);
}

bool writeImage(const std::filesystem::path& file, int w, int h, void (*paint)(cairo_t*)) {
    std::filesystem::create_directories(file.parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "example-images: cannot write %s\n", file.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path root = argc > 1 ? argv[1] : "assets/examples";
    return writeImage(root / "bunny.png", 26, 37, bunny) ? 0 : 1;
}
