// End of a run: closing the run's units, the summary lines and the way out.
#include "run/messages/end_of_run.h"

#include <string>

#include "platform/program_entry.h"
#include "run/input/include_files.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/units/dialogue_store_files.h"

namespace hf::run {

namespace {

// The units of a run in the order they are closed. Scratch files and
// temporary copies (the command file copied out of the demonstration store,
// for one) are deleted; a file opened under its own name is always kept, even
// on the units whose files are normally scratch files: a user's file opened on
// a free unit must never be lost with the run.
constexpr run_unit units_to_close[] = {
    run_unit::iges_cache,
    run_unit::nurbs_knots,
    run_unit::nurbs_points,
    run_unit::point_file,
    run_unit::shell_records,
    run_unit::element_records,
    run_unit::unit_10,
    run_unit::quadratic_shell_records,
    run_unit::beam_records,
    run_unit::quadratic_element_records,
    run_unit::part_snapshots,
    run_unit::boundary_records,
    run_unit::command_file,
    run_unit::interface_records,
    run_unit::scratch_a,
    run_unit::scratch_b,
    run_unit::scratch_c,
    run_unit::dialogue_text,
};

void print_summary_line(command_io& io, const std::string& text) {
    // Write errors of the summary are ignored.
    (void)io.units.write_line(io.output_unit, text);
}

}  // namespace

void end_run(command_io& io, int code) {
    // A named output file that nothing wrote is said before the counts. It
    // is the run's warning, not a typed command's: counted also when the
    // command file has already handed input to the console. A failed write
    // has been said by its error.
    if (!io.output_file_name.empty() && io.output_files_written == 0 && !io.output_write_failed) {
        const bool counted = io.reads_from_file();
        write_message(io, " warning - output file " + io.output_file_name + " was not written");
        if (!counted && io.messages.quiet_flag != 1) ++io.messages.warning_count;
    }

    // INCLUDE files are closed in every case: nothing is read after the end,
    // and their units would otherwise stay claimed for the process.
    close_include_files(io);

    // Before the units close: a store file still open on its unit is read there.
    clean_up_store_files(io.units, io.store_files);

    for (const run_unit u : units_to_close) {
        if (io.units.is_open(unit_number(u))) (void)io.units.close(unit_number(u), close_disposition::by_kind);
    }
    // The files the run read are its own no longer.
    io.units.release_held_inputs();

    print_summary_line(io, "  " + format_integer(io.output_files_written, 6) + " OUTPUT FILE(S) WRITTEN");
    if (io.messages.error_count > 0) {
        print_summary_line(io, "  " + format_integer(io.messages.error_count, 6) + " ERROR(S)");
    }
    if (io.messages.warning_count > 0) {
        print_summary_line(io, "  " + format_integer(io.messages.warning_count, 6) + " WARNING(S)");
    }
    // The closing line agrees with the count: a run that went to its end
    // after counting an error ends with an error termination too, as its
    // exit status says.
    if (code == end_error || (code == end_normal && io.messages.error_count > 0)) {
        print_summary_line(io, "  ERROR TERMINATION");
    } else if (code == end_normal) {
        print_summary_line(io, "  NORMAL TERMINATION");
    }
    (void)io.units.flush(io.output_unit);

    io.run_ended = true;
    // A run that counted an error fails also when it ends normally, so that
    // a script sees what the transcript says.
    io.exit_status = code == end_normal && io.messages.error_count == 0 ? 0 : 1;

    if (io.windows_enabled == 1 && code != end_normal) {
        // The box that ends the run shows the error beside its advice: with
        // a command file the command window has not opened yet.
        std::string reason = io.messages.last_error;
        if (!io.messages.last_error_place.empty()) reason += "\n" + io.messages.last_error_place;
        if (io.hooks.fatal_exit) {
            io.hooks.fatal_exit(code - 1, reason);
        } else {
            platform::fatal_exit(code - 1, reason);
        }
        return;
    }
    if (io.hooks.end_window_interface) io.hooks.end_window_interface();
    if (io.windows_enabled == 0 && io.hooks.on_run_end) io.hooks.on_run_end(io.exit_status);
}

}  // namespace hf::run
