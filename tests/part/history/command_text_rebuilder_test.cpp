// Command text rebuilder: the text of a record of every list with a text
// form, the index-progression form, the state of a deactivated command, the
// refusals, the expression texts and the capacity of the text.
#include "part/history/command_text_rebuilder.h"

#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "expr/node_expression.h"
#include "part/history/part_history_commands.h"
#include "part/index_space/part_history.h"
#include "run/text/text_utilities.h"
#include "run/utilities/bit_fields.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {


using field_values = std::vector<std::pair<int, int32_t>>;  // (field, word)

// A part whose first command (number 1, the part itself) left no record.
class part_store {
public:
    // The part itself takes number 1 here, so the first call of command() gets number 2. The
    // checks are EXPECT because the fatal ASSERT macros cannot be used in a constructor; a failed
    // allocation is reported but does not stop the test.
    part_store() {
        EXPECT_TRUE(ws.allocate(400'000));
        EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 1));
        rewind_region_list(lists, 0);
        EXPECT_EQ(record_history_entry(ctx(), 0), history_status::ok);
    }
    // Built anew for each call. What the callees change through it lands in the members below,
    // which is why the tests can read the counter and the stored records from lists and ws
    // afterwards.
    region_list_context ctx() { return {ws, lists, space}; }

    // One command over the region 1 2 1 3 4 2 (history kind 1, or 0 for a
    // command without a domain) with one record of the list. Returns its number.
    int32_t command(int list, int nf, const field_values& fields, int32_t kind = 1) {
        // Clears what the previous command left, so a field that a case does not list goes into
        // the record as a zero word. The fc case lists fields 7, 8, 9 and 12, and its last two
        // values come out as 0.0 0.0.
        space.current_region = {};
        const int32_t region[] = {1, 2, 1, 3, 4, 2};
        for (int f = 0; f < 6; ++f) space.current_region[static_cast<std::size_t>(f)] = region[f];
        EXPECT_EQ(record_history_entry(ctx(), kind), history_status::ok);
        // Fields count from 1, so field 7 goes to index 6. They are set after the history entry
        // and may replace the region: the q case overwrites fields 1 to 6 and reads back as 7 8 9
        // 1 2 3, not 1 2 1 3 4 2.
        for (const auto& [f, w] : fields) space.current_region[static_cast<std::size_t>(f - 1)] = w;
        EXPECT_EQ(append_region_record(ctx(), list, nf), region_list_status::ok);
        // Recording the entry advanced the counter, so it now holds this command's own number.
        return lists.command_sequence_counter;
    }

    run::work_space ws;
    region_list_store lists;
    part_index_space space;
};

// Packs a name into eight words and puts them in fields 7 to 14, where the namreg and flowint
// cases of list 38 carry it.
field_values name_fields(std::string_view name) {
    std::array<int32_t, 8> words{};
    run::pack_text_into_words(name, static_cast<int>(name.size()), words, 8);
    field_values fields;
    for (int w = 0; w < 8; ++w) fields.emplace_back(7 + w, words[static_cast<std::size_t>(w)]);
    return fields;
}

// An empty text serves twice: it is the expected text, and it makes the test expect no_text_form.
// The jt cases set kind to 0 because their fields 1 to 6 do not hold a region.
struct text_case {
    std::string_view name;
    int list, nf;
    field_values fields;
    std::string_view text;  // "": no text form
    int32_t kind = 1;
};

