// Beam section store: record access, the open and close of a section edit,
// the appended curve and station blocks and the station lookup.
#include "solver/model/beam_section_store.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "run/run_context.h"
#include "run/text/number_text.h"
#include "run/utilities/bit_fields.h"

namespace hf::solver {
namespace {

constexpr int releases_per_end = 6;

bool is_undefined(float x) { return run::is_undefined_real(x); }

// A block start read from the record, or -1 when it addresses no whole block
// of `words` words inside the data array.
int32_t held_block_start(run::work_space& ws, float word, int32_t words) {
  const int32_t start = whole_number(word);
  if (start < 0) return -1;
  const int64_t length = ws.get_ws_array_length(run::ws_slot::beam_section_data);
  return int64_t{start} + words <= length ? start : -1;
}

// Appends a block of `words` words to the data array, its first `undefined`
// words set to the undefined marker. -1 when the work space ran out.
int32_t append_block(run::work_space& ws, int32_t words, int32_t undefined) {
  const int32_t start = ws.get_ws_array_length(run::ws_slot::beam_section_data);
  if (int64_t{start} + words > run::max_work_space_words) return -1;
  if (!ws.resize_ws_array(run::ws_slot::beam_section_data, int64_t{start} + words)) return -1;
  for (int32_t j = 0; j < undefined; ++j) set_block_real(ws, start + j, run::undefined_real);
  return start;
}

// A block start as the record holds it: the no-block marker for none.
float block_start_word(int32_t start) { return start < 0 ? no_block_marker : static_cast<float>(start); }

}  // namespace

int32_t whole_number(float x) {
  const double v = std::trunc(static_cast<double>(x) + 0.5);
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

std::span<int32_t> section_record(run::work_space& ws, int32_t n) {
  const std::span<int32_t> all = ws.array(run::ws_slot::beam_section_records);
  if (n < 1 || int64_t{n} * section_record_words > static_cast<int64_t>(all.size())) return {};
  return all.subspan(static_cast<std::size_t>(n - 1) * section_record_words, section_record_words);
}

float section_real(run::work_space& ws, int32_t n, int w) {
  const std::span<int32_t> record = section_record(ws, n);
  return record.empty() ? 0.0f : run::real_word(record, w);
}

void set_section_real(run::work_space& ws, int32_t n, int w, float value) {
  const std::span<int32_t> record = section_record(ws, n);
  if (!record.empty()) run::set_real_word(record, w, value);
}

float block_real(run::work_space& ws, int32_t j) {
  const std::span<int32_t> data = ws.array(run::ws_slot::beam_section_data);
  if (j < 0 || j >= static_cast<int64_t>(data.size())) return 0.0f;
  return std::bit_cast<float>(data[static_cast<std::size_t>(j)]);
}

void set_block_real(run::work_space& ws, int32_t j, float value) {
  const std::span<int32_t> data = ws.array(run::ws_slot::beam_section_data);
  if (j < 0 || j >= static_cast<int64_t>(data.size())) return;
  data[static_cast<std::size_t>(j)] = std::bit_cast<int32_t>(value);
}

section_edit open_section_edit(run::work_space& ws, int32_t n) {
  namespace w = section_words;
  const auto normalise = [&](int word, float replacement) {
    if (is_undefined(section_real(ws, n, word))) set_section_real(ws, n, word, replacement);
  };
  normalise(w::curve_point_count, 0.0f);
  normalise(w::station_count, 0.0f);
  normalise(w::curve_block_start, no_block_marker);
  normalise(w::station_block_start, no_block_marker);

  section_edit edit;
  edit.section = n;
  edit.curve_points = std::clamp(whole_number(section_real(ws, n, w::curve_point_count)), 0, curve_list_entries);
  edit.curve_start = held_block_start(ws, section_real(ws, n, w::curve_block_start), curve_block_words);
  edit.station_count = std::clamp(whole_number(section_real(ws, n, w::station_count)), 0, max_stress_stations);
  edit.station_start = held_block_start(ws, section_real(ws, n, w::station_block_start), station_block_words);

  if (std::bit_cast<int32_t>(section_real(ws, n, w::type_code)) == std::bit_cast<int32_t>(no_block_marker)) {
    set_section_real(ws, n, w::type_code, 0.0f);
  }
  for (int word : {w::integration_1, w::integration_2, w::integration_3, w::temperature_mode, w::family_type}) {
    normalise(word, 0.0f);
  }
  return edit;
}

void close_section_edit(run::work_space& ws, const section_edit& edit) {
  namespace w = section_words;
  const std::span<int32_t> record = section_record(ws, edit.section);
  if (record.empty()) return;
  const std::span<const int32_t, releases_per_end> end1(edit.releases.data(), releases_per_end);
  const std::span<const int32_t, releases_per_end> end2(edit.releases.data() + releases_per_end, releases_per_end);
  record[w::releases_1 - 1] = run::pack_dof_code(end1);
  record[w::releases_2 - 1] = run::pack_dof_code(end2);
  run::set_real_word(record, w::curve_point_count, static_cast<float>(edit.curve_points));
  run::set_real_word(record, w::curve_block_start, block_start_word(edit.curve_start));
  run::set_real_word(record, w::station_count, static_cast<float>(edit.station_count));
  run::set_real_word(record, w::station_block_start, block_start_word(edit.station_start));
}

int32_t ensure_curve_block(run::work_space& ws, section_edit& edit) {
  if (edit.curve_start >= 0) return edit.curve_start;
  const int32_t start = append_block(ws, curve_block_words, curve_block::undefined_words);
  if (start < 0) return -1;
  for (int32_t i = 0; i < curve_list_entries; ++i) set_block_real(ws, start + curve_block::divisions + i, 0.0f);
  edit.curve_start = start;
  return start;
}

int32_t ensure_station_block(run::work_space& ws, section_edit& edit) {
  if (edit.station_start >= 0) return edit.station_start;
  const int32_t start = append_block(ws, station_block_words, station_block_words);
  if (start < 0) return -1;
  edit.station_start = start;
  return start;
}

int32_t find_station(run::work_space& ws, int32_t station_start, int32_t count, float x) {
  const int32_t held = std::clamp(count, 0, max_stress_stations);
  for (int32_t j = 0; j < held; ++j) {
    const float position = block_real(ws, station_start + j * station_words + station_word::position);
    if (std::fabs(position - x) < station_match_tolerance) return j;
  }
  return count;
}

}  // namespace hf::solver
