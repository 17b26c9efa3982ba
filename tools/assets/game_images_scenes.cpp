// The scenes: the hub's landscape in three parallax layers with its three
// location pictures, and the kitchen, the mine and the office, each in a far,
// a middle and a front layer.
//
// The layers are placed by the game (canvas 1920 x 1080): the far and front
// layers slide sideways by up to (width - 1920) / 2 = 160 pixels, the middle
// layer is fixed, so everything that walkers stand on or bump into (floors,
// the kitchen's fridge and cupboard, the walls at the sides) is drawn in the
// middle layer, exactly where the game's invisible walls are.

#include "game_art.h"

namespace art {

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kWide = 2240; // far and front layers: 160 px of parallax each way

// ----- shared pieces -----

using Curve = std::function<double(double)>;

// Fills the region under the curve y(x) down to `bottom`, across [x0, x1].
void underCurve(cairo_t* cr, double x0, double x1, double bottom, const Curve& y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, bottom);
    for (double x = x0; x <= x1 + 0.01; x += 8) cairo_line_to(cr, x, y(x));
    cairo_line_to(cr, x1, bottom);
    cairo_close_path(cr);
}

void curveLine(cairo_t* cr, double x0, double x1, const Curve& y) {
    cairo_new_path(cr);
    for (double x = x0; x <= x1 + 0.01; x += 8) {
        if (x == x0) cairo_move_to(cr, x, y(x));
        else cairo_line_to(cr, x, y(x));
    }
}

void tree(cairo_t* cr, double x, double groundY, double size, Rgb leaf) {
    roundRect(cr, x - size * 0.09, groundY - size * 0.9, size * 0.18, size * 0.9, size * 0.05);
    fillStroke(cr, pal::wood, pal::ink, 5);
    cairo_new_path(cr);
    circle(cr, x, groundY - size * 1.25, size * 0.48);
    circle(cr, x - size * 0.36, groundY - size * 0.92, size * 0.34);
    circle(cr, x + size * 0.36, groundY - size * 0.92, size * 0.36);
    fillOutlined(cr, leaf, pal::ink, 5);
    circle(cr, x - size * 0.16, groundY - size * 1.42, size * 0.14);
    fill(cr, pal::white, 0.35);
}

// A bush mound from x0 to x1: scalloped bumps along `baseY` and sides that
// run down past `bottom`.
void bushes(cairo_t* cr, Rng& rng, double x0, double x1, double baseY, double minR, double maxR, Rgb c,
            double bottom = kH + 20) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - minR * 0.6, bottom);
    cairo_curve_to(cr, x0 - minR * 0.4, bottom - 40, x0 - minR * 0.5, baseY + minR, x0, baseY);
    double x = x0, r = rng.range(minR, maxR);
    while (x + 2 * r <= x1 + maxR) {
        double y = baseY + rng.range(-0.25, 0.25) * r;
        cairo_arc(cr, x + r, y, r, kPi, 2 * kPi);
        x += 2 * r;
        r = rng.range(minR, maxR);
    }
    cairo_curve_to(cr, x + minR * 0.5, baseY + minR, x + minR * 0.4, bottom - 40, x + minR * 0.6, bottom);
    cairo_close_path(cr);
    fillStroke(cr, c, pal::ink, 5);
}

// A lantern hanging on a cord from (x, top), with its glow.
void lantern(cairo_t* cr, double x, double top, double cord, double w, double h, double glowR, double glowA) {
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, top + cord);
    stroke(cr, pal::ink, 3);
    glow(cr, x, top + cord + h / 2, glowR, pal::butter, glowA);
    roundRect(cr, x - w / 2, top + cord, w, h, w / 4);
    fillStroke(cr, pal::butter, pal::ink, 3);
}

void flower(cairo_t* cr, double x, double y, double r, Rgb petal) {
    for (int i = 0; i < 5; ++i) {
        double a = -kPi / 2 + i * 2 * kPi / 5;
        circle(cr, x + r * std::cos(a), y + r * std::sin(a), r * 0.7);
    }
    fillStroke(cr, petal, pal::ink, 2.5);
    circle(cr, x, y, r * 0.5);
    fillStroke(cr, pal::gold, pal::ink, 2);
}

// A cluster of crystals growing from (x, y) upwards, with a glow behind.
void crystals(cairo_t* cr, Rng& rng, double x, double y, double size, Rgb c, bool glowing = true) {
    if (glowing) glow(cr, x, y - size * 0.5, size * 1.6, c, 0.35);
    const int n = 3 + int(rng.next() * 3);
    for (int i = 0; i < n; ++i) {
        double a = -kPi / 2 + rng.range(-0.7, 0.7), len = size * rng.range(0.55, 1.05), w = size * rng.range(0.18, 0.28);
        cairo_save(cr);
        cairo_translate(cr, x + rng.range(-size * 0.3, size * 0.3), y);
        cairo_rotate(cr, a + kPi / 2);
        polygon(cr, Points{{-w, 0}, {-w, -len * 0.75}, {0, -len}, {w, -len * 0.75}, {w, 0}});
        fillStroke(cr, c, pal::ink, 4);
        polygon(cr, Points{{-w * 0.55, -len * 0.1}, {-w * 0.55, -len * 0.7}, {-w * 0.1, -len * 0.85}, {-w * 0.1, -len * 0.1}});
        fill(cr, pal::white, 0.55);
        cairo_restore(cr);
    }
}

void pottedPlant(cairo_t* cr, double cx, double bottom, double size) {
    Rng rng(static_cast<std::uint32_t>(cx * 7 + size));
    for (int i = 0; i < 9; ++i) {
        double a = -kPi / 2 + (i - 4) * 0.28 + rng.range(-0.08, 0.08);
        double len = size * rng.range(0.75, 1.1);
        cairo_save(cr);
        cairo_translate(cr, cx, bottom - size * 0.5);
        cairo_rotate(cr, a);
        ellipse(cr, len * 0.55, 0, len * 0.55, size * 0.13);
        fillStroke(cr, i % 2 ? pal::grassDeep : pal::grass, pal::ink, 4);
        cairo_move_to(cr, len * 0.1, 0);
        cairo_line_to(cr, len * 0.95, 0);
        stroke(cr, pal::grassDark, 2.5);
        cairo_restore(cr);
    }
    polygon(cr, Points{{cx - size * 0.34, bottom - size * 0.56}, {cx + size * 0.34, bottom - size * 0.56},
                       {cx + size * 0.26, bottom}, {cx - size * 0.26, bottom}});
    fillStroke(cr, hex(0xE79A7C), pal::ink, 5);
    cairo_rectangle(cr, cx - size * 0.38, bottom - size * 0.62, size * 0.76, size * 0.12);
    fillStroke(cr, hex(0xF0B29A), pal::ink, 5);
}