// Stores one record per case and reads it back as command text. One list can serve several
// commands, told apart by a field: in list 5, field 7 gives pb for 0, mb for 1 and q for 2, while
// 3 has no text form.
TEST(CommandTextRebuilder, WritesTheTextOfEachListsRecords) {
    // The six flags stand in the order dx dy dz rx ry rz, so the first and the last one set come
    // back as "dx rz" in the spdp master case.
    const int32_t dx_rz = run::pack_dof_code(std::array<int32_t, 6>{1, 0, 0, 0, 0, 1});
    const int32_t dy = run::pack_dof_code(std::array<int32_t, 6>{0, 1, 0, 0, 0, 0});
    const int32_t dx_dz = run::pack_dof_code(std::array<int32_t, 6>{1, 0, 1, 0, 0, 0});
    // The literal is split because a hex escape swallows every hex digit after it, and the e of
    // exit is one. The leading escape character makes the record a flowint instead of a namreg,
    // and the O after it selects OUTLET; the name exit does not appear in the text. With Q in that
    // place there is no text form.
    const std::string esc_outlet = std::string("\x1bO") + "\x01" + "exit";
    // Some cases turn words into text in less plain ways. In as, direction 3 becomes k and the
    // value -0.5 becomes "0 0.5", sign and size apart. In edge, 12 and 3 join to 12.3, and in
    // splint 1 and 0 join to 10. In lb, the flags holding 3 are left out. A res with direction 5
    // has no letter to write, so the whole command is refused rather than written without it.
    const text_case cases[] = {
        {"b", 3, 15, {{7, 1}, {8, 0}, {9, 1}, {10, 0}, {11, 0}, {12, 0}, {13, 1}},
         "b 1 2 1 3 4 2 dx 1 dy 0 dz 1 rx 0 ry 0 rz 0"},
        {"lb, flags not given", 3, 15, {{7, 1}, {8, 3}, {9, 3}, {10, 3}, {11, 3}, {12, 0}, {13, 2}, {14, 5}},
         "lb 1 2 1 3 4 2 5 dx 1 rz 0"},
        {"de", 4, 6, {}, "de 1 2 1 3 4 2"},
        {"pb", 5, 26, {{7, 0}, {8, 0}, {9, run::real_bits(1.5F)}, {10, 1}, {12, 0}, {13, run::real_bits(-2.0F)}},
         "pb 1 2 1 3 4 2 xz 1.5 -2.0"},
        {"mb", 5, 26, {{7, 1}, {8, 1}, {10, 0}, {11, run::real_bits(0.25F)}, {12, 1}}, "mb 1 2 1 3 4 2 y 0.25"},
        {"q", 5, 26, {{1, 7}, {2, 8}, {3, 9}, {4, 1}, {5, 2}, {6, 3}, {7, 2}}, "q 7 8 9 1 2 3"},
        {"tr", 5, 26, {{7, 3}}, ""},
        {"ll", 6, 14, {{7, 3}, {8, run::real_bits(1)}, {9, 0}, {10, run::real_bits(-1)}, {11, run::real_bits(2)}, {12, run::real_bits(0.5F)}},
         "ll 1 2 1 3 4 2 3 1.0 0.0 -1.0 2.0 0.5"},
        {"mt", 7, 11, {{7, 1}, {8, 4}}, "mt 1 2 1 3 4 2 4"},
        {"th", 7, 11, {{7, 2}, {10, run::real_bits(0.125F)}}, "th 1 2 1 3 4 2 0.125"},
        {"vhg", 7, 11, {{7, 4}, {8, 2}, {10, run::real_bits(3)}}, "vhg 1 2 1 3 4 2 2 3.0"},
        {"tn", 7, 11, {{7, 3}, {9, 6}}, ""},
        {"sf by definition", 8, 29, {{7, 21}, {28, 7}}, "sf 1 2 1 3 4 2 sd 7"},
        {"sf inline", 8, 29, {{7, 1}}, ""},
        {"fc", 9, 16, {{12, 0}, {7, 2}, {8, run::real_bits(10)}, {9, run::real_bits(1)}}, "fc 1 2 1 3 4 2 2 10.0 1.0 0.0 0.0"},
        {"accs", 9, 16, {{12, 220}, {7, 1}, {8, run::real_bits(2)}}, "accs 1 2 1 3 4 2 1 2.0 0.0 0.0 0.0"},
        {"ft", 9, 16, {{12, 3}, {7, 1}, {8, run::real_bits(300)}}, "ft 1 2 1 3 4 2 1 300.0"},
        {"te", 9, 16, {{12, 30}, {8, run::real_bits(20)}}, "te 1 2 1 3 4 2 20.0"},
        {"sw", 9, 16, {{12, 5}, {7, 2}}, "sw 1 2 1 3 4 2 2"},
        {"ve", 9, 16, {{12, 27}, {9, run::real_bits(1)}, {10, run::real_bits(2)}, {11, run::real_bits(3)}}, "ve 1 2 1 3 4 2 1.0 2.0 3.0"},
        {"spdp master", 9, 16, {{12, 17}, {7, 4}, {8, run::real_bits(2)}, {9, dx_rz}}, "spdp 1 2 1 3 4 2 4 m 2.0 dx rz ;"},
        {"spdp slave", 9, 16, {{12, 18}, {7, 4}, {9, dy}}, "spdp 1 2 1 3 4 2 4 s dy ;"},
        {"hfl", 9, 16, {{12, 22}, {7, 3}, {8, run::real_bits(5)}}, "hfl 1 2 1 3 4 2 amps 5.0"},
        {"mom", 9, 16, {{12, 25}, {7, 1}, {8, run::real_bits(2)}, {10, run::real_bits(1)}}, "mom 1 2 1 3 4 2 1 2.0 y"},
        {"unknown load", 9, 16, {{12, 99}}, ""},
        {"relax", 10, 11, {{7, 1}, {8, 50}, {9, run::real_bits(0.5F)}, {10, run::real_bits(1.5F)}}, "relax 1 2 1 3 4 2 50 0.5 1.5"},
        {"tf", 10, 11, {{7, 3}}, "tf 1 2 1 3 4 2"},
        {"lin", 11, 6, {}, "lin 1 2 1 3 4 2"},
        {"res", 12, 10, {{9, 1}, {8, 2}, {7, run::real_bits(1.5F)}}, "res 1 2 1 3 4 2 j 1.5"},
        {"as", 12, 10, {{9, 2}, {8, 3}, {7, run::real_bits(-0.5F)}}, "as 1 2 1 3 4 2 k 0 0.5"},
        {"das", 12, 10, {{9, 3}, {8, 1}, {7, run::real_bits(0.5F)}, {10, run::real_bits(2)}}, "das 1 2 1 3 4 2 i 0.5 2.0"},
        {"res, bad direction", 12, 10, {{9, 1}, {8, 5}, {7, run::real_bits(1.5F)}}, ""},
        {"mdep", 13, 11, {{7, run::real_bits(1)}, {8, run::real_bits(2)}, {9, run::real_bits(3)}, {10, run::real_bits(4)}}, "mdep 1 2 1 3 4 2 1.0 2.0 3.0 4.0"},
        {"n", 15, 12, {{7, run::real_bits(1)}}, "n 1 2 1 3 4 2"},
        {"pr", 16, 22, {{13, -1}, {7, 3}, {8, run::real_bits(2.5F)}}, "pr 1 2 1 3 4 2 3 2.5"},
        {"si master", 16, 22, {{13, -2}, {9, 4}, {10, 1}, {11, run::real_bits(1)}}, "si 1 2 1 3 4 2 4 m ;"},
        {"si slave", 16, 22, {{13, -2}, {9, 4}, {11, run::real_bits(1)}, {12, run::real_bits(2)}, {8, run::real_bits(3)}, {7, run::real_bits(4)}},
         "si 1 2 1 3 4 2 4 s 1.0 2.0 3.0 4.0 ;"},
        {"cv", 16, 22, {{13, -4}, {7, 1}, {8, run::real_bits(2)}, {9, 3}, {10, run::real_bits(4)}, {11, run::real_bits(0.5F)}},
         "cv 1 2 1 3 4 2 1 2.0 3 4.0 0.5"},
        {"re", 16, 22, {{13, -6}, {7, 0}, {8, run::real_bits(300)}, {9, run::real_bits(1)}}, "re 1 2 1 3 4 2 0 300.0 no"},
        {"re with a curve", 16, 22, {{13, -6}, {7, 2}}, "re 1 2 1 3 4 2 2 yes"},
        {"ol", 16, 22, {{13, -19}}, "ol 1 2 1 3 4 2"},
        {"jbm", 17, 19, {{7, 2}, {8, 3}, {11, 1}, {12, 7}}, "jbm 1 2 1 3 4 2 3 i 7"},
        {"kbm with interface", 17, 19, {{7, 3}, {8, 3}, {11, 1}, {12, 7}, {13, 2}}, "kbm 1 2 1 3 4 2 3 i 2 7"},
        {"jt node", 20, 15, {{1, 5}, {2, 2}, {3, 0}, {8, 1}, {9, 3}, {10, 4}, {11, 5}, {12, 1}}, "jt 5 2 n 3 4 5 ;", 0},
        {"jt free point", 20, 15,
         {{1, 5}, {2, 2}, {3, 1}, {4, run::real_bits(1)}, {5, run::real_bits(2)}, {6, run::real_bits(3)}, {7, 2}, {8, 0}, {12, 2}, {13, dx_dz}},
         "jt 5 2 p 1.0 2.0 3.0 2 dx dz inc 2 ;", 0},
        {"or", 21, 10, {{7, 3}, {8, 1}}, "or 1 2 1 3 4 2 k i"},
        {"drs", 22, 12, {{9, 1}, {11, 2}, {7, run::real_bits(1.5F)}, {8, run::real_bits(0.5F)}}, "drs 1 2 1 3 4 2 j 1.5 0.5"},
        {"mtv", 23, 12, {{7, 1}, {8, 2}, {9, 3}}, "mtv 1 2 1 3 4 2 1 2 3 ;"},
        {"bb", 24, 10, {{7, 1}}, ""},
        {"supblk", 27, 7, {}, "supblk 1 2 1 3 4 2"},
        {"npb", 28, 7, {}, "npb 1 2 1 3 4 2"},
        {"epb", 29, 7, {}, "epb 1 2 1 3 4 2"},
        {"ndl", 31, 9, {{7, 2}, {8, run::real_bits(1.5F)}}, "ndl 1 2 1 3 4 2 2 1.5"},
        {"curs", 32, 18, {{8, 1}, {7, 3}}, "curs 1 2 1 3 4 2 3"},
        {"edge", 32, 18, {{8, 4}, {9, 12}, {10, 3}}, "edge 1 2 1 3 4 2 12.3"},
        {"patch", 32, 18, {{8, 5}, {9, 6}}, "patch 1 2 1 3 4 2 6"},
        {"splint", 32, 18, {{8, 6}, {17, 2}, {9, 1}, {10, 0}, {11, run::real_bits(1)}}, "splint 1 2 1 3 4 2 j 10 1.0 0.0 0.0"},
        {"namreg", 38, 15, name_fields("inlet"), "namreg 1 2 1 3 4 2"},
        {"flowint", 38, 15, name_fields(esc_outlet), "flowint 1 2 1 3 4 2 OUTLET"},
        {"flowint, unknown type", 38, 15, name_fields("\x1bQexit"), ""},
    };
    // Each case gets its own part, so its command is number 2 and its record is the only one
    // stored. No text can come from an earlier case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        part_store part;
        const int32_t n = part.command(c.list, c.nf, c.fields, c.kind);
        const rebuilt_command r = rebuild_command_text(part.ws, part.lists, n);
        EXPECT_EQ(r.status, c.text.empty() ? rebuild_status::no_text_form : rebuild_status::built);
        EXPECT_EQ(r.text, c.text);
        // The state is reported even where there is no text form, since finding the command does
        // not depend on being able to write it.
        EXPECT_EQ(r.state, command_state::active);
    }
}

