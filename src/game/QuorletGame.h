#pragma once

#include "game/QuorletLocation.h"
#include "game/QuorletRecord.h"
#include "game/QuorletStats.h"
#include "platform/app/Future.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {
class KtSprite;
class KtText;
} // namespace kite
namespace save {
class AbstractSave;
}

namespace game {

// The game's model: the player's quorlets, the current and best totals, the
// number of quorlet slots, and the link to the save. Static members only.
// The screens change the model in memory; the hub loads it once and saves it
// on every later visit.
class QuorletGame {
public:
    QuorletGame() = delete;

    static inline std::shared_ptr<save::AbstractSave> saveSys;
    static inline bool loaded = false;
    // Asks for the grab cursor (the creator sets it, the cursor plugin reads it).
    static inline bool cursorGrab = false;
    static inline int32_t quorletSlots = 2;
    static inline std::vector<QuorletPtr> quorletList;
    // Current totals of the working quorlets.
    static inline QuorletStats stats;
    // Best totals ever reached; they never fall.
    static inline QuorletStats bestStats;

    // The start values, with a new file-system save.
    static void initStatics();

    // True once this call has loaded the model, false at once when it was
    // loaded before. Fails with the save's error, leaving the model as it was.
    // Records appended to the list while the load ran are kept after the
    // loaded ones. A call while a load runs shares that load.
    static platform::Future<bool> load();
    // Writes the model through saveSys at once. When the stored quorlets can
    // not be listed nothing is written and the model is forgotten (forget):
    // what is stored may differ from it, and the next load reads it anew.
    static void save();
    // Not loaded, with no quorlets and no totals, as before a first load.
    static void forget();
    // Recomputes stats, raises bestStats and recomputes quorletSlots. Sums
    // saturate at the 32-bit range.
    static void calculateStats();

    // The ascending thresholds at which the location's best total unlocks
    // something; a new array each time.
    static std::vector<int32_t> getUnlockQueueForLocation(QuorletLocation location);
    // The sprite showing what the threshold cost of the location unlocks: the
    // first gem (MINE) or part (OFFICE) of that cost in sheet order, the text
    // "New Quorlet Slot!" (KITCHEN); null for NONE and for a cost no row has.
    static std::shared_ptr<kite::KtSprite> getUnlockItem(QuorletLocation location, int32_t cost);
    // The asset key of the location's icon; none for NONE.
    static std::optional<std::string> getIconForLocation(QuorletLocation location);
    // A new text at (0, 0), sized to its text, in the game's large label
    // style: its font, size 80, black, centred, no border.
    static std::shared_ptr<kite::KtText> makeText(const std::string& text);

    // A new quorlet id from source (the platform's random identifiers, seeded
    // from the system), drawn again while it names a quorlet of the list or a
    // stored file, or could not be a file name.
    static std::string newQuorletId(const std::function<std::string()>& source = {});

    // The thresholds of the kitchen, each one more quorlet slot.
    static const std::vector<int32_t>& kitchenQueue();

private:
    static inline std::optional<platform::Future<bool>> pendingLoad_;
};

} // namespace game