// Clears a rectangle (a window pane) so that the layer behind shows.
void clearRect(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Faint diagonal reflections on a cleared pane.
void glassShine(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (double off : {0.18, 0.32}) {
        double sx = x + w * off;
        polygon(cr, Points{{sx, y}, {sx + 40, y}, {sx - h * 0.5 + 40, y + h}, {sx - h * 0.5, y + h}});
        fill(cr, pal::white, 0.16);
    }
    cairo_restore(cr);
}

void cloudsAcross(cairo_t* cr, Rng& rng, double width, double y0, double y1, int count, double alpha) {
    for (int i = 0; i < count; ++i) {
        double w = rng.range(220, 380), h = w * rng.range(0.34, 0.44);
        double x = (i + rng.range(0.1, 0.6)) * width / count - w * 0.3, y = rng.range(y0, y1);
        cloud(cr, x, y + h * 0.12, w, h);
        fill(cr, pal::lilacMid, alpha * 0.7);
        cloud(cr, x, y, w, h);
        fill(cr, pal::white, alpha);
    }
}

void sun(cairo_t* cr, double x, double y) {
    glow(cr, x, y, 240, pal::butter, 0.55);
    circle(cr, x, y, 82);
    fill(cr, hex(0xFFF5C8));
}

// ----- the hub -----

double hubMeadow(double x) { return 640 + 26 * std::sin(x / 250 + 1.2) + 16 * std::sin(x / 93 + 0.4); }

// Far: sky, sun, clouds and two bands of distant hills.
void hubFar(cairo_t* cr, int w, int h) {
    verticalGradient(cr, 0, 760, hex(0x9FD6F2), hex(0xFCE8F1));
    cairo_paint(cr);
    sun(cr, 1240, 170);
    Rng rng(12);
    cloudsAcross(cr, rng, w, 60, 330, 7, 0.95);
    underCurve(cr, 0, w, h, [](double x) { return 560 + 40 * std::sin(x / 310) + 22 * std::sin(x / 120 + 2); });
    fill(cr, hex(0xC9CFF0));
    underCurve(cr, 0, w, h, [](double x) { return 620 + 30 * std::sin(x / 210 + 1) + 14 * std::sin(x / 77); });
    fill(cr, hex(0xB3DCC9));
    underCurve(cr, 0, w, h, [](double x) { return 690 + 20 * std::sin(x / 170 + 3); });
    fill(cr, hex(0x9FD3AB));
}

// Middle (1920 x 720, bottom-aligned at y 360): the meadow, trees, the road
// on which the three locations stand (their bottoms at y 930) and the
// lower meadow.
void hubMid(cairo_t* cr, int w, int h) {
    const double top = kH - h; // 360: screen y of this layer's top
    cairo_translate(cr, 0, -top);
    Curve meadow = hubMeadow;
    // Trees behind the hill line, between and beside the locations.
    for (auto [x, s] : {std::pair{60.0, 150.0}, {700.0, 120.0}, {1240.0, 132.0}, {1860.0, 150.0}, {1080.0, 96.0}})
        tree(cr, x, meadow(x) + 24, s, x > 1000 && x < 1100 ? pal::mintDeep : pal::grassDeep);
    underCurve(cr, 0, w, kH, meadow);
    verticalGradient(cr, 600, kH, pal::grass, pal::grassDeep);
    cairo_fill(cr);
    curveLine(cr, 0, w, meadow);
    stroke(cr, pal::grassDark, 5, 0.8);
    // Tufts of grass over the meadow.
    Rng tufts(3);
    for (int i = 0; i < 70; ++i) {
        double x = tufts.range(0, w), y = tufts.range(meadow(x) + 40, 900);
        for (int b = -1; b <= 1; ++b) {
            cairo_move_to(cr, x + b * 5, y);
            cairo_line_to(cr, x + b * 9, y - 12 + std::abs(b) * 3);
        }
        stroke(cr, pal::grassDark, 3, 0.55);
    }
    // Fence pieces between the locations, at the road's back edge.
    for (double fx : {600.0, 1176.0}) {
        for (int i = 0; i < 4; ++i) {
            roundRect(cr, fx + i * 40, 858, 14, 64, 5);
            fillStroke(cr, pal::woodPale, pal::ink, 4);
        }
        roundRect(cr, fx - 8, 872, 150, 12, 5);
        fillStroke(cr, pal::woodPale, pal::ink, 4);
    }
    // The road.
    Curve roadTop = [](double x) { return 912 + 5 * std::sin(x / 140); };
    Curve roadBottom = [](double x) { return 978 + 6 * std::sin(x / 180 + 1); };
    cairo_new_path(cr);
    cairo_move_to(cr, -10, roadTop(0));
    for (double x = 0; x <= w + 8; x += 8) cairo_line_to(cr, x, roadTop(x));
    for (double x = w + 8; x >= -8; x -= 8) cairo_line_to(cr, x, roadBottom(x));
    cairo_close_path(cr);
    fillStroke(cr, pal::sand, pal::woodPale, 5);
    Rng rng(5);
    for (int i = 0; i < 70; ++i) {
        double x = rng.range(0, w), y = rng.range(925, 965);
        ellipse(cr, x, y, rng.range(3, 7), rng.range(2, 4));
        fill(cr, pal::woodPale, 0.7);
    }
    // The lower meadow's flowers.
    for (int i = 0; i < 90; ++i) {
        double x = rng.range(0, w), y = rng.range(995, 1075);
        Rgb c = i % 3 == 0 ? pal::white : i % 3 == 1 ? pal::pink : pal::butter;
        flower(cr, x, y, rng.range(4, 7), c);
    }
}

// Front (2240 x 280, bottom-aligned): bushes and flowers along the bottom,
// taller at both ends, low where the locations stand.
void hubFront(cairo_t* cr, int w, int h) {
    const double top = kH - h;
    cairo_translate(cr, 0, -top);
    Rng rng(23);
    // The end clumps stay clear of the locations at every parallax offset:
    // left of x 150 on the left, right of the mine (x 1770) on the right.
    bushes(cr, rng, -30, 90, 950, 36, 60, pal::grassDeep);
    bushes(cr, rng, w - 300, w + 60, 950, 36, 60, pal::grassDeep);
    bushes(cr, rng, -40, w + 40, 1052, 20, 34, pal::grassDark);
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, w);
        double y = (x < 130 || x > w - 280) ? rng.range(930, 1050) : rng.range(1045, 1070);
        Rgb c = i % 3 == 0 ? pal::white : i % 3 == 1 ? pal::pink : pal::butter;
        flower(cr, x, y, rng.range(7, 11), c);
    }
}

