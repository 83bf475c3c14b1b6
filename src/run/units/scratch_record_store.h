// Scratch record store: the records of a direct-access scratch unit held in
// memory while the run's scratch budget lasts, and beyond it on the unit's
// file, reached through one window of a block. A record then costs a copy and
// a block of the file one system call; the file's bytes are those the records
// would have in a plain file (the part held in memory is a hole on the disk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "run/units/unit_files.h"
#include "run/utilities/worker_pool.h"

namespace hf::run {

// A block holds whole records, as many as fit in this size (at least one).
inline constexpr std::size_t scratch_block_target_bytes = std::size_t{1} << 20;

class scratch_record_store {
public:
    // fd: the open scratch file (read and write), left open by the store.
    scratch_record_store(int fd, int32_t record_length, scratch_memory_budget& budget);
    scratch_record_store(const scratch_record_store&) = delete;
    scratch_record_store& operator=(const scratch_record_store&) = delete;
    ~scratch_record_store();

    // Statuses as the unit table's: io_ok, io_no_such_record for a record
    // beyond the end, io_bad_record for a record number below 1 or so large
    // that its offset is not a file offset, an errno value for a failed read
    // or write of the file.

    // The record's bytes as stored, without a copy: valid until the next
    // operation on the store.
    [[nodiscard]] int view(int64_t record, std::span<const std::byte>& bytes);
    // The record's first data.size() bytes (data no longer than a record).
    [[nodiscard]] int read(int64_t record, std::span<std::byte> data);
    // Writes the record; a short one is padded with zero bytes.
    [[nodiscard]] int write(int64_t record, std::span<const std::byte> data);
    // Writes records first, first + 1, ... from data, whose length is a
    // multiple of the record length.
    [[nodiscard]] int write_run(int64_t first, std::span<const std::byte> data);
    // Puts the window's changes on the file.
    [[nodiscard]] int flush();
    // The bytes of records first, first + 1, ... into data (a multiple of the
    // record length; what lies beyond the last record reads as zero bytes),
    // from the blocks held in memory and with pread from the file, without
    // the window. After a flush and until the next write, several threads may
    // read side by side: nothing of the store changes.
    [[nodiscard]] int read_run_after_flush(int64_t first, std::span<std::byte> data) const;

    // Whether the last operation that failed did so writing the file: a read
    // puts the records written before it on the file when it moves the
    // window, and a flush writes them, so their failures are write failures.
    bool last_failure_wrote() const { return last_failure_wrote_; }

    // The bytes the file holds: the end of its last record.
    int64_t size_bytes() const { return size_; }
    // Blocks held in memory (for the tests of the budget).
    std::size_t blocks_in_memory() const { return held_.size(); }

private:
    struct free_block {
        void operator()(std::byte* p) const { std::free(p); }
    };
    using block_memory = std::unique_ptr<std::byte, free_block>;

    // The byte offset of a record's start; false when it is no file offset.
    bool record_offset(int64_t record, int64_t& offset) const;
    // The block of the given index, from memory or loaded into the window,
    // with its bytes from to to (offsets in the block) ready to be read or
    // written; nullptr (and status) when the file fails.
    std::byte* block(int64_t index, int64_t from, int64_t to, bool will_write, int& status);
    // The block of a byte offset and the offset within it.
    void locate(int64_t offset, int64_t& index, int64_t& within);
    bool hold_in_memory(int64_t index);
    [[nodiscard]] int write_window_back();
    // Waits for the block being written behind; its status.
    [[nodiscard]] int finish_write_behind();
    // Notes that an operation failed writing the file; status.
    [[nodiscard]] int failed_writing(int status);

    int fd_;
    int64_t record_length_;
    int64_t block_bytes_;
    scratch_memory_budget* budget_;
    std::vector<block_memory> held_;  // blocks 0 .. held_.size() - 1, in memory
    bool memory_closed_ = false;      // a block went to the file: no more are held
    block_memory window_;             // one block beyond those held
    block_memory behind_;             // a block being written behind (or free for it)
    background_task writer_;          // the write of behind_ on a worker of the pool
    bool pending_ = false;            // writer_ was started and not waited for
    int pending_status_ = io_ok;      // the status of that write, once it has run
    int64_t window_index_ = -1;
    int64_t window_filled_ = 0;  // the window's first bytes that hold the file's (the rest is unset)
    bool window_dirty_ = false;
    int64_t last_record_ = 0;     // the highest record number whose end is a file offset
    int64_t located_index_ = 0;   // the block of the last locate, which starts at located_start_
    int64_t located_start_ = 0;
    int64_t size_ = 0;      // bytes of the file: the end of its last record
    int64_t disk_end_ = 0;  // bytes of the disk file written so far
    bool last_failure_wrote_ = false;
};

}  // namespace hf::run
