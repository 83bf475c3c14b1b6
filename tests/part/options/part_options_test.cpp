// Part options: the prompts and messages of every option, where each stores
// its values, the checks of the repeat lists and of the tolerance table, and
// the growth of the local transformation table.
#include "part/options/part_options.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "part/replication/replication_levels.h"
#include "run/work_space/part_records.h"

namespace hf::part {
namespace {

// A run with part 1 open (its two part records made) whose console answers
// one item a prompt from a script ("escape" once it is used up).
class option_session {
public:
    // Part 1 is the started part and has one record in each of the two part tables. The options
    // that write to a part record need both the state word and the record.
    option_session() {
        rc = std::make_unique<run::run_context>();
        EXPECT_TRUE(rc->ws.allocate(200'000, 1'000'000));
        // Each call records the prompt and hands over one item, so the prompts list shows exactly
        // what was asked and in which order. The lambda keeps a pointer to this session.
        rc->io.hooks.next_console_line = [this](run::command_io&, std::string_view prompt, std::string& line) {
            prompts.emplace_back(prompt);
            if (items_.empty()) {
                // An exhausted script answers "escape", which lets a test cut a command off at a
                // chosen prompt simply by giving too few items.
                line = "escape";
            } else {
                line = items_.front();
                items_.pop_front();
            }
            return 0;
        };
        rc->state.set_state_word(run::state_word::parts_started, 1);
        EXPECT_TRUE(rc->ws.resize_ws_array(run::ws_slot::part_ranges, run::part_range_words));
        EXPECT_TRUE(rc->ws.resize_ws_array(run::ws_slot::part_values, run::part_value_words));
        // Word 15 of part 1's range record starts at -1 as a marker: the velocity test expects it
        // to become 0, and the part tolerance test expects it to survive the growth of the table.
        rc->ws.array(run::ws_slot::part_ranges)[14] = -1;
    }
    // A copy would share nothing with the hook, which still points at the session it was made in.
    // Deleting the copy also keeps the class from being moved.
    option_session(const option_session&) = delete;
    option_session& operator=(const option_session&) = delete;

    // Runs one option with its script split at blanks, so "1 5 2 ;" answers four prompts. The
    // prompts are those of the latest call, while the output adds up over calls until a test
    // clears it.
    part_option_status option(std::string_view keyword, std::string_view script) {
        prompts.clear();
        std::istringstream in{std::string(script)};
        for (std::string item; in >> item;) items_.push_back(item);
        ::testing::internal::CaptureStdout();
        const part_option_status s = read_part_option(*rc, options, services, std::string(keyword));
        std::fflush(stdout);
        output += ::testing::internal::GetCapturedStdout();
        // Items a refused command did not read are dropped here, or they would answer the prompts
        // of the next option.
        items_.clear();
        return s;
    }

    // Part and word both count from 1 and a record holds 25 words: word 9 of part 3 is element 25
    // * 2 + 8 = 58 of the array.
    float extents_real(int part, int word) const {
        return std::bit_cast<float>(rc->ws.array(run::ws_slot::part_values)[static_cast<std::size_t>(25 * (part - 1) + word - 1)]);
    }
    // Unlike extents_real, this takes a plain array index counted from 0.
    float table_real(run::ws_slot slot, std::size_t index) const { return std::bit_cast<float>(rc->ws.array(slot)[index]); }
    bool has(std::string_view text) const { return output.find(text) != std::string::npos; }
    std::vector<int32_t> global_list() const { return {options.global_repeats().begin(), options.global_repeats().end()}; }
    std::vector<int32_t> local_list() const { return {options.local_repeats().begin(), options.local_repeats().end()}; }

    std::unique_ptr<run::run_context> rc;
    part_option_words options;
    transformation_services services;
    std::vector<std::string> prompts;
    std::string output;

private:
    std::deque<std::string> items_;
};

std::vector<std::string> list_of(std::initializer_list<std::string_view> l) { return {l.begin(), l.end()}; }

// Short and long spellings of a keyword must ask the same prompts in the same order, and a good
// script must print nothing.
TEST(PartOptions, EveryKeywordAsksItsPrompts) {
    struct prompt_case {
        std::string_view keyword;
        std::string_view script;
        std::vector<std::string> prompts;
    };
    const std::vector<std::string> velocity =
        list_of({" x-component of velocity:", " y-component of velocity:", " z-component of velocity:"});
    const std::vector<std::string> rotation =
        list_of({" x-coordinate of local system:", " y-coordinate of local system:", " z-coordinate of local system:",
                 " x-component of axis:", " y-component of axis:", " z-component of axis:"});
    const std::vector<std::string> material = list_of({" material number:"});
    const std::vector<std::string> thickness = list_of({" shell thickness for this part:"});
    // The script "0 ;" meets the prompt twice, once for the number and once for the closing
    // semicolon. Number 0 draws no warning although no transformation is defined in a new session.
    const std::vector<std::string> global = list_of(
        {" next global transformation number or ; :", " next global transformation number or ; :"});
    const std::vector<std::string> local =
        list_of({" next local transformation number or ; :", " next local transformation number or ; :"});
    const std::vector<std::string> pair =
        list_of({" first part number:", " second part number:", " between part tolerance:"});
    const prompt_case cases[] = {
        {"res", "2", list_of({" zoning ratio:"})},
        {"mate", "3", material},
        {"material", "3", material},
        {"thic", "0.5", thickness},
        {"thick", "0.5", thickness},
        {"repe", "0 ;", global},
        {"grep", "0 ;", global},
        {"repeat", "0 ;", global},
        {"grepeat", "0 ;", global},
        {"velo", "1 2 3", velocity},
        {"velocity", "1 2 3", velocity},
        {"rota", "1 2 3 4 5 6", rotation},
        {"rotation", "1 2 3 4 5 6", rotation},
        {"lrep", "0 ;", local},
        {"lrepeat", "0 ;", local},
        {"lct", "1 ;", list_of({" number of transformations:", " coordinate transformation or ; :"})},
        {"temp", "20", list_of({" temperature:"})},
        {"ptol", "1 0.1", list_of({" part number:", " part tolerance:"})},
        {"bpto", "1 2 0.1", pair},
        {"bptol", "1 2 0.1", pair},
        {"ztol", "1e-6", list_of({" zero tolerance:"})},
    };
    for (const prompt_case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // A new session for each row keeps the stored values and the output of one keyword from
        // reaching the next.
        option_session s;
        EXPECT_EQ(s.option(c.keyword, c.script), part_option_status::read);
        EXPECT_EQ(s.prompts, c.prompts);
        EXPECT_EQ(s.output, "");
    }
}

// The match is on the whole keyword: "mat" is not taken for "mate", nor "res2" for "res". No
// prompt may be asked, since an item read here would be lost to whichever command the keyword does
// belong to.
TEST(PartOptions, OtherKeywordsAreNotOptions) {
    for (std::string_view keyword : {"gct", "res2", "mat", "lc", "endpart", ";"}) {
        SCOPED_TRACE(keyword);
        option_session s;
        EXPECT_EQ(s.option(keyword, "1"), part_option_status::not_an_option);
        EXPECT_TRUE(s.prompts.empty());
    }
}

TEST(PartOptions, SingleValuesAreStored) {
    option_session s;
    // Starting from 4 shows that the highest material is a running maximum: material 0 leaves it
    // at 4 and material 9 raises it.
    s.rc->counts.highest_material = 4;
    // The blanks that pad a keyword to eight characters, as the part loop delivers it, do not
    // hinder the match.
    ASSERT_EQ(s.option("mate    ", "0"), part_option_status::read);  // 0 is a material too
    EXPECT_EQ(s.options.part_material_number, 0);
    EXPECT_EQ(s.rc->counts.highest_material, 4);
    ASSERT_EQ(s.option("mate", "9"), part_option_status::read);
    EXPECT_EQ(s.options.part_material_number, 9);
    EXPECT_EQ(s.rc->counts.highest_material, 9);

    ASSERT_EQ(s.option("res", "2.5"), part_option_status::read);
    EXPECT_EQ(s.options.zoning_ratio, 2.5f);
    ASSERT_EQ(s.option("thick", "0.25"), part_option_status::read);
    EXPECT_EQ(s.options.part_thickness, 0.25f);
    EXPECT_EQ(s.options.thickness_given, 1);
    ASSERT_EQ(s.option("temp", "300"), part_option_status::read);
    // The temperature goes to word 7 of the current part's value record, while the flag that says
    // it was given stays with the option words.
    EXPECT_EQ(s.extents_real(1, 7), 300.0f);
    EXPECT_EQ(s.options.temperature_given, 1);
    ASSERT_EQ(s.option("ztol", "0.001"), part_option_status::read);
    // The zero tolerance is a setting of the run and not one of the part option words, so
    // reset_part_option_words does not reach it.
    EXPECT_EQ(s.rc->settings.zero_tolerance, 0.001f);
    EXPECT_EQ(s.output, "");
}

// There is an upper limit as well: 20000000 still reads as an integer, so its refusal comes from
// the material check and not from the number reader.
TEST(PartOptions, NegativeMaterialIsRefused) {
    for (std::string_view m : {"-1", "20000000"}) {
        SCOPED_TRACE(m);
        option_session s;
        s.options.part_material_number = 3;
        EXPECT_EQ(s.option("mate", m), part_option_status::refused);
        EXPECT_TRUE(s.has(" error - illegal material number\n"));
        // A refused number changes neither the part's material nor the highest material, which is
        // 1 in a new run.
        EXPECT_EQ(s.options.part_material_number, 3);
        EXPECT_EQ(s.rc->counts.highest_material, 1);
    }
}

TEST(PartOptions, RepeatListsKeepDefinedNumbers) {
    option_session s;
    // These counts decide which numbers are defined: global 1 and 2, and local 1.
    s.rc->state.set_state_word(run::state_word::global_transform_count, 2);
    s.rc->state.set_state_word(run::state_word::local_transform_count, 1);

    // Number 5 lies above the count of 2, so it is left out with a warning. The rest of the list
    // is kept and the option still counts as read.
    ASSERT_EQ(s.option("grep", "1 5 2 ;"), part_option_status::read);
    EXPECT_EQ(s.global_list(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(s.output, " warning - global transformation number      5 not defined\n");

    s.output.clear();
    ASSERT_EQ(s.option("grep", "0 ;"), part_option_status::read);  // one untransformed copy
    // A new list replaces the former one as a whole; nothing of {1, 2} is left.
    EXPECT_EQ(s.global_list(), (std::vector<int32_t>{0}));
    EXPECT_EQ(s.output, "");

    // With one local transformation defined, 0 and 1 are kept. Numbers -1 and 2 fall outside on
    // either side, and each gets its own warning in the order typed.
    ASSERT_EQ(s.option("lrep", "-1 0 1 2 ;"), part_option_status::read);
    EXPECT_EQ(s.local_list(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(s.output, " warning - local transformation number     -1 not defined\n"
                        " warning - local transformation number      2 not defined\n");
    // The global list still holds its 0, so the local list is stored apart from it.
    EXPECT_EQ(s.global_list(), (std::vector<int32_t>{0}));
}

TEST(PartOptions, RefusedOrAbandonedRepeatList) {
    option_session s;
    s.rc->state.set_state_word(run::state_word::global_transform_count, 3);
    // A valid list is in place first, so that the checks below can tell an emptied list from one
    // left as it was.
    ASSERT_EQ(s.option("grep", "1 2 ;"), part_option_status::read);

    std::string long_list;
    // The loop gives one number more than the maximum. All of them are 0, which is valid, so only
    // the length can cause the refusal.
    for (int i = 0; i <= max_repeat_numbers; ++i) long_list += "0 ";
    EXPECT_EQ(s.option("grep", long_list + ";"), part_option_status::refused);
    EXPECT_TRUE(s.has(" error - too many items in the list\n"));
    // Refusal clears the list: neither the earlier {1, 2} nor the numbers read so far remain.
    EXPECT_TRUE(s.global_list().empty());

    // Abandoning differs from refusal in that the numbers accepted before the escape stay. Number
    // 7 is dropped because only three are defined, and 3 and 1 keep the order typed.
    EXPECT_EQ(s.option("grep", "3 7 1"), part_option_status::abandoned);  // no ";": escape
    EXPECT_EQ(s.global_list(), (std::vector<int32_t>{3, 1}));
}

TEST(PartOptions, VelocityAndRotationGoToThePartRecords) {
    option_session s;
    ASSERT_EQ(s.option("velo", "1 2 3"), part_option_status::read);
    EXPECT_EQ(s.rc->settings.initial_velocity.any_velocity, 1);
    // The option also turns the marker -1 in the range record into 0.
    EXPECT_EQ(s.rc->ws.array(run::ws_slot::part_ranges)[14], 0);
    ASSERT_EQ(s.option("rotation", "4 5 6 0 0 2"), part_option_status::read);
    // Words 11 to 13 hold the velocity, 14 to 16 the point of the local system and 17 to 19 the
    // axis. The rotation command must leave the velocity next to it untouched.
    const float want[] = {1, 2, 3, 4, 5, 6, 0, 0, 2};  // the axis keeps its length
    for (int w = 11; w <= 19; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(s.extents_real(1, w), want[w - 11]);
    }

    // Values read before an abandoned prompt stay.
    ASSERT_EQ(s.option("velo", "7"), part_option_status::abandoned);
    // Each component is stored as soon as it is read: 7 replaces the 1 in word 11, and the escape
    // at the second prompt leaves the earlier 2 in word 12.
    EXPECT_EQ(s.extents_real(1, 11), 7.0f);
    EXPECT_EQ(s.extents_real(1, 12), 2.0f);
}

TEST(PartOptions, PartRecordOptionsNeedARecord) {
    for (std::string_view keyword : {"velo", "rota", "temp"}) {
        SCOPED_TRACE(keyword);
        option_session s;
        // The part number moves on to 2 while the tables still hold the single record of part 1.
        // These options refuse in that case and do not make the record themselves.
        s.rc->state.set_state_word(run::state_word::parts_started, 2);  // no record of part 2
        EXPECT_EQ(s.option(keyword, "1 2 3 4 5 6"), part_option_status::refused);
        EXPECT_TRUE(s.has(" error - there is no part record for this option\n"));
        // The length is unchanged, so the refusal comes without growing the table.
        EXPECT_EQ(s.rc->ws.get_ws_array_length(run::ws_slot::part_values), run::part_value_words);
    }
}

TEST(PartOptions, PartToleranceGrowsThePartTables) {
    option_session s;
    // The part number is typed and may be ahead of the parts started. With only part 1 recorded, a
    // tolerance for part 3 extends both tables to three records, so that they keep the same number
    // of parts.
    ASSERT_EQ(s.option("ptol", "3 0.125"), part_option_status::read);
    EXPECT_EQ(s.rc->ws.get_ws_array_length(run::ws_slot::part_ranges), 3 * run::part_range_words);
    EXPECT_EQ(s.rc->ws.get_ws_array_length(run::ws_slot::part_values), 3 * run::part_value_words);
    EXPECT_EQ(s.extents_real(3, 9), 0.125f);
    EXPECT_EQ(s.rc->ws.array(run::ws_slot::part_ranges)[14], -1);  // part 1 kept

    // A number too large for an integer is no part number 0: the read
    // itself refuses it.
    const struct {
        std::string_view part;
        part_option_status status;
        std::string_view message;
    } refusals[] = {
        {"0", part_option_status::refused, " error - part number "},
        {"-4", part_option_status::refused, " error - part number "},
        {"100000000", part_option_status::abandoned, " error - number too large to read as an integer"},
    };
    // The rows share one session, in which the tables already hold three records. None of the bad
    // numbers may change that length, and the valid tolerance 0.5 behind each of them must not be
    // stored for some other part.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.part);
        s.output.clear();
        EXPECT_EQ(s.option("ptol", std::string(r.part) + " 0.5"), r.status);
        EXPECT_NE(s.output.find(r.message), std::string::npos);
        EXPECT_EQ(s.rc->ws.get_ws_array_length(run::ws_slot::part_values), 3 * run::part_value_words);
    }
}

TEST(PartOptions, PairToleranceReplacesTheSamePair) {
    option_session s;
    const run::part_pair_tolerances& t = s.rc->settings.pair_tolerances;
    ASSERT_EQ(s.option("bptol", "1 3 0.1"), part_option_status::read);
    ASSERT_EQ(s.option("bptol", "2 5 0.2"), part_option_status::read);
    // The order of the two parts does not matter in the search: "3 1" finds the entry made by "1
    // 3". The entry is rewritten in its place with the numbers as now typed, so the count stays 2
    // and the entry of parts 2 and 5 does not move.
    ASSERT_EQ(s.option("bpto", "3 1 0.3"), part_option_status::read);
    ASSERT_EQ(t.count, 2);
    EXPECT_EQ(t.first_part[0], 3);
    EXPECT_EQ(t.second_part[0], 1);
    EXPECT_EQ(t.tolerance[0], 0.3f);
    EXPECT_EQ(t.tolerance[1], 0.2f);

    // Nothing is stored until the three values are read.
    EXPECT_EQ(s.option("bptol", "4 6"), part_option_status::abandoned);
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(s.option("bptol", "0 6 0.1"), part_option_status::refused);
    EXPECT_TRUE(s.has(" error - part number must be positive\n"));
    EXPECT_EQ(t.count, 2);
}

TEST(PartOptions, FullPairTableRefusesOnlyNewPairs) {
    option_session s;
    run::part_pair_tolerances& t = s.rc->settings.pair_tolerances;
    t.count = run::max_part_pair_tolerances;
    // The table is filled directly, up to its limit, with the pairs (1, 1000), (2, 1000) and so
    // on, so a search for one pair can meet one entry only.
    for (int m = 0; m < run::max_part_pair_tolerances; ++m) {
        t.first_part[static_cast<std::size_t>(m)] = m + 1;
        t.second_part[static_cast<std::size_t>(m)] = 1000;
    }
    // A known pair must be found before the table is judged full. Parts 1000 and 7 match the
    // seventh entry, index 6, in the reversed order.
    EXPECT_EQ(s.option("bptol", "1000 7 0.5"), part_option_status::read);
    EXPECT_EQ(t.tolerance[6], 0.5f);
    // Parts 1 and 2 both appear in the table but not as a pair, so this needs a new entry and
    // there is no room.
    EXPECT_EQ(s.option("bptol", "1 2 0.5"), part_option_status::refused);
    EXPECT_TRUE(s.has(" error - exceeded maximum number of bptol commands\n"));
    EXPECT_EQ(t.count, run::max_part_pair_tolerances);
}

// Entry k (from 1) of the local table: 9 words of R, then 3 of T.
std::vector<float> local_entry(const option_session& s, std::size_t k) {
    std::vector<float> e;
    // Both arrays are packed without gaps: entry 2 takes elements 9 to 17 of the matrices and 3 to
    // 5 of the translations.
    for (std::size_t w = 0; w < 9; ++w) e.push_back(s.table_real(run::ws_slot::local_matrices, 9 * (k - 1) + w));
    for (std::size_t w = 0; w < 3; ++w) e.push_back(s.table_real(run::ws_slot::local_translations, 3 * (k - 1) + w));
    return e;
}

// A pure shift has the identity as its nine rotation words, followed by the three offsets;
// shifted(0, 0, 0) is the identity transformation.
std::vector<float> shifted(float dx, float dy, float dz) { return {1, 0, 0, 0, 1, 0, 0, 0, 1, dx, dy, dz}; }

TEST(LocalTransformations, ExtendTheTableWithIdentities) {
    option_session s;
    const run::state_table& st = s.rc->state;
    // Three entries asked, the second abandoned half-way: one is completed.
    ASSERT_EQ(s.option("lct", "3 mx 1 ; my"), part_option_status::read);
    // The count gives the entries completed and not the number asked for, while the arrays already
    // have room for all three: 3 * 9 = 27 and 3 * 3 = 9 words.
    EXPECT_EQ(st.get_state_word(run::state_word::local_transform_count), 1);
    EXPECT_EQ(s.rc->ws.get_ws_array_length(run::ws_slot::local_matrices), 27);
    EXPECT_EQ(s.rc->ws.get_ws_array_length(run::ws_slot::local_translations), 9);
    EXPECT_EQ(local_entry(s, 1), shifted(1, 0, 0));
    // Entries made by the growth but never defined hold the identity and not zeros, so using one
    // would leave coordinates as they are.
    EXPECT_EQ(local_entry(s, 2), shifted(0, 0, 0));
    EXPECT_EQ(local_entry(s, 3), shifted(0, 0, 0));

    ASSERT_EQ(s.option("lct", "3 mx 1 ; my 2 ; mz 3 ;"), part_option_status::read);
    EXPECT_EQ(st.get_state_word(run::state_word::local_transform_count), 3);
    // A shorter table redefines its entries only.
    ASSERT_EQ(s.option("lct", "2 mz 4 ; my 5 ;"), part_option_status::read);
    // The count does not go down when a shorter table is given, so entry 3 from the command before
    // stays in use.
    EXPECT_EQ(st.get_state_word(run::state_word::local_transform_count), 3);
    EXPECT_EQ(local_entry(s, 1), shifted(0, 0, 4));
    EXPECT_EQ(local_entry(s, 2), shifted(0, 5, 0));
    EXPECT_EQ(local_entry(s, 3), shifted(0, 0, 3));
    // An abandoned transformation leaves its entry as it was.
    ASSERT_EQ(s.option("lct", "2 mx 6 ; my 7"), part_option_status::read);
    EXPECT_EQ(local_entry(s, 1), shifted(6, 0, 0));
    EXPECT_EQ(local_entry(s, 2), shifted(0, 5, 0));
    EXPECT_EQ(st.get_state_word(run::state_word::local_transform_count), 3);
    EXPECT_EQ(s.output, "");
}

TEST(LocalTransformations, LongerArrayIsNotShortened) {
    option_session s;
    // The two arrays are sized independently. Two entries need 18 and 6 words: the 45 words of
    // matrices are kept as they are, and the empty translations grow to 6.
    ASSERT_TRUE(s.rc->ws.resize_ws_array(run::ws_slot::local_matrices, 45));  // five matrices, no translations
    // A value in the very last word shows whether the tail beyond the two entries is preserved.
    s.rc->ws.array(run::ws_slot::local_matrices)[44] = std::bit_cast<int32_t>(8.0f);
    ASSERT_EQ(s.option("lct", "2 mx 1 ; my 2 ;"), part_option_status::read);
    EXPECT_EQ(s.rc->ws.get_ws_array_length(run::ws_slot::local_matrices), 45);
    EXPECT_EQ(s.rc->ws.get_ws_array_length(run::ws_slot::local_translations), 6);
    EXPECT_EQ(s.table_real(run::ws_slot::local_matrices, 44), 8.0f);
    EXPECT_EQ(local_entry(s, 2), shifted(0, 2, 0));
    // The count is 2 although the matrices have room for five: it follows the entries defined and
    // not the array length.
    EXPECT_EQ(s.rc->state.get_state_word(run::state_word::local_transform_count), 2);
}

TEST(LocalTransformations, CountMustBePositive) {
    for (std::string_view n : {"0", "-2"}) {
        SCOPED_TRACE(n);
        option_session s;
        EXPECT_EQ(s.option("lct", n), part_option_status::refused);
        EXPECT_TRUE(s.has(" error - number of transformations must be positive\n"));
        // The count is checked before any table is made, so a refusal leaves the arrays empty.
        EXPECT_EQ(s.rc->ws.get_ws_array_length(run::ws_slot::local_matrices), 0);
        EXPECT_EQ(s.rc->state.get_state_word(run::state_word::local_transform_count), 0);
    }
    option_session s;
    // Without any item the first prompt is already answered by "escape", which counts as abandoned
    // and not as a bad number.
    EXPECT_EQ(s.option("lct", ""), part_option_status::abandoned);
}

TEST(PartOptionWords, ResetForEveryPart) {
    // Every word is first given a value other than the one expected after the reset, so a word the
    // reset misses is seen.
    part_option_words o;
    o.mtv_defined_flag = 1;
    o.default_tn_value = 4;
    o.global_repeat_count = 2;
    o.global_repeat_list = {5, 6};
    o.local_repeat_count = 1;
    o.local_repeat_list = {3};
    o.part_thickness = 2.0f;
    o.thickness_given = 1;
    o.flow_direction_flag = 1;
    o.copy_mirror_sign = -1.0f;
    o.zoning_ratio = 3.0f;
    o.temperature_given = 1;
    reset_part_option_words(o, 7);
    EXPECT_EQ(o.mtv_defined_flag, 0);
    // Not every word goes back to zero: this one returns to 1, and the mirror sign below returns
    // to +1.
    EXPECT_EQ(o.default_tn_value, 1);
    EXPECT_TRUE(o.global_repeats().empty());
    // The first list element is cleared along with the count, so code that looks at the element
    // without the count does not find the old number.
    EXPECT_EQ(o.global_repeat_list[0], 0);
    EXPECT_TRUE(o.local_repeats().empty());
    EXPECT_EQ(o.local_repeat_list[0], 0);
    EXPECT_EQ(o.part_thickness, 0.0f);
    EXPECT_EQ(o.thickness_given, 0);
    EXPECT_EQ(o.flow_direction_flag, 0);
    EXPECT_EQ(o.copy_mirror_sign, 1.0f);
    // The material number is taken from the argument of the reset.
    EXPECT_EQ(o.part_material_number, 7);
    // The zoning ratio and the temperature flag are outside the reset and carry over to the next
    // part.
    EXPECT_EQ(o.zoning_ratio, 3.0f);
    EXPECT_EQ(o.temperature_given, 1);
}

}  // namespace
}  // namespace hf::part
