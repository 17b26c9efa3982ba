#include "FuzzTargets.h"

#include "kite/KtError.h"
#include "kite/util/_KtSave/KtSolFormat.h"
#include "platform/errors/Error.h"

#include <string_view>

namespace fuzz {

// The engine save's file: refused with platform::Error, or a value that
// writes and reads back equal.
int sol(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    kite::KtDynamic value;
    try {
        value = kite::KtSolFormat::read(text);
    } catch (const platform::Error&) {
        return 0;
    }
    std::string written;
    try {
        written = kite::KtSolFormat::write(value);
    } catch (const kite::KtError&) {
        fail("a value that was read can not be written");
    }
    kite::KtDynamic back;
    try {
        back = kite::KtSolFormat::read(written);
    } catch (const platform::Error&) {
        fail("a written value can not be read back");
    }
    // NaN is never equal to itself; compare the text instead.
    if (kite::KtSolFormat::write(back) != written) fail("a written value reads back differently");
    return 0;
}

} // namespace fuzz
