/*
 * Checks how the text of a CDB database becomes JSON with typed columns, and how the rows are then
 * found by sheet name. Type strings are first read on their own through Parser::getType. Whole
 * texts then go through Parser::parse, which puts a type in the place of each type string, and
 * Index looks a sheet up in the parsed root. Failures are mostly compared by their full message,
 * so rewording an error in the parser or the index breaks tests here.
 */
#include "game/cdb/Index.h"
#include "game/cdb/Parser.h"
#include "kite/KtError.h"
#include "platform/errors/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using cdb::ColumnType;
using cdb::Index;
using cdb::Parser;
using Kind = cdb::ColumnType::Kind;

namespace {

// Runs the action and hands back the message of the E it throws. An action that returns normally
// gives "(no error)", so a missing error shows up as a plain text mismatch. An exception that is
// not an E passes through and fails the test in gtest instead.
template <class E>
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& e) {
        return e.what();
    }
    return "(no error)";
}

// For the errors that the parser and the index raise about the content. Text that is not JSON at
// all is tested with platform::Error, so that test calls errorOf directly.
std::string readerError(const std::function<void()>& action) { return errorOf<kite::KtError>(action); }

// One type string and the type it must give. The name becomes the end of the test's name, where
// gtest takes only letters, digits and underscores.
struct TypeCase {
    const char* name;
    const char* typeStr;
    ColumnType expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of TypeCase.
// Without it a failure would print the bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class GetTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(GetTypeTest, GivesTheColumnType) {
    EXPECT_EQ(Parser::getType(GetParam().typeStr), GetParam().expected)
        << Parser::getType(GetParam().typeStr).toString();
}

