// Stowed dialogues: the stow file of each phase in the stow folder, its
// directory, and the writing and reading back of one whole dialogue.
//
// One entry, record after record (H1 .. H8 the words of its second record):
//   RECORDS                LAYOUT               CONTENT
//   1                      A5 A10               "*****" and the label
//   1                      8 I6                 H1 template_fill - 1, H2 lowest position of the
//                                               number slots in use, H3 lines, H4 entries,
//                                               H5 next free record, H6 scroll offset,
//                                               H7 free slot, H8 list counter
//   (H1 - 1) / 50 + 1      A50                  the template text from position 1
//   1604 - H2 / 50         A50                  store positions 50(k - 1) + 1 .. 50k for
//                                               k = H2 / 50 .. 1603 (slots and edit line)
//   H5 - 1                 I4 I4 A50            records 1 .. H5 - 1 of the dialogue record file
//   (H4 - 1) / 2 + 1       I7 I7 I9 I9 I8 I8 I5 I5  entries 2s+1, 2s+2: text start, text end,
//                                               locator, length (0 past the last entry)
//   (H3 - 1) / 4 + 1       8 I7                 lines 4s+1 .. 4s+4: first entry words, then
//                                               last entry words (0 past the last line)
//   1                      I3                   keyword length
//   1                      A50                  the keyword line (header)
//   state_record_count     5 I11                the state words, in the order of state_words
#include "ui/dialogue/dialogue_stow.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "run/command_io.h"
#include "run/messages/end_of_run.h"
#include "run/messages/file_error_reports.h"
#include "run/units/dialogue_store_files.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/widgets/widget_host.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace stow_detail {

constexpr int32_t stow_unit = 47;
constexpr int32_t text_record_chars = 50;
constexpr int32_t upper_last_block = dialogue_store_chars / text_record_chars;  // 1603
constexpr int32_t state_words_per_record = 5;
constexpr int32_t state_word_columns = 11;

using record = std::array<char, stow_record_chars>;

record blank_record() {
  record r{};
  r.fill(' ');
  return r;
}

// Builds records field by field; a value too wide for its columns is
// written as asterisks and spoils the whole build.
class record_writer {
 public:
  void integer(int64_t value, int width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > width) {
      ok_ = false;
      text(std::string(static_cast<std::size_t>(width), '*'));
      return;
    }
    text(std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits);
  }
  void text(std::string_view t) {
    for (char c : t) {
      if (column_ < stow_record_chars) current_[static_cast<std::size_t>(column_)] = c;
      ++column_;
    }
  }
  void end_record() {
    records_.push_back(current_);
    current_ = blank_record();
    column_ = 0;
  }
  bool ok() const { return ok_; }
  std::vector<record>& records() { return records_; }

 private:
  std::vector<record> records_;
  record current_ = blank_record();
  int column_ = 0;
  bool ok_ = true;
};

// Reads the fields of records in order; a field that is not an integer as
// the writer right-justifies it (blanks, a sign, at least one digit) spoils
// the read: a blank field is a record shifted or spoilt, never a zero.
class record_reader {
 public:
  explicit record_reader(std::span<const record> records) : records_(records) {}
  bool next_record() {
    if (index_ >= records_.size()) {
      ok_ = false;
      return false;
    }
    current_ = &records_[index_++];
    column_ = 0;
    return true;
  }
  int32_t integer(int width) {
    const std::string_view f = field(width);
    std::size_t p = 0;
    while (p < f.size() && f[p] == ' ') ++p;
    bool negative = false;
    if (p < f.size() && (f[p] == '-' || f[p] == '+')) negative = f[p++] == '-';
    int64_t v = 0;
    bool digit = false;
    for (; p < f.size(); ++p) {
      if (f[p] < '0' || f[p] > '9') {
        ok_ = false;
        return 0;
      }
      v = 10 * v + (f[p] - '0');
      digit = true;
    }
    if (!digit) {
      ok_ = false;
      return 0;
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX) {
      ok_ = false;
      return 0;
    }
    return static_cast<int32_t>(v);
  }
  std::string_view field(int width) {
    if (current_ == nullptr || column_ + width > stow_record_chars) {
      ok_ = false;
      return {};
    }
    const std::string_view f(current_->data() + column_, static_cast<std::size_t>(width));
    column_ += width;
    return f;
  }
  const record* whole() const { return current_; }
  bool ok() const { return ok_; }
  bool used_up() const { return index_ == records_.size(); }

