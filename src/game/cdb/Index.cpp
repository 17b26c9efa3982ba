/*
 * Looks up one sheet of a parsed database by name, once, in the constructor, and keeps pointers
 * into the shared tree instead of copies.
 */
#include "game/cdb/Index.h"

#include "kite/KtError.h"

namespace cdb {

Index::Index(std::shared_ptr<const Value> data, const std::string& name_) : name(name_), data_(std::move(data)) {
    // Static because all_ keeps pointing at it after the constructor ends, for a sheet that has no
    // "lines" array.
    static const Value kNoRows = Value::array();
    if (data_ && data_->is_object()) {
        auto sheets = data_->find("sheets");
        if (sheets != data_->end() && sheets->is_array()) {
            for (const Value& sheet : *sheets) {
                auto sheetName = sheet.is_object() ? sheet.find("name") : sheet.end();
                if (!sheet.is_object() || sheetName == sheet.end() || *sheetName != name) continue;
                sheet_ = &sheet;
                auto lines = sheet.find("lines");
                all_ = lines != sheet.end() && lines->is_array() ? &*lines : &kNoRows;
                return;
            }
        }
    }
    throw kite::KtError("'" + name + "' not found in CDB data");
}

} // namespace cdb