// The office on the hub: a small tower with a sign on its roof.
void hubOffice(cairo_t* cr, int, int h) {
    ellipse(cr, 230, h - 10, 200, 13);
    fill(cr, pal::ink, 0.18);
    // Antenna.
    cairo_move_to(cr, 350, 136);
    cairo_line_to(cr, 350, 86);
    stroke(cr, pal::ink, 5);
    circle(cr, 350, 80, 10);
    fillStroke(cr, pal::rose, pal::ink, 4);
    // Sign on two posts.
    for (double px : {188.0, 272.0}) {
        cairo_rectangle(cr, px - 4, 118, 8, 20);
        fillStroke(cr, pal::stoneDark, pal::ink, 3);
    }
    roundRect(cr, 160, 64, 140, 58, 14);
    fillStroke(cr, pal::white, pal::ink, 5);
    drawScaled(cr, 204, 70, 1.3, 1.15, [cr] { iconOfficeShape(cr); });
    // Body, side shade and roof band.
    roundRect(cr, 80, 150, 300, h - 12 - 150, 6);
    fillStroke(cr, hex(0xDDE6F5), pal::ink, 6);
    cairo_rectangle(cr, 342, 153, 35, h - 12 - 156);
    fill(cr, hex(0xC5D1EA));
    roundRect(cr, 64, 134, 332, 26, 8);
    fillStroke(cr, hex(0xAFC0E0), pal::ink, 6);
    auto window = [cr](double x, double y, double w, double hh) {
        roundRect(cr, x, y, w, hh, 5);
        verticalGradient(cr, y, y + hh, hex(0xBFE6FF), hex(0xE9F7FF));
        cairo_fill_preserve(cr);
        stroke(cr, pal::ink, 4);
        polygon(cr, Points{{x + w * 0.25, y + 3}, {x + w * 0.5, y + 3}, {x + w * 0.2, y + hh - 3}, {x + 4, y + hh - 3}});
        fill(cr, pal::white, 0.6);
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) window(100 + c * 68, 178 + r * 62, 50, 46);
    window(100, 304, 70, 50);
    window(290, 304, 70, 50);
    // Door with a little canopy and two plants.
    roundRect(cr, 196, 318, 68, h - 12 - 318, 6);
    fillStroke(cr, pal::blueDeep, pal::ink, 5);
    cairo_move_to(cr, 230, 324);
    cairo_line_to(cr, 230, h - 14);
    stroke(cr, pal::ink, 3);
    roundRect(cr, 184, 304, 92, 16, 6);
    fillStroke(cr, pal::rose, pal::ink, 4);
    pottedPlant(cr, 160, h - 12, 56);
    pottedPlant(cr, 300, h - 12, 56);
}

// The kitchen on the hub: a café with a striped awning.
void hubCafe(cairo_t* cr, int, int h) {
    ellipse(cr, 230, h - 10, 205, 13);
    fill(cr, pal::ink, 0.18);
    // Steam from the chimney, then chimney and roof.
    for (auto [x, y, r] : {std::tuple{336.0, 62.0, 13.0}, {350.0, 40.0, 17.0}, {334.0, 14.0, 12.0}}) {
        circle(cr, x, y, r);
        fill(cr, pal::white, 0.85);
    }
    cairo_rectangle(cr, 318, 82, 34, 56);
    fillStroke(cr, hex(0xD98870), pal::ink, 5);
    polygon(cr, Points{{44, 182}, {416, 182}, {372, 120}, {88, 120}});
    fillStroke(cr, hex(0xE9A28C), pal::ink, 6);
    for (double y : {141.0, 161.0}) {
        cairo_move_to(cr, 44 + (182 - y) * 0.7, y);
        cairo_line_to(cr, 416 - (182 - y) * 0.7, y);
    }
    stroke(cr, hex(0xC97E69), 3);
    // The round sign with a cup.
    circle(cr, 230, 104, 38);
    fillStroke(cr, pal::white, pal::ink, 5);
    drawScaled(cr, 206, 80, 1.2, 1.2, [cr] { iconKitchenShape(cr); });
    // Walls.
    cairo_rectangle(cr, 70, 182, 320, h - 12 - 182);
    fillStroke(cr, pal::cream, pal::ink, 6);
    // Big window with a cake inside, and its flower box.
    roundRect(cr, 92, 250, 140, 100, 8);
    fillStroke(cr, hex(0xD8F0FA), pal::ink, 5);
    ellipse(cr, 140, 336, 30, 20);
    fillStroke(cr, pal::pink, pal::ink, 3);
    circle(cr, 140, 314, 5);
    fill(cr, pal::rose);
    cairo_move_to(cr, 162, 252);
    cairo_line_to(cr, 162, 348);
    cairo_move_to(cr, 94, 300);
    cairo_line_to(cr, 230, 300);
    stroke(cr, pal::woodPale, 6);
    roundRect(cr, 92, 250, 140, 100, 8);
    stroke(cr, pal::ink, 5);
    roundRect(cr, 84, 352, 156, 24, 6);
    fillStroke(cr, pal::wood, pal::ink, 4);
    for (int i = 0; i < 6; ++i) flower(cr, 100 + i * 25, 350, 6, i % 2 ? pal::pink : pal::butter);
    // Door.
    roundRect(cr, 264, 264, 90, h - 12 - 264, 10);
    fillStroke(cr, pal::woodPale, pal::ink, 5);
    circle(cr, 309, 300, 17);
    fillStroke(cr, hex(0xD8F0FA), pal::ink, 4);
    circle(cr, 338, 340, 5);
    fillStroke(cr, pal::gold, pal::ink, 2.5);
    // The striped, scalloped awning.
    const double ax = 76, aw = 308, ay = 196, ah = 34;
    const int stripes = 8;
    for (int i = 0; i < stripes; ++i) {
        double sx = ax + i * aw / stripes, sw = aw / stripes;
        cairo_new_path(cr);
        cairo_move_to(cr, sx, ay);
        cairo_line_to(cr, sx + sw, ay);
        cairo_line_to(cr, sx + sw, ay + ah);
        cairo_arc(cr, sx + sw / 2, ay + ah, sw / 2, 0, kPi);
        cairo_close_path(cr);
        fillStroke(cr, i % 2 ? pal::white : pal::pink, pal::ink, 4);
    }
    cairo_move_to(cr, ax - 6, ay);
    cairo_line_to(cr, ax + aw + 6, ay);
    stroke(cr, pal::ink, 7);
    pottedPlant(cr, 396, h - 12, 50);
}