 private:
  std::span<const record> records_;
  std::size_t index_ = 0;
  const record* current_ = nullptr;
  int column_ = 0;
  bool ok_ = true;
};

// The tables' state words beyond the header words, in their stowed order.
template <typename Tables, typename Visit>
void state_words(Tables& t, Visit&& visit) {
  for (auto& w : t.word_starts) visit(w);
  visit(t.header_word_count);
  for (auto& w : t.item_text_start) visit(w);
  for (auto& w : t.item_text_end) visit(w);
  visit(t.template_fill);
  visit(t.entry_count);
  visit(t.line_count);
  visit(t.cols);
  visit(t.rows);
  visit(t.scroll_offset);
  visit(t.left);
  visit(t.top);
  visit(t.width);
  visit(t.height);
  visit(t.margin);
  visit(t.list_counter);
  visit(t.marker_one_entry);
  visit(t.marker_two_entry);
  visit(t.list_to_flag);
  visit(t.field_to_flag);
  visit(t.free_slot);
  visit(t.next_free_record);
  visit(t.open_bracket);
  visit(t.close_bracket);
  auto& e = t.edit;
  visit(e.current_field);
  visit(e.current_line);
  visit(e.first_cell);
  visit(e.line_length);
  visit(e.cursor);
  visit(e.window_start);
  visit(e.window_end);
  visit(e.window_first_record);
  visit(e.window_last_record);
  visit(e.overwrite);
  visit(e.entry_mode);
  visit(e.item_start);
  visit(e.setup_pending);
  visit(e.typing_closed);
}

// A state word as a 32-bit integer and back (reals by their bits).
int32_t word_value(int32_t w) { return w; }
int32_t word_value(float w) { return std::bit_cast<int32_t>(w); }
int32_t word_value(char w) { return static_cast<unsigned char>(w); }
void set_word(int32_t& w, int32_t v) { w = v; }
void set_word(float& w, int32_t v) { w = std::bit_cast<float>(v); }
void set_word(char& w, int32_t v) { w = static_cast<char>(v); }

int32_t lowest_slot_position(const dialogue_item_tables& t) {
  return std::clamp(t.free_slot + number_slot_chars, 1, dialogue_template_limit);
}

// The first 50-character block of the store's upper part saved for a lowest slot position h2.
int32_t upper_first_block(int32_t h2) { return std::max(h2 / text_record_chars, 1); }

int32_t group_records(int32_t count, int32_t per_record) { return (count - 1) / per_record + 1; }

