// Drawing helpers and the palette shared by the game's image generators
// (game_images*.cpp). Every picture is drawn with cairo into an ARGB surface
// and written as PNG; the same program run twice writes the same files.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace art {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
constexpr Rgb grey(double v) { return {v, v, v}; }
inline Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The palette: soft pastels with one dark plum line colour for every outline.
namespace pal {
constexpr Rgb ink = hex(0x3B2F45);       // outlines
constexpr Rgb inkSoft = hex(0x5E4F6B);   // inner lines, far outlines
constexpr Rgb white = hex(0xFFFFFF);
constexpr Rgb cream = hex(0xFFF3DC);
constexpr Rgb lilac = hex(0xCBBFD2);     // the preloader body
constexpr Rgb lilacPale = hex(0xF1EAFB);
constexpr Rgb lilacMid = hex(0xE2D6F3);
constexpr Rgb purple = hex(0x7F5EFB);
constexpr Rgb pink = hex(0xF7A8C4);
constexpr Rgb pinkPale = hex(0xFFD9E6);
constexpr Rgb rose = hex(0xE86A8E);
constexpr Rgb peach = hex(0xF9C9A6);
constexpr Rgb butter = hex(0xFFE9A0);
constexpr Rgb gold = hex(0xF5C95C);
constexpr Rgb mint = hex(0xBFE8D8);
constexpr Rgb mintDeep = hex(0x8CCFB5);
constexpr Rgb sky = hex(0xA9DCF3);
constexpr Rgb skyPale = hex(0xE4F4FC);
constexpr Rgb blue = hex(0x8FB8EE);
constexpr Rgb blueDeep = hex(0x6E8FD0);
constexpr Rgb grass = hex(0x9BD88A);
constexpr Rgb grassDeep = hex(0x74BE6A);
constexpr Rgb grassDark = hex(0x5AA35A);
constexpr Rgb wood = hex(0xC8956A);
constexpr Rgb woodDark = hex(0xA0704C);
constexpr Rgb woodPale = hex(0xE3B98F);
constexpr Rgb sand = hex(0xF3DDB0);
constexpr Rgb stone = hex(0xB9AFC9);
constexpr Rgb stoneDark = hex(0x8F84A3);
} // namespace pal

inline void source(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Fills the current path and strokes it with the line colour; width 0 only fills.
inline void fillStroke(cairo_t* cr, Rgb fill, Rgb line = pal::ink, double width = 6) {
    source(cr, fill);
    if (width <= 0) {
        cairo_fill(cr);
        return;
    }
    cairo_fill_preserve(cr);
    source(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Fills the current path with one outline around the union of its
// sub-paths (overlapping circles get no inner lines): a stroke of twice the
// width under the fill.
inline void fillOutlined(cairo_t* cr, Rgb fill, Rgb line = pal::ink, double width = 6) {
    source(cr, line);
    cairo_set_line_width(cr, width * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    source(cr, fill);
    cairo_fill(cr);
}

inline void stroke(cairo_t* cr, Rgb line, double width, double alpha = 1) {
    source(cr, line, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A line in a colour with a dark edge on both sides: `path` (called twice)
// is stroked in ink `edge` pixels wider on each side, then in the colour.
inline void outlinedLine(cairo_t* cr, const std::function<void()>& path, Rgb c, double width, double edge = 2) {
    cairo_new_path(cr);
    path();
    stroke(cr, pal::ink, width + 2 * edge);
    cairo_new_path(cr);
    path();
    stroke(cr, c, width);
}

// Runs `draw` with the drawing moved to (x, y) and scaled.
inline void drawScaled(cairo_t* cr, double x, double y, double sx, double sy, const std::function<void()>& draw) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, sx, sy);
    draw();
    cairo_restore(cr);
}

inline void fill(cairo_t* cr, Rgb c, double alpha = 1) {
    source(cr, c, alpha);
    cairo_fill(cr);
}

inline void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::fmin(r, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

inline void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

inline void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

using Points = std::vector<std::pair<double, double>>;

inline void polygon(cairo_t* cr, const Points& pts) {
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0) cairo_move_to(cr, pts[i].first, pts[i].second);
        else cairo_line_to(cr, pts[i].first, pts[i].second);
    }
    cairo_close_path(cr);
}

// n corners on a circle of radius r, the first at `rotation` radians
// (0 points right, -pi/2 up).
inline Points regular(double cx, double cy, double r, int n, double rotation, double sx = 1, double sy = 1) {
    Points pts;
    for (int i = 0; i < n; ++i) {
        double a = rotation + 2 * kPi * i / n;
        pts.emplace_back(cx + sx * r * std::cos(a), cy + sy * r * std::sin(a));
    }
    return pts;
}

inline Points starPoints(double cx, double cy, double outer, double inner, int n, double rotation) {
    Points pts;
    for (int i = 0; i < 2 * n; ++i) {
        double a = rotation + kPi * i / n;
        double r = (i % 2) ? inner : outer;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return pts;
}

// A heart whose bounding box is (cx - w/2, top) to (cx + w/2, top + h).
inline void heart(cairo_t* cr, double cx, double top, double w, double h) {
    double hw = w / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, top + h);
    cairo_curve_to(cr, cx - hw * 0.35, top + h * 0.80, cx - hw, top + h * 0.62, cx - hw, top + h * 0.32);
    cairo_curve_to(cr, cx - hw, top + h * 0.05, cx - hw * 0.45, top - h * 0.04, cx, top + h * 0.24);
    cairo_curve_to(cr, cx + hw * 0.45, top - h * 0.04, cx + hw, top + h * 0.05, cx + hw, top + h * 0.32);
    cairo_curve_to(cr, cx + hw, top + h * 0.62, cx + hw * 0.35, top + h * 0.80, cx, top + h);
    cairo_close_path(cr);
}

// A puffy cloud of overlapping circles along a base line.
inline void cloud(cairo_t* cr, double x, double y, double w, double h) {
    cairo_new_sub_path(cr);
    roundRect(cr, x, y + h * 0.45, w, h * 0.55, h * 0.27);
    circle(cr, x + w * 0.28, y + h * 0.55, h * 0.38);
    circle(cr, x + w * 0.52, y + h * 0.42, h * 0.42);
    circle(cr, x + w * 0.74, y + h * 0.58, h * 0.32);
}

// A vertical linear gradient as the source, from `top` at y0 to `bottom` at y1.
inline void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// A soft round glow: colour at the centre fading to transparent at radius r.
inline void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A small deterministic generator, so scattered details land in the same
// places on every run.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 1) {}
    double next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return (s_ & 0xFFFFFF) / double(0x1000000);
    }
    double range(double a, double b) { return a + (b - a) * next(); }

private:
    std::uint32_t s_;
};

using Painter = std::function<void(cairo_t*, int w, int h)>;

// One picture to write: its file under the output folder, size and painter.
struct Picture {
    std::string file;
    int width, height;
    Painter paint;
};

// Draws a picture on a transparent surface and writes it; false (with a line
// on stderr) when the file cannot be written.
bool writePicture(const std::filesystem::path& root, const Picture& pic);

// The location icons, drawn in a 40 x 40 box (also used on the hub's signs).
void iconOfficeShape(cairo_t* cr);
void iconKitchenShape(cairo_t* cr);
void iconMineShape(cairo_t* cr);

// The pictures of each generator file, in the order they are written.
std::vector<Picture> interfacePictures();
std::vector<Picture> quorletPictures();
std::vector<Picture> scenePictures();

} // namespace art
