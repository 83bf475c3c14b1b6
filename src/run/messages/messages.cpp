// Messages, input errors and unit numbers: the one writer of message_buffer,
// the input-error report with its file name, line number and caret, and the
// table of unit numbers handed out for files opened at run time.
#include "run/messages/messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/program_entry.h"
#include "run/input/input_line.h"
#include "run/messages/end_of_run.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::run {

namespace {

// The test reads the buffer, not the text shown, and the word carries its leading blank: " error -
// ..." counts, while "error - ..." at column one does not.
bool buffer_begins_with(const message_state& m, std::string_view word) {
    return std::string_view(m.message_buffer.data(), m.message_buffer.size()).starts_with(word);
}

void print_on_standard_output(std::string_view text) {
    // No trailing blanks; an all-blank text prints one blank.
    const int n = trimmed_length(text);
    const int saved_errno = errno;  // a caller may still report the error it holds
    // Cleared so that the value handed to note_transcript_stopped comes from this write and not
    // from an older failure. The text and its newline must both go out in full; a short count from
    // fwrite is a failure too.
    errno = 0;
    const bool written = n == 0 ? std::fputs(" \n", stdout) != EOF
                                : std::fwrite(text.data(), 1, static_cast<std::size_t>(n), stdout) ==
                                          static_cast<std::size_t>(n) &&
                                      std::fputc('\n', stdout) != EOF;
    // A closed pipe or a full file: the run goes on without its transcript.
    if (!written) platform::note_transcript_stopped(errno);
    errno = saved_errno;
}

// Counts the message that message_buffer holds and shows `shown`, the form
// of it the transcript gets (control characters made visible, so it may
// be longer than the buffer).
void issue_text(command_io& io, std::string_view shown) {
    message_state& m = io.messages;
    // Leaving here keeps last_error and its place as they were, besides the counts.
    if (m.quiet_flag == 1) return;
    // errors_issued counts typed and file input alike, while error_count and warning_count below
    // move only when the commands come from a file.
    if (buffer_begins_with(m, " error")) {
        ++m.errors_issued;
        m.last_error.assign(shown.substr(0, static_cast<std::size_t>(trimmed_length(shown))));
        // The place belonged to an earlier error. locate_input_error fills it again, so it has to
        // run after the message is issued.
        m.last_error_place.clear();
    }
    if (io.reads_from_file()) {
        if (buffer_begins_with(m, " error")) {
            ++m.error_count;
        } else if (buffer_begins_with(m, " warning")) {
            ++m.warning_count;
        }
    }
    if (io.windows_enabled == 0) {
        print_on_standard_output(shown);
        return;
    }
    // The state hook is told before the text is appended. Either hook may be unset; with no
    // console hook the text falls back to standard output.
    if (io.hooks.set_output_state) io.hooks.set_output_state(1);
    if (io.hooks.append_console_text) {
        io.hooks.append_console_text(io, shown);
    } else {
        print_on_standard_output(shown);
    }
}

}  // namespace

command_io::command_io() {
    // The lambda keeps the address of this object, so notices from the unit files need it to stay
    // alive and in the same place.
    units.set_notice([this](std::string_view text) { write_message(*this, text); });
}

void write_message(command_io& io, std::string_view text) {
    auto& buffer = io.messages.message_buffer;
    // Blanking comes before the copy, so text must not be a view into message_buffer itself: it
    // would be wiped before it is read.
    buffer.fill(' ');
    const std::size_t n = utf8_prefix(text, buffer.size()).size();
    std::copy_n(text.begin(), n, buffer.begin());
    // An empty text is issued as one blank, which keeps the length within the 1 to 80 that
    // issue_message_buffer works with.
    issue_message_buffer(io, std::max<int>(1, static_cast<int>(n)));
}

void issue_message_buffer(command_io& io, int n) {
    const message_state& m = io.messages;
    const std::string_view all(m.message_buffer.data(), m.message_buffer.size());
    // Without windows the whole buffer goes out (its trailing blanks cut).
    const std::string_view issued =
        io.windows_enabled == 0 ? all : all.substr(0, static_cast<std::size_t>(std::clamp(n, 1, message_columns)));
    // Control characters are made visible after the cut, so the shown text can be longer than n.
    // The buffer keeps the raw characters, and issue_text counts from those.
    issue_text(io, visible_text(issued));
}

void write_console_line(command_io& io, std::string_view raw) {
    const std::string text = visible_text(raw);
    if (io.windows_enabled != 0 && io.hooks.append_console_text) {
        if (io.hooks.set_output_state) io.hooks.set_output_state(1);
        io.hooks.append_console_text(io, text);
        return;
    }
    constexpr std::size_t record_characters = 256;
    std::string_view rest = text;
    // The body runs at least once, so an empty text still prints a line. A text of 600 characters
    // goes out as records of 256, 256 and 88.
    do {
        const std::string_view record = rest.substr(0, record_characters);
        print_on_standard_output(record);
        rest.remove_prefix(record.size());
    } while (!rest.empty());
}

// Each text begins with " error", so write_message counts it. Statuses 8 to 11 fall to the empty
// default, which a caller should test before issuing anything.
std::string_view expression_status_message(int status) {
    switch (status) {
    case 1: return " error - illegal operation in expression";
    case 2: return " error - wrong number of arguments in function";
    case 3: return " error - illegal symbol in expression";
    case 4: return " error - illegal result operand in expression";
    case 5: return " error - unbalanced parenthesis in expression";
    case 6: return " error - missing an operator in expression";
    case 7: return " error - missing an operand in expression";
    case 12: return " error - in expression, number out of range of a real";
    default: return {};
    }
}

