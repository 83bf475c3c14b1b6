// NASTRAN card record store: storing converted lines as 36-word records,
// joining continuations through the label index, and the read-back, over a
// private scratch file with a write window and a few cached blocks.
#include "io/nastran/card_record_store.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string>
#include <unistd.h>

namespace hf::io {

namespace {

// New records gather in the window until 4096 of them are there and then go to the file in one
// write. Records already in the file are read and changed through the cached blocks. A full window
// covers 64 whole blocks, as 4096 / 64 = 64.
constexpr std::size_t window_records = 4096;  // 576 KiB written at a time
constexpr int32_t block_records = 64;         // 9 KiB read or written back at a time
constexpr std::size_t record_bytes = card_record_words * sizeof(int32_t);
constexpr uint64_t packed_blanks = 0x2020202020202020ULL;

// Two values count as blank: eight space characters, and 0, which is what a field of kind blank
// leaves in its value words.
bool is_blank_label(uint64_t label) { return label == 0 || label == packed_blanks; }

std::string temporary_folder() {
  const char* dir = std::getenv("TMPDIR");
  if (dir == nullptr || *dir == '\0') return "/tmp";
  return dir;
}

// Turns a failure that left errno at 0 into EIO, since a status of 0 would read as success to the
// callers.
int os_error() { return errno != 0 ? errno : EIO; }

// Record numbers start at 1, so record 1 lies at offset 0 and record 3 at two record lengths. Both
// factors are widened first, because the product of a large record number and the record length
// does not fit 32 bits.
off_t record_offset(int32_t n) { return static_cast<off_t>(n - 1) * static_cast<off_t>(record_bytes); }

// Whole transfers, retried after interruptions and short counts. 0 or errno.
int write_all(int fd, const void* data, std::size_t bytes, off_t at) {
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    // Cleared before each call so that a write of 0 bytes, which sets no errno, comes out of
    // os_error as EIO and not as some older error.
    errno = 0;
    const ssize_t n = ::pwrite(fd, p, bytes, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return os_error();
    p += n;
    bytes -= static_cast<std::size_t>(n);
    at += n;
  }
  return 0;
}

int read_all(int fd, void* data, std::size_t bytes, off_t at) {
  char* p = static_cast<char*>(data);
  while (bytes > 0) {
    errno = 0;
    const ssize_t n = ::pread(fd, p, bytes, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return os_error();
    if (n == 0) return EIO;  // the record should be there
    p += n;
    bytes -= static_cast<std::size_t>(n);
    at += n;
  }
  return 0;
}

uint64_t record_label(const card_record& r, int k) {
  const std::size_t i = field_value_index(k);
  // The first value word holds characters 1 to 4 and the second 5 to 8. The casts through uint32_t
  // matter: a negative first word would otherwise be sign-extended and set all the upper 32 bits.
  return static_cast<uint32_t>(r[i]) | (static_cast<uint64_t>(static_cast<uint32_t>(r[i + 1])) << 32);
}

// The value words of one field of a line.
void put_field(card_record& r, int record_field, const card_line& line, int line_field) {
  // The field number in the record and the one in the line are separate, because the second half
  // of a large-field card puts its line fields 2 to 6 into record fields 6 to 10. Both value words
  // are zeroed first, so nothing of an earlier value in the same field stays behind.
  const std::size_t v = field_value_index(record_field);
  const std::size_t j = static_cast<std::size_t>(line_field - 1);
  const field_kind kind = line.field_kinds[j];
  r[field_kind_index(record_field)] = static_cast<int32_t>(kind);
  r[v] = 0;
  r[v + 1] = 0;
  switch (kind) {
    case field_kind::integer:
    case field_kind::integer_increment:
      r[v] = line.field_integers[j];
      break;
    case field_kind::real:
    case field_kind::real_increment:
      // Reals are kept as their bit pattern, so unpack_record gets back exactly the same float.
      r[v] = std::bit_cast<int32_t>(line.field_reals[j]);
      break;
    case field_kind::text: {
      const uint64_t packed = pack_card_label(std::string_view(line.card_fields[j].data(), card_label_length));
      r[v] = static_cast<int32_t>(static_cast<uint32_t>(packed));
      r[v + 1] = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
      break;
    }
    case field_kind::blank:
      break;
  }
}

// A record of the line's fields, links 0.
card_record record_of_line(const card_line& line, int32_t line_number) {
  card_record r{};
  const int count = line.is_large_field ? large_field_line_fields : card_line_fields;
  for (int k = 1; k <= count; ++k) put_field(r, k, line, k);
  if (count == large_field_line_fields) {
    // Only the value words of the label are copied to field 10, not its kind. open_label_of can
    // then look in one place for both forms. When the second half arrives, put_field overwrites
    // fields 6 to 10, this copy included.
    r[field_value_index(card_line_fields)] = r[field_value_index(large_field_line_fields)];
    r[field_value_index(card_line_fields) + 1] = r[field_value_index(large_field_line_fields) + 1];
  }
  record_word(r, card_record_word::field_count) = count;
  record_word(r, card_record_word::line_number) = line_number;
  return r;
}

uint64_t open_label_of(const card_record& r) {
  return record_label(r, card_line_fields);  // a six-field record keeps its label in field 10 too
}

}  // namespace

// Character i goes into bits 8i to 8i + 7, so the first character is the low byte. A short text is
// filled up with blanks: "A" and "A" followed by seven blanks both give 0x2020202020202041 and
// match as labels.
uint64_t pack_card_label(std::string_view text) {
  uint64_t packed = 0;
  for (int i = 0; i < card_label_length; ++i) {
    const char c = static_cast<std::size_t>(i) < text.size() ? text[static_cast<std::size_t>(i)] : ' ';
    packed |= static_cast<uint64_t>(static_cast<unsigned char>(c)) << (8 * i);
  }
  return packed;
}

// k counts from 1. The view points into this line's own text, so it holds only while the line
// lives and the field is not rewritten.
std::string_view card_line::text(int k) const {
  const auto& t = card_fields[static_cast<std::size_t>(k - 1)];
  std::string_view s(t.data(), t.size());
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// ---- File, window and blocks ---------------------------------------------

int card_record_store::open() {
  // Closing first drops the descriptor, the window and the label index of an earlier use, so open
  // may be called again on a store already in use.
  close();
  state = card_store_state{};
  state.error_card_image.fill(' ');
  std::string name = temporary_folder() + "/hexforge-cards-XXXXXX";
  errno = 0;
  // mkostemp writes the chosen name over the X characters in place, which is why the string must
  // be writable and why unlink below gets the real name.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // mode 0600, a name no other file has
  if (fd < 0) return fail(os_error());
  // The name goes at once: the file lives only as long as the descriptor.
  ::unlink(name.c_str());
  fd_ = fd;
  window_.reserve(window_records);
  return 0;
}

// Records still in the window are dropped, not written, as the file has no name left to be found
// by. The public state is left alone, so counts and an error code can still be read afterwards;
// open is what resets it.
void card_record_store::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  window_.clear();
  window_.shrink_to_fit();
  first_unwritten_ = 1;
  for (auto& b : blocks_) b = cached_block{};
  record_names_.clear();
  record_names_.shrink_to_fit();
  names_.clear();
  name_numbers_.clear();
  open_by_label_.clear();
  shadowed_.clear();
  current_head_ = 0;
  current_is_half_ = false;
  current_label_ = 0;
}

// Sends next_card_record back to record 1. The stored records and the label index stay as they
// are.
void card_record_store::rewind() {
  state.pending_continuation = 0;
  state.read_cursor = 1;
  last_card_record_ = 0;
}

// Hands the status back so that a caller can set the error and return in one statement. The status
// passed in must not be 0.
int card_record_store::fail(int iostat) {
  state.error_code = nastran_error::store_transfer_failed;
  state.store_iostat = iostat;
  return iostat;
}

int card_record_store::flush_window() {
  if (window_.empty()) return 0;
  if (const int s = write_all(fd_, window_.data(), window_.size() * record_bytes, record_offset(first_unwritten_));
      s != 0) {
    return fail(s);
  }
  // first_unwritten_ is the border between file and window: lower numbers are in the file, the
  // others in the window at index n - first_unwritten_. It moves only after the whole write
  // succeeded, so after a failure the window still holds its records under the right numbers.
  first_unwritten_ += static_cast<int32_t>(window_.size());
  window_.clear();
  return 0;
}

int card_record_store::write_back(cached_block& b) {
  if (!b.dirty) return 0;
  const std::size_t bytes = static_cast<std::size_t>(b.count) * record_bytes;
  if (const int s = write_all(fd_, b.records.data(), bytes, record_offset(b.first)); s != 0) return fail(s);
  b.dirty = false;
  return 0;
}

// The cached block holding record n, which is in the file (below
// first_unwritten_); loads it, writing back the least recently used block.
int card_record_store::block_for(int32_t n, cached_block*& block) {
  // Blocks start at records 1, 65, 129 and so on. For n = 130, 129 / 64 = 2 and 2 * 64 + 1 = 129.
  const int32_t first = (n - 1) / block_records * block_records + 1;
  cached_block* use = nullptr;
  for (auto& b : blocks_) {
    if (b.first == first) {
      use = &b;
      break;
    }
  }
  if (use != nullptr && n < use->first + use->count) {
    use->last_use = ++use_clock_;
    block = use;
    return 0;
  }
  if (use == nullptr) {
    // The block with the lowest last_use gives way, as use_clock_ grows with each use.
    use = &blocks_[0];
    for (auto& b : blocks_) {
      if (b.last_use < use->last_use) use = &b;
    }
  }
  // A block found short (loaded before the window reached the file) is
  // loaded again whole; either way its changes go to the file first.
  if (const int s = write_back(*use); s != 0) return s;
  // No block starts at record 0, so if the read below fails, this half-loaded block cannot be
  // taken for a valid one by a later search.
  use->first = 0;
  // The last block may reach past the end of the file, and read_all treats a missing record as
  // EIO. With first_unwritten_ at 101, the block from 65 loads min(64, 36) = 36 records.
  const int32_t count = std::min(block_records, first_unwritten_ - first);
  use->records.resize(static_cast<std::size_t>(count));
  if (const int s = read_all(fd_, use->records.data(), static_cast<std::size_t>(count) * record_bytes,
                             record_offset(first));
      s != 0) {
    return fail(s);
  }
  use->first = first;
  use->count = count;
  use->dirty = false;
  use->last_use = ++use_clock_;
  block = use;
  return 0;
}

// Gives a pointer into the window or a cached block instead of a copy. It holds only until the
// next call that writes a record or loads a block, so use it at once or take a copy through
// read_record.
int card_record_store::record_in_memory(int32_t n, const card_record*& r) {
  if (!is_open()) return 1;
  // The highest number stored so far: with first_unwritten_ at 4097 and 10 records in the window
  // it is 4106.
  const int32_t last = first_unwritten_ - 1 + static_cast<int32_t>(window_.size());
  if (n < 1 || n > last) return fail(EINVAL);
  if (n >= first_unwritten_) {
    r = &window_[static_cast<std::size_t>(n - first_unwritten_)];
    return 0;
  }
  cached_block* b = nullptr;
  if (const int s = block_for(n, b); s != 0) return s;
  r = &b->records[static_cast<std::size_t>(n - b->first)];
  return 0;
}

int card_record_store::read_record(int32_t n, card_record& r) {
  const card_record* at = nullptr;
  if (const int s = record_in_memory(n, at); s != 0) return s;
  r = *at;
  return 0;
}

// Keeps one 16-bit mark per record so that next_card_record can pass over continuations and
// unwanted cards without reading them. A record with a parent gets continuation_mark; a card gets
// the number of its name in names_, counted from 1, or unnamed_mark when field 1 is not text or
// the table is full.
void card_record_store::note_record_name(int32_t n, const card_record& r) {
  uint16_t mark = continuation_mark;
  if (record_word(r, card_record_word::parent) == 0) {
    mark = unnamed_mark;
    if (static_cast<field_kind>(r[field_kind_index(1)]) == field_kind::text) {
      const uint64_t name = record_label(r, 1);
      const auto it = name_numbers_.find(name);
      if (it != name_numbers_.end()) {
        mark = it->second;
      } else if (names_.size() + 1 < unnamed_mark) {
        names_.push_back(name);
        mark = static_cast<uint16_t>(names_.size());
        name_numbers_.emplace(name, mark);
      }
    }
  }
  const auto k = static_cast<std::size_t>(n - 1);
  // write_record accepts no number beyond the next free one, so the index is either the end of the
  // list or an existing entry, which is set again when a record is rewritten.
  if (k == record_names_.size()) {
    record_names_.push_back(mark);
  } else {
    record_names_[k] = mark;
  }
}

// A record goes to one of three places: the next free number is appended to the window, a number
// still in the window is replaced there, and an older one is changed in its cached block, which
// reaches the file when the block is written back. Gaps in the numbering are refused with EINVAL.
int card_record_store::write_record(int32_t n, const card_record& r) {
  if (!is_open()) return 1;
  const int32_t next = first_unwritten_ + static_cast<int32_t>(window_.size());
  if (n < 1 || n > next) return fail(EINVAL);
  if (n == next) {
    if (window_.size() == window_records) {
      if (const int s = flush_window(); s != 0) return s;
    }
    window_.push_back(r);
    note_record_name(n, r);
    return 0;
  }
  if (n >= first_unwritten_) {
    window_[static_cast<std::size_t>(n - first_unwritten_)] = r;
    note_record_name(n, r);
    return 0;
  }
  cached_block* b = nullptr;
  if (const int s = block_for(n, b); s != 0) return s;
  b->records[static_cast<std::size_t>(n - b->first)] = r;
  b->dirty = true;
  note_record_name(n, r);
  return 0;
}

// ---- Label index -----------------------------------------------------------

void card_record_store::add_open(uint64_t label, const open_entry& e) {
  if (is_blank_label(label)) return;  // a blank label continues the current record, never a search
  // Several cards may be open under one label. open_by_label_ holds the one with the highest head,
  // the youngest card, and shadowed_ the others by head. If cards 5 and 9 both end in the same
  // label, a continuation finds 9 while 5 waits in shadowed_.
  auto [it, inserted] = open_by_label_.try_emplace(label, e);
  if (inserted) return;
  if (e.head > it->second.head) {
    shadowed_[label].emplace(it->second.head, it->second);
    it->second = e;
  } else {
    shadowed_[label].emplace(e.head, e);
  }
}

// The head is needed beside the label, because the entry to remove may be a shadowed one: a blank
// continuation extends the current card even where a younger card is open under the same label.
void card_record_store::remove_open(uint64_t label, int32_t head) {
  if (is_blank_label(label)) return;
  const auto it = open_by_label_.find(label);
  if (it == open_by_label_.end()) return;
  const auto s = shadowed_.find(label);
  if (it->second.head != head) {
    if (s != shadowed_.end()) {
      s->second.erase(head);
      if (s->second.empty()) shadowed_.erase(s);
    }
    return;
  }
  if (s == shadowed_.end()) {
    open_by_label_.erase(it);
    return;
  }
  // The youngest shadowed card becomes the visible one again. Taking the last element is valid
  // because an inner map is erased as soon as it is empty.
  const auto youngest = std::prev(s->second.end());
  it->second = youngest->second;
  s->second.erase(youngest);
  if (s->second.empty()) shadowed_.erase(s);
}

// The pointer leads into the index, so copy the entry before add_open or remove_open changes it,
// as store_continuation does.
const card_record_store::open_entry* card_record_store::find_open(uint64_t label) const {
  const auto it = open_by_label_.find(label);
  return it == open_by_label_.end() ? nullptr : &it->second;
}

// ---- Storing -----------------------------------------------------------------

int card_record_store::store_card_line(const card_line& line) {
  if (!is_open()) return 1;
  // Record numbers are 32-bit words.
  if (state.record_count == std::numeric_limits<int32_t>::max()) return fail(EFBIG);
  const int s = line.is_continuation ? store_continuation(line) : store_first_line(line);
  if (s == 0) finish_store();
  return s;
}

void card_record_store::finish_store() {
  // A first half of a large-field card does not count as complete. Its second half therefore still
  // takes its "=" and "*" fields from the card before it, not from its own first half.
  if (!current_is_half_) state.last_complete_record = state.current_record;
}

int card_record_store::store_first_line(const card_line& line) {
  const int32_t n = state.record_count + 1;
  const card_record r = record_of_line(line, state.current_line_number);
  if (const int s = write_record(n, r); s != 0) return s;
  // The count goes up only after the write succeeded, so a failed write leaves the number free.
  state.record_count = n;
  state.current_record = n;
  current_head_ = n;
  current_is_half_ = record_word(r, card_record_word::field_count) == large_field_line_fields;
  current_label_ = open_label_of(r);
  // The entry holds the head, the record to continue and whether that is a half card. For a first
  // line, head and record are the same number.
  add_open(current_label_, {n, n, current_is_half_});
  return 0;
}

int card_record_store::store_continuation(const card_line& line) {
  const uint64_t label = pack_card_label(std::string_view(line.card_fields[0].data(), card_label_length));
  open_entry parent;
  uint64_t parent_label = 0;
  if (is_blank_label(label)) {
    if (state.current_record == 0) {
      state.error_code = nastran_error::continuation_before_any_card;
      return store_status_label_error;
    }
    // A blank label continues whatever was stored last. The label that record is open under is
    // taken along too, since its entry has to leave the index below.
    parent = {current_head_, state.current_record, current_is_half_};
    parent_label = current_label_;
  } else {
    const open_entry* e = find_open(label);
    if (e == nullptr) {
      state.error_code = nastran_error::no_parent_entry;
      return store_status_label_error;
    }
    parent = *e;
    parent_label = label;
  }
  if (parent.is_half && !line.is_large_field) {
    state.error_code = nastran_error::large_field_continued_by_small;
    return store_status_form_error;
  }

  card_record p{};
  if (const int s = read_record(parent.record, p); s != 0) return s;
  if (parent.is_half) {
    // The second half of a large-field card: its fields 2 to 6 become the
    // parent's fields 6 to 10, and the parent stays open under the new label.
    for (int k = 2; k <= large_field_line_fields; ++k) put_field(p, k + 4, line, k);
    record_word(p, card_record_word::field_count) = card_line_fields;
    record_word(p, card_record_word::second_half_line) = state.current_line_number;
    if (const int s = write_record(parent.record, p); s != 0) return s;
    // The old entry goes before the new one is added. Both have the same head, and if the line
    // ends in the label it was found by, the index could not tell them apart.
    remove_open(parent_label, parent.head);
    current_label_ = open_label_of(p);
    // The card now has all ten fields, so finish_store will take it as the last complete record.
    // No new record number was used: the current record is the parent's.
    current_is_half_ = false;
    state.current_record = parent.record;
    current_head_ = parent.head;
    add_open(current_label_, {parent.head, parent.record, false});
    return 0;
  }

  // A new record joins the card and takes the parent's place among the open
  // records. It is written before the parent names it.
  const int32_t n = state.record_count + 1;
  card_record r = record_of_line(line, state.current_line_number);
  // This link names the record directly before, not the first of the card. A non-zero value is
  // also what makes note_record_name mark the record as a continuation.
  record_word(r, card_record_word::parent) = parent.record;
  if (const int s = write_record(n, r); s != 0) return s;
  state.record_count = n;
  record_word(p, card_record_word::continued_by) = n;
  if (const int s = write_record(parent.record, p); s != 0) return s;
  remove_open(parent_label, parent.head);
  state.current_record = n;
  // All records of a card keep the head of its first line, so a card's age in the label index does
  // not change as it grows. If card 5 is continued by record 12, its entry becomes head 5, record
  // 12.
  current_head_ = parent.head;
  current_is_half_ = record_word(r, card_record_word::field_count) == large_field_line_fields;
  current_label_ = open_label_of(r);
  add_open(current_label_, {parent.head, n, current_is_half_});
  return 0;
}

// Picks the same parent as store_continuation would, but changes neither the records nor the
// index. The conversion uses it to learn the parent's form before the line itself is stored.
int card_record_store::find_continued_record(std::string_view label, card_record& r) {
  const uint64_t packed = pack_card_label(label);
  int32_t n = 0;
  if (is_blank_label(packed)) {
    if (state.current_record == 0) {
      state.error_code = nastran_error::no_parent_entry;
      return 1;
    }
    n = state.current_record;
  } else {
    const open_entry* e = find_open(packed);
    if (e == nullptr) {
      state.error_code = nastran_error::no_parent_entry;
      return store_status_label_error;
    }
    n = e->record;
  }
  return read_record(n, r);
}

// ---- Reading back ------------------------------------------------------------

namespace {

// The eight characters of a packed text, seven bits each, to its first
// zero; a to z in capitals; the rest of the field blank. All eight at once:
// every byte is below 128 after the mask, so no sum carries into the next.
void unpack_text(uint64_t packed, card_field_text& t) {
  constexpr uint64_t ones = 0x0101010101010101ULL;
  constexpr uint64_t highs = 0x8080808080808080ULL;
  const uint64_t b = packed & (0x7F * ones);
  // Adding 0x7F sets the high bit of every byte except a zero one, and the exclusive or turns that
  // round. With the first zero in byte 3, the lowest set bit is bit 31, and 31 / 8 gives 3
  // characters kept.
  const uint64_t zero = ((b + 0x7F * ones) & highs) ^ highs;  // high bit where a byte is 0
  const int kept = zero == 0 ? 8 : std::countr_zero(zero) / 8;
  const uint64_t from_a = (b + (0x80 - 'a') * ones) & highs;      // byte >= 'a'
  const uint64_t past_z = (b + (0x80 - 'z' - 1) * ones) & highs;  // byte > 'z'
  // The high bit moved down by two is 0x20, the distance between small and capital letters. For
  // "a", 0x61 + 0x1F = 0x80 sets from_a and 0x61 + 0x05 = 0x66 leaves past_z clear, so 0x61 - 0x20
  // = 0x41, "A".
  uint64_t text = b - ((from_a & ~past_z) >> 2);
  // Eight kept characters are a case of their own because a shift by 64 bits is undefined. For
  // three, the mask is 0xFFFFFF and the other five bytes become blanks.
  const uint64_t keep = kept == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * kept)) - 1;
  text = (text & keep) | (0x20 * ones & ~keep);
  static_assert(std::endian::native == std::endian::little, "packed texts hold their first character in the low byte");
  std::memcpy(t.data(), &text, sizeof text);
  std::memset(t.data() + sizeof text, ' ', t.size() - sizeof text);
}

void unpack_record(const card_record& r, card_line& line) {
  // The clamp keeps the loop inside the ten-element arrays of the line whatever the count word
  // holds.
  const int count = std::clamp(record_word(r, card_record_word::field_count), 0, card_line_fields);
  line.field_count = count;
  line.second_half_line_number = record_word(r, card_record_word::second_half_line);
  for (int k = 1; k <= count; ++k) {
    const std::size_t j = static_cast<std::size_t>(k - 1);
    const std::size_t v = field_value_index(k);
    const auto kind = static_cast<field_kind>(r[field_kind_index(k)]);
    // Only the value that belongs to the kind is written; the other values of a reused line keep
    // what they held, so look at the kind before reading a value.
    line.field_kinds[j] = kind;
    switch (kind) {
      case field_kind::integer:
      case field_kind::integer_increment:
        line.field_integers[j] = r[v];
        break;
      case field_kind::real:
      case field_kind::real_increment:
        line.field_reals[j] = std::bit_cast<float>(r[v]);
        break;
      case field_kind::text:
        unpack_text(record_label(r, k), line.card_fields[j]);
        break;
      case field_kind::blank:
        break;
    }
  }
}

}  // namespace

