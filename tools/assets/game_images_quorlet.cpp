// The creator's pictures: the quorlet's body, the eyes, mouths and other
// parts, the six gems and the creator's backdrop tile.
//
// The body, the gems and the light areas of the parts are near white in
// neutral greys: the game tints them by multiplying with the body's random
// colour or the colour picker's. Outlines and pupils are dark and stay dark
// under any tint. Every part is fully opaque inside its outline, because the
// creator picks a part only by a pixel of alpha 255.

#include "game_art.h"

namespace art {

namespace {

// A stroke is centred on its path, so half of this width, 3 pixels, falls outside the shape.
// Coordinates must leave that margin inside the picture: the top hat's brim starts at x 6 and is
// inked from x 3.
constexpr double kLine = 6;

// The body, 420 x 460: a soft gumdrop with two feet and two small arms.
void body(cairo_t* cr, int, int) {
    // Rebuilds the path on demand, because clipping and stroking consume it and cairo_save does
    // not keep a copy of it.
    auto shape = [cr] {
        cairo_new_path(cr);
        cairo_move_to(cr, 210, 14);
        cairo_curve_to(cr, 330, 14, 392, 118, 394, 248);
        cairo_curve_to(cr, 396, 368, 326, 420, 210, 420);
        cairo_curve_to(cr, 94, 420, 24, 368, 26, 248);
        cairo_curve_to(cr, 28, 118, 90, 14, 210, 14);
        cairo_close_path(cr);
    };
    const Rgb fillC = grey(0.99), shadeC = grey(0.88);
    // Arms and feet behind the body.
    for (double side : {-1.0, 1.0}) {
        // The ellipse is built under the turned matrix but stroked after the restore, since a path
        // outlives cairo_restore. The opposite signs of the angle mirror the arms, the lower ends
        // swinging outwards.
        cairo_save(cr);
        cairo_translate(cr, 210 + side * 178, 300);
        cairo_rotate(cr, side * -0.5);
        ellipse(cr, 0, 0, 26, 40);
        cairo_restore(cr);
        fillStroke(cr, fillC, pal::ink, 8);
        ellipse(cr, 210 + side * 78, 426, 58, 28);
        fillStroke(cr, shadeC, pal::ink, 8);
    }
    shape();
    source(cr, fillC);
    // The path is kept here because the clip below takes it over as the limit for the shading.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Shade along the bottom and the right, a highlight at the top left.
    ellipse(cr, 250, 470, 240, 150);
    fill(cr, shadeC);
    ellipse(cr, 150, 110, 62, 38);
    fill(cr, grey(1));
    ellipse(cr, 118, 160, 14, 14);
    fill(cr, grey(1));
    cairo_restore(cr);
    // The outline comes after the restore: under the clip its outer half would be cut off, and
    // drawn before the shading its inner half would be painted over.
    shape();
    stroke(cr, pal::ink, 8);
}

// ----- eyes (each picture is a pair) -----

void eyeBasic(cairo_t* cr, int, int) {
    // The eyes mirror each other around x 100, the middle of the picture, but the offsets inside
    // them do not change sign, so both look the same way and catch the light on the same side.
    for (double cx : {48.0, 152.0}) {
        ellipse(cr, cx, 48, 40, 43);
        fillStroke(cr, grey(1), pal::ink, kLine);
        circle(cr, cx + 5, 55, 25);
        fillStroke(cr, grey(0.86), pal::ink, 4);
        circle(cr, cx + 6, 57, 14);
        fill(cr, pal::ink);
        circle(cr, cx - 2, 47, 7);
        fill(cr, grey(1));
    }
}

void eyeDot(cairo_t* cr, int, int) {
    for (double cx : {32.0, 128.0}) {
        circle(cr, cx, 28, 24);
        fill(cr, pal::ink);
        circle(cr, cx - 8, 20, 7.5);
        fill(cr, grey(1));
        circle(cr, cx + 9, 35, 3.5);
        fill(cr, grey(1));
    }
}

void eyeDash(cairo_t* cr, int, int) {
    for (double x : {6.0, 122.0}) {
        // The radius is half of the height 22, which makes both ends full half circles.
        roundRect(cr, x, 7, 72, 22, 11);
        fill(cr, pal::ink);
    }
}

void eyeUwu(cairo_t* cr, int, int) {
    for (double cx : {46.0, 154.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 34, 14);
        // A curve with both inner control points at y 70 and its ends at 14 reaches three quarters
        // of the way, 14 + 0.75 * 56 = 56. With half of the line width it ends at 62.5, just
        // inside the height of 64.
        cairo_curve_to(cr, cx - 34, 70, cx + 34, 70, cx + 34, 14);
        stroke(cr, pal::ink, 13);
    }
}

void eyeNeko(cairo_t* cr, int, int) {
    for (int i = 0; i < 2; ++i) {
        // Opposite tilts slant the pair: with y pointing down a positive angle turns clockwise, so
        // the inner corner of each eye drops by about 48 * sin(0.12), or 6 pixels.
        double cx = i == 0 ? 54 : 166, tilt = i == 0 ? 0.12 : -0.12;
        cairo_save(cr);
        cairo_translate(cr, cx, 50);
        cairo_rotate(cr, tilt);
        auto lens = [cr] {
            cairo_new_path(cr);
            cairo_move_to(cr, -48, 0);
            cairo_curve_to(cr, -24, -46, 24, -46, 48, 0);
            cairo_curve_to(cr, 24, 46, -24, 46, -48, 0);
            cairo_close_path(cr);
        };
        lens();
        fillStroke(cr, hex(0xFFF4C4), pal::ink, kLine);
        lens();
        // This inner save holds just the clip, so its restore lifts the clip and leaves the eye's
        // position and tilt in force. The slit is 40 high on each side of the centre while the
        // lens reaches about 34.5, so the clip shapes its ends.
        cairo_save(cr);
        cairo_clip(cr);
        ellipse(cr, 0, 0, 9, 40);
        fill(cr, pal::ink);
        cairo_restore(cr);
        circle(cr, -15, -10, 6);
        fill(cr, grey(1));
        cairo_restore(cr);
    }
}

void eyePlush(cairo_t* cr, int, int) {
    for (double cx : {48.0, 152.0}) {
        circle(cr, cx, 45, 40);
        fillStroke(cr, grey(0.90), pal::ink, kLine);
        circle(cr, cx, 45, 30);
        stroke(cr, grey(0.72), 5);
        // Four thread holes with a cross stitch through them.
        cairo_move_to(cr, cx - 11, 34);
        cairo_line_to(cr, cx + 11, 56);
        cairo_move_to(cr, cx + 11, 34);
        cairo_line_to(cr, cx - 11, 56);
        stroke(cr, pal::ink, 5);
        for (double dx : {-11.0, 11.0})
            for (double dy : {-11.0, 11.0}) {
                // The holes sit on the ends of the stitches: 45 - 11 = 34 and 45 + 11 = 56.
                circle(cr, cx + dx, 45 + dy, 5);
                fill(cr, pal::ink);
            }
        ellipse(cr, cx - 18, 26, 9, 6);
        fill(cr, grey(1));
    }
}

// ----- mouths -----

const Rgb kMouthInside = hex(0x6A3350);

// A "w": two dips from x0 to xm and from xm to x1, `depth` below the ends.
void wLine(cairo_t* cr, double x0, double xm, double x1, double yEnds, double yMid, double depth, double width) {
    // Each half is scaled by its own length, so the middle point need not lie halfway between the
    // ends.
    const double l = xm - x0, r = x1 - xm;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, yEnds);
    // `depth` places the control points; the line itself sinks about three quarters as far. For
    // mouthUwu the control points are at 12 + 36 = 48 and the curve bottoms out near y 40. The
    // halves meet at xm in a point, not a smooth bend.
    cairo_curve_to(cr, x0 + 0.1 * l, yEnds + depth, xm - 0.2 * l, yEnds + depth, xm, yMid);
    cairo_curve_to(cr, xm + 0.2 * r, yEnds + depth, x1 - 0.1 * r, yEnds + depth, x1, yEnds);
    stroke(cr, pal::ink, width);
}
const Rgb kTongue = hex(0xFFC2D2);

// Works in the order the other open mouths follow too: the dark inside, then the details clipped
// to the shape, then the outline without the clip. The shape is built anew for each step because
// filling, clipping and stroking each use it up.
void mouthV(cairo_t* cr, int, int) {
    auto shape = [cr] { polygon(cr, Points{{10, 10}, {100, 10}, {55, 64}}); };
    shape();
    fill(cr, kMouthInside);
    shape();
    cairo_save(cr);
    cairo_clip(cr);
    // Wider than the narrowing triangle at this height, so the clip trims the tongue to the
    // mouth's tip.
    ellipse(cr, 55, 54, 22, 13);
    fill(cr, kTongue);
    cairo_restore(cr);
    shape();
    stroke(cr, pal::ink, kLine);
}

void mouthUwu(cairo_t* cr, int, int) {
    wLine(cr, 10, 65, 120, 12, 18, 36, 11);
}

void mouthAhhh(cairo_t* cr, int, int) {
    ellipse(cr, 55, 62, 44, 52);
    fill(cr, kMouthInside);
    ellipse(cr, 55, 62, 44, 52);
    cairo_save(cr);
    cairo_clip(cr);
    // The mouth ends at y 114, so the clip leaves just the top of the tongue. In the same way the
    // teeth below start above the mouth's top at y 10 and show their lower edge.
    ellipse(cr, 55, 112, 38, 28);
    fill(cr, kTongue);
    roundRect(cr, 20, 4, 70, 20, 8);
    fill(cr, grey(1));
    cairo_restore(cr);
    ellipse(cr, 55, 62, 44, 52);
    stroke(cr, pal::ink, kLine);
}

void mouthNeko(cairo_t* cr, int, int) {
    // Two fangs under the corners of the cat mouth.
    // Their tops hide under the mouth's line; only the two sides are drawn.
    for (double fx : {42.0, 108.0}) {
        polygon(cr, Points{{fx - 11, 38}, {fx + 11, 38}, {fx, 70}});
        fill(cr, grey(1));
        cairo_move_to(cr, fx - 11, 38);
        cairo_line_to(cr, fx, 70);
        cairo_line_to(cr, fx + 11, 38);
        stroke(cr, pal::ink, 4);
    }
    // Drawn after the fangs to cover their open tops: the curve bottoms out near y 43 and is 10
    // wide, so around there it inks y 38 to 48, over the tops at y 38.
    wLine(cr, 12, 75, 138, 14, 16, 38, 10);
}

void mouthChump(cairo_t* cr, int, int) {
    auto shape = [cr] {
        cairo_new_path(cr);
        cairo_move_to(cr, 10, 12);
        cairo_line_to(cr, 140, 12);
        cairo_curve_to(cr, 140, 66, 110, 84, 75, 84);
        cairo_curve_to(cr, 40, 84, 10, 66, 10, 12);
        cairo_close_path(cr);
    };
    shape();
    fill(cr, kMouthInside);
    shape();
    cairo_save(cr);
    cairo_clip(cr);
    ellipse(cr, 75, 90, 40, 22);
    fill(cr, kTongue);
    // Both teeth start at y 4, above the lip at y 12, so the clip removes their upper edges and
    // round corners. They stand 2 pixels apart with 2 pixels of outline outside each, which merges
    // the two edges into one dark line in the middle.
    roundRect(cr, 47, 4, 27, 40, 6);
    fillStroke(cr, grey(1), pal::ink, 4);
    roundRect(cr, 76, 4, 27, 40, 6);
    fillStroke(cr, grey(1), pal::ink, 4);
    cairo_restore(cr);
    shape();
    stroke(cr, pal::ink, kLine);
}

void mouthGoofy(cairo_t* cr, int, int) {
    auto smile = [cr] {
        cairo_new_path(cr);
        cairo_move_to(cr, 10, 18);
        cairo_curve_to(cr, 60, 32, 120, 32, 170, 18);
        cairo_curve_to(cr, 160, 74, 124, 86, 90, 86);
        cairo_curve_to(cr, 56, 86, 20, 74, 10, 18);
        cairo_close_path(cr);
    };
    smile();
    fill(cr, kMouthInside);
    // One front tooth.
    smile();
    cairo_save(cr);
    cairo_clip(cr);
    // The lip sags to about y 28 here, so the tooth starts well above it and the clip gives it the
    // lip's curve as its top.
    roundRect(cr, 58, 16, 28, 26, 6);
    fillStroke(cr, grey(1), pal::ink, 4);
    cairo_restore(cr);
    smile();
    stroke(cr, pal::ink, kLine);
    // The tongue hangs out over the lower lip at the right.
    cairo_new_path(cr);
    // Comes after the mouth's outline and outside the clip; otherwise the lip would cross the
    // tongue, or the part below the mouth would be cut away.
    cairo_move_to(cr, 104, 66);
    cairo_curve_to(cr, 104, 112, 152, 112, 152, 66);
    cairo_close_path(cr);
    fillStroke(cr, kTongue, pal::ink, kLine);
    cairo_move_to(cr, 128, 72);
    cairo_line_to(cr, 128, 92);
    stroke(cr, hex(0xE88AA4), 4);
}

// ----- other parts -----

void accBlush(cairo_t* cr, int, int) {
    const Rgb line = hex(0xEE8AA8);
    for (double cx : {62.0, 238.0}) {
        ellipse(cr, cx, 32, 52, 25);
        fillStroke(cr, hex(0xFFC4D4), line, 3);
        // The three slanted dashes collect in one path and are stroked together after the loop.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, cx + k * 20 + 5, 20);
            cairo_line_to(cr, cx + k * 20 - 5, 44);
        }
        stroke(cr, line, 4);
    }
}

