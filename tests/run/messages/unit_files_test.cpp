// Numbered units over real files.
#include "run/units/unit_files.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../input/command_text_fixture.h"

namespace hf::run {
namespace {

using testing_support::temp_text_file;

TEST(UnitFiles, FormattedLinesKeepEightyColumnsWithoutCarriageReturns) {
    const std::string long_line = std::string(80, 'x') + "yz";
    temp_text_file file("one\r\n\r\n" + long_line + "\r\n" + std::string(80, 'w') + "\r\nlast");
    unit_files units;
    ASSERT_EQ(units.open_named(20, file.path(), open_status::old_file), io_ok);
    std::string line;
    const std::string expected[] = {"one", "", std::string(80, 'x'), std::string(80, 'w'), "last"};
    for (const auto& e : expected) {
        ASSERT_EQ(units.read_line(20, line), io_ok);
        EXPECT_EQ(line, e);
    }
    EXPECT_EQ(units.read_line(20, line), io_end_of_file);
    ASSERT_EQ(units.rewind(20), io_ok);
    ASSERT_EQ(units.read_line(20, line), io_ok);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(units.inquire(20).name, file.path());  // no display name: the path
}

TEST(UnitFiles, OpenStatusesAndBadUnitsAreRefused) {
    temp_text_file file("x\n");
    unit_files units;
    EXPECT_EQ(units.open_named(20, file.path() + ".missing", open_status::old_file), io_file_missing);
    EXPECT_EQ(units.open_named(20, file.path(), open_status::new_file), io_file_exists);
    EXPECT_EQ(units.open_named(0, file.path(), open_status::old_file), io_bad_unit);
    EXPECT_EQ(units.open_named(101, file.path(), open_status::old_file), io_bad_unit);
    EXPECT_EQ(units.open_named(20, "/tmp", open_status::old_file), EISDIR);
    ASSERT_EQ(units.open_named(20, file.path(), open_status::old_file, "shown"), io_ok);
    EXPECT_EQ(units.open_named(20, file.path(), open_status::old_file), io_already_open);
    EXPECT_EQ(units.display_name(20), "shown");
    std::string line;
    EXPECT_EQ(units.read_line(21, line), io_not_open);
    EXPECT_FALSE(units.inquire(101).exists);
    EXPECT_TRUE(units.inquire(21).exists);
    EXPECT_FALSE(units.inquire(21).opened);
}

TEST(UnitFiles, DirectRecordsReadBackInAnyOrder) {
    unit_files units;
    ASSERT_EQ(units.open_scratch(9, unit_form::unformatted, unit_access::direct, 40), io_ok);
    std::array<int32_t, 10> record{};
    for (int n = 1; n <= 5; ++n) {
        record.fill(n * 100);
        ASSERT_EQ(units.write_record_words(9, n, record), io_ok);
    }
    record.fill(-7);
    ASSERT_EQ(units.write_record_words(9, 2, record), io_ok);  // rewrite record 2
    std::array<int32_t, 10> back{};
    const int order[] = {5, 2, 1, 3, 4};
    for (int n : order) {
        SCOPED_TRACE(n);
        ASSERT_EQ(units.read_record_words(9, n, back), io_ok);
        EXPECT_EQ(back[9], n == 2 ? -7 : n * 100);
    }
    std::array<int32_t, 3> part{};
    ASSERT_EQ(units.read_record_words(9, 3, part), io_ok);  // a short read of a record
    EXPECT_EQ(part[0], 300);
    ASSERT_EQ(units.read_record_words(9, 4, part), io_ok);  // then the next record
    EXPECT_EQ(part[0], 400);
    EXPECT_EQ(units.read_record_words(9, 6, back), io_no_such_record);
    EXPECT_EQ(units.read_record_words(9, 0, back), io_bad_record);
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
        ASSERT_EQ(units.write_record(47, 2, std::as_bytes(std::span(b))), io_ok);
        ASSERT_EQ(units.write_record(47, 1, std::as_bytes(std::span(a))), io_ok);
        ASSERT_EQ(units.close(47), io_ok);
        request.access = unit_access::sequential;
        EXPECT_EQ(units.open_named(47, file.path(), open_status::old_file), io_ok);
        std::string line;
        ASSERT_EQ(units.read_line(47, line), io_ok);
        EXPECT_EQ(line, std::string("record 1second") + std::string(2, '\0'));
    }
    unit_files units;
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
    std::array<int32_t, 2> first{};
    int64_t length = 0;
    ASSERT_EQ(units.read_sequential_record(17, std::as_writable_bytes(std::span(first)), length), io_ok);
    EXPECT_EQ(length, 16);  // the rest of the record is skipped
    EXPECT_EQ(first[1], 2);
    std::array<int32_t, 3> second{};
    EXPECT_EQ(units.read_sequential_record(17, std::as_writable_bytes(std::span(second)), length),
              io_short_record);
    EXPECT_EQ(second[1], 6);
    EXPECT_EQ(units.read_sequential_record(17, std::as_writable_bytes(std::span(second)), length),
              io_end_of_file);
    std::string line;
    EXPECT_EQ(units.read_line(17, line), io_wrong_mode);
}

TEST(UnitFiles, SequentialWriteAfterRewindIsTheLastRecord) {
    unit_files units;
    ASSERT_EQ(units.open_scratch(17, unit_form::unformatted, unit_access::sequential), io_ok);
    const std::array<int32_t, 2> a{1, 2};
    const std::array<int32_t, 1> b{9};
    for (int n = 0; n < 3; ++n) ASSERT_EQ(units.write_sequential_record(17, std::as_bytes(std::span(a))), io_ok);
    ASSERT_EQ(units.rewind(17), io_ok);
    ASSERT_EQ(units.write_sequential_record(17, std::as_bytes(std::span(b))), io_ok);
    ASSERT_EQ(units.rewind(17), io_ok);
    std::array<int32_t, 1> read{};
    int64_t length = 0;
    ASSERT_EQ(units.read_sequential_record(17, std::as_writable_bytes(std::span(read)), length), io_ok);
    EXPECT_EQ(read[0], 9);
    EXPECT_EQ(units.read_sequential_record(17, std::as_writable_bytes(std::span(read)), length), io_end_of_file);
}

TEST(UnitFiles, NamedFilesAreKeptTemporaryCopiesRemoved) {
    temp_text_file kept("a\n");
    temp_text_file copy("b\n");
    unit_files units;
    ASSERT_EQ(units.open_named(30, kept.path(), open_status::old_file), io_ok);
    ASSERT_EQ(units.open_named(31, copy.path(), open_status::old_file, "store name", true), io_ok);
    EXPECT_EQ(units.close(30, close_disposition::by_kind), io_ok);
    EXPECT_EQ(units.close(31, close_disposition::keep), io_ok);  // a copy always goes
    EXPECT_EQ(std::fopen(copy.path().c_str(), "r"), nullptr);
    std::FILE* f = std::fopen(kept.path().c_str(), "r");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) std::fclose(f);
    EXPECT_EQ(units.close(30), io_not_open);
}

}  // namespace
}  // namespace hf::run
