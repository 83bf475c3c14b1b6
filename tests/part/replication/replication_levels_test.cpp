// Replication level definitions: the prompts and messages of lev and of each
// keyword of a definition, the records that grep, levct, add and prod give,
// and the activation commands pslv and pplv.
#include "part/replication/replication_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "replication_fixture.h"
#include "part/replication/replication_stack.h"

namespace hf::part {
namespace {

// Scripts are played through a session, and the status, the first line printed, the prompts and
// the stored records are compared with what is expected. Geometry is judged by effect: place runs
// a single record over a point, and expect_level_point compares the result within a tolerance.
// Order matters inside a session, because add, prod and activation can only use levels defined by
// earlier scripts. The last two tests carry defined levels on into an active_level_stack and check
// its count and entries.
constexpr std::string_view level_prompt = " transformation sequence level:";
constexpr std::string_view type_prompt = " level transformation type:";

// The first word of a record is its kind, stored as a float. The tests below meet 0 for no
// transformation, 1 for a matrix with a translation, 2 for cyli and -1 for a refused product.
float type_of(const level_record& r) { return r[0]; }

// Where the record puts point p.
std::array<float, 3> place(const level_record& r, std::array<float, 3> p) {
    // The stack is filled by hand, without the odometers, so that one record is judged alone.
    replication_stack stack;
    stack.stack_entry_count = 1;
    stack.entries[0].record = r;
    // The three spans of length 1 present the point as coordinate arrays, which are transformed in
    // place; p is passed by value, so the caller's point stays as it was.
    std::span<float> x(&p[0], 1), y(&p[1], 1), z(&p[2], 1);
    apply_level_transformations(stack, 0.0174532924f, x, y, z);
    return p;
}

// In float the cosine of 90 degrees doesn't come out as exactly zero, so rotated points can't be
// compared for equality.
void expect_level_point(const std::array<float, 3>& got, const std::array<float, 3>& want) {
    for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(got[j], want[j], 2e-6f) << "coordinate " << j;
}

TEST(LevelDefinition, MessagesOfEachKeyword) {
    struct message_case {
        std::string_view script;
        std::string_view message;  // "": no message at all
        // A value of -1 marks a level number that is refused outright, where the number of defined
        // levels is checked instead.
        int32_t records;           // of level 2
    };
    // In the grep cases the first ";" closes the list of numbers and the second the definition. Of
    // the numbers 1 9 2 only the 9 is dropped, which leaves two records, while a 0 counts as a
    // choice of its own and gives one.
    const message_case cases[] = {
        {"0", " error - level number must be positive", -1},
        {"51", " error - level number cannot exceed         50", -1},
        {"2 cyli sphe ;", "", 2},
        {"2 bogus ;", " error - illegal command in level definition", 0},
        {"2 levct 0 ;", " error - number of level transformations must be positive", 0},
        {"2 add 7 ;", " error - level number        7 not defined", 0},
        {"2 add 1 ;", " warning - level number  1 is not defined", 0},
        {"2 add 0 ;", " error - level number        0 not defined", 0},
        {"2 prod 9 ;", " error - level number        9 not defined", 0},
        {"2 grep 1 9 2 ; ;", " warning - global transformation      9 not defined", 2},
        {"2 grepeat 0 ; ;", "", 1},
        {"2 cyli", "", 0},  // abandoned at the type prompt: no records
    };
    for (const message_case& c : cases) {
        SCOPED_TRACE(c.script);
        replication_session s;
        ASSERT_TRUE(s.allocated);
        s.set_global_translation(1, 1, 0, 0);
        s.set_global_translation(2, 2, 0, 0);
        // This makes level 1 exist without records, which is why add 1 draws a warning while add 7
        // and add 0, outside the table, draw errors. It is also the count that must remain after a
        // refused level number.
        ASSERT_TRUE(size_level_tables(s.rc->ws, 1));
        s.lev(c.script);
        if (c.message.empty()) {
            EXPECT_EQ(s.output, "");
        } else {
            // Only the first line is compared; without a line end, find gives npos and the whole
            // output is taken.
            EXPECT_EQ(s.output.substr(0, s.output.find('\n')), c.message);
        }
        if (c.records < 0) {
            EXPECT_EQ(defined_level_count(s.rc->ws), 1);  // refused numbers size nothing
        } else {
            // Level 2 counts as defined once its number is accepted, even if the definition then
            // fails or is abandoned and leaves it with no records.
            EXPECT_EQ(defined_level_count(s.rc->ws), 2);
            EXPECT_EQ(level_record_count(s.rc->ws, 2), c.records);
        }
    }
}

TEST(LevelDefinition, PromptsOfEachKeyword) {
    struct prompt_case {
        std::string_view script;
        std::vector<std::string_view> prompts;
    };
    // A prompt is issued for each item read, closing ";" included, so a script of five items such
    // as "1 grep 0 ; ;" expects five prompts. The last one is the type prompt again, because a
    // finished keyword returns to it.
    const prompt_case cases[] = {
        {"1 ;", {level_prompt, type_prompt}},
        {"1 add 1 ;", {level_prompt, type_prompt, " level sequence number:", type_prompt}},
        {"1 prod 1 1 ;",
         {level_prompt, type_prompt, " first level sequence number:", " second level sequence number:", type_prompt}},
        {"1 grep 0 ; ;",
         {level_prompt, type_prompt, " next global transformation number or ; :", " next global transformation number or ; :",
          type_prompt}},
        {"1 levct 1 ; ;",
         {level_prompt, type_prompt, " number of level transformations:", " coordinate transformation or ; :",
          type_prompt}},
    };
    for (const prompt_case& c : cases) {
        SCOPED_TRACE(c.script);
        replication_session s;
        ASSERT_TRUE(s.allocated);
        s.lev(c.script);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(s.prompts.size(), c.prompts.size());
        for (std::size_t i = 0; i < c.prompts.size(); ++i) EXPECT_EQ(s.prompts[i], c.prompts[i]) << "prompt " << i;
    }
}

TEST(LevelDefinition, GrepGivesOneRecordPerDefinedNumber) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    s.set_global_translation(1, 1, 0, 0);
    s.set_global_translation(2, 0, 2, 0);
    EXPECT_EQ(s.lev("3 grep 1 9 0 2 ; ;"), level_status::done);
    EXPECT_EQ(defined_level_count(s.rc->ws), 3);
    EXPECT_EQ(level_record_count(s.rc->ws, 1), 0);  // lower levels get empty words
    const std::vector<level_record> r = s.records_of(3);
    // Four numbers leave three records, in the order given: 1, 0 and 2. The 9 lies beyond the
    // two-entry table and gives none, while the 0 gives a record that leaves points where they
    // are.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(type_of(r[0]), 1.0f);
    EXPECT_EQ(type_of(r[1]), 0.0f);
    EXPECT_EQ(type_of(r[2]), 1.0f);
    expect_level_point(place(r[0], {0, 0, 0}), {1, 0, 0});
    expect_level_point(place(r[1], {5, 6, 7}), {5, 6, 7});
    expect_level_point(place(r[2], {0, 0, 0}), {0, 2, 0});
}

TEST(LevelDefinition, LevctGivesOneRecordPerTransformationRead) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    // Each transformation has its own closing ";", and the last one ends the definition.
    EXPECT_EQ(s.lev("1 levct 3 mx 1 ; my 2 ; mz 3 ; ;"), level_status::done);
    const std::vector<level_record> r = s.records_of(1);
    ASSERT_EQ(r.size(), 3u);
    expect_level_point(place(r[0], {0, 0, 0}), {1, 0, 0});
    expect_level_point(place(r[1], {0, 0, 0}), {0, 2, 0});
    expect_level_point(place(r[2], {0, 0, 0}), {0, 0, 3});
    EXPECT_EQ(s.rc->state.get_state_word(run::state_word::replication_level_count), 3);

