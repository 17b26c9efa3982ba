/*
 * Parses the database text and builds both sheet indexes over the one parsed tree.
 */
#include "game/Data.h"

#include "game/cdb/Parser.h"

namespace game {

void Data::load(std::optional<std::string_view> content) {
    std::shared_ptr<const platform::Json::Value> parsed = cdb::Parser::parse(content);
    auto gems = std::make_shared<cdb::Index>(parsed, "gem");
    auto components = std::make_shared<cdb::Index>(parsed, "component");
    // Assigned only once both indexes exist, as building either may throw.
    root = std::move(parsed);
    gem = std::move(gems);
    component = std::move(components);
}

} // namespace game
