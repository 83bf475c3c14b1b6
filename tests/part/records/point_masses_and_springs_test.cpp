// Point mass entries and spring records of a part copy, word by word.
#include "part/records/point_masses_and_springs.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "../completion/element_output_fixture.h"
#include "part/region_commands/mass_spring_commands.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::real_bits;

// Mass and spring commands are imitated by appending sparse field lists, then the collectors fill
// flat tables in the work space, which the tests read by offset. A mass entry takes 8 words and a
// spring 14, so entry n starts at 8(n - 1) or 14(n - 1). For new masses and springs the entry
// number is the given number plus copy number times increment; an entry below one or beyond the
// work space is left out with a message.
class PointMassesAndSprings : public testing_support::element_output_test {
protected:
    void make(int32_t ni, int32_t nj, int32_t nk) {
        make_part(ni, nj, nk);
        // New mass nodes are numbered after this count, so it has to match the part just built.
        rc->counts.node_count = ni * nj * nk;
    }
    void add(region_list l, int nf, const std::vector<std::pair<int, int32_t>>& fields) {
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        // Field numbers count from 1, and pairs are stored in order, so a later pair for the same
        // field wins.
        for (const auto& [n, v] : fields) fs[static_cast<std::size_t>(n - 1)] = v;
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, l, nf), region_list_status::ok);
    }
    void add_npm(int32_t number, int32_t increment, float mass) {
        add(region_list::point_masses, point_mass_record_fields,
            {{1, number}, {7, real_bits(1.0f)}, {8, real_bits(2.0f)}, {9, real_bits(3.0f)}, {10, 1}, {11, increment}, {12, 2},
             {13, real_bits(mass)}});
    }
    void add_spring(std::vector<std::pair<int, int32_t>> fields) {
        // The defaults of the command, then the fields given.
        std::vector<std::pair<int, int32_t>> all{{8, 1}, {10, 1}, {11, -1}, {13, 1}, {14, -1}, {17, real_bits(1.0f)}};
        // The given fields come after the defaults and therefore override them.
        all.insert(all.end(), fields.begin(), fields.end());
        add(region_list::springs, spring_record_fields, all);
    }
    std::string last_message() const {
        const auto& b = rc->io.messages.message_buffer;
        return std::string(b.begin(), b.end());
    }
    std::span<int32_t> slot(run::ws_slot s) { return rc->ws.array(s); }
    // The state receives its own copy of the lists, so it must be made after the records have been
    // added.
    part_phase_state st_for_count() {
        part_phase_state st;
        st.lists = lists;
        st.space = space;
        return st;
    }
};

TEST_F(PointMassesAndSprings, PmEntriesForNumberedNodesOnly) {
    make(2, 2, 1);
    status_at(2, 1, 1) = 100'000'000;
    add(region_list::point_masses, point_mass_record_fields,
        {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 1}, {12, 1}, {13, real_bits(2.5f)}, {14, real_bits(1.0f)}, {19, 65}});
    ASSERT_TRUE(collect_point_masses(*rc, {rc->ws, lists, space}, nodes, 0));
    const auto e = slot(run::ws_slot::point_masses);
    // Three of the four nodes have a number, which makes 3 x 8 words. The entries are packed
    // without a gap for (2, 1, 1).
    ASSERT_EQ(e.size(), 24u);
    EXPECT_EQ(e[0], number(1, 1, 1));
    EXPECT_EQ(e[1], real_bits(2.5f));
    EXPECT_EQ(e[2], real_bits(1.0f));
    EXPECT_EQ(e[7], 65);
    EXPECT_EQ(e[8], number(1, 2, 1));
    EXPECT_EQ(e[16], number(2, 2, 1));
}

TEST_F(PointMassesAndSprings, NpmPositionsFollowTheCopyAndSkipThoseBelowOne) {
    make(2, 1, 1);
    add_npm(5, 10, 1.5f);
    add_npm(3, -10, 2.0f);  // copy 1: position -7
    ASSERT_TRUE(collect_point_masses(*rc, {rc->ws, lists, space}, nodes, 1));
    const auto e = slot(run::ws_slot::new_point_masses);
    // Copy 1 puts the first mass at 5 + 1 x 10 = 15, so the table has 15 entries and the mass is
    // the last, at offset 8 x 14.
    ASSERT_EQ(e.size(), 8u * 15);
    EXPECT_EQ(e[8 * 14], 3);  // the new node after the part's two
    EXPECT_EQ(e[8 * 14 + 1], real_bits(1.5f));
    EXPECT_EQ(rc->counts.node_count, 3);
    EXPECT_EQ(last_message().rfind(" warning - mass point number", 0), 0u) << last_message();
}

