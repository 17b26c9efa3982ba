/*
 * Keeps the stored quorlet files in step with the model, through storage calls that a subclass
 * overrides. loadGame lists the files, takes the first of each id and reads them through the
 * Loader, noting in known_, twins_ and storedAt_ what belongs to the model. saveGame lists again
 * and compares: an id without a file is written, one with another location is moved, and files of
 * ids gone from the model are deleted if known_ or twins_ holds them. A failed write, move or
 * release is reported under a key, which kept clears when that step succeeds later.
 */
#include "game/save/AbstractSave.h"

#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "platform/app/StorageTrouble.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/util/Log.h"
#include "platform/util/PngChunks.h"
#include "platform/util/SaidOnce.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

namespace save {

namespace {

using game::QuorletPtr;
using game::SavedGame;
using SpritePtr = std::shared_ptr<kite::KtSprite>;

constexpr const char* kChunkType = ChunkRecord::kChunkType;

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 01 90 gives 400. The caller
// makes sure that four bytes are there. The cast comes before the shift because a byte promoted to
// a signed int could overflow at 24 bits.
std::uint32_t readBE32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The picture size a file's header names, if it has a header.
std::optional<std::pair<std::uint32_t, std::uint32_t>> headerSize(const std::vector<platform::PngChunk>& chunks) {
    // A PNG header holds the width in its first four bytes and the height in the next four, so
    // less than 8 bytes name no size.
    if (chunks.empty() || chunks[0].type != "IHDR" || chunks[0].data.size() < 8) return std::nullopt;
    return std::pair{readBE32(chunks[0].data.data()), readBE32(chunks[0].data.data() + 4)};
}

// The header's size when it is a reasonable one for a placeholder picture.
std::pair<int, int> placeholderSize(const std::vector<platform::PngChunk>& chunks) {
    // Keeps a damaged header from asking for an empty or huge placeholder: 1024 x 300 is kept,
    // while 1025 x 300 or 0 x 300 gives 400 x 400.
    if (auto size = headerSize(chunks)) {
        auto [w, h] = *size;
        if (w >= 1 && h >= 1 && w <= 1024 && h <= 1024) return {static_cast<int>(w), static_cast<int>(h)};
    }
    return {400, 400};
}

} // namespace

// Reads and decodes up to kLoadAhead files ahead of the one whose record is
// taken next, and takes the records in listing order.
class AbstractSave::Loader : public std::enable_shared_from_this<Loader> {
public:
    // The save is held by reference and used whenever a file is taken, so it must outlive the
    // load. loads_ and started_ are sized from the member refs_, which must therefore be declared
    // before them; the argument has been moved from by then.
    Loader(AbstractSave& save, std::vector<FileReference> refs, game::QuorletStats maxStats)
        : save_(save), refs_(std::move(refs)), loads_(refs_.size()), started_(refs_.size(), false) {
        result_.maxStats = maxStats;
    }

    // Needs a Loader owned by a shared_ptr, because advance calls shared_from_this. The waiting
    // callbacks then keep it alive after the caller's pointer is gone. If every load is done at
    // once, the future is already complete on return.
    platform::Future<SavedGame> run() {
        advance();
        return promise_.future();
    }

private:
    // With next_ = 3 and end = 7 it starts files 3 to 6, leaving out those already started; an end
    // past the list is cut to its length.
    void startUpTo(std::size_t end) {
        for (std::size_t i = next_; i < std::min(end, refs_.size()); ++i) {
            if (started_[i]) continue;
            started_[i] = true;
            try {
                loads_[i] = save_.loadQuorlet(refs_[i]);
            } catch (const std::exception& e) {
                // A throw becomes a failed future, so one bad file is reported in its turn and
                // does not end the whole load.
                loads_[i] = platform::Future<QuorletPtr>::withError(e.what());
            }
        }
    }

