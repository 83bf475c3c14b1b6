// Input lines and items: the line reader over the command file, INCLUDE files
// and the console; the item scanner with its comments and special words; and
// the small line operations some commands use.
#include "run/input/input_line.h"

#include <algorithm>
#include <string>

#include "platform/command_items.h"
#include "platform/command_line.h"
#include "platform/entry_glue.h"
#include "platform/system_services.h"
#include "run/input/include_files.h"
#include "run/input/picture_command_filter.h"
#include "run/messages/end_of_run.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/text_numbers.h"
#include "run/text/text_utilities.h"

namespace hf::run {

namespace {

constexpr int tab_columns = 20;                  // tabs are blanked in these columns only

void run_strip_filter(command_io& io, int from, int to) {
    if (to < from) return;
    // Only the state kept by the filter matters: it works on a copy.
    std::array<char, input_line_columns + 1> copy = io.input.line;
    int last = to;
    (void)strip_picture_commands(io.strip, std::span<char>(copy.data(), input_line_columns), from, last);
}

// The console of the command window, or of the process without windows.
// Returns 0 with a line in text, or 1 when the run ended at the end of input.
int next_console_text(command_io& io, std::string_view prompt, std::string& text) {
    for (;;) {
        if (!io.hooks.next_console_line) {
            if (platform::read_console_line(prompt, text) == platform::console_read::end_of_input) {
                // Nobody is left to type "resume": an interrupted command file
                // goes on, as its reader would have it go on.
                if (io.input.saved_column >= 0) {
                    write_message(io, " end of console input: the interrupted command file resumes");
                    text = "resume";
                    return 0;
                }
                end_run(io, end_normal);
                return 1;
            }
            if (const std::size_t cut = platform::console_line_cut_column(); cut > 0) {
                warn_typed_line_cut(io, static_cast<int>(cut));
            }
            if (io.hooks.serve_typed_line && platform::standard_input_is_terminal() &&
                io.hooks.serve_typed_line(io, text))
                continue;
            return 0;
        }
        const int code = io.hooks.next_console_line(io, prompt, text);
        if (io.run_ended) return 1;
        switch (code) {
        case 1:  // the pause of the demonstration console ran out
            text = "resume";
            if (io.hooks.set_pause_time) io.hooks.set_pause_time(5);
            return 0;
        case 2:
            text = "end";
            return 0;
        case 3:
            if (io.hooks.set_pause_time) io.hooks.set_pause_time(0);
            continue;
        default:
            if (io.hooks.flush_drawing) io.hooks.flush_drawing(-1);
            return 0;
        }
    }
}

// What the line being read is wanted for, as the end-of-file warnings tell it.
enum class line_context : int { item, brace_comment };

// The phase loops ask for a command with a prompt that ends in ">" (" control>",
// " merge>", " block>"); every other prompt asks for an item of a command.
bool asks_for_command(std::string_view prompt) {
    const int n = trimmed_length(prompt);
    return n > 0 && prompt[static_cast<std::size_t>(n - 1)] == '>';
}

// A warning about the input file being read at its current line; the file's
// name follows as a message of its own, as in the open failures.
void warn_about_input(command_io& io, std::string_view what) {
    write_message(io, " warning - " + std::string(what) + ", line " + std::to_string(io.input.line_number) +
                          " of input file:");
    const std::string name = io.units.display_name(io.input_unit);
    write_message(io, name.empty() ? std::string(" Unknown") : name);
}

// At the end of an input file, before its unit is closed: what the rule of
// the end drops is said. The command file's end hands input to the console,
// which cannot finish a command, a comment or an IF block begun in the file;
// an INCLUDE file that leaves an IF block open leaves it to its includer.
void warn_at_end_of_file(command_io& io, std::string_view prompt, line_context context) {
    const include_stack& stack = io.includes;
    if (stack.include_depth > 0) {
        const include_level& level = stack.levels[static_cast<std::size_t>(stack.include_depth - 1)];
        if (io.if_blocks.if_depth > level.if_depth) warn_about_input(io, "end of file inside an IF block");
        return;
    }
    if (context == line_context::brace_comment) {
        warn_about_input(io, "end of file inside a { comment");
    } else if (!asks_for_command(prompt)) {
        warn_about_input(io, "end of file inside a command");
    }
    if (io.if_blocks.if_depth > 0) warn_about_input(io, "end of file inside an IF block");
}

int read_next_line(command_io& io, std::string_view prompt, line_context context);

// Whether the 80 columns of the line end inside a comment, by the rules of
// the item scanner: a "c" or "$" item, a { comment not closed on the line, or
// the escape character, which drops the rest. Text cut past column 80 is
// then no loss.
bool line_ends_in_comment(const command_io& io) {
    const std::string_view line(io.input.line.data(), input_line_columns);
    const platform::line_end_state state =
        platform::walk_command_text(line, input_line_columns, io.escape_character).state;
    return state == platform::line_end_state::in_comment || state == platform::line_end_state::in_brace_comment;
}

void load_line(input_line& in, std::string_view text) {
    in.line.fill(' ');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), input_line_columns), in.line.begin());
}

