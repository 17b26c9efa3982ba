/*
 * Checks the database built into the program against tables written out by hand. The fixture loads
 * the built-in text into Data's static members before a test body runs, and the tests then read
 * rows through gem and component and the whole document through root. A row stores its part type
 * as a JSON array, so the tests turn it into a ComponentType with ComponentTypeBuilder before
 * comparing. The builder has tests of its own at the end, which use no fixture.
 */
#include "game/ComponentType.h"
#include "game/Data.h"
#include "game/cdb/ColumnType.h"
#include "kite/KtError.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

using game::ComponentType;
using game::ComponentTypeBuilder;
using game::Data;
using Kind = cdb::ColumnType::Kind;

namespace {

class DataTest : public ::testing::Test {
protected:
    // Data's members are static and outlive a test, so loading again here keeps a test from
    // depending on what an earlier one left there.
    void SetUp() override { Data::load(Data::builtInText()); }
};

// Expected values of one gem row. The img column has no field here; ImageIdsAreDistinct32DigitHex
// looks at its form instead.
struct GemRow {
    const char* name;
    int mining, cooking, working, cost;
    const char* sprite;
};

// Expected values of one part row, with the type already as the enum, not as the array the sheet
// stores.
struct PartRow {
    const char* name;
    ComponentType type;
    int cost;
    const char* sprite;
};

TEST_F(DataTest, GemsInSheetOrderWithTheirValues) {
    const GemRow expected[] = {
        {"dimond", 1, 1, 1, 0, "assets/images/gem-1.png"},   {"triangle", 1, 2, 1, 1, "assets/images/gem-2.png"},
        {"pent", 2, 0, 3, 2, "assets/images/gem-3.png"},     {"hex", 3, 1, 2, 4, "assets/images/gem-4.png"},
        {"star", 4, 2, 1, 6, "assets/images/gem-5.png"},     {"heart", 2, 4, 2, 8, "assets/images/gem-6.png"},
    };
    const auto& rows = Data::gem->all();
    // The loop runs to rows.size() but also indexes expected, so the count has to stop the test
    // here: a seventh row would read past the end of the table.
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i]["name"], expected[i].name);
        EXPECT_EQ(rows[i]["mining"], expected[i].mining);
        EXPECT_EQ(rows[i]["cooking"], expected[i].cooking);
        EXPECT_EQ(rows[i]["working"], expected[i].working);
        EXPECT_EQ(rows[i]["cost"], expected[i].cost);
        EXPECT_EQ(rows[i]["sprite"], expected[i].sprite);
    }
}

TEST_F(DataTest, PartsInSheetOrderWithTheirValues) {
    using T = ComponentType;
    // Sheet order is not cost order. After the three free parts come the eyes at 1, 4, 7, 10, 13,
    // then the mouths at 2, 5, 8, 11, 14, then the others at 3, 6, 9, 12, 15.
    const PartRow expected[] = {
        {"basic eye", T::EYE, 0, "assets/images/eye-1.png"},     {"v mouth", T::MOUTH, 0, "assets/images/mouth-1.png"},
        {"blush", T::OTHER, 0, "assets/images/acc-1.png"},       {"dot eye", T::EYE, 1, "assets/images/eye-2.png"},
        {"dash eye", T::EYE, 4, "assets/images/eye-3.png"},      {"uwu eye", T::EYE, 7, "assets/images/eye-4.png"},
        {"neko eye", T::EYE, 10, "assets/images/eye-5.png"},     {"plush eye", T::EYE, 13, "assets/images/eye-6.png"},
        {"uwu mouth", T::MOUTH, 2, "assets/images/mouth-2.png"}, {"ahhh", T::MOUTH, 5, "assets/images/mouth-3.png"},
        {"neko grin", T::MOUTH, 8, "assets/images/mouth-4.png"}, {"chump", T::MOUTH, 11, "assets/images/mouth-5.png"},
        {"goofy", T::MOUTH, 14, "assets/images/mouth-6.png"},    {"top", T::OTHER, 3, "assets/images/acc-2.png"},
        {"blob", T::OTHER, 6, "assets/images/acc-3.png"},        {"helo", T::OTHER, 9, "assets/images/acc-4.png"},
        {"angy", T::OTHER, 12, "assets/images/acc-5.png"},       {"neko ear", T::OTHER, 15, "assets/images/acc-6.png"},
    };
    const auto& rows = Data::component->all();
    ASSERT_EQ(rows.size(), 18u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i]["name"], expected[i].name);
        EXPECT_EQ(ComponentTypeBuilder::build(rows[i]["type"]), expected[i].type);
        // The array holds the index and nothing after it, for example [1] for a mouth.
        EXPECT_EQ(rows[i]["type"].size(), 1u);
        EXPECT_EQ(rows[i]["cost"], expected[i].cost);
        EXPECT_EQ(rows[i]["sprite"], expected[i].sprite);
    }
}

