#pragma once

#include "game/cdb/Index.h"
#include "platform/util/Json.h"

#include <memory>
#include <optional>
#include <string_view>

namespace game {

// The game database: gems and creator parts with their images, points and
// costs. Loaded once at start-up; the rows are only read afterwards.
class Data {
public:
    Data() = delete;

    static inline std::shared_ptr<const platform::Json::Value> root;
    static inline std::shared_ptr<cdb::Index> gem;
    static inline std::shared_ptr<cdb::Index> component;

    // Parses the database text and indexes its two sheets. Any reader error
    // propagates and leaves the members as they were.
    static void load(std::optional<std::string_view> content);

    // The built-in database text, the resource "database.cdb".
    static std::string_view builtInText();
};

} // namespace game