void accTopHat(cairo_t* cr, int, int) {
    const Rgb hat = grey(0.93), shade = grey(0.80);
    // The hat is built from back to front: the brim, the crown standing on it, the lid, then the
    // heart on the band.
    ellipse(cr, 110, 164, 104, 21);
    fillStroke(cr, shade, pal::ink, kLine);
    auto crown = [cr] {
        cairo_new_path(cr);
        cairo_move_to(cr, 52, 26);
        cairo_line_to(cr, 168, 26);
        cairo_line_to(cr, 162, 162);
        cairo_curve_to(cr, 130, 172, 90, 172, 58, 162);
        cairo_close_path(cr);
    };
    crown();
    fill(cr, hat);
    crown();
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 40, 118, 140, 30);
    fill(cr, pal::pink);
    // These areas are opaque and overlap, so their order shows: the shade covers the band from x
    // 138 on.
    cairo_rectangle(cr, 138, 20, 40, 160);
    fill(cr, shade);
    cairo_rectangle(cr, 70, 34, 14, 78);
    fill(cr, grey(1));
    cairo_restore(cr);
    crown();
    stroke(cr, pal::ink, kLine);
    // The lid spans x 52 to 168 at y 26, exactly the crown's upper corners, and so hides the
    // crown's straight top edge.
    ellipse(cr, 110, 26, 58, 13);
    fillStroke(cr, grey(0.97), pal::ink, kLine);
    heart(cr, 110, 121, 26, 24);
    fillStroke(cr, grey(1), pal::ink, 3);
}

