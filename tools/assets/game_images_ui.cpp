// The interface pictures: the three button sizes, the location icons, the
// two cursors, the creator part's handles, the menu's lock and the
// preloader's gem mask.

#include "game_art.h"

namespace art {

namespace {

// A button face in shades of grey only: the game tints buttons green or red
// by zeroing two colour channels, so every pixel keeps r = g = b.
// (faceY, faceH) is the face's band; the rest of the image stays clear
// except for a soft shadow under the face.
void buttonFace(cairo_t* cr, int w, double faceY, double faceH, double radius) {
    const double line = 5;
    double x = line / 2 + 1, y = faceY + line / 2, fw = w - line - 2, fh = faceH - line;
    if (faceY + faceH + 4 <= cairo_image_surface_get_height(cairo_get_target(cr))) {
        roundRect(cr, x + 4, y + 8, fw - 8, fh, radius);
        fill(cr, grey(0), 0.22);
    }
    // The base: the darker lip that shows below the face.
    roundRect(cr, x, y, fw, fh, radius);
    fill(cr, grey(0.60));
    // The face, a little shorter than the base, with a soft gradient.
    roundRect(cr, x, y, fw, fh - fh * 0.12, radius);
    verticalGradient(cr, y, y + fh * 0.88, grey(0.97), grey(0.80));
    cairo_fill(cr);
    // A gloss band across the upper half.
    double inset = std::fmax(6.0, radius * 0.35);
    roundRect(cr, x + inset, y + fh * 0.08, fw - 2 * inset, fh * 0.32, fh * 0.16);
    fill(cr, grey(1), 0.55);
    // The outline around the whole.
    roundRect(cr, x, y, fw, fh, radius);
    stroke(cr, grey(0.16), line);
}

// Location icons, 40 x 40: bold shapes that stay readable at half size.
} // namespace

void iconOfficeShape(cairo_t* cr) {
    outlinedLine(cr, [cr] { roundRect(cr, 14, 5, 12, 10, 3); }, pal::woodPale, 2.5, 1.75);
    roundRect(cr, 3.5, 12, 33, 24, 5);
    fillStroke(cr, pal::blue, pal::ink, 3);
    cairo_move_to(cr, 4.5, 22);
    cairo_line_to(cr, 35.5, 22);
    stroke(cr, pal::ink, 2.5);
    roundRect(cr, 16, 18.5, 8, 7, 2);
    fillStroke(cr, pal::gold, pal::ink, 2);
}

void iconKitchenShape(cairo_t* cr) {
    // Steam.
    for (double sx : {15.0, 23.0}) {
        cairo_move_to(cr, sx, 11);
        cairo_curve_to(cr, sx - 4, 8, sx + 4, 5, sx, 2);
        stroke(cr, pal::ink, 2.5);
    }
    // Handle, then the cup over it, then the saucer.
    outlinedLine(cr, [cr] { circle(cr, 30, 23, 5.5); }, pal::white, 2.5);
    cairo_move_to(cr, 6, 14);
    cairo_line_to(cr, 32, 14);
    cairo_curve_to(cr, 32, 28, 28, 33, 19, 33);
    cairo_curve_to(cr, 10, 33, 6, 28, 6, 14);
    cairo_close_path(cr);
    fillStroke(cr, pal::cream, pal::ink, 3);
    cairo_rectangle(cr, 7.5, 18, 23, 5);
    fill(cr, pal::rose);
    ellipse(cr, 19, 35.5, 16, 3);
    fillStroke(cr, pal::pink, pal::ink, 2.5);
}

void iconMineShape(cairo_t* cr) {
    // The handle from bottom left to the head.
    outlinedLine(cr, [cr] {
        cairo_move_to(cr, 7, 34);
        cairo_line_to(cr, 26, 13);
    }, pal::wood, 4);
    // The head: a curved blade across the top of the handle.
    cairo_move_to(cr, 6, 12);
    cairo_curve_to(cr, 14, 2, 30, 1, 37, 10);
    cairo_curve_to(cr, 30, 7, 20, 8, 12, 16);
    cairo_close_path(cr);
    fillStroke(cr, pal::stone, pal::ink, 3);
    circle(cr, 24.5, 10, 3.2);
    fillStroke(cr, pal::pink, pal::ink, 2);
}

namespace {

// The arrow cursor, its tip on the top-left pixel.
void pointer(cairo_t* cr, int, int) {
    Points arrow{{2, 2}, {2, 31}, {9.5, 24.5}, {15, 37}, {21.5, 34}, {16, 22}, {26, 22}};
    polygon(cr, arrow);
    fillStroke(cr, pal::white, pal::ink, 3);
    // A lilac shade along the lower edge of the arrow head.
    polygon(cr, Points{{5, 24}, {9.5, 21}, {14, 31}, {12, 32}});
    fill(cr, pal::lilacMid);
}

// The grab cursor: a closed hand, its knuckles at the top-left where the
// hot spot is.
void grab(cairo_t* cr, int, int) {
    cairo_save(cr);
    cairo_translate(cr, 20, 21);
    cairo_rotate(cr, -0.35);
    // Palm.
    roundRect(cr, -13, -6, 26, 22, 9);
    fillStroke(cr, pal::white, pal::ink, 3);
    // Four curled fingers along the top.
    for (int i = 0; i < 4; ++i) {
        double fx = -13 + i * 6.5;
        roundRect(cr, fx, -14, 7, 12, 3.5);
        fillStroke(cr, pal::white, pal::ink, 2.5);
    }
    // Thumb folded over the palm.
    roundRect(cr, -16, -2, 13, 8, 4);
    fillStroke(cr, pal::white, pal::ink, 2.5);
    cairo_move_to(cr, 2, 10);
    cairo_line_to(cr, 9, 10);
    stroke(cr, pal::lilac, 2);
    cairo_restore(cr);
}

void handleDisc(cairo_t* cr) {
    circle(cr, 22, 22, 18.5);
    fillStroke(cr, pal::white, pal::ink, 3.5);
}

void arrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    polygon(cr, Points{{size, 0}, {-size * 0.6, -size * 0.8}, {-size * 0.6, size * 0.8}});
    fill(cr, pal::purple);
    cairo_restore(cr);
}

// Rotate handle: a circular arrow on a white disc.
void rotateHandle(cairo_t* cr, int, int) {
    handleDisc(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 22, 22, 10, kPi * 0.05, kPi * 1.55);
    stroke(cr, pal::purple, 4);
    // The head at the arc's end, pointing along its direction of travel.
    double a = kPi * 1.55;
    arrowHead(cr, 22 + 10 * std::cos(a), 22 + 10 * std::sin(a), a + kPi / 2, 6);
}

// Scale handle: a diagonal two-headed arrow on a white disc.
void scaleHandle(cairo_t* cr, int, int) {
    handleDisc(cr);
    cairo_move_to(cr, 15, 29);
    cairo_line_to(cr, 29, 15);
    stroke(cr, pal::purple, 4);
    arrowHead(cr, 31, 13, -kPi / 4, 6);
    arrowHead(cr, 13, 31, 3 * kPi / 4, 6);
}

// The lock over a locked menu item, 128 x 128: a pale veil over the whole
// square and a padlock in its upper part, leaving the bottom quarter to the
// area icon and the cost that the menu writes there.
void locked(cairo_t* cr, int, int) {
    roundRect(cr, 3, 3, 122, 122, 22);
    source(cr, pal::white, 0.62);
    cairo_fill_preserve(cr);
    source(cr, pal::inkSoft, 0.55);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Shackle.
    outlinedLine(cr, [cr] {
        cairo_arc(cr, 64, 40, 19, kPi, 2 * kPi);
        cairo_line_to(cr, 83, 50);
        cairo_move_to(cr, 45, 50);
        cairo_line_to(cr, 45, 40);
    }, pal::stone, 8, 3.5);
    // Body and keyhole.
    roundRect(cr, 34, 46, 60, 40, 10);
    fillStroke(cr, pal::gold, pal::ink, 5);
    roundRect(cr, 40, 51, 48, 9, 4.5);
    fill(cr, pal::white, 0.45);
    circle(cr, 64, 64, 5.5);
    fill(cr, pal::ink);
    polygon(cr, Points{{61, 66}, {67, 66}, {68.5, 77}, {59.5, 77}});
    fill(cr, pal::ink);
}

// The preloader's gem, 233 x 277: opaque body colour around a cut gem whose
// five facets are clear, so the progress bar behind shows through them.
void preloaderGemMask(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0;
    source(cr, hex(0xCBBFD2));
    cairo_paint(cr);
    // The outer outline, corners up, right, down and left, with edges that
    // bulge a little.
    const double top = 9, bottom = h - 9, left = 9, right = w - 9, bulge = 9;
    auto outer = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, top);
        cairo_curve_to(cr, cx + (right - cx) * 0.5 + bulge * 0.7, top + (cy - top) * 0.5 - bulge * 0.7,
                       cx + (right - cx) * 0.5 + bulge * 0.7, top + (cy - top) * 0.5 - bulge * 0.7, right, cy);
        cairo_curve_to(cr, cx + (right - cx) * 0.5 + bulge * 0.7, cy + (bottom - cy) * 0.5 + bulge * 0.7,
                       cx + (right - cx) * 0.5 + bulge * 0.7, cy + (bottom - cy) * 0.5 + bulge * 0.7, cx, bottom);
        cairo_curve_to(cr, cx - (cx - left) * 0.5 - bulge * 0.7, cy + (bottom - cy) * 0.5 + bulge * 0.7,
                       cx - (cx - left) * 0.5 - bulge * 0.7, cy + (bottom - cy) * 0.5 + bulge * 0.7, left, cy);
        cairo_curve_to(cr, cx - (cx - left) * 0.5 - bulge * 0.7, top + (cy - top) * 0.5 - bulge * 0.7,
                       cx - (cx - left) * 0.5 - bulge * 0.7, top + (cy - top) * 0.5 - bulge * 0.7, cx, top);
        cairo_close_path(cr);
    };
    outer();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    // The inner diamond and the lines joining it to the outer corners.
    const double itop = cy - 52, ibottom = cy + 52, ileft = cx - 46, iright = cx + 46;
    source(cr, grey(0));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 9);
    polygon(cr, Points{{cx, itop}, {iright, cy}, {cx, ibottom}, {ileft, cy}});
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, itop);
    cairo_move_to(cr, right, cy);
    cairo_line_to(cr, iright, cy);
    cairo_move_to(cr, cx, bottom);
    cairo_line_to(cr, cx, ibottom);
    cairo_move_to(cr, left, cy);
    cairo_line_to(cr, ileft, cy);
    cairo_stroke(cr);
    outer();
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
}

} // namespace

