/*
 * Draws the volume overlay, shows it on a volume change, then slides it out of view and saves the
 * settings. init() builds the children and parks the tray above the top edge; show() brings it
 * down and restarts the timer; update() counts the timer down, then moves the tray up. The save
 * waits until the tray is hidden, so a run of quick changes is written once.
 */
#include "kite/system/ui/KtSoundTray.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/sound/KtSound.h"
#include "kite/system/KtAssets.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/util/KtSave.h"
#include "platform/app/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/media/Sound.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextFormatAlign.h"

#include <cmath>

namespace kite {

void KtSoundTray::init() {
    setVisible(false);
    setScaleX(_defaultScale);
    setScaleY(_defaultScale);
    auto background = std::make_shared<platform::Bitmap>(
        std::make_shared<platform::BitmapData>(_width, 30, true, 0x7F000000));
    screenCenter();
    addChild(background);

    label_ = std::make_shared<platform::TextField>();
    label_->setWidth(background->width());
    label_->setHeight(background->height());
    label_->setMultiline(true);
    label_->setWordWrap(true);
    label_->setSelectable(false);
    label_->setDefaultTextFormat(platform::TextFormat(KtAssets::FONT_DEFAULT, 10, 0xFFFFFF, std::nullopt, std::nullopt,
                                                      std::nullopt, platform::TextFormatAlign::CENTER));
    addChild(label_);
    label_->setText("VOLUME");
    label_->setY(16);

    _bars.clear();
    for (int i = 0; i < 10; ++i) {
        auto bar = std::make_shared<platform::Bitmap>(std::make_shared<platform::BitmapData>(4, i + 1, false, 0xFFFFFFFF));
        // Bar i is i + 1 high and starts at 14 - i, so the bottoms line up at 15 while the tops
        // rise from 14 to 5.
        bar->setX(10 + i * 6);
        bar->setY(14 - i);
        addChild(bar);
        _bars.push_back(bar);
    }
    setY(-height());
    setVisible(false);
}

void KtSoundTray::screenCenter() {
    setScaleX(_defaultScale);
    setScaleY(_defaultScale);
    platform::Stage* stage = platform::Lib::stage();
    double stageWidth = stage ? stage->stageWidth() : 0;
    // The game's own x is taken off, so that a tray placed relative to the game is centred on the
    // stage.
    setX((stageWidth - _width * _defaultScale) * 0.5 - (KtG::game ? KtG::game->x() : 0));
}

void KtSoundTray::show(bool up) {
    if (!silent) {
        if (auto sound = KtAssets::getSound(up ? volumeUpSound : volumeDownSound)) {
            if (KtG::sound) {
                if (auto played = KtG::sound->load(sound)) played->play();
            }
        }
    }
    _timer = 1;
    setY(0);
    setVisible(true);
    active = true;

    int lit = 0;
    // Rounds to the nearest tenth, halves up: 0.25 lights 3 bars. While muted none are lit.
    if (KtG::sound && !KtG::sound->muted) lit = static_cast<int>(std::floor(KtG::sound->get_volume() * 10 + 0.5));
    for (std::size_t i = 0; i < _bars.size(); ++i) _bars[i]->setAlpha(static_cast<int>(i) < lit ? 1 : 0.5);
}

void KtSoundTray::update(double ms) {
    // A clock that jumps back (or gives no number) must not stop the slide.
    if (!(ms > 0)) ms = 0;
    // The timer holds seconds and ms is milliseconds. The step that uses up the timer does not
    // move the tray yet.
    if (_timer > 0) {
        _timer -= ms / 1000;
        return;
    }
    double full = height();
    if (y() > -full) {
        // Half the tray's height per second, so the slide takes about two seconds.
        setY(y() - full * (ms / 1000) * 0.5);
        // Reached once per slide: with the tray fully out, the outer test fails until show() puts
        // it back at 0.
        if (y() <= -full) {
            setVisible(false);
            active = false;
            if (KtG::save && KtG::sound && KtG::save->status.index() == KtSaveStatus::BOUND) {
                if (auto record = KtG::save->record()) {
                    record->set("mute", KtG::sound->muted);
                    record->set("volume", KtG::sound->get_volume());
                    KtG::save->flush();
                }
            }
        }
    }
}

} // namespace kite