// The mine on the hub: a rocky hill with a timbered tunnel and a cart.
void hubMine(cairo_t* cr, int, int h) {
    const double base = h - 12;
    ellipse(cr, 230, h - 10, 215, 13);
    fill(cr, pal::ink, 0.18);
    auto hill = [cr, base] {
        cairo_new_path(cr);
        cairo_move_to(cr, 12, base);
        cairo_curve_to(cr, 30, 230, 120, 88, 236, 80);
        cairo_curve_to(cr, 340, 74, 430, 200, 448, base);
        cairo_close_path(cr);
    };
    hill();
    verticalGradient(cr, 80, base, hex(0xCFC6DD), pal::stone);
    cairo_fill(cr);
    hill();
    cairo_save(cr);
    cairo_clip(cr);
    Rng rng(31);
    for (int i = 0; i < 16; ++i) {
        double x = rng.range(30, 430), y = rng.range(110, base - 20), r = rng.range(14, 30);
        ellipse(cr, x, y, r, r * 0.7);
        fillStroke(cr, mix(pal::stone, pal::stoneDark, rng.range(0.2, 0.7)), pal::inkSoft, 3);
    }
    cairo_restore(cr);
    hill();
    stroke(cr, pal::ink, 6);
    crystals(cr, rng, 92, 250, 40, hex(0xA8F0FF));
    crystals(cr, rng, 372, 232, 36, hex(0xFFB8E8));
    // Tunnel and timber frame.
    roundRect(cr, 170, 250, 120, base - 250 + 10, 30);
    verticalGradient(cr, 250, base, hex(0x2A2235), hex(0x4A3D5C));
    cairo_fill(cr);
    for (double px : {150.0, 288.0}) {
        cairo_rectangle(cr, px, 246, 24, base - 246);
        fillStroke(cr, pal::wood, pal::ink, 5);
    }
    roundRect(cr, 134, 226, 192, 30, 6);
    fillStroke(cr, pal::wood, pal::ink, 5);
    lantern(cr, 190, 256, 14, 20, 26, 34, 0.7);
    // Rails out of the tunnel.
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 190 + i * 24, base - 10, 14, 8);
        fill(cr, pal::woodDark);
    }
    cairo_move_to(cr, 176, base - 10);
    cairo_line_to(cr, 300, base - 10);
    stroke(cr, pal::stoneDark, 4);
    // The cart with its load of gems.
    for (auto [x, c] : {std::pair{328.0, hex(0xFFB8E8)}, {352.0, hex(0xA8F0FF)}, {378.0, pal::butter}, {400.0, hex(0xC6F5C8)}}) {
        polygon(cr, regular(x, 334, 16, 6, 0.3));
        fillStroke(cr, c, pal::ink, 3);
    }
    polygon(cr, Points{{306, 338}, {426, 338}, {414, base - 18}, {318, base - 18}});
    fillStroke(cr, pal::stoneDark, pal::ink, 5);
    cairo_rectangle(cr, 312, 350, 108, 8);
    fill(cr, pal::stone);
    for (double wx : {334.0, 398.0}) {
        circle(cr, wx, base - 14, 12);
        fillStroke(cr, pal::inkSoft, pal::ink, 4);
    }
}

// ----- the kitchen -----

const Rgb kFacades[] = {hex(0xF8C8D8), hex(0xFFE9B0), hex(0xCDEFDD), hex(0xF9D4BC), hex(0xDCD3F4), hex(0xC9E6F7)};

// A street of little houses across the road, for the views through windows.
void facadeRow(cairo_t* cr, Rng& rng, double width, double groundY, double minTop, double maxTop) {
    double x = -40;
    int i = 0;
    while (x < width + 40) {
        double w = rng.range(220, 340), top = rng.range(minTop, maxTop);
        Rgb c = kFacades[i++ % 6];
        // Roof: a triangle or a flat cornice.
        if (rng.next() < 0.5) {
            polygon(cr, Points{{x - 10, top}, {x + w + 10, top}, {x + w / 2, top - w * 0.32}});
            fillStroke(cr, mix(c, pal::rose, 0.35), pal::inkSoft, 4);
        } else {
            cairo_rectangle(cr, x - 8, top - 18, w + 16, 18);
            fillStroke(cr, mix(c, pal::ink, 0.15), pal::inkSoft, 4);
        }
        cairo_rectangle(cr, x, top, w, groundY - top);
        fillStroke(cr, c, pal::inkSoft, 4);
        int cols = int(w / 80);
        for (double wy = top + 30; wy < groundY - 90; wy += 96) {
            for (int k = 0; k < cols; ++k) {
                double wx = x + (w - cols * 80) / 2 + k * 80 + 16;
                roundRect(cr, wx, wy, 48, 58, 6);
                fillStroke(cr, hex(0xE6F5FC), pal::inkSoft, 3);
                cairo_move_to(cr, wx + 24, wy);
                cairo_line_to(cr, wx + 24, wy + 58);
                stroke(cr, pal::inkSoft, 2.5);
            }
        }
        x += w + rng.range(8, 30);
        if (rng.next() < 0.45) {
            tree(cr, x - 4, groundY, 110, pal::grassDeep);
            x += 40;
        }
    }
}

// Far (2240 x 640, at y 255): the street outside, seen through the windows.
void cafeFar(cairo_t* cr, int w, int h) {
    verticalGradient(cr, 0, 360, pal::skyPale, hex(0xFFEFE4));
    cairo_paint(cr);
    Rng rng(41);
    cloudsAcross(cr, rng, w, 10, 60, 6, 0.9);
    facadeRow(cr, rng, w, 500, 110, 220);
    cairo_rectangle(cr, 0, 500, w, 50);
    fillStroke(cr, hex(0xE9DCCB), pal::inkSoft, 4);
    cairo_rectangle(cr, 0, 550, w, h - 550);
    fill(cr, hex(0xC9C2D6));
    for (double x = 20; x < w; x += 160) {
        roundRect(cr, x, 592, 80, 10, 5);
        fill(cr, pal::white, 0.8);
    }
}

constexpr double kCafeFloor = 890; // the kitchen's floor top (its invisible floor)

void bunting(cairo_t* cr, double x0, double x1, double y, double sag) {
    Curve line = [=](double x) { double t = (x - x0) / (x1 - x0); return y + sag * 4 * t * (1 - t); };
    curveLine(cr, x0, x1, line);
    stroke(cr, pal::ink, 3);
    const Rgb colours[] = {pal::pink, pal::butter, pal::mint, pal::blue, pal::peach};
    int i = 0;
    for (double x = x0 + 30; x < x1 - 30; x += 64) {
        double yy = line(x);
        polygon(cr, Points{{x - 20, yy}, {x + 20, yy}, {x, yy + 40}});
        fillStroke(cr, colours[i++ % 5], pal::ink, 3);
    }
}

void mug(cairo_t* cr, double x, double bottom, Rgb c) {
    circle(cr, x + 30, bottom - 20, 9);
    stroke(cr, pal::ink, 9);
    circle(cr, x + 30, bottom - 20, 9);
    stroke(cr, c, 4);
    roundRect(cr, x, bottom - 40, 34, 40, 6);
    fillStroke(cr, c, pal::ink, 4);
}

