// The dialogue record file: the 58-character records of unit 46, their
// chains, and the two operations that replace or empty a field's value
// outside the edit line.
#include "ui/dialogue/dialogue_records.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "run/command_io.h"
#include "run/messages/file_error_reports.h"
#include "run/units/unit_files.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/widgets/widget_host.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/dialogue_session.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace dialogue_records_detail {

constexpr int32_t record_unit = run::unit_number(run::run_unit::dialogue_text);
constexpr int32_t text_width = dialogue_record_text_width;

// Record 0 is excluded because a link of 0 marks the end of a chain.
bool is_record_number(int32_t record) { return record >= 1 && record <= max_dialogue_records; }

// A right-justified 4-digit field; false when the columns hold anything else.
bool parse_four_digits(std::span<const char> cols, int32_t& value) {
  // Blanks are skipped until the first digit, so "  12" gives 12, while "12  " and four blanks are
  // both rejected. Four columns also keep the value at 9999 or below.
  value = 0;
  bool digits = false;
  for (const char c : cols) {
    if (c == ' ' && !digits) continue;
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    digits = true;
  }
  return digits;
}

void write_four_digits(int32_t value, std::span<char> cols) {
  std::array<char, 8> buf{};
  // The clamp keeps the number within its four columns. A wider value would lose its last digits
  // in the copy, and a negative one would not parse back.
  std::snprintf(buf.data(), buf.size(), "%4d", std::clamp(value, 0, max_dialogue_records));
  std::copy_n(buf.begin(), 4, cols.begin());
}

// The number of records of the chain from `first`, counted up to `limit`;
// -1 after a failed read (reported).
int32_t chain_records(dialogue_session& s, int32_t first, int32_t limit) {
  int32_t count = 0;
  // Stopping at `limit` spares the caller reads it has no use for, and also ends the walk when the
  // links run in a circle.
  for (int32_t rec = first; rec != 0 && count < limit;) {
    dialogue_text_record r;
    if (read_dialogue_record(s, rec, r) != run::io_ok) return -1;
    ++count;
    rec = r.next;
  }
  return count;
}

// Writes text over the chain from `first` (reused while it reaches, then new
// records from the next free one); the caller made sure the records suffice.
int write_over_chain(dialogue_session& s, int32_t first, bool follow_old, std::string_view text) {
  auto& t = s.tables;
  const auto n = static_cast<int32_t>(text.size());
  // An empty text still takes one record, written with used 0. Otherwise the count is rounded up:
  // 50 characters need 1 record, 51 need 2, and 120 need 3, filled with 50, 50 and 20.
  const int32_t k = n == 0 ? 1 : (n - 1) / text_width + 1;
  int32_t rec = first;
  for (int32_t j = 1; j <= k; ++j) {
    int32_t old_next = 0;
    // The old link has to be fetched before this record is overwritten further down, since the new
    // contents replace it and the rest of the old chain could no longer be reached.
    if (follow_old) {
      dialogue_text_record old;
      if (const int st = read_dialogue_record(s, rec, old); st != run::io_ok) return st;
      old_next = old.next;
    }
    // The last record keeps link 0, which ends the chain there even when the old chain went on.
    int32_t link = 0;
    if (j < k) {
      if (follow_old && old_next != 0) {
        link = old_next;
      } else {
        // From here on the records are newly taken ones with no earlier contents to follow, so the
        // loop must stop reading them before it writes.
        follow_old = false;
        if (!take_dialogue_record(t, link)) return record_refused;
      }
    }
    dialogue_text_record r;
    r.next = link;
    const int32_t from = (j - 1) * text_width;
    r.used = std::min(text_width, n - from);
    std::copy_n(text.begin() + from, r.used, r.text.begin());
    if (const int st = write_dialogue_record(s, rec, r); st != run::io_ok) return st;
    rec = link;
  }
  return record_ok;
}

bool dialogue_window_exists(window_interface& wi) { return get_window_handle(wi.registry, -4) != 0; }

}  // namespace dialogue_records_detail

void format_dialogue_record(const dialogue_text_record& r, std::span<char, dialogue_record_chars> out) {
  namespace d = dialogue_records_detail;
  // Columns 1 to 4 hold the link, 5 to 8 the used count and 9 to 58 the text. A full record linked
  // to record 12 begins with "  12  50".
  d::write_four_digits(r.next, std::span<char>(out).subspan(0, 4));
  d::write_four_digits(r.used, std::span<char>(out).subspan(4, 4));
  std::copy(r.text.begin(), r.text.end(), out.begin() + 8);
}

bool parse_dialogue_record(std::span<const char, dialogue_record_chars> in, dialogue_text_record& r) {
  namespace d = dialogue_records_detail;
  // Both numbers go into locals first, so `r` is changed only after every check has passed.
  int32_t next = 0;
  int32_t used = 0;
  if (!d::parse_four_digits(in.subspan(0, 4), next) || !d::parse_four_digits(in.subspan(4, 4), used)) return false;
  if (used > dialogue_record_text_width) return false;
  r.next = next;
  r.used = used;
  std::copy(in.begin() + 8, in.end(), r.text.begin());
  return true;
}

