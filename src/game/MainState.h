#pragma once

#include "game/QuorletLocation.h"
#include "kite/addons/transition/KtTransitionableState.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kite {
class KtClickArea;
class KtEffectSprite;
class KtPoint;
class KtRect;
class KtSprite;
class KtText;
} // namespace kite

namespace ui {
class Button;
}

namespace game {

// The hub: three background layers (the far and front ones shift with the
// mouse, the middle one stays), the office, kitchen and mine pictures that
// light up under the mouse and lead to their areas, the quorlet counts and
// the "Create Quorlet", "Menu" and "Release" buttons. Its first visit loads
// the player's quorlets; every later visit saves them before anything else
// happens.
class MainState : public kite::KtTransitionableState {
public:
    struct AreaSpriteLink {
        std::shared_ptr<kite::KtClickArea> area;
        std::shared_ptr<kite::KtEffectSprite> sprite;
    };

    // The far layer moves with the mouse, the middle one is fixed, the front
    // one moves against the far one.
    std::shared_ptr<kite::KtSprite> backFar;
    std::shared_ptr<kite::KtSprite> backMid;
    std::shared_ptr<kite::KtSprite> backFor;
    // The mouse position of the last update; the state's own point.
    kite::KtPoint* mousePosition = nullptr;
    // Half the amount by which the far layer is wider than the game.
    double backDiff = 0;
    std::shared_ptr<ui::Button> createButton;
    // The total against the slots.
    std::shared_ptr<kite::KtText> qty;
    std::map<QuorletLocation, std::shared_ptr<kite::KtText>> locationQty;
    std::vector<AreaSpriteLink> areaSpriteLink;
    // The model is ready (loaded, or its load failed: then "Create Quorlet"
    // stays hidden and the counts show "?"); the clicks that leave the hub do
    // nothing before.
    bool quorletsLoaded = false;

    // Set once the hub music has been started in this run.
    static inline bool musicStarted = false;
    static constexpr const char* LOADING_TEXT = "Loading Quorlets";
    // The lines that tell the player what of the run is not kept (see
    // platform::StorageTrouble), a line for each kind of loss; null until
    // the first failure.
    std::shared_ptr<kite::KtText> storageNotice;

    MainState() = default;
    ~MainState() override;

    // With transIn the hub fades in from black; it always fades out.
    void init(bool transIn = false);

    void create() override;
    void update(double elapsed) override;
    void destroy() override;

    void addLocationSpr(const std::string& picture, double centreFraction, double bottom,
                        std::function<void()> onClick, QuorletLocation location);
    void onLoaded();

    void onCreateQuorlet();
    void onGotoKitchen();
    void onGotoMine();
    void onGotoOffice();
    void onRelease();
    void showMenu();

    // Starts the hub music fading in unless some music already plays.
    static void playMusic();
    // Whether the hub may start its music now.
    static bool canPlayMusic();

    // A leave request has been made; later ones are ignored.
    bool leaving() const { return leaving_; }

    // The start values; part of the game's statics.
    static void initStatics();

    const char* className() const override { return "MainState"; }

private:
    bool leaving_ = false;
    // The notice's text as of this revision of the trouble noted.
    int noticeRevision_ = -1;
    // The far layer's part that the middle one never covers.
    kite::KtRect* farClip_ = nullptr;

    void leaveFor(std::shared_ptr<kite::KtState> (*factory)());
    void startLoad();
    void clipHiddenFar();
    std::shared_ptr<kite::KtText> makeCountText(double x, double y, double fieldWidth);
    // Adds the notice once a failure to keep something has been noted, and
    // brings it up to date when more is noted or a loss is made good.
    void showStorageNotice();
};

} // namespace game