void finish_line(command_io& io) {
    input_line& in = io.input;
    ++in.line_number;
    blank_tab_characters(std::span<char>(in.line.data(), input_line_columns), tab_columns);
    in.line[input_line_columns] = ' ';
    std::copy_n(in.line.begin(), input_line_columns, in.shadow_line.begin());
    for (int c = 0; c < input_line_columns; ++c) {
        char& ch = in.line[static_cast<std::size_t>(c)];
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    in.next_column = 1;
}

void write_picture_word(input_line& in, int first, std::string_view word) {
    for (std::size_t i = 0; i < word.size() && first + static_cast<int>(i) <= input_line_columns; ++i) {
        in.col(first + static_cast<int>(i)) = word[i];
    }
}

// "interrupt" read from a file: the console takes over until "resume".
void interrupt_command_file(command_io& io, int first, int last) {
    input_line& in = io.input;
    in.saved_rest.fill(' ');
    in.saved_shadow_rest.fill(' ');
    for (int c = last + 1; c <= used_up_column; ++c) {
        in.saved_rest[static_cast<std::size_t>(c - 1)] = in.col(c);
        if (c <= input_line_columns) in.saved_shadow_rest[static_cast<std::size_t>(c - 1)] = in.shadow(c);
    }
    char noted = ' ';
    for (int c = last + 1; c <= input_line_columns; ++c) {
        if (in.col(c) != ' ') {
            noted = in.col(c);
            break;
        }
    }
    for (int c = first; c <= used_up_column; ++c) in.col(c) = ' ';
    if (io.hooks.set_auto_resume) io.hooks.set_auto_resume(1);
    in.resumed_flag = 0;
    in.saved_column = last;
    in.saved_unit = io.input_unit;
    io.input_unit = io.console_input_unit;
    in.next_column = used_up_column;
    if (io.phase_word == 2 && io.hooks.redraw_physical_window) io.hooks.redraw_physical_window(2);

    // Ask for the current picture again before the console goes on.
    if (io.last_picture_mode > 0 && (io.phase_word == 2 || io.phase_word == 3) && noted != ';') {
        in.next_column = first;
        std::string_view picture(io.default_picture_word.data(), io.default_picture_word.size());
        picture = picture.substr(0, static_cast<std::size_t>(trimmed_length(picture)));
        if (picture == "poor") {
            write_picture_word(in, first, "poor");
        } else if (picture == "view" || picture == "disp" || picture == "display") {
            write_picture_word(in, first, "disp");
        } else if (picture == "wire" || picture == "draw") {
            write_picture_word(in, first, "draw");
        } else if (picture == "tvv") {
            write_picture_word(in, first, "tvv");
        }
    }
}

// "resume" typed at the console: the interrupted file line continues.
void resume_command_file(command_io& io, int first) {
    input_line& in = io.input;
    run_strip_filter(io, 1, first - 1);
    ++in.line_number;
    in.line.fill(' ');
    in.shadow_line.fill(' ');
    for (int c = in.saved_column; c <= input_line_columns; ++c) {
        const int to = c - in.saved_column + 1;
        if (c < 1) continue;
        in.col(to) = in.saved_rest[static_cast<std::size_t>(c - 1)];
        in.shadow(to) = in.saved_shadow_rest[static_cast<std::size_t>(c - 1)];
    }
    in.next_column = 1;
    in.resumed_flag = 1;
    if (io.hooks.set_auto_resume) io.hooks.set_auto_resume(0);
    io.input_unit = in.saved_unit;
    in.saved_column = -1;
    if (io.phase_word == 2 && io.hooks.redraw_physical_window) io.hooks.redraw_physical_window(0);
}

}  // namespace