int open_dialogue_record_file(dialogue_session& s) {
  if (s.io == nullptr) return run::io_not_open;
  // The flag and the unit must both say open. If either does not, the file is opened again.
  if (s.records.is_open == 1 && s.io->units.is_open(s.records.unit)) return run::io_ok;
  const int st = s.io->units.open_scratch(s.records.unit, run::unit_form::formatted, run::unit_access::direct,
                                          dialogue_record_chars);
  if (st == run::io_ok) s.records.is_open = 1;
  return st;
}

int read_dialogue_record(dialogue_session& s, int32_t record, dialogue_text_record& r) {
  namespace d = dialogue_records_detail;
  if (s.io == nullptr) return run::io_not_open;
  // Starting from the bad-record status sends a number outside the range through the same report
  // below, without the unit being read.
  int st = run::io_bad_record;
  if (d::is_record_number(record)) {
    std::array<char, dialogue_record_chars> chars{};
    st = s.io->units.read_record(s.records.unit, record, std::as_writable_bytes(std::span(chars)));
    // Columns that were read without an I/O error but do not form a record count as a failed read
    // too. In either case `r` keeps its former contents.
    if (st == run::io_ok && !parse_dialogue_record(chars, r)) st = run::io_bad_record;
  }
  if (st != run::io_ok) {
    run::report_read_error(*s.io, s.records.unit, st, 1);
    return st;
  }
  return st;
}

int write_dialogue_record(dialogue_session& s, int32_t record, const dialogue_text_record& r) {
  namespace d = dialogue_records_detail;
  if (s.io == nullptr) return run::io_not_open;
  // As in reading, a number out of range keeps this status and is reported without a write to the
  // unit.
  int st = run::io_bad_record;
  if (d::is_record_number(record)) {
    std::array<char, dialogue_record_chars> chars{};
    format_dialogue_record(r, chars);
    st = s.io->units.write_record(s.records.unit, record, std::as_bytes(std::span(chars)));
  }
  if (st != run::io_ok) {
    run::report_write_error(*s.io, s.records.unit, st, 1);
    return st;
  }
  return st;
}

bool take_dialogue_record(dialogue_item_tables& t, int32_t& record) {
  // Taking record 9999 leaves the counter at 10000, and this test then refuses each later request.
  // `record` is left untouched on refusal.
  if (t.next_free_record < 1 || t.next_free_record > max_dialogue_records) return false;
  record = t.next_free_record;
  t.next_free_record += 1;
  return true;
}

int write_new_text_chain(dialogue_session& s, std::string_view text, int32_t& first_record) {
  namespace d = dialogue_records_detail;
  first_record = 0;
  // This return must come before the count below, because size() - 1 would wrap around for an
  // empty text.
  if (text.empty()) return record_ok;
  const auto k = static_cast<int32_t>((text.size() - 1) / d::text_width + 1);
  auto& t = s.tables;
  // The whole chain is checked before its first record is taken, so a refusal leaves no partial
  // chain behind. With 120 characters k is 3, and the highest free record accepted is 9997, giving
  // 9997 to 9999.
  if (t.next_free_record < 1 || t.next_free_record > max_dialogue_records - k + 1) return record_refused;
  int32_t first = 0;
  (void)take_dialogue_record(t, first);
  first_record = first;
  // The first record has just been taken and holds nothing to follow, hence false. The remaining
  // records are taken one at a time as the links are written.
  return d::write_over_chain(s, first, false, text);
}

int read_text_chain(dialogue_session& s, int32_t first_record, int32_t length, std::string& text) {
  text.clear();
  const int32_t want = std::max(length, 0);
  // A chain holds at most 9999 records: more steps mean a loop.
  int32_t steps = 0;
  for (int32_t rec = first_record; rec != 0 && static_cast<int32_t>(text.size()) < want &&
                                   steps < max_dialogue_records;
       ++steps) {
    dialogue_text_record r;
    if (const int st = read_dialogue_record(s, rec, r); st != run::io_ok) return st;
    // The last piece is cut to what is still wanted: for a length of 70 over two full records, 50
    // characters are taken and then 20.
    const int32_t take = std::min(r.used, want - static_cast<int32_t>(text.size()));
    text.append(r.text.data(), static_cast<std::size_t>(take));
    rec = r.next;
  }
  return run::io_ok;
}

