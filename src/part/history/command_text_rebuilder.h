// Command text rebuilder: writes a stored part-phase command back as text in
// the command language (keyword, region or index progression, values), so
// that the command's dialogue can read it like typed input and the user can
// edit it. The text comes from the command's first record in the region
// lists and from its entry of the part history; pasted clipboard lines get
// the same text form with their comments cut.
//
// The text is at most command_text_capacity characters. An append that would
// pass the capacity stops the text where it is and marks it cut; a cut text
// is never handed on (status no_text_form).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "part/index_space/region_lists.h"
#include "run/work_space/work_space.h"

namespace hf::part {

inline constexpr std::size_t command_text_capacity = 10'000;

// How the command stands in the part.
enum class command_state : int32_t {
    skipped = -1,     // its number is not above the skip threshold of the region lists
    active = 0,
    deactivated = 1,
};

enum class rebuild_status : int32_t {
    built = 0,
    no_such_command = 1,  // number below 2, above the part's counter, or in no list
    no_text_form = -1,    // a record without an editable text, or a text past the capacity
};

// The text being built; every append adds at the end.
class command_text_buffer {
public:
    // The text becomes the keyword, followed by "i" for a command given over
    // an index progression (history kind 2).
    void start(std::string_view keyword, int32_t kind);
    // A blank and the word.
    void append_word(std::string_view word);
    // A blank and the first length characters of text (all of it when shorter).
    void append_chars(std::string_view text, std::size_t length);
    // For each value a blank and its digits (an I10 field, blanks dropped).
    void append_integers(std::span<const int32_t> values);
    // For each value a blank and the value as the 12-column real field
    // writes it, blanks dropped.
    void append_reals(std::span<const float> values);

    const std::string& text() const { return text_; }
    std::size_t length() const { return text_.size(); }
    // True once an append was stopped at the capacity.
    bool is_cut() const { return cut_; }

private:
    void append(std::string_view piece);
    std::string text_;
    bool cut_ = false;
};

// The region of a history entry (its words from word 1): kind 1 the six
// indices, kind 2 the i list, ";", the j list, ";", the k list, ";";
// kind 0 nothing. False for a record that is not one of the three kinds.
[[nodiscard]] bool append_command_region(command_text_buffer& text, std::span<const int32_t> history_record);

// Display texts and operand counts of the node-expression codes 1 to 47
// (expr::node_code); code 1 (a number) has no text.
struct expression_token {
    std::string_view text;
    int32_t arity;  // max and min: -1, the count is the token's constant
};
[[nodiscard]] const expression_token* find_expression_token(int32_t code);

// The infix text of a stored postfix program (codes and their constants):
// an operand that is itself an operator expression is put in parentheses,
// a function call lists its arguments in order. Appended with
// append_chars. False, nothing appended, for a program that does not leave
// exactly one piece (an unknown code, too few operands).
[[nodiscard]] bool append_expression_text(command_text_buffer& text, std::span<const int32_t> codes,
                                          std::span<const float> constants);

struct rebuilt_command {
    std::string text;  // empty unless status is built
    command_state state = command_state::active;
    rebuild_status status = rebuild_status::no_such_command;
};

// The text of command `sequence` of the current part: the first record, in
// list order (3 to 50 but 14) and record order, whose stored number has the
// absolute value `sequence`, written by its list's text form. A broken list
// (a link or record outside the store) ends that list's walk. Reads only.
[[nodiscard]] rebuilt_command rebuild_command_text(const run::work_space& ws, const region_list_store& lists,
                                                   int32_t sequence);

// Pasted lines as one command text: a word "c" standing alone starts a
// comment to the end of its line (a line that is "c" alone or begins with
// "c" and a blank or tab is dropped whole); each kept line is followed by
// one blank, an empty line gives one blank. Lines are taken while the text
// stays within the capacity; cut is set when a line was left out or cut.
[[nodiscard]] std::string pasted_command_text(std::span<const std::string> lines, bool& cut);

}  // namespace hf::part