TEST_F(PointMassesAndSprings, CountsTakeTheCopyPositions) {
    make(3, 3, 1);
    add(region_list::point_masses, point_mass_record_fields,
        {{1, 1}, {2, 1}, {3, 1}, {4, 3}, {5, 2}, {6, 1}, {12, 1}});
    add_npm(5, 10, 1.0f);
    add_npm(1, -10, 1.0f);
    part_phase_state st = st_for_count();
    st.copy.copy_number = 2;
    int32_t pm = 0, npm = 0;
    count_point_mass_records(rc->ws, st, pm, npm);
    EXPECT_EQ(pm, 6);
    // The count is the highest position needed, not the number of records: 5 + 2 x 10 = 25, while
    // 1 - 2 x 10 = -19 asks for no room.
    EXPECT_EQ(npm, 25);
}

TEST_F(PointMassesAndSprings, SpringsExtendUpdateAndShiftByCopy) {
    make(2, 2, 1);
    // On copy 1 the spring number is 3 + 1 x 2 = 5. End 1 is the part node (1, 2, 1), end 2 a
    // point mass, and word 7 of the entry comes from 6 + 1 x 1 = 7.
    add_spring({{7, 3}, {8, 2}, {1, 1}, {2, 2}, {3, 1}, {9, 1}, {11, 0}, {4, 4}, {12, 2}, {13, 5}, {14, 0},
                {15, 6}, {16, 1}});
    collect_springs(*rc, {rc->ws, lists, space}, nodes, 1);  // spring 5
    auto s = slot(run::ws_slot::discrete_springs);
    // The table reaches up to the highest spring number, 5, although only one spring was given.
    ASSERT_EQ(s.size(), 14u * 5);
    const auto w = s.subspan(14 * 4, 14);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], number(1, 2, 1));
    EXPECT_EQ(w[3], 2);
    EXPECT_EQ(w[4], 9);  // point mass 4 + 1 x 5
    EXPECT_EQ(w[6], 7);
    EXPECT_EQ(w[7], real_bits(1.0f));
    EXPECT_EQ(s[0], 0);  // springs 1-4 cleared

    // Only end 2 and the common words of spring 5 change; end 1 stays.
    rewind_region_list(lists, 0);
    // Emptying the list leaves the spring table in the work space as it was, so the next record
    // works on the spring 5 already there.
    lists = region_list_store{};
    // Field 11 keeps its default of -1, which leaves end 1 out; field 14 at 0 gives end 2.
    add_spring({{7, 5}, {8, 0}, {4, 2}, {5, 2}, {6, 1}, {12, 1}, {14, 0}, {17, real_bits(3.0f)}});
    status_at(2, 2, 1) = -15;  // deleted: end 2 keeps its words
    collect_springs(*rc, {rc->ws, lists, space}, nodes, 0);
    // The view is fetched again, since the collector may have resized the array behind the earlier
    // one.
    s = slot(run::ws_slot::discrete_springs);
    EXPECT_EQ(s[14 * 4 + 1], number(1, 2, 1));
    EXPECT_EQ(s[14 * 4 + 4], 9);
    EXPECT_EQ(s[14 * 4 + 7], real_bits(3.0f));
}

TEST_F(PointMassesAndSprings, SpringNumbersBelowOneAndBeyondTheWorkSpaceChangeNothing) {
    make(2, 1, 1);
    add_spring({{7, 1}, {8, -5}});           // copy 1: spring -4
    // At 14 words a spring, this number would need 28,000,000,000 words, more than a 32-bit count
    // can hold.
    add_spring({{7, 2'000'000'000}, {8, 0}});  // beyond the work space
    collect_springs(*rc, {rc->ws, lists, space}, nodes, 1);
    EXPECT_TRUE(slot(run::ws_slot::discrete_springs).empty());
    EXPECT_EQ(last_message().rfind(" error - spring number", 0), 0u) << last_message();
}

}  // namespace
}  // namespace hf::part
