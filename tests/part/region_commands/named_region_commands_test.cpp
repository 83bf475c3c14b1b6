// supblk, namreg and flowint: the records they store, names packed four
// characters a word, and their refusals.
#include "part/region_commands/named_region_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "part/index_space/part_history.h"
#include "part/region_commands/region_name_words.h"
#include "run/run_context.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

// Gives each test its own run context, region lists and an index space of three reduced indices a
// direction, and feeds the commands from a queue of typed lines instead of a console. What a
// command stored is read back by walking its region list, which puts one record after another in
// space.current_region.
class NamedRegionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rc->ws.allocate(200'000));
        rewind_region_list(lists, 0);
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::part_history, 1));
        space.reduced_index_counts = {3, 3, 3};
        // Reduced index m sits in slot m - 1 and holds full index 2m - 1, so 1, 2 and 3 map to 1,
        // 3 and 5.
        for (std::size_t d = 0; d < 3; ++d) {
            for (int32_t m = 1; m <= 3; ++m) space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = 2 * m - 1;
        }
        rc->io.hooks.next_console_line = [this](run::command_io& io, std::string_view, std::string& line) {
            // With no line left the hook marks the run as ended and returns 1, so a command that
            // asks for more than the test typed gets an end of input and no line.
            if (typed.empty()) {
                io.run_ended = true;
                return 1;
            }
            line = typed.front();
            typed.pop_front();
            return 0;
        };
    }
    region_list_context ctx() { return {rc->ws, lists, space}; }
    // The stored names of region list 38, in list order.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        (void)walk_region_list(ctx(), region_list::named_regions, [&] {
            // The walk reuses current_region for the next record, so the words must be copied out
            // here. The name takes the eight words from field 6 on, which at four characters a
            // word is 32 characters.
            const auto& f = space.current_region;
            const std::array<int32_t, region_name_words> w{f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13]};
            out.push_back(unpack_name_words(w));
            return true;
        });
        return out;
    }

    std::unique_ptr<run::run_context> rc = std::make_unique<run::run_context>();
    region_list_store lists;
    part_index_space space;
    // Lines still to be read, front first. Assigning a new list drops whatever an earlier command
    // left unread.
    std::deque<std::string> typed;
};

TEST_F(NamedRegionCommands, SupblkStoresItsRegion) {
    typed = {"1 1 1 2 2 3"};
    EXPECT_EQ(parse_supblk_command(ctx(), rc->io), 0);
    std::vector<std::array<int32_t, 6>> boxes;
    (void)walk_region_list(ctx(), region_list::super_blocks, [&] {
        boxes.push_back({space.current_region[0], space.current_region[1], space.current_region[2],
                         space.current_region[3], space.current_region[4], space.current_region[5]});
        return true;
    });
    EXPECT_EQ(boxes, (std::vector<std::array<int32_t, 6>>{{1, 1, 1, 2, 2, 3}}));
}

// The first name has 40 characters, ten of each letter, so the cut at 32 keeps two of the d's.
// After the six indices flowint reads a type word, a side if one is given, and then the name.
TEST_F(NamedRegionCommands, NamesArePackedCutAndTyped) {
    typed = {"1 1 1 2 2 2 aaaaaaaaaabbbbbbbbbbccccccccccdddddddddd", "1 1 2 3 3 2 inlet + door",
             "1 1 1 3 3 3 porous bed"};
    captured_output out;
    EXPECT_EQ(parse_namreg_command(ctx(), rc->io, "namreg  "), 0);
    EXPECT_EQ(parse_flowint_command(ctx(), rc->io, "flowint "), 0);
    EXPECT_EQ(parse_flowint_command(ctx(), rc->io, "flowint "), 0);
    // The whole output is compared, so the two flowint commands must print nothing.
    EXPECT_EQ(out.text(), " warning - region name truncated to 32 characters\n");
    const std::vector<std::string> want{"aaaaaaaaaabbbbbbbbbbccccccccccdd", std::string{27, 'I', 2} + "door",
                                        std::string{27, 'R'} + "bed"};
    EXPECT_EQ(names(), want);
}

TEST_F(NamedRegionCommands, RefusalsSayWhatIsAcceptedAndStoreNothing) {
    struct refusal_case {
        const char* keyword;
        const char* typed;
        const char* message;  // the message and the lines that say what is accepted
        int caret_column;
    };
    // In the first case i and j are both constant, which leaves an edge. That refusal comes before
    // the name is read, so its caret stands under the sixth index in column 11. A type word starts
    // in column 13, and the side after "solid " in column 19.
    const refusal_case cases[] = {
        {"namreg  ", "1 1 1 1 1 3 line",
         " error - selection contains no solids or faces\n"
         "         a named region is a face (one index constant) or a block\n",
         11},
        {"flowint ", "1 1 1 2 2 2 wall side",
         " error - selection must be a face\n"
         "         type wall names a face: one index of the region constant\n",
         13},
        {"flowint ", "1 1 1 2 2 1 solid core",
         " error - selection must be a solid\n"
         "         type solid names a block: no index of the region constant\n",
         13},
        {"flowint ", "1 1 1 2 2 2 solid - core",
         " error - orientation not allowed for solids\n"
         "         a side (-, + or +-) is given for the face types only\n",
         19},
        {"flowint ", "1 1 1 2 2 1 slab core",
         " error - illegal interface type\n"
         "         face types: press symmet wall cndbdy user2d outlet inlet\n"
         "         block types: solid solcon porous user3d\n",
         13},
    };
    // Each refusal shows its line with a caret under the word refused and
    // drops the rest of its line: the next case reads a new one.
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.typed);
        typed = {c.typed};
        captured_output out;
        const std::string keyword = c.keyword;
        const int32_t status = keyword.starts_with("namreg") ? parse_namreg_command(ctx(), rc->io, keyword)
                                                             : parse_flowint_command(ctx(), rc->io, keyword);
        EXPECT_EQ(status, 2);
        // Columns count from 1, so column 13 takes 12 blanks before the caret.
        const std::string caret = std::string(static_cast<std::size_t>(c.caret_column - 1), ' ') + "^\n";
        EXPECT_EQ(out.text(), std::string(c.message) + c.typed + "\n" + caret);
    }
    EXPECT_TRUE(names().empty());
}

}  // namespace
}  // namespace hf::part