    // Takes finished loads in order and stops at the first unfinished one, whose callback calls
    // this again. A later file that finishes early waits in loads_ for its turn, which keeps the
    // quorlets in listing order.
    void advance() {
        while (next_ < refs_.size()) {
            startUpTo(next_ + kLoadAhead);
            const auto& load = loads_[next_];
            if (!load.isDone()) {
                auto self = shared_from_this();
                // Both outcomes must go on to the next file; with only the first handler, a failed
                // load would leave the promise open for good.
                load.onComplete([self](const QuorletPtr&) { self->advance(); });
                load.onError([self](const std::string&) { self->advance(); });
                return;
            }
            take(refs_[next_], load);
            // load refers to this slot, so it is emptied only after take has used it.
            loads_[next_] = {};
            ++next_;
        }
        // Reached after the last file, or at once for an empty list. The result is moved out, so
        // nothing can be added to it afterwards.
        promise_.complete(std::move(result_));
    }

    // A file that fails to load does not enter known_, which keeps releaseEveryFileOf from
    // deleting it although the model lacks its quorlet. A load that completes with a null quorlet
    // counts as failed too.
    void take(const FileReference& ref, const platform::Future<QuorletPtr>& load) {
        if (load.isComplete() && load.value()) {
            result_.quorlets.push_back(load.value());
            save_.known_.insert(keyOf(ref));
            save_.storedAt_[ref.id] = ref;
            return;
        }
        std::string why = load.isError() ? load.error() : "no quorlet";
        report("Could not load the quorlet file " + save_.describe(ref) + ": " + why +
               ". It is skipped and left in place.");
    }