// Button sizes: the face of a LARGE button is 360 x 100 inside clear bands
// of 30 pixels above and below (see tools/assets/README.md).
constexpr int kLargeW = 360, kLargeH = 160, kLargeFaceY = 30, kLargeFaceH = 100;
constexpr int kSmallW = 210, kSmallH = 76;
constexpr int kMiniW = 72, kMiniH = 72;

std::vector<Picture> interfacePictures() {
    return {
        {"button-large.png", kLargeW, kLargeH,
         [](cairo_t* cr, int w, int) { buttonFace(cr, w, kLargeFaceY, kLargeFaceH, 28); }},
        {"button-small.png", kSmallW, kSmallH, [](cairo_t* cr, int w, int h) { buttonFace(cr, w, 0, h, 22); }},
        {"button-mini.png", kMiniW, kMiniH, [](cairo_t* cr, int w, int h) { buttonFace(cr, w, 0, h, 18); }},
        {"icon-office.png", 40, 40, [](cairo_t* cr, int, int) { iconOfficeShape(cr); }},
        {"icon-kitchen.png", 40, 40, [](cairo_t* cr, int, int) { iconKitchenShape(cr); }},
        {"icon-mine.png", 40, 40, [](cairo_t* cr, int, int) { iconMineShape(cr); }},
        {"pointer.png", 32, 40, pointer},
        {"grab.png", 40, 40, grab},
        {"rotate.png", 44, 44, rotateHandle},
        {"scale.png", 44, 44, scaleHandle},
        {"locked.png", 128, 128, locked},
        {"preloader-gem-mask.png", 233, 277, preloaderGemMask},
    };
}

} // namespace art