// A command of history kind 2 is written with an i after its name and with its three index lists,
// each closed by a semicolon. The lists come from the history entry: the test never fills
// current_region, so the records could not supply them.
TEST(CommandTextRebuilder, IndexProgressionGivesTheIFormWithItsLists) {
    part_store part;
    const std::array<int32_t, 2> i{1, 3};
    const std::array<int32_t, 2> j{1, 2};
    const std::array<int32_t, 2> k{1, 2};
    ASSERT_EQ(record_history_entry(part.ctx(), 2, progression_lists{{i, j, k}}), history_status::ok);
    ASSERT_EQ(append_region_record(part.ctx(), 4, 6), region_list_status::ok);
    // No history entry precedes this record, so it shares number 2 with the one above. The text
    // must still hold the command once.
    ASSERT_EQ(append_region_record(part.ctx(), 4, 6), region_list_status::ok);  // a second region of it
    const rebuilt_command r = rebuild_command_text(part.ws, part.lists, 2);
    EXPECT_EQ(r.status, rebuild_status::built);
    EXPECT_EQ(r.text, "dei 1 3 ; 1 2 ; 1 2 ;");
}

// The first record of the command in list order is written; a deactivated
// command is found by the size of its number; one at or below the skip
// threshold reports so.
TEST(CommandTextRebuilder, FindsTheCommandAndItsState) {
    part_store part;
    const int32_t mt = part.command(7, 11, {{7, 1}, {8, 4}});
    const int32_t de = part.command(4, 6, {});
    // With mt at 2 and de at 3 this is 4. It is worked out before the entry below is recorded,
    // which then takes that number.
    const int32_t none = part.lists.command_sequence_counter + 1;
    ASSERT_EQ(record_history_entry(part.ctx(), 0), history_status::ok);  // a command without records
    command_change change;
    // Deactivating turns the number stored in the record from 3 into -3. The look-up below still
    // asks for 3 and must get the full text back.
    ASSERT_EQ(deactivate_command(part.ctx(), de, change), command_history_status::ok);

    rebuilt_command r = rebuild_command_text(part.ws, part.lists, de);
    EXPECT_EQ(r.status, rebuild_status::built);
    EXPECT_EQ(r.text, "de 1 2 1 3 4 2");
    EXPECT_EQ(r.state, command_state::deactivated);

    // The threshold is now 2, the number of mt itself, so this checks that equality already counts
    // as skipped.
    part.lists.region_skip_threshold = mt;
    r = rebuild_command_text(part.ws, part.lists, mt);
    EXPECT_EQ(r.text, "mt 1 2 1 3 4 2 4");
    EXPECT_EQ(r.state, command_state::skipped);

    // Number 1 is the part and 4 a command without records; 5 is beyond the counter. The case -3
    // matters most: it equals the negated number now stored in the record of de, so comparing
    // sizes without first refusing negative requests would find a command here.
    for (const int32_t missing : {1, 0, -3, none, none + 1}) {
        SCOPED_TRACE(missing);
        r = rebuild_command_text(part.ws, part.lists, missing);
        EXPECT_EQ(r.status, rebuild_status::no_such_command);
        EXPECT_EQ(r.text, "");
    }
}

