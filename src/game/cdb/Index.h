#pragma once

#include "platform/util/Json.h"

#include <memory>
#include <string>

namespace cdb {

// The rows of one sheet of a parsed database, found by the sheet's name.
class Index {
public:
    using Value = platform::Json::Value;

    // The first sheet of that name; raises kite::KtError
    // "'" + name + "' not found in CDB data" when there is none.
    Index(std::shared_ptr<const Value> data, const std::string& name);

    // The sheet's "lines": its rows, in file order (empty when it has none).
    const Value& all() const { return *all_; }
    const std::string name;
    const Value& sheet() const { return *sheet_; }

private:
    std::shared_ptr<const Value> data_; // keeps the rows alive
    const Value* all_ = nullptr;
    const Value* sheet_ = nullptr;
};

} // namespace cdb