// Reads by number and leaves the read cursor and the pending continuation alone, so it can be
// called between calls of next_card_record.
int card_record_store::unpack_card_record(int32_t n, card_line& line) {
  card_record r{};
  if (const int s = read_record(n, r); s != 0) return s;
  unpack_record(r, line);
  return 0;
}

card_read_result card_record_store::next_card_record(card_line& line, int32_t& line_number) {
  return next_card_record(line, line_number, {});
}

card_read_result card_record_store::next_card_record(card_line& line, int32_t& line_number,
                                                     std::span<const uint64_t> skip) {
  if (!is_open()) return card_read_result::store_failed;
  const card_record* at = nullptr;
  card_read_result result = card_read_result::continuation;
  // A continuation due from the last call comes first, wherever it was stored. If card 5 is
  // continued by record 12, the calls return 5, then 12, then go on at 6.
  if (state.pending_continuation != 0) {
    if (record_in_memory(state.pending_continuation, at) != 0) return card_read_result::store_failed;
  } else {
    for (;;) {
      if (state.read_cursor > state.record_count) return card_read_result::no_more_cards;
      // Continuations come with their card; a card of a passed name is not
      // read at all.
      const int32_t n = state.read_cursor++;
      const auto k = static_cast<std::size_t>(n - 1);
      const uint16_t mark = k < record_names_.size() ? record_names_[k] : unnamed_mark;
      if (mark == continuation_mark) continue;
      if (mark != unnamed_mark) {
        // Compares the name from the table, so a skipped card costs no read. Its continuations are
        // never returned either, since only a returned record sets pending_continuation.
        if (std::find(skip.begin(), skip.end(), names_[mark - 1u]) != skip.end()) continue;
        if (record_in_memory(n, at) != 0) return card_read_result::store_failed;
        break;
      }
      // A name the table does not hold is read to be tested.
      if (record_in_memory(n, at) != 0) return card_read_result::store_failed;
      if (skip.empty() || static_cast<field_kind>((*at)[field_kind_index(1)]) != field_kind::text) break;
      if (std::find(skip.begin(), skip.end(), record_label(*at, 1)) == skip.end()) break;
    }
    result = card_read_result::next_card;
    // The cursor has already moved past the card, hence the minus one.
    last_card_record_ = state.read_cursor - 1;
  }
  const card_record& r = *at;
  last_card_name_ = static_cast<field_kind>(r[field_kind_index(1)]) == field_kind::text ? record_label(r, 1) : 0;
  unpack_record(r, line);
  // Zero when nothing continues this record, which sends the next call back to the cursor.
  state.pending_continuation = record_word(r, card_record_word::continued_by);
  line_number = record_word(r, card_record_word::line_number);
  if (line.field_count == large_field_line_fields) {
    for (int k = large_field_line_fields; k <= card_line_fields; ++k) {
      // unpack_record set only six kinds, and the sixth is the label. Blanking 6 to 10 lets a
      // caller go through ten fields without meeting the label or leftovers of the line read
      // before.
      line.field_kinds[static_cast<std::size_t>(k - 1)] = field_kind::blank;
    }
  }
  return result;
}

}  // namespace hf::io
