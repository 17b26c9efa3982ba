#include "kite/system/ui/KtSoundTray.h"

#include "kite/input/keyboard/KtKey.h"
#include "kite/util/KtSave.h"

#include "../../sound/SoundGameFixture.h"

#include <cmath>

using namespace kite;

namespace {

class KtSoundTrayTest : public sound_test::SoundGameFixture {
protected:
    void SetUp() override {
        SoundGameFixture::SetUp();
        startGame();
        frame();
        tray = game->soundTray;
    }
    int litBars() const {
        int lit = 0;
        for (const auto& bar : tray->_bars) {
            EXPECT_TRUE(bar->alpha() == 1 || bar->alpha() == 0.5);
            lit += bar->alpha() == 1;
        }
        return lit;
    }
    bool saved(const char* key) const { return KtG::save->record()->has(key); }
    std::shared_ptr<KtSoundTray> tray;
};

} // namespace

TEST_F(KtSoundTrayTest, TheGameMakesItHiddenAboveTheTopCentre) {
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->parent(), game.get());
    // Over the game's other children (the cameras and the input container).
    EXPECT_EQ(game->getChildIndex(tray.get()), game->numChildren() - 1);
    EXPECT_FALSE(tray->visible());
    EXPECT_FALSE(tray->active);
    EXPECT_DOUBLE_EQ(tray->scaleX(), 2);
    EXPECT_DOUBLE_EQ(tray->scaleY(), 2);
    // 80 wide, 46 high with the label's field (30 high at y 16), times 2.
    EXPECT_DOUBLE_EQ(tray->height(), 92);
    EXPECT_DOUBLE_EQ(tray->y(), -92);
    EXPECT_DOUBLE_EQ(tray->x(), (1280 - 160) / 2.0 - game->x());
    ASSERT_EQ(tray->numChildren(), 12);
    ASSERT_EQ(tray->_bars.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const auto& bar = tray->_bars[static_cast<std::size_t>(i)];
        EXPECT_DOUBLE_EQ(bar->x(), 10 + 6 * i);
        EXPECT_DOUBLE_EQ(bar->y(), 14 - i);
        EXPECT_EQ(bar->bitmapData()->width(), 4);
        EXPECT_EQ(bar->bitmapData()->height(), i + 1);
        EXPECT_EQ(bar->bitmapData()->getPixel32(0, 0), 0xFFFFFFFFu);
    }
    EXPECT_EQ(tray->label()->text(), "VOLUME");
    EXPECT_DOUBLE_EQ(tray->label()->y(), 16);
    EXPECT_DOUBLE_EQ(tray->label()->width(), 80);
    EXPECT_FALSE(tray->label()->selectable());
}

TEST_F(KtSoundTrayTest, BarsShowTheVolumeRoundedHalfUpAndNoneWhileMuted) {
    tray->silent = true;
    struct Case { double volume; bool muted; int lit; };
    for (const Case& c : {Case{0.25, false, 3}, Case{1, false, 10}, Case{0.04, false, 0}, Case{0.05, false, 1},
                          Case{0.5, true, 0}, Case{1, true, 0}, Case{0, false, 0}}) {
        KtG::sound->set_volume(c.volume);
        KtG::sound->muted = c.muted;
        tray->show();
        EXPECT_EQ(litBars(), c.lit) << c.volume << (c.muted ? " muted" : "");
    }
    // Ten presses down from 1 leave about 1.4e-16: no bar.
    KtG::sound->muted = false;
    KtG::sound->set_volume(1);
    for (int i = 0; i < 10; ++i) KtG::sound->changeVolume(-0.1);
    EXPECT_GT(KtG::sound->get_volume(), 0);
    EXPECT_EQ(litBars(), 0);
}

// One second at rest, then half its height per second, then hidden and saved.
TEST_F(KtSoundTrayTest, RestsOneSecondSlidesOutInTwoThenSaves) {
    tray->silent = true;
    KtG::sound->set_volume(0.7);
    tray->show();
    EXPECT_TRUE(tray->visible());
    EXPECT_TRUE(tray->active);
    EXPECT_DOUBLE_EQ(tray->y(), 0);
    for (int i = 0; i < 4; ++i) tray->update(250);
    EXPECT_DOUBLE_EQ(tray->_timer, 0);
    EXPECT_DOUBLE_EQ(tray->y(), 0);
    for (int i = 1; i <= 7; ++i) {
        tray->update(250);
        EXPECT_DOUBLE_EQ(tray->y(), -11.5 * i);
        EXPECT_TRUE(tray->visible());
    }
    EXPECT_FALSE(saved("volume"));  // nothing is written while it shows
    EXPECT_FALSE(saved("mute"));
    tray->update(250);
    EXPECT_FALSE(tray->visible());
    EXPECT_FALSE(tray->active);
    EXPECT_EQ(KtG::save->record()->get("volume"), KtDynamic(0.7));
    EXPECT_EQ(KtG::save->record()->get("mute"), KtDynamic(false));

    // A frame of 100 ms with 0.05 s left takes the timer below zero; the
    // slide starts in the next call.
    tray->show();
    tray->_timer = 0.05;
    tray->update(100);
    EXPECT_NEAR(tray->_timer, -0.05, 1e-12);
    EXPECT_DOUBLE_EQ(tray->y(), 0);
    tray->update(100);
    EXPECT_DOUBLE_EQ(tray->y(), -4.6);
}

