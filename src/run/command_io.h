// The shared state of the command input and the messages: the current input
// line, the IF blocks, the INCLUDE stack, the message buffer and its counts,
// the unit table and the units of the run. One command_io lives for the
// process; every reader and message writer takes it first.
//
// io_hooks carries the calls that go up the layers (the expression compiler,
// the parameter table, the command window). Each has a default used while it
// is unset, so the run layer works on its own and in unit tests; which are
// filled is listed in commands/process_hooks.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "run/units/dialogue_store_files.h"
#include "run/units/unit_files.h"

namespace hf::run {

inline constexpr int input_line_columns = 80;
inline constexpr int message_columns = 80;
inline constexpr int max_if_levels = 22;
inline constexpr int max_include_levels = 10;
inline constexpr int keyword_length = 8;
inline constexpr int word_length = 80;
inline constexpr int quoted_text_length = 81;

template <std::size_t N>
constexpr std::array<char, N> blank_text() {
    std::array<char, N> t{};
    t.fill(' ');
    return t;
}

struct message_state {
    std::array<char, message_columns> message_buffer = blank_text<message_columns>();
    int32_t error_count = 0;
    int32_t warning_count = 0;
    // Every error message issued, those of typed lines included (which
    // error_count leaves out): a dialogue tells from it that its command
    // was refused.
    int32_t errors_issued = 0;
    int32_t quiet_flag = 0;  // 1: write_message shows and counts nothing
    // The last error message issued and, when a command file was being read,
    // where it was found ("line 2 of c.hf: " and the line): the box of an
    // error end shows them beside its advice.
    std::string last_error;
    std::string last_error_place;
};

// next_column of a line whose columns are all read.
inline constexpr int32_t used_up_column = input_line_columns + 1;

// The current command line. Columns are numbered from 1; col() maps them.
struct input_line {
    // The line in lower case; column 81 is always blank.
    std::array<char, input_line_columns + 1> line = blank_text<input_line_columns + 1>();
    // The same line as read, upper and lower case kept.
    std::array<char, input_line_columns> shadow_line = blank_text<input_line_columns>();
    int32_t next_column = 81;  // 81: the line is used up
    int32_t item_first = 0;
    int32_t item_last = 0;
    int32_t line_number = 0;
    std::array<char, input_line_columns + 1> saved_rest = blank_text<input_line_columns + 1>();
    // The same columns of shadow_line, so that a resumed line keeps its case.
    std::array<char, input_line_columns + 1> saved_shadow_rest = blank_text<input_line_columns + 1>();
    int32_t saved_column = -1;  // >= 0 while a command file is interrupted
    int32_t saved_unit = 0;
    int32_t resumed_flag = 0;
    int32_t read_error_count = 0;  // consecutive failed reads of the input file

