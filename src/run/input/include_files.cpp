// Include files: opening an INCLUDE file on a free unit, saving the reading
// position of the including line, and bringing it back at the file's end.
#include "run/input/include_files.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/demo_file_store.h"
#include "run/input/input_line.h"
#include "run/input/number_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::run {

namespace {

// Only a regular file or a FIFO can be an INCLUDE file: a device may never end.
bool is_input_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode));
}

void report_open_failure(command_io& io, const std::string& name) {
    write_message(io, " error - unable to open input file:");
    write_message(io, name);
    report_input_error(io);
}

void save_level(command_io& io, include_level& level) {
    const input_line& in = io.input;
    std::copy_n(in.line.begin(), input_line_columns, level.line.begin());
    level.shadow_line = in.shadow_line;
    level.next_column = in.next_column;
    level.input_unit = io.input_unit;
    level.line_number = in.line_number;
    level.if_depth = io.if_blocks.if_depth;
}

// Closes the innermost INCLUDE file and restores the including line.
// Returns 0, 1 when the close failed, 2 when the release failed.
int pop_level(command_io& io) {
    include_stack& stack = io.includes;
    const int32_t unit = io.input_unit;
    int failure = 0;
    if (io.units.close(unit, close_disposition::by_kind) != io_ok) failure = 1;
    if (release_unit_number(io, unit) != 0 && failure == 0) failure = 2;

    const include_level& level = stack.levels[static_cast<std::size_t>(stack.include_depth - 1)];
    input_line& in = io.input;
    io.input_unit = level.input_unit;
    std::copy_n(level.line.begin(), input_line_columns, in.line.begin());
    in.line[input_line_columns] = ' ';
    set_input_line_number(io, level.line_number);
    in.shadow_line = level.shadow_line;
    in.next_column = level.next_column;
    --stack.include_depth;
    return failure;
}

int open_include_file(command_io& io) {
    include_stack& stack = io.includes;
    std::string word;
    if (read_word(io, " File name to INCLUDE:", word) != 0) return 1;
    const std::string name = word.substr(0, static_cast<std::size_t>(trimmed_length(word)));
    stack.include_name = name;
    if (name.empty()) return 1;

    if (stack.include_depth >= max_include_levels) {
        write_message(io, " error - too many nested INCLUDE statements");
        report_input_error(io);
        return 1;
    }
    // The demonstration store first; a name it does not hold is a file name.
    std::string temporary;
    const bool from_store = platform::extract_demo_file(name, temporary) > 0;
    const std::string path = from_store ? temporary : name;
    if (!from_store && !is_input_file(path)) {
        report_open_failure(io, name);
        return 1;
    }
    const int32_t unit = find_free_unit(io, 1);
    if (unit == 0) {
        if (from_store) ::unlink(temporary.c_str());
        write_message(io, " error - no available file units");
        report_input_error(io);
        return 1;
    }
    if (io.units.open_input(unit, path, name, from_store) != io_ok) {
        if (from_store) ::unlink(temporary.c_str());
        report_open_failure(io, name);
        return 1;
    }
    if (claim_unit_number(io, unit) != 0) {
        if (const int status = io.units.close(unit, close_disposition::by_kind); status != io_ok) {
            report_close_error(io, unit, status, 0);
        }
        write_message(io, " error - no available file units");
        report_input_error(io);
        return 1;
    }
    ++stack.include_depth;
    save_level(io, stack.levels[static_cast<std::size_t>(stack.include_depth - 1)]);
    io.input.line_number = 0;
    io.input_unit = unit;
    io.input.next_column = input_line_columns + 1;
    return 0;
}

}  // namespace

int chginfl(command_io& io, int mode) {
    if (mode == include_open) return open_include_file(io);
    if (io.includes.include_depth == 0) {
        io.input_unit = io.console_input_unit;
        return 1;
    }
    // The level is restored even when the close fails, so that input does
    // not stay on a unit that can no longer be read.
    switch (pop_level(io)) {
    case 1:
        write_message(io, " error - Hexforge internal file error (chginfl 2)");
        report_input_error(io);
        return 1;
    case 2:
        write_message(io, " error - Hexforge internal file error (chginfl 1)");
        report_input_error(io);
        return 1;
    default:
        return 0;
    }
}

void close_include_files(command_io& io) {
    // Quietly: this runs at the end of a run, where a report would end it again.
    while (io.includes.include_depth > 0) (void)pop_level(io);
    io.input_unit = io.console_input_unit;
}

}  // namespace hf::run
