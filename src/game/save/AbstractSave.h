#pragma once

#include "game/QuorletRecord.h"
#include "game/save/SaveRecords.h"
#include "platform/app/Future.h"
#include "platform/app/StorageTrouble.h"
#include "platform/display/BitmapData.h"
#include "platform/util/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <set>
#include <string>
#include <vector>

namespace save {

// The base of a save backend: keeps the stored quorlet files in line with the
// model's list (saveGame), reads them back (loadGame), and is the codec of the
// quorlet file (a PNG whose "quOr" chunk, just before IEND, holds the points).
// Where files are and how they are listed, written, moved and read is left to
// the storage operations below, which a backend overrides.
//
// Nothing here ever costs the player a stored quorlet:
// - every storage failure is logged (once in the run for each thing it
//   concerns) and the rest of the save goes on; the next save tries again,
//   since each save starts from what the storage holds;
// - a save that can not list the stored set writes, moves and releases
//   nothing: what it would have done is noted as lost, and the model is
//   loaded again before the next save;
// - only a file that this save loaded or wrote is ever released; a file that
//   failed to load, a second file with an id already seen and anything else
//   it never knew are left where they are; a released quorlet's further
//   files that the load saw go with it.
class AbstractSave {
public:
    virtual ~AbstractSave() = default;

    // Writes new quorlets, moves those whose location changed, releases those
    // no longer in the list and writes the game data. False, with nothing
    // done, when the stored set could not be listed: the model may then hold
    // less than is stored, so its caller loads it again. Does nothing (and
    // answers true) once the save folder was moved or replaced under the run
    // (platform::StorageTrouble::stopped), whose one line is said then.
    // Never throws.
    bool saveGame(const game::SavedGame& data);
    // Every stored quorlet in the order of the listing, and the best totals.
    // A file that fails to load is logged and skipped; a picture that fails to
    // decode gets a placeholder. Fails only when the stored set can not be
    // listed. Pictures are decoded a few files ahead on worker threads; the
    // records are made on the main thread, one after another.
    platform::Future<game::SavedGame> loadGame();

    // Appends the quorlet file: the encoder's chunks without IEND, "quOr"
    // with the compact JSON of the points, then IEND. Raises when the quorlet
    // has no picture.
    void writePngData(const game::QuorletRecord& quorlet, std::vector<std::uint8_t>& output);
    // Reads a quorlet file. Raises platform::Error for a broken file (the
    // signature, a chunk's length or CRC, a "quOr" that is not JSON). A file
    // without usable points in "quOr" gets 1, 1, 1 and a log line. The
    // picture's future gives a placeholder when it does not decode or its
    // header names a side over kMaxPictureSide (then it is never decoded);
    // source names the file in those log lines.
    PngData readPngData(std::vector<std::uint8_t> input, const std::string& source = "");

    // True when a stored file, loaded or not, has the id: new ids avoid it.
    virtual bool hasStoredId(const std::string& id) const;

    // The storage operations. The bodies here store nothing.
    virtual std::vector<FileReference> loadQuorletReferences() { return {}; }
    virtual void saveQuorlet(const game::QuorletPtr& quorlet);
    virtual platform::Future<game::QuorletPtr> loadQuorlet(const FileReference& ref);
    // Moves the file of from (keeping its name) to the quorlet's location.
    virtual void moveQuorlet(const game::QuorletPtr& quorlet, const FileReference& from);
    // Takes the file out of the stored set for good.
    virtual void deleteQuorlet(const FileReference& ref);
    // The stored game data as read, or none when nothing is stored.
    virtual std::optional<platform::Json::Value> loadGameData() { return std::nullopt; }
    virtual void saveGameData(const GameData& data);
    // Where a file is, for log lines.
    virtual std::string describe(const FileReference& ref) const;
    // Where the game data is, for log lines.
    virtual std::string describeGameData() const { return "the game data"; }

    using Cost = platform::StorageTrouble::Cost;
    // A failure to keep something: its line in the log, and the reason noted
    // for the player's notice (platform::StorageTrouble) with what it costs.
    static void reportUnkept(const std::string& message, const std::string& reason, Cost cost = Cost::Everything);