// The line goes through message_buffer, so whatever message stood there is gone afterwards. The
// input line must hold at least message_columns characters.
void show_input_caret(command_io& io, int column) {
    const std::string_view line(io.input.line.data(), message_columns);
    std::copy_n(line.begin(), message_columns, io.messages.message_buffer.begin());
    issue_message_buffer(io, message_columns);
    if (column <= 1) {
        write_message(io, " ^");
        return;
    }
    // The caret stands under the item as the line is shown, each control
    // character before it two columns wide there.
    const int k = std::min(column, message_columns);
    // With the item in column 5 and one control character before it, the growth is 1 and shown is
    // 6: five blanks, then the caret.
    const int shown = k + visible_text_growth(line.substr(0, static_cast<std::size_t>(k - 1)));
    std::string caret(static_cast<std::size_t>(shown - 1), ' ');
    caret.push_back('^');
    if (shown <= message_columns) {
        write_message(io, caret);
        return;
    }
    // Past the buffer's 80 columns: the buffer holds its blanks, the
    // transcript gets the whole line.
    io.messages.message_buffer.fill(' ');
    issue_text(io, caret);
}

std::string not_available_message(std::string_view keyword, std::string_view what) {
    return " error - " + std::string(what) + " " + pad_right(keyword, keyword_length) +
           " is not available in this version";
}

void refuse_not_available(command_io& io, std::string_view keyword) {
    write_message(io, not_available_message(keyword));
    report_input_error(io);
}

void report_input_error(command_io& io, std::string_view text) {
    // The order matters: issuing the message clears last_error_place, and the report that follows
    // fills it in.
    write_message(io, text);
    report_input_error(io);
}

void locate_input_error(command_io& io) { locate_input_error(io, io.input.item_first); }

void locate_input_error(command_io& io, int column) {
    if (io.run_ended) return;
    if (io.reads_from_file()) {
        const std::string stars(40, '*');
        write_message(io, stars);
        write_message(io, "INPUT FILE NAME:");
        const std::string name = io.units.display_name(io.input_unit);
        write_message(io, name.empty() ? std::string(" Unknown") : name);
        write_message(io, stars);
        write_message(io, " This error was found on line number " +
                              format_integer(io.input.line_number, 8) + " near the carot.");
        std::string_view line(io.input.shadow_line.data(), io.input.shadow_line.size());
        line = line.substr(0, static_cast<std::size_t>(trimmed_length(line)));
        // For an all-blank line find_first_not_of gives npos; the min turns that into the line's
        // length, so nothing is left instead of removing too much.
        line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
        io.messages.last_error_place = "line " + std::to_string(io.input.line_number) + " of " +
                                       (name.empty() ? std::string("the command file") : name) + ": " +
                                       visible_text(line);
    }
    show_input_caret(io, column);
}

void report_input_error(command_io& io) {
    // Once the run has ended, a second report would repeat the message and call end_run again.
    if (io.run_ended) return;
    io.strip.owed = 0;
    locate_input_error(io);
    if (io.reads_from_file()) {
        end_run(io, end_error);
    } else {
        discard_rest_of_line(io);
    }
}

void report_input_error_at(command_io& io, const input_line& where) {
    if (!io.reads_from_file()) {
        report_input_error(io);
        return;
    }
    // A copy, not a reference, because the fields are overwritten next. The four fields swapped in
    // are the ones the report reads, and the same four are put back; a new field used by
    // locate_input_error must join both lists.
    const input_line current = io.input;
    io.input.line = where.line;
    io.input.shadow_line = where.shadow_line;
    io.input.line_number = where.line_number;
    io.input.item_first = where.item_first;
    report_input_error(io);
    io.input.line = current.line;
    io.input.shadow_line = current.shadow_line;
    io.input.line_number = current.line_number;
    io.input.item_first = current.item_first;
}

int unit_table_operation(command_io& io, int32_t unit, int operation) {
    return unit_table_operation(io.units_in_use, unit, operation);
}

int claim_unit_number(command_io& io, int32_t unit) {
    // The table answers 1 for success; the result is turned round so that nonzero means failure.
    return unit_table_operation(io.units_in_use, unit, 1) == 1 ? 0 : 1;
}

int release_unit_number(command_io& io, int32_t unit) {
    return unit_table_operation(io.units_in_use, unit, -1) == 1 ? 0 : 1;
}

int32_t find_free_unit(command_io& io, int32_t start) {
    // Held in 64 bits so that s + k - 1 cannot overflow for a start near the 32-bit limit.
    const int64_t s = start <= 0 ? 10 : start;
    for (int64_t k = 0; k < max_unit_number; ++k) {
        // Wraps within 1 to max_unit_number, trying each number once. With a maximum of 100, start
        // 99 gives 99, 100, 1, 2 and so on.
        const auto unit = static_cast<int32_t>((s + k - 1) % max_unit_number + 1);
        if (unit_table_operation(io.units_in_use, unit, 0) != 1) continue;
        if (!unit_files::exists(unit) || io.units.is_open(unit)) continue;
        // The unit must take a file: open a scratch file on it and close it again.
        if (io.units.open_scratch(unit, unit_form::unformatted, unit_access::sequential) != io_ok) continue;
        // A unit whose scratch file will not close is passed over as well, since it could not be
        // opened again by the caller.
        if (io.units.close(unit, close_disposition::remove) != io_ok) continue;
        // Nothing is marked in the table, so a second search before claim_unit_number can return
        // the same number.
        return unit;
    }
    return 0;
}

}  // namespace hf::run
