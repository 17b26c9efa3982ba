/*
 * Keeps the player's quorlets in memory and derives the totals, the best totals and the slot count
 * from them. initStatics has to run before load, which fails without a save system. load merges
 * the stored quorlets into the list, then calculateStats rebuilds what depends on it; the same
 * call must follow whenever a quorlet changes its location. save hands the list and the best
 * totals back to the save system. The unlock methods read their thresholds from the kitchen's
 * fixed queue or from a database sheet.
 */
#include "game/QuorletGame.h"

#include "game/AssetKeys.h"
#include "game/Data.h"
#include "game/save/FileSystemSave.h"
#include "kite/KtError.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/math/KtNumeric.h"
#include "kite/text/KtText.h"
#include "platform/app/GUID.h"
#include "platform/util/Path.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace game {

namespace {

constexpr int kIdAttempts = 1000;

// A cost of a database row as a whole number; anything else counts as 0.
int32_t costOf(const platform::Json::Value& row) {
    if (!row.is_object()) return 0;
    auto it = row.find("cost");
    return it == row.end() ? 0 : QuorletStats::readPoints(*it);
}

const cdb::Index* sheetFor(QuorletLocation location) {
    if (location == QuorletLocation::MINE) return Data::gem.get();
    if (location == QuorletLocation::OFFICE) return Data::component.get();
    return nullptr;
}

} // namespace

const std::vector<int32_t>& QuorletGame::kitchenQueue() {
    static const std::vector<int32_t> queue{2, 4, 6, 8, 10};
    return queue;
}

void QuorletGame::initStatics() {
    saveSys = std::make_shared<save::FileSystemSave>();
    loaded = false;
    cursorGrab = false;
    quorletSlots = 2;
    quorletList.clear();
    stats = QuorletStats{};
    bestStats = QuorletStats{};
    pendingLoad_.reset();
}

platform::Future<bool> QuorletGame::load() {
    if (loaded) return platform::Future<bool>::withValue(false);
    // Only a load still running is shared; once it is done, and loaded is false, a further call
    // starts a new one.
    if (pendingLoad_ && !pendingLoad_->isDone()) return *pendingLoad_;
    if (!saveSys) return platform::Future<bool>::withError("There is no save system");
    platform::Future<bool> done = saveSys->loadGame().then([](const SavedGame& game) {
        std::vector<QuorletPtr> list = game.quorlets;
        // A quorlet made while the load ran is the player's too.
        std::set<std::string> ids;
        for (const QuorletPtr& q : list) ids.insert(q->id);
        for (const QuorletPtr& q : quorletList)
            if (q && !ids.count(q->id)) list.push_back(q);
        quorletList = std::move(list);
        bestStats = game.maxStats;
        // Runs after bestStats is replaced, so a stored best below the totals of the merged list
        // is raised to them.
        calculateStats();
        loaded = true;
        return platform::Future<bool>::withValue(true);
    });
    pendingLoad_ = done;
    return done;
}

void QuorletGame::save() {
    if (!saveSys) return;
    if (!saveSys->saveGame(SavedGame{bestStats, quorletList})) forget();
}

void QuorletGame::forget() {
    loaded = false;
    quorletList.clear();
    stats = QuorletStats{};
    bestStats = QuorletStats{};
    // With the list and the best totals empty this brings quorletSlots back to 2.
    calculateStats();
    pendingLoad_.reset();
}

// Rebuilds the totals from zero, so a moved quorlet leaves nothing behind. Each quorlet counts
// only for its place: one in the MINE with mining 3 and cooking 5 adds 3 to mining and nothing to
// cooking.
void QuorletGame::calculateStats() {
    stats = QuorletStats{};
    for (const QuorletPtr& q : quorletList) {
        if (!q) continue;
        switch (q->location) {
        case QuorletLocation::MINE: stats.mining = QuorletStats::addPoints(stats.mining, q->stats.mining); break;
        case QuorletLocation::KITCHEN: stats.cooking = QuorletStats::addPoints(stats.cooking, q->stats.cooking); break;
        case QuorletLocation::OFFICE: stats.working = QuorletStats::addPoints(stats.working, q->stats.working); break;
        case QuorletLocation::NONE: break;
        }
    }
    bestStats.cooking = std::max(bestStats.cooking, stats.cooking);
    bestStats.working = std::max(bestStats.working, stats.working);
    bestStats.mining = std::max(bestStats.mining, stats.mining);

    // Needs bestStats.cooking already raised above. A best of 5 meets the thresholds 2 and 4,
    // which gives 2 + 2 = 4 slots.
    quorletSlots = 2;
    for (int32_t threshold : kitchenQueue())
        if (threshold <= bestStats.cooking) ++quorletSlots;
}

std::vector<int32_t> QuorletGame::getUnlockQueueForLocation(QuorletLocation location) {
    std::vector<int32_t> queue;
    if (location == QuorletLocation::KITCHEN) {
        queue = kitchenQueue();
    } else if (const cdb::Index* sheet = sheetFor(location)) {
        for (const auto& row : sheet->all()) queue.push_back(costOf(row));
    }
    std::sort(queue.begin(), queue.end());
    return queue;
}

std::shared_ptr<kite::KtSprite> QuorletGame::getUnlockItem(QuorletLocation location, int32_t cost) {
    if (location == QuorletLocation::KITCHEN) return makeText("New Quorlet Slot!");
    const cdb::Index* sheet = sheetFor(location);
    if (!sheet) return nullptr;
    for (const auto& row : sheet->all()) {
        if (costOf(row) != cost) continue;
        auto sprite = row.find("sprite");
        // The first row of that cost decides: without a sprite name the answer is null, even if a
        // later row has the same cost.
        if (sprite == row.end() || !sprite->is_string()) return nullptr;
        return kite::make<kite::KtSprite>(0.0, 0.0, sprite->get<std::string>());
    }
    return nullptr;
}

std::optional<std::string> QuorletGame::getIconForLocation(QuorletLocation location) {
    switch (location) {
    case QuorletLocation::MINE: return "assets/images/icon-mine.png";
    case QuorletLocation::KITCHEN: return "assets/images/icon-kitchen.png";
    case QuorletLocation::OFFICE: return "assets/images/icon-office.png";
    case QuorletLocation::NONE: break;
    }
    return std::nullopt;
}

std::shared_ptr<kite::KtText> QuorletGame::makeText(const std::string& text) {
    auto label = kite::make<kite::KtText>(0.0, 0.0, 0.0, text);
    label->setFormat(std::string(AssetKeys::FONT), 80, 0xFF000000, std::string("center"));
    return label;
}

std::string QuorletGame::newQuorletId(const std::function<std::string()>& source) {
    // Each rejected draw uses up an attempt, so a source that keeps repeating a taken id ends in
    // the error below instead of an endless loop.
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        std::string id = source ? source() : platform::GUID::uuid();
        if (!platform::Path::isSafeFileName(id)) continue;
        bool inList = std::any_of(quorletList.begin(), quorletList.end(),
                                  [&id](const QuorletPtr& q) { return q && q->id == id; });
        // Before a load the list lacks the stored quorlets, so the save system is asked as well.
        if (inList || (saveSys && saveSys->hasStoredId(id))) continue;
        return id;
    }
    throw kite::KtError("Could not make a new quorlet id");
}

} // namespace game
