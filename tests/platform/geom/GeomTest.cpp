/*
 * Checks the arithmetic of matrices, rectangles and colour transforms against values worked out by
 * hand. The order of composition matters most: a matrix's concat applies its argument after the
 * existing transform, while a colour transform's concat applies its argument before. Rectangles
 * include their left and top edges but not the right and bottom ones.
 */
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform;

namespace {

// Compares with a tolerance, since results built by division or trigonometry need not be exact in
// binary.
void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_NEAR(m.a, a, 1e-12);
    EXPECT_NEAR(m.b, b, 1e-12);
    EXPECT_NEAR(m.c, c, 1e-12);
    EXPECT_NEAR(m.d, d, 1e-12);
    EXPECT_NEAR(m.tx, tx, 1e-12);
    EXPECT_NEAR(m.ty, ty, 1e-12);
}

} // namespace

TEST(Matrix, TranslateScaleRotateApplyInOrder) {
    Matrix m;
    m.translate(10, 0);
    m.scale(2, 3);
    m.rotate(std::numbers::pi / 2);
    // (1, 1) -> (11, 1) -> (22, 3) -> rotated a quarter turn: (-3, 22)
    Point p = m.transformPoint({1, 1});
    EXPECT_NEAR(p.x, -3, 1e-9);
    EXPECT_NEAR(p.y, 22, 1e-9);
}

TEST(Matrix, ConcatAppliesArgumentAfterThis) {
    Matrix first(2, 0, 0, 2, 0, 0);
    Matrix second(1, 0, 0, 1, 5, 7);
    // The scale comes first, so the shift stays 5, 7; in the other order it would be doubled to
    // 10, 14.
    first.concat(second);
    expectMatrix(first, 2, 0, 0, 2, 5, 7);
}

TEST(Matrix, InvertUndoesTransform) {
    Matrix m(2, 1, -1, 3, 4, -5);
    Matrix inv = m;
    // The determinant is 2 * 3 - 1 * (-1) = 7, so an inverse exists.
    ASSERT_TRUE(inv.invert());
    Point p = inv.transformPoint(m.transformPoint({3.5, -2}));
    EXPECT_NEAR(p.x, 3.5, 1e-12);
    EXPECT_NEAR(p.y, -2, 1e-12);
}

TEST(Matrix, SingularInvertReportsFailure) {
    Matrix m(0, 0, 0, 0, 3, 4);
    EXPECT_FALSE(m.invert());
}

TEST(Matrix, GradientBoxFitsTheUnitGradient) {
    Matrix m;
    m.createGradientBox(200, 100, 0, 10, 20);
    // The gradient is 2 * 819.2 = 1638.4 units wide and centred on its origin, so the shift is the
    // centre of the box: 10 + 200 / 2 = 110 and 20 + 100 / 2 = 70.
    expectMatrix(m, 200 / 1638.4, 0, 0, 100 / 1638.4, 110, 70);
    // The gradient's end points -819.2 and 819.2 land on the box edges.
    EXPECT_NEAR(m.transformPoint({-819.2, 0}).x, 10, 1e-9);
    EXPECT_NEAR(m.transformPoint({819.2, 0}).x, 210, 1e-9);
}

TEST(Rectangle, IntersectionAndUnion) {
    Rectangle a(0, 0, 10, 10), b(5, 5, 10, 10), far(20, 20, 1, 1);
    EXPECT_EQ(a.intersection(b), Rectangle(5, 5, 5, 5));
    EXPECT_TRUE(a.intersection(far).isEmpty());
    EXPECT_FALSE(a.intersects(far));
    EXPECT_EQ(a.unionWith(b), Rectangle(0, 0, 15, 15));
    // An empty rectangle adds nothing to a union. Treated as a point at the origin, it would
    // stretch the result to (0, 0, 15, 15).
    EXPECT_EQ(Rectangle().unionWith(b), b);
    // Touching edges do not intersect.
    EXPECT_FALSE(a.intersects(Rectangle(10, 0, 5, 5)));
}

TEST(Rectangle, ContainsIsHalfOpen) {
    Rectangle r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_TRUE(r.contains(9.99, 9.99));
    EXPECT_FALSE(r.contains(10, 5));
    // 2 + 8 = 10, so a shared outer edge still counts as contained, although the point at x = 10
    // does not; a width of 9 reaches 11 and fails.
    EXPECT_TRUE(r.containsRect(Rectangle(2, 2, 8, 8)));
    EXPECT_FALSE(r.containsRect(Rectangle(2, 2, 9, 8)));
}

TEST(ColorTransform, ConcatAppliesSecondFirst) {
    ColorTransform outer(0.5, 1, 1, 1, 10, 0, 0, 0);
    ColorTransform inner(2, 1, 1, 0.5, 20, 0, 0, 8);
    outer.concat(inner);
    // red: (v * 2 + 20) * 0.5 + 10 = v + 20
    EXPECT_DOUBLE_EQ(outer.redMultiplier, 1);
    EXPECT_DOUBLE_EQ(outer.redOffset, 20);
    // alpha: (v * 0.5 + 8) * 1 + 0, so the inner values pass through unchanged.
    EXPECT_DOUBLE_EQ(outer.alphaMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(outer.alphaOffset, 8);
}

TEST(ColorTransform, ColorSetsSolidOffsets) {
    ColorTransform ct;
    ct.setColor(0x123456);
    EXPECT_EQ(ct.color(), 0x123456u);
    // A zero multiplier drops the source's red, whatever it was.
    EXPECT_EQ(ct.redMultiplier, 0);
    EXPECT_FALSE(ct.isIdentity());
}
