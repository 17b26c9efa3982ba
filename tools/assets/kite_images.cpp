// Draws the engine's built-in images with cairo and writes them as PNGs
// under the folder given as the first argument (assets/kite/images by
// default): logo/default.png, ui/cursor.png, ui/button.png,
// transitions/diagonal_gradient.png and the tile sheets
// transitions/tile_diamond.png, tile_square.png and tile_circle.png.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using Painter = std::function<void(cairo_t*)>;

bool writeImage(const std::filesystem::path& file, int w, int h, const Painter& paint) {
    std::filesystem::create_directories(file.parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "kite-images: cannot write %s\n", file.c_str());
    return ok;
}

// The default sprite image: a small kite on a sky-blue tile, 16 x 16.
void logo(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.36, 0.62, 0.87);
    cairo_paint(cr);
    cairo_move_to(cr, 8, 1.5);
    cairo_line_to(cr, 13.5, 6.5);
    cairo_line_to(cr, 8, 14.5);
    cairo_line_to(cr, 2.5, 6.5);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.96, 0.78, 0.22);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.25, 0.10);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 8, 1.5);
    cairo_line_to(cr, 8, 14.5);
    cairo_move_to(cr, 2.5, 6.5);
    cairo_line_to(cr, 13.5, 6.5);
    cairo_stroke(cr);
}

// The default mouse cursor, 24 x 32: an arrow with its tip at the top-left
// pixel, a light inside and a dark outline about three pixels wide.
void cursor(cairo_t* cr) {
    auto arrow = [cr] {
        cairo_move_to(cr, 1.5, 1.5);
        cairo_line_to(cr, 1.5, 24);
        cairo_line_to(cr, 7, 19);
        cairo_line_to(cr, 11.5, 29);
        cairo_line_to(cr, 16, 27);
        cairo_line_to(cr, 11.5, 17.5);
        cairo_line_to(cr, 19, 17.5);
        cairo_close_path(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    arrow();
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.10);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // The light inside, inset so that the dark rim stays about three pixels.
    cairo_save(cr);
    cairo_translate(cr, 1.5, 1.5);
    cairo_scale(cr, 0.8, 0.8);
    cairo_translate(cr, 1.2, 2.8);
    arrow();
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.94);
    cairo_fill(cr);
}

// The default button: three 80 x 20 frames stacked (normal, highlighted, pressed).
void button(cairo_t* cr) {
    const double fills[3][3] = {{0.80, 0.80, 0.82}, {0.92, 0.92, 0.95}, {0.62, 0.62, 0.66}};
    for (int i = 0; i < 3; ++i) {
        double y = i * 20;
        cairo_rectangle(cr, 0.5, y + 0.5, 79, 19);
        cairo_set_source_rgb(cr, fills[i][0], fills[i][1], fills[i][2]);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.25, 0.25, 0.30);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // A light top edge, or a dark one when pressed.
        cairo_move_to(cr, 1.5, y + 1.5);
        cairo_line_to(cr, 78.5, y + 1.5);
        double shade = i == 2 ? 0.45 : 1.0;
        cairo_set_source_rgb(cr, shade, shade, shade);
        cairo_stroke(cr);
    }
}

// White, opaque on the left and clear on the right, split by a 45-degree band
// of linear fade 63 pixels wide: on row y the band runs from x = 255 - y
// (alpha 255) to x = 318 - y (alpha 0). 318 x 128.
void diagonalGradient(cairo_t* cr) {
    cairo_surface_t* surface = cairo_get_target(cr);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        int start = 255 - y;
        for (int x = 0; x < w; ++x) {
            double t = std::clamp((x - start) / 63.0, 0.0, 1.0);
            auto a = static_cast<uint32_t>(std::lround(255 * (1 - t)));
            row[x] = (a << 24) | (a << 16) | (a << 8) | a; // premultiplied white
        }
    }
    cairo_surface_mark_dirty(surface);
}

// A tile-transition sheet, 544 x 32: 17 white frames of 32 x 32 in a row.
// Frame 0 is empty, frame 16 the full opaque square; in between a shape
// grows from the centre. distance(dx, dy) measures a pixel centre's offset
// from the frame centre in the shape's own metric, and frame k covers what
// lies within k / 16 of the distance that reaches the corners; edges are
// antialiased over one pixel.
void tileSheet(cairo_t* cr, double (*distance)(double dx, double dy)) {
    cairo_surface_t* surface = cairo_get_target(cr);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const int size = 32, frames = 17;
    const double corner = distance(size / 2.0, size / 2.0);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int frame = 0; frame < frames; ++frame) {
            double reach = corner * frame / (frames - 1);
            for (int x = 0; x < size; ++x) {
                double d = distance(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
                double coverage = frame == frames - 1 ? 1.0 : std::clamp(reach - d + 0.5, 0.0, 1.0);
                auto a = static_cast<uint32_t>(std::lround(255 * coverage));
                row[frame * size + x] = (a << 24) | (a << 16) | (a << 8) | a; // premultiplied white
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

double diamondDistance(double dx, double dy) { return std::abs(dx) + std::abs(dy); }
double squareDistance(double dx, double dy) { return std::max(std::abs(dx), std::abs(dy)); }
double circleDistance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : "assets/kite/images";
    bool ok = writeImage(out / "logo/default.png", 16, 16, logo);
    ok = writeImage(out / "ui/cursor.png", 24, 32, cursor) && ok;
    ok = writeImage(out / "ui/button.png", 80, 60, button) && ok;
    ok = writeImage(out / "transitions/diagonal_gradient.png", 318, 128, diagonalGradient) && ok;
    ok = writeImage(out / "transitions/tile_diamond.png", 544, 32,
                    [](cairo_t* cr) { tileSheet(cr, diamondDistance); }) && ok;
    ok = writeImage(out / "transitions/tile_square.png", 544, 32,
                    [](cairo_t* cr) { tileSheet(cr, squareDistance); }) && ok;
    ok = writeImage(out / "transitions/tile_circle.png", 544, 32,
                    [](cairo_t* cr) { tileSheet(cr, circleDistance); }) && ok;
    if (ok) std::printf("kite-images: wrote the engine images under %s\n", out.c_str());
    return ok ? 0 : 1;
}
