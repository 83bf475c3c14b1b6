// Beams along index lines read back from units 15 and 18, word by word.
#include "part/records/index_line_beams.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../completion/element_output_fixture.h"
#include "part/region_commands/beam_line_commands.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::real_bits;

float real(int32_t w) { return std::bit_cast<float>(w); }

// make comes first, then define_section if a test needs one, then add for the commands; generate
// turns them into beams on unit 15 and sliding records on unit 18, which beams() and slides() read
// back.
class IndexLineBeams : public testing_support::element_output_test {
protected:
    void make(int32_t ni, int32_t nj, int32_t nk) {
        make_part(ni, nj, nk);
        for (const int32_t unit : {15, 18}) {
            // Record lengths of 120 and 40 leave room for thirty and ten 32-bit words.
            ASSERT_EQ(rc->io.units.open_scratch(unit, run::unit_form::unformatted, run::unit_access::direct,
                                                unit == 15 ? 120 : 40),
                      run::io_ok);
        }
        // New nodes are numbered on from this count, so it has to cover the part's nodes or their
        // numbers would clash.
        rc->counts.node_count = ni * nj * nk;
    }
    // A beam command: direction, lines across, material, orientation,
    // section, first interface and area.
    void add(const region_bound_block& box, int32_t d, int32_t lines1, int32_t lines2, int32_t material,
             int32_t orientation, int32_t section = 1, int32_t interface = 0, float area = 0.0f) {
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        fs[6] = d;
        fs[7] = lines1;
        fs[8] = lines2;
        fs[9] = material;
        fs[10] = orientation;
        fs[11] = section;
        fs[12] = interface;
        fs[13] = real_bits(area);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::beam_lines, beam_line_record_fields),
                  region_list_status::ok);
    }
    // Section 1 with y thickness from y0 to y1 and release codes r1, r2.
    void define_section(float y0, float y1, int32_t r1 = 0, int32_t r2 = 0, float displacement = 0.0f) {
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::beam_section_records, 100));
        std::span<int32_t> s = rc->ws.array(run::ws_slot::beam_section_records);
        std::fill(s.begin(), s.end(), real_bits(0.0f));
        s[0] = real_bits(y0);
        s[1] = real_bits(y1);
        s[10] = r1;
        s[11] = r2;
        s[18] = real_bits(displacement);
        // Taken again after the resize, so later code does not go on with views made before the
        // work space changed.
        nodes = node_arrays_of(rc->ws, nodes.ni, nodes.nj, nodes.nk);
    }
    bool generate() { return generate_index_line_beams({.rc = *rc, .lists = {rc->ws, lists, space}, .nodes = nodes}); }
    std::vector<run::beam_record> beams() { return records_of(rc->scratch.beams); }
    std::vector<run::boundary_record> slides() { return records_of(rc->scratch.boundary_records); }
};

// Five nodes give four beams, and the thickness falls by (2 - 1) / 4 = 0.25 per beam. The
// displacement is shared out the same way, 0.8 / 4 = 0.2, while the release code 9 is held back
// for the end of the line.
TEST_F(IndexLineBeams, TaperedSectionAlongOneLine) {
    make(5, 2, 2);
    define_section(2.0f, 1.0f, 7, 9, 0.8f);
    add({1, 1, 1, 5, 1, 1}, 1, 1, 1, 3, 3);
    ASSERT_TRUE(generate());
    const auto b = beams();
    ASSERT_EQ(b.size(), 4u);
    const float y[] = {2.0f, 1.75f, 1.5f, 1.25f, 1.0f};
    for (std::size_t s = 0; s < b.size(); ++s) {
        SCOPED_TRACE(s);
        const int32_t i = static_cast<int32_t>(s) + 1;
        EXPECT_EQ(b[s][0], number(i, 1, 1));
        EXPECT_EQ(b[s][1], number(i + 1, 1, 1));
        EXPECT_EQ(b[s][2], number(i, 1, 2));  // orientation along k
        EXPECT_EQ(b[s][3], 3);
        EXPECT_FLOAT_EQ(real(b[s][4]), y[s]);
        EXPECT_FLOAT_EQ(real(b[s][5]), y[s + 1]);
        EXPECT_EQ(b[s][8], 7);
        EXPECT_EQ(b[s][9], s == 3 ? 9 : 7);  // the second end's code on the last index plane
        EXPECT_FLOAT_EQ(real(b[s][16]), 0.2f);
        EXPECT_EQ(b[s][17], real_bits(run::undefined_real));
        EXPECT_EQ(b[s][21], 1);
    }
    EXPECT_EQ(rc->counts.beam_count, 4);
}