TEST_F(DataTest, ColumnsCarryTheirParsedTypes) {
    // Lists a sheet's columns as pairs of name and parsed type, in stored order, so the
    // comparisons below also fail when columns change places. On the way it expects typeStr to be
    // null, the type being read from the "type" key.
    auto kinds = [](const cdb::Index& index) {
        std::vector<std::pair<std::string, cdb::ColumnType>> out;
        for (const auto& column : index.sheet()["columns"]) {
            EXPECT_TRUE(column["typeStr"].is_null());
            out.emplace_back(column["name"].get<std::string>(), cdb::ColumnType::fromJson(column["type"]));
        }
        return out;
    };
    using CT = cdb::ColumnType;
    EXPECT_EQ(kinds(*Data::gem), (std::vector<std::pair<std::string, CT>>{
                                     {"name", CT(Kind::TString)}, {"img", CT(Kind::TImage)},
                                     {"sprite", CT(Kind::TFile)}, {"mining", CT(Kind::TInt)},
                                     {"cooking", CT(Kind::TInt)}, {"working", CT(Kind::TInt)},
                                     {"cost", CT(Kind::TInt)}}));
    EXPECT_EQ(kinds(*Data::component),
              (std::vector<std::pair<std::string, CT>>{{"name", CT(Kind::TString)},
                                                       {"image", CT(Kind::TImage)},
                                                       {"sprite", CT(Kind::TFile)},
                                                       {"type", CT::withName(Kind::TCustom, "ComponentType")},
                                                       {"cost", CT(Kind::TInt)}}));
    // Separates a key that is present with null from a key that is absent: image, sprite and type
    // carry a null display, while name and cost have no such key.
    for (const auto& column : Data::component->sheet()["columns"]) {
        std::string name = column["name"];
        bool editorDisplay = name == "image" || name == "sprite" || name == "type";
        EXPECT_EQ(column.contains("display"), editorDisplay) << name;
        if (editorDisplay) {
            EXPECT_TRUE(column["display"].is_null()) << name;
        }
    }
}

TEST_F(DataTest, RootHoldsTheCustomTypeAndEditorData) {
    const auto& root = *Data::root;
    EXPECT_EQ(root["compress"], false);
    // The size checks are ASSERTs because the lines after them index into customTypes and cases.
    ASSERT_EQ(root["customTypes"].size(), 1u);
    const auto& type = root["customTypes"][0];
    EXPECT_EQ(type["name"], "ComponentType");
    ASSERT_EQ(type["cases"].size(), 3u);
    // Case order carries meaning: a row stores the position, so 0 is EYE, 1 is MOUTH and 2 is
    // OTHER. Swapping two cases would change what the stored rows stand for.
    const char* names[] = {"EYE", "MOUTH", "OTHER"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(type["cases"][i]["name"], names[i]);
        EXPECT_EQ(type["cases"][i]["args"], platform::Json::Value::array());
    }
    for (const auto* index : {Data::gem.get(), Data::component.get()}) {
        EXPECT_EQ(index->sheet()["separators"], platform::Json::Value::array()) << index->name;
        EXPECT_EQ(index->sheet()["props"], platform::Json::Value::object()) << index->name;
    }
}

