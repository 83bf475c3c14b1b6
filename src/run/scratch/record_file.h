// Record files: a direct-access scratch unit seen as a file of records of one
// type. The file keeps its record count and read cursor and offers append,
// read next, rewind and rewrite record n; the words go through the unit table,
// and a failed transfer is reported with the unit number and ends the run.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "run/units/unit_files.h"

namespace hf::run {

struct command_io;

// How a record is laid out in 32-bit words: words, the record's length, and
// pack and unpack between the record and its words. An array of words is its
// own layout; other record types specialise the template.
template <typename Record>
struct record_layout;

template <std::size_t n>
struct record_layout<std::array<int32_t, n>> {
  static constexpr std::size_t words = n;
  using words_type = std::array<int32_t, n>;
  static const words_type& pack(const words_type& record) { return record; }
  static void unpack(const words_type& words, words_type& record) { record = words; }
};

// The word transfers of a record file and its count and cursor. Every
// operation returns 0, or the I/O status of a failed read or write, which has
// been reported and has ended the run. Read next past the last record, and a
// rewrite outside 1 to size(), do nothing and return 0.
class record_file_words {
public:
  record_file_words(command_io& io, run_unit unit) : io_(&io), unit_(unit) {}

  run_unit unit() const { return unit_; }
  // Records written, which is also the highest record number.
  int32_t size() const { return record_count_; }
  // The last record delivered by read next; 0 after a rewind.
  int32_t position() const { return read_cursor_; }
  bool at_end() const { return read_cursor_ >= record_count_; }
  // Moves the cursor to the start; nothing is read or written.
  void rewind() { read_cursor_ = 0; }
  // Forgets the records (count and cursor 0) at the end of a run; the unit
  // itself is closed by the end of the run.
  void clear() {
    record_count_ = 0;
    read_cursor_ = 0;
  }

protected:
  [[nodiscard]] int append_words(std::span<const int32_t> words);
  // delivered: a record was read into words (false at the end or on failure).
  [[nodiscard]] int read_next_words(std::span<int32_t> words, bool& delivered);
  [[nodiscard]] int rewrite_words(int32_t n, std::span<const int32_t> words);
  // Record n as it stands, for operations that look at a neighbour.
  [[nodiscard]] int read_words(int32_t n, std::span<int32_t> words);
  [[nodiscard]] int write_words(int32_t n, std::span<const int32_t> words);
  // Read next without a copy: words views the record (valid until the next
  // operation on the file), empty at the end or on failure.
  [[nodiscard]] int view_next_words(std::span<const int32_t>& words);
  // Appends count records of record_words words each, in order.
  [[nodiscard]] int append_run(std::span<const int32_t> words, int32_t count);
  // Puts every record on the unit's store so that read_run_after_flush may
  // run on several threads. Reports nothing: a caller that meets a failure
  // goes on record by record, whose transfers report it.
  [[nodiscard]] int flush_for_shared_reads();
  // The same, its failure reported as the failed write it is, which ends the
  // run: for a caller that has no other road to the records.
  [[nodiscard]] int flush_for_shared_reads_reporting();
  // Records first, first + 1, ... into words (whole records), safe on several
  // threads at once after flush_for_shared_reads while nothing writes the
  // file. Reports nothing either.
  [[nodiscard]] int read_run_after_flush(int32_t first, std::span<int32_t> words) const;
  // The cursor after a walk that read records 1 to n by other means.
  void set_position(int32_t n) { read_cursor_ = std::clamp(n, 0, record_count_); }

private:
  command_io* io_;
  run_unit unit_;
  int32_t record_count_ = 0;
  int32_t read_cursor_ = 0;
};

// A record file of Record. Read next reads into a copy first, so that a failed
// read, or a read past the last record, leaves the caller's record as it was.
template <typename Record>
class record_file : public record_file_words {
public:
  using record_type = Record;
  using layout = record_layout<Record>;
  using record_file_words::record_file_words;

  [[nodiscard]] int append(const Record& record) { return append_words(layout::pack(record)); }
  [[nodiscard]] int read_next(Record& record) {
    typename layout::words_type words{};
    bool delivered = false;
    const int status = read_next_words(words, delivered);
    if (delivered) layout::unpack(words, record);
    return status;
  }
  [[nodiscard]] int rewrite(int32_t n, const Record& record) { return rewrite_words(n, layout::pack(record)); }
};

}  // namespace hf::run
