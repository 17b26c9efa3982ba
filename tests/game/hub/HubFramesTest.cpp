#include "HubFixture.h"

#include "game/MenuSubState.h"
#include "game/SettingsSubState.h"
#include "game/ui/Button.h"
#include "kite/addons/effects/chainable/KtEffectSprite.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/text/KtText.h"
#include "support/Artefacts.h"

#include <cmath>

namespace game_test {

namespace {

int red(uint32_t p) { return (p >> 16) & 0xFF; }
int green(uint32_t p) { return (p >> 8) & 0xFF; }
int blue(uint32_t p) { return p & 0xFF; }
bool white(uint32_t p) { return red(p) > 235 && green(p) > 235 && blue(p) > 235; }
bool hubGreenish(uint32_t p) { return green(p) > 120 && red(p) < 60 && blue(p) < 60; }
bool hubReddish(uint32_t p) { return red(p) > 120 && green(p) < 60 && blue(p) < 60; }

// How many pixels of the rectangle pass the test.
int count(const platform::BitmapData& frame, int x0, int y0, int w, int h, bool (*test)(uint32_t)) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(frame.height(), y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(frame.width(), x0 + w); ++x)
            if (test(frame.getPixel32(x, y))) ++n;
    return n;
}

template <class T>
std::shared_ptr<ui::Button> button(kite::KtState& state, const std::string& label) {
    for (const auto& member : state.members) {
        auto b = std::dynamic_pointer_cast<ui::Button>(member);
        if (b && b->get_text() == label) return b;
    }
    return nullptr;
}

} // namespace

// The hub, its menu and its settings as the player sees them, drawn with
// quads through OpenGL; the frames are kept under bin/artefacts.
TEST_F(HubTest, FramesOfTheHubMenuAndSettings) {
    writeFile("quorlets/kitchen/{A}.png", quorletFile({1, 1, 1}, 1));
    start(false, "opengl");
    if (!run->ok()) GTEST_SKIP() << run->why();
    ASSERT_TRUE(settle());
    auto h = hub();
    auto kitchen = h->areaSpriteLink[1].area;
    // The same mouse x (the layers stay put), first above the pictures, then on the kitchen.
    const double mouseX = kitchen->get_x() + kitchen->get_width() / 2;
    moveTo(mouseX, 300);
    step(2);
    auto plainFrame = run->frame();
    moveTo(mouseX, kitchen->get_y() + 60);
    step(2);
    ASSERT_TRUE(h->areaSpriteLink[1].sprite->effectsEnabled);
    auto hubFrame = run->frame();
    ASSERT_TRUE(hubFrame);
    testing_support::saveFrame(*hubFrame, testing_support::artefactPath("hub.png").string());

    // "Create Quorlet" green at the top right, "Release" red at the bottom left.
    auto& create = *h->createButton;
    EXPECT_GT(count(*hubFrame, int(create.get_x()), int(create.get_y()), int(create.get_width()),
                    int(create.get_height()), hubGreenish),
              create.get_width() * create.get_height() / 4);
    auto release = button<ui::Button>(*h, "Release");
    EXPECT_GT(count(*hubFrame, int(release->get_x()), int(release->get_y()), int(release->get_width()),
                    int(release->get_height()), hubReddish),
              release->get_width() * release->get_height() / 4);
    // The counts are white text.
    auto& total = *h->qty;
    EXPECT_GT(count(*hubFrame, int(total.get_x()), int(total.get_y()), int(total.get_width()), int(total.get_height()),
                    white),
              100);
    // The hovered picture has its white outline, 20 pixels wide around it; the others have none.
    auto whiteAround = [](const platform::BitmapData& frame, const kite::KtClickArea& a) {
        return count(frame, int(a.get_x()) - 20, int(a.get_y()) - 20, int(a.get_width()) + 40,
                     int(a.get_height()) + 40, white);
    };
    EXPECT_GT(whiteAround(*hubFrame, *kitchen), whiteAround(*plainFrame, *kitchen) + 10000);
    auto& office = *h->areaSpriteLink[0].area;
    EXPECT_EQ(whiteAround(*hubFrame, office), whiteAround(*plainFrame, office));

    // The menu darkens the hub and shows its buttons. The hub's layers stay
    // where the mouse left them when the menu opened.
    auto menuButton = button<ui::Button>(*h, "Menu");
    moveTo(menuButton->get_x() + menuButton->get_width() / 2, menuButton->get_y() + menuButton->get_height() / 2);
    step();
    auto openingFrame = run->frame();
    clickCentre(*menuButton);
    step(2);
    auto menu = std::dynamic_pointer_cast<game::MenuSubState>(h->subState);
    ASSERT_TRUE(menu);
    moveTo(1900, 600);
    step();
    auto menuFrame = run->frame();
    testing_support::saveFrame(*menuFrame, testing_support::artefactPath("hub-menu.png").string());
    // A point of the sky: the hub's colour at (1 - 0x90 / 255) of its brightness.
    uint32_t before = openingFrame->getPixel32(1200, 400), after = menuFrame->getPixel32(1200, 400);
    const double keep = 1 - 0x90 / 255.0;
    EXPECT_NEAR(red(after), red(before) * keep, 4);
    EXPECT_NEAR(green(after), green(before) * keep, 4);
    EXPECT_NEAR(blue(after), blue(before) * keep, 4);
    auto inside = [&](const kite::KtObject& o, bool (*test)(uint32_t)) {
        return count(*menuFrame, int(o.get_x()), int(o.get_y()), int(o.get_width()), int(o.get_height()), test) >
               o.get_width() * o.get_height() / 4;
    };
    auto settings = button<ui::Button>(*menu, "Settings");
    EXPECT_TRUE(inside(*settings, hubGreenish));
    EXPECT_TRUE(inside(*button<ui::Button>(*menu, "End Game"), hubReddish));

    // The settings over the menu: two white tracks with green handles.
    clickCentre(*settings);
    step(2);
    ASSERT_TRUE(std::dynamic_pointer_cast<game::SettingsSubState>(menu->subState));
    moveTo(1900, 1000);
    step();
    auto settingsFrame = run->frame();
    testing_support::saveFrame(*settingsFrame, testing_support::artefactPath("hub-settings.png").string());
    for (int trackY : {270 + 18 + 25, 540 + 18 + 25}) {
        EXPECT_GT(count(*settingsFrame, 107, trackY - 2, 1720, 4, white), 1000) << trackY;
        EXPECT_GT(count(*settingsFrame, 107, trackY - 20, 1720, 40, hubGreenish), 50 * 20) << trackY;
    }
    // Darkened twice.
    uint32_t twice = settingsFrame->getPixel32(1200, 400);
    EXPECT_NEAR(blue(twice), blue(before) * keep * keep, 5);
}

} // namespace game_test
