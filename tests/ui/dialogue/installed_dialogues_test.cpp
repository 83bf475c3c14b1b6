// The dialogue definition files installed with the program: every dialogue
// opens with the reader of the tables and parses into a definition tree;
// filled with the sample values of docs/dialogues.md it builds the command
// line given there (the end-to-end case dialogues/sample_commands runs those
// lines in their phases), and that line reopens in its dialogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue_window_fixture.h"
#include "run/command_io.h"
#include "ui/dialogue/definition_files.h"
#include "ui/dialogue/definitions/definition_parser.h"
#include "ui/dialogue/definitions/edit_dialogue.h"
#include "ui/dialogue/dialogue_opening.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/list_choices.h"
#include "ui/dialogue/quit_label_actions.h"

namespace hf::ui {
namespace {

// Interface phase words.
namespace installed_phase {
// The phase also selects the definition file, through installed_file(), so one command name can
// have a different dialogue in each phase.
constexpr int32_t control = 2, part = 3, merge = 4;
}  // namespace installed_phase

// Region commands hold their region in an item named "2" and their index
// lists in one named "1", which an index-space pick fills.
enum class pick_item { none, index_lists, region };

// Phase and name together identify a dialogue: SD, TP and STP each occur in two phases. The field
// picks states which marker entry the opened tables must have; the other must stay unset.
struct installed_dialogue {
    int32_t phase;
    std::string_view name;
    pick_item picks = pick_item::none;
};

const installed_dialogue installed_dialogues[] = {
    {installed_phase::control, "BLOCK"},
    {installed_phase::control, "PARA"},
    {installed_phase::control, "SD"},
    {installed_phase::control, "TP"},
    {installed_phase::control, "STP"},
    {installed_phase::part, "SD"},
    {installed_phase::part, "DEI", pick_item::index_lists},
    {installed_phase::part, "ENDPART"},
    {installed_phase::part, "SF", pick_item::region},
    {installed_phase::part, "SFI", pick_item::index_lists},
    {installed_phase::part, "SSF", pick_item::region},
    {installed_phase::part, "PB", pick_item::region},
    {installed_phase::part, "MB", pick_item::region},
    {installed_phase::merge, "TP"},
    {installed_phase::merge, "STP"},
    {installed_phase::merge, "POSTSCRI"},
};

// A dialogue filled in: the choices pressed (by their command words), then
// the visible fields in page order.
struct sample_fill {
    // The choices are pressed before the values are set, whatever their order in the command: for
    // PB the choice "x" comes after six of the values. Words that are neither a choice nor a
    // value, such as "sd" in the SF command, have to come from the definition itself.
    int32_t phase;
    std::string_view name;
    std::vector<std::string_view> choices;
    std::vector<std::string_view> values;
    std::string_view command;
};

// The table is built on the first call and kept for the whole run, so both sample tests can hold
// references into it. Its views point at string literals and stay valid.
const std::vector<sample_fill>& sample_fills() {
    static const std::vector<sample_fill> fills = {
        {installed_phase::control, "BLOCK", {}, {"1 2 3", "1 2 3", "1 2 3", "0 1 2", "0 1 2", "0 1 2"},
         "BLOCK 1 2 3;1 2 3;1 2 3;0 1 2;0 1 2;0 1 2;"},
        {installed_phase::control, "PARA", {}, {"a", "1"}, "PARA a 1;"},
        {installed_phase::control, "SD", {"plan"}, {"1", "0", "0", "0", "1", "0", "0"}, "SD 1 plan 0 0 0 1 0 0"},
        {installed_phase::control, "SD", {"sp"}, {"2", "0", "0", "0", "5"}, "SD 2 sp 0 0 0 5"},
        {installed_phase::control, "SD", {"cy"}, {"3", "0", "0", "0", "0", "0", "1", "2"}, "SD 3 cy 0 0 0 0 0 1 2"},
        {installed_phase::control, "SD", {"iplan"}, {"4", "0", "0", "1", "1"}, "SD 4 iplan 0 0 1 1"},
        {installed_phase::control, "SD", {"intp"}, {"5", "2", "1", "0.5"}, "SD 5 intp 2 1 0.5"},
        {installed_phase::control, "TP", {}, {"1e3"}, "TP 1e3"},
        {installed_phase::control, "STP", {}, {"0.5"}, "STP 0.5"},
        {installed_phase::part, "SD", {"plan"}, {"6", "0", "0", "2", "0", "0", "1"}, "SD 6 plan 0 0 2 0 0 1"},
        {installed_phase::part, "SD", {"sp"}, {"7", "0", "0", "0", "[%a*4]"}, "SD 7 sp 0 0 0 [%a*4]"},
        {installed_phase::part, "SD", {"intp"}, {"8", "7", "1", "0.5"}, "SD 8 intp 7 1 0.5"},
        {installed_phase::part, "SF", {}, {"1", "1", "3", "3", "3", "3", "6"}, "SF 1 1 3 3 3 3 sd 6"},
        {installed_phase::part, "SFI", {}, {"1 3", "1 3", "-3", "6"}, "SFI 1 3;1 3;-3;sd 6"},
        {installed_phase::part, "SSF", {}, {"3", "1", "1", "3", "3", "3", "8"}, "SSF 3 1 1 3 3 3 8"},
        {installed_phase::part, "PB", {"x"}, {"1", "1", "1", "1", "3", "3", "0"}, "PB 1 1 1 1 3 3 x 0"},
        {installed_phase::part, "MB", {"xyz"}, {"1", "1", "1", "3", "3", "3", "0.1", "0", "0"},
         "MB 1 1 1 3 3 3 xyz 0.1 0 0"},
        {installed_phase::part, "DEI", {}, {"1 2", "1 2", "1 2"}, "DEI 1 2;1 2;1 2;"},
        {installed_phase::part, "ENDPART", {}, {}, "ENDPART"},
        {installed_phase::merge, "TP", {}, {"0.001"}, "TP 0.001"},
        {installed_phase::merge, "STP", {}, {"0.001"}, "STP 0.001"},
        {installed_phase::merge, "POSTSCRI", {" "}, {"fam"}, "POSTSCRI fam"},
        {installed_phase::merge, "POSTSCRI", {"off"}, {}, "POSTSCRI off"},
    };
    return fills;
}

// The folder and the file name are joined with no separator added, so the folder setting has to
// supply any that is needed.
std::string installed_file(int32_t phase) {
    return std::string(HF_DIALOGUE_DATA_DIR) + definition_file_name("BOX", phase);
}

class InstalledDialogues : public test_support::DialogueWindowTest {
 protected:
    void SetUp() override {
        DialogueWindowTest::SetUp();
        wi_.dialogue_box.io = &io_;
        // A fatal failure here makes the test framework skip the test body, so no dialogue is
        // opened without its record file.
        ASSERT_EQ(open_dialogue_record_file(wi_.dialogue_box), 0);
    }
    // Opens the dialogue through the window path. The page is inset by half the panel margin on
    // each side of a window 399 wide and 299 high, the spans of the corners 100 to 499 and 100 to
    // 399; a margin of 10 would give 5 to 394 and 5 to 294.
    void open(int32_t phase, std::string_view name) {
        wi_.program_folder = HF_DIALOGUE_DATA_DIR;
        wi_.interface_phase_word = phase;
        set_dialogue_name(wi_, name);
        const float half = static_cast<float>(wi_.panel_margin) / 2;
        // Starts as a failure, so the check below passes only if the opening itself clears it.
        int32_t status = 1;
        // The tests open many dialogues in turn; a new window is asked for only while window 4 has
        // no handle, and later openings use the existing one.
        const int32_t new_window = get_window_handle(wi_.registry, 4) == 0 ? 1 : 0;
        open_dialogue_window(wi_, half, 399 - half, half, 299 - half, 100, 499, 100, 399, new_window, status);
        ASSERT_EQ(status, 0);
    }
    // The command words of choice entry e (between its brackets).
    std::string choice_words(int32_t e) {
        // Skips the opening bracket and reads up to the closing one, so "[plan]" gives "plan" and
        // "[ ]" gives a single blank, which is how the blank choice of POSTSCRI is matched. The
        // template limit ends the scan if no bracket follows.
        dialogue_item_tables& t = wi_.dialogue_box.tables;
        std::string w;
        for (int32_t p = t.entry_text_start(e) + 1; p < dialogue_template_limit && t.at(p) != ']'; ++p)
            w.push_back(t.at(p));
        return w;
    }
    // Presses the shown choice whose command words are `words`.
    bool press(std::string_view words) {
        dialogue_item_tables& t = wi_.dialogue_box.tables;
        // Hidden lines are passed over, so only a choice visible on the page can match, and the
        // first match in page order is pressed. With no match the result is false and the tables
        // are unchanged.
        for (int32_t l = 1; l <= t.line_count; ++l) {
            const int32_t e = t.line_entry(l);
            if (t.line_hidden(l) || e < 1 || !t.is_choice(e) || t.choice_kind(e) == 0 || choice_words(e) != words)
                continue;
            // Widens from the pressed entry to the whole of its list, because toggling needs the
            // list's first and last entries. The scan stops at an entry that is no choice or
            // belongs to another list: with one list in entries 2 to 4 and another in 5 and 6,
            // pressing 3 gives 2 and 4.
            int32_t first = e, last = e;
            while (first > 1 && t.is_choice(first - 1) && t.choice_list(first - 1) == t.choice_list(e)) --first;
            while (last < t.entry_count && t.is_choice(last + 1) && t.choice_list(last + 1) == t.choice_list(e)) ++last;
            int32_t choice = e, line = l;
            // For a choice the value length holds its state, 1 when chosen and 0 when not. An odd
            // kind therefore gives action 1 to select and 3 to deselect, an even kind 0 and 2.
            int32_t action = t.choice_kind(e) % 2 + 2 * t.field_value_length(e);
            toggle_list_choice(wi_, choice, line, action, first, last);
            return true;
        }
        return false;
    }
    // The field entries of the shown lines, in page order.
    std::vector<int32_t> shown_fields() {
        // A line can hold several entries, so each shown line is walked from its first to its
        // last. Entries with a zero value locator are plain text and are left out, as are choices.
        // The result holds entry numbers, not line numbers.
        dialogue_item_tables& t = wi_.dialogue_box.tables;
        std::vector<int32_t> fields;
        for (int32_t l = 1; l <= t.line_count; ++l) {
            if (t.line_hidden(l)) continue;
            for (int32_t e = t.line_entry(l); e <= t.line_last_entry(l); ++e) {
                if (!t.is_choice(e) && t.field_value_locator(e) != 0) fields.push_back(e);
            }
        }
        return fields;
    }
};

TEST_F(InstalledDialogues, EveryDialogueOpensAndParses) {
    for (const installed_dialogue& d : installed_dialogues) {
        SCOPED_TRACE(std::string(d.name) + " in phase " + std::to_string(d.phase));
        open(d.phase, d.name);
        const dialogue_item_tables& t = wi_.dialogue_box.tables;
        EXPECT_EQ(t.keyword(), d.name);
        EXPECT_GT(t.line_count, 0);
        EXPECT_EQ(t.marker_one_entry > 0, d.picks == pick_item::index_lists);
        EXPECT_EQ(t.marker_two_entry > 0, d.picks == pick_item::region);

        // The same file is read a second time with the tree parser, independently of the tables
        // filled by open(), so a definition that only one of the two readers accepts fails the
        // test.
        definition_reader reader(installed_file(d.phase));
        ASSERT_TRUE(reader.is_open());
        definition_tree tree;
        definition_indexes indexes;
        EXPECT_EQ(parse_dialogue_definition(reader, d.name, tree, indexes), 0);
    }
}

TEST_F(InstalledDialogues, SampleValuesBuildTheDocumentedCommands) {
    for (const sample_fill& f : sample_fills()) {
        SCOPED_TRACE(std::string(f.command));
        open(f.phase, f.name);
        // Pressing comes before the fields are collected, because a choice brings in or shows the
        // fields that depend on it: SD shows one field at first and five once "sp" is chosen.
        for (const std::string_view c : f.choices) EXPECT_TRUE(press(c)) << "choice [" << c << "]";
        const std::vector<int32_t> fields = shown_fields();
        // Stops the test on a mismatch, since the loop below indexes the values by field position.
        ASSERT_EQ(fields.size(), f.values.size());
        for (std::size_t k = 0; k < fields.size(); ++k) EXPECT_EQ(set_field_text(wi_, f.values[k], fields[k]), 0);
        // Checked before building: no choice or field may still be unanswered once the sample is
        // filled in.
        EXPECT_EQ(find_unanswered_item(wi_.dialogue_box.tables).found, 0);
        EXPECT_EQ(build_dialogue_command(wi_, 5), f.command);
        EXPECT_EQ(beeps_, 0);
    }
}

// Each sample command, typed in lower case, reopens in its dialogue (EDIT)
// with its values and choices, and EXEC builds it again unchanged.
TEST_F(InstalledDialogues, SampleCommandsReopenAndBuildAgain) {
    for (const sample_fill& f : sample_fills()) {
        SCOPED_TRACE(std::string(f.command));
        std::string typed(f.command);
        // In these samples only the command name holds capitals, so "SD 2 sp 0 0 0 5" is typed as
        // "sd 2 sp 0 0 0 5" and must come back with its name in capitals. The unsigned char
        // parameter keeps tolower within its defined range.
        std::transform(typed.begin(), typed.end(), typed.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        wi_.program_folder = HF_DIALOGUE_DATA_DIR;
        wi_.interface_phase_word = f.phase;
        ASSERT_EQ(edit_command_in_dialogue(wi_, typed), 0);
        // No field is set and no choice pressed here, so the values and choices can only have come
        // from the typed command.
        EXPECT_EQ(build_dialogue_command(wi_, 5), f.command);
    }
}


// EXEC before SD is complete names, in the command window, what it still
// needs: the list of surface types by its title, then a field of the chosen
// type by its prompt.
TEST_F(InstalledDialogues, ARefusedExecNamesTheListOrFieldStillNeeded) {
    open(installed_phase::control, "SD");
    std::vector<int32_t> fields = shown_fields();
    // Until a surface type is chosen, the only field shown is the one that takes the leading
    // number.
    ASSERT_EQ(fields.size(), 1u);
    ASSERT_EQ(set_field_text(wi_, "1", fields[0]), 0);
    // Runs EXEC on the open dialogue and returns what it printed. Status starts at 0 and must be
    // set to 1 by the refusal. A failed EXPECT does not return early, so the capture is always
    // ended before the next one starts.
    auto refusal = [this] {
        int32_t status = 0, result = 0;
        testing::internal::CaptureStdout();
        run_quit_label_dialogue(wi_, execute_dialogue, status, 0, 0, 0, result);
        EXPECT_EQ(status, 1);
        return testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ(refusal(), "* CHOICE MISSING - Surface type\n");
    // The first refusal must leave the dialogue open, because this press works on the same tables.
    // It brings the fields of "sp", all still empty, and the next message names the first of them.
    EXPECT_TRUE(press("sp"));
    EXPECT_EQ(refusal(), "* ANSWER MISSING - x\n");
}

}  // namespace
}  // namespace hf::ui
