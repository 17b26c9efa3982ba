/*
 * Runs the splash as a chain of callbacks. create saves and overrides the global settings, starts
 * one timer per logo piece and puts the logo and the name on the stage. Each timer draws the piece
 * that _curPart points at, the fifth starts the two fades, and the end of the logo's fade restores
 * the settings and switches state. Timers and the fade's callback hold weak pointers, so one that
 * fires after the splash is gone does nothing. destroy may come at any point of the chain and
 * clears _text, which timerCallback checks before it draws.
 */
#include "kite/system/KtSplash.h"

#include "kite/input/keyboard/KtKeyboard.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/system/KtAssets.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/tweens/KtEase.h"
#include "kite/tweens/KtTween.h"
#include "kite/util/KtProperty.h"
#include "kite/util/KtTimer.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "kite/sound/KtSound.h"
#include "platform/media/Sound.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextFormatAlign.h"

#include <array>
#include <utility>

namespace kite {

namespace {

// time is the delay in seconds from the start of the splash. The outline is in the sprite's own
// coordinates and repeats its first point at the end, so the drawn path closes.
struct Piece {
    double time;
    uint32_t color;
    std::vector<std::pair<double, double>> outline;
};

// The logo around its centre, y down: a diamond with 1-pixel flats at its
// tips and the four corners of the 100 x 100 square around it.
const std::array<Piece, 5>& pieces() {
    // The order of the rows matters: the draw methods use fixed indexes into this table, and
    // _times, _colors and _functions follow the same order. The times must rise, because
    // timerCallback counts calls and doesn't look at which timer fired.
    static const std::array<Piece, 5> table{{
        {0.041, 0x00B922,
         {{0, -37}, {1, -37}, {37, 0}, {37, 1}, {1, 37}, {0, 37}, {-37, 1}, {-37, 0}, {0, -37}}},
        {0.184, 0xFFC132, {{-50, -50}, {-25, -50}, {0, -37}, {-37, 0}, {-50, -25}, {-50, -50}}},
        {0.334, 0xF5274E, {{50, -50}, {25, -50}, {1, -37}, {37, 0}, {50, -25}, {50, -50}}},
        {0.495, 0x3641FF, {{-50, 50}, {-25, 50}, {0, 37}, {-37, 1}, {-50, 25}, {-50, 50}}},
        {0.636, 0x04CDFB, {{50, 50}, {25, 50}, {1, 37}, {37, 1}, {50, 25}, {50, 50}}},
    }};
    return table;
}

// Both fades use this length, so the name disappears together with the logo.
constexpr double kFadeSeconds = 3;

// A display object's alpha as a tweenable property.
class DisplayAlpha : public IKtProperties {
public:
    // Shares ownership of the object, so it stays valid while this adapter exists, even after
    // destroy has let go of _sprite and _text.
    explicit DisplayAlpha(std::shared_ptr<platform::DisplayObject> object) : object_(std::move(object)) {}
    double get_alpha() const { return object_->alpha(); }
    void set_alpha(double value) { object_->setAlpha(value); }
    KtPropertyRef findProperty(std::string_view name) override {
        static const KtPropertyTable<DisplayAlpha> table{
            KtPropertyTable<DisplayAlpha>::number("alpha", &DisplayAlpha::get_alpha, &DisplayAlpha::set_alpha),
        };
        return table.find(this, name);
    }

private:
    std::shared_ptr<platform::DisplayObject> object_;
};

// Key presses during the splash must not reach the game's key states.
void setKeysEnabled(bool value) {
    if (KtG::keys) KtG::keys->enabled = value;
}

} // namespace

void KtSplash::initStatics() {
    // With no factory set, onComplete logs an error and stays, so nextState has to be set after
    // this runs and before the fade ends.
    nextState = nullptr;
    muted = false;
}

void KtSplash::create() {
    // Each setting is read before it is overwritten. A second create before restoreSettings would
    // save the splash's own values and lose the game's.
    _cachedBgColor = KtG::cameras->get_bgColor();
    KtG::cameras->set_bgColor(0xFF000000);
    _cachedTimestep = KtG::fixedTimestep;
    KtG::fixedTimestep = false;
    _cachedAutoPause = KtG::autoPause;
    KtG::autoPause = false;
    setKeysEnabled(false);

    _times.clear();
    _colors.clear();
    for (const Piece& piece : pieces()) {
        _times.push_back(piece.time);
        _colors.push_back(piece.color);
    }
    // The lambdas hold a plain this because the splash itself owns them. A shared pointer here
    // would form a cycle that keeps the splash alive.
    _functions = {[this] { drawGreen(); }, [this] { drawYellow(); }, [this] { drawRed(); },
                  [this] { drawBlue(); }, [this] { drawLightBlue(); }};
    startTimers();
    addDisplayObjects();
    if (!muted) playSound();
}

void KtSplash::startTimers() {
    // shared_from_this needs a splash that is already owned by a shared pointer, so this can't run
    // from a constructor.
    std::weak_ptr<KtSplash> self = std::static_pointer_cast<KtSplash>(shared_from_this());
    // The delays all count from the same moment: the second piece comes at 0.184 s, which is 0.143
    // s after the first.
    for (double time : _times) {
        make<KtTimer>()->start(time, [self](KtTimer& timer) {
            if (auto splash = self.lock()) splash->timerCallback(timer);
        }, 1);
    }
}

void KtSplash::addDisplayObjects() {
    platform::Stage* stage = platform::Lib::stage();
    _sprite = std::make_shared<platform::Sprite>();
    // Points into _sprite, so it must be cleared whenever _sprite is released.
    _gfx = &_sprite->graphics();
    _text = std::make_shared<platform::TextField>();
    _text->setSelectable(false);
    _text->setEmbedFonts(true);
    _text->setDefaultTextFormat(
        platform::TextFormat(KtAssets::FONT_DEFAULT, 16, 0xFFFFFF, std::nullopt, std::nullopt, std::nullopt,
                             platform::TextFormatAlign::CENTER));
    _text->setText(ENGINE_NAME);
    // Without a stage both objects still exist, so the timers and fades run as usual and the
    // handover to the next state still happens.
    if (!stage) return;
    stage->addChild(_sprite);
    stage->addChild(_text);
    onResize(stage->stageWidth(), stage->stageHeight());
}

void KtSplash::playSound() {
    if (!KtG::sound) return;
    // A missing asset gives a null sound, which load turns down with a warning.
    sound_ = KtG::sound->load(KtAssets::getSound(SOUND_ID));
    if (sound_) sound_->play();
    // Remembers which platform sound was started, so that destroy can tell whether sound_ still
    // plays that one.
    chime_ = sound_ ? sound_->_sound : nullptr;
}

void KtSplash::onResize(int32_t width, int32_t height) {
    if (!_sprite || !_text || !KtG::game) return;
    const double sx = KtG::game->scaleX();
    const double sy = KtG::game->scaleY();
    // With an 800 x 600 window and a scale of 2, the logo's centre lands at (400, 260). The name
    // gets a width of 400, which the scale stretches to the full 800 so that centred text sits
    // mid-window, and a y of 260 + 160 = 420.
    _sprite->setX(width * 0.5);
    _sprite->setY(height * 0.5 - 20 * sy);
    _text->setWidth(width / sx);
    _text->setX(0);
    _text->setY(_sprite->y() + 80 * sy);
    _text->setScaleX(sx);
    _sprite->setScaleX(sx);
    _text->setScaleY(sy);
    _sprite->setScaleY(sy);
}

void KtSplash::timerCallback(KtTimer&) {
    // Left before all pieces were drawn: nothing is shown any more.
    if (!_text || _curPart >= static_cast<int32_t>(_functions.size())) return;
    _functions[_curPart]();
    _text->setTextColor(_colors[_curPart]);
    _text->setText(ENGINE_NAME);
    ++_curPart;
    // The fifth call raises _curPart from 4 to 5, so the fades start once. The 5 has to match the
    // number of pieces.
    if (_curPart != 5) return;
    std::weak_ptr<KtSplash> self = std::static_pointer_cast<KtSplash>(shared_from_this());
    TweenOptions logoFade;
    logoFade.ease = KtEase::quadOut;
    // Only the logo's fade reports its end; a callback on the text's fade as well would run the
    // handover twice.
    logoFade.onComplete = [self](KtTween& tween) {
        if (auto splash = self.lock()) splash->onComplete(tween);
    };
    KtTween::tween(std::make_shared<DisplayAlpha>(_sprite), {{"alpha", 0}}, kFadeSeconds, logoFade);
    TweenOptions textFade;
    textFade.ease = KtEase::quadOut;
    KtTween::tween(std::make_shared<DisplayAlpha>(_text), {{"alpha", 0}}, kFadeSeconds, textFade);
}

void KtSplash::restoreSettings() {
    // The saved colour was read from KtG::camera alone, but this writes it to every camera in the
    // list.
    KtG::cameras->set_bgColor(_cachedBgColor);
    KtG::fixedTimestep = _cachedTimestep;
    KtG::autoPause = _cachedAutoPause;
    // The former key state isn't saved: keys are switched on whatever they were before create.
    setKeysEnabled(true);
}

void KtSplash::removeDisplayObjects() {
    for (platform::DisplayObject* object : {static_cast<platform::DisplayObject*>(_sprite.get()),
                                            static_cast<platform::DisplayObject*>(_text.get())}) {
        // Both onComplete and destroy come here. On the second call the objects have no parent any
        // more, so nothing happens.
        if (object && object->parent()) object->parent()->removeChild(object);
    }
}

void KtSplash::onComplete(KtTween&) {
    // Done before the factory runs, so the next state is made under the game's own settings, and
    // the early returns below leave them restored too.
    restoreSettings();
    removeDisplayObjects();
    // Nothing to hand over to: say so and stay, rather than switch to no state.
    if (!nextState) {
        KtG::log->advanced("KtSplash: no next state is set, so the splash screen stays.", LogStyle::ERROR, true);
        return;
    }
    std::shared_ptr<KtState> next = nextState();
    if (!next) {
        KtG::log->advanced("KtSplash: the next state could not be made, so the splash screen stays.",
                           LogStyle::ERROR, true);
        return;
    }
    KtG::switchState(next);
    if (KtG::game) KtG::game->_gameJustStarted = true;
}

void KtSplash::destroy() {
    // Left before the fade ended (a game reset): the logo must not stay on
    // the stage over the next state.
    removeDisplayObjects();
    // Stopped only while it still plays the chime: the front end may have
    // handed the sound out for something else since.
    if (sound_ && chime_ && sound_->_sound == chime_) sound_->stop();
    sound_ = nullptr;
    chime_ = nullptr;
    _sprite = nullptr;
    _gfx = nullptr;
    _text = nullptr;
    _times.clear();
    _colors.clear();
    _functions.clear();
    KtState::destroy();
}

void KtSplash::drawPiece(int32_t index) {
    if (!_gfx) return;
    // index must be 0 to 4, and the outline must not be empty, since its first point is read
    // unchecked.
    const Piece& piece = pieces()[static_cast<size_t>(index)];
    _gfx->beginFill(piece.color, 1);
    _gfx->moveTo(piece.outline.front().first, piece.outline.front().second);
    for (size_t i = 1; i < piece.outline.size(); ++i) _gfx->lineTo(piece.outline[i].first, piece.outline[i].second);
    _gfx->endFill();
}

void KtSplash::drawGreen() { drawPiece(0); }
void KtSplash::drawYellow() { drawPiece(1); }
void KtSplash::drawRed() { drawPiece(2); }
void KtSplash::drawBlue() { drawPiece(3); }
void KtSplash::drawLightBlue() { drawPiece(4); }

KtPropertyRef KtSplash::findProperty(std::string_view name) {
    static const KtPropertyTable<KtSplash> table{
        KtPropertyTable<KtSplash>::number("muted", &KtSplash::get_muted, &KtSplash::set_muted),
        KtPropertyTable<KtSplash>::other("nextState"),
    };
    // The splash's own names come first; other names are left to the base class.
    if (auto found = table.find(this, name)) return found;
    return KtState::findProperty(name);
}

} // namespace kite
