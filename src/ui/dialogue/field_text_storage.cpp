// Field text storage: loads the current dialogue field into the field edit
// line (a number slot whole, a record chain as a window of at most 100
// characters around the cursor) and writes the line back, regrouping a
// chain's text into 50-character records through the record text ring.

#include "ui/dialogue/field_text_storage.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "run/messages/messages.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/field_checkers.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace field_storage_detail {

constexpr int32_t record_chars = dialogue_record_text_width;
// Pending characters that make the store write a record before it reads on.
constexpr int32_t ring_flush_level = 200;

void blank_edit_line_after(dialogue_item_tables& t, int32_t length) {
  for (int32_t k = std::max(length, 0) + 1; k <= field_edit_line_chars; ++k) t.edit_line(k) = ' ';
}

void sound_refusal(window_interface& wi) {
  ++wi.beep_count;
  if (wi.services.beep) wi.services.beep();
}

// A line of this code's own: the transcript (or standard output without
// windows) and, with windows, standard output as well.
void write_output_line(window_interface& wi, std::string_view text) {
  run::command_io* io = wi.dialogue_box.io;
  if (io) run::write_console_line(*io, text);
  if (!io || io->windows_enabled) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

int32_t blocks_for(int64_t chars) { return static_cast<int32_t>((chars + record_chars - 1) / record_chars); }

// Loads a window of a chain around text position p.
void load_record_window(dialogue_session& s, int32_t first, int32_t len, int32_t p) {
  auto& t = s.tables;
  auto& e = t.edit;
  const int32_t ws = std::max(p - (edit_window_reach - 1), 1);
  const int32_t we = std::min(p + edit_window_reach, len);
  int32_t rec = first;
  dialogue_text_record r;
  for (int32_t i = 0; i < (ws - 1) / record_chars && rec != 0; ++i) {
    if (read_dialogue_record(s, rec, r) != 0) return;
    rec = r.next;
  }
  int32_t n = 0;
  e.window_first_record = rec;
  e.window_last_record = rec;
  if (we >= ws) {
    const int32_t b_first = (ws - 1) / record_chars + 1;
    const int32_t b_last = (we - 1) / record_chars + 1;
    for (int32_t b = b_first; b <= b_last && rec != 0; ++b) {
      if (read_dialogue_record(s, rec, r) != 0) return;
      const int32_t from = b == b_first ? (ws - 1) % record_chars + 1 : 1;
      const int32_t to = std::min(b == b_last ? (we - 1) % record_chars + 1 : record_chars, r.used);
      for (int32_t k = from; k <= to && n < field_edit_line_chars; ++k) t.edit_line(++n) = r.text[static_cast<std::size_t>(k - 1)];
      e.window_last_record = rec;
      rec = r.next;
    }
  }
  blank_edit_line_after(t, n);
  e.line_length = n;
  e.window_start = ws;
  e.window_end = ws + n - 1;
  e.cursor = p - ws + 1;
}

// Writes the line back over a chain from the window's first record on: the
// part of that block before the window, the line, then the text after the
// window (as far as the field's length reaches) regrouped into full records;
// new records are taken at the end of the file where the old chain ends.
int32_t store_record_window(window_interface& wi, int32_t g) {
  auto& s = wi.dialogue_box;
  auto& t = s.tables;
  auto& e = t.edit;
  const int32_t ws = e.window_start;
  const int32_t off = (ws - 1) % record_chars;
  const int32_t block_start = ws - 1 - off;  // text characters before the window's first block
  const int32_t loaded = std::max(0, e.window_end - ws + 1);
  int32_t tail_left = std::max(0, t.field_value_length(g) - (ws - 1) - e.line_length);

  // Refuse before anything is written when the grown chain would pass the last record.
  const int32_t need = blocks_for(int64_t{off} + e.line_length + tail_left) - blocks_for(int64_t{off} + loaded + tail_left);
  if (need > 0 && t.next_free_record - 1 + need > max_dialogue_records) {
    sound_refusal(wi);
    return 1;
  }

  record_text_ring ring;
  dialogue_text_record r;
  const int32_t first = e.window_first_record;
  if (int st = read_dialogue_record(s, first, r); st != 0) return st;
  for (int32_t k = 1; k <= record_chars; ++k) ring.at(k) = r.text[static_cast<std::size_t>(k - 1)];
  int64_t collected = off;
  for (int32_t k = 1; k <= e.line_length; ++k) ring.at(++collected) = t.edit_line(k);
  const int64_t line_end = collected;  // ring position of the line's last character

  int32_t tail = tail_left > 0 ? e.window_last_record : 0;
  bool first_tail = true;
  bool chain_ended = false;
  bool force = false;
  int64_t written = 0;
  int32_t current = first;
  int32_t line_end_record = first;

  auto write_current = [&](int32_t next, int32_t used) -> int {
    dialogue_text_record out;
    out.next = next;
    out.used = used;
    for (int32_t k = 1; k <= used; ++k) out.text[static_cast<std::size_t>(k - 1)] = ring.at(written + k);
    if (line_end > written && line_end <= written + used) line_end_record = current;
    written += used;
    return write_dialogue_record(s, current, out);
  };

  for (;;) {
    const int64_t pending = collected - written;
    if (pending >= ring_flush_level || force) {
      int32_t successor = 0;
      if (!chain_ended) {
        if (int st = read_dialogue_record(s, current, r); st != 0) return st;
        successor = r.next;
        chain_ended = successor == 0;
      }
      if (chain_ended && !take_dialogue_record(t, successor)) {
        sound_refusal(wi);
        return 1;
      }
      if (int st = write_current(successor, record_chars); st != 0) return st;
      current = successor;
      force = false;
    } else if (tail != 0) {
      if (int st = read_dialogue_record(s, tail, r); st != 0) return st;
      const int32_t from = first_tail ? (e.window_end - 1) % record_chars + 2 : 1;
      first_tail = false;
      for (int32_t k = from; k <= r.used && tail_left > 0; ++k, --tail_left) {
        ring.at(++collected) = r.text[static_cast<std::size_t>(k - 1)];
      }
      tail = tail_left > 0 ? r.next : 0;
    } else if (pending == 0) {
      break;
    } else if (pending <= record_chars) {
      if (int st = write_current(0, static_cast<int32_t>(pending)); st != 0) return st;
      break;
    } else {
      force = true;
    }
  }
  // Nothing written (the text now ends on the block boundary before the
  // window): the chain still leads on, and the field's length ends the text.
  // A chain that ended before the length said gives the text it holds.
  t.field_value_length(g) = static_cast<int32_t>(block_start + collected);
  e.window_end = ws + e.line_length - 1;
  e.window_last_record = line_end_record;
  return 0;
}

}  // namespace field_storage_detail

