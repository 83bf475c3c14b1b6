// Scratch record store: blocks of whole records, the first ones in memory as
// the budget allows, the others on the file through a one-block window.
#include "run/units/scratch_record_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/types.h>
#include <unistd.h>

#include "run/units/unit_files.h"

namespace hf::run {
namespace {

// Whole transfers of n bytes at offset; a read past the end of the file
// stops there (got tells how far).
int write_all_at(int fd, const std::byte* data, std::size_t n, int64_t offset) {
    while (n > 0) {
        errno = 0;
        const ssize_t done = ::pwrite(fd, data, n, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return last_os_error();
        data += done;
        n -= static_cast<std::size_t>(done);
        offset += done;
    }
    return io_ok;
}

int read_all_at(int fd, std::byte* data, std::size_t n, int64_t offset, std::size_t& got) {
    got = 0;
    while (got < n) {
        errno = 0;
        const ssize_t done = ::pread(fd, data + got, n - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return last_os_error();
        if (done == 0) break;
        got += static_cast<std::size_t>(done);
    }
    return io_ok;
}

}  // namespace

scratch_record_store::scratch_record_store(int fd, int32_t record_length, scratch_memory_budget& budget)
    : fd_(fd),
      record_length_(std::max<int32_t>(record_length, 1)),
      block_bytes_(std::max<int64_t>(1, static_cast<int64_t>(scratch_block_target_bytes) / record_length_) *
                   record_length_),
      budget_(&budget),
      last_record_(std::numeric_limits<off_t>::max() / record_length_) {}

scratch_record_store::~scratch_record_store() {
    // The file may be dropped with it: a failed write matters to no one.
    (void)finish_write_behind();
    budget_->bytes_left += held_.size() * static_cast<std::size_t>(block_bytes_);
}

int scratch_record_store::finish_write_behind() {
    if (!pending_) return io_ok;
    writer_.wait();
    pending_ = false;
    return pending_status_;
}

bool scratch_record_store::record_offset(int64_t record, int64_t& offset) const {
    // The record's end must be a file offset.
    if (record < 1 || record > last_record_) return false;
    offset = (record - 1) * record_length_;
    return true;
}

bool scratch_record_store::hold_in_memory(int64_t index) {
    if (memory_closed_) return false;
    const auto block_size = static_cast<std::size_t>(block_bytes_);
    while (static_cast<int64_t>(held_.size()) <= index) {
        // A block is held only while the budget has room and the blocks
        // before it are held: once one lives on the file, all after it do.
        block_memory b;
        if (budget_->bytes_left >= block_size) b.reset(static_cast<std::byte*>(std::calloc(block_size, 1)));
        if (b == nullptr) {
            memory_closed_ = true;
            return false;
        }
        budget_->bytes_left -= block_size;
        held_.push_back(std::move(b));
    }
    return true;
}

int scratch_record_store::write_window_back() {
    if (!window_dirty_) return io_ok;
    const int64_t start = window_index_ * block_bytes_;
    const int64_t n = std::min(block_bytes_, size_ - start);
    if (n <= 0) {
        window_dirty_ = false;
        return io_ok;
    }
    // Bytes never written before the file's end are zero bytes, as in a hole.
    if (window_filled_ < n) {
        std::memset(window_.get() + window_filled_, 0, static_cast<std::size_t>(n - window_filled_));
        window_filled_ = n;
    }
    // One write behind at a time: its failure is told by the next write back.
    if (const int s = finish_write_behind(); s != io_ok) return failed_writing(s);
    if (budget_->write_behind) {
        if (behind_ == nullptr) behind_.reset(static_cast<std::byte*>(std::malloc(static_cast<std::size_t>(block_bytes_))));
        if (behind_ != nullptr) {
            std::swap(window_, behind_);
            const std::byte* data = behind_.get();
            const auto bytes = static_cast<std::size_t>(n);
            if (writer_.start([this, data, bytes, start] { pending_status_ = write_all_at(fd_, data, bytes, start); })) {
                pending_ = true;
                window_index_ = -1;
                window_dirty_ = false;
                disk_end_ = std::max(disk_end_, start + n);
                return io_ok;
            }
            std::swap(window_, behind_);  // no worker: written here
        }
    }
    if (const int s = write_all_at(fd_, window_.get(), static_cast<std::size_t>(n), start); s != io_ok) {
        return failed_writing(s);
    }
    disk_end_ = std::max(disk_end_, start + n);
    window_dirty_ = false;
    return io_ok;
}

void scratch_record_store::locate(int64_t offset, int64_t& index, int64_t& within) {
    // Records mostly follow one another: the block of the last one first.
    within = offset - located_start_;
    if (within >= 0 && within < block_bytes_) {
        index = located_index_;
        return;
    }
    index = offset / block_bytes_;
    located_index_ = index;
    located_start_ = index * block_bytes_;
    within = offset - located_start_;
}

std::byte* scratch_record_store::block(int64_t index, int64_t from, int64_t to, bool will_write, int& status) {
    status = io_ok;
    if (index < static_cast<int64_t>(held_.size())) return held_[static_cast<std::size_t>(index)].get();
    // Only a write can add blocks: a read beyond the end was refused before.
    if (will_write && hold_in_memory(index)) return held_[static_cast<std::size_t>(index)].get();
    if (index != window_index_) {
        if (window_ == nullptr) {
            window_.reset(static_cast<std::byte*>(std::malloc(static_cast<std::size_t>(block_bytes_))));
            if (window_ == nullptr) {
                status = ENOMEM;
                return nullptr;
            }
        }
        if (status = write_window_back(); status != io_ok) return nullptr;
        const int64_t start = index * block_bytes_;
        std::size_t got = 0;
        if (start < disk_end_) {
            // The block may be the one being written.
            if (status = finish_write_behind(); status != io_ok) {
                status = failed_writing(status);
                return nullptr;
            }
            status = read_all_at(fd_, window_.get(), static_cast<std::size_t>(block_bytes_), start, got);
            if (status != io_ok) {
                last_failure_wrote_ = false;
                window_index_ = -1;
                return nullptr;
            }
        }
        window_index_ = index;
        window_filled_ = static_cast<int64_t>(got);
    }
    // What the file does not hold reads as zero bytes, as in a hole; bytes to
    // be written over are not cleared first.
    const int64_t clear_to = will_write ? from : to;
    if (window_filled_ < clear_to) {
        std::memset(window_.get() + window_filled_, 0, static_cast<std::size_t>(clear_to - window_filled_));
    }
    window_filled_ = std::max(window_filled_, to);
    if (will_write) window_dirty_ = true;
    return window_.get();
}

int scratch_record_store::view(int64_t record, std::span<const std::byte>& bytes) {
    bytes = {};
    int64_t offset = 0;
    if (!record_offset(record, offset)) return io_bad_record;
    if (offset + record_length_ > size_) return io_no_such_record;
    int64_t index = 0, within = 0;
    locate(offset, index, within);
    int status = io_ok;
    const std::byte* b = block(index, within, within + record_length_, false, status);
    if (b == nullptr) return status;
    bytes = {b + within, static_cast<std::size_t>(record_length_)};
    return io_ok;
}

int scratch_record_store::read(int64_t record, std::span<std::byte> data) {
    if (data.size() > static_cast<std::size_t>(record_length_)) return io_bad_record;
    std::span<const std::byte> bytes;
    if (const int s = view(record, bytes); s != io_ok) return s;
    if (!data.empty()) std::memcpy(data.data(), bytes.data(), data.size());
    return io_ok;
}

int scratch_record_store::write(int64_t record, std::span<const std::byte> data) {
    if (data.size() > static_cast<std::size_t>(record_length_)) return io_bad_record;
    int64_t offset = 0;
    if (!record_offset(record, offset)) return io_bad_record;
    int64_t index = 0, within = 0;
    locate(offset, index, within);
    int status = io_ok;
    std::byte* b = block(index, within, within + record_length_, true, status);
    if (b == nullptr) return status;
    std::byte* at = b + within;
    if (!data.empty()) std::memcpy(at, data.data(), data.size());
    std::memset(at + data.size(), 0, static_cast<std::size_t>(record_length_) - data.size());
    size_ = std::max(size_, offset + record_length_);
    return io_ok;
}

int scratch_record_store::write_run(int64_t first, std::span<const std::byte> data) {
    const auto length = static_cast<std::size_t>(record_length_);
    if (data.size() % length != 0) return io_bad_record;
    int64_t offset = 0;
    const auto records = static_cast<int64_t>(data.size() / length);
    if (records == 0) return io_ok;
    int64_t last_offset = 0;
    if (!record_offset(first, offset) || first > std::numeric_limits<int64_t>::max() - records ||
        !record_offset(first + records - 1, last_offset)) {
        return io_bad_record;
    }
    // Block by block: one copy for the records that share a block.
    std::size_t done = 0;
    while (done < data.size()) {
        int64_t index = 0, within = 0;
        locate(offset, index, within);
        const std::size_t n = std::min(data.size() - done, static_cast<std::size_t>(block_bytes_ - within));
        int status = io_ok;
        std::byte* b = block(index, within, within + static_cast<int64_t>(n), true, status);
        if (b == nullptr) return status;
        std::memcpy(b + within, data.data() + done, n);
        done += n;
        offset += static_cast<int64_t>(n);
        size_ = std::max(size_, offset);
    }
    return io_ok;
}

int scratch_record_store::read_run_after_flush(int64_t first, std::span<std::byte> data) const {
    const auto length = static_cast<std::size_t>(record_length_);
    if (data.size() % length != 0) return io_bad_record;
    const auto records = static_cast<int64_t>(data.size() / length);
    if (records == 0) return io_ok;
    int64_t offset = 0;
    int64_t last_offset = 0;
    if (!record_offset(first, offset) || first > std::numeric_limits<int64_t>::max() - records ||
        !record_offset(first + records - 1, last_offset)) {
        return io_bad_record;
    }
    std::size_t done = 0;
    // The blocks held in memory first; whatever follows them is on the file.
    const int64_t held_end = static_cast<int64_t>(held_.size()) * block_bytes_;
    while (done < data.size() && offset < held_end) {
        const int64_t index = offset / block_bytes_;
        const int64_t within = offset - index * block_bytes_;
        const std::size_t n = std::min(data.size() - done, static_cast<std::size_t>(block_bytes_ - within));
        std::memcpy(data.data() + done, held_[static_cast<std::size_t>(index)].get() + within, n);
        done += n;
        offset += static_cast<int64_t>(n);
    }
    if (done == data.size()) return io_ok;
    std::size_t got = 0;
    const std::size_t rest = data.size() - done;
    if (offset < disk_end_) {
        const std::size_t on_disk = std::min(rest, static_cast<std::size_t>(disk_end_ - offset));
        if (const int s = read_all_at(fd_, data.data() + done, on_disk, offset, got); s != io_ok) return s;
    }
    std::memset(data.data() + done + got, 0, rest - got);
    return io_ok;
}

int scratch_record_store::flush() {
    if (const int s = write_window_back(); s != io_ok) return s;
    const int s = finish_write_behind();
    return s == io_ok ? s : failed_writing(s);
}

int scratch_record_store::failed_writing(int status) {
    last_failure_wrote_ = true;
    return status;
}

}  // namespace hf::run
