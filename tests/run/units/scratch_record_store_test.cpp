// Scratch record store: records written past the memory budget read back in
// any order, the disk file holds at their offsets the bytes of the records
// that went to it (written in place or behind), holes and short records read
// as zeros, and the budget is shared and given back. Also through the unit
// table: a direct scratch unit with and without memory holds the same records.
#include "run/units/scratch_record_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "run/units/unit_files.h"

namespace hf::run {
namespace {

// Records of 3 words (12 bytes, not a divisor of the block target): record n
// holds n, n * 7, -n.
constexpr int32_t record_bytes = 12;
std::array<int32_t, 3> record_words(int64_t n) {
    const auto v = static_cast<int32_t>(n);
    return {v, v * 7, -v};
}

class scratch_file {
public:
    scratch_file() : file_(std::tmpfile()) {}
    ~scratch_file() {
        if (file_ != nullptr) std::fclose(file_);
    }
    int fd() const { return ::fileno(file_); }

private:
    std::FILE* file_;
};

// Records per block of the store, and enough records for four blocks.
constexpr int64_t records_per_block = static_cast<int64_t>(scratch_block_target_bytes) / record_bytes;
constexpr int64_t record_count = 4 * records_per_block + 5;

TEST(ScratchRecordStore, RecordsPastTheMemoryBudgetReadBackAndReachTheFile) {
  for (const bool behind : {false, true}) {
    SCOPED_TRACE(behind ? "written behind" : "written in place");
    scratch_file file;
    // One block in memory, the rest on the file.
    scratch_memory_budget budget{scratch_block_target_bytes, behind};
    {
        scratch_record_store store(file.fd(), record_bytes, budget);
        for (int64_t n = 1; n <= record_count; ++n) {
            const auto w = record_words(n);
            ASSERT_EQ(store.write(n, std::as_bytes(std::span(w))), io_ok);
        }
        EXPECT_EQ(store.blocks_in_memory(), 1u);
        EXPECT_EQ(store.size_bytes(), record_count * record_bytes);
        // Rewrites in memory, on the file behind the window and in the window.
        for (const int64_t n : {int64_t{3}, records_per_block + 2, record_count}) {
            const std::array<int32_t, 3> w{-1, -2, -3};
            ASSERT_EQ(store.write(n, std::as_bytes(std::span(w))), io_ok);
        }
        // Backwards, so every block is fetched from the file again.
        for (int64_t n = record_count; n >= 1; n -= 97) {
            SCOPED_TRACE(n);
            std::span<const std::byte> bytes;
            ASSERT_EQ(store.view(n, bytes), io_ok);
            ASSERT_EQ(bytes.size(), static_cast<std::size_t>(record_bytes));
            std::array<int32_t, 3> back{};
            std::memcpy(back.data(), bytes.data(), sizeof back);
            const bool rewritten = n == 3 || n == records_per_block + 2 || n == record_count;
            const std::array<int32_t, 3> expected = rewritten ? std::array<int32_t, 3>{-1, -2, -3} : record_words(n);
            EXPECT_EQ(back, expected);
        }
        std::array<int32_t, 3> back{};
        for (const int64_t n : {int64_t{3}, records_per_block + 2}) {
            ASSERT_EQ(store.read(n, std::as_writable_bytes(std::span(back))), io_ok);
            EXPECT_EQ(back, (std::array<int32_t, 3>{-1, -2, -3}));
        }
        EXPECT_EQ(store.read(record_count + 1, std::as_writable_bytes(std::span(back))), io_no_such_record);
        EXPECT_EQ(store.read(0, std::as_writable_bytes(std::span(back))), io_bad_record);
        ASSERT_EQ(store.flush(), io_ok);
        EXPECT_EQ(budget.bytes_left, scratch_block_target_bytes - store.blocks_in_memory() * records_per_block * record_bytes);
    }
    // The store gives its memory back.
    EXPECT_EQ(budget.bytes_left, scratch_block_target_bytes);
    // The records beyond the first block are on the file where a plain file
    // would have them, and the file ends with the last record.
    EXPECT_EQ(::lseek(file.fd(), 0, SEEK_END), record_count * record_bytes);
    for (const int64_t n : {records_per_block + 1, 2 * records_per_block + 17, record_count - 1}) {
        SCOPED_TRACE(n);
        std::array<int32_t, 3> on_disk{};
        ASSERT_EQ(::pread(file.fd(), on_disk.data(), sizeof on_disk, (n - 1) * record_bytes),
                  static_cast<ssize_t>(sizeof on_disk));
        EXPECT_EQ(on_disk, record_words(n));
    }
  }
}

TEST(ScratchRecordStore, HolesAndShortRecordsReadAsZeros) {
    for (const std::size_t memory : {std::size_t{0}, scratch_block_target_bytes * 8}) {
        SCOPED_TRACE(memory);
        scratch_file file;
        scratch_memory_budget budget{memory};
        scratch_record_store store(file.fd(), record_bytes, budget);
        // A record far ahead, then a short one in a fresh block behind it.
        const auto last = record_words(3 * records_per_block);
        ASSERT_EQ(store.write(3 * records_per_block, std::as_bytes(std::span(last))), io_ok);
        const std::array<int32_t, 1> one{9};
        ASSERT_EQ(store.write(records_per_block + 1, std::as_bytes(std::span(one))), io_ok);
        std::array<int32_t, 3> back{-5, -5, -5};
        ASSERT_EQ(store.read(records_per_block + 1, std::as_writable_bytes(std::span(back))), io_ok);
        EXPECT_EQ(back, (std::array<int32_t, 3>{9, 0, 0}));
        ASSERT_EQ(store.read(2, std::as_writable_bytes(std::span(back))), io_ok);
        EXPECT_EQ(back, (std::array<int32_t, 3>{0, 0, 0}));
        ASSERT_EQ(store.read(3 * records_per_block, std::as_writable_bytes(std::span(back))), io_ok);
        EXPECT_EQ(back, last);
        EXPECT_EQ(store.blocks_in_memory(), memory == 0 ? 0u : 3u);
    }
}

TEST(ScratchRecordStore, ARunOfRecordsCrossesBlocksAsSingleWritesWould) {
    scratch_file single_file, run_file;
    scratch_memory_budget budget{scratch_block_target_bytes};  // the first store takes it
    scratch_record_store single(single_file.fd(), record_bytes, budget);
    scratch_record_store run(run_file.fd(), record_bytes, budget);
    std::vector<int32_t> words;
    for (int64_t n = 1; n <= record_count; ++n) {
        const auto w = record_words(n);
        ASSERT_EQ(single.write(n, std::as_bytes(std::span(w))), io_ok);
        words.insert(words.end(), w.begin(), w.end());
    }
    EXPECT_EQ(budget.bytes_left, scratch_block_target_bytes - records_per_block * record_bytes);
    // Two runs, the second starting inside a block.
    const std::size_t split = 3 * (records_per_block - 2);
    ASSERT_EQ(run.write_run(1, std::as_bytes(std::span(words).first(split))), io_ok);
    ASSERT_EQ(run.write_run(static_cast<int64_t>(split / 3) + 1, std::as_bytes(std::span(words).subspan(split))), io_ok);
    EXPECT_EQ(run.write_run(1, std::as_bytes(std::span(words).first(2))), io_bad_record);  // not whole records
    EXPECT_EQ(run.size_bytes(), single.size_bytes());
    for (int64_t n = 1; n <= record_count; n += 331) {
        std::span<const std::byte> a, b;
        ASSERT_EQ(single.view(n, a), io_ok);
        std::array<std::byte, record_bytes> kept{};
        std::memcpy(kept.data(), a.data(), kept.size());
        ASSERT_EQ(run.view(n, b), io_ok);
        EXPECT_EQ(std::memcmp(kept.data(), b.data(), kept.size()), 0) << n;
    }
}

TEST(ScratchRecordStore, DirectScratchUnitsHoldTheSameRecordsWithAndWithoutMemory) {
    unit_files units;
    units.set_scratch_memory_budget(0);
    ASSERT_EQ(units.open_scratch(30, unit_form::unformatted, unit_access::direct, 40), io_ok);
    units.set_scratch_memory_budget(scratch_memory_bytes);
    ASSERT_EQ(units.open_scratch(31, unit_form::unformatted, unit_access::direct, 40), io_ok);
    constexpr int64_t records = 60'000;  // past two blocks
    for (int32_t unit : {30, 31}) {
        std::array<int32_t, 10> w{};
        for (int64_t n = 1; n <= records; ++n) {
            w.fill(static_cast<int32_t>(n) * unit);
            ASSERT_EQ(units.write_record_words(unit, n, w), io_ok);
        }
    }
    for (int64_t n = records; n >= 1; n -= 1'013) {
        std::span<const int32_t> a;
        ASSERT_EQ(units.view_record_words(30, n, a), io_ok);
        ASSERT_EQ(a.size(), 10u);
        EXPECT_EQ(a[9], static_cast<int32_t>(n) * 30);
        std::array<int32_t, 10> b{};
        ASSERT_EQ(units.read_record_words(31, n, b), io_ok);
        EXPECT_EQ(b[0], static_cast<int32_t>(n) * 31);
    }
    EXPECT_EQ(units.regular_file_size(30), records * 40);
    EXPECT_EQ(units.inquire(31).next_record, records % 1'013 + 1);  // after the last record read
    std::span<const int32_t> past;
    EXPECT_EQ(units.view_record_words(30, records + 1, past), io_no_such_record);
    EXPECT_TRUE(past.empty());
    ASSERT_EQ(units.flush(30), io_ok);
    ASSERT_EQ(units.close(30), io_ok);
    ASSERT_EQ(units.close(31), io_ok);
}

}  // namespace
}  // namespace hf::run