    // How many quorlet files are read and decoding at once during a load.
    static constexpr int kLoadAhead = 16;
    // The largest picture side that is decoded. The creator's pictures are at
    // most its workspace (1144 x 880) with the body; twice that leaves room,
    // and caps a picture's pixels at 16 MB where the decoder allows 256 MB.
    static constexpr std::uint32_t kMaxPictureSide = 2048;
    // The largest quorlet file that is read (by its size, before a byte is
    // read); a larger one is named in a line, skipped and left in place. A
    // picture of kMaxPictureSide a side stored with no compression at all is
    // 16 MiB of pixels and a filter byte a row, just over 16 MiB with its
    // chunks; twice that leaves room for whatever else a PNG writer puts in.
    // The game's own files are far smaller: the creator's largest picture
    // holds under 4 MiB of pixels before compression.
    static constexpr std::uint64_t kMaxQuorletFileBytes = std::uint64_t(32) << 20;
    // The largest game data file (game.json) that is read; a larger one is
    // named in a line and its totals start at 0, the file kept beside the
    // next one written. The game writes under a hundred bytes (the best
    // totals and a version); a mebibyte leaves room for anything a later
    // version adds, and keeps a start from reading a huge file whole.
    static constexpr std::uint64_t kMaxGameDataFileBytes = std::uint64_t(1) << 20;
    // The points of a file without usable ones in its "quOr" chunk.
    static constexpr game::QuorletStats kDefaultStats{1, 1, 1};
    // The picture shown for a quorlet whose own does not decode: grey with a
    // darker frame.
    static platform::BitmapDataPtr placeholderBitmap(int width, int height);

protected:
    // Through KtG.log in the error style, as one line (names and bytes from
    // the folder escaped).
    static void report(const std::string& message);
    // The same once per run (until platform::resetStatics): a cause met
    // again at each load or save is said when first met.
    void reportOnce(const std::string& message);
    // A failure to keep the one thing that key names (a quorlet's write, a
    // move, a release, the game data): said and noted when first met, and
    // again only after it was kept in between (kept).
    void reportUnkeptOnce(const std::string& key, const std::string& message, const std::string& reason, Cost cost);
    // The thing of key is kept now: it leaves the player's notice.
    void kept(const std::string& key);
    // How a line about a failed write ends: a run that keeps nothing does not
    // try again.
    static std::string retryTail();
    // The scope of the saves' lines said once (platform/util/SaidOnce.h).
    static constexpr std::string_view kSaidScope = "saves";
    // The references with the first file of each id; later ones are reported
    // when report is set and left out.
    std::vector<FileReference> firstOfEachId(std::vector<FileReference> refs, bool reportSkipped);

    // Files this save has loaded or written, by location and name: the only
    // ones it may release.
    std::set<std::string> known_;
    // Every id seen in a listing, loaded or not.
    std::set<std::string> storedIds_;
    // Further files of an id that the load saw and left alone: the
    // quorlet's release takes them with the file it loaded.
    std::set<std::string> twins_;
    // Where this save last knew each id's file (loaded, written or moved
    // there), for the moves and releases that a save without a listing
    // can not do.
    std::map<std::string, FileReference> storedAt_;
    // The best totals as last read or written, for what a save without a
    // listing does not keep.
    game::QuorletStats storedMaxStats_;

    static std::string keyOf(const FileReference& ref);

private:
    class Loader;
    GameData readGameData();
    // Releases the files of the listing with the id that this save loaded,
    // wrote or saw as further files of it; a line when there are several.
    void releaseEveryFileOf(const std::string& id, const std::vector<FileReference>& listed);
    // With no listing nothing is written, moved or released: a line and a
    // note for each of the model's changes that is lost so.
    void forgoUnlisted(const game::SavedGame& data, const std::string& why);
    // The listing's failure, said once until a listing works again.
    void reportUnlisted(const std::string& why);
    void saveOne(const game::QuorletPtr& quorlet);
    // The keys of failed writes and moves, with their quorlet's id: one
    // whose quorlet is gone from the list is no loss any more.
    std::map<std::string, std::string> unkeptOf_;
};

} // namespace save