std::string trimmed_upper(std::string_view s) {
  std::string out;
  for (char c : s) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

run::command_io* io_of(window_interface& wi) { return wi.dialogue_box.io; }

// The records of the open dialogue as an entry; false when a word does not
// fit its columns or the dialogue is past the tables' limits.
bool build_entry(window_interface& wi, const stow_label& label, std::vector<record>& out) {
  dialogue_session& s = wi.dialogue_box;
  const dialogue_item_tables& t = s.tables;
  const int32_t h1 = t.template_fill - 1;
  const int32_t h2 = lowest_slot_position(t);
  const int32_t h3 = t.line_count;
  const int32_t h4 = t.entry_count;
  const int32_t h5 = t.next_free_record;
  if (h1 < 0 || h1 > dialogue_template_limit || h3 < 0 || h3 > max_dialogue_lines || h4 < 0 ||
      h4 > max_dialogue_entries || h5 < 1 || h5 > 10'000)
    return false;
  record_writer w;
  w.text("*****");
  w.text(std::string_view(label.data(), label.size()));
  w.end_record();
  for (int32_t v : {h1, h2, h3, h4, h5, t.scroll_offset, t.free_slot, t.list_counter}) w.integer(v, 6);
  w.end_record();
  for (int32_t k = 0; k < group_records(h1, text_record_chars); ++k) {
    w.text(std::string_view(t.store.data() + 1 + k * text_record_chars, text_record_chars));
    w.end_record();
  }
  for (int32_t k = upper_first_block(h2); k <= upper_last_block; ++k) {
    w.text(std::string_view(t.store.data() + 1 + (k - 1) * text_record_chars, text_record_chars));
    w.end_record();
  }
  for (int32_t r = 1; r < h5; ++r) {
    record copy = blank_record();
    int st = run::io_not_open;
    if (s.io != nullptr) st = s.io->units.read_record(s.records.unit, r, std::as_writable_bytes(std::span(copy)));
    if (st != run::io_ok && s.io != nullptr) run::report_read_error(*s.io, s.records.unit, st, 0);
    w.text(std::string_view(copy.data(), copy.size()));
    w.end_record();
  }
  auto entry_word = [&](const std::vector<int32_t>& column, int32_t e) {
    return e <= h4 ? column[static_cast<std::size_t>(e)] : 0;
  };
  auto line_word = [&](const std::vector<int32_t>& column, int32_t l) {
    return l <= h3 ? column[static_cast<std::size_t>(l)] : 0;
  };
  for (int32_t g = 0; g < group_records(h4, 2); ++g) {
    const int32_t a = 2 * g + 1, b = 2 * g + 2;
    w.integer(entry_word(t.text_start, a), 7);
    w.integer(entry_word(t.text_start, b), 7);
    w.integer(entry_word(t.text_end, a), 9);
    w.integer(entry_word(t.text_end, b), 9);
    w.integer(entry_word(t.value_locator, a), 8);
    w.integer(entry_word(t.value_locator, b), 8);
    w.integer(entry_word(t.value_length, a), 5);
    w.integer(entry_word(t.value_length, b), 5);
    w.end_record();
  }
  for (int32_t g = 0; g < group_records(h3, 4); ++g) {
    for (int32_t k = 1; k <= 4; ++k) w.integer(line_word(t.first_entry_words, 4 * g + k), 7);
    for (int32_t k = 1; k <= 4; ++k) w.integer(line_word(t.last_entry_words, 4 * g + k), 7);
    w.end_record();
  }
  w.integer(static_cast<int32_t>(t.keyword().size()), 3);
  w.end_record();
  w.text(std::string_view(t.header.data(), t.header.size()));
  w.end_record();
  int32_t in_record = 0;
  state_words(t, [&](const auto& word) {
    w.integer(word_value(word), state_word_columns);
    if (++in_record == state_words_per_record) {
      w.end_record();
      in_record = 0;
    }
  });
  if (in_record != 0) w.end_record();
  out = std::move(w.records());
  return w.ok();
}

bool within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// The state words of a stow file are only taken when every index they hold
// stays inside the tables.
bool plausible_state(const dialogue_item_tables& t) {
  for (int32_t w : t.word_starts)
    if (!within(w, 0, dialogue_header_chars + 2)) return false;
  for (int32_t w : t.item_text_start)
    if (!within(w, 0, dialogue_store_chars)) return false;
  for (int32_t w : t.item_text_end)
    if (!within(w, 0, dialogue_store_chars)) return false;
  for (int32_t l = 1; l <= t.line_count; ++l) {
    const int32_t last = t.last_entry_words[static_cast<std::size_t>(l)];
    if (t.first_entry_words[static_cast<std::size_t>(l)] < 0 || t.line_entry(l) > t.entry_count ||
        !within(last, -t.entry_count, t.entry_count))
      return false;
  }
  for (int32_t n = 1; n <= t.entry_count; ++n) {
    if (!within(t.text_start[static_cast<std::size_t>(n)], 0, dialogue_store_chars) ||
        t.text_end[static_cast<std::size_t>(n)] < 0)
      return false;
  }
  const field_edit_state& e = t.edit;
  return within(t.header_word_count, 0, max_header_words + 1) && t.scroll_offset >= 0 && t.cols >= 0 &&
         t.rows >= 0 && within(t.marker_one_entry, 0, t.entry_count) && within(t.marker_two_entry, 0, t.entry_count) &&
         t.list_to_flag >= 0 && within(t.field_to_flag, 0, t.entry_count) &&
         within(t.free_slot, 0, first_number_slot) && within(e.current_field, 0, t.entry_count) &&
         within(e.current_line, 0, max_dialogue_lines) && within(e.line_length, 0, field_edit_line_chars) &&
         within(e.cursor, 1, field_edit_line_chars + 1) && e.window_start >= 1 && e.window_end >= 0 &&
         within(e.window_first_record, 0, 9'999) && within(e.window_last_record, 0, 9'999) &&
         within(e.first_cell, -100'000'000, 100'000'000) && e.item_start >= 0;
}

// The field values of a stow file are only taken when every locator names a
// slot or a record the entry brings back and every record's link stays among
// them: a record read past them would end the run.
bool stowed_values_in_bounds(const dialogue_item_tables& t, const std::vector<record>& text_records) {
  const auto held = static_cast<int32_t>(text_records.size());
  for (int32_t n = 1; n <= t.entry_count; ++n) {
    const int32_t loc = t.value_locator[static_cast<std::size_t>(n)];
    if (loc >= 0) {
      if (loc >= locator_form_step || locator_slot(loc) > first_number_slot) return false;
    } else if (locator_form(loc) > 2 || locator_first_record(loc) > held) {
      return false;
    }
  }
  for (const record& r : text_records) {
    dialogue_text_record rec;
    if (!parse_dialogue_record(std::span<const char, dialogue_record_chars>(r.data(), r.size()), rec) ||
        rec.next > held)
      return false;
  }
  return true;
}

// The entry read back into fresh tables and the record file's records;
// false when a record is missing or a field is not what it should be.
bool parse_entry(std::span<const record> records, dialogue_item_tables& t, std::vector<record>& text_records) {
  record_reader r(records);
  if (!r.next_record() || r.field(5) != "*****") return false;
  if (!r.next_record()) return false;
  const int32_t h1 = r.integer(6), h2 = r.integer(6), h3 = r.integer(6), h4 = r.integer(6), h5 = r.integer(6);
  (void)r.integer(6);
  (void)r.integer(6);
  (void)r.integer(6);
  if (!r.ok() || h1 < 0 || h1 > dialogue_template_limit || h2 < 1 || h2 > dialogue_template_limit || h3 < 0 ||
      h3 > max_dialogue_lines || h4 < 0 || h4 > max_dialogue_entries || h5 < 1 || h5 > 10'000)
    return false;
  for (int32_t k = 0; k < group_records(h1, text_record_chars); ++k) {
    if (!r.next_record()) return false;
    std::copy_n(r.whole()->data(), text_record_chars, t.store.begin() + 1 + k * text_record_chars);
  }
  for (int32_t k = upper_first_block(h2); k <= upper_last_block; ++k) {
    if (!r.next_record()) return false;
    std::copy_n(r.whole()->data(), text_record_chars, t.store.begin() + 1 + (k - 1) * text_record_chars);
  }
  text_records.clear();
  for (int32_t k = 1; k < h5; ++k) {
    if (!r.next_record()) return false;
    text_records.push_back(*r.whole());
  }
  auto put = [](std::vector<int32_t>& column, int32_t e, int32_t v, int32_t count) {
    if (e <= count) column[static_cast<std::size_t>(e)] = v;
  };
  for (int32_t g = 0; g < group_records(h4, 2); ++g) {
    if (!r.next_record()) return false;
    const int32_t a = 2 * g + 1, b = 2 * g + 2;
    const int32_t sa = r.integer(7), sb = r.integer(7), ea = r.integer(9), eb = r.integer(9);
    const int32_t la = r.integer(8), lb = r.integer(8), na = r.integer(5), nb = r.integer(5);
    put(t.text_start, a, sa, h4), put(t.text_start, b, sb, h4);
    put(t.text_end, a, ea, h4), put(t.text_end, b, eb, h4);
    put(t.value_locator, a, la, h4), put(t.value_locator, b, lb, h4);
    put(t.value_length, a, na, h4), put(t.value_length, b, nb, h4);
  }
  for (int32_t g = 0; g < group_records(h3, 4); ++g) {
    if (!r.next_record()) return false;
    std::array<int32_t, 8> v{};
    for (int32_t& x : v) x = r.integer(7);
    for (int32_t k = 1; k <= 4; ++k) {
      put(t.first_entry_words, 4 * g + k, v[static_cast<std::size_t>(k - 1)], h3);
      put(t.last_entry_words, 4 * g + k, v[static_cast<std::size_t>(k + 3)], h3);
    }
  }
  if (!r.next_record()) return false;
  (void)r.integer(3);
  if (!r.next_record()) return false;
  std::copy_n(r.whole()->data(), dialogue_header_chars, t.header.begin());
  int32_t in_record = state_words_per_record;
  state_words(t, [&](auto& word) {
    if (in_record == state_words_per_record) {
      (void)r.next_record();
      in_record = 0;
    }
    set_word(word, r.integer(state_word_columns));
    ++in_record;
  });
  // Every record of the entry is read, no more: an entry whose records were
  // shifted does not end where the directory says.
  return r.ok() && r.used_up() && t.entry_count == h4 && t.line_count == h3 && t.template_fill == h1 + 1 &&
         t.next_free_record == h5 && plausible_state(t) && stowed_values_in_bounds(t, text_records);
}

// Records 1 to 7 of a stow file from the directory.
std::vector<record> directory_records(const dialogue_stow_state& st) {
  record_writer w;
  w.integer(st.stow_count, 6);
  w.integer(st.next_stow_record, 6);
  for (int32_t k = 0; k < max_stow_entries; ++k) {
    w.integer(st.first_record[static_cast<std::size_t>(k)], 6);
    if (k == 6 || k == 15 || k == 19) w.end_record();
  }
  for (int32_t k = 0; k < max_stow_entries; ++k) {
    w.text(std::string_view(st.labels[static_cast<std::size_t>(k)].data(), stow_label_chars));
    if (k % 5 == 4) w.end_record();
  }
  return std::move(w.records());
}

bool parse_directory(std::span<const record> records, dialogue_stow_state& st) {
  record_reader r(records);
  if (!r.next_record()) return false;
  st.stow_count = r.integer(6);
  st.next_stow_record = r.integer(6);
  for (int32_t k = 0; k < max_stow_entries; ++k) {
    if ((k == 7 || k == 16) && !r.next_record()) return false;
    st.first_record[static_cast<std::size_t>(k)] = r.integer(6);
  }
  for (int32_t k = 0; k < max_stow_entries; ++k) {
    if (k % 5 == 0 && !r.next_record()) return false;
    const std::string_view f = r.field(stow_label_chars);
    if (f.size() == static_cast<std::size_t>(stow_label_chars))
      std::copy(f.begin(), f.end(), st.labels[static_cast<std::size_t>(k)].begin());
  }
  return r.ok() && st.stow_count >= 0 && st.stow_count <= max_stow_entries;
}

int open_stow_unit(window_interface& wi, const std::string& path, run::open_status status) {
  run::command_io* io = io_of(wi);
  if (io == nullptr || path.empty()) return run::io_not_open;
  if (io->units.is_open(stow_unit)) (void)io->units.close(stow_unit, run::close_disposition::keep);
  run::open_request request;
  request.path = path;
  request.status = status;
  request.form = run::unit_form::formatted;
  request.access = run::unit_access::direct;
  request.record_length = stow_record_chars;
  return io->units.open_named(stow_unit, request);
}

// Reads records first .. first + count - 1 of the open stow unit.
bool read_stow_records(run::command_io& io, int32_t first, int32_t count, std::vector<record>& out) {
  out.clear();
  for (int32_t k = 0; k < count; ++k) {
    record r = blank_record();
    if (io.units.read_record(stow_unit, first + k, std::as_writable_bytes(std::span(r))) != run::io_ok) return false;
    out.push_back(r);
  }
  return true;
}

// The directory of the current phase's stow file, read from the file; the
// unit stays open on success.
bool read_file_directory(window_interface& wi, dialogue_stow_state& dir) {
  follow_stow_phase(wi);
  run::command_io* io = io_of(wi);
  const std::string path = stow_file_path(wi, wi.dialogue_box.stow.phase_digit);
  if (io == nullptr || path.empty() || open_stow_unit(wi, path, run::open_status::old_file) != run::io_ok) return false;
  std::vector<record> records;
  if (read_stow_records(*io, 1, first_stow_entry_record - 1, records) && parse_directory(records, dir)) return true;
  (void)io->units.close(stow_unit, run::close_disposition::keep);
  return false;
}

// Entry n of the directory read back into the dialogue tables and the
// dialogue record file; 1 when it is not in the directory, or does not read
// back whole (said: the open dialogue stays as it was), or a record file
// write failed.
int32_t restore_entry(window_interface& wi, const dialogue_stow_state& dir, int32_t entry) {
  if (entry > dir.stow_count) return 1;
  run::command_io& io = *io_of(wi);
  const int32_t first = dir.first_record[static_cast<std::size_t>(entry - 1)];
  const int32_t last = entry < dir.stow_count ? dir.first_record[static_cast<std::size_t>(entry)] - 1 : dir.next_stow_record;
  std::vector<record> records;
  auto tables = std::make_unique<dialogue_item_tables>();
  std::vector<record> text_records;
  if (first < first_stow_entry_record || last < first || !read_stow_records(io, first, last - first + 1, records) ||
      !parse_entry(records, *tables, text_records)) {
    std::printf(" Hexforge : Error : stowed dialogue %d does not read back (47)\n", entry);
    std::fflush(stdout);
    return 1;
  }
  dialogue_session& s = wi.dialogue_box;
  int32_t n = 1;
  for (const record& r : text_records) {
    const int w = io.units.write_record(s.records.unit, n++, std::as_bytes(std::span(r)));
    if (w != run::io_ok) {
      run::report_write_error(io, s.records.unit, w, 0);
      return 1;
    }
  }
  s.tables = std::move(*tables);
  s.selection = {};
  return 0;
}

}  // namespace stow_detail

using namespace stow_detail;

int32_t stow_phase_digit(int32_t interface_phase_word) {
  switch (interface_phase_word) {
    case 2: return 1;
    case 3:
    case 10: return 2;
    case 4: return 3;
    default: return 0;
  }
}

std::string default_stow_folder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  std::string folder = home;
  if (folder.back() != '/') folder.push_back('/');
  return folder + ".hexforge/stow/";
}

std::string stow_file_path(window_interface& wi, int32_t digit) {
  dialogue_stow_state& st = wi.dialogue_box.stow;
  if (st.folder.empty()) st.folder = default_stow_folder();
  if (st.folder.empty() || digit < 1 || digit > 3) return {};
  return st.folder + static_cast<char>('0' + digit);
}

void open_stow_file(window_interface& wi, int32_t phase, int32_t scratch) {
  dialogue_session& s = wi.dialogue_box;
  dialogue_stow_state& st = s.stow;
  st.stow_count = 0;
  st.next_stow_record = 1;
  st.first_record.fill(0);
  st.labels = dialogue_stow_state::blank_labels();
  s.window.quit_state = 0;
  if (phase >= 1 && phase <= 3) st.phase_digit = phase;
  const std::string path = stow_file_path(wi, st.phase_digit);
  if (s.io != nullptr && !path.empty()) {
    // The end of the run tidies the stow folder only.
    s.io->store_files.name = path;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) run::note_store_file_used(s.io->store_files, st.phase_digit);
  }
  if (scratch != 0 || s.io == nullptr) return;
  if (open_dialogue_record_file(s) != run::io_ok) {
    std::printf(" Error : Unable to open %s\n", path.c_str());
    std::fflush(stdout);
    run::end_run(*s.io, run::end_error);
  }
}

