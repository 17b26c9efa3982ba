#pragma once

#include "kite/util/KtDynamic.h"

#include <string>
#include <string_view>

namespace kite {

// The text form of a ".sol" file: one value, each starting with a tag letter.
//
//   n null, t true, f false, z 0, i<digits> other Int, d<%.15g> Float,
//   k NaN, m -Infinity, p +Infinity, y<len>:<encoded> new string,
//   R<n> n-th string already written, o<key value>...g record,
//   a<value>...h list (this engine's choice; saves never hold lists).
//
// Strings keep letters, digits and !'()*-._ and write every other byte as
// %XX; keys and values share one numbering for R.
class KtSolFormat {
public:
    // Raises KtError for nesting deeper than maxDepth (a record that holds
    // itself).
    static std::string write(const KtDynamic& value);

    // Reads one value from the start of the text; what follows it is ignored.
    // The text comes from disk and is treated as outside input: every length
    // and reference is checked, integers must fit 32 bits and nesting is
    // limited. Raises platform::Error on any fault.
    static KtDynamic read(std::string_view text);
    // The same, and raises platform::Error when anything follows the value:
    // a file of this engine holds one value and nothing after it.
    static KtDynamic readWhole(std::string_view text);

    static constexpr int maxDepth = 64;
};

} // namespace kite
