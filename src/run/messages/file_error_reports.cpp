// File error reports: one procedure behind the four reports, which differ
// only in the beginning of their unit line and their bad-unit line.
#include "run/messages/file_error_reports.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/system_services.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/units/unit_files.h"

namespace hf::run {

namespace {

void report_file_error(command_io& io, int32_t unit, int32_t status, int stop,
                       std::string_view unit_line, std::string_view bad_unit_line) {
    std::string error_text;
    get_last_error_text(error_text);

    const unit_inquiry q = io.units.inquire(unit);
    if (q.exists) {
        write_message(io, std::string(unit_line) + format_integer(unit, 3) + " (iostat=" +
                              format_integer(status, 8) + ")");
        if (!q.opened) {
            write_message(io, "   Unopened file");
        } else {
            write_message(io, "   file=" + q.name.substr(0, 72));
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
    if (trimmed_length(error_text) > 0) write_message(io, "   " + error_text.substr(0, 77));
    if (stop != 0) end_run(io, end_error);
}

}  // namespace

void get_last_error_text(std::string& text) {
    std::string raw;
    platform::get_error_text(raw);
    text = pad_right(raw, 80);
}

void report_write_error(command_io& io, int32_t unit, int32_t status, int stop) {
    report_file_error(io, unit, status, stop, " Error : Write error on unit number ",
                      " Error : Write error : bad unit number (");
}

void report_read_error(command_io& io, int32_t unit, int32_t status, int stop) {
    report_file_error(io, unit, status, stop, " Error : Read error on unit number ",
                      " Error : Read error : bad unit number (");
}

void report_rewind_error(command_io& io, int32_t unit, int32_t status, int stop) {
    report_file_error(io, unit, status, stop, " Error : Rewind error on unit number ",
                      " Error : Rewind error : bad unit number (");
}

void report_close_error(command_io& io, int32_t unit, int32_t status, int stop) {
    report_file_error(io, unit, status, stop, " Error : Close error on unit number ",
                      " Error : Close error : bad unit number (");
}

void write_open_failure_reason(command_io& io, int status) {
    if (status <= 0 || status >= io_bad_unit) return;
    errno = status;
    std::string error_text;
    get_last_error_text(error_text);
    if (trimmed_length(error_text) > 0) write_message(io, "   " + error_text.substr(0, 77));
}

void report_file_in_use(command_io& io, std::string_view name) {
    write_message(io, " error - cannot write over a file that this run reads");
    write_message(io, "   file=" + std::string(name.substr(0, 72)));
    report_input_error(io);
}

}  // namespace hf::run