// Fields 10 and 11 give the first and last pair of the table that belong to the command, counted
// from 1. The six words are 4 to 9, so pairs 2 to 3 are the words 6 7 8 9, written after the three
// leading values.
TEST(CommandTextRebuilder, MaterialPairsOfMtvComeFromTheirTable) {
    part_store part;
    ASSERT_TRUE(part.ws.resize_ws_array(run::ws_slot::mtv_material_pairs, 6));
    std::span<int32_t> pairs = part.ws.array(run::ws_slot::mtv_material_pairs);
    for (int32_t w = 0; w < 6; ++w) pairs[static_cast<std::size_t>(w)] = 4 + w;
    const int32_t n = part.command(23, 12, {{7, 1}, {8, 2}, {9, 3}, {10, 2}, {11, 3}});
    EXPECT_EQ(rebuild_command_text(part.ws, part.lists, n).text, "mtv 1 2 1 3 4 2 1 2 3 6 7 8 9 ;");
    // Pairs beyond the table: no text.
    const int32_t bad = part.command(23, 12, {{7, 1}, {8, 2}, {9, 3}, {10, 3}, {11, 4}});
    // Pairs 3 to 4 need eight words and the table has six. Pair 3 alone could be written, but a
    // partial list would be a different command, so the whole text is refused.
    EXPECT_EQ(rebuild_command_text(part.ws, part.lists, bad).status, rebuild_status::no_text_form);
}