void accBlob(cairo_t* cr, int, int) {
    // The stalk goes first so that the ball hides its upper end: it stops at y 72, while the ball
    // reaches down to about y 81. Its ink is 8 + 2 * 5 = 18 wide under a light core of 8.
    outlinedLine(cr, [cr] {
        cairo_move_to(cr, 62, 156);
        cairo_curve_to(cr, 56, 124, 70, 100, 60, 72);
    }, grey(0.95), 8, 5);
    // A wobbly ball on top.
    cairo_new_path(cr);
    const int n = 80;
    // The last step repeats the first angle one full turn later, which brings the line back to its
    // start.
    for (int i = 0; i <= n; ++i) {
        double a = 2 * kPi * i / n;
        // The radius swings between 35.5 and 40.5. The factor of the angle must stay a whole
        // number, or the two ends of the outline would not meet.
        double r = 38 + 2.5 * std::sin(3 * a + 0.6);
        double x = 60 + r * std::cos(a), y = 46 + r * std::sin(a) * 0.92;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    fillStroke(cr, grey(0.97), pal::ink, kLine);
    ellipse(cr, 46, 32, 12, 8);
    fill(cr, grey(1));
    ellipse(cr, 72, 64, 18, 10);
    fill(cr, grey(0.86));
}

void accHalo(cairo_t* cr, int, int) {
    // Both ellipses run in the same direction, so the winding rule would fill the hole as well;
    // even-odd leaves it transparent. The rule stays set on the context until it is put back
    // below.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ellipse(cr, 120, 40, 112, 33);
    ellipse(cr, 120, 40, 80, 17);
    fillStroke(cr, hex(0xFFF1B0), pal::ink, kLine);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 120, 40);
    // The highlight runs along the middle of the ring: (112 + 80) / 2 = 96 and (33 + 17) / 2 = 25.
    // The scale is undone before the stroke, which would otherwise be stretched with it.
    cairo_scale(cr, 96, 25);
    cairo_arc(cr, 0, 0, 1, kPi * 1.1, kPi * 1.45);
    cairo_restore(cr);
    stroke(cr, grey(1), 6);
}

