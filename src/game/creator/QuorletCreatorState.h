#pragma once

#include "game/QuorletStats.h"
#include "game/creator/QuorletComponent.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "platform/util/Json.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kite {
class KtBackdrop;
class KtSprite;
} // namespace kite

namespace creator {

class ColorPicker;
class ComponentMenu;

// The screen on which the player makes a quorlet: a tinted body in a
// red-framed workspace over a scrolling backdrop, the placed parts, a grey
// panel with the colour picker and the gem, eye, mouth and other-part menus,
// "Finish" and "Cancel". A part pressed out of a menu is dragged in and
// stays where it is released inside the workspace; "Finish" flattens body and
// parts into one picture, appends the new quorlet to the model and goes back
// to the hub, which saves it.
class QuorletCreatorState : public kite::KtTransitionableState {
public:
    // Where parts may be dropped: (100, 100, W * 0.7 - 200, H - 200).
    kite::KtRect workspace;
    std::shared_ptr<kite::KtSprite> body;
    // The placed parts (the gem among them); member order is draw order and
    // decides which part a press picks.
    std::shared_ptr<kite::KtTypedGroup<QuorletComponent>> quorletLayer;
    // The gem chosen last, until it is replaced or thrown away.
    QuorletComponentPtr gem;
    // That gem's points; all 0 without a gem.
    game::QuorletStats gemStats;
    // A menu made a part in this step: its press is no pick.
    bool justAdded = false;
    // The part being dragged: a direct member of the state, drawn on top.
    QuorletComponentPtr heldComponent;
    // The state's own point, refreshed every step.
    kite::KtPoint mousePosition;
    std::shared_ptr<kite::KtBackdrop> background;
    std::shared_ptr<ColorPicker> colourPicker;
    // The gem menu, then the EYE, MOUTH and OTHER menus.
    std::vector<std::shared_ptr<ComponentMenu>> menus;
    int32_t activeMenuIndex = 0;

    // A fade through black of 0.2 s in and out.
    void init();

    void create() override;
    void update(double elapsed) override;
    void destroy() override;

    // The menus' add callbacks: a new part centred on (x, y), held.
    void onAddComponent(const platform::Json::Value& row, double x, double y);
    // As onAddComponent; the new gem replaces the old one and its points.
    void onAddGem(const platform::Json::Value& row, double x, double y);
    void onMenuBack();
    void onMenuForward();
    // "Finish": appends the new quorlet and goes back to the hub. Ignored once
    // the screen is leaving, so no quorlet is added twice.
    void onFinish();
    // "Cancel": back to the hub, nothing kept.
    void onCancel();

    void startOutro(const std::function<void()>& onOutroComplete) override;
    void finishTransOut() override;

    // One picture of the body and the parts over it, in draw order, the size
    // of their united unrotated bounds.
    static std::shared_ptr<kite::KtSprite> flatten(kite::KtSprite& body,
                                                   const std::vector<QuorletComponentPtr>& parts);

    const char* className() const override { return "creator.QuorletCreatorState"; }

private:
    // Finish or Cancel has asked to leave.
    bool leaving_ = false;

    std::vector<QuorletComponentPtr> placedParts() const;
    void deselectAll();
    // Makes a held, selected part under the mouse.
    QuorletComponentPtr holdNewPart(const platform::Json::Value& row, double x, double y);
    void pick();
    void drop();
    void switchMenu(int32_t by);
};

} // namespace creator