std::string edit_line_text(dialogue_item_tables& t) {
  const int32_t line_length = std::clamp(t.edit.line_length, 0, field_edit_line_chars);
  std::string line(static_cast<std::size_t>(line_length), ' ');
  for (int32_t k = 1; k <= line_length; ++k) line[static_cast<std::size_t>(k - 1)] = t.edit_line(k);
  return line;
}

bool edit_line_holds_whole_text(dialogue_item_tables& t) {
  const int32_t locator = t.field_value_locator(t.edit.current_field);
  return !locator_in_records(locator) || locator_first_record(locator) == 0 || t.edit.window_first_record == 0;
}

void load_field_text(window_interface& wi, int32_t field, int32_t position, int32_t full) {
  namespace d = field_storage_detail;
  auto& s = wi.dialogue_box;
  auto& t = s.tables;
  auto& e = t.edit;
  if (field <= 0 || field > max_dialogue_entries) return;
  const int32_t loc = t.field_value_locator(field);
  const int32_t len = std::max(0, t.field_value_length(field));
  const int32_t p = std::clamp(position, 1, len + 1);

  if (locator_in_records(loc)) {
    const int32_t first = locator_first_record(loc);
    if (first == 0) {
      d::blank_edit_line_after(t, 0);
      e.window_start = e.window_end = 1;
      e.line_length = 0;
      e.cursor = p;
      e.window_first_record = e.window_last_record = 0;
      return;
    }
    d::load_record_window(s, first, len, p);
    return;
  }

  auto& nc = s.checkers.number;
  if (full != 0) {
    const int32_t slot = locator_slot(loc);
    const int32_t n = slot != 0 ? std::min(len, number_slot_chars) : 0;
    if (n > 0) {
      nc.text = blank_number_text();
      for (int32_t k = 0; k < n; ++k) nc.text[static_cast<std::size_t>(k)] = t.at(slot + k);
      int32_t next = std::min(p, n + 1);
      check_number_key(nc, 0, next, -1);
    }
    for (int32_t k = 1; k <= n; ++k) t.edit_line(k) = t.at(slot + k - 1);
    d::blank_edit_line_after(t, n);
    t.field_value_length(field) = n;
    e.window_start = 1;
    e.window_end = n;
    e.line_length = n;
    e.cursor = std::min(p, n + 1);
    e.window_first_record = e.window_last_record = 0;
    return;
  }
  const int32_t q = std::min(p, e.line_length + 1);
  if (e.entry_mode == 1) {
    restart_number_checker(nc);
    bool refused = false;
    for (int32_t k = 1; k < q; ++k) {
      if (test_number_key(nc, static_cast<unsigned char>(t.edit_line(k))) != number_key_accepted) refused = true;
    }
    if (refused) {
      d::write_output_line(wi, "Number is not correct");
      d::write_output_line(wi, "No further checking will occur");
    }
  }
  e.cursor = q;
}

