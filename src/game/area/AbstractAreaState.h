#pragma once

#include "game/QuorletLocation.h"
#include "game/QuorletRecord.h"
#include "kite/KtBasic.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/group/KtTypedGroup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kite {
class KtPoint;
class KtSprite;
class KtText;
} // namespace kite

namespace area {

class InteractiveQuorlet;
class QuorletOption;

// What the kitchen, mine, office and release areas share: three background
// layers of which the far and the front one follow the mouse, invisible
// walls and a floor collided with the walking quorlets, a row of cards along
// the bottom for the quorlets that work nowhere or here, "Back", and the
// title with the area's points and its next unlock. Placing or removing a
// quorlet counts the title over to the new total in half a second; a best
// total that passed a threshold then opens the unlock overlay.
class AbstractAreaState : public kite::KtTransitionableState {
public:
    static constexpr double CARD_LEFT = 30;
    static constexpr double CARD_STEP = 260;
    static constexpr double CARD_ROW_FROM_BOTTOM = 260;
    static constexpr double COUNT_SECONDS = 0.5;

    game::QuorletLocation locationType = game::QuorletLocation::NONE;
    // Ascending thresholds of this area.
    std::vector<int32_t> unlockQueue;
    // The first threshold above the best total, or -1.
    int32_t nextUnlockQty = -1;
    // Counted by a tween; the title follows it.
    int32_t currentPoints = 0;
    int32_t displayPoints = 0;
    std::shared_ptr<kite::KtText> title;
    std::shared_ptr<kite::KtSprite> backFar;
    std::shared_ptr<kite::KtSprite> backMid;
    std::shared_ptr<kite::KtSprite> backFor;
    // How far the far and front layers may slide.
    double backDiff = 0;
    // The state's own point.
    kite::KtPoint* mousePosition = nullptr;
    // Walls and walkers; everything in it collides with everything else.
    std::shared_ptr<kite::KtTypedGroup<kite::KtBasic>> quorletGroup;
    // The top of the floor, where new walkers stand.
    double floorPosition = 0;
    // The cards in the order of the quorlet list.
    std::vector<std::shared_ptr<QuorletOption>> options;

    AbstractAreaState() = default;
    ~AbstractAreaState() override;

    void init(game::QuorletLocation location);

    void create() override;
    void update(double elapsed) override;
    void destroy() override;

    virtual void onQuorletOption(QuorletOption& option);
    virtual std::shared_ptr<QuorletOption> makeQuorletOption(double x, double y, const game::QuorletPtr& entry,
                                                             bool placed);
    virtual void createBackgroundSprites() {}
    virtual double createWalls(kite::KtTypedGroup<kite::KtBasic>& group);
    virtual int32_t getAreaPoints() { return 0; }
    virtual int32_t getAreaMaxPoints() { return 0; }
    virtual std::vector<int32_t> getUnlockQueue() { return {}; }
    virtual std::string getTitleText(int32_t points, int32_t nextUnlockQty);

    std::shared_ptr<InteractiveQuorlet> createInteractiveQuorlet(const game::QuorletRecord& entry);
    int32_t getNextUnlockQty();
    void showUnlock(int32_t qty);
    // "Back": to the hub, once.
    void onBack();

    // "Back" was clicked; later clicks, and the cards, are ignored.
    bool leaving() const { return leaving_; }

    kite::KtPropertyRef findProperty(std::string_view name) override;

    const char* className() const override { return "area.AbstractAreaState"; }

protected:
    // An invisible, immovable wall added to the group.
    static std::shared_ptr<kite::KtSprite> addWall(kite::KtTypedGroup<kite::KtBasic>& group, double x, double y,
                                                   int32_t width, int32_t height);
    // A background layer made at (0, 0) from its image.
    static std::shared_ptr<kite::KtSprite> makeLayer(const char* image);
    // "prefix points", with " (next unlock at T)" while a threshold is left.
    static std::string pointsTitle(const std::string& prefix, int32_t points, int32_t nextUnlockQty);

private:
    bool leaving_ = false;

    // Walkers collide in three turns each step: with each other, then with
    // the walls, and with the walls again once they have moved. Two walkers
    // share a push, and a separation only catches what an object's own move
    // brought in: a walker standing on the floor and pushed into it by one
    // landing on it, after the floor had had its turn, sank through it.
    // A walker standing on something therefore takes no push from above;
    // the walls then take back what the pushes brought into them; and the
    // last turn stops a walker at what it lands on before it is drawn.
    void collideWalkers();
    static bool separateWalkers(kite::KtObject& a, kite::KtObject& b);
    void settleOnWalls();

    void onCountEnd();
};

} // namespace area
