// Picture-command filter: marked words and the items they take, lists to ";",
// the LABELS and CONDITIO kinds, the state that carries a command over to
// the next line, and the filter's place in the line reader.
#include "run/input/picture_command_filter.h"

#include <gtest/gtest.h>

#include <string>

#include "command_text_fixture.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"

namespace hf::run {
namespace {

using testing_support::command_run;

struct strip_result {
    std::string kept;  // columns 1 to the returned last column
    bool empty;
};

strip_result strip(picture_strip_state& state, std::string text) {
    int to = static_cast<int>(text.size());
    const bool empty = strip_picture_commands(state, text, 1, to);
    return {text.substr(0, static_cast<std::size_t>(std::max(to, 0))), empty};
}

struct strip_case {
    std::string_view text;
    std::string_view kept;
    int32_t owed_after;
};

TEST(PictureCommandFilter, RemovesMarkedWordsWithTheirItems) {
    const strip_case cases[] = {
        {"DRAW RX 30", "", 0},
        {"draw rx 30", "draw rx 30", 0},                    // unmarked words stay
        {"block 1 2; DRAW; merge", "block 1 2; merge", 0},  // the word's ";" goes with it
        {"RX 30; sd 1", " sd 1", 0},                        // the item's ";" too
        {"RG 1 1 1 2 2 2 tf 1", " tf 1", 0},
        {"TRANS [1+2] 4 5 lp", " lp", 0},                   // a bracket is one item
        {"[a DRAW b] DRAW x", "[a DRAW b] x", 0},           // skipped when no command is open
        {"RESOLUTION 300 x", " x", 0},                      // known by its first eight
        {"DISPLAYS x", "DISPLAYS x", 0},
        {"DRAW c DRAW RX 5", " c DRAW RX 5", 0},            // a comment stays
        {"AV 1 2 3 ; lp", " lp", 0},
        {"MEAI a b ; p ; q ; 5 x", " x", 0},                // three lists and one item
        {"RGI 1 ; 2 ; 3 ; 4", " 4", 0},
        {"LABELS bogus nodes sd 1", " sd 1", 0},            // unknown kinds are removed too
        {"LABELS tol 1 2 x", " x", 0},
        {"LABELS ONSET 1 2 3 x", " x", 0},                  // a kind in upper case
        {"CO sy 5 z", " z", 0},
        {"CO THIC DX y", " y", 0},                          // thic in lower case only
        {"CO thic y", " y", 0},
        {"RX", "", 1},                                      // still open at the end
        {"AV 1 2", "", strip_to_semicolon},
        {"LABELS", "", strip_label_kind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        picture_strip_state state;
        const strip_result r = strip(state, std::string(c.text));
        EXPECT_EQ(r.kept, c.kept);
        EXPECT_EQ(r.empty, c.kept.empty());
        EXPECT_EQ(state.owed, c.owed_after);
    }
}

TEST(PictureCommandFilter, MeasureTakesItemsByPhase) {
    const struct {
        int32_t phase;
        std::string_view text;
        std::string_view kept;
    } cases[] = {
        {strip_phase_part, "MEASURE 1 2 3 4 5 6 7 x", " x"},
        {strip_phase_merge, "MEA 1 x", " x"},
        {strip_phase_control, "MEA 1 x", " 1 x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        picture_strip_state state;
        state.strip_phase = c.phase;
        EXPECT_EQ(strip(state, std::string(c.text)).kept, c.kept);
    }
}

TEST(PictureCommandFilter, OpenCommandCarriesOverToTheNextLine) {
    picture_strip_state state;
    EXPECT_EQ(strip(state, "block DRAW RX").kept, "block");
    EXPECT_EQ(state.owed, 1);
    EXPECT_EQ(strip(state, "45 lp 1").kept, " lp 1");
    EXPECT_EQ(state.owed, 0);

    EXPECT_EQ(strip(state, "MEAI 1 ; 2").kept, "");
    EXPECT_EQ(strip(state, "3 ;").kept, "");
    EXPECT_EQ(strip(state, "; 9 sd 4").kept, " sd 4");  // the last list, then its one item

    EXPECT_EQ(strip(state, "LABELS").kept, "");
    EXPECT_EQ(strip(state, "loc3d").kept, "");
    EXPECT_EQ(strip(state, "[2*x] mate 1").kept, " mate 1");
}

TEST(PictureCommandFilter, FinishedListsLeaveNoStateBehind) {
    picture_strip_state state;
    (void)strip(state, "MEAI a ; b ; p ; 5");
    EXPECT_EQ(strip(state, "AV 1 ; x").kept, " x");  // no MEAI item after AV's list

    state = picture_strip_state{};
    (void)strip(state, "RGI 1");
    state.owed = 0;  // what an escape or an input error leaves
    EXPECT_EQ(strip(state, "AV 1 ; x ; y").kept, " x ; y");
}

TEST(PictureCommandFilter, WorksOnTheGivenColumnsOnly) {
    picture_strip_state state;
    std::string text = "abc DRAW def";
    int to = 8;
    EXPECT_TRUE(strip_picture_commands(state, text, 5, to));
    EXPECT_EQ(to, 4);
    EXPECT_EQ(text, "abc      def");

    text = "x RX";
    to = 200;  // beyond the text: cut to it
    EXPECT_FALSE(strip_picture_commands(state, text, 1, to));
    EXPECT_EQ(to, 1);
    EXPECT_EQ(text, "x   ");
}

TEST(PictureCommandFilter, TheLineReaderKeepsTheStateOfTypedPictureCommands) {
    command_run run("", {"rx", "30 tf"});
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "rx      ");
    mark_picture_word(run.io);  // what the picture command does with its word
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "30      ");
    EXPECT_EQ(run.io.strip.owed, 1);  // the typed RX still owes its angle
}

}  // namespace
}  // namespace hf::run