    char& col(int column) { return line[static_cast<std::size_t>(column - 1)]; }
    char col(int column) const { return line[static_cast<std::size_t>(column - 1)]; }
    char& shadow(int column) { return shadow_line[static_cast<std::size_t>(column - 1)]; }
};

// IF level states: -1 no branch taken yet, 0 a branch is being carried out,
// 1 the rest of the block is skipped.
struct if_block_state {
    int32_t if_depth = 0;
    int32_t if_active = 1;
    std::array<int32_t, max_if_levels> if_level_state{};
};

struct include_level {
    std::array<char, input_line_columns> line = blank_text<input_line_columns>();
    std::array<char, input_line_columns> shadow_line = blank_text<input_line_columns>();
    int32_t next_column = 81;
    int32_t input_unit = 0;
    int32_t line_number = 0;
    int32_t if_depth = 0;  // the IF depth where the file began, to tell a block it leaves open
};

struct include_stack {
    int32_t include_depth = 0;
    std::array<include_level, max_include_levels> levels{};
    std::string include_name;
};

// State of the picture-command filter, kept across its calls. The input
// errors and the escape test clear `owed`.
struct picture_strip_state {
    int32_t owed = 0;
    int32_t extra_lists = 0;
    std::array<char, keyword_length> saved_word = blank_text<keyword_length>();
    int32_t strip_phase = 0;  // 5 while a part is open, -1 merge phase, 0 control phase
};

struct command_io;

// Calls up the layers. Unset members use the defaults described.
struct io_hooks {
    // Condition of IF/ELSEIF; returns the compiler status 0..7.
    // Default: a plain number literal is true when non-zero; anything else status 3.
    std::function<int(command_io&, std::string_view condition_text, bool& value)> evaluate_condition;
    // Bracketed expression from item_first; sets item_last to its "]".
    // Returns the compiler status. Default: 8 (" error - in expression syntax").
    std::function<int(command_io&, float& real, int32_t& integer)> compile_and_evaluate_argument;
    // "%" look-up. Default: the undefined-parameter warning, an input-error report and 0.
    std::function<void(command_io&, std::string_view name, float& real, int32_t& integer)> get_parameter;
    // Console line source of the command window: returns its code (0 typed line,
    // 1 pause ran out, 2 "end", 3 stop the pause); line gets the typed text.
    // Default: the console of the process (end of input ends the run).
    std::function<int(command_io&, std::string_view prompt, std::string& line)> next_console_line;
    // The rest of the typed line is dropped (a refused command): pieces of
    // it that the console holds back, past the 80 columns of the line just
    // read, are dropped with it. Unset: the console holds none back.
    std::function<void(command_io&)> drop_rest_of_typed_line;
    // A line typed at a terminal without windows that the console answers
    // itself ("help WORD"): true when taken, and the next line is read.
    // Unset: every typed line goes to the phase loops.
    std::function<bool(command_io&, const std::string& line)> serve_typed_line;
    // Windows on: append n characters of a message to the text console.
    // Default: print on standard output.
    std::function<void(command_io&, std::string_view text)> append_console_text;
    // The command window's picture, demonstration console, drawing and end of
    // run; unset, nothing happens.
    std::function<void(int mode)> redraw_physical_window;
    std::function<void(int flag)> set_auto_resume;
    std::function<void(int seconds)> set_pause_time;
    std::function<void(int mode)> flush_drawing;
    std::function<void()> end_window_interface;
    std::function<void(int code)> set_output_state;
    // Windows on and an error end: stop the program (default platform
    // fatal_exit); reason holds the lines of the error that ended the run.
    std::function<void(int exit_code, std::string_view reason)> fatal_exit;
    // Called by end_run after the summary when the windows are off.
    std::function<void(int exit_status)> on_run_end;
};

struct command_io {
    // What the unit table tells of a save is written as a message.
    command_io();
    command_io(const command_io&) = delete;
    command_io& operator=(const command_io&) = delete;

    message_state messages;
    unit_table units_in_use;
    unit_files units;
    dialogue_store_files store_files;  // emptied ones are removed by end_run
    input_line input;
    if_block_state if_blocks;
    include_stack includes;
    picture_strip_state strip;

    std::array<char, quoted_text_length> quoted_text = blank_text<quoted_text_length>();
    int32_t quoted_length = 0;

    int32_t input_unit = unit_number(run_unit::console_input);
    int32_t console_input_unit = unit_number(run_unit::console_input);
    int32_t output_unit = unit_number(run_unit::console_output);
    int32_t windows_enabled = 0;

    int32_t phase_word = 1;         // 1 control, 2 part, 3 merge
    int32_t last_picture_mode = 0;  // positive once a picture was shown in part or merge phase
    std::array<char, keyword_length> default_picture_word = {'p', 'o', 'o', 'r', ' ', ' ', ' ', ' '};
    char escape_character = '\x1b';
    // The line read began with the escape character and "end": the quit line
    // of a confirmed close of the windows, which ends the run in every phase.
    bool quit_line_read = false;
    char tab_character = '\t';

    int32_t output_files_written = 0;  // printed by end_run; nothing raises it
    // The output file named on the command line ("o="), or "": end_run warns
    // when the run wrote no output file.
    std::string output_file_name;
    // A write of the grid files failed and said so with its error: end_run
    // then adds no warning of its own for the file not written.
    bool output_write_failed = false;
    bool run_ended = false;            // set by end_run: nothing is read afterwards
    int exit_status = 0;

    io_hooks hooks;

    bool reads_from_file() const { return input_unit != console_input_unit; }
};

// Returns the command input and message state to the start of a run (the
// unit table and the hooks are kept; the units are closed by end_run).
void reset_command_io_for_run(command_io& io);

}  // namespace hf::run
