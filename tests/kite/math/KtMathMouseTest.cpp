#include "kite/math/KtMath.h"

#include "kite/KtCamera.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

#include "../ui/ButtonGameFixture.h"

using namespace kite;

namespace {

class KtMathMouseTest : public ButtonGameFixture {};

} // namespace

// Edges included; a null rectangle puts no limit on the mouse.
TEST_F(KtMathMouseTest, MouseInKtRectTakesTheScreenPositionWithItsEdges) {
    KtRect rect(100, 50, 20, 10);
    struct Case { double x, y; bool in; };
    for (Case c : {Case{100, 50, true}, Case{120, 60, true}, Case{110, 55, true}, Case{99, 55, false},
                   Case{121, 55, false}, Case{110, 61, false}, Case{110, 49, false}}) {
        moveTo(c.x, c.y);
        frame();
        EXPECT_EQ(KtMath::mouseInKtRect(false, &rect), c.in) << c.x << "," << c.y;
        EXPECT_TRUE(KtMath::mouseInKtRect(false, nullptr));
    }
    // World coordinates follow the camera's scroll; the screen ones do not.
    KtG::camera->scroll->set(100, 0);
    moveTo(10, 55);
    frame();
    EXPECT_FALSE(KtMath::mouseInKtRect(false, &rect));
    EXPECT_TRUE(KtMath::mouseInKtRect(true, &rect));
}
