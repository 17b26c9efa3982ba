#include "FuzzTargets.h"

#include "game/cdb/Index.h"
#include "game/cdb/Parser.h"
#include "kite/KtError.h"
#include "platform/errors/Error.h"

#include <string_view>

namespace fuzz {

// The game database as the game loads it: parsed, then its two sheets found
// and their rows walked.
int cdb(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<platform::Json::Value> root;
    try {
        root = cdb::Parser::parse(text);
    } catch (const kite::KtError&) {
        return 0;
    } catch (const platform::Error&) {
        return 0;
    }
    if (!root) fail("a parsed database is null");
    for (const char* sheet : {"gem", "component"}) {
        try {
            cdb::Index index(root, sheet);
            std::size_t rows = 0;
            if (index.all().is_array())
                for (const auto& row : index.all()) rows += row.is_object() ? 1 : 0;
            (void)rows;
        } catch (const kite::KtError&) {
        }
    }
    return 0;
}

} // namespace fuzz
