// Numbered units over real files.
#include "run/units/unit_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../input/command_text_fixture.h"

namespace hf::run {
namespace {

using testing_support::temp_text_file;

// Exercises unit_files on real files, a FIFO and standard input: opening by number, reading
// formatted lines, reading and writing direct and sequential records, and closing. Calls return a
// status, io_ok on success, and hand their data back through arguments, so ASSERT is used where
// later steps depend on the call. A unit must be opened before use, and its access and form decide
// which reads and writes it accepts. What becomes of the file at the close depends on how it was
// opened.
TEST(UnitFiles, FormattedLinesKeepEightyColumnsWithoutCarriageReturns) {
    const std::string long_line = std::string(80, 'x') + "yz";
    temp_text_file file("one\r\n\r\n" + long_line + "\r\n" + std::string(80, 'w') + "\r\nlast");
    unit_files units;
    ASSERT_EQ(units.open_named(20, file.path(), open_status::old_file), io_ok);
    std::string line;
    // The 82-character line loses its last two characters, and the 80-character line after it
    // shows that the dropped text does not spill into the next read. The last line has no line end
    // and still counts as a line.
    const std::string expected[] = {"one", "", std::string(80, 'x'), std::string(80, 'w'), "last"};
    for (const auto& e : expected) {
        ASSERT_EQ(units.read_line(20, line), io_ok);
        EXPECT_EQ(line, e);
    }
    // The end of the file is reported by the read after the last line, not together with it.
    EXPECT_EQ(units.read_line(20, line), io_end_of_file);
    ASSERT_EQ(units.rewind(20), io_ok);
    ASSERT_EQ(units.read_line(20, line), io_ok);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(units.inquire(20).name, file.path());  // no display name: the path
}

TEST(UnitFiles, TextPastColumnEightyIsToldApart) {
    // Only text past column 80 counts as cut: blanks, tabs and the carriage return of the line end
    // do not. Forty blanks followed by a semicolon do, so the whole rest of the line has to be
    // looked at.
    const struct {
        const char* what;
        std::string text;
        bool cut;
    } cases[] = {
        {"eighty columns", std::string(80, 'x') + "\n", false},
        {"blanks past 80", std::string(80, 'x') + " \t  \r\n", false},
        {"a carriage return in 81", std::string(80, 'x') + "\r\n", false},
        {"text in 81", std::string(80, 'x') + "y\n", true},
        {"text far out", std::string(80, 'x') + std::string(40, ' ') + ";\n", true},
        {"text in 81, last line", std::string(80, 'x') + "y", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_text_file file(c.text);
        unit_files units;
        ASSERT_EQ(units.open_input(20, file.path()), io_ok);
        std::string line;
        // Starting from the opposite of the expected value makes a read that never sets the flag
        // fail.
        bool cut = !c.cut;
        ASSERT_EQ(units.read_line(20, line, cut), io_ok);
        EXPECT_EQ(line, std::string(80, 'x'));
        EXPECT_EQ(cut, c.cut);
    }
}

TEST(UnitFiles, ACarriageReturnBeforeTextIsTold) {
    // A carriage return is bare only when text follows it. Several before the line feed, or one at
    // the end of the file, belong to the line end. The case of 90 columns shows that the search
    // goes on past the 80 that are kept.
    const struct {
        const char* what;
        std::string text;
        bool bare;
        bool line_feed;
    } cases[] = {
        {"CR LF", "a b\r\n", false, true},
        {"CR at the end of the file", "a b\r", false, false},
        {"CR CR LF", "a b\r\r\n", false, true},
        {"CR alone", "a b\rc d\r", true, false},
        {"CR alone past column 80", std::string(90, 'x') + "\ry\r", true, false},
        {"stray CR in an LF line", "c note\rmore\ninfo\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_text_file file(c.text);
        unit_files units;
        ASSERT_EQ(units.open_input(20, file.path()), io_ok);
        std::string line;
        line_read_flags flags;
        // Both flags start out wrong, so each has to be set by the read in either direction.
        flags.bare_carriage_return = !c.bare;
        flags.ended_by_line_feed = !c.line_feed;
        ASSERT_EQ(units.read_line(20, line, flags), io_ok);
        EXPECT_EQ(flags.bare_carriage_return, c.bare);
        EXPECT_EQ(flags.ended_by_line_feed, c.line_feed);
    }
}

TEST(UnitFiles, ALineWithoutEndIsGivenUp) {
    // One byte more than a line may have, not counting its line end.
    const std::string endless(max_formatted_line_bytes + 1, 'z');
    temp_text_file file("first\n" + endless + "\n");
    unit_files units;
    ASSERT_EQ(units.open_input(20, file.path()), io_ok);
    std::string line;
    ASSERT_EQ(units.read_line(20, line), io_ok);
    EXPECT_EQ(units.read_line(20, line), io_line_too_long);
    // The line that was given up still hands over its first 80 columns.
    EXPECT_EQ(line, std::string(80, 'z'));
    // Exactly at the limit without its line feed. The next read must then find the following line
    // at its start.
    temp_text_file longest(std::string(max_formatted_line_bytes, 'z') + "\nnext\n");
    ASSERT_EQ(units.open_input(21, longest.path()), io_ok);
    EXPECT_EQ(units.read_line(21, line), io_ok);  // at the limit: still a line
    ASSERT_EQ(units.read_line(21, line), io_ok);
    EXPECT_EQ(line, "next");
}

TEST(UnitFiles, InputOpensOnlyFilesAndFifos) {
    temp_text_file file("x\n");
    const struct {
        std::string path;
        int status;
    } cases[] = {
        {file.path(), io_ok},
        {file.path() + ".missing", io_file_missing},
        {"/tmp", EISDIR},
        {"/dev/zero", io_not_a_file},  // would be read without end
        {"/dev/null", io_not_a_file},
        {"", io_file_missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        unit_files units;
        EXPECT_EQ(units.open_input(20, c.path), c.status);
        // A refused open must leave the unit free.
        EXPECT_EQ(units.is_open(20), c.status == io_ok);
    }
}

// The bytes left of an input file go down as its lines are read; a unit
// that is not open has none to tell (nor has a FIFO, below).
TEST(UnitFiles, BytesLeftFollowTheReadPosition) {
    temp_text_file file("first\nsecond\n");
    unit_files units;
    EXPECT_EQ(units.bytes_left(20), -1);
    ASSERT_EQ(units.open_input(20, file.path()), io_ok);
    // The two lines take 6 and 7 bytes with their line feeds, 13 in all, so 7 are left after the
    // first.
    EXPECT_EQ(units.bytes_left(20), 13);
    std::string line;
    ASSERT_EQ(units.read_line(20, line), io_ok);
    EXPECT_EQ(units.bytes_left(20), 7);
    ASSERT_EQ(units.read_line(20, line), io_ok);
    EXPECT_EQ(units.bytes_left(20), 0);
}

// A FIFO written by another process: read-only, the reader sees the end of
// the data once the writer closes. An alarm ends the test if it hangs.
TEST(UnitFiles, AFifoEndsWhenItsWriterCloses) {
    // The temporary file serves only to give a path of its own, from which the name of the FIFO is
    // made.
    temp_text_file place("");
    const std::string fifo = place.path() + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        // Opening a FIFO for writing waits until a reader opens it, so the writer has to be a
        // process of its own. _exit does not flush stdio buffers, so fclose must come first, and
        // its result goes into the exit status.
        std::FILE* f = std::fopen(fifo.c_str(), "w");
        if (f != nullptr) std::fputs("one\ntwo\n", f);
        ::_exit(f != nullptr && std::fclose(f) == 0 ? 0 : 1);
    }
    ::alarm(20);
    unit_files units;
    ASSERT_EQ(units.open_input(20, fifo, "pipe"), io_ok);
    // A FIFO has no size, so there is no count to give.
    EXPECT_EQ(units.bytes_left(20), -1);
    std::string line;
    ASSERT_EQ(units.read_line(20, line), io_ok);
    EXPECT_EQ(line, "one");
    ASSERT_EQ(units.read_line(20, line), io_ok);
    EXPECT_EQ(line, "two");
    EXPECT_EQ(units.read_line(20, line), io_end_of_file);
    ::alarm(0);
    int status = 0;
    ::waitpid(writer, &status, 0);
    // Waiting for the child also clears it away. Its status 0 confirms that the text was written
    // and flushed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(units.close(20), io_ok);
    ::unlink(fifo.c_str());
}

TEST(UnitFiles, StandardInputStaysOpenAfterItsUnit) {
    unit_files units;
    ASSERT_EQ(units.open_standard_input(12, "standard input"), io_ok);
    EXPECT_EQ(units.display_name(12), "standard input");
    EXPECT_EQ(units.close(12), io_ok);
    // fcntl gives -1 for a closed descriptor, so this shows that closing the unit left the process
    // its standard input.
    EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1);
    EXPECT_EQ(std::ferror(stdin), 0);
}

TEST(UnitFiles, OpenStatusesAndBadUnitsAreRefused) {
    temp_text_file file("x\n");
    unit_files units;
    EXPECT_EQ(units.open_named(20, file.path() + ".missing", open_status::old_file), io_file_missing);
    EXPECT_EQ(units.open_named(20, file.path(), open_status::new_file), io_file_exists);
    // Units run from 1 to 100, so 0 and 101 are the nearest numbers outside.
    EXPECT_EQ(units.open_named(0, file.path(), open_status::old_file), io_bad_unit);
    EXPECT_EQ(units.open_named(101, file.path(), open_status::old_file), io_bad_unit);
    EXPECT_EQ(units.open_named(20, "/tmp", open_status::old_file), EISDIR);
    ASSERT_EQ(units.open_named(20, file.path(), open_status::old_file, "shown"), io_ok);
    // The refused second open must not disturb the first: the unit still shows its display name
    // afterwards.
    EXPECT_EQ(units.open_named(20, file.path(), open_status::old_file), io_already_open);
    EXPECT_EQ(units.display_name(20), "shown");
    std::string line;
    EXPECT_EQ(units.read_line(21, line), io_not_open);
    // exists tells whether the number is a valid unit, and opened whether a file is on it. Unit
    // 101 fails the first, unit 21 only the second.
    EXPECT_FALSE(units.inquire(101).exists);
    EXPECT_TRUE(units.inquire(21).exists);
    EXPECT_FALSE(units.inquire(21).opened);
}

TEST(UnitFiles, DirectRecordsReadBackInAnyOrder) {
    unit_files units;
    // The record length is in bytes: 40 bytes hold the ten words of the arrays below.
    ASSERT_EQ(units.open_scratch(9, unit_form::unformatted, unit_access::direct, 40), io_ok);
    std::array<int32_t, 10> record{};
    for (int n = 1; n <= 5; ++n) {
        record.fill(n * 100);
        ASSERT_EQ(units.write_record_words(9, n, record), io_ok);
    }
    record.fill(-7);
    // Rewriting a record in the middle must leave its neighbours as they were, which the reads out
    // of order check.
    ASSERT_EQ(units.write_record_words(9, 2, record), io_ok);  // rewrite record 2
    std::array<int32_t, 10> back{};
    const int order[] = {5, 2, 1, 3, 4};
    for (int n : order) {
        SCOPED_TRACE(n);
        ASSERT_EQ(units.read_record_words(9, n, back), io_ok);
        // The last word is compared, as a record read only in part would leave it wrong.
        EXPECT_EQ(back[9], n == 2 ? -7 : n * 100);
    }
    // Three words take 12 of the 40 bytes. The next record must still be found at its own place
    // and not where the short read stopped.
    std::array<int32_t, 3> part{};
    ASSERT_EQ(units.read_record_words(9, 3, part), io_ok);  // a short read of a record
    EXPECT_EQ(part[0], 300);
    ASSERT_EQ(units.read_record_words(9, 4, part), io_ok);  // then the next record
    EXPECT_EQ(part[0], 400);
    // Five records were written, so 6 is a proper number without a record, while 0 is no record
    // number at all. The two have different statuses.
    EXPECT_EQ(units.read_record_words(9, 6, back), io_no_such_record);
    EXPECT_EQ(units.read_record_words(9, 0, back), io_bad_record);
    // Eleven words are 44 bytes, more than the record holds, and the write is refused rather than
    // cut.
    std::array<int32_t, 11> too_long{};
    EXPECT_EQ(units.write_record_words(9, 1, too_long), io_bad_record);
    const unit_inquiry q = units.inquire(9);
    EXPECT_EQ(q.access, "DIRECT");
    EXPECT_EQ(q.form, "UNFORMATTED");
    EXPECT_EQ(q.record_length, 40);
    EXPECT_EQ(units.open_scratch(10, unit_form::unformatted, unit_access::direct, 0), io_bad_record);
}

TEST(UnitFiles, NamedDirectFilesKeepTheirRecords) {
    temp_text_file file("");
    {
        unit_files units;
        open_request request;
        request.path = file.path();
        request.access = unit_access::direct;
        request.record_length = 8;
        ASSERT_EQ(units.open_named(47, request), io_ok);
        const std::string_view a = "record 1", b = "second";
        // Record 2 is written before record 1 exists, and with 6 of its 8 bytes.
        ASSERT_EQ(units.write_record(47, 2, std::as_bytes(std::span(b))), io_ok);
        ASSERT_EQ(units.write_record(47, 1, std::as_bytes(std::span(a))), io_ok);
        ASSERT_EQ(units.close(47), io_ok);
        request.access = unit_access::sequential;
        // Opened again as a text file, the unit shows the raw bytes: the records follow each other
        // without marks or line ends, and the short one is filled up with two zero bytes.
        EXPECT_EQ(units.open_named(47, file.path(), open_status::old_file), io_ok);
        std::string line;
        ASSERT_EQ(units.read_line(47, line), io_ok);
        EXPECT_EQ(line, std::string("record 1second") + std::string(2, '\0'));
    }
    unit_files units;
    // The record length is left at its default here, which direct access does not accept.
    open_request bad;
    bad.path = file.path();
    bad.access = unit_access::direct;
    EXPECT_EQ(units.open_named(47, bad), io_bad_record);  // direct access needs a record length
}

TEST(UnitFiles, SequentialRecordsKeepTheirLengths) {
    unit_files units;
    ASSERT_EQ(units.open_scratch(17, unit_form::unformatted, unit_access::sequential), io_ok);
    const std::array<int32_t, 4> a{1, 2, 3, 4};
    const std::array<int32_t, 2> b{5, 6};
    ASSERT_EQ(units.write_sequential_record(17, std::as_bytes(std::span(a))), io_ok);
    ASSERT_EQ(units.write_sequential_record(17, std::as_bytes(std::span(b))), io_ok);
    ASSERT_EQ(units.rewind(17), io_ok);
    // Room for 8 of the 16 bytes of the first record.
    std::array<int32_t, 2> first{};
    int64_t length = 0;
    ASSERT_EQ(units.read_sequential_record(17, std::as_writable_bytes(std::span(first)), length), io_ok);
    // The length reported is that of the whole record, not of the part that was copied, so a
    // caller can tell that its buffer was too small.
    EXPECT_EQ(length, 16);  // the rest of the record is skipped
    EXPECT_EQ(first[1], 2);
    // This asks for 12 bytes of a record of 8. The status says short, yet the data that exist are
    // delivered, and the 6 shows that the read began at the second record.
    std::array<int32_t, 3> second{};
    EXPECT_EQ(units.read_sequential_record(17, std::as_writable_bytes(std::span(second)), length),
              io_short_record);
    EXPECT_EQ(second[1], 6);
    EXPECT_EQ(units.read_sequential_record(17, std::as_writable_bytes(std::span(second)), length),
              io_end_of_file);
    std::string line;
    // Reading lines needs a formatted unit, and a scratch file opened as unformatted is refused.
    EXPECT_EQ(units.read_line(17, line), io_wrong_mode);
}

TEST(UnitFiles, SequentialWriteAfterRewindIsTheLastRecord) {
    unit_files units;
    ASSERT_EQ(units.open_scratch(17, unit_form::unformatted, unit_access::sequential), io_ok);
    const std::array<int32_t, 2> a{1, 2};
    const std::array<int32_t, 1> b{9};
    // Three records are written so that two old ones would still lie behind the new one after the
    // rewind.
    for (int n = 0; n < 3; ++n) ASSERT_EQ(units.write_sequential_record(17, std::as_bytes(std::span(a))), io_ok);
    ASSERT_EQ(units.rewind(17), io_ok);
    ASSERT_EQ(units.write_sequential_record(17, std::as_bytes(std::span(b))), io_ok);
    ASSERT_EQ(units.rewind(17), io_ok);
    std::array<int32_t, 1> read{};
    int64_t length = 0;
    ASSERT_EQ(units.read_sequential_record(17, std::as_writable_bytes(std::span(read)), length), io_ok);
    EXPECT_EQ(read[0], 9);
    // A write ends the file at the record written, so the older records can no longer be read.
    EXPECT_EQ(units.read_sequential_record(17, std::as_writable_bytes(std::span(read)), length), io_end_of_file);
}

TEST(UnitFiles, NamedFilesAreKeptTemporaryCopiesRemoved) {
    temp_text_file kept("a\n");
    temp_text_file copy("b\n");
    unit_files units;
    ASSERT_EQ(units.open_named(30, kept.path(), open_status::old_file), io_ok);
    ASSERT_EQ(units.open_named(31, copy.path(), open_status::old_file, "store name", true), io_ok);
    // The copy has no name from its open on, so a killed process leaves none.
    EXPECT_EQ(std::fopen(copy.path().c_str(), "r"), nullptr);
    std::string line;
    // An open file can still be read after its name is gone, as the system keeps the data until
    // the last descriptor is closed.
    ASSERT_EQ(units.read_line(31, line), io_ok);
    EXPECT_EQ(line, "b");
    temp_text_file input_copy("c\n");
    // open_input takes the same mark for a temporary copy, and the name goes at the open here as
    // well.
    ASSERT_EQ(units.open_input(32, input_copy.path(), "store name", true), io_ok);
    EXPECT_EQ(std::fopen(input_copy.path().c_str(), "r"), nullptr);
    EXPECT_TRUE(units.is_temporary_copy(32));
    EXPECT_EQ(units.close(32, close_disposition::keep), io_ok);
    // For a plain named file the choice by kind means that it is kept, which the fopen below
    // confirms.
    EXPECT_EQ(units.close(30, close_disposition::by_kind), io_ok);
    EXPECT_EQ(units.close(31, close_disposition::keep), io_ok);  // a copy always goes
    EXPECT_EQ(std::fopen(copy.path().c_str(), "r"), nullptr);
    std::FILE* f = std::fopen(kept.path().c_str(), "r");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) std::fclose(f);
    // The unit was closed above, so a second close is reported and not passed over.
    EXPECT_EQ(units.close(30), io_not_open);
}

TEST(UnitFiles, DataLinesKeepTheColumnsAsked) {
    temp_text_file file(std::string(200, 'a') + "\r\n" + std::string(128, 'b') + "\r\n");
    unit_files units;
    ASSERT_EQ(units.open_input(20, file.path()), io_ok);
    std::string line;
    bool cut = false;
    // The last argument sets the columns to keep, 128 here in place of 80. The first line has 200,
    // so 72 characters are dropped and cut is set.
    ASSERT_EQ(units.read_line(20, line, cut, 128), io_ok);
    EXPECT_EQ(line, std::string(128, 'a'));
    EXPECT_TRUE(cut);
    ASSERT_EQ(units.read_line(20, line, cut, 128), io_ok);
    EXPECT_EQ(line, std::string(128, 'b'));  // the carriage return past them is no text
    EXPECT_FALSE(cut);
}

}  // namespace
}  // namespace hf::run