void reset_command_io_for_run(command_io& io) {
    io.messages = message_state{};
    io.input = input_line{};
    io.if_blocks = if_block_state{};
    io.includes.include_depth = 0;
    io.strip = picture_strip_state{};
    io.quoted_text = blank_text<quoted_text_length>();
    io.quoted_length = 0;
    io.console_input_unit = unit_number(run_unit::console_input);
    io.output_unit = unit_number(run_unit::console_output);
    io.input_unit = io.console_input_unit;
    io.phase_word = 1;
    io.last_picture_mode = 0;
    io.default_picture_word = {'p', 'o', 'o', 'r', ' ', ' ', ' ', ' '};
    io.output_files_written = 0;
    io.output_write_failed = false;
    io.run_ended = false;
    io.exit_status = 0;
}

int skip_brace_comment(command_io& io, std::string_view prompt, int column) {
    input_line& in = io.input;
    int p = column + 1;
    for (;;) {
        while (p <= input_line_columns && in.col(p) != '}') ++p;
        if (p <= input_line_columns) {
            in.next_column = p + 1;
            return 0;
        }
        in.next_column = used_up_column;
        if (read_next_line(io, prompt, line_context::brace_comment) != 0) return 1;
        p = 1;
    }
}

int read_input_line(command_io& io, std::string_view prompt) {
    return read_next_line(io, prompt, line_context::item);
}

namespace {

int read_next_line(command_io& io, std::string_view prompt, line_context context) {
    if (io.run_ended) return 1;
    input_line& in = io.input;
    bool first_pass = true;
    std::string text;

    while (io.reads_from_file()) {
        line_read_flags flags;
        int status = io.units.read_line(io.input_unit, text, flags);
        const bool text_cut = flags.text_cut;
        // A file whose lines end in CR alone reads as one line: its first line
        // then holds a CR followed by text and no LF ends it. Refused there,
        // showing the first of its lines, before any of its commands can be
        // taken. A CR inside a line of an LF file is a character of its line.
        const bool cr_line_ends = in.line_number == 0 && flags.bare_carriage_return && !flags.ended_by_line_feed;
        if ((status == io_ok || status == io_line_too_long) && cr_line_ends) {
            load_line(in, std::string_view(text).substr(0, text.find('\r')));
            finish_line(io);
            in.item_first = 0;
            write_message(io, " error - the lines of this file end in CR alone, not in LF or CR LF");
            report_input_error(io);
            return 1;
        }
        if (status == io_ok) {
            in.read_error_count = 0;
            load_line(in, text);
            finish_line(io);
            // Said as the line is read, before anything on it can fail.
            if (text_cut && !line_ends_in_comment(io)) warn_about_input(io, "text past column 80 ignored");
            return 0;
        }
        if (status == io_line_too_long) {
            // Not a text file: its next line might never end either.
            load_line(in, text);
            finish_line(io);
            in.item_first = 0;
            write_message(io, " error - line of more than " + std::to_string(max_formatted_line_bytes) +
                                  " characters: not a command file");
            report_input_error(io);
            return 1;
        }
        if (status != io_end_of_file) {
            report_read_error(io, io.input_unit, status, 0);
            if (io.run_ended) return 1;
            // The line is used as it was read and the run goes on. A unit that
            // cannot be read at all, or fails twice in a row, is at its end
            // instead: reading it again would fail for ever.
            const bool unreadable = status == io_not_open || status == io_bad_unit || status == io_wrong_mode;
            if (!unreadable && ++in.read_error_count < 2) {
                load_line(in, text);
                finish_line(io);
                return 0;
            }
            in.read_error_count = 0;
        }
        // End of file: an INCLUDE file hands back the line that held it.
        warn_at_end_of_file(io, prompt, context);
        if (io.run_ended) return 1;
        (void)chginfl(io, include_close);
        if (io.run_ended) return 1;
        const int keep_from = std::clamp(in.next_column, 1, used_up_column);
        for (int c = 1; c < keep_from; ++c) {
            in.col(c) = ' ';
            if (c <= input_line_columns) in.shadow(c) = ' ';
        }
        for (int c = keep_from; c <= input_line_columns; ++c) {
            if (in.col(c) != ' ') return 0;  // the rest of the line is read next
        }
        if (io.reads_from_file()) continue;
        first_pass = false;
        io.input_unit = io.console_input_unit;
        if (in.resumed_flag == 1 && io.phase_word == 2 && io.hooks.redraw_physical_window) {
            io.hooks.redraw_physical_window(2);
        }
        in.resumed_flag = 0;
    }

    if (first_pass && in.line_number > 0) {
        run_strip_filter(io, 1, std::max(2, trimmed_length(std::string_view(in.line.data(), input_line_columns))));
    }
    if (io.windows_enabled == 1) platform::show_arrow_cursor();
    if (io.hooks.flush_drawing) io.hooks.flush_drawing(-1);
    if (next_console_text(io, prompt, text) != 0) return 1;
    if (io.windows_enabled == 1) platform::show_busy_cursor();
    load_line(in, text);
    finish_line(io);
    return 0;
}

}  // namespace

