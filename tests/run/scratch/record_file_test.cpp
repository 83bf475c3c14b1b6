// Record files over a real scratch unit: a script of appends, reads, rewinds
// and rewrites against the count, the cursor, the caller's record and the
// words left on the unit; a failed write, and a read that fails writing;
// two files kept apart.
#include "run/scratch/record_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <memory>

#include "../input/command_text_fixture.h"
#include "run/command_io.h"
#include "run/units/scratch_record_store.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using three_words = std::array<int32_t, 3>;

// Units that no run opens; records of three words (12 bytes).
constexpr auto first_unit = static_cast<run_unit>(30);
constexpr auto second_unit = static_cast<run_unit>(31);

std::unique_ptr<command_io> io_with_units() {
  auto io = std::make_unique<command_io>();
  for (const run_unit u : {first_unit, second_unit}) {
    EXPECT_EQ(io->units.open_scratch(unit_number(u), unit_form::unformatted, unit_access::direct, 12), io_ok);
  }
  return io;
}

three_words record_of(int32_t v) { return {v, v + 1, -v}; }

enum class step_kind { append, read_next, rewind, rewrite };
struct step {
  step_kind kind;
  int32_t n;         // rewrite: the record number
  int32_t value;     // append, rewrite: the record written is record_of(value)
  int32_t size;      // after the step
  int32_t position;  // after the step
  int32_t held;      // after the step: the caller's record is record_of(held)
};
constexpr int32_t untouched = -1;  // the caller's record as it started
constexpr step script[] = {
    {step_kind::read_next, 0, 0, 0, 0, untouched},  // an empty file delivers nothing
    {step_kind::append, 0, 10, 1, 0, untouched},
    {step_kind::append, 0, 20, 2, 0, untouched},
    {step_kind::append, 0, 30, 3, 0, untouched},
    {step_kind::read_next, 0, 0, 3, 1, 10},
    {step_kind::rewrite, 2, 25, 3, 1, 10},  // count and cursor stay
    {step_kind::rewrite, 0, 99, 3, 1, 10},  // outside 1 to size: ignored
    {step_kind::rewrite, 4, 99, 3, 1, 10},
    {step_kind::read_next, 0, 0, 3, 2, 25},
    {step_kind::read_next, 0, 0, 3, 3, 30},
    {step_kind::read_next, 0, 0, 3, 3, 30},  // past the last: the record is kept
    {step_kind::append, 0, 40, 4, 3, 30},    // an append leaves the cursor
    {step_kind::read_next, 0, 0, 4, 4, 40},
    {step_kind::rewind, 0, 0, 4, 0, 40},
    {step_kind::read_next, 0, 0, 4, 1, 10},
    {step_kind::rewrite, 4, 45, 4, 1, 10},   // the last record is inside
};

TEST(RecordFile, ScriptOfAppendsReadsRewindsAndRewrites) {
  auto io = io_with_units();
  record_file<three_words> file(*io, first_unit);
  EXPECT_EQ(file.unit(), first_unit);
  three_words held = record_of(untouched);
  for (std::size_t k = 0; k < std::size(script); ++k) {
    const step& s = script[k];
    SCOPED_TRACE(k);
    switch (s.kind) {
      case step_kind::append:
        ASSERT_EQ(file.append(record_of(s.value)), io_ok);
        break;
      case step_kind::read_next: ASSERT_EQ(file.read_next(held), io_ok); break;
      case step_kind::rewind: file.rewind(); break;
      case step_kind::rewrite:
        ASSERT_EQ(file.rewrite(s.n, record_of(s.value)), io_ok);
        break;
    }
    EXPECT_EQ(file.size(), s.size);
    EXPECT_EQ(file.position(), s.position);
    EXPECT_EQ(file.at_end(), s.position >= s.size);
    EXPECT_EQ(held, record_of(s.held));
  }
  // The unit holds the records as written, word for word, and nothing else.
  const std::map<int32_t, int32_t> expected{{1, 10}, {2, 25}, {3, 30}, {4, 45}};  // record -> value
  for (const auto& [n, value] : expected) {
    three_words raw{};
    ASSERT_EQ(io->units.read_record_words(unit_number(first_unit), n, raw), io_ok);
    EXPECT_EQ(raw, record_of(value)) << n;
  }
  three_words raw{};
  EXPECT_EQ(io->units.read_record_words(unit_number(first_unit), 5, raw), io_no_such_record);
  // Clearing forgets the records: reads deliver nothing.
  file.clear();
  EXPECT_EQ(file.size(), 0);
  EXPECT_EQ(file.position(), 0);
  held = record_of(untouched);
  ASSERT_EQ(file.read_next(held), io_ok);
  EXPECT_EQ(held, record_of(untouched));
}

TEST(RecordFile, TwoFilesKeepTheirOwnCountsCursorsAndRecords) {
  auto io = io_with_units();
  record_file<three_words> first(*io, first_unit), second(*io, second_unit);
  ASSERT_EQ(first.append(record_of(1)), io_ok);
  ASSERT_EQ(second.append(record_of(100)), io_ok);
  ASSERT_EQ(second.append(record_of(200)), io_ok);
  three_words r{};
  ASSERT_EQ(second.read_next(r), io_ok);
  EXPECT_EQ(first.size(), 1);
  EXPECT_EQ(first.position(), 0);
  EXPECT_EQ(second.size(), 2);
  EXPECT_EQ(second.position(), 1);
  ASSERT_EQ(first.read_next(r), io_ok);
  EXPECT_EQ(r, record_of(1));
  ASSERT_EQ(second.read_next(r), io_ok);
  EXPECT_EQ(r, record_of(200));
}

TEST(RecordFile, FailedWriteIsReportedWithItsUnitAndEndsTheRun) {
  auto io = io_with_units();
  record_file<three_words> file(*io, first_unit);
  ASSERT_EQ(io->units.close(unit_number(first_unit)), io_ok);
  captured_output out;
  EXPECT_NE(file.append(record_of(1)), io_ok);
  EXPECT_NE(out.text().find("Write error on unit number  30"), std::string::npos) << out.text();
  EXPECT_TRUE(io->run_ended);
}

// A read that moves a scratch unit's window first puts the records written
// in the window on the file. When that write fails (past the file size
// limit here, as on a full disk) the report says it is the write error it
// is, with its reason, and the run ends.
TEST(RecordFile, AReadThatFailsWritingTheRecordsBeforeItIsAWriteError) {
  command_io io;
  io.units.set_scratch_memory_budget(0);
  io.units.set_scratch_write_behind(false);
  ASSERT_EQ(io.units.open_scratch(unit_number(first_unit), unit_form::unformatted, unit_access::direct, 12), io_ok);
  record_file<three_words> file(io, first_unit);
  // A block of records on the file, and the first of the next in the window.
  const int32_t per_block = static_cast<int32_t>(scratch_block_target_bytes / sizeof(three_words));
  for (int32_t n = 1; n <= per_block + 1; ++n) ASSERT_EQ(file.append(record_of(n)), io_ok);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit full = saved;
  full.rlim_cur = static_cast<rlim_t>(per_block) * sizeof(three_words);  // the file as it is
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  captured_output out;
  three_words r{};
  const int status = file.read_next(r);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(status, EFBIG);
  EXPECT_TRUE(out.text().starts_with(" Error : Write error on unit number  30 (iostat=      27)\n"
                                     "   file=\n"
                                     "   access=DIRECT    , form=UNFORMATTED, recl=  12, nextrec=   87383\n"
                                     "   File too large\n"))
      << out.text();
  EXPECT_TRUE(io.run_ended);
}

}  // namespace
}  // namespace hf::run