void accAngy(cairo_t* cr, int, int) {
    // Four bent strokes around the centre, the cartoon sign of a temper.
    const Rgb red = hex(0xFF9C9C);
    for (int q = 0; q < 4; ++q) {
        cairo_save(cr);
        cairo_translate(cr, 55, 55);
        // One mark in the upper right quarter is repeated in quarter turns around the centre of
        // the picture. Its ends lie 44 from the centre and the inked round caps add 10, which
        // stays within the 55 available.
        cairo_rotate(cr, q * kPi / 2);
        outlinedLine(cr, [cr] {
            cairo_move_to(cr, 12, -44);
            cairo_curve_to(cr, 10, -22, 22, -12, 44, -12);
        }, red, 9, 5.5);
        cairo_restore(cr);
    }
}

void accNekoEars(cairo_t* cr, int, int) {
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        if (side == 1) {
            // Mirrors the second ear across the picture, x becoming 380 - x, so both come from the
            // same coordinates.
            cairo_translate(cr, 380, 0);
            cairo_scale(cr, -1, 1);
        }
        // Narrows and lowers the ear as `s` falls below 1, with the base staying at y 144. For
        // 0.55 the left corner moves from 20 to 38 and the tip from y 12 to 34.5, which gives the
        // inner ear.
        auto ear = [cr](double s) {
            cairo_new_path(cr);
            cairo_move_to(cr, 20 + 40 * (1 - s), 144);
            cairo_curve_to(cr, 34, 96, 48 + 10 * (1 - s), 40 + 40 * (1 - s), 70, 12 + 50 * (1 - s));
            cairo_curve_to(cr, 100, 40 + 40 * (1 - s), 136 - 10 * (1 - s), 90, 150 - 34 * (1 - s), 144);
            cairo_close_path(cr);
        };
        ear(1);
        fillStroke(cr, grey(0.97), pal::ink, 7);
        ear(0.55);
        fill(cr, hex(0xFFC8D8));
        cairo_restore(cr);
    }
}

