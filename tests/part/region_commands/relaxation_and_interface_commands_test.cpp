// The relax, tme, tf and bb commands: the fields of their records, the
// progression form of tf and the master or slave side of bb.
#include <gtest/gtest.h>

#include <bit>

#include "part/region_commands/interface_commands.h"
#include "part/region_commands/relaxation_commands.h"
#include "region_command_fixture.h"

namespace hf::part {
namespace {

using RelaxationCommands = testing_support::region_command_test;
using InterfaceCommands = testing_support::region_command_test;

TEST_F(RelaxationCommands, RelaxStoresItsCountToleranceAndWeight) {
    type({"1 1 1 4 4 1 10 0.001 1.0"});
    EXPECT_EQ(parse_relax_command(ctx(), io, relaxation_kind::relax, 0), 0);
    // A tolerance of zero is accepted.
    type({"1 1 1 4 4 4 5 0 0.5"});
    EXPECT_EQ(parse_relax_command(ctx(), io, relaxation_kind::elliptic, 0), 0);
    const auto stored = records(region_list::relaxation, relaxation_record_fields);
    ASSERT_EQ(stored.size(), 2U);
    // Field 7 is the kind of relaxation, since several commands share this list: 1 for relax and 4
    // for elliptic here, 2 and 3 for tf in the next test.
    EXPECT_EQ(stored[0].fields[6], 1);
    EXPECT_EQ(stored[0].fields[7], 10);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(stored[0].fields[8]), 0.001F);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(stored[0].fields[9]), 1.0F);
    EXPECT_EQ(stored[1].fields[6], 4);
}

TEST_F(RelaxationCommands, TfStoresTheKindOfEachRegion) {
    // A full block, which tf stores as kind 3.
    type({"1 1 1 4 4 4"});
    EXPECT_EQ(parse_tf_command(ctx(), io, 0), 0);
    // A progression of faces normal to i.
    std::string i_list;
    for (int n = 1; n <= 10; ++n) i_list += std::to_string(n) + " ";
    // The negative entries in the k list pick the faces at k = 1 and k = 2.
    type({i_list + ";", "1 2 3 4 5 6;", "-1 -2;"});
    EXPECT_EQ(parse_tf_command(ctx(), io, 1), 0);
    const auto stored = records(region_list::relaxation, relaxation_record_fields);
    ASSERT_GT(stored.size(), 2U);
    EXPECT_EQ(stored[0].fields[6], 3);
    // Starts at 1 because record 0 is the block of the first command. The faces of the progression
    // are all kind 2.
    for (std::size_t n = 1; n < stored.size(); ++n) EXPECT_EQ(stored[n].fields[6], 2);
}

TEST_F(InterfaceCommands, NewNumbersAreMastersAndRecordedOnesSlaves) {
    // Starts with no interface on record, so the first number typed has to be a master.
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::block_interfaces, 1));
    int32_t side = 0;
    type({"1 1 1 1 4 4 5 ;"});
    EXPECT_EQ(parse_bb_command(ctx(), io, {}, side), 0);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(highest_interface_number(ws), 5);
    // Being below the highest number is not enough to make a slave: 3 lies under 5, but nothing
    // has been recorded for it.
    type({"1 1 1 1 4 4 3 ;"});
    EXPECT_EQ(parse_bb_command(ctx(), io, {}, side), 0);
    EXPECT_EQ(side, 1);  // below the highest, never recorded
    // Interface n has its table at (n - 1) * interface_table_words, so this is the first word of
    // number 5. A nonzero value there marks the interface as recorded, and the next bb with number
    // 5 becomes the slave, side 2.
    ws.array(run::ws_slot::block_interfaces)[4 * interface_table_words] = std::bit_cast<int32_t>(16.0F);
    type({"1 1 1 1 4 4 5 ;"});
    EXPECT_EQ(parse_bb_command(ctx(), io, {}, side), 0);
    EXPECT_EQ(side, 2);
    const auto stored = records(region_list::block_interfaces, bb_record_fields);
    ASSERT_EQ(stored.size(), 3U);
    EXPECT_EQ(stored[2].fields[bb_field::side - 1], 2);
    // No transformation was typed before the semicolon, so the matrix starts with the 1 of the
    // identity.
    EXPECT_FLOAT_EQ(std::bit_cast<float>(stored[2].fields[bb_field::matrix - 1]), 1.0F);  // identity
}

}  // namespace
}  // namespace hf::part