// With i from 1 to 2 a line holds one beam, so three lines give three beams; the step across j is
// 6 / (3 - 1) = 3.
TEST_F(IndexLineBeams, LinesAcrossASpanAndTheOrientationFromTheOtherSide) {
    make(2, 7, 2);
    define_section(1.0f, 1.0f);
    // Three lines across j (span 6): j = 1, 4, 7; orientation k leaves the
    // part at k = 2 and takes k = 1.
    add({1, 1, 2, 2, 7, 2}, 1, 3, 1, 1, 3);
    ASSERT_TRUE(generate());
    const auto b = beams();
    ASSERT_EQ(b.size(), 3u);
    const int32_t j[] = {1, 4, 7};
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(b[s][0], number(1, j[s], 2));
        EXPECT_EQ(b[s][2], number(1, j[s], 1));
    }
}

// Both commands name section 1 and material 4 and meet at node (2, 1, 1); the area still has to
// come from the record behind the beam, 0.5 then 0.25.
TEST_F(IndexLineBeams, EachBeamCarriesTheValuesOfItsOwnCommand) {
    make(3, 2, 2);
    define_section(1.0f, 1.0f);
    add({1, 1, 1, 2, 1, 1}, 1, 1, 1, 4, 2, 1, 0, 0.5f);
    add({2, 1, 1, 3, 1, 1}, 1, 1, 1, 4, 2, 1, 0, 0.25f);
    ASSERT_TRUE(generate());
    const auto b = beams();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_FLOAT_EQ(real(b[0][25]), 0.5f);
    EXPECT_FLOAT_EQ(real(b[1][25]), 0.25f);
    EXPECT_EQ(b[0][2], number(1, 2, 1));
}

// A command with nothing to build is no error, so generate still returns true. The last box has
// extent in k, but the beams run along i, where it has a single plane.
TEST_F(IndexLineBeams, IgnoredAndEmptyRecordsWriteNothing) {
    make(4, 2, 2);
    add({1, 1, 1, 4, 1, 1}, 1, 1, 1, 0, 3);  // material 0
    add({4, 1, 1, 1, 1, 1}, 1, 1, 1, 2, 3);  // reversed bounds
    add({1, 1, 1, 4, 2, 1}, 1, 0, 1, 2, 3);  // no line across j
    add({2, 1, 1, 2, 2, 2}, 1, 1, 1, 2, 3);  // one index plane along i
    ASSERT_TRUE(generate());
    EXPECT_TRUE(beams().empty());
}

TEST_F(IndexLineBeams, SlidingInterfaceChainsBreakAtADeletedNode) {
    make(5, 1, 2);
    // Read before generate raises the count. The part has 5 x 1 x 2 = 10 nodes, so the slave nodes
    // become 11 to 14.
    const int32_t part_nodes = rc->counts.node_count;
    status_at(3, 1, 1) = -15;  // deleted
    add({1, 1, 1, 5, 1, 1}, 1, 1, 1, 1, 3, 1, 6);
    ASSERT_TRUE(generate());
    const auto b = beams();
    // Beams 1-2 and 4-5; 2-3 and 3-4 meet the deleted node.
    ASSERT_EQ(b.size(), 2u);
    const auto s = slides();
    // Four nodes remain in the two chains, and each gives a master and a slave record, 4 x 2 = 8.
    ASSERT_EQ(s.size(), 8u);
    // First chain, interface 6: master 1, slave D1, master 2, slave D2.
    EXPECT_EQ(s[0], (run::boundary_record{number(1, 1, 1), 6, 0, 0, 0, 0, 44, 0, 0, 0}));
    EXPECT_EQ(s[1], (run::boundary_record{part_nodes + 1, 6, 0, 0, 0, 0, 43, 0, 0, 0}));
    EXPECT_EQ(s[3][0], part_nodes + 2);
    EXPECT_EQ(b[0][0], part_nodes + 1);
    EXPECT_EQ(b[0][1], part_nodes + 2);
    // The chain behind the gap takes the next interface.
    EXPECT_EQ(s[4][1], 7);
    EXPECT_EQ(s[4][0], number(4, 1, 1));
    EXPECT_EQ(b[1][0], part_nodes + 3);
    EXPECT_EQ(rc->counts.node_count, part_nodes + 4);
}

// Status -4 means no number yet and does not break the line as -15 does. The part counts 4 nodes,
// so the new number is 5, and it is stored back in the status array, so the node keeps it.
TEST_F(IndexLineBeams, UnnumberedNodesAreNumberedOnDemand) {
    make(2, 1, 2);
    const int32_t n = rc->counts.node_count;
    status_at(2, 1, 1) = -4;
    add({1, 1, 1, 2, 1, 1}, 1, 1, 1, 1, 3);
    ASSERT_TRUE(generate());
    const auto b = beams();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0][1], n + 1);
    EXPECT_EQ(status_at(2, 1, 1), n + 1);
}

}  // namespace
}  // namespace hf::part