    // A later levct redefines the table, not the level already defined.
    EXPECT_EQ(s.lev("2 levct 1 mx 5 ; ;"), level_status::done);
    expect_level_point(place(s.records_of(1)[0], {0, 0, 0}), {1, 0, 0});
    expect_level_point(place(s.records_of(2)[0], {0, 0, 0}), {5, 0, 0});
    // The shorter levct doesn't bring the count word back to 1, so it can't be read as the size of
    // the latest levct.
    EXPECT_EQ(s.rc->state.get_state_word(run::state_word::replication_level_count), 3);
}

TEST(LevelDefinition, AbandonedLevctKeepsTheTransformationsCompleted) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    // The escape answers the question inside my, so the second transformation is never completed
    // and the third never asked for. The definition itself goes on at the type prompt, where cyli
    // is taken as a further record.
    s.lev("1 levct 3 mx 1 ; my escape cyli ;");
    EXPECT_EQ(level_record_count(s.rc->ws, 1), 2);  // the completed mx and cyli
    const std::vector<level_record> r = s.records_of(1);
    ASSERT_EQ(r.size(), 2u);
    expect_level_point(place(r[0], {0, 0, 0}), {1, 0, 0});
    EXPECT_EQ(type_of(r[1]), 2.0f);
    EXPECT_EQ(s.prompts.back(), type_prompt);
    // The count word follows the one transformation completed, not the three announced.
    EXPECT_EQ(s.rc->state.get_state_word(run::state_word::replication_level_count), 1);
}

