/*
 * Checks the identifiers from GUID::uuid for their form, their spread and their uniqueness,
 * including draws from several threads at once. The spread tests rely on chance, but with
 * thousands of draws an even generator practically cannot miss a digit.
 */
#include "platform/app/GUID.h"

#include "platform/util/Regex.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using platform::GUID;

namespace {

// Static, so the pattern is built once and not for each of the 5000 matches.
const platform::Regex& guidForm() {
    static const platform::Regex form(
        "\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
    return form;
}

TEST(GUIDTest, EveryDrawHasTheFormAndDiffers) {
    std::set<std::string> seen;
    std::set<char> variants;
    for (int i = 0; i < 5000; ++i) {
        std::string id = GUID::uuid();
        ASSERT_EQ(id.size(), 38u) << id;
        ASSERT_TRUE(guidForm().match(id)) << id;
        // Place 20 is the first digit of the fourth group: one brace, then groups of 8, 4 and 4
        // digits, each with its dash.
        variants.insert(id[20]);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 5000u);
    EXPECT_EQ(variants, (std::set<char>{'8', '9', 'A', 'B'}));
}

TEST(GUIDTest, EveryHexDigitAppearsInEveryRandomPlace) {
    std::vector<std::set<char>> digits(38);
    for (int i = 0; i < 2000; ++i) {
        std::string id = GUID::uuid();
        for (std::size_t k = 0; k < id.size(); ++k) digits[k].insert(id[k]);
    }
    // One place from each of the five groups, avoiding the braces, the dashes, the fixed 4 at
    // place 15 and the limited digit at place 20.
    for (std::size_t k : {1u, 10u, 16u, 22u, 36u}) EXPECT_EQ(digits[k].size(), 16u) << "place " << k;
}

TEST(GUIDTest, DrawsFromManyThreadsAreUnique) {
    std::vector<std::vector<std::string>> drawn(4);
    std::vector<std::thread> threads;
    // Each thread fills its own list, so no lock is needed; the outer vector already has its four
    // lists and never moves them.
    for (auto& list : drawn) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 500; ++i) list.push_back(GUID::uuid());
        });
    }
    for (auto& t : threads) t.join();
    std::set<std::string> all;
    for (const auto& list : drawn) all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), 2000u);
}

} // namespace