// Middle (1920 x 1080, at 0, 0): the café's room. Its two window panes are
// clear, so the far layer (placed at y 255) shows through them; the fridge
// and the cupboard are where the kitchen's two blocks are.
void cafeMid(cairo_t* cr, int w, int) {
    source(cr, pal::cream);
    cairo_paint(cr);
    for (double x = 10; x < w; x += 72) {
        cairo_rectangle(cr, x, 64, 28, kCafeFloor - 64);
        fill(cr, hex(0xFBE6C8));
    }
    // Wainscot and baseboard.
    cairo_rectangle(cr, 0, 742, w, kCafeFloor - 742);
    fill(cr, hex(0xF6D3C6));
    for (double x = 40; x < w - 60; x += 150) {
        roundRect(cr, x, 766, 120, 92, 8);
        stroke(cr, hex(0xE3B3A4), 4);
    }
    cairo_rectangle(cr, 0, 730, w, 14);
    fillStroke(cr, pal::woodPale, pal::ink, 4);
    cairo_rectangle(cr, 0, kCafeFloor - 18, w, 18);
    fillStroke(cr, pal::woodDark, pal::ink, 4);
    // Windows: clear panes in thick frames, valances on top, a sill below.
    struct Win {
        double x, y, w, h;
    };
    for (Win win : {Win{130, 300, 560, 400}, Win{790, 300, 420, 400}}) {
        clearRect(cr, win.x, win.y, win.w, win.h);
        glassShine(cr, win.x, win.y, win.w, win.h);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, win.x - 18, win.y - 18, win.w + 36, win.h + 36);
        cairo_rectangle(cr, win.x, win.y, win.w, win.h);
        fillStroke(cr, pal::white, pal::ink, 5);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_rectangle(cr, win.x + win.w / 2 - 6, win.y, 12, win.h);
        cairo_rectangle(cr, win.x, win.y + win.h * 0.45 - 6, win.w, 12);
        fillStroke(cr, pal::white, pal::ink, 4);
        roundRect(cr, win.x - 32, win.y + win.h + 14, win.w + 64, 22, 6);
        fillStroke(cr, pal::woodPale, pal::ink, 4);
        // Scalloped valance.
        const int n = int(win.w / 70);
        double sw = (win.w + 40) / n;
        cairo_new_path(cr);
        cairo_move_to(cr, win.x - 20, win.y - 30);
        cairo_line_to(cr, win.x + win.w + 20, win.y - 30);
        cairo_line_to(cr, win.x + win.w + 20, win.y + 26);
        for (int i = n - 1; i >= 0; --i)
            cairo_arc_negative(cr, win.x - 20 + i * sw + sw / 2, win.y + 26, sw / 2, 0, kPi);
        cairo_close_path(cr);
        fillStroke(cr, pal::pink, pal::ink, 4);
        for (int i = 0; i < n; ++i) {
            circle(cr, win.x - 20 + i * sw + sw / 2, win.y + 34, 6);
            fillStroke(cr, pal::white, pal::ink, 2.5);
        }
        mug(cr, win.x + 20, win.y + win.h + 14, pal::mint);
        pottedPlant(cr, win.x + win.w - 40, win.y + win.h + 14, 64);
    }
    // Chalk menu board between the second window and the fridge.
    roundRect(cr, 1240, 330, 96, 140, 8);
    fillStroke(cr, hex(0x56685F), pal::ink, 5);
    roundRect(cr, 1240, 330, 96, 140, 8);
    stroke(cr, pal::wood, 3);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 1256, 364 + i * 24);
        cairo_line_to(cr, 1256 + 40 + (i % 2) * 20, 364 + i * 24);
    }
    stroke(cr, pal::white, 4, 0.85);
    // Bunting across the top of the room.
    bunting(cr, 40, 1780, 110, 60);
    // Shelf with mugs above the fridge.
    roundRect(cr, 1364, 470, 420, 16, 5);
    fillStroke(cr, pal::wood, pal::ink, 4);
    for (double bx : {1400.0, 1740.0}) {
        polygon(cr, Points{{bx, 486}, {bx + 16, 486}, {bx, 510}});
        fillStroke(cr, pal::woodDark, pal::ink, 3);
    }
    const Rgb mugs[] = {pal::pink, pal::butter, pal::blue, pal::mint, pal::peach};
    for (int i = 0; i < 5; ++i) mug(cr, 1390 + i * 72, 470, mugs[i]);
    // Fridge (the block 160 x 270 at 1358, 622).
    roundRect(cr, 1358, 622, 160, 270, 16);
    fillStroke(cr, pal::mint, pal::ink, 6);
    cairo_move_to(cr, 1361, 712);
    cairo_line_to(cr, 1515, 712);
    stroke(cr, pal::ink, 4);
    for (auto [y0, y1] : {std::pair{650.0, 696.0}, {732.0, 820.0}}) {
        roundRect(cr, 1488, y0, 12, y1 - y0, 6);
        fillStroke(cr, pal::white, pal::ink, 3);
    }
    heart(cr, 1400, 740, 26, 24);
    fillStroke(cr, pal::rose, pal::ink, 3);
    circle(cr, 1440, 778, 9);
    fillStroke(cr, pal::butter, pal::ink, 3);
    cairo_rectangle(cr, 1380, 642, 40, 30);
    fillStroke(cr, pal::white, pal::ink, 3);
    // Cupboard (the block 100 x 180 at 1520, 711).
    roundRect(cr, 1524, 722, 92, kCafeFloor - 722, 6);
    fillStroke(cr, pal::woodPale, pal::ink, 5);
    roundRect(cr, 1516, 711, 108, 16, 5);
    fillStroke(cr, pal::wood, pal::ink, 5);
    for (double y : {740.0, 810.0}) {
        roundRect(cr, 1536, y, 68, 56, 5);
        stroke(cr, pal::ink, 3.5);
        circle(cr, 1570, y + 28, 5);
        fillStroke(cr, pal::gold, pal::ink, 2.5);
    }
    // A tall plant in the corner by the door.
    pottedPlant(cr, 1710, kCafeFloor, 150);
    // Right wall (x 1800 on): the door.
    cairo_rectangle(cr, 1800, 64, w - 1800, kCafeFloor - 64);
    fillStroke(cr, hex(0xF7E2C4), pal::ink, 5);
    roundRect(cr, 1818, 420, 102, kCafeFloor - 420 + 6, 10);
    fillStroke(cr, pal::wood, pal::ink, 6);
    circle(cr, 1870, 500, 28);
    fillStroke(cr, hex(0xD8F0FA), pal::ink, 4);
    circle(cr, 1838, 680, 8);
    fillStroke(cr, pal::gold, pal::ink, 3);
    // Left wall (x 0 to 20): a post.
    cairo_rectangle(cr, -4, 64, 24, kCafeFloor - 64);
    fillStroke(cr, pal::woodDark, pal::ink, 4);
    // Floor tiles.
    cairo_save(cr);
    cairo_rectangle(cr, 0, kCafeFloor, w, kH - kCafeFloor);
    cairo_clip(cr);
    source(cr, hex(0xFFF6EA));
    cairo_paint(cr);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 33; ++col)
            if ((row + col) % 2) {
                cairo_rectangle(cr, col * 60, kCafeFloor + row * 48, 60, 48);
                fill(cr, hex(0xF4CFC0));
            }
    cairo_restore(cr);
    cairo_move_to(cr, 0, kCafeFloor);
    cairo_line_to(cr, w, kCafeFloor);
    stroke(cr, pal::ink, 4);
    // Ceiling beam (y 0 to 64) with its plank lines and a moulding.
    cairo_rectangle(cr, 0, 0, w, 64);
    fill(cr, pal::woodDark);
    for (double x = 90; x < w; x += 180) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 60);
    }
    stroke(cr, hex(0x8A5E40), 4);
    cairo_rectangle(cr, -4, 60, w + 8, 16);
    fillStroke(cr, pal::woodPale, pal::ink, 4);
}

