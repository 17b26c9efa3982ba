/*
 * Turns database text into a JSON tree and rewrites its column descriptions in place. The parse
 * makes two walks, first over the columns of the sheets, then over the arguments of the custom
 * types' cases. Both end in resolveColumn, which has getType decode the type string and stores the
 * outcome in the same object. The position text built on the way down, such as "sheet 2 column 0",
 * serves only to name the faulty element in an error.
 */
#include "game/cdb/Parser.h"

#include "kite/KtError.h"
#include "platform/util/StdParse.h"

#include <string>

namespace cdb {

namespace {

using Value = Parser::Value;
using Kind = ColumnType::Kind;

[[noreturn]] void invalid(const std::string& what) { throw kite::KtError("Invalid CDB data: " + what); }

// The array under key, or null when the key is absent or null.
Value* listOf(Value& owner, const char* key, const std::string& where) {
    // The owner must already be known to be an object; each caller checks that before asking for a
    // list.
    auto it = owner.find(key);
    if (it == owner.end() || it->is_null()) return nullptr;
    if (!it->is_array()) invalid(where + " \"" + key + "\" is not an array");
    return &*it;
}

// Gives one part more than there are commas, without trimming: "a,,b" yields "a", "" and "b", and
// an empty text yields a single empty name.
std::vector<std::string> splitAtCommas(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

void resolveColumn(Value& column, const std::string& where) {
    if (!column.is_object()) invalid(where + " is not an object");
    auto it = column.find("typeStr");
    if (it == column.end() || !it->is_string()) {
        throw kite::KtError("Unknown type " + (it == column.end() ? std::string("null") : platform::Json::brief(*it)));
    }
    // The right side is evaluated before column["type"] can insert a key, so the string behind the
    // iterator is still intact when it is read. For the same reason "typeStr" is cleared last.
    column["type"] = Parser::getType(it->get_ref<const std::string&>()).toJson();
    column["typeStr"] = nullptr;
}

} // namespace

// For "5:a,b" the leading number 5 selects TEnum, the colon is at 1 and the rest, "a,b", becomes
// the names a and b. Without a colon the whole string is the argument, so "6" gives a TRef named
// "6".
ColumnType Parser::getType(std::string_view typeStr) {
    std::optional<std::int32_t> n = platform::parseInt(typeStr);
    // The range check has to come before the cast below, which would otherwise make a Kind that
    // has no enumerator.
    if (!n || *n < 0 || *n >= ColumnType::kCount) throw kite::KtError("Unknown type " + std::string(typeStr));
    std::size_t colon = typeStr.find(':');
    std::string_view argument = colon == std::string_view::npos ? typeStr : typeStr.substr(colon + 1);
    auto kind = static_cast<Kind>(*n);
    switch (kind) {
    case Kind::TEnum:
    case Kind::TFlags: return ColumnType::withNames(kind, splitAtCommas(argument));
    case Kind::TRef:
    case Kind::TCustom:
    case Kind::TLayer: return ColumnType::withName(kind, std::string(argument));
    default: return ColumnType(kind);
    }
}

std::shared_ptr<Value> Parser::parse(std::optional<std::string_view> content) {
    if (!content) throw kite::KtError("CDB content is null");
    auto root = std::make_shared<Value>(platform::Json::parse(*content));
    if (!root->is_object()) invalid("the root is not an object");

    if (Value* sheets = listOf(*root, "sheets", "the root's")) {
        for (std::size_t s = 0; s < sheets->size(); ++s) {
            Value& sheet = (*sheets)[s];
            std::string where = "sheet " + std::to_string(s);
            if (!sheet.is_object()) invalid(where + " is not an object");
            if (Value* columns = listOf(sheet, "columns", where + "'s")) {
                for (std::size_t c = 0; c < columns->size(); ++c)
                    resolveColumn((*columns)[c], where + " column " + std::to_string(c));
            }
        }
    }
    if (Value* types = listOf(*root, "customTypes", "the root's")) {
        for (std::size_t t = 0; t < types->size(); ++t) {
            Value& type = (*types)[t];
            std::string where = "custom type " + std::to_string(t);
            if (!type.is_object()) invalid(where + " is not an object");
            Value* cases = listOf(type, "cases", where + "'s");
            // A custom type without cases has no arguments to resolve.
            if (!cases) continue;
            for (std::size_t k = 0; k < cases->size(); ++k) {
                Value& kase = (*cases)[k];
                std::string caseWhere = where + " case " + std::to_string(k);
                if (!kase.is_object()) invalid(caseWhere + " is not an object");
                if (Value* args = listOf(kase, "args", caseWhere + "'s")) {
                    for (std::size_t a = 0; a < args->size(); ++a)
                        resolveColumn((*args)[a], caseWhere + " argument " + std::to_string(a));
                }
            }
        }
    }
    return root;
}

} // namespace cdb