TEST_F(DataTest, ImageIdsAreDistinct32DigitHex) {
    // A set drops duplicates, so 6 gems and 18 parts give 24 ids only if no id is repeated within
    // a sheet or between the two. One shared id would leave 23.
    std::set<std::string> ids;
    std::regex hex("[0-9a-f]{32}");
    for (const auto& row : Data::gem->all()) ids.insert(row["img"].get<std::string>());
    for (const auto& row : Data::component->all()) ids.insert(row["image"].get<std::string>());
    EXPECT_EQ(ids.size(), 24u);
    // regex_match has to cover the whole string, so an id with 33 digits or an upper-case letter
    // fails.
    for (const auto& id : ids) EXPECT_TRUE(std::regex_match(id, hex)) << id;
}

TEST_F(DataTest, OnlyTheThreeFreePartsShareACost) {
    // Groups the part types by cost. The vectors keep sheet order, which is why the free parts are
    // expected as EYE, MOUTH, OTHER.
    std::map<int, std::vector<ComponentType>> partsByCost;
    for (const auto& row : Data::component->all())
        partsByCost[row["cost"].get<int>()].push_back(ComponentTypeBuilder::build(row["type"]));
    EXPECT_EQ(partsByCost[0], (std::vector<ComponentType>{ComponentType::EYE, ComponentType::MOUTH, ComponentType::OTHER}));
    // A cost without a part makes operator[] insert an empty vector, so a gap shows up as size 0.
    // Three free parts and fifteen single ones account for the 18 rows.
    for (int cost = 1; cost <= 15; ++cost) EXPECT_EQ(partsByCost[cost].size(), 1u) << cost;
    std::set<int> gemCosts;
    for (const auto& row : Data::gem->all()) gemCosts.insert(row["cost"].get<int>());
    // Six different costs for six gems, so no two gems cost the same.
    EXPECT_EQ(gemCosts, (std::set<int>{0, 1, 2, 4, 6, 8}));
}

TEST_F(DataTest, AFailedLoadLeavesTheDatabaseAsItWas) {
    // Keeps the root from before the load, to compare with Data::root once the load has thrown.
    auto root = Data::root;
    // Valid JSON, but its gem sheet has nothing except a name and there is no component sheet, so
    // the load gets past the parser before it fails.
    EXPECT_THROW(Data::load(std::string_view(R"({"sheets":[{"name":"gem"}]})")), kite::KtError);
    EXPECT_EQ(Data::root, root);
    EXPECT_EQ(Data::gem->all().size(), 6u);
}

TEST(ComponentTypeBuilderTest, BuildsFromTheIndexArray) {
    using J = platform::Json::Value;
    EXPECT_EQ(ComponentTypeBuilder::build(J::array({0})), ComponentType::EYE);
    EXPECT_EQ(ComponentTypeBuilder::build(J::array({1})), ComponentType::MOUTH);
    EXPECT_EQ(ComponentTypeBuilder::build(J::array({2})), ComponentType::OTHER);
    // A whole number written as a float counts as an index; 0.5 in the next test does not.
    EXPECT_EQ(ComponentTypeBuilder::build(J::array({1.0})), ComponentType::MOUTH);
}

TEST(ComponentTypeBuilderTest, AnythingElseIsAnInvalidValue) {
    using J = platform::Json::Value;
    // The inputs lie just outside what build accepts: an index past OTHER or below zero, an empty
    // array, a string, a fraction, a number without its array, and null. The message repeats the
    // value as JSON text, so the string keeps its quotes.
    const std::pair<J, const char*> cases[] = {
        {J::array({3}), "Invalid value [3]"},         {J::array(), "Invalid value []"},
        {J::array({"0"}), "Invalid value [\"0\"]"},   {J::array({0.5}), "Invalid value [0.5]"},
        {J::array({-1}), "Invalid value [-1]"},       {J(0), "Invalid value 0"},
        {J(nullptr), "Invalid value null"},
    };
    for (const auto& [value, message] : cases) {
        try {
            ComponentTypeBuilder::build(value);
            // Without this line a build that returned normally would pass unnoticed, since the
            // check on the message sits in the catch block.
            ADD_FAILURE() << "no error for " << value.dump();
        } catch (const kite::KtError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

} // namespace
