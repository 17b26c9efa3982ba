/*
 * Checks the game button through its public state alone, without reading pixels: its image and
 * size, its tint, where its caption sits, and how a click counts and sounds. Tests either build a
 * button and inspect it at once, or put it into the running state with add, then move the pointer,
 * press and release with frames in between. The callback given to the button reports clicks, and
 * the sounds are found in the front end's shared list, KtG::sound.
 */
#include "game/ui/Button.h"

#include "game/AssetKeys.h"
#include "kite/sound/KtSound.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"

#include "kite/ui/ButtonGameFixture.h"

#include <string>

using namespace kite;
using ui::Button;
using ui::ButtonType;

namespace {

class GameButtonTest : public ButtonGameFixture {
protected:
    int clicks = 0;
    // The button only exists here. It gets no input until a test hands it to add. Its callback
    // holds this, so clicks land in the fixture's own counter.
    std::shared_ptr<Button> make(ButtonType type, const std::string& text = "Create Quorlet") {
        return kite::make<Button>(text, type, [this] { ++clicks; });
    }
    // Alpha and the four offsets must stay neutral, so the tint is a pure multiplication of the
    // colour channels.
    static void expectTransform(const Button& b, double r, double g, double bl) {
        const auto& t = *b.colorTransform;
        EXPECT_DOUBLE_EQ(t.redMultiplier, r);
        EXPECT_DOUBLE_EQ(t.greenMultiplier, g);
        EXPECT_DOUBLE_EQ(t.blueMultiplier, bl);
        EXPECT_DOUBLE_EQ(t.alphaMultiplier, 1);
        EXPECT_DOUBLE_EQ(t.redOffset, 0);
        EXPECT_DOUBLE_EQ(t.greenOffset, 0);
        EXPECT_DOUBLE_EQ(t.blueOffset, 0);
        EXPECT_DOUBLE_EQ(t.alphaOffset, 0);
    }
    // Sounds of the front end's list that play "ui_button".
    int playingClicks() {
        // Counts whatever is playing, without looking at the asset, so the number means clicks
        // only while a test starts no other sound. Entries of the list may be null.
        int n = 0;
        for (const auto& s : KtG::sound->get_list()->members)
            if (s && s->get_playing()) ++n;
        return n;
    }
    // Aims at the middle: a small button at (100, 100) is pressed at (205, 138). The frames after
    // the move and after the press let the button pass through its states. No frame follows the
    // release, because onClick already runs within up().
    void clickAt(const Button& b) {
        moveTo(b.get_x() + b.get_width() / 2, b.get_y() + b.get_height() / 2);
        frame();
        down();
        frame();
        up();
    }
};

struct ButtonTypeCase {
    ButtonType type;
    const char* graphic;
    int width, height;
};
const ButtonTypeCase kTypes[] = {{ButtonType::LARGE, game::AssetKeys::BUTTON_LARGE, 360, 160},
                           {ButtonType::SMALL, game::AssetKeys::BUTTON_SMALL, 210, 76},
                           {ButtonType::MINI, game::AssetKeys::BUTTON_MINI, 72, 72}};

} // namespace

