#pragma once

#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtDynamic.h"
#include "kite/util/KtSaveStatus.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kite {

class KtSharedObject;

// The engine's small persistent key-value store (KtG::save). Bind it to a
// name, set fields on data, flush:
//
//   if (KtG::save->status.index() == KtSaveStatus::BOUND) {
//       KtG::save->record()->set("volume", 0.7);
//       KtG::save->flush();
//   }
//
// Whole floats from -1 to 255 come back as Int values (1.0 reads as 1).
class KtSave : public IKtDestroyable {
public:
    // The save's values; the same record as the shared object's while bound.
    KtDynamic data;
    KtSaveStatus status = KtSaveStatus::empty();
    std::shared_ptr<KtSharedObject> _sharedObject;

    bool bind(const std::string& name, const std::optional<std::string>& path = std::nullopt);
    bool flush(int minFileSize = 0);
    // Deletes the file and empties the record; false (with an error report)
    // when the file could not be deleted.
    bool erase();
    void destroy() override;
    bool isEmpty() const;
    bool checkStatus();
    bool mergeData(const KtDynamic& sourceData, bool overwrite = false, int minFileSize = 0);
    bool mergeDataFrom(const std::string& name, const std::optional<std::string>& path = std::nullopt,
                       bool overwrite = false, bool eraseSave = true, int minFileSize = 0);

    // data as a record; null when unbound or when the file held another value.
    std::shared_ptr<KtRecord> record() const { return data.asRecord(); }

    // Each run of the characters  ~%&\;:"',<>?# becomes one "-".
    static std::string validate(std::string_view text);
    static std::string validateAndWarn(std::string_view text, std::string_view fileKind);

public:
    static constexpr const char* unboundMessage = "You must call KtSave.bind() before you can read or write data.";
    static constexpr const char* storageMessage = "KtSave is requesting extra storage space.";
    static constexpr const char* flushProblemMessage = "There was an problem flushing the save data.";
    static constexpr const char* eraseMessage = "KtSave.erase(): the save file could not be deleted.";
};

} // namespace kite
