/*
 * Checks how a KtButton builds and maintains its caption. The label exists only once text is
 * given, in the constructor or through set_text. It sits at the button's position plus the offset
 * for the status, and status changes set its alpha to the button's alpha times a status factor. A
 * new graphic passes its width on to the label, and drawing passes on the button's cameras.
 */
#include "kite/ui/KtButton.h"

#include "kite/text/KtText.h"

#include "ButtonGameFixture.h"

using namespace kite;

namespace {

class KtButtonTest : public ButtonGameFixture {};

} // namespace

TEST_F(KtButtonTest, TheCaptionIsGreyDefaultFontSize8CentredThreePixelsDown) {
    auto button = make<KtButton>(100, 50, std::string("Go"));
    const auto& label = button->get_label();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->get_text(), "Go");
    EXPECT_EQ(button->get_text(), "Go");
    EXPECT_EQ(label->get_size(), 8);
    EXPECT_EQ(label->get_color() & 0xFFFFFF, 0x333333u);
    EXPECT_EQ(label->get_alignment(), "center");
    EXPECT_DOUBLE_EQ(label->get_fieldWidth(), 80);
    EXPECT_DOUBLE_EQ(label->get_x(), 100);
    EXPECT_DOUBLE_EQ(label->get_y(), 53);
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.8);
    EXPECT_EQ(label->scrollFactor, button->scrollFactor);
    struct Offset { double x, y; };
    // One offset per status, indexed by its value: normal, highlight, pressed. The pressed caption
    // sits one pixel lower; the normal offset of 3 gives the label's y of 50 + 3 = 53 checked
    // above.
    Offset expected[] = {{0, 3}, {0, 3}, {0, 4}};
    ASSERT_EQ(button->labelOffsets.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(button->labelOffsets[i]->get_x(), expected[i].x) << i;
        EXPECT_DOUBLE_EQ(button->labelOffsets[i]->get_y(), expected[i].y) << i;
    }
}

TEST_F(KtButtonTest, WithoutTextThereIsNoLabelUntilTextIsSet) {
    auto button = make<KtButton>(10, 20);
    EXPECT_FALSE(button->get_label());
    EXPECT_EQ(button->get_text(), "");
    button->set_alpha(0.5);
    button->set_text("Later");
    const auto& label = button->get_label();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->get_text(), "Later");
    EXPECT_DOUBLE_EQ(label->get_x(), 10);
    EXPECT_DOUBLE_EQ(label->get_y(), 23);
    EXPECT_EQ(label->get_size(), 8);
    // Made at the status factor alone; later changes multiply the button's alpha.
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.8);
    button->set_status(KtButton::PRESSED);
    // Button alpha 0.5 times the pressed factor 0.5.
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.25);
    button->set_text("Again");
    EXPECT_EQ(button->get_label(), label);
    EXPECT_EQ(label->get_text(), "Again");
}

TEST_F(KtButtonTest, AnotherGraphicWidensTheCaptionsFieldToTheButton) {
    auto button = make<KtButton>(0, 0, std::string("Wide"));
    // The default graphic gave the caption a field 80 wide; replacing it must resize both the
    // field and the label's own frame.
    button->makeGraphic(200, 50, 0xFF808080);
    const auto& label = button->get_label();
    EXPECT_DOUBLE_EQ(button->get_width(), 200);
    EXPECT_DOUBLE_EQ(label->get_fieldWidth(), 200);
    EXPECT_EQ(label->frameWidth, 200);
    EXPECT_DOUBLE_EQ(label->get_width(), 200);
}

TEST_F(KtButtonTest, DrawnTheButtonDrawsItsCaptionOnItsCameras) {
    auto button = add(make<KtButton>(100, 50, std::string("Go")));
    // The label gets its cameras while the button is drawn, so a frame has to run before the
    // comparison.
    frame();
    EXPECT_EQ(button->get_label()->get_cameras(), button->get_cameras());
}