TEST_F(GameButtonTest, EachTypeIsAsLargeAsItsImageGreenWithItsCaptionCentred) {
    for (const auto& c : kTypes) {
        SCOPED_TRACE(c.graphic);
        EXPECT_EQ(Button::getTypeGraphic(c.type), std::optional<std::string>(c.graphic));
        auto b = make(c.type, "<");
        EXPECT_EQ(b->type, c.type);
        EXPECT_EQ(b->sound, "assets/sounds/ui_button.ogg");
        EXPECT_DOUBLE_EQ(b->get_width(), c.width);
        EXPECT_DOUBLE_EQ(b->get_height(), c.height);
        EXPECT_EQ(b->get_numFrames(), 1);
        expectTransform(*b, 0, 1, 0);
        EXPECT_EQ(b->get_color(), 0x00FF00u);
        const auto& label = b->get_label();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->get_size(), 50);
        EXPECT_EQ(label->get_font(), std::optional<std::string>("Comic Neue")); // the family of the game font
        EXPECT_EQ(label->get_color() & 0xFFFFFF, 0u);
        EXPECT_EQ(label->get_alignment(), "center");
        EXPECT_DOUBLE_EQ(label->get_fieldWidth(), c.width);
        EXPECT_FALSE(label->useColorTransform && label->colorTransform->greenMultiplier != 1); // never tinted
        // The caption's top edge when centred: on the 160 high button a label 60 high would start
        // at 80 - 30 = 50. Each status has to use this same offset, so the caption doesn't shift
        // between them.
        double y = c.height * 0.5 - label->get_height() * 0.5;
        for (auto* offset : b->labelOffsets) {
            EXPECT_DOUBLE_EQ(offset->get_x(), 0);
            EXPECT_DOUBLE_EQ(offset->get_y(), y);
        }
        b->setPosition(100, 200);
        EXPECT_DOUBLE_EQ(label->get_x(), 100);
        EXPECT_DOUBLE_EQ(label->get_y(), std::floor(200.0) + y);
    }
    // A value outside the three types yields no graphic instead of falling back to one of them.
    EXPECT_EQ(Button::getTypeGraphic(static_cast<ButtonType>(7)), std::nullopt);
}

TEST_F(GameButtonTest, RedAndBackToGreenRestoresTheConstructionTransform) {
    auto b = make(ButtonType::SMALL, "Release");
    b->setMode(false);
    expectTransform(*b, 1, 0, 0);
    EXPECT_EQ(b->get_color(), 0xFF0000u);
    b->setMode(true);
    expectTransform(*b, 0, 1, 0);
    EXPECT_EQ(b->get_color(), 0x00FF00u);
}

TEST_F(GameButtonTest, TheLabelStaysAtItsHeightWhenPressed) {
    auto b = add(make(ButtonType::LARGE));
    b->setPosition(400, 300);
    double y = b->get_label()->get_y();
    // The large button covers 400 to 760 across and 300 to 460 down, so this point is inside it.
    moveTo(450, 350);
    frame();
    down();
    frame();
    ASSERT_EQ(b->get_status(), Button::PRESSED);
    // Setting the same position again places the label anew, this time with the offset for the
    // pressed status.
    b->setPosition(400, 300);
    EXPECT_DOUBLE_EQ(b->get_label()->get_y(), y);
    EXPECT_DOUBLE_EQ(b->get_label()->get_alpha(), 0.5);
}

// The click sound starts before onClick runs, persists through the state
// switch that onClick asks for, and each click has a sound of its own.
TEST_F(GameButtonTest, TheClickSoundPlaysFirstAndSurvivesTheStateSwitch) {
    // Filled in from inside onClick, so it is set only if a sound was already playing when the
    // callback ran.
    std::shared_ptr<KtSound> heard;
    auto b = add(kite::make<Button>("Play", ButtonType::LARGE, [&] {
        for (const auto& s : KtG::sound->get_list()->members)
            if (s && s->get_playing()) heard = s;
        KtG::switchState(kite::make<KtState>());
    }));
    b->setPosition(100, 100);
    clickAt(*b);
    ASSERT_TRUE(heard);
    EXPECT_TRUE(heard->persist);
    // switchState only asks for the new state. The game takes it up in the next frame, so the old
    // one is still current here.
    auto old = game->_state;
    frame();
    EXPECT_NE(game->_state, old);
    EXPECT_TRUE(heard->get_playing());
}

TEST_F(GameButtonTest, TwoQuickClicksPlayTwoSounds) {
    auto b = add(make(ButtonType::SMALL));
    b->setPosition(100, 100);
    clickAt(*b);
    // The pointer is still over the button, so the second click needs no move. The first sound
    // hasn't ended yet, which is why two play at once rather than one restarted.
    down();
    frame();
    up();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(playingClicks(), 2);
}