// ----- gems -----

// A faceted gem: the outer outline `outer`, an inner table `inner` with as
// many corners, and the quadrilateral facets between them shaded by their
// direction against a light from the top left.
void facetedGem(cairo_t* cr, const Points& outer, const Points& inner) {
    // The corners are paired by index, so `inner` needs at least as many as `outer`, in the same
    // order and from the same starting corner; otherwise the facets would cross or the reads run
    // past its end.
    const size_t n = outer.size();
    double cx = 0, cy = 0;
    for (auto& p : inner) {
        cx += p.first;
        cy += p.second;
    }
    cx /= n;
    cy /= n;
    // Negative angles point up because y grows downwards; this one points up and to the left.
    const double light = -kPi * 0.72;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        double mx = (outer[i].first + outer[j].first) / 2 - cx, my = (outer[i].second + outer[j].second) / 2 - cy;
        // Ranges from 0.73 facing away from the light to 0.99 facing it. The diamond's upper left
        // facet lies at about -2.30 radians against the light's -2.26 and gets 0.99. The cosine
        // repeats with each turn, so the jump in atan2 at pi does no harm.
        double shade = 0.86 + 0.13 * std::cos(std::atan2(my, mx) - light);
        polygon(cr, Points{outer[i], outer[j], inner[j], inner[i]});
        fill(cr, grey(shade));
    }
    polygon(cr, inner);
    fill(cr, grey(1));
    // Facet edges, then the outline over everything.
    for (size_t i = 0; i < n; ++i) {
        // These separate lines stay in the path, and the inner polygon joins them as a sub-path of
        // its own, so one stroke draws all the inner edges. The outline then covers their outer
        // ends.
        cairo_move_to(cr, outer[i].first, outer[i].second);
        cairo_line_to(cr, inner[i].first, inner[i].second);
    }
    polygon(cr, inner);
    stroke(cr, pal::inkSoft, 3.5);
    polygon(cr, outer);
    stroke(cr, pal::ink, kLine);
}

