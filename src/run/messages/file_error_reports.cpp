// File error reports: one procedure behind the four reports, which differ
// only in the beginning of their unit line and their bad-unit line.
#include "run/messages/file_error_reports.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system_services.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/units/unit_files.h"

namespace hf::run {

namespace {

// Statuses below the unit table's own codes are the system's error numbers.
bool is_system_error(int32_t status) { return status > 0 && status < io_bad_unit; }

// The texts of the faults the unit table finds itself.
struct unit_fault_text {
    int status;
    std::string_view text;
};
constexpr unit_fault_text unit_fault_texts[] = {
    {io_bad_unit, "Bad unit number"},
    {io_not_open, "No file open on the unit"},
    {io_already_open, "A file is already open on the unit"},
    {io_wrong_mode, "Form or access does not allow this"},
    {io_no_such_record, "No such record"},
    {io_bad_record, "Bad record number or length"},
    {io_short_record, "Record shorter than asked for"},
    {io_not_a_file, "Not a regular file"},
    {io_line_too_long, "Line too long for a text file"},
    {io_file_in_use, "File read by this run"},
    {io_folder_not_writable, "Permission denied: the file's folder may not be written"},
    {io_folder_missing, "No such file or directory: the file's folder does not exist"},
};

// The unit table's refusals of an output file that carry their reason
// (with its cause, for a folder's refusal).
bool is_output_refusal(int status) {
    return status == io_folder_not_writable || status == io_folder_missing || status == io_file_in_use;
}

void write_cut_place(command_io& io, int64_t cut_at) {
    if (cut_at >= 0) write_message(io, "   it ends at byte " + std::to_string(cut_at) + ", where the copy into it stopped");
}

void report_file_error(command_io& io, int32_t unit, int32_t status, int stop,
                       std::string_view unit_line, std::string_view bad_unit_line, bool closing = false) {
    const std::string error_text = system_error_text(status);

    // A failed close of a replacement is told of the unit as it was open.
    const failed_close& closed = io.units.last_failed_close();
    const bool after_close = closing && closed.unit == unit && !io.units.is_open(unit);
    const unit_inquiry q = after_close ? closed.unit_as_open : io.units.inquire(unit);
    if (q.exists) {
        write_message(io, std::string(unit_line) + format_integer(unit, 3) + " (iostat=" +
                              format_integer(status, 8) + ")");
        if (!q.opened) {
            write_message(io, "   Unopened file");
        } else {
            write_message(io, "   file=" + std::string(utf8_prefix(q.name, 72)));
            if (q.access == "DIRECT") {
                write_message(io, "   access=" + pad_right(q.access, 10) + ", form=" + pad_right(q.form, 11) +
                                      ", recl=" + format_integer(q.record_length, 4) +
                                      ", nextrec=" + format_integer(q.next_record, 8));
            } else {
                write_message(io, "   access=" + pad_right(q.access, 10) + ", form=" + pad_right(q.form, 11));
            }
        }
    } else {
        write_message(io, std::string(bad_unit_line) + format_integer(unit, 8) + ") (iostat=" +
                              format_integer(status, 8) + ")");
    }
    if (!error_text.empty()) {
        for (const std::string& line : reason_lines(error_text, 77)) write_message(io, "   " + line);
    }
    // A file written in place takes nothing before its close, and says
    // where a copy into it that stopped cut it.
    if (q.opened && (q.written_in_place || q.replaces_old_file)) {
        write_message(io, "   the old file is whole: it is written over only when complete");
    }
    if (in_place_code(status) == io_file_cut) write_cut_place(io, io.units.last_cut_at());
    if (after_close) {
        for (const std::string& note : closed.notes) write_message(io, note);
    }
    if (stop == 0) return;
    // The run ends on the error: it counts as a message " error ..." does.
    if (!io.run_ended && io.reads_from_file() && io.messages.quiet_flag != 1) ++io.messages.error_count;
    end_run(io, end_error);
}

}  // namespace

void get_last_error_text(std::string& text) {
    std::string raw;
    platform::get_error_text(raw);
    text = pad_right(raw, 80);
}

std::string system_error_text(int32_t status) {
    // A file written in place that a failure stopped: the system's error,
    // and what became of the file.
    if (const int cause = in_place_cause(status); cause != 0) {
        const std::string text = system_error_text(cause);
        errno = cause;
        switch (in_place_code(status)) {
            case io_old_file_whole: return text + ": the old file is whole";
            case io_file_cut: return text + ": the file is cut";
            default: return text + ": the new content is in place but may not be on the disk";
        }
    }
    if (is_system_error(status)) errno = status;
    std::string text;
    get_last_error_text(text);
    return text.substr(0, static_cast<std::size_t>(trimmed_length(text)));
}

std::string status_reason(int32_t status) {
    // No such file and an existing file are the system's own errors.
    if (status == io_file_missing) return system_error_text(ENOENT);
    if (status == io_file_exists) return system_error_text(EEXIST);
    for (const unit_fault_text& f : unit_fault_texts) {
        if (f.status == status) {
            errno = 0;
            return std::string(f.text);
        }
    }
    return system_error_text(status);
}

std::vector<std::string> reason_lines(const std::string& text, std::size_t width) {
    if (text.size() <= width) return {text};
    const std::size_t at = width >= 2 ? text.rfind(": ", width - 1) : std::string::npos;
    if (at == std::string::npos || at == 0) return {text.substr(0, width)};
    std::vector<std::string> lines{text.substr(0, at + 1)};
    for (std::string& rest : reason_lines(text.substr(at + 2), width)) lines.push_back(std::move(rest));
    return lines;
}

std::string name_and_reason(std::string_view name, int32_t status) {
    const std::string reason = status_reason(status);
    if (name.empty()) return reason;
    return reason.empty() ? std::string(name) : std::string(name) + ": " + reason;
}

namespace {

// "   name" and the tail, 80 characters at most: a longer name keeps its end.
std::string indented_name_line(std::string_view name, const std::string& tail) {
    constexpr std::size_t line_columns = 80;
    constexpr std::string_view indent = "   ";
    const std::size_t room = line_columns > indent.size() + tail.size() ? line_columns - indent.size() - tail.size() : 0;
    std::string shown(name);
    if (shown.size() > room) {
        constexpr std::string_view cut = "...";
        shown = room > cut.size() ? std::string(cut) + shown.substr(shown.size() - (room - cut.size())) : std::string{};
    }
    return std::string(indent) + shown + tail;
}

}  // namespace

std::string open_failure_line(std::string_view name, int32_t status) {
    const std::string reason = status_reason(status);
    if (name.empty()) return "   " + reason;
    return indented_name_line(name, reason.empty() ? std::string{} : ": " + reason);
}

std::string file_name_line(std::string_view name) { return indented_name_line(name, {}); }

void write_open_failure(command_io& io, std::string_view name, int32_t status) {
    write_message(io, open_failure_line(name, status));
}

void report_write_error(command_io& io, int32_t unit, int32_t status, int stop) {
    report_file_error(io, unit, status, stop, " Error : Write error on unit number ",
                      " Error : Write error : bad unit number (");
}

// A read or rewind that failed putting written bytes on the file (a full
// disk, the file size limit) is reported as the write failure it is.
namespace {
bool failed_writing(const command_io& io, int32_t unit) { return io.units.inquire(unit).last_failure_wrote; }
}  // namespace

void report_read_error(command_io& io, int32_t unit, int32_t status, int stop) {
    if (failed_writing(io, unit)) {
        report_write_error(io, unit, status, stop);
        return;
    }
    report_file_error(io, unit, status, stop, " Error : Read error on unit number ",
                      " Error : Read error : bad unit number (");
}

void report_rewind_error(command_io& io, int32_t unit, int32_t status, int stop) {
    if (failed_writing(io, unit)) {
        report_write_error(io, unit, status, stop);
        return;
    }
    report_file_error(io, unit, status, stop, " Error : Rewind error on unit number ",
                      " Error : Rewind error : bad unit number (");
}

void report_close_error(command_io& io, int32_t unit, int32_t status, int stop) {
    report_file_error(io, unit, status, stop, " Error : Close error on unit number ",
                      " Error : Close error : bad unit number (", true);
}

void write_open_failure_reason(command_io& io, int status) {
    if (is_output_refusal(status)) {
        write_message(io, "   " + status_reason(status));
        return;
    }
    if (status <= 0 || status >= io_bad_unit) return;
    errno = status;
    std::string error_text;
    get_last_error_text(error_text);
    if (trimmed_length(error_text) > 0) write_message(io, "   " + error_text.substr(0, 77));
}

void report_file_in_use(command_io& io, std::string_view name) {
    write_message(io, " error - cannot write over a file that this run reads");
    write_message(io, "   file=" + std::string(utf8_prefix(name, 72)));
    report_input_error(io);
}

bool report_outputs_sharing_file(command_io& io, std::string_view first, std::string_view second) {
    const shared_file shared = outputs_share_file(first, second);
    if (shared == shared_file::none) return false;
    write_message(io, " error - " + std::string(first) + " and " + std::string(second) + " name one file");
    write_message(io, shared == shared_file::same_file
                          ? "   they are two names of it (a link): the second would be written over the first"
                          : "   one name once links are followed: the second would be written over the first");
    return true;
}

}  // namespace hf::run
