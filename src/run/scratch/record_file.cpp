// Record files: the word transfers of a record file over its direct-access
// unit, with the count and cursor kept beside them.
#include "run/scratch/record_file.h"

#include "run/command_io.h"
#include "run/messages/file_error_reports.h"

namespace hf::run {

// The count rises before the write, so the first record gets number 1, and a write that fails
// still leaves its number counted.
int record_file_words::append_words(std::span<const int32_t> words) {
  ++record_count_;
  return write_words(record_count_, words);
}

int record_file_words::read_next_words(std::span<int32_t> words, bool& delivered) {
  delivered = false;
  if (at_end()) return io_ok;
  // The cursor moves before the transfer, so position() names the record being delivered; after a
  // failed read the next call goes on to the record that follows.
  ++read_cursor_;
  const int status = read_words(read_cursor_, words);
  delivered = status == io_ok;
  return status;
}

int record_file_words::view_next_words(std::span<const int32_t>& words) {
  // Emptied first, so that at the end the caller gets io_ok with an empty view, which is its only
  // sign that no record came.
  words = {};
  if (at_end()) return io_ok;
  ++read_cursor_;
  const int status = io_->units.view_record_words(unit_number(unit_), read_cursor_, words);
  if (status != io_ok) report_read_error(*io_, unit_number(unit_), status, end_run_after_report);
  return status;
}

int record_file_words::append_run(std::span<const int32_t> words, int32_t count) {
  // brick_record_file::append_all may arrive with no records left and a null span; it ends here.
  if (count <= 0) return io_ok;
  // With 5 records and a count of 3, the run fills records 6 to 8 and size() becomes 8. The count
  // is not compared with the length of words, so the two must agree.
  const int32_t first = record_count_ + 1;
  record_count_ += count;
  const int status = io_->units.write_records(unit_number(unit_), first, std::as_bytes(words));
  if (status != io_ok) report_write_error(*io_, unit_number(unit_), status, end_run_after_report);
  return status;
}

int record_file_words::flush_for_shared_reads() { return io_->units.flush(unit_number(unit_)); }

int record_file_words::flush_for_shared_reads_reporting() {
  const int status = flush_for_shared_reads();
  if (status != io_ok) report_write_error(*io_, unit_number(unit_), status, end_run_after_report);
  return status;
}

// Leaves count and cursor alone, so concurrent calls change no member of this object.
int record_file_words::read_run_after_flush(int32_t first, std::span<int32_t> words) const {
  return io_->units.read_records_after_flush(unit_number(unit_), first, std::as_writable_bytes(words));
}

int record_file_words::rewrite_words(int32_t n, std::span<const int32_t> words) {
  if (n < 1 || n > record_count_) return io_ok;
  return write_words(n, words);
}

// Does not check n against the count; callers keep it within 1 to size().
int record_file_words::read_words(int32_t n, std::span<int32_t> words) {
  const int status = io_->units.read_record_words(unit_number(unit_), n, words);
  if (status != io_ok) report_read_error(*io_, unit_number(unit_), status, end_run_after_report);
  return status;
}

int record_file_words::write_words(int32_t n, std::span<const int32_t> words) {
  const int status = io_->units.write_record_words(unit_number(unit_), n, words);
  if (status != io_ok) report_write_error(*io_, unit_number(unit_), status, end_run_after_report);
  return status;
}

}  // namespace hf::run