void pendantLamp(cairo_t* cr, double x, double cordEnd) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, cordEnd);
    stroke(cr, pal::ink, 4);
    glow(cr, x, cordEnd + 60, 130, pal::butter, 0.35);
    cairo_new_path(cr);
    cairo_arc(cr, x, cordEnd + 48, 64, kPi, 2 * kPi);
    cairo_close_path(cr);
    fillStroke(cr, pal::butter, pal::ink, 5);
    circle(cr, x, cordEnd + 56, 14);
    fillStroke(cr, pal::white, pal::ink, 3);
    roundRect(cr, x - 12, cordEnd - 6, 24, 14, 4);
    fillStroke(cr, pal::gold, pal::ink, 3);
}

// Front (2240 x 1080): pendant lamps over the room and a plant at each end.
void cafeFront(cairo_t* cr, int w, int) {
    for (double x : {330.0, 1120.0, 1910.0}) pendantLamp(cr, x, 150);
    pottedPlant(cr, 110, kH, 200);
    pottedPlant(cr, w - 110, kH, 200);
}

// ----- the mine -----

constexpr double kMineFloor = 760;

void timberFrame(cairo_t* cr, double x, double top, double width, double bottom, Rgb wood) {
    for (double px : {x, x + width - 34}) {
        cairo_rectangle(cr, px, top, 34, bottom - top);
        fillStroke(cr, wood, pal::ink, 5);
    }
    roundRect(cr, x - 18, top - 12, width + 36, 34, 6);
    fillStroke(cr, wood, pal::ink, 5);
}

// Far (2240 x 1080, at 0, 0): the cave's back wall with crystals and timber,
// its ceiling, and the ground from y 760.
void mineFar(cairo_t* cr, int w, int h) {
    verticalGradient(cr, 0, kMineFloor, hex(0x4B3D5E), hex(0x76628F));
    cairo_paint(cr);
    Rng rng(61);
    for (int i = 0; i < 120; ++i) {
        double x = rng.range(-40, w + 40), y = rng.range(60, kMineFloor), r = rng.range(30, 90);
        ellipse(cr, x, y, r, r * rng.range(0.5, 0.8));
        source(cr, mix(hex(0x5A4A70), hex(0x8C7AA6), y / kMineFloor * rng.range(0.6, 1.0)), 0.55);
        cairo_fill_preserve(cr);
        stroke(cr, pal::ink, 3, 0.25);
    }
    for (double x = 120; x < w; x += 560) timberFrame(cr, x, 170, 300, kMineFloor, hex(0x9C7A63));
    for (double x = 270; x < w; x += 560) lantern(cr, x, 182, 32, 24, 30, 80, 0.5);
    const Rgb gems[] = {hex(0xFFB8E8), hex(0xA8F0FF), pal::butter, hex(0xC6F5C8)};
    for (int i = 0; i < 14; ++i) {
        double x = (i + rng.range(0.2, 0.8)) * w / 14, y = rng.range(300, 700);
        crystals(cr, rng, x, y, rng.range(56, 90), gems[i % 4]);
    }
    // Ceiling: a dark band with a bumpy edge.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, 56);
    for (double x = 0; x < w + 60; x += rng.range(50, 90)) circle(cr, x, 56, rng.range(16, 30));
    fill(cr, hex(0x3A2F4A));
    // Ground.
    cairo_rectangle(cr, 0, kMineFloor, w, h - kMineFloor);
    verticalGradient(cr, kMineFloor, h, hex(0x9A7D72), hex(0x6F5753));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, kMineFloor, w, 14);
    fill(cr, hex(0xB3978A));
    cairo_move_to(cr, 0, kMineFloor);
    cairo_line_to(cr, w, kMineFloor);
    stroke(cr, pal::ink, 5);
    for (int i = 0; i < 140; ++i) {
        double x = rng.range(0, w), y = rng.range(kMineFloor + 24, h - 8);
        ellipse(cr, x, y, rng.range(5, 14), rng.range(3, 7));
        fill(cr, hex(0x5E4846), 0.6);
    }
}

// Middle (900 x 720, right-aligned 50 pixels past the canvas edge, bottom
// at the canvas bottom): the shaft with its timber frame, the rails along
// the ground (y 760 on the canvas) and a cart of gems.
void mineMid(cairo_t* cr, int w, int h) {
    const double ox = kW - w + 50, oy = kH - h; // where the game puts this layer
    cairo_translate(cr, -ox, -oy);
    const double right = ox + w, floor = kMineFloor;
    Rng rng(71);
    auto rock = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 1480, floor + 6);
        cairo_curve_to(cr, 1470, 640, 1520, 430, 1640, 400);
        cairo_curve_to(cr, 1720, 380, 1760, 380, 1820, 392);
        cairo_line_to(cr, right + 10, 380);
        cairo_line_to(cr, right + 10, floor + 6);
        cairo_close_path(cr);
    };
    rock();
    verticalGradient(cr, 380, floor, hex(0x8A79A2), hex(0x6B5A84));
    cairo_fill(cr);
    rock();
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 18; ++i) {
        double x = rng.range(1480, right), y = rng.range(400, floor), r = rng.range(20, 46);
        ellipse(cr, x, y, r, r * 0.7);
        fillStroke(cr, mix(hex(0x8A79A2), hex(0x5D4D74), rng.range(0, 1)), pal::ink, 3);
    }
    cairo_restore(cr);
    rock();
    stroke(cr, pal::ink, 6);
    // The shaft opening and its frame.
    roundRect(cr, 1610, 540, 190, floor - 540 + 8, 24);
    verticalGradient(cr, 540, floor, hex(0x231C2E), hex(0x3F3350));
    cairo_fill(cr);
    timberFrame(cr, 1592, 532, 226, floor, pal::wood);
    lantern(cr, 1650, 544, 22, 24, 32, 70, 0.6);
    crystals(cr, rng, 1540, 470, 46, hex(0xA8F0FF));
    crystals(cr, rng, 1860, 440, 40, hex(0xFFB8E8));
    // Rails along the ground, into the shaft.
    for (double x = ox + 10; x < 1790; x += 40) {
        cairo_rectangle(cr, x, floor - 4, 22, 12);
        fillStroke(cr, pal::woodDark, pal::ink, 3);
    }
    cairo_rectangle(cr, ox, floor - 12, 1800 - ox, 8);
    fillStroke(cr, pal::stone, pal::ink, 3);
    // The cart.
    const double cx = 1260;
    for (auto [dx, c] : {std::pair{-46.0, hex(0xFFB8E8)}, {-16.0, hex(0xA8F0FF)}, {16.0, pal::butter}, {46.0, hex(0xC6F5C8)}, {0.0, hex(0xDCD3F4)}}) {
        polygon(cr, regular(cx + dx, dx == 0 ? 628 : 642, 24, 6, 0.3));
        fillStroke(cr, c, pal::ink, 4);
    }
    polygon(cr, Points{{cx - 90, 648}, {cx + 90, 648}, {cx + 72, floor - 34}, {cx - 72, floor - 34}});
    fillStroke(cr, pal::stoneDark, pal::ink, 6);
    cairo_rectangle(cr, cx - 84, 668, 168, 10);
    fill(cr, pal::stone);
    for (double wx : {cx - 48, cx + 48}) {
        circle(cr, wx, floor - 26, 18);
        fillStroke(cr, pal::inkSoft, pal::ink, 5);
        circle(cr, wx, floor - 26, 5);
        fill(cr, pal::stone);
    }
    // A pickaxe leaning on the rock.
    outlinedLine(cr, [cr, floor] {
        cairo_move_to(cr, 1470, floor - 4);
        cairo_line_to(cr, 1520, 610);
    }, pal::wood, 7, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 1476, 618);
    cairo_curve_to(cr, 1500, 586, 1548, 590, 1570, 618);
    cairo_curve_to(cr, 1544, 608, 1508, 606, 1480, 628);
    cairo_close_path(cr);
    fillStroke(cr, pal::stone, pal::ink, 4);
}