int32_t store_field_text(window_interface& wi, int32_t full) {
  namespace d = field_storage_detail;
  auto& s = wi.dialogue_box;
  auto& t = s.tables;
  auto& e = t.edit;
  const int32_t g = e.current_field;
  if (g <= 0 || g > max_dialogue_entries) return 0;
  int32_t& loc = t.field_value_locator(g);

  if (!locator_in_records(loc)) {
    if (full == 0) return 0;
    int32_t slot = locator_slot(loc);
    if (slot == 0) {
      if (e.line_length == 0) return 0;
      // The slots are handed out downward and must not reach the template text.
      if (t.free_slot < std::max(t.template_fill, 1)) {
        d::sound_refusal(wi);
        return 1;
      }
      slot = t.free_slot;
      loc = loc - 1 + slot;
      t.free_slot -= number_slot_chars;
    }
    auto& nc = s.checkers.number;
    int32_t count = 0;
    if (nc.next_position - 1 == e.line_length) {
      count = e.line_length;
      for (int32_t k = 1; k <= std::min(count, number_slot_chars); ++k) t.at(slot + k - 1) = t.edit_line(k);
    } else {
      // Keep what the number checker takes of the rest of the line.
      int32_t k = e.cursor;
      while (k <= e.line_length) {
        const int32_t r = test_number_key(nc, static_cast<unsigned char>(t.edit_line(k)));
        if (r == number_complete) break;
        if (r == number_key_accepted) {
          ++k;
          continue;
        }
        for (int32_t j = k; j < e.line_length; ++j) t.edit_line(j) = t.edit_line(j + 1);
        t.edit_line(e.line_length) = ' ';
        --e.line_length;
      }
      count = nc.next_position - 1;
      for (int32_t j = 1; j <= std::min(count, number_slot_chars); ++j) {
        t.at(slot + j - 1) = nc.text[static_cast<std::size_t>(j - 1)];
      }
    }
    count = std::clamp(count, 0, number_slot_chars);
    t.field_value_length(g) = count;
    e.cursor = std::min(e.cursor, e.line_length + 1);
    return 0;
  }

  if (locator_first_record(loc) == 0) {
    if (e.line_length == 0) return 0;
    const std::string text = edit_line_text(t);
    int32_t first = 0;
    const int st = write_new_text_chain(s, text, first);
    if (st == record_refused) {
      d::sound_refusal(wi);
      return 1;
    }
    if (st != 0 || first == 0) return st != 0 ? st : 1;
    loc -= first;  // start 1 (no record) becomes first record + 1
    t.field_value_length(g) = e.line_length;
    e.window_start = 1;
    e.window_end = e.line_length;
    e.window_first_record = first;
    e.window_last_record = first + (e.line_length - 1) / d::record_chars;
    return 0;
  }
  return d::store_record_window(wi, g);
}

}  // namespace hf::ui