// The number picks the kind and the text after the first colon is its argument, so "9:a:b" is kind
// 9 with "a:b". Enums and flags split the argument at commas. With no colon the whole string
// stands in for the argument, which is why "5" is an enum whose one name is "5". The number is
// read leniently: blanks, a plus sign and trailing letters are accepted, and "0xD" is 13, a file.
INSTANTIATE_TEST_SUITE_P(
    Types, GetTypeTest,
    ::testing::Values(
        TypeCase{"Id", "0", ColumnType(Kind::TId)}, TypeCase{"String", "1", ColumnType(Kind::TString)},
        TypeCase{"Bool", "2", ColumnType(Kind::TBool)}, TypeCase{"Int", "3", ColumnType(Kind::TInt)},
        TypeCase{"Float", "4", ColumnType(Kind::TFloat)},
        TypeCase{"EnumOfThree", "5:small,medium,large",
                 ColumnType::withNames(Kind::TEnum, {"small", "medium", "large"})},
        TypeCase{"EnumWithoutColonNamesItself", "5", ColumnType::withNames(Kind::TEnum, {"5"})},
        TypeCase{"EnumAfterAnEmptyArgument", "5:", ColumnType::withNames(Kind::TEnum, {""})},
        TypeCase{"Ref", "6:gem", ColumnType::withName(Kind::TRef, "gem")},
        TypeCase{"Image", "7", ColumnType(Kind::TImage)}, TypeCase{"List", "8", ColumnType(Kind::TList)},
        TypeCase{"Custom", "9:ComponentType", ColumnType::withName(Kind::TCustom, "ComponentType")},
        TypeCase{"CustomArgumentIsAfterTheFirstColon", "9:a:b", ColumnType::withName(Kind::TCustom, "a:b")},
        TypeCase{"Flags", "10:hot,cold", ColumnType::withNames(Kind::TFlags, {"hot", "cold"})},
        TypeCase{"Color", "11", ColumnType(Kind::TColor)},
        TypeCase{"Layer", "12:tiles", ColumnType::withName(Kind::TLayer, "tiles")},
        TypeCase{"File", "13", ColumnType(Kind::TFile)}, TypeCase{"TilePos", "14", ColumnType(Kind::TTilePos)},
        TypeCase{"TileLayer", "15", ColumnType(Kind::TTileLayer)},
        TypeCase{"Dynamic", "16", ColumnType(Kind::TDynamic)},
        TypeCase{"Properties", "17", ColumnType(Kind::TProperties)},
        TypeCase{"LeadingBlanksAndSign", "  +3", ColumnType(Kind::TInt)},
        TypeCase{"DigitsUpToTheFirstOtherCharacter", "3abc", ColumnType(Kind::TInt)},
        TypeCase{"Hexadecimal", "0xD", ColumnType(Kind::TFile)}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST(ColumnTypeTest, IndexEqualsTheTypeNumberAndTextNamesTheConstructor) {
    // A bare number is accepted even for the kinds that take an argument, such as 6 or 9, so the
    // loop can build its strings from the number alone.
    for (int n = 0; n < ColumnType::kCount; ++n) EXPECT_EQ(Parser::getType(std::to_string(n)).index(), n);
    EXPECT_EQ(Parser::getType("9:ComponentType").toString(), "TCustom(ComponentType)");
    EXPECT_EQ(Parser::getType("5:a,b").toString(), "TEnum([a,b])");
    EXPECT_EQ(Parser::getType("1").toString(), "TString");
    // toJson and fromJson must undo each other. The list has a kind without an argument, two with
    // a list of names and two with a single name.
    for (const char* s : {"1", "5:a,b", "9:ComponentType", "10:x", "12:l"})
        EXPECT_EQ(ColumnType::fromJson(Parser::getType(s).toJson()), Parser::getType(s)) << s;
}

TEST(ParserErrorTest, NullContent) {
    EXPECT_EQ(readerError([] { Parser::parse(std::nullopt); }), "CDB content is null");
}

TEST(ParserErrorTest, TextThatIsNotJsonRaisesTheJsonReadersError) {
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // message begins with these words. The rest of the message is left open.
    std::string message = errorOf<platform::Error>([] { Parser::parse(std::string_view("{\"sheets\": [")); });
    EXPECT_EQ(message.rfind("Invalid JSON", 0), 0u) << message;
}

TEST(ParserErrorTest, TypeNumberOutOfRangeOrUnreadable) {
    // "18" is the first number past the last kind, and "0x12" is the same 18 in hexadecimal. The
    // others give a negative number or no number at all. The message repeats the string exactly as
    // it was passed, blanks and colon included.
    for (const char* s : {"18", "-1", "x", "", "0x12", " :5"})
        EXPECT_EQ(readerError([s] { Parser::getType(s); }), std::string("Unknown type ") + s) << s;
}

TEST(ParserErrorTest, UnknownTypeInsideTheDatabase) {
    // Type strings are read in two places, the columns of a sheet and the arguments of a custom
    // type's case. An error in either leaves parse with the same message that getType gives on its
    // own.
    EXPECT_EQ(readerError([] {
                  Parser::parse(std::string_view(R"({"sheets":[{"name":"a","columns":[{"name":"c","typeStr":"42"}]}]})"));
              }),
              "Unknown type 42");
    EXPECT_EQ(readerError([] {
                  Parser::parse(std::string_view(
                      R"({"customTypes":[{"name":"T","cases":[{"name":"A","args":[{"name":"v","typeStr":"x"}]}]}]})"));
              }),
              "Unknown type x");
}

TEST(ParserErrorTest, ColumnWithoutATypeString) {
    // A missing type string is reported as null.
    EXPECT_EQ(readerError([] { Parser::parse(std::string_view(R"({"sheets":[{"columns":[{"name":"c"}]}]})")); }),
              "Unknown type null");
    // A JSON number is not taken for its text: 3 is refused here although the string "3" means an
    // integer.
    EXPECT_EQ(readerError([] { Parser::parse(std::string_view(R"({"sheets":[{"columns":[{"typeStr":3}]}]})")); }),
              "Unknown type 3");
}

TEST(ParserErrorTest, ATypeStringNestedAMillionDeepIsNamedShortly) {
    // Its error message once wrote the whole value, one stack frame per level.
    const int depth = 1000000;
    std::string text = R"({"sheets":[{"columns":[{"typeStr":)" + std::string(depth, '[') + std::string(depth, ']') + "}]}]}";
    // Reading and freeing the value must cope with this depth too, because a stack overflow would
    // end the whole test program and not just this test.
    EXPECT_EQ(readerError([&text] { Parser::parse(std::string_view(text)); }), "Unknown type [...]");
    // Two levels are still written in full, so it is the depth that shortens a message and not the
    // mere presence of an array.
    EXPECT_EQ(readerError([] { Parser::parse(std::string_view(R"({"sheets":[{"columns":[{"typeStr":[[1],{"a":2}]}]}]})")); }),
              "Unknown type [[1],{\"a\":2}]");
}

// Each message names the place of the wrong value, counting sheets, columns and custom types from
// 0.
TEST(ParserErrorTest, ListsOfTheWrongKind) {
    EXPECT_EQ(readerError([] { Parser::parse(std::string_view("[]")); }), "Invalid CDB data: the root is not an object");
    EXPECT_EQ(readerError([] { Parser::parse(std::string_view(R"({"sheets":{}})")); }),
              "Invalid CDB data: the root's \"sheets\" is not an array");
    EXPECT_EQ(readerError([] { Parser::parse(std::string_view(R"({"sheets":[{"columns":[7]}]})")); }),
              "Invalid CDB data: sheet 0 column 0 is not an object");
    EXPECT_EQ(readerError([] { Parser::parse(std::string_view(R"({"customTypes":[{"cases":"A"}]})")); }),
              "Invalid CDB data: custom type 0's \"cases\" is not an array");
}

TEST(ParserErrorTest, SheetNotFound) {
    auto root = Parser::parse(std::string_view(R"({"sheets":[{"name":"gem","lines":[]}]})"));
    // The constructor does the lookup, so building a temporary is enough to raise the error.
    EXPECT_EQ(readerError([&] { Index(root, "component"); }), "'component' not found in CDB data");
    EXPECT_EQ(readerError([&] { Index(root, ""); }), "'' not found in CDB data");
    // A root without "sheets" parses without an error and then acts like one that has no sheet of
    // the wanted name.
    auto empty = Parser::parse(std::string_view("{}"));
    EXPECT_EQ(readerError([&] { Index(empty, "gem"); }), "'gem' not found in CDB data");
}

TEST(ParserTest, EveryColumnAndCaseArgumentGetsItsTypeAndLosesItsTypeString) {
    // Sheet "b" has no columns and type "U" has no cases: both lists may be left out.
    auto root = Parser::parse(std::string_view(R"({
        "sheets": [
            {"name": "a", "columns": [{"name": "n", "typeStr": "1"}, {"name": "k", "typeStr": "9:T", "display": null}],
             "lines": [{"n": "x", "k": [1]}], "separators": [], "props": {}},
            {"name": "b"}
        ],
        "customTypes": [
            {"name": "T", "cases": [{"name": "A", "args": []}, {"name": "B", "args": [{"name": "v", "typeStr": "3"}]}]},
            {"name": "U"}
        ],
        "compress": false,
        "extra": {"kept": true}
    })"));
    const auto& columns = (*root)["sheets"][0]["columns"];
    for (const auto& column : columns) {
        EXPECT_TRUE(column["typeStr"].is_null());
        EXPECT_TRUE(column.contains("type"));
    }
    EXPECT_EQ(ColumnType::fromJson(columns[0]["type"]), ColumnType(Kind::TString));
    // The column's type holds only the name "T". The definition under "customTypes" is not copied
    // into it.
    EXPECT_EQ(ColumnType::fromJson(columns[1]["type"]), ColumnType::withName(Kind::TCustom, "T"));
    // The second case, as the first one has an empty argument list.
    const auto& arg = (*root)["customTypes"][0]["cases"][1]["args"][0];
    EXPECT_TRUE(arg["typeStr"].is_null());
    EXPECT_EQ(ColumnType::fromJson(arg["type"]), ColumnType(Kind::TInt));
    // Rows and everything else stay as the text gives them.
    EXPECT_EQ((*root)["sheets"][0]["lines"][0]["k"], platform::Json::Value::array({1}));
    EXPECT_EQ((*root)["extra"]["kept"], true);
    EXPECT_EQ((*root)["compress"], false);
}

TEST(IndexTest, GivesTheRowsOfTheFirstSheetOfThatName) {
    auto root = Parser::parse(std::string_view(R"({"sheets":[
        {"name":"s","lines":[{"v":1},{"v":2}]},
        {"name":"s","lines":[{"v":3}]},
        {"name":"empty"}
    ]})"));
    Index index(root, "s");
    EXPECT_EQ(index.name, "s");
    // The first "s" wins and the two are not merged, which would give three rows.
    ASSERT_EQ(index.all().size(), 2u);
    EXPECT_EQ(index.all()[1]["v"], 2);
    // Comparing addresses shows that the index points into the parsed root and holds no copy of
    // the sheet or its rows.
    EXPECT_EQ(&index.sheet(), &(*root)["sheets"][0]);
    EXPECT_EQ(&index.all(), &(*root)["sheets"][0]["lines"]);
    // A sheet without "lines" counts as one with no rows and raises no error.
    EXPECT_TRUE(Index(root, "empty").all().empty());
}

} // namespace