    AbstractSave& save_;
    std::vector<FileReference> refs_;
    std::vector<platform::Future<QuorletPtr>> loads_;
    std::vector<bool> started_;
    std::size_t next_ = 0;
    SavedGame result_;
    platform::Promise<SavedGame> promise_;
};

void AbstractSave::report(const std::string& message) {
    // Without a log front end the message is dropped.
    if (kite::KtG::log) kite::KtG::log->advanced(platform::printable(message), kite::LogStyle::ERROR, true);
}

void AbstractSave::reportUnkept(const std::string& message, const std::string& reason, Cost cost) {
    report(message);
    platform::StorageTrouble::note(platform::printable(reason), cost);
}

void AbstractSave::reportOnce(const std::string& message) {
    if (platform::said_once::first(kSaidScope, message)) report(message);
}

// The key alone decides whether the line is logged, even if the message differs from the last one.
// StorageTrouble is told every time, with the same key, so that kept can resolve it.
void AbstractSave::reportUnkeptOnce(const std::string& key, const std::string& message, const std::string& reason,
                                    Cost cost) {
    if (platform::said_once::first(kSaidScope, key)) report(message);
    platform::StorageTrouble::note(platform::printable(reason), cost, key);
}

// Ends the trouble under a key, so that a new failure is logged again. It returns at once when
// nothing was said under the key, so callers can use it after every success.
void AbstractSave::kept(const std::string& key) {
    if (!platform::said_once::already(kSaidScope, key)) return;
    platform::said_once::forget(kSaidScope, key);
    unkeptOf_.erase(key);
    platform::StorageTrouble::resolve(key);
}

// Once nothing is being kept, the message must not promise another try.
std::string AbstractSave::retryTail() {
    return platform::StorageTrouble::keepingNothing() ? "." : "; the next save tries again.";
}

// Loading and saving share one key, so the line appears once until a listing succeeds.
void AbstractSave::reportUnlisted(const std::string& why) {
    reportUnkeptOnce("listing",
                     "Could not list the stored quorlets: " + why +
                         ". Nothing is written, moved or released while they can not be listed; each visit of the hub "
                         "tries again.",
                     why, Cost::StoredQuorletsUnseen);
}

// The location is part of the key because two locations can hold the same file name: index 2 and
// a.png give 2/a.png.
std::string AbstractSave::keyOf(const FileReference& ref) {
    return std::to_string(game::locationIndex(ref.location)) + "/" + ref.fileName;
}

std::string AbstractSave::describe(const FileReference& ref) const {
    return toString(ref.location) + " " + ref.fileName;
}

// Nothing here takes an id out of storedIds_ again, so the id of a released quorlet still counts
// as stored.
bool AbstractSave::hasStoredId(const std::string& id) const { return storedIds_.count(id) > 0; }

// By default the writing calls do nothing and do not throw, so saveGame counts them as done.
// Loading a quorlet fails instead, since there is none to return.
void AbstractSave::saveQuorlet(const QuorletPtr&) {}
void AbstractSave::moveQuorlet(const QuorletPtr&, const FileReference&) {}
void AbstractSave::deleteQuorlet(const FileReference&) {}
void AbstractSave::saveGameData(const GameData&) {}

platform::Future<QuorletPtr> AbstractSave::loadQuorlet(const FileReference&) {
    return platform::Future<QuorletPtr>::withError("This save stores no quorlets");
}

// Keeps the listing order. With reportSkipped, the later files of an id go into twins_, which lets
// a release delete them along with the first; saveGame passes false, so its own listings add no
// twins.
std::vector<FileReference> AbstractSave::firstOfEachId(std::vector<FileReference> refs, bool reportSkipped) {
    std::vector<FileReference> kept;
    std::map<std::string, std::size_t> first;
    for (FileReference& ref : refs) {
        storedIds_.insert(ref.id);
        // Maps each id to its place in kept; emplace leaves an existing entry alone. For the ids
        // A, B, A the third file finds index 0, where its first file stands.
        auto [at, isNew] = first.emplace(ref.id, kept.size());
        if (isNew) {
            kept.push_back(std::move(ref));
        } else if (reportSkipped) {
            report("Quorlet file " + describe(ref) + " has the id of " + describe(kept[at->second]) +
                   ", which is loaded instead. It is left alone until that quorlet is released, which takes it too.");
            twins_.insert(keyOf(ref));
        }
    }
    return kept;
}

// The records change only after saveQuorlet returns. When it throws, they do not claim the file,
// and the next saveGame finds none listed and writes again.
void AbstractSave::saveOne(const QuorletPtr& q) {
    const std::string key = "write:" + q->id;
    try {
        saveQuorlet(q);
        storedIds_.insert(q->id);
        known_.insert(keyOf(FileReference::of(q->id, q->location)));
        storedAt_[q->id] = FileReference::of(q->id, q->location);
        kept(key);
    } catch (const std::exception& e) {
        reportUnkeptOnce(key,
                         "Could not save quorlet " + q->id + ": " + e.what() + ". Its file " +
                             describe(FileReference::of(q->id, q->location)) + " is not written" + retryTail(),
                         e.what(), Cost::NewQuorlet);
        // Ties the key to its quorlet, so that saveGame can end the trouble once the quorlet has
        // left the model.
        unkeptOf_[key] = q->id;
    }
}

// Without a listing the model is compared with storedAt_, the last known places, to say which
// writes, moves and releases do not happen; no file is touched. The keys for quorlets are those
// the real steps clear, so a later success ends the trouble.
void AbstractSave::forgoUnlisted(const SavedGame& data, const std::string& why) {
    const std::string unlisted = "the stored quorlets could not be listed (" + why + "), so it is not kept.";
    std::set<std::string> ids;
    for (const QuorletPtr& q : data.quorlets) {
        if (!q || !ids.insert(q->id).second) continue;
        auto at = storedAt_.find(q->id);
        if (at == storedAt_.end()) {
            reportUnkeptOnce("write:" + q->id,
                             "Quorlet " + q->id + " is not written to " +
                                 describe(FileReference::of(q->id, q->location)) + ": " + unlisted,
                             why, Cost::NewQuorlet);
        } else if (at->second.location != q->location) {
            // A move changes the location and keeps the file name, as in saveGame.
            const FileReference target{q->id, q->location, at->second.fileName};
            reportUnkeptOnce("move:" + q->id,
                             "Quorlet " + q->id + " is not moved to " + describe(target) + ": " + unlisted +
                                 " Its file " + describe(at->second) + " stays where it is.",
                             why, Cost::Move);
        }
    }
    for (const auto& [id, ref] : storedAt_)
        if (!ids.count(id))
            reportUnkeptOnce("release:" + id,
                             "Quorlet " + id + " is not released: " + unlisted + " Its file " + describe(ref) +
                                 " stays where it is.",
                             why, Cost::Release);
    // storedMaxStats_ holds the totals last read or written, so unchanged totals raise no report.
    if (data.maxStats != storedMaxStats_)
        // The model's best totals go with it: a later write does not bring them back.
        reportUnkeptOnce("game-data:unlisted",
                         "The game data " + describeGameData() + " is not written: " + unlisted +
                             " It keeps the best totals it holds.",
                         why, Cost::BestTotals);
}

// Returns false only when the listing fails. A single file that fails is reported and the rest
// goes on, so the result is still true and the next save compares again.
bool AbstractSave::saveGame(const SavedGame& data) {
    // The save folder moved or replaced under the run: said once, by the
    // check that found it; nothing more is tried, not even a listing, and
    // the model stays as it is.
    if (platform::StorageTrouble::stopped()) return true;
    std::vector<FileReference> listed;
    std::vector<FileReference> refs;
    try {
        // Both lists are needed: refs has one file per id to match against the model, while listed
        // has them all, so that a release finds every file of an id.
        listed = loadQuorletReferences();
        refs = firstOfEachId(listed, false);
    } catch (const std::exception& e) {
        reportUnlisted(e.what());
        forgoUnlisted(data, e.what());
        return false;
    }
    kept("listing");
    // What the listing no longer holds is no longer where this save knew it.
    std::erase_if(storedAt_, [&listed](const auto& entry) {
        return std::find(listed.begin(), listed.end(), entry.second) == listed.end();
    });
    // Collects the model's ids. Besides catching repeats, it decides below which stored files are
    // released, so it must be complete before that loop.
    std::set<std::string> ids;
    for (const QuorletPtr& q : data.quorlets) {
        if (!q) continue;
        if (!ids.insert(q->id).second) {
            report("Quorlet " + q->id + " is in the list twice; it is saved once.");
            continue;
        }
        auto ref = std::find_if(refs.begin(), refs.end(), [&q](const FileReference& r) { return r.id == q->id; });
        if (ref == refs.end()) {
            saveOne(q);
            continue;
        }
        const std::string key = "move:" + q->id;
        try {
            if (ref->location != q->location) {
                moveQuorlet(q, *ref);
                // Updated only after the move succeeded, so a throw leaves the old place on
                // record. The file name stays: a move from index 0 to 2 turns 0/a.png into
                // 2/a.png.
                known_.erase(keyOf(*ref));
                known_.insert(keyOf(FileReference{ref->id, q->location, ref->fileName}));
                storedAt_[q->id] = FileReference{ref->id, q->location, ref->fileName};
            } else {
                // Already in place; an existing file is never rewritten.
                known_.insert(keyOf(*ref));
            }
            // Also reached when the quorlet is already in place, so a failed move stops counting
            // as trouble once the model puts the quorlet back where its file is.
            kept(key);
        } catch (const std::exception& e) {
            reportUnkeptOnce(key,
                             "Could not save quorlet " + q->id + ": " + e.what() + ". Its file " + describe(*ref) +
                                 " is not moved" + retryTail(),
                             e.what(), Cost::Move);
            unkeptOf_[key] = q->id;
        }
    }
    for (const FileReference& ref : refs)
        if (!ids.count(ref.id)) releaseEveryFileOf(ref.id, listed);
    // A write or move that failed for a quorlet no longer there costs nothing.
    std::vector<std::string> gone;
    // The keys are collected first because kept erases from unkeptOf_, which would break a loop
    // running over it.
    for (const auto& [key, id] : unkeptOf_)
        if (!ids.count(id)) gone.push_back(key);
    for (const std::string& key : gone) kept(key);
    try {
        saveGameData(GameData{data.maxStats, 1});
        // Set only after the write succeeded, so that forgoUnlisted compares with what is really
        // stored.
        storedMaxStats_ = data.maxStats;
        kept("game-data");
    } catch (const std::exception& e) {
        reportUnkeptOnce("game-data",
                         std::string("Could not save the game data: ") + e.what() + ". " + describeGameData() +
                             " is not written" + retryTail(),
                         e.what(), Cost::BestTotals);
    }
    return true;
}

// Deletes the id's files that are in known_ or twins_; others stay, such as one that could not be
// loaded. Each is tried by itself, so one failure does not keep the rest from going.
void AbstractSave::releaseEveryFileOf(const std::string& id, const std::vector<FileReference>& listed) {
    std::vector<FileReference> files;
    for (const FileReference& ref : listed)
        if (ref.id == id && (known_.count(keyOf(ref)) || twins_.count(keyOf(ref)))) files.push_back(ref);
    if (files.empty()) return;
    std::string names;
    for (const FileReference& ref : files) {
        names += (names.empty() ? "" : ", ") + describe(ref);
        try {
            deleteQuorlet(ref);
            known_.erase(keyOf(ref));
            twins_.erase(keyOf(ref));
            // The place is forgotten only if it is this very file. Deleting a twin must not drop
            // the record of a main file that may still be there.
            if (auto at = storedAt_.find(id); at != storedAt_.end() && at->second == ref) storedAt_.erase(at);
            // Two keys end here: the id's, which forgoUnlisted uses, and the file's own, which the
            // handler below uses.
            kept("release:" + id);
            kept("release:" + id + " " + keyOf(ref));
        } catch (const std::exception& e) {
            // Each of the id's files is a cause of its own: a line for each.
            reportUnkeptOnce("release:" + id + " " + keyOf(ref),
                             "Could not release the quorlet file " + describe(ref) + ": " + e.what() +
                                 ". It stays where it is" + retryTail(),
                             e.what(), Cost::Release);
        }
    }
    if (files.size() > 1)
        report("Quorlet " + id + " was stored in " + std::to_string(files.size()) + " files (" + names +
               "); its release takes them all.");
}

// Missing or bad game data does not stop the load: the totals fall back to their defaults.
// storedMaxStats_ is set only from data that could be read.
GameData AbstractSave::readGameData() {
    std::optional<platform::Json::Value> raw;
    try {
        raw = loadGameData();
    } catch (const std::exception& e) {
        report(std::string("Could not read the game data: ") + e.what() + ". The best totals start at 0.");
        return {};
    }
    // Having no game data is an ordinary case, so nothing is reported.
    if (!raw) return {};
    std::optional<GameData> data = GameData::fromJson(*raw);
    if (data) storedMaxStats_ = data->maxStats;
    if (!data) {
        report("The game data holds no best totals (\"maxStats\"); they start at 0.");
        return {};
    }
    // Points that are not numbers read as 0; the line names them.
    if (std::string problem = GameData::problemIn(*raw); !problem.empty())
        report("Not all of the best totals in the game data could be used: " + problem + ". Those read as 0.");
    return *data;
}

platform::Future<SavedGame> AbstractSave::loadGame() {
    // What this save may release or move is what this load gives the model.
    known_.clear();
    twins_.clear();
    storedAt_.clear();
    storedMaxStats_ = {};
    std::vector<FileReference> refs;
    try {
        refs = firstOfEachId(loadQuorletReferences(), true);
    } catch (const std::exception& e) {
        reportUnlisted(e.what());
        // The records were emptied above, so after a failed listing no file counts as known, and a
        // later save does not release files merely because the model is empty.
        return platform::Future<SavedGame>::withError(e.what());
    }
    kept("listing");
    GameData gameData = readGameData();
    return std::make_shared<Loader>(*this, std::move(refs), gameData.maxStats)->run();
}

// Encodes the picture and stores the points as JSON in a chunk of their own. The bytes are
// appended to output in the last step, so a failed check leaves it as it was.
void AbstractSave::writePngData(const game::QuorletRecord& quorlet, std::vector<std::uint8_t>& output) {
    const auto& graphic = quorlet.sprite ? quorlet.sprite->get_graphic() : nullptr;
    platform::BitmapDataPtr bitmap = graphic ? graphic->get_bitmap() : nullptr;
    if (!bitmap || bitmap->disposed() || bitmap->width() <= 0 || bitmap->height() <= 0)
        throw kite::KtError("Quorlet " + quorlet.id + " has no picture to save");
    std::vector<std::uint8_t> png = bitmap->encode(bitmap->rect(), platform::PNGEncoderOptions{false});
    if (png.empty()) throw kite::KtError("The picture of quorlet " + quorlet.id + " could not be encoded");

    std::vector<platform::PngChunk> chunks = platform::PngChunks::read(png);
    // IEND must be the last chunk of a PNG, so it is taken out here and added again behind the
    // points.
    std::erase_if(chunks, [](const platform::PngChunk& c) { return c.type == "IEND"; });
    std::string json = platform::Json::stringify(ChunkRecord{quorlet.stats, 1}.toJson());
    chunks.push_back({kChunkType, std::vector<std::uint8_t>(json.begin(), json.end())});
    chunks.push_back({"IEND", {}});
    std::vector<std::uint8_t> bytes = platform::PngChunks::write(chunks);
    output.insert(output.end(), bytes.begin(), bytes.end());
}

// Draws a grey field with a darker border, a sixteenth of the shorter side but at least 1 pixel:
// 400 x 400 gets a border of 25 around 350 x 350. A picture too small for an inner field, such as
// 2 x 2, stays in the border colour. Sizes below 1 are raised to 1.
platform::BitmapDataPtr AbstractSave::placeholderBitmap(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    auto bitmap = platform::BitmapData::create(width, height, true, 0xFF9E9E9E);
    int border = std::max(1, std::min(width, height) / 16);
    if (width > 2 * border && height > 2 * border)
        bitmap->fillRect(platform::Rectangle(border, border, width - 2 * border, height - 2 * border), 0xFFD6D6D6);
    return bitmap;
}

// The points and the picture have separate fallbacks, so a file with a bad picture can still give
// its points, and the other way round.
PngData AbstractSave::readPngData(std::vector<std::uint8_t> input, const std::string& source) {
    std::vector<platform::PngChunk> chunks = platform::PngChunks::read(input);

    PngData png;
    // There are three outcomes: usable points, no points and no problem when the chunk is missing,
    // or a problem when it is there but can not be used.
    ChunkRecord::StatsReading points = ChunkRecord::readStats(chunks);
    if (points.stats) {
        png.stats = *points.stats;
    } else if (points.problem.empty()) {
        report("Quorlet PNG " + (source.empty() ? "" : source + " ") + "is missing \"" + kChunkType +
               "\" chunk. Will use default data instead.");
        png.stats = kDefaultStats;
    } else {
        report("Quorlet PNG " + (source.empty() ? "" : source + " ") + "has no usable points in its \"" + kChunkType +
               "\" chunk: " + points.problem + ". Will use default data instead.");
        png.stats = kDefaultStats;
    }

    // Captured by init-capture: clang 14 cannot capture structured bindings.
    auto [width, height] = placeholderSize(chunks);
    // The size is checked from the header alone, before any decoding. A side equal to the limit is
    // still decoded, and a file without a usable header goes on to the decoder.
    if (auto size = headerSize(chunks); size && (size->first > kMaxPictureSide || size->second > kMaxPictureSide)) {
        // Decoding would hold all of its pixels first; the game made no such picture.
        report("The picture of quorlet file " + source + " is " + std::to_string(size->first) + " x " +
               std::to_string(size->second) + " pixels, more than the game makes (at most " +
               std::to_string(kMaxPictureSide) + " a side); a placeholder is shown. The file is kept as it is.");
        png.sprite = platform::Future<SpritePtr>::withValue(
            kite::make<kite::KtSprite>(0.0, 0.0, placeholderBitmap(width, height)));
        return png;
    }
    // The decoder's reason goes in the one line that names the file.
    auto why = std::make_shared<std::string>();
    // The input is moved away here, so the chunks and the size had to be read before. The reason
    // is shared because the decoder fills it and the continuation reads it later; a failed decode
    // arrives as a null bitmap and becomes a placeholder.
    png.sprite = platform::BitmapData::loadFromBytes(std::move(input), why)
                     .then([width = width, height = height, source, why](const platform::BitmapDataPtr& bitmap) {
                         platform::BitmapDataPtr shown = bitmap;
                         if (!shown) {
                             report("The picture of quorlet file " + source + " could not be decoded (" + *why +
                                    "); a placeholder is shown. The file is kept as it is.");
                             shown = placeholderBitmap(width, height);
                         }
                         return platform::Future<SpritePtr>::withValue(kite::make<kite::KtSprite>(0.0, 0.0, shown));
                     });
    return png;
}

} // namespace save