int read_field_value(dialogue_session& s, int32_t field, std::string& text) {
  text.clear();
  auto& t = s.tables;
  if (field < 1 || field > max_dialogue_entries) return run::io_ok;
  const int32_t loc = t.field_value_locator(field);
  const int32_t length = t.field_value_length(field);
  if (loc == 0 || length <= 0) return run::io_ok;
  // The sign of the locator tells where the value is kept: positive for a slot inside the tables,
  // negative for a chain in the record file.
  if (loc > 0) {
    const int32_t slot = locator_slot(loc);
    if (slot == 0) return run::io_ok;
    const int32_t n = std::min(length, number_slot_chars);
    for (int32_t i = 0; i < n; ++i) text.push_back(t.at(slot + i));
    return run::io_ok;
  }
  return read_text_chain(s, locator_first_record(loc), length, text);
}

int32_t set_field_text(window_interface& wi, std::string_view text, int32_t field) {
  namespace d = dialogue_records_detail;
  if (!d::dialogue_window_exists(wi)) return -1;
  dialogue_session& s = wi.dialogue_box;
  auto& t = s.tables;
  if (field < 1 || field > max_dialogue_entries) return -1;
  int32_t& loc = t.field_value_locator(field);
  if (loc == 0) return -1;
  // The limit is applied to the unsigned size before the conversion, so a very long text cannot
  // overflow the 32-bit count.
  const auto n = static_cast<int32_t>(std::min<std::size_t>(text.size(), dialogue_template_limit));

  if (loc > 0) {
    // A number slot holds 20 characters, and slots must stay above the template.
    const bool has_slot = locator_slot(loc) != 0;
    if (n > number_slot_chars || (!has_slot && t.free_slot < t.template_fill)) {
      beep(wi);
      return 1;
    }
    if (!has_slot) {
      // A reference into the tables is changed here, so the field owns the slot at once. Slots are
      // handed out downwards, 20 characters apart, towards the template.
      loc = loc - 1 + t.free_slot;
      t.free_slot -= number_slot_chars;
    }
    const int32_t slot = locator_start(loc);
    // Characters of a longer earlier value may remain behind the new ones in the slot. The stored
    // length decides how many of them count.
    std::copy_n(text.begin(), n, &t.at(slot));
    loc = locator_start(loc) + locator_filled_step;
  } else {
    const int32_t k = n == 0 ? 1 : (n - 1) / d::text_width + 1;
    const int32_t first = locator_first_record(loc);
    // Counting stops at k, as records beyond that are not needed. For 120 characters over a chain
    // of one record, k is 3, reused is 1 and needed is 2.
    const int32_t reused = first == 0 ? 0 : d::chain_records(s, first, k);
    if (reused < 0) return 0;  // reported; the run ends
    const int32_t needed = k - reused;
    if (needed > 0 && t.next_free_record + needed - 1 > max_dialogue_records) {
      beep(wi);
      return 1;
    }
    int32_t start = first;
    // The check above has already counted this record in `needed`, so taking it cannot run past
    // the last number.
    if (start == 0) (void)take_dialogue_record(t, start);
    if (d::write_over_chain(s, start, first != 0, text.substr(0, static_cast<std::size_t>(n))) != record_ok)
      return 0;  // a failed write is reported and ends the run
    // Filled; a text field stays a text (taken without checks), any other
    // field becomes a number list.
    const int32_t form = locator_form(loc) == 2 ? 2 : 0;
    // The start is stored one higher than the record number, so a chain from record 7 adds 8 to
    // the form and filled parts. The minus sign marks the value as kept in records.
    loc = -(form * locator_form_step + locator_filled_step + start + 1);
  }
  // Refusals and failed writes have returned by now, so they leave the old length in place.
  t.field_value_length(field) = n;

  if (field == t.edit.current_field) {
    // With typing closed, the next drawing of the page moves on to the next unfilled field, if
    // there is one. The edit line is loaded with the cursor one past the text, at position 4 for
    // three characters.
    t.edit.typing_closed = 1;
    t.edit.setup_pending = 1;
    load_field_text(wi, field, n + 1, 1);
  }
  return 0;
}

void clear_field_value(dialogue_session& s, int32_t field) {
  auto& t = s.tables;
  if (field < 1 || field > max_dialogue_entries) return;
  int32_t& loc = t.field_value_locator(field);
  if (loc == 0 || t.field_value_length(field) == 0) return;
  if (const int32_t first = locator_first_record(loc); first != 0) {
    // The record is read first so that its link survives the rewrite. The chain stays attached to
    // the field, and set_field_text can reuse its records later.
    dialogue_text_record r;
    if (read_dialogue_record(s, first, r) != run::io_ok) return;
    r.used = 0;
    if (write_dialogue_record(s, first, r) != run::io_ok) return;
  }
  // This comes after the file work, so a failed read or write leaves the locator and the length as
  // they were. For a value in a slot the characters stay, and just the flag and the length change.
  loc = locator_with_filled(loc, false);
  t.field_value_length(field) = 0;
}

void clear_field_value(window_interface& wi, int32_t field) { clear_field_value(wi.dialogue_box, field); }

}  // namespace hf::ui