// Front (2240 x 1080): stalactites along the top, rocks and crystals at the
// bottom corners.
void mineFront(cairo_t* cr, int w, int) {
    Rng rng(83);
    for (double x = 10; x < w;) {
        double width = rng.range(40, 110), len = rng.range(40, 170);
        if (x > 500 && x < 1700 && rng.next() < 0.5) len *= 0.45; // shorter over the title
        polygon(cr, Points{{x, -4}, {x + width, -4}, {x + width * 0.55, len}});
        fillStroke(cr, hex(0x4E4062), pal::ink, 5);
        polygon(cr, Points{{x + width * 0.2, 0}, {x + width * 0.38, 0}, {x + width * 0.5, len * 0.7}});
        fill(cr, pal::white, 0.16);
        x += width + rng.range(20, 120);
    }
    const Rgb gems[] = {hex(0xA8F0FF), hex(0xFFB8E8), pal::butter};
    for (int side = 0; side < 2; ++side) {
        double x0 = side == 0 ? -20 : w - 320;
        for (int i = 0; i < 5; ++i) {
            double x = x0 + 30 + i * 62 + rng.range(-10, 10), r = rng.range(46, 80);
            ellipse(cr, x, kH - r * 0.35, r, r * 0.8);
            fillStroke(cr, mix(hex(0x6B5A84), hex(0x4E4062), rng.range(0, 1)), pal::ink, 5);
        }
        crystals(cr, rng, side == 0 ? 120 : w - 130, kH - 60, 80, gems[side]);
        crystals(cr, rng, side == 0 ? 230 : w - 250, kH - 30, 56, gems[2]);
    }
}

// ----- the office -----

constexpr double kOfficeFloor = 830;

// Far (2240 x 580, at y 250): the city outside the office windows.
void officeFar(cairo_t* cr, int w, int h) {
    verticalGradient(cr, 0, h, hex(0xBFE3F6), hex(0xFBEFE6));
    cairo_paint(cr);
    Rng rng(91);
    cloudsAcross(cr, rng, w, 20, 110, 6, 0.9);
    for (double x = -20; x < w;) {
        double bw = rng.range(90, 180), top = rng.range(90, 230);
        cairo_rectangle(cr, x, top, bw, h - top);
        fill(cr, hex(0xC9CDEA));
        x += bw + rng.range(-10, 20);
    }
    const Rgb towers[] = {hex(0xE7EEF9), hex(0xF6DCE6), hex(0xFFF1CF), hex(0xDDF1E6), hex(0xE3DCF6)};
    int i = 0;
    for (double x = -30; x < w;) {
        double bw = rng.range(150, 260), top = rng.range(110, 260);
        Rgb c = towers[i++ % 5];
        cairo_rectangle(cr, x, top, bw, h - top + 10);
        fillStroke(cr, c, pal::inkSoft, 4);
        for (double wy = top + 22; wy < h - 20; wy += 44)
            for (double wx = x + 18; wx < x + bw - 30; wx += 40) {
                cairo_rectangle(cr, wx, wy, 24, 26);
                fill(cr, hex(0xBFDDF4));
            }
        if (rng.next() < 0.4) {
            cairo_move_to(cr, x + bw / 2, top);
            cairo_line_to(cr, x + bw / 2, top - 50);
            stroke(cr, pal::inkSoft, 4);
            circle(cr, x + bw / 2, top - 52, 6);
            fill(cr, pal::rose);
        }
        x += bw + rng.range(20, 60);
    }
}

void books(cairo_t* cr, double x, double bottom, double width) {
    const Rgb spines[] = {pal::rose, pal::blue, pal::butter, pal::mintDeep, pal::peach, pal::lilac};
    Rng rng(static_cast<std::uint32_t>(x + width));
    int i = 0;
    for (double bx = x; bx < x + width - 14;) {
        double bw = rng.range(14, 24), bh = rng.range(48, 66);
        roundRect(cr, bx, bottom - bh, bw, bh, 3);
        fillStroke(cr, spines[i++ % 6], pal::ink, 3);
        bx += bw + 2;
    }
}

