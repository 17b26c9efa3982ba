/*
 * Binds a named save to a shared object and exposes its contents through data. The status gates
 * the work: bind must succeed before flush, erase or a merge can do anything, and a failed flush
 * switches the status to an error that blocks further flushes until the next bind. Merges change
 * the record in memory first and then flush it.
 */
#include "kite/util/KtSave.h"

#include "kite/KtG.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/errors/Error.h"
#include "platform/util/Regex.h"
#include "platform/util/SaidOnce.h"

namespace kite {

namespace {

void report(const std::string& text, const std::shared_ptr<LogStyle>& style) {
    if (KtG::log) KtG::log->advanced(text, style, true);
}

const platform::Regex& invalidChars() {
    static const platform::Regex regex("[ ~%&\\\\;:\"',<>?#]+");
    return regex;
}

} // namespace

// Each run of invalid characters becomes a single dash, so "a: b" gives "a-b". Slashes are not in
// the set and stay.
std::string KtSave::validate(std::string_view text) {
    std::string out;
    bool first = true;
    for (const std::string& piece : invalidChars().split(text)) {
        if (!first) out += '-';
        out += piece;
        first = false;
    }
    return out;
}

std::string KtSave::validateAndWarn(std::string_view text, std::string_view) { return validate(text); }

void KtSave::destroy() {
    _sharedObject = nullptr;
    status = KtSaveStatus::empty();
    data = nullptr;
}

// The old binding is dropped first, so a failed bind leaves the save unbound instead of on its
// previous file.
bool KtSave::bind(const std::string& rawName, const std::optional<std::string>& rawPath) {
    destroy();
    std::string name = validate(rawName);
    std::optional<std::string> path;
    if (rawPath) path = validate(*rawPath);
    try {
        _sharedObject = KtSharedObject::getLocal(name, path);
    } catch (const platform::Error& e) {
        report("Error:" + e.message() + " name:\"" + name + "\", path:\"" + path.value_or("null") + "\".",
               LogStyle::ERROR);
        destroy();
        return false;
    }
    status = KtSaveStatus::bound(name, path);
    data = _sharedObject->data;
    return true;
}

// True only when bound. An unbound save warns on every call, while a stored error is logged once
// per message.
bool KtSave::checkStatus() {
    switch (status.index()) {
    case KtSaveStatus::EMPTY: report(unboundMessage, LogStyle::WARNING); return false;
    case KtSaveStatus::ERROR:
        // Said once: each refused write meets the same failure again.
        if (platform::said_once::first(KtSharedObject::kSaidScope, status.errorValue()->message))
            report(status.errorValue()->message, LogStyle::ERROR);
        return false;
    case KtSaveStatus::BOUND: return true;
    }
    return false;
}

bool KtSave::flush(int minFileSize) {
    if (!checkStatus()) return false;
    try {
        if (_sharedObject->flush(minFileSize) != 0) {
            // The shared object has said what failed and why; that is the error.
            const std::string& why = _sharedObject->unwritten();
            status = KtSaveStatus::error(why.empty() ? std::string(storageMessage) : why);
            // Said by the shared object already.
            if (!why.empty()) platform::said_once::first(KtSharedObject::kSaidScope, why);
        }
    } catch (const platform::Error&) {
        status = KtSaveStatus::error(flushProblemMessage);
    }
    // Logs the error just stored, unless its text was marked as said above; the status decides the
    // result.
    checkStatus();
    return status.index() == KtSaveStatus::BOUND;
}

bool KtSave::erase() {
    if (!checkStatus()) return false;
    bool deleted = _sharedObject->clear();
    // Taken again even when clearing failed, so data follows whatever the shared object now holds.
    data = _sharedObject->data;
    if (!deleted) {
        report(eraseMessage, LogStyle::ERROR);
        return false;
    }
    return true;
}

// A bare value that is not a record also counts as empty.
bool KtSave::isEmpty() const {
    auto rec = data.asRecord();
    return !rec || rec->empty();
}

// A save in the error state still takes the values in memory, but the closing flush then returns
// false.
bool KtSave::mergeData(const KtDynamic& sourceData, bool overwrite, int minFileSize) {
    // Unbound, data is null: there is nowhere to merge into.
    if (status.index() == KtSaveStatus::EMPTY) {
        checkStatus();
        return false;
    }
    auto source = sourceData.asRecord();
    // Nothing to merge counts as success, and no flush takes place.
    if (!source || source->empty()) return true;
    auto target = data.asRecord();
    if (!target) {
        // The file held a bare value instead of a record: start a record so
        // that settings can be saved again.
        target = KtRecord::make();
        data = target;
        if (_sharedObject) _sharedObject->data = data;
    }
    for (const auto& [key, value] : *source) {
        // Without overwrite, existing keys win: merging volume 3 and mute 1 into volume 5 keeps 5
        // and adds mute.
        if (overwrite || !target->has(key)) target->set(key, value);
    }
    return flush(minFileSize);
}

bool KtSave::mergeDataFrom(const std::string& name, const std::optional<std::string>& path, bool overwrite,
                           bool eraseSave, int minFileSize) {
    // Checked before the source is opened, so an unusable target leaves the other save untouched.
    if (!checkStatus()) return false;
    KtSave source;
    if (!source.bind(name, path)) {
        source.destroy();
        return false;
    }
    bool result = mergeData(source.data, overwrite, minFileSize);
    if (eraseSave) source.erase();
    source.destroy();
    return result;
}

} // namespace kite