// A text that would pass 10,000 characters stops where it is, and the
// command reports no text form rather than a cut command.
TEST(CommandTextRebuilder, TextStopsAtItsCapacity) {
    command_text_buffer text;
    text.start("mtv", 1);
    const std::string word(9, 'w');
    while (!text.is_cut()) text.append_word(word);
    EXPECT_LE(text.length(), command_text_capacity);
    // Each word adds a blank and nine letters. From the three characters of mtv, 999 words reach
    // 9,993; one more would make 10,003, so the text stops less than ten characters short of its
    // capacity.
    EXPECT_GT(text.length(), command_text_capacity - 10);
    const std::size_t at_cut = text.length();
    // A blank and one letter would still fit after 9,993 characters. They are refused because
    // being cut is a lasting state, not a test of the room left; otherwise a text could go on with
    // a word missing in its middle.
    text.append_word("x");  // nothing more once cut
    EXPECT_EQ(text.length(), at_cut);
    // Starting again drops both the old text and the cut state, so a buffer can be reused.
    text.start("de", 0);
    EXPECT_FALSE(text.is_cut());
    EXPECT_EQ(text.text(), "de");

    part_store part;
    constexpr int pair_count = 1'500;  // 3,000 integers of 4 or 5 characters
    ASSERT_TRUE(part.ws.resize_ws_array(run::ws_slot::mtv_material_pairs, 2 * pair_count));
    std::span<int32_t> pairs = part.ws.array(run::ws_slot::mtv_material_pairs);
    // The values run from 1000 to 3999, five characters each with the blank, so the pairs alone
    // need 15,000 characters.
    for (int32_t w = 0; w < 2 * pair_count; ++w) pairs[static_cast<std::size_t>(w)] = 1000 + w;
    // Pairs 1 to 1,500 all lie inside the table, so the refusal below comes from the length and
    // not from the bounds check of the previous test.
    const int32_t n = part.command(23, 12, {{7, 1}, {8, 2}, {9, 3}, {10, 1}, {11, pair_count}});
    const rebuilt_command r = rebuild_command_text(part.ws, part.lists, n);
    EXPECT_EQ(r.status, rebuild_status::no_text_form);
    EXPECT_EQ(r.text, "");
}

