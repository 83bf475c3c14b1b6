// Node set commands: the records of nset and nseti in region list 36, the
// set operators, and the refusal of an illegal operator.
#include "part/region_commands/node_set_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "region_command_fixture.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;
using testing_support::bounds;
using NodeSetCommand = testing_support::region_command_test;

// Stand-in for the node set store: names get numbers 2, 3, ... in order of
// first use.
std::vector<std::string>& fake_set_names() {
    // One list serves the whole test program, so names outlive a test. A test that depends on set
    // numbers or on an empty list clears it first.
    static std::vector<std::string> names;
    return names;
}
// A known name gets its old number back; a new one goes to the end of the list. The number is the
// position plus 2, so "top" gets 2 and then "bottom" gets 3.
bool fake_find_or_add(run::work_space&, std::string_view name, int32_t& set, int32_t& first_cell) {
    std::vector<std::string>& names = fake_set_names();
    std::size_t k = 0;
    while (k < names.size() && names[k] != name) ++k;
    if (k == names.size()) names.emplace_back(name);
    set = static_cast<int32_t>(k) + 2;
    first_cell = -1;
    return true;
}

// Several words share a code, such as ^, & and "and" for 2. Blanks after the operator do not
// count, but the word must otherwise match whole: "union" gives 0, the code for no operator, as
// does an empty word.
TEST(NodeSetOperator, KnowsEveryOperatorWord) {
    struct op_case {
        std::string_view word;
        int32_t code;
    };
    constexpr op_case cases[] = {{"-", 1},   {"^", 2},         {"&", 2}, {"and", 2}, {"u", 3},     {"U", 3},
                                 {"or", 3},  {"=", 4},         {"+", 5}, {"+       ", 5},
                                 {"*", 0},   {"union", 0},     {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(node_set_operator_code(c.word), c.code);
    }
}

// The second command names "top" again and must reuse set 2, while "bottom" opens set 3.
TEST_F(NodeSetCommand, StoresRegionOperatorAndSetNumber) {
    fake_set_names().clear();
    type({"1 1 1 3 3 1 + top", "3 3 3 1 1 2 u top", "1 1 1 2 2 2 and bottom"});
    EXPECT_EQ(parse_nset_command(ctx(), io, 0, fake_find_or_add), 0);
    EXPECT_EQ(parse_nset_command(ctx(), io, 0, fake_find_or_add), 0);
    EXPECT_EQ(parse_nset_command(ctx(), io, 0, fake_find_or_add), 0);
    const auto stored = records(region_list::node_sets, node_set_record_fields);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(bounds(stored[0]), (std::vector<int32_t>{1, 1, 1, 3, 3, 1}));
    EXPECT_EQ(bounds(stored[1]), (std::vector<int32_t>{3, 3, 3, 1, 1, 2}));  // kept as typed
    // Fields 6 and 7 both hold the set number here and field 8 the operator code: + is 5, u is 3
    // and "and" is 2.
    const std::vector<int32_t> tails[] = {{2, 2, 5}, {2, 2, 3}, {3, 3, 2}};
    for (std::size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(std::vector<int32_t>(stored[r].fields.begin() + 6, stored[r].fields.begin() + 9), tails[r]);
        EXPECT_EQ(stored[r].sequence, static_cast<int32_t>(r) + 1);
    }
    EXPECT_EQ(history_count(), 3);
}

// The operator is checked before the set is looked up, so a refused command leaves no empty set
// behind. The message shows the operator padded to eight characters.
TEST_F(NodeSetCommand, RefusesAnIllegalOperatorAndCreatesNoSet) {
    fake_set_names().clear();
    type({"1 1 1 3 3 1 * top"});
    captured_output out;
    EXPECT_EQ(parse_nset_command(ctx(), io, 0, fake_find_or_add), 3);
    EXPECT_NE(out.text().find(" error - *        is an illegal set operator"), std::string::npos);
    EXPECT_TRUE(records(region_list::node_sets, node_set_record_fields).empty());
    EXPECT_TRUE(fake_set_names().empty());
    EXPECT_EQ(history_count(), 0);
}

// A store that returns false gives no set number, so the command must stop with status 1 before it
// writes a record or a history entry.
TEST_F(NodeSetCommand, SetTheStoreCannotHoldIsRefused) {
    type({"1 1 1 3 3 1 + top"});
    const auto full_store = [](run::work_space&, std::string_view, int32_t&, int32_t&) { return false; };
    captured_output out;
    EXPECT_EQ(parse_nset_command(ctx(), io, 0, full_store), 1);
    EXPECT_NE(out.text().find(" error - node set could not be stored"), std::string::npos) << out.text();
    EXPECT_TRUE(records(region_list::node_sets, node_set_record_fields).empty());
    EXPECT_EQ(history_count(), 0);
}

// The third argument is 1 for a progression and 0 for a single typed region. Negative indices
// stand alone, so j gives two faces, each over i 1 to 3 and k 1 to 2.
TEST_F(NodeSetCommand, ProgressionStoresOneRecordPerRegion) {
    fake_set_names().clear();
    type({"1 3;", "-2 -4;", "1 2;", "= side"});  // the faces j = 2 and j = 4
    EXPECT_EQ(parse_nset_command(ctx(), io, 1, fake_find_or_add), 0);
    const auto stored = records(region_list::node_sets, node_set_record_fields);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(bounds(stored[0]), (std::vector<int32_t>{1, 2, 1, 3, 2, 2}));
    EXPECT_EQ(bounds(stored[1]), (std::vector<int32_t>{1, 4, 1, 3, 4, 2}));
    for (const auto& r : stored) {
        EXPECT_EQ(std::vector<int32_t>(r.fields.begin() + 6, r.fields.begin() + 9), (std::vector<int32_t>{2, 2, 4}));
        // Both records carry the sequence number of the one command that made them, which also
        // counts once in the history.
        EXPECT_EQ(r.sequence, stored[0].sequence);
    }
    EXPECT_EQ(history_count(), 1);
}

}  // namespace
}  // namespace hf::part