// Middle (1920 x 1080, at 0, 0): the office room with a long window band
// whose panes are clear for the city (far layer at y 250), cabinets below
// the windows, and the floor from y 830.
void officeMid(cairo_t* cr, int w, int) {
    source(cr, hex(0xE6ECF6));
    cairo_paint(cr);
    // Windows with blinds at their tops.
    for (double x : {140.0, 580.0, 1020.0, 1460.0}) {
        const double y = 290, ww = 380, wh = 350;
        clearRect(cr, x, y, ww, wh);
        glassShine(cr, x, y, ww, wh);
        for (double sy = y; sy < y + 52; sy += 13) {
            cairo_rectangle(cr, x, sy, ww, 10);
            fill(cr, hex(0xF4F6FB));
        }
        cairo_move_to(cr, x, y + 54);
        cairo_line_to(cr, x + ww, y + 54);
        stroke(cr, pal::inkSoft, 3);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, x - 16, y - 16, ww + 32, wh + 32);
        cairo_rectangle(cr, x, y, ww, wh);
        fillStroke(cr, hex(0x8D99BC), pal::ink, 5);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_rectangle(cr, x + ww / 2 - 7, y, 14, wh);
        fillStroke(cr, hex(0x8D99BC), pal::ink, 4);
    }
    // Clock and two charts above the windows.
    circle(cr, 960, 176, 54);
    fillStroke(cr, pal::white, pal::ink, 6);
    cairo_move_to(cr, 960, 176);
    cairo_line_to(cr, 960, 140);
    cairo_move_to(cr, 960, 176);
    cairo_line_to(cr, 988, 186);
    stroke(cr, pal::ink, 5);
    for (double px : {330.0, 1460.0}) {
        roundRect(cr, px, 112, 150, 124, 6);
        fillStroke(cr, pal::white, pal::ink, 5);
        const double bars[] = {40, 62, 52, 84};
        const Rgb barC[] = {pal::blue, pal::mintDeep, pal::butter, pal::rose};
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, px + 18 + i * 30, 222 - bars[i], 22, bars[i]);
            fillStroke(cr, barC[i], pal::ink, 3);
        }
    }
    // Cabinets and shelves below the windows.
    roundRect(cr, 150, 700, 620, kOfficeFloor - 700, 6);
    fillStroke(cr, hex(0xCBD4EA), pal::ink, 5);
    cairo_move_to(cr, 150, 765);
    cairo_line_to(cr, 770, 765);
    stroke(cr, pal::ink, 4);
    books(cr, 170, 762, 580);
    for (double dx = 170; dx < 760; dx += 150) {
        roundRect(cr, dx, 776, 130, 46, 5);
        stroke(cr, pal::ink, 3);
        roundRect(cr, dx + 50, 794, 30, 8, 4);
        fill(cr, pal::inkSoft);
    }
    pottedPlant(cr, 880, kOfficeFloor, 130);
    // Printer on a small cabinet.
    roundRect(cr, 1110, 730, 180, kOfficeFloor - 730, 6);
    fillStroke(cr, hex(0xCBD4EA), pal::ink, 5);
    roundRect(cr, 1126, 672, 148, 60, 10);
    fillStroke(cr, pal::white, pal::ink, 5);
    cairo_rectangle(cr, 1150, 660, 100, 16);
    fillStroke(cr, pal::white, pal::ink, 4);
    circle(cr, 1250, 700, 7);
    fillStroke(cr, pal::mintDeep, pal::ink, 3);
    // Water cooler.
    roundRect(cr, 1600, 700, 90, kOfficeFloor - 700, 8);
    fillStroke(cr, pal::white, pal::ink, 5);
    roundRect(cr, 1610, 596, 70, 106, 24);
    fillStroke(cr, hex(0xBFE6FF), pal::ink, 5);
    cairo_rectangle(cr, 1618, 618, 14, 60);
    fill(cr, pal::white, 0.7);
    cairo_rectangle(cr, 1630, 736, 30, 12);
    fillStroke(cr, pal::blueDeep, pal::ink, 3);
    // Side walls (40 px each) and the ceiling band with its lights.
    for (double x : {0.0, double(w - 40)}) {
        cairo_rectangle(cr, x, 0, 40, kOfficeFloor);
        fillStroke(cr, hex(0xC9D2E6), pal::ink, 4);
    }
    cairo_rectangle(cr, 0, 0, w, 64);
    fillStroke(cr, hex(0xF4F6FB), pal::ink, 4);
    for (double x = 120; x < w; x += 240) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 62);
    }
    stroke(cr, hex(0xD3D9E8), 3);
    // Floor: carpet with a soft pattern, under a baseboard.
    cairo_rectangle(cr, 0, kOfficeFloor, w, kH - kOfficeFloor);
    fill(cr, hex(0xA7B2D3));
    Rng rng(97);
    for (double y = kOfficeFloor + 30; y < kH; y += 40)
        for (double x = std::fmod(y, 80.0); x < w; x += 80) {
            circle(cr, x, y, 4);
            fill(cr, hex(0xBCC5E0));
        }
    cairo_rectangle(cr, 0, kOfficeFloor - 14, w, 14);
    fillStroke(cr, hex(0x9AA5C4), pal::ink, 4);
    cairo_move_to(cr, 0, kOfficeFloor);
    cairo_line_to(cr, w, kOfficeFloor);
    stroke(cr, pal::ink, 4);
}

void panelLamp(cairo_t* cr, double x) {
    for (double wx : {x - 80, x + 80}) {
        cairo_move_to(cr, wx, 0);
        cairo_line_to(cr, wx, 120);
    }
    stroke(cr, pal::inkSoft, 3);
    cairo_save(cr);
    cairo_translate(cr, x, 150);
    cairo_scale(cr, 1, 0.35);
    glow(cr, 0, 0, 200, hex(0xFFF7D6), 0.5);
    cairo_restore(cr);
    roundRect(cr, x - 120, 116, 240, 24, 10);
    fillStroke(cr, pal::white, pal::ink, 5);
}

// Front (2240 x 1080): panel lamps hanging from the ceiling, a large plant
// and a stack of boxes at the bottom corners.
void officeFront(cairo_t* cr, int w, int) {
    for (double x : {360.0, 1120.0, 1880.0}) panelLamp(cr, x);
    pottedPlant(cr, w - 120, kH, 230);
    roundRect(cr, 20, 940, 200, 150, 8);
    fillStroke(cr, pal::woodPale, pal::ink, 5);
    roundRect(cr, 50, 860, 150, 90, 8);
    fillStroke(cr, pal::woodPale, pal::ink, 5);
    cairo_move_to(cr, 120, 940);
    cairo_line_to(cr, 120, 1080);
    cairo_move_to(cr, 125, 860);
    cairo_line_to(cr, 125, 950);
    stroke(cr, pal::wood, 4);
}

} // namespace

std::vector<Picture> scenePictures() {
    return {
        {"main-bg-1.png", kWide, kH, hubFar},
        {"main-bg-2.png", kW, 720, hubMid},
        {"main-bg-3.png", kWide, 280, hubFront},
        {"office.png", 460, 420, hubOffice},
        {"cafe.png", 460, 420, hubCafe},
        {"mine.png", 460, 420, hubMine},
        {"cafe-bg-1.png", kWide, 640, cafeFar},
        {"cafe-bg-2.png", kW, kH, cafeMid},
        {"cafe-bg-3.png", kWide, kH, cafeFront},
        {"mine-bg-1.png", kWide, kH, mineFar},
        {"mine-bg-2.png", 900, 720, mineMid},
        {"mine-bg-3.png", kWide, kH, mineFront},
        {"office-bg-1.png", kWide, 580, officeFar},
        {"office-bg-2.png", kW, kH, officeMid},
        {"office-bg-3.png", kWide, kH, officeFront},
    };
}

} // namespace art