// An arity of -1 means that the program itself gives the number of arguments, as for max and min.
// The same text can belong to several codes: norm3 and norm0 are both written norm, and only the
// code tells their arity. A constant has an empty text because its value is written instead.
TEST(CommandTextRebuilder, TokenTableNamesEveryCodeWithItsOperandCount) {
    struct token_case {
        expr::node_code code;
        std::string_view text;
        int32_t arity;
    };
    constexpr token_case cases[] = {
        {expr::node_code::constant, "", 0},     {expr::node_code::x, "x", 0},
        {expr::node_code::t3, "t3", 0},          {expr::node_code::add, "+", 2},
        {expr::node_code::power_stars, "**", 2}, {expr::node_code::power_caret, "^", 2},
        {expr::node_code::mod, "mod", 2},        {expr::node_code::max, "max", -1},
        {expr::node_code::min, "min", -1},       {expr::node_code::sin, "sin", 1},
        {expr::node_code::atan2, "atan2", 2},    {expr::node_code::nint, "nint", 1},
        {expr::node_code::norm3, "norm", 3},     {expr::node_code::norm0, "norm", 0},
        {expr::node_code::rand2, "rand", 2},     {expr::node_code::rand0, "rand", 0},
        {expr::node_code::u, "u", 0},            {expr::node_code::pramp, "pramp", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const expression_token* t = find_expression_token(static_cast<int32_t>(c.code));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, c.text);
        EXPECT_EQ(t->arity, c.arity);
    }
    // Codes run from 1 to node_code_count; the values just outside both ends must give a null
    // pointer, not a neighbouring entry.
    EXPECT_EQ(find_expression_token(0), nullptr);
    EXPECT_EQ(find_expression_token(expr::node_code_count + 1), nullptr);
}