TEST(LevelDefinition, AddCopiesAndProductComposesInOrder) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    ASSERT_EQ(s.lev("1 levct 2 mx 1 ; mx 2 ; ;"), level_status::done);
    ASSERT_EQ(s.lev("2 levct 1 rz 90 ; ;"), level_status::done);
    ASSERT_EQ(s.lev("3 add 1 add 2 ;"), level_status::done);
    ASSERT_EQ(s.lev("4 prod 1 2 ;"), level_status::done);
    EXPECT_EQ(s.output, "");

    const std::vector<level_record> added = s.records_of(3);
    // The two records of level 1 come first and the one of level 2 after them, copied word for
    // word, so exact equality holds.
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0], s.records_of(1)[0]);
    EXPECT_EQ(added[2], s.records_of(2)[0]);

    // Translate first, rotate second.
    const std::vector<level_record> product = s.records_of(4);
    // A product pairs the records of both levels: 2 x 1 = 2.
    ASSERT_EQ(product.size(), 2u);
    expect_level_point(place(product[0], {0, 0, 0}), {0, 1, 0});
    expect_level_point(place(product[1], {0, 0, 0}), {0, 2, 0});
    // mx 2 takes (1, 0, 0) to (3, 0, 0) and rz 90 turns that to (0, 3, 0). The opposite order
    // would give (2, 1, 0).
    expect_level_point(place(product[1], {1, 0, 0}), {0, 3, 0});

    // Redefining a level appends new records; the old ones stay unreferenced.
    const int32_t stored = stored_level_record_count(s.rc->ws);
    ASSERT_EQ(s.lev("1 sphe ;"), level_status::done);
    EXPECT_EQ(stored_level_record_count(s.rc->ws), stored + 1);
    // Record numbers count from 1 over the whole store: the four levels left 2 + 1 + 3 + 2 = 8
    // records, so sphe becomes number 9.
    EXPECT_EQ(level_first_record(s.rc->ws, 1), stored + 1);
    EXPECT_EQ(level_record_count(s.rc->ws, 1), 1);
}

