// Material records: the checked view of one material, the making of room in
// the two tables, the clearing of a record and the chain of extra data.
#include "run/work_space/material_records.h"

#include <algorithm>
#include <bit>

#include "run/run_context.h"

namespace hf::run {
namespace {

// Works from the record's last word: for m = 3 and 10 words a record, end is 30 and the span
// covers words 21 to 30. The table is the slot at its current length, so a material still waiting
// for grow_ws_arrays counts as out of reach.
std::span<int32_t> record_words(work_space& ws, ws_slot slot, int record_words, int32_t m) {
  if (m < 1) return {};
  const std::span<int32_t> table = ws.array(slot);
  const int64_t end = material_word_position(record_words, m, record_words);
  if (end > static_cast<int64_t>(table.size())) return {};
  return table.subspan(static_cast<std::size_t>(end - record_words), static_cast<std::size_t>(record_words));
}

// An empty span has size 0 and so rejects every w; this is what lets the accessors of an invalid
// view read 0 and drop writes.
bool in_record(std::span<const int32_t> words, int w) {
  return w >= 1 && w <= static_cast<int>(words.size());
}

}  // namespace

material_record_view::material_record_view(work_space& ws, int32_t m)
    : header_(record_words(ws, ws_slot::material_headers, material_header_words, m)),
      properties_(record_words(ws, ws_slot::material_properties, material_property_words, m)),
      material_(m) {
  // Both halves are kept or neither, because is_valid looks at the header span alone.
  if (header_.empty() || properties_.empty()) {
    header_ = {};
    properties_ = {};
  }
}

int32_t material_record_view::header(int w) const {
  return in_record(header_, w) ? header_[static_cast<std::size_t>(w - 1)] : 0;
}

void material_record_view::set_header(int w, int32_t value) {
  if (in_record(header_, w)) header_[static_cast<std::size_t>(w - 1)] = value;
}

int32_t material_record_view::bits(int w) const {
  return in_record(properties_, w) ? properties_[static_cast<std::size_t>(w - 1)] : 0;
}

void material_record_view::set_bits(int w, int32_t value) {
  if (in_record(properties_, w)) properties_[static_cast<std::size_t>(w - 1)] = value;
}

// Reals lie in the integer table as their bit patterns, so the word is reinterpreted, not
// converted; a word outside the record gives 0.0.
float material_record_view::real(int w) const { return std::bit_cast<float>(bits(w)); }

void material_record_view::set_real(int w, float value) { set_bits(w, std::bit_cast<int32_t>(value)); }

std::span<int32_t> material_record_view::property_words(int first, int count) {
  // Checking both ends is enough for a contiguous run: first 172 with count 3 ends at 174 and
  // passes, first 174 would end at 176 and gives an empty span.
  if (count < 1 || !in_record(properties_, first) || !in_record(properties_, first + count - 1)) return {};
  return properties_.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count));
}

bool size_material_tables(work_space& ws, int32_t highest_material) {
  return ws.set_ws_array_length(ws_slot::material_headers, int64_t{material_header_words} * highest_material) &&
         ws.set_ws_array_length(ws_slot::material_properties, int64_t{material_property_words} * highest_material);
}

bool make_room_for_material(work_space& ws, int32_t& highest_material, int32_t n) {
  // Taking the maximum keeps a lower n from shortening the tables. The raised number stays even
  // when the growth fails.
  highest_material = std::max(highest_material, n);
  return size_material_tables(ws, highest_material) && ws.grow_ws_arrays();
}

void init_material_record(work_space& ws, int32_t n) {
  material_record_view record(ws, n);
  if (!record.is_valid()) return;
  for (int w = 1; w <= material_header_words; ++w) {
    if (w != material_display_word) record.set_header(w, 0);
  }
  for (int w = 1; w <= material_property_words; ++w) record.set_real(w, undefined_real);
}

void fill_undefined_reals(std::span<float> values, int32_t n) {
  // The clamp turns a negative n into 0 and stops a large n at the end of the span.
  const auto count = static_cast<std::size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(values.size())));
  std::fill_n(values.begin(), count, undefined_real);
}

void fill_undefined_reals(std::span<int32_t> words, int32_t n) {
  const auto count = static_cast<std::size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(words.size())));
  std::fill_n(words.begin(), count, std::bit_cast<int32_t>(undefined_real));
}

bool append_material_record(work_space& ws, std::span<const float> values) {
  const int64_t m = static_cast<int64_t>(values.size());
  if (ws.get_ws_array_length(ws_slot::material_extra) < 1) {  // a chain not yet started: its end mark
    if (!ws.resize_ws_array(ws_slot::material_extra, 1)) return false;
    ws.set_real_word(ws.get_ws_array_offset(ws_slot::material_extra), -1.0f);
  }
  // Read again here because starting the chain has just made it 1.
  const int64_t length = ws.get_ws_array_length(ws_slot::material_extra);
  // A failed resize leaves the length and the old end mark as they were, so the chain stays
  // readable.
  if (!ws.resize_ws_array(ws_slot::material_extra, length + m + 2)) return false;
  // Taken only after the resize, which can move arrays.
  const std::span<int32_t> chain = ws.array(ws_slot::material_extra);
  const auto at = [&](int64_t w) -> int32_t& { return chain[static_cast<std::size_t>(w - 1)]; };
  // With length 1 and three values, word 1 becomes 6.0, word 2 becomes 3.0, words 3 to 5 take the
  // values and word 6 becomes -1.0.
  at(length) = std::bit_cast<int32_t>(static_cast<float>(length + m + 2));
  at(length + 1) = std::bit_cast<int32_t>(static_cast<float>(m));
  for (int64_t i = 0; i < m; ++i) at(length + 2 + i) = std::bit_cast<int32_t>(values[static_cast<std::size_t>(i)]);
  at(length + m + 2) = std::bit_cast<int32_t>(-1.0f);
  return true;
}

material_headings::material_headings() {
  // A default-initialized std::array of char holds indeterminate values, so the blanks must be
  // written here.
  for (material_heading& h : material) h.fill(' ');
  for (material_heading& h : eos) h.fill(' ');
}

material_heading* heading_of(std::array<material_heading, material_heading_count>& table, int32_t n) {
  if (n < 1 || n > material_heading_count) return nullptr;
  // The pointer refers into the caller's table and lasts only as long as that table.
  return &table[static_cast<std::size_t>(n - 1)];
}

}  // namespace hf::run