// Programs are in postfix order, with one entry in constants for each code. That entry is the
// value for a constant and the argument count for max; for the other codes the cases leave it at
// zero.
TEST(CommandTextRebuilder, ExpressionsComeBackInInfix) {
    using enum expr::node_code;
    struct expression_case {
        std::string_view name;
        std::vector<expr::node_code> codes;
        std::vector<float> constants;
        std::string_view text;  // "": refused
    };
    // In the first case 2.0, i and 1.0 are stacked, add joins the last two to i+1.0, and multiply
    // takes that sum as an operand, hence 2.0*(i+1.0). Function arguments need no such
    // parentheses. A program must end with exactly one piece: x y leaves two, and x add lacks an
    // operand, so both are refused.
    const expression_case cases[] = {
        {"operand sum in parentheses", {constant, i, constant, add, multiply}, {2, 0, 1, 0, 0}, " 2.0*(i+1.0)"},
        {"left operand too", {x, y, subtract, z, divide}, {0, 0, 0, 0, 0}, " (x-y)/z"},
        {"function arguments bare", {x, y, add, sin}, {0, 0, 0, 0}, " sin(x+y)"},
        {"max counts its arguments", {x, y, z, max}, {0, 0, 0, 3}, " max(x,y,z)"},
        {"two-argument function", {y, x, atan2, constant, power_caret}, {0, 0, 0, 2, 0}, " atan2(y,x)^2.0"},
        {"norm of two", {i, j, norm2}, {0, 0, 0}, " norm(i,j)"},
        {"name of arity 0", {rand0}, {0}, " rand"},
        {"too few operands", {x, add}, {0, 0}, ""},
        {"two pieces left", {x, y}, {0, 0}, ""},
        {"max of more than is there", {x, max}, {0, 2}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> codes;
        for (const auto code : c.codes) codes.push_back(static_cast<int32_t>(code));
        command_text_buffer text;
        // The buffer starts with a name so that a refused program can be seen to leave it as it
        // was, with no half-written expression behind the equals sign.
        text.start("x=", 0);
        const bool built = append_expression_text(text, codes, c.constants);
        EXPECT_EQ(built, !c.text.empty());
        EXPECT_EQ(text.text(), built ? "x=" + std::string(c.text) : std::string("x="));
    }
    // A code without a token refuses the program as well.
    const int32_t unknown[] = {99};
    const float zero[] = {0};
    command_text_buffer text;
    EXPECT_FALSE(append_expression_text(text, unknown, zero));
}

// A coordinate expression stored by its command comes back from the
// program array.
TEST(CommandTextRebuilder, CoordinateExpressionReadsItsStoredProgram) {
    part_store part;
    const int32_t codes[] = {static_cast<int32_t>(expr::node_code::constant), static_cast<int32_t>(expr::node_code::i),
                             static_cast<int32_t>(expr::node_code::constant), static_cast<int32_t>(expr::node_code::add),
                             static_cast<int32_t>(expr::node_code::multiply)};
    const float constants[] = {2, 0, 1, 0, 0};
    // The offset counts words from 0, and a value other than 0 shows that it is really used.
    constexpr int32_t start = 4;  // after another program
    ASSERT_TRUE(part.ws.resize_ws_array(run::ws_slot::expression_programs, start + 10));
    std::span<int32_t> words = part.ws.array(run::ws_slot::expression_programs);
    for (int e = 0; e < 5; ++e) {
        // The codes of a program come first and its constants follow as real bits: here codes in
        // words 4 to 8 and constants in words 9 to 13, which fills the array of 14.
        words[static_cast<std::size_t>(start + e)] = codes[e];
        words[static_cast<std::size_t>(start + 5 + e)] = run::real_bits(constants[e]);
    }
    // Field 7 selects the name on the left, 1 for x and 5 for t2. Field 8 is the number of codes
    // and field 9 the offset of the first one.
    const int32_t x = part.command(18, 10, {{7, 1}, {8, 5}, {9, start}}, 0);
    EXPECT_EQ(rebuild_command_text(part.ws, part.lists, x).text, "x= 2.0*(i+1.0)");
    const int32_t t2 = part.command(18, 10, {{7, 5}, {8, 5}, {9, start}}, 0);
    EXPECT_EQ(rebuild_command_text(part.ws, part.lists, t2).text, "t2= 2.0*(i+1.0)");
    // Five codes and five constants from offset 5 would end at word 14, one past the last, so the
    // program is refused before it is read as an expression.
    const int32_t beyond = part.command(18, 10, {{7, 1}, {8, 5}, {9, start + 1}}, 0);
    EXPECT_EQ(rebuild_command_text(part.ws, part.lists, beyond).status, rebuild_status::no_text_form);
}

// A comment starts at a c that stands alone, followed by a blank, a tab or the end of the line.
// The c in cv, tc or cc does not count.
TEST(CommandTextRebuilder, PastedLinesLoseTheirComments) {
    struct paste_case {
        std::vector<std::string> lines;
        std::string_view text;
    };
    // Each kept line gets a blank at its end so that words of two lines do not run together. After
    // "dx 1 ;" three blanks follow: the one before the comment, the one ending that line, and the
    // one from the empty line. A line that is a comment from its first character adds nothing, not
    // even a blank.
    const paste_case cases[] = {
        {{"de 1 1 1 2 2 2"}, "de 1 1 1 2 2 2 "},
        {{"c a comment", "mt 1 1 1 2 2 2 3"}, "mt 1 1 1 2 2 2 3 "},
        {{"c", "c\tcomment", "lin 1 1 1 2 2 2"}, "lin 1 1 1 2 2 2 "},
        {{"b 1 1 1 1 1 1 dx 1 ; c fixed", "", "lb"}, "b 1 1 1 1 1 1 dx 1 ;   lb "},
        {{"cv 1 1 1 2 2 2 c", "tc 1 cc 2 c\t3"}, "cv 1 1 1 2 2 2  tc 1 cc 2  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as true so that the call has to clear it.
        bool cut = true;
        EXPECT_EQ(pasted_command_text(c.lines, cut), c.text);
        EXPECT_FALSE(cut);
    }
    // Each line takes eight characters and its closing blank. Of the 18,000 characters, 1,111
    // whole lines or 9,999 fit into 10,000, so the text ends between two lines and not within a
    // command.
    const std::vector<std::string> many(2'000, std::string("de 1 1 1"));  // 9 characters a line
    bool cut = false;
    const std::string text = pasted_command_text(many, cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(text.size(), 1'111u * 9u);
}

}  // namespace
}  // namespace hf::part