void sparkle(cairo_t* cr, double x, double y, double r) {
    polygon(cr, starPoints(x, y, r, r * 0.28, 4, -kPi / 2));
    fill(cr, grey(1));
}

// Keeps the number and order of the points, as facetedGem needs. With 0.46 the diamond's top
// corner goes from y 8 to 95 - 87 * 0.46, about 55.
Points scaleTowards(const Points& pts, double cx, double cy, double f) {
    Points out;
    for (auto& p : pts) out.emplace_back(cx + (p.first - cx) * f, cy + (p.second - cy) * f);
    return out;
}

void gemDiamond(cairo_t* cr, int, int) {
    Points outer{{85, 8}, {162, 95}, {85, 182}, {8, 95}};
    facetedGem(cr, outer, scaleTowards(outer, 85, 95, 0.46));
    sparkle(cr, 70, 78, 12);
}

void gemTriangle(cairo_t* cr, int, int) {
    Points outer{{85, 8}, {163, 146}, {7, 146}};
    facetedGem(cr, outer, scaleTowards(outer, 85, 102, 0.45));
    sparkle(cr, 74, 92, 11);
}

void gemPentagon(cairo_t* cr, int, int) {
    Points outer = regular(85, 88, 81, 5, -kPi / 2);
    facetedGem(cr, outer, scaleTowards(outer, 85, 88, 0.5));
    sparkle(cr, 70, 74, 12);
}

void gemHexagon(cairo_t* cr, int, int) {
    // Rotation 0 puts corners at the far left and right, x 5 and 165, with flat edges above and
    // below. The vertical factor 0.9 flattens the gem to about y 14 to 138.
    Points outer = regular(85, 76, 80, 6, 0, 1, 0.9);
    facetedGem(cr, outer, scaleTowards(outer, 85, 76, 0.5));
    sparkle(cr, 68, 62, 12);
}

void gemStar(cairo_t* cr, int, int) {
    const double cx = 85, cy = 90;
    Points pts = starPoints(cx, cy, 82, 36, 5, -kPi / 2);
    // The light and the shade formula repeat those in facetedGem and must change together with
    // them if the gems are to look lit alike. The star has no table: its ten facets meet in the
    // centre.
    const double light = -kPi * 0.72;
    for (size_t i = 0; i < pts.size(); ++i) {
        size_t j = (i + 1) % pts.size();
        double mx = (pts[i].first + pts[j].first) / 2 - cx, my = (pts[i].second + pts[j].second) / 2 - cy;
        double shade = 0.86 + 0.13 * std::cos(std::atan2(my, mx) - light);
        polygon(cr, Points{{cx, cy}, pts[i], pts[j]});
        fill(cr, grey(shade));
    }
    // Even indices are the outer tips, so the ridges run from the centre to the five points and
    // skip the notches.
    for (size_t i = 0; i < pts.size(); i += 2) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, pts[i].first, pts[i].second);
    }
    stroke(cr, pal::inkSoft, 3.5);
    polygon(cr, pts);
    stroke(cr, pal::ink, kLine);
    sparkle(cr, 72, 70, 11);
}

