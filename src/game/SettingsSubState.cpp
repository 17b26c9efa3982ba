/*
 * Builds the overlay's close button and up to two volume sliders, and stores the volumes when it
 * closes. Each slider is bound by name to the "volume" property of the object it controls, so
 * create needs no handler for dragging. close reads the volumes back from those same objects, not
 * from the sliders.
 */
#include "game/SettingsSubState.h"

#include "game/AssetKeys.h"
#include "game/ui/Button.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/addons/ui/KtSlider.h"
#include "kite/sound/KtSoundGroup.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/util/KtSave.h"

namespace game {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGreen = 0xFF00FF00;

} // namespace

void SettingsSubState::init() { KtSubState::init(BG_COLOR); }

void SettingsSubState::create() {
    KtSubState::create();
    const double W = kite::KtG::width;
    const double H = kite::KtG::height;

    auto closeButton = kite::make<ui::Button>("Close", ui::ButtonType::LARGE, [this] { close(); });
    closeButton->set_x(20);
    closeButton->set_y(H - closeButton->get_height() - 20);
    add(closeButton);

    auto& sound = kite::KtG::sound;
    // Without sound the overlay still opens, with the close button alone.
    if (!sound) return;
    struct Row {
        kite::IKtProperties* object;
        double y;
        const char* caption;
    };
    for (const Row& row : {Row{sound.get(), H * 0.25, "Sound"}, Row{sound->defaultMusicGroup.get(), H * 0.5, "Music"}}) {
        // The music group may be null; its row is then left out.
        if (!row.object) continue;
        // Starting at 100 with a width of W - 200 leaves 100 pixels free on either side.
        auto slider = kite::make<kite::KtSlider>(row.object, "volume", 100.0, row.y, 0.0, 1.0, W - 200, 50, 50, kWhite,
                                                 kGreen);
        slider->setTexts(std::nullopt, false);
        add(slider);
        makeLabel(slider, row.caption);
    }
}

std::shared_ptr<kite::KtText> SettingsSubState::makeLabel(const std::shared_ptr<kite::KtSlider>& slider,
                                                           const std::string& text) {
    auto label = kite::make<kite::KtText>(slider->get_x(), slider->get_y() - 60, slider->get_width(), text);
    label->setFormat(std::string(AssetKeys::FONT), 60, kWhite, std::string("left"));
    add(label);
    return label;
}

void SettingsSubState::close() {
    KtSubState::close();
    auto& save = kite::KtG::save;
    // The overlay has closed by now; returning here skips only the storing.
    if (!save || save->status.index() != kite::KtSaveStatus::BOUND || !kite::KtG::sound) return;
    auto record = save->record();
    if (!record) return;
    record->set("volume", kite::KtG::sound->get_volume());
    // Without a music group the stored music volume stays as it was.
    if (kite::KtG::sound->defaultMusicGroup)
        record->set("musicVolume", kite::KtG::sound->defaultMusicGroup->get_volume());
    save->flush();
}

} // namespace game