int find_next_nonblank(command_io& io, std::string_view prompt, int& column) {
    input_line& in = io.input;
    if (in.next_column >= used_up_column && read_input_line(io, prompt) != 0) return 1;
    int c = std::max(1, in.next_column);
    for (;;) {
        while (c <= input_line_columns && in.col(c) == ' ') ++c;
        if (c <= input_line_columns) break;
        in.next_column = used_up_column;
        if (read_input_line(io, prompt) != 0) return 1;
        c = in.next_column;
    }
    column = c;
    return 0;
}

int scan_next_item(command_io& io, std::string_view prompt, int32_t& first, int32_t& last, bool plain) {
    if (io.run_ended) return 1;
    input_line& in = io.input;
    for (;;) {
        int c = 0;
        if (find_next_nonblank(io, prompt, c) != 0) return 1;
        first = c;
        last = c;
        const platform::command_item item = item_at(io, c, platform::word_ends::at_separators);
        if (item.kind == platform::command_item_kind::separator) return 0;
        if (check_escape_item(io, first, last) != 0) return 1;
        if (item.kind == platform::command_item_kind::comment) {
            in.next_column = used_up_column;
            continue;
        }
        if (item.kind == platform::command_item_kind::brace_comment) {
            if (skip_brace_comment(io, prompt, c) != 0) return 1;
            continue;
        }
        last = static_cast<int32_t>(item.last);  // a quoted item or a word

        if (io.if_blocks.if_active == 1 && !plain) {
            const std::string_view item(&in.col(first), static_cast<std::size_t>(last - first + 1));
            if (item.size() == 9 && item.starts_with("interrup") && io.reads_from_file()) {
                interrupt_command_file(io, first, last);
                continue;
            }
            if (item == "resume" && !io.reads_from_file() && in.saved_column >= 0) {
                resume_command_file(io, first);
                continue;
            }
            if (item == "include") {
                for (int k = first; k <= last; ++k) {
                    in.col(k) = ' ';
                    in.shadow(k) = ' ';
                }
                in.next_column = last + 1;
                (void)chginfl(io, include_open);
                if (io.run_ended) return 1;
                // The file-name columns, as read_word left them. An opened
                // file saved the including line with its reading position.
                for (int k = std::max(1, in.item_first); k <= std::min(in.item_last, input_line_columns); ++k) {
                    in.col(k) = ' ';
                    in.shadow(k) = ' ';
                }
                continue;
            }
        }
        return 0;
    }
}

platform::command_item item_at(const command_io& io, int column, platform::word_ends ends) {
    return platform::command_item_at(std::string_view(io.input.line.data(), input_line_columns),
                                     static_cast<std::size_t>(column), input_line_columns, io.escape_character, ends);
}

int check_escape_item(command_io& io, int32_t first, [[maybe_unused]] int32_t last) {
    input_line& in = io.input;
    int status = 0;
    if (first < 1 || first > input_line_columns) return 0;
    // The separators are not items here: the escape character is none of them.
    const platform::command_item_kind kind = item_at(io, first, platform::word_ends::at_semicolon).kind;
    if (kind == platform::command_item_kind::escape) {
        // Typed, the character cancels on purpose; in a file it is a stray byte.
        if (io.reads_from_file()) warn_about_input(io, "escape character cancels the command");
        if (first == 1 && std::string_view(&in.col(3), 3) == "end") {
            in.col(1) = ' ';
            in.next_column = 1;
            io.quit_line_read = true;
        } else {
            in.col(first) = ' ';
            const int from = first > 74 ? 1 : first + 1;
            write_picture_word(in, from, "escape");
            for (int c = from + 6; c <= input_line_columns; ++c) in.col(c) = ' ';
            in.next_column = used_up_column;
        }
        status = 1;
    } else if (kind == platform::command_item_kind::escape_word) {
        in.next_column = used_up_column;
        status = 1;
    }
    if (status == 1) io.strip.owed = 0;
    return status;
}