TEST_F(KtSoundTrayTest, AShowWhileSlidingStartsOverWithTheSound) {
    tray->show(true);
    EXPECT_EQ(voices(), 1);  // the beep
    auto beep = KtG::sound->get_list()->members.at(0);
    EXPECT_EQ(beep->_sound, platform::Assets::getSound("kite/sounds/beep.ogg"));
    EXPECT_EQ(beep->get_group(), KtG::sound->defaultSoundGroup);
    tray->update(1000);
    tray->update(500);
    EXPECT_LT(tray->y(), 0);
    tray->show(false);
    EXPECT_DOUBLE_EQ(tray->y(), 0);
    EXPECT_DOUBLE_EQ(tray->_timer, 1);
    EXPECT_EQ(voices(), 2);
    // Silent, or with a key of no asset: shown without a sound.
    tray->silent = true;
    tray->show();
    tray->silent = false;
    tray->volumeDownSound = "kite/sounds/none";
    tray->show();
    EXPECT_EQ(voices(), 2);
    EXPECT_TRUE(tray->visible());
}

TEST_F(KtSoundTrayTest, TheVolumeKeysShowItOnceAfterTheirRelease) {
    tap(KtKey::MINUS);
    EXPECT_FALSE(tray->active);
    frame();
    EXPECT_TRUE(tray->active);
    EXPECT_EQ(litBars(), 9);
    EXPECT_EQ(voices(), 1);
    tap(KtKey::ZERO);
    frame();
    EXPECT_TRUE(KtG::sound->muted);
    EXPECT_EQ(litBars(), 0);
    EXPECT_EQ(voices(), 2);  // the first beep plays on: audio time has not moved
    KtG::sound->soundTrayEnabled = false;
    tray->active = false;
    tap(KtKey::PLUS);
    frame();
    EXPECT_FALSE(tray->active);  // the volume still changed
    EXPECT_FALSE(KtG::sound->muted);
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 1);
}

// Up at full volume stays at 1, unmutes and beeps "up"; down at 0 stays
// at 0 and beeps "down".
TEST_F(KtSoundTrayTest, ChangeVolumeAtItsLimitsShowsTheTrayWithTheUpOrDownSound) {
    tray->volumeUpSound = "assets/sounds/tone";
    KtG::sound->muted = true;
    KtG::sound->changeVolume(0.1);
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 1);
    EXPECT_FALSE(KtG::sound->muted);
    EXPECT_TRUE(tray->active);
    const auto& list = KtG::sound->get_list()->members;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->_sound, platform::Assets::getSound("assets/sounds/tone.ogg"));
    KtG::sound->set_volume(0);
    KtG::sound->changeVolume(-0.1);
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->_sound, platform::Assets::getSound("kite/sounds/beep.ogg"));
    // Toggling the mute flag beeps "up".
    KtG::sound->toggleMuted();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->_sound, platform::Assets::getSound("assets/sounds/tone.ogg"));
}

// The game loop counts real frame milliseconds, also while focus is lost
// and the engine is paused, and saves once the tray has gone.
TEST_F(KtSoundTrayTest, TheGameUpdatesItOncePerFrameWithFrameTime) {
    tray->silent = true;
    KtG::sound->set_volume(0.3);
    KtG::sound->muted = true;
    tray->show();
    KtG::timeScale = 0.25;  // not applied to the tray
    frame(500);
    frame(500);
    EXPECT_NEAR(tray->_timer, 0, 1e-12);
    EXPECT_DOUBLE_EQ(tray->y(), 0);
    platform::Event lost(platform::Event::DEACTIVATE);
    stage->dispatchEvent(lost);
    ASSERT_TRUE(KtG::autoPause);
    int frames = 0;
    while (tray->active && frames < 1000) {
        frame(20);
        ++frames;
    }
    EXPECT_NEAR(frames, 100, 1);  // 2 s of 20 ms frames
    EXPECT_EQ(KtG::save->record()->get("mute"), KtDynamic(true));
    EXPECT_EQ(KtG::save->record()->get("volume"), KtDynamic(0.3));
    // Written to the file: a new run reads it back.
    stopGame();
    resetWorld();
    startGame();
    EXPECT_TRUE(KtG::sound->muted);
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.3);
}

TEST_F(KtSoundTrayTest, AResizeRecentresItAndLeavesItsHeight) {
    tray->silent = true;
    tray->show();
    tray->update(1000);
    tray->update(400);
    double y = tray->y();
    ASSERT_LT(y, 0);
    stage->setStageSize(1920, 1080);
    platform::Event resize(platform::Event::RESIZE);
    stage->dispatchEvent(resize);
    EXPECT_DOUBLE_EQ(tray->x(), (1920 - 160) / 2.0 - game->x());
    EXPECT_DOUBLE_EQ(tray->y(), y);
}

TEST_F(KtSoundTrayTest, FrameTimesBelowZeroOrNaNCountAsNone) {
    tray->silent = true;
    tray->show();
    tray->update(-500);
    tray->update(std::nan(""));
    EXPECT_DOUBLE_EQ(tray->_timer, 1);
    tray->update(1000);
    tray->update(std::nan(""));
    tray->update(-100);
    EXPECT_DOUBLE_EQ(tray->y(), 0);
    for (int i = 0; i < 8; ++i) tray->update(250);
    EXPECT_FALSE(tray->active);
}

TEST_F(KtSoundTrayTest, AnUnboundSaveIsLeftAlone) {
    tray->silent = true;
    KtG::save->destroy();
    ASSERT_NE(KtG::save->status.index(), KtSaveStatus::BOUND);
    tray->show();
    for (int i = 0; i < 20; ++i) tray->update(250);
    EXPECT_FALSE(tray->visible());
    EXPECT_FALSE(tray->active);
}