TEST(LevelDefinition, ProductWithCoordinateKindIsRefused) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    ASSERT_EQ(s.lev("1 cyli ;"), level_status::done);
    ASSERT_EQ(s.lev("2 levct 1 mx 1 ; ;"), level_status::done);
    // A conversion from cylindrical coordinates isn't linear, so no matrix can hold its product
    // with a translation.
    s.lev("3 prod 2 1 ;");
    EXPECT_EQ(s.output.substr(0, s.output.find('\n')), " error - product of levels not allowed");
    const std::vector<level_record> r = s.records_of(3);
    // The refused pair still takes up a record, marked by type -1, which keeps the record count at
    // 1 x 1 and leaves points unmoved.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(type_of(r[0]), -1.0f);
    expect_level_point(place(r[0], {1, 2, 3}), {1, 2, 3});

    // A refused record in a later product stays refused, without a second message.
    const std::size_t before = s.output.size();
    s.lev("4 prod 3 2 ;");
    EXPECT_EQ(s.output.size(), before);
    ASSERT_EQ(s.records_of(4).size(), 1u);
    EXPECT_EQ(type_of(s.records_of(4)[0]), -1.0f);
}

TEST(ActiveLevels, PushRefusalsAndPop) {
    struct push_case {
        std::string_view script;
        std::string_view message;
    };
    // 0 and 51 fail on the range of level numbers, 3 lies beyond the two levels defined, and 2
    // exists but has nothing to replicate, so it is reported like an undefined one.
    const push_case cases[] = {
        {"0", " error - illegal level number          0"},
        {"51", " error - illegal level number         51"},
        {"3", " error - level number          3 is not defined"},
        {"2", " error - level number          2 is not defined"},  // no records
        {"1", ""},
    };
    for (const push_case& c : cases) {
        SCOPED_TRACE(c.script);
        replication_session s;
        ASSERT_TRUE(s.allocated);
        ASSERT_EQ(s.lev("1 cyli sphe ;"), level_status::done);
        ASSERT_EQ(s.lev("2 ;"), level_status::done);
        active_level_stack active;
        // The status is dropped because the message and the count of active levels show the
        // outcome.
        s.run(c.script, [&] { (void)activate_level(*s.rc, active); });
        EXPECT_EQ(s.prompts.back(), " level sequence number:");
        if (c.message.empty()) {
            EXPECT_EQ(s.output, "");
            ASSERT_EQ(active.count, 1);
            EXPECT_EQ(active.level_numbers[0], 1);
            // The number of records is noted beside the level number at activation: cyli and sphe
            // make two.
            EXPECT_EQ(active.record_counts[0], 2);
        } else {
            EXPECT_EQ(s.output.substr(0, s.output.find('\n')), c.message);
            EXPECT_EQ(active.count, 0);
        }
    }
}

TEST(ActiveLevels, FiftyFirstLevelAndEmptyPop) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    ASSERT_EQ(s.lev("1 cyli ;"), level_status::done);
    ASSERT_EQ(s.lev("2 cyli sphe ;"), level_status::done);
    active_level_stack active;
    s.run("", [&] { deactivate_level(s.rc->io, active); });
    EXPECT_EQ(s.output, " warning - no active levels\n");
    s.output.clear();
    for (int i = 0; i < max_active_levels; ++i) {
        // Level 2 goes in first and level 1 fills the other 49 places, so the bottom entry can be
        // told from the rest by its number and its record count.
        s.run(i == 0 ? "2" : "1", [&] { EXPECT_EQ(activate_level(*s.rc, active), level_status::done); });
    }
    EXPECT_EQ(active.count, 50);
    // A full stack refuses the push and keeps its 50 entries as they were.
    s.run("1", [&] { EXPECT_EQ(activate_level(*s.rc, active), level_status::refused); });
    EXPECT_EQ(s.output.substr(0, s.output.find('\n')), " warning - exceeded the maximum of  50 active levels");
    EXPECT_EQ(active.count, 50);

    s.output.clear();
    for (int i = 0; i < max_active_levels; ++i) deactivate_level(s.rc->io, active);
    EXPECT_EQ(active.count, 0);
    EXPECT_EQ(s.output, "");
    // Taking a level off only lowers the count; the values in the freed place stay until a later
    // push overwrites them.
    EXPECT_EQ(active.level_numbers[0], 2);
    EXPECT_EQ(active.record_counts[0], 2);
}

}  // namespace
}  // namespace hf::part