void discard_rest_of_line(command_io& io) {
    input_line& in = io.input;
    in.line.fill(' ');
    in.saved_rest.fill(' ');
    in.saved_shadow_rest.fill(' ');
    constexpr std::string_view escape_word = "escape ";
    std::copy(escape_word.begin(), escape_word.end(), in.line.begin());
    std::copy(escape_word.begin(), escape_word.end(), in.saved_rest.begin());
    std::copy(escape_word.begin(), escape_word.end(), in.saved_shadow_rest.begin());
    in.item_first = 7;
    in.next_column = used_up_column;
    if (io.reads_from_file()) return;
    platform::drop_rest_of_console_line();
    if (io.hooks.drop_rest_of_typed_line) io.hooks.drop_rest_of_typed_line(io);
}

void warn_typed_line_cut(command_io& io, int column) {
    write_message(io, " warning - typed line longer than 80 columns: cut after column " + std::to_string(column));
}

void take_rest_of_line(command_io& io, std::span<char> text, int position, int n) {
    input_line& in = io.input;
    const int old_next = in.next_column;
    in.next_column = used_up_column;
    if (position <= 0 || n <= 0) return;
    const auto size = static_cast<int>(text.size());
    const int end = std::min(position + n - 1, size);
    for (int p = position; p <= end; ++p) text[static_cast<std::size_t>(p - 1)] = ' ';
    int c = std::max(1, old_next + 1);
    while (c <= input_line_columns && in.shadow(c) == ' ') ++c;
    for (int p = position; p <= end && c <= input_line_columns; ++p, ++c) {
        text[static_cast<std::size_t>(p - 1)] = in.shadow(c);
    }
}

std::string take_rest_of_line(command_io& io, int n) {
    std::string text(static_cast<std::size_t>(std::max(n, 0)), ' ');
    take_rest_of_line(io, std::span<char>(text.data(), text.size()), 1, n);
    return text;
}

std::string_view current_item(const input_line& in) {
    return {&in.line[static_cast<std::size_t>(in.item_first - 1)],
            static_cast<std::size_t>(in.item_last - in.item_first + 1)};
}

void replace_current_item(command_io& io, std::string_view text) {
    input_line& in = io.input;
    const int first = std::clamp(in.item_first, 1, input_line_columns);
    const int last = std::clamp(in.item_last, first - 1, input_line_columns);
    for (int c = first; c <= last; ++c) {
        in.col(c) = ' ';
        in.shadow(c) = ' ';
    }
    // Close up both lines by the blanks of `line`: each run of blanks becomes
    // one blank, leading blanks go. P counts what stands before the item.
    std::array<char, input_line_columns + 1> line = blank_text<input_line_columns + 1>();
    std::array<char, input_line_columns> shadow = blank_text<input_line_columns>();
    int length = 0;
    int p = 0;
    bool previous_blank = true;
    for (int c = 1; c <= input_line_columns; ++c) {
        if (c == first) p = length;
        const bool blank = in.col(c) == ' ';
        if (blank && previous_blank) continue;
        line[static_cast<std::size_t>(length)] = in.col(c);
        shadow[static_cast<std::size_t>(length)] = in.shadow(c);
        ++length;
        previous_blank = blank;
    }
    in.line = line;
    in.shadow_line = shadow;

    const int n = static_cast<int>(std::min<std::size_t>(text.size(), input_line_columns));
    if (input_line_columns - length < n + 1) {
        in.next_column = p + 1;
        return;
    }
    for (int c = length; c > p; --c) {
        in.col(c + n + 1) = in.col(c);
        in.shadow(c + n + 1) = in.shadow(c);
    }
    for (int k = 0; k < n; ++k) {
        in.col(p + 1 + k) = text[static_cast<std::size_t>(k)];
        in.shadow(p + 1 + k) = text[static_cast<std::size_t>(k)];
    }
    in.col(p + n + 1) = ' ';
    in.shadow(p + n + 1) = ' ';
    in.line[input_line_columns] = ' ';
    in.item_first = p + 1;
    in.item_last = p + n;
    in.next_column = p + n + 1;
}

void mark_picture_word(command_io& io) {
    input_line& in = io.input;
    for (int c = std::min(in.next_column - 1, input_line_columns); c >= 1 && in.col(c) != ' '; --c) {
        char& ch = in.col(c);
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
}

int32_t get_input_line_number(const command_io& io) { return io.input.line_number; }

void set_input_line_number(command_io& io, int32_t n) { io.input.line_number = n; }

}  // namespace hf::run