void follow_stow_phase(window_interface& wi) {
  const int32_t digit = stow_phase_digit(wi.interface_phase_word);
  if (digit != 0 && digit != wi.dialogue_box.stow.phase_digit) open_stow_file(wi, digit, 1);
}

void stow_dialogue(window_interface& wi, stow_label& label, int32_t& status) {
  follow_stow_phase(wi);
  dialogue_session& s = wi.dialogue_box;
  dialogue_stow_state& st = s.stow;
  status = 0;
  const int32_t entry = st.stow_count + 1;
  const int32_t first = st.next_stow_record == 1 ? first_stow_entry_record : st.next_stow_record + 1;
  if (entry > max_stow_entries) {
    constexpr std::string_view no_space = "NO SPACE  ";
    std::copy(no_space.begin(), no_space.end(), label.begin());
    status = 1;
    return;
  }
  std::vector<record> records;
  if (!build_entry(wi, label, records)) {
    // A dialogue word too wide for the file: nothing is written.
    status = 1;
    beep(wi);
    return;
  }
  const std::string path = stow_file_path(wi, st.phase_digit);
  std::error_code ec;
  if (!path.empty()) std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (open_stow_unit(wi, path, run::open_status::unknown) != run::io_ok) {
    std::puts(" Hexforge : Error : cannot open stow file (47)");
    std::fflush(stdout);
    status = 1;
    beep(wi);
    return;
  }
  run::command_io& io = *s.io;
  io.store_files.name = path;
  run::note_store_file_used(io.store_files, st.phase_digit);
  // A record that cannot be written refuses the stow: the directory keeps
  // only the entries the file holds.
  bool written = true;
  int32_t at = first;
  for (const record& r : records) {
    const int w = io.units.write_record(stow_unit, at, std::as_bytes(std::span(r)));
    if (w != run::io_ok) {
      run::report_write_error(io, stow_unit, w, 0);
      written = false;
      break;
    }
    ++at;
  }
  const dialogue_stow_state before = st;
  if (written) {
    st.first_record[static_cast<std::size_t>(entry - 1)] = first;
    st.labels[static_cast<std::size_t>(entry - 1)] = label;
    st.stow_count = entry;
    st.next_stow_record = at - 1;
    int32_t n = 1;
    for (const record& r : directory_records(st)) {
      const int w = io.units.write_record(stow_unit, n++, std::as_bytes(std::span(r)));
      if (w != run::io_ok) {
        run::report_write_error(io, stow_unit, w, 0);
        written = false;
        break;
      }
    }
  }
  const int closed = io.units.close(stow_unit, run::close_disposition::keep);
  if (closed != run::io_ok && written) {
    run::report_close_error(io, stow_unit, closed, 0);
    written = false;
  }
  if (!written) {
    st = before;
    status = 1;
    beep(wi);
  }
}

int32_t find_stowed_dialogue(window_interface& wi, std::string_view name) {
  dialogue_stow_state dir;
  if (!read_file_directory(wi, dir)) return 0;
  (void)io_of(wi)->units.close(stow_unit, run::close_disposition::keep);
  const std::string wanted = trimmed_upper(name);
  if (wanted.empty()) return 0;
  for (int32_t k = 0; k < dir.stow_count; ++k) {
    const stow_label& l = dir.labels[static_cast<std::size_t>(k)];
    if (trimmed_upper(std::string_view(l.data(), l.size())) == wanted) return k + 1;
  }
  return 0;
}

int32_t restore_stowed_dialogue(window_interface& wi, int32_t entry) {
  dialogue_stow_state dir;
  if (entry < 1 || entry > max_stow_entries || !read_file_directory(wi, dir)) return 1;
  run::command_io& io = *io_of(wi);
  const int32_t status = restore_entry(wi, dir, entry);
  (void)io.units.close(stow_unit, run::close_disposition::keep);
  return status;
}

}  // namespace hf::ui
