// The sfb and sfbi commands: the 22 fields of their list-40 records, the
// flow-direction flag, the orientation point copied when read, and the
// refusals that store nothing.
#include "part/region_commands/surface_constraint_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "region_command_fixture.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using testing_support::fields;

using run::real_bits;

using run::testing_support::captured_output;

class SfbCommand : public testing_support::region_command_test {
protected:
    // The orientation point and the flow flag belong to the fixture, so they carry over from one
    // parse call to the next within a test.
    int32_t parse(std::string_view keyword) {
        return parse_sfb_command({ctx(), io, orientation, flow_flag}, keyword);
    }
    std::vector<testing_support::stored_record> stored() {
        return records(region_list::surface_constraints, surface_constraint_record_fields);
    }
    std::array<float, 4> orientation{};
    int32_t flow_flag = 0;
};

TEST_F(SfbCommand, PlaneConstraintsSetTheirFlagsAndLeaveTheFlowFlag) {
    // The letter n depends on its place: after the constraint type it means no flow direction, and
    // at the end of the second line it means normal.
    type({"1 1 1 3 3 1 m n tangent", "1 1 1 3 3 1 s none n"});
    EXPECT_EQ(parse("sfb     "), 0);
    EXPECT_EQ(parse("sfb     "), 0);
    const auto s = stored();
    ASSERT_EQ(s.size(), 2u);
    // Fields 7 to 12 are the displacement and rotation flags: tangent sets the first two and
    // normal the third. Field 13 is the type, 1 for m and 2 for s, and field 14 the flow
    // direction, 0 for none.
    EXPECT_EQ(fields(s[0], 7, 14), (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(fields(s[1], 7, 14), (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 2, 0}));
    EXPECT_EQ(flow_flag, 0);
    EXPECT_EQ(history_count(), 2);
}

TEST_F(SfbCommand, FlowDirectionReadsFlagsVectorAndOrientationPoint) {
    orientation = {1.0f, 0.5f, 0.25f, -2.0f};
    type({"1 1 1 3 3 1 mesh coordina 1 2 3 dz 1 rx 0 ;", "1 1 1 3 3 1 m j ;"});
    EXPECT_EQ(parse("sfb     "), 0);
    orientation = {2.0f, 0.0f, 0.0f, 0.0f};  // a later orpt leaves the first record alone
    EXPECT_EQ(parse("sfb     "), 0);
    const auto s = stored();
    ASSERT_EQ(s.size(), 2u);
    // Flags that were not typed hold 3, so dz 1 and rx 0 give 3, 3, 1, 0, 3, 3. Then come type 1,
    // direction 4 for coordina, its vector 1 2 3 in fields 15 to 17 and the orientation point in
    // fields 18 to 21.
    EXPECT_EQ(fields(s[0], 7, 22), (std::vector<int32_t>{3, 3, 1, 0, 3, 3, 1, 4, real_bits(1), real_bits(2), real_bits(3), real_bits(1),
                                                          real_bits(0.5f), real_bits(0.25f), real_bits(-2), 0}));
    // Direction j is stored as 2 and has no vector, so fields 15 to 17 are zero. Field 18 already
    // shows the new orientation point.
    EXPECT_EQ(fields(s[1], 13, 18), (std::vector<int32_t>{1, 2, 0, 0, 0, real_bits(2)}));
    EXPECT_EQ(flow_flag, 1);
}

TEST_F(SfbCommand, ProgressionStoresOneRecordPerRegionWithOneSequence) {
    // The three index lists come first, and the constraint line that follows them is read once for
    // both faces.
    type({"-1 -3 ;", "1 2 ;", "1 2 ;", "s i dx 1 ;"});  // the faces i = 1 and i = 3
    EXPECT_EQ(parse("sfbi    "), 0);
    const auto s = stored();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].sequence, s[1].sequence);
    EXPECT_EQ(fields(s[1], 7, 14), fields(s[0], 7, 14));
}

TEST_F(SfbCommand, RefusalsStoreNothing) {
    struct bad_case {
        std::string line;
        std::string_view message;
    };
    // The last case names a valid flow direction and fails only at the flag value 2. It shows that
    // the flow flag is raised only once the whole command has been accepted.
    const bad_case cases[] = {
        {"1 1 1 3 3 1 x n normal", " error - illegal constraint type"},
        {"1 1 1 3 3 1 m q normal", " error - illegal flow direction"},
        {"1 1 1 3 3 1 m n side", " error - illegal constraint"},
        {"1 1 1 3 3 1 m i dx 2 ;", " error - illegal displacement of rotation flag"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.line);
        type({c.line});
        captured_output out;
        EXPECT_NE(parse("sfb     "), 0);
        EXPECT_NE(out.text().find(c.message), std::string::npos);
        EXPECT_TRUE(stored().empty());
        EXPECT_EQ(flow_flag, 0);
    }
}

}  // namespace
}  // namespace hf::part
