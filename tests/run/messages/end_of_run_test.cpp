// End of a run and the file error reports.
#include "run/messages/end_of_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "../input/command_text_fixture.h"
#include "run/input/keyword_reader.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/units/unit_files.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using testing_support::temp_text_file;

// Ends runs and reports unit errors on a real command_io, then compares the printed text, the
// hooks called and the files left on disk. A test sets the counts or opens units first and starts
// captured_output just before the calls it checks, so that only their text is compared. end_run
// reads the message counts, closes the units and settles the exit status, while the report
// functions describe a unit and end the run only when asked to. The helper here asks the system
// whether a path still has a name, independently of the unit table.
bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

TEST(EndOfRun, PrintsTheSummaryLines) {
    struct summary_case {
        int code, errors, warnings;
        std::string_view expected;
    };
    // Counts stand right-aligned in eight columns. The output file line is printed even at 0,
    // while an error or warning line appears only for a count above 0. Code 1 closes with the
    // normal line, code 2 with the error line and code 3 with neither.
    const summary_case cases[] = {
        {1, 0, 0, "       0 OUTPUT FILE(S) WRITTEN\n  NORMAL TERMINATION\n"},
        {2, 3, 0, "       0 OUTPUT FILE(S) WRITTEN\n       3 ERROR(S)\n  ERROR TERMINATION\n"},
        {1, 0, 12, "       0 OUTPUT FILE(S) WRITTEN\n      12 WARNING(S)\n  NORMAL TERMINATION\n"},
        {3, 1, 1, "       0 OUTPUT FILE(S) WRITTEN\n       1 ERROR(S)\n       1 WARNING(S)\n"},
        // A normal end after a counted error closes as the count says.
        {1, 1, 2, "       0 OUTPUT FILE(S) WRITTEN\n       1 ERROR(S)\n       2 WARNING(S)\n  ERROR TERMINATION\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        command_io io;
        io.messages.error_count = c.errors;
        io.messages.warning_count = c.warnings;
        // Neither status is -1, so a hook that was not called shows up as a mismatch.
        int reported = -1;
        io.hooks.on_run_end = [&](int status) { reported = status; };
        captured_output out;
        end_run(io, c.code);
        EXPECT_EQ(out.text(), c.expected);
        EXPECT_TRUE(io.run_ended);
        // Warnings do not spoil the status: code 1 with 12 warnings gives 0, while code 1 with one
        // counted error gives 1.
        const int status = c.code == 1 && c.errors == 0 ? 0 : 1;
        EXPECT_EQ(reported, status);
        EXPECT_EQ(io.exit_status, status);
    }
}

TEST(EndOfRun, SecondCallPrintsTheSummaryAgain) {
    command_io io;
    captured_output out;
    end_run(io, 1);
    // The run_ended flag set by the first call does not silence the second, so a caller that wants
    // one summary has to call once.
    end_run(io, 1);
    const std::string once = "       0 OUTPUT FILE(S) WRITTEN\n  NORMAL TERMINATION\n";
    EXPECT_EQ(out.text(), once + once);
}

TEST(EndOfRun, DeletesOnlyATemporaryCopyOfTheCommandFile) {
    // Both files hold the same text, so the contents cannot decide which one goes. What decides is
    // how the unit was opened.
    temp_text_file user_file("end\n");
    temp_text_file store_copy("end\n");
    {
        command_io io;
        // A display name alone does not make the file a temporary copy, so the unit is closed and
        // the file stays.
        ASSERT_EQ(io.units.open_named(12, user_file.path(), open_status::old_file, "mine.hf"), io_ok);
        captured_output out;
        end_run(io, 1);
        EXPECT_FALSE(io.units.is_open(12));
        EXPECT_TRUE(file_exists(user_file.path()));
    }
    {
        temp_text_file on_scratch_unit("data\n");  // a user's file on a unit of the scratch files
        command_io io;
        // Cleaning up goes by the way a unit was opened and not by its number, or this file would
        // be lost.
        ASSERT_EQ(io.units.open_named(10, on_scratch_unit.path(), open_status::old_file), io_ok);
        captured_output out;
        end_run(io, 1);
        EXPECT_FALSE(io.units.is_open(10));
        EXPECT_TRUE(file_exists(on_scratch_unit.path()));
    }
    {
        command_io io;
        // The last argument marks the file as a temporary copy. Such a file loses its name when it
        // is opened and lives on only through the unit.
        ASSERT_EQ(io.units.open_named(12, store_copy.path(), open_status::old_file, "demo1", true), io_ok);
        EXPECT_TRUE(io.units.is_temporary_copy(12));
        // Scratch units of both access kinds are left open on purpose, to see that the end of the
        // run closes them too.
        ASSERT_EQ(io.units.open_scratch(87, unit_form::unformatted, unit_access::sequential), io_ok);
        ASSERT_EQ(io.units.open_scratch(9, unit_form::unformatted, unit_access::direct, 40), io_ok);
        captured_output out;
        // Code 2 is used here, as the cleaning up is due after an error just as after a normal
        // end.
        end_run(io, 2);
        EXPECT_FALSE(file_exists(store_copy.path()));
        EXPECT_FALSE(io.units.is_open(87));
        EXPECT_FALSE(io.units.is_open(9));
    }
}

// Every end of a run, with windows or without, removes the store files its
// dialogue store emptied, also one still open on the store's unit.
TEST(EndOfRun, RemovesEmptiedDialogueStoreFiles) {
    const std::string emptied = "     0     1     0     0     0     0     0     0     0    ";
    for (const int32_t windows : {0, 1}) {
        SCOPED_TRACE(windows);
        temp_text_file stow(emptied);
        command_io io;
        io.windows_enabled = windows;
        io.store_files.name = stow.path();
        io.store_files.name.back() = '1';
        // The path comes from store_file_name and not from the string set above, so the test
        // follows whatever name the store forms for number 1. The prepared file is then moved to
        // that path.
        const std::string path = store_file_name(io.store_files, 1);
        ASSERT_EQ(std::rename(stow.path().c_str(), path.c_str()), 0);
        // end_run is given no path, so the use of store file 1 has to be noted in io.store_files
        // before the run ends.
        note_store_file_used(io.store_files, 1);
        open_request request;
        request.path = path;
        request.status = open_status::old_file;
        request.access = unit_access::direct;
        // Direct access is refused without a record length.
        request.record_length = store_record_length;
        ASSERT_EQ(io.units.open_named(unit_number(run_unit::dialogue_store), request), io_ok);
        captured_output out;
        end_run(io, 1);
        EXPECT_FALSE(file_exists(path));
        EXPECT_FALSE(io.units.is_open(unit_number(run_unit::dialogue_store)));
    }
}

TEST(EndOfRun, WindowsOnErrorEndStopsNormalEndReturns) {
    command_io io;
    io.windows_enabled = 1;
    int exit_code = -1;
    int window_ends = 0;
    // This hook returns, unlike a real exit, which lets the test go on and end the same run a
    // second time.
    io.hooks.fatal_exit = [&](int code, std::string_view) { exit_code = code; };
    io.hooks.end_window_interface = [&] { ++window_ends; };
    // Any call of this hook fails the test by itself, for the error end and the normal end alike.
    io.hooks.on_run_end = [&](int) { ADD_FAILURE() << "on_run_end is for runs without windows"; };
    captured_output out;
    end_run(io, 2);
    // Code 2 reaches the hook as exit code 1, and the window interface is not ended on this path.
    EXPECT_EQ(exit_code, 1);
    EXPECT_EQ(window_ends, 0);
    end_run(io, 1);
    EXPECT_EQ(window_ends, 1);
}

// The box that ends a windowed run on an error is handed the error's lines:
// the last error message and, for a command file, its line and text.
TEST(EndOfRun, WindowsOnErrorEndHandsTheLastErrorToTheBox) {
    struct box_case {
        std::string_view name, file;
        std::vector<std::string> typed;
        std::string_view expected;
    };
    const box_case cases[] = {
        {"file", "c first line\n   xyz 1\n", {},
         " error - keyword xyz is not a recognized command\nline 2 of case.hf: xyz 1"},
        {"typed", "", {"xyz 1"}, " error - keyword xyz is not a recognized command"},
    };
    for (const box_case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::command_run run(std::string(c.file), c.typed);
        run.io.windows_enabled = 1;
        // A start value that no case expects tells a missing call from an empty reason.
        std::string reason = "(none)";
        run.io.hooks.fatal_exit = [&](int, std::string_view r) { reason = r; };
        captured_output out;
        std::string keyword;
        // Reading the keyword first gives the report a current line and position to refer to.
        ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
        write_message(run.io, " error - earlier, replaced by the next");
        locate_input_error(run.io);
        write_message(run.io, " error - keyword xyz is not a recognized command");
        // Written last, so that keeping simply the latest message would hand over the wrong text.
        write_message(run.io, " warning - not an error: kept out");
        // For commands from a file report_input_error ends the run itself. At the console it only
        // shows the caret and lets the run go on, so the typed case has to call end_run.
        if (run.io.reads_from_file()) {
            report_input_error(run.io);
        } else {
            end_run(run.io, 2);
        }
        EXPECT_EQ(reason, c.expected);
    }
}

TEST(FileErrorReports, DescribeWhatIsKnownOfTheUnit) {
    command_io io;
    temp_text_file named("x\n");
    ASSERT_EQ(io.units.open_named(21, named.path(), open_status::old_file, "data.txt"), io_ok);
    ASSERT_EQ(io.units.open_scratch(22, unit_form::unformatted, unit_access::direct, 68), io_ok);
    // 17 words of 4 bytes fill the record length of 68 exactly. Writing record 3 then makes 4 the
    // next record in the reports below.
    const std::array<int32_t, 17> words{};
    ASSERT_EQ(io.units.write_record_words(22, 3, words), io_ok);

    // A status that is an error number is described by itself; any other
    // by the last error, when there is one.
    errno = 0;
    captured_output out;
    report_write_error(io, 30, io_not_open, 0);  // never opened
    report_read_error(io, 200, -1, 0);           // outside the units
    report_rewind_error(io, 21, EIO, 0);         // sequential
    report_close_error(io, 22, io_bad_record, 0);  // direct
    report_write_error(io, 22, ENOSPC, 0);       // a full disk, errno long since cleared
    errno = EACCES;
    report_read_error(io, 21, -1, 0);            // the last error
    // Statuses 10002 and 10006 are not system error numbers and errno is 0 at that point, so those
    // reports carry no reason. EIO and ENOSPC bring their own text. A unit number out of range
    // gives one line only, a scratch file has an empty name, and recl and nextrec appear for
    // direct access alone.
    EXPECT_EQ(out.text(),
              " Error : Write error on unit number  30 (iostat=   10002)\n"
              "   Unopened file\n"
              " Error : Read error : bad unit number (     200) (iostat=      -1)\n"
              " Error : Rewind error on unit number  21 (iostat=       5)\n"
              "   file=data.txt\n"
              "   access=SEQUENTIAL, form=FORMATTED\n"
              "   Input/output error\n"
              " Error : Close error on unit number  22 (iostat=   10006)\n"
              "   file=\n"
              "   access=DIRECT    , form=UNFORMATTED, recl=  68, nextrec=       4\n"
              " Error : Write error on unit number  22 (iostat=      28)\n"
              "   file=\n"
              "   access=DIRECT    , form=UNFORMATTED, recl=  68, nextrec=       4\n"
              "   No space left on device\n"
              " Error : Read error on unit number  21 (iostat=      -1)\n"
              "   file=data.txt\n"
              "   access=SEQUENTIAL, form=FORMATTED\n"
              "   Permission denied\n");
    // The reports say Error but do not raise the count, and with 0 as the last argument they leave
    // the run going.
    EXPECT_EQ(io.messages.error_count, 0);
    EXPECT_FALSE(io.run_ended);
}

TEST(FileErrorReports, BadUnitLineNamesTheOperation) {
    using report = void (*)(command_io&, int32_t, int32_t, int);
    // The four functions share one signature, so a table of pointers can run them through the same
    // check.
    const struct {
        report call;
        std::string_view line;
    } cases[] = {
        {report_write_error, " Error : Write error : bad unit number (     101) (iostat=   10001)\n"},
        {report_read_error, " Error : Read error : bad unit number (     101) (iostat=   10001)\n"},
        {report_rewind_error, " Error : Rewind error : bad unit number (     101) (iostat=   10001)\n"},
        {report_close_error, " Error : Close error : bad unit number (     101) (iostat=   10001)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        command_io io;
        errno = 0;
        captured_output out;
        // Unit 101 is the first number past the valid range of 1 to 100, so there is no unit to
        // describe after the first line.
        c.call(io, 101, io_bad_unit, 0);
        EXPECT_EQ(out.text(), c.line);
    }
}

TEST(FileErrorReports, AnOpenFailureNamesTheFileAndTheReason) {
    struct open_case {
        std::string name;
        int status;
        std::string line;
    };
    // The name has 6 + 60 + 9 = 75 characters. With 3 blanks before it and 19 characters of reason
    // the line would need 97, so the name is cut from the front: 6 + 46 + 9 + 19 = 80.
    const std::string long_name = "/data/" + std::string(60, 'd') + "/deck.bdf";
    // A status may be one of the unit files' own codes or a system error number, and both have to
    // give a reason.
    const open_case cases[] = {
        {"deck.bdf", io_file_missing, "   deck.bdf: No such file or directory"},
        {"home", EISDIR, "   home: Is a directory"},
        {"/dev/null", io_not_a_file, "   /dev/null: Not a regular file"},
        {"locked.neu", EACCES, "   locked.neu: Permission denied"},
        // A long name keeps its end and the whole reason, in 80 columns.
        {long_name, EACCES, "   ..." + std::string(46, 'd') + "/deck.bdf: Permission denied"},
    };
    for (const open_case& c : cases) {
        SCOPED_TRACE(c.line);
        errno = ENOSPC;  // the reason is the status's, whatever the last error
        EXPECT_EQ(open_failure_line(c.name, c.status), c.line);
        EXPECT_LE(open_failure_line(c.name, c.status).size(), 80u);
    }
    // Unlike the line functions, this one adds no indent.
    EXPECT_EQ(name_and_reason("/no/such/folder", ENOENT), "/no/such/folder: No such file or directory");
    // The name alone, cut the same way.
    EXPECT_EQ(file_name_line("out.geo"), "   out.geo");
    // The name has 95 characters. Without a reason to fit in, 74 of them remain after the blanks
    // and dots: 6 + 66 + 8 = 80.
    EXPECT_EQ(file_name_line("/grids/" + std::string(80, 'g') + "/out.geo"),
              "   ..." + std::string(66, 'g') + "/out.geo");
}

TEST(FileErrorReports, StopEndsTheRun) {
    command_io io;
    captured_output out;
    // The last argument 1 asks for a stop, so the report goes on to end the run.
    report_read_error(io, 40, 5, 1);
    EXPECT_TRUE(io.run_ended);
    EXPECT_NE(out.text().find("  ERROR TERMINATION\n"), std::string::npos);
}

}  // namespace
}  // namespace hf::run