void gemHeart(cairo_t* cr, int, int) {
    heart(cr, 85, 12, 156, 134);
    fill(cr, grey(0.84));
    heart(cr, 85, 12, 156, 134);
    cairo_save(cr);
    cairo_clip(cr);
    // The left half in the light, an inner heart as the table.
    cairo_rectangle(cr, 0, 0, 85, 160);
    fill(cr, grey(0.94));
    // Darkens the lower right over the base grey, which leaves three tones: 0.94 on the left, 0.84
    // at the upper right and 0.76 below it.
    cairo_rectangle(cr, 85, 100, 85, 60);
    fill(cr, grey(0.76));
    cairo_restore(cr);
    heart(cr, 85, 42, 84, 72);
    fill(cr, grey(1));
    cairo_move_to(cr, 85, 32);
    cairo_line_to(cr, 85, 146);
    heart(cr, 85, 42, 84, 72);
    stroke(cr, pal::inkSoft, 3.5);
    heart(cr, 85, 12, 156, 134);
    stroke(cr, pal::ink, kLine);
    sparkle(cr, 60, 60, 11);
}

// The creator's backdrop tile, 256 x 256, seamless on both axes: pale lilac
// with staggered dots and small sparkles.
void createBackdrop(cairo_t* cr, int w, int h) {
    source(cr, pal::lilacPale);
    cairo_paint(cr);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double x = 32 + col * 64 + (row % 2 ? 32 : 0), y = 32 + row * 64;
            for (int ox = -1; ox <= 1; ++ox)
                for (int oy = -1; oy <= 1; ++oy) {
                    // Draws the dot again one tile away in each direction, so whatever crosses an
                    // edge reappears at the opposite one. In odd rows the last dot is centred on x
                    // 32 + 192 + 32 = 256; its copy at x 0 supplies the other half.
                    circle(cr, x + ox * w, y + oy * h, 11);
                    fill(cr, pal::lilacMid);
                }
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Puts the sparkles on the dots' rows, halfway between neighbouring dots: even rows
            // have dots at 32 and 96 and a sparkle place at 64.
            double x = 64 + col * 64 + (row % 2 ? 32 : 0), y = 64 + row * 64 - 32;
            if (x >= w) x -= w;
            // Keeps every second place, like a chessboard. The ones left are at x 64 and 192 in
            // even rows and at 160 and 32 in odd rows, clear of the edges by more than their
            // radius of 7, so they need no copies.
            if ((row + col) % 2) continue;
            polygon(cr, starPoints(x, y, 7, 2, 4, -kPi / 2));
            fill(cr, grey(1), 0.9);
        }
    }
}

} // namespace

// The sizes here set the surface and do not scale the drawing: the painters of the body, parts and
// gems ignore them and use fixed coordinates, so a new size means reworking the painter too. The
// backdrop uses its size for wrapping, but its grid of 4 by 4 steps of 64 is fixed to 256.
std::vector<Picture> quorletPictures() {
    return {
        {"quorlet-1.png", 420, 460, body},
        {"eye-1.png", 200, 96, eyeBasic},
        {"eye-2.png", 160, 56, eyeDot},
        {"eye-3.png", 200, 36, eyeDash},
        {"eye-4.png", 200, 64, eyeUwu},
        {"eye-5.png", 220, 100, eyeNeko},
        {"eye-6.png", 200, 90, eyePlush},
        {"mouth-1.png", 110, 74, mouthV},
        {"mouth-2.png", 130, 56, mouthUwu},
        {"mouth-3.png", 110, 120, mouthAhhh},
        {"mouth-4.png", 150, 76, mouthNeko},
        {"mouth-5.png", 150, 90, mouthChump},
        {"mouth-6.png", 180, 112, mouthGoofy},
        {"acc-1.png", 300, 64, accBlush},
        {"acc-2.png", 220, 192, accTopHat},
        {"acc-3.png", 120, 160, accBlob},
        {"acc-4.png", 240, 80, accHalo},
        {"acc-5.png", 110, 110, accAngy},
        {"acc-6.png", 380, 150, accNekoEars},
        {"gem-1.png", 170, 190, gemDiamond},
        {"gem-2.png", 170, 154, gemTriangle},
        {"gem-3.png", 170, 166, gemPentagon},
        {"gem-4.png", 170, 152, gemHexagon},
        {"gem-5.png", 170, 166, gemStar},
        {"gem-6.png", 170, 150, gemHeart},
        {"create-bg.png", 256, 256, createBackdrop},
    };
}

} // namespace art
