// Load curves: lcd, flcd and lcinfo over the curve store of the work space,
// and the pair-list reader they share.
#include "solver/model/load_curves.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::solver {
namespace {

using run::ws_slot;

constexpr pair_list_labels curve_point_labels{"time coordinate:", "function value:"};
constexpr std::string_view pair_list_illegal_end = " illegal termination of the 2D list";
constexpr std::string_view lp_illegal_end = " illegal termination of the lp option of the flcd command";

enum class list_read { complete, ill_ended, failed };

// The pair reader behind read_pair_list and the lp option: pairs keeps the
// complete pairs read, also when the list was ended by a wrong word.
list_read read_pairs(run::command_io& io, const pair_list_labels& labels, std::string_view illegal_end,
                     int64_t max_pairs, std::vector<float>& pairs) {
  pairs.clear();
  const std::string next_first = " ; or next " + std::string(labels.first);
  const std::string next_second = " next " + std::string(labels.second);
  float a = 0;
  float b = 0;
  if (!run::read_real_value(io, " first " + std::string(labels.first), a)) return list_read::failed;
  if (!run::read_real_value(io, " first " + std::string(labels.second), b)) return list_read::failed;
  for (;;) {
    if (static_cast<int64_t>(pairs.size() / 2) >= max_pairs) {
      run::report_input_error(io, labels.too_long);
      return list_read::failed;
    }
    pairs.push_back(a);
    pairs.push_back(b);
    std::string word;
    int32_t integer = 0;
    float real = 0;
    int kind = run::decode_look_ahead;
    if (run::decode_number(io, next_first, word, integer, real, kind) != 0) return list_read::failed;
    if (kind == run::decode_list_end) {
      std::string end;
      if (run::read_keyword(io, next_first, end) != 0) return list_read::failed;
      if (run::keyword_is(end, ";")) return list_read::complete;
      run::report_input_error(io, illegal_end);
      return list_read::ill_ended;
    }
    if (!run::read_real_value(io, next_first, a)) return list_read::failed;
    if (!run::read_real_value(io, next_second, b)) return list_read::failed;
  }
}

// Record n of the directory, or an empty span when the directory does not
// reach it (the caller reserves it first).
std::span<int32_t> curve_record(run::work_space& ws, int32_t n) {
  const std::span<int32_t> directory = ws.array(ws_slot::load_curves);
  const int64_t first = int64_t{load_curve_record_words} * (n - 1);
  if (n < 1 || first + load_curve_record_words > static_cast<int64_t>(directory.size())) return {};
  return directory.subspan(static_cast<std::size_t>(first), load_curve_record_words);
}

// Grows ws_slot::load_curve_points by `points` points; false, with the error
// reported, when the work space cannot hold them.
bool grow_curve_points(run::run_context& rc, int64_t points) {
  if (points > load_curve_room_points(rc.ws)) {
    run::report_input_error(rc.io, load_curve_too_long_message);
    return false;
  }
  const int64_t length = rc.ws.get_ws_array_length(ws_slot::load_curve_points);
  return rc.ws.resize_ws_array(ws_slot::load_curve_points, length + words_per_curve_point * points);
}

// Element e (from 1) of ws_slot::load_curve_points.
void set_point_word(run::work_space& ws, int64_t e, float value) {
  ws.array(ws_slot::load_curve_points)[static_cast<std::size_t>(e - 1)] = std::bit_cast<int32_t>(value);
}
float get_point_word(run::work_space& ws, int64_t e) {
  return std::bit_cast<float>(ws.array(ws_slot::load_curve_points)[static_cast<std::size_t>(e - 1)]);
}

// ---- flcd ----

// The state of one flcd command. first is the element of the curve's first
// point and cursor the next free element; stored counts the points written.
struct function_curve {
  int32_t n = 0;
  float accumulated_time = 0;  // where the next segment starts
  float time_offset = 0;
  float time_scale = 1;
  float value_offset = 0;
  float value_scale = 1;
  float phase = 0;  // radians
  float initial_time = 0;
  float initial_value = 0;
  int64_t first = 0;
  int64_t cursor = 0;
  int32_t stored = 0;

  float stored_time(float t) const { return (t + accumulated_time) * time_scale + time_offset + initial_time; }
  float stored_value(float v) const { return v * value_scale + value_offset + initial_value; }
};

enum class option_end { next_option, end_command };

// Appends the points (time, value, ...) at the cursor and points record n at
// them: the earlier definition of n gives way only here, at the first point.
option_end store_points(run::run_context& rc, function_curve& fc, std::span<const float> points) {
  const int64_t count = static_cast<int64_t>(points.size() / 2);
  if (count == 0) return option_end::next_option;
  if (count > INT32_MAX - fc.stored || !grow_curve_points(rc, count)) return option_end::end_command;
  for (std::size_t w = 0; w < points.size(); ++w) set_point_word(rc.ws, fc.cursor + static_cast<int64_t>(w), points[w]);
  fc.cursor += words_per_curve_point * count;
  fc.stored += static_cast<int32_t>(count);
  const std::span<int32_t> record = curve_record(rc.ws, fc.n);
  if (record.empty()) return option_end::end_command;
  record[0] = fc.stored;
  record[1] = static_cast<int32_t>(fc.first);
  return option_end::next_option;
}

float sine_wave(float x) { return std::sin(x); }
float cosine_wave(float x) { return std::cos(x); }

enum class option_action { wave, point_list, setting, angle, initial };

// A row of the flcd options: the keyword and its short form, what it does,
// its prompt, the setting it writes and, for sine and cosine, the wave; an
// initial value also shifts word point_word (0 time, 1 value) of the points
// stored so far.
struct function_option {
  std::string_view keyword;
  std::string_view short_form;
  option_action action;
  std::string_view prompt;
  float function_curve::*setting;
  float (*wave)(float);
  int point_word;
};

constexpr function_option function_options[] = {
    {"sine", "sin", option_action::wave, "", nullptr, sine_wave, 0},
    {"cosine", "cosi", option_action::wave, "", nullptr, cosine_wave, 0},
    {"lp", "", option_action::point_list, "", nullptr, nullptr, 0},
    {"toff", "", option_action::setting, " time offset:", &function_curve::time_offset, nullptr, 0},
    {"tsca", "", option_action::setting, " time scaling factor:", &function_curve::time_scale, nullptr, 0},
    {"foff", "", option_action::setting, " function value offset:", &function_curve::value_offset, nullptr, 0},
    {"fsca", "", option_action::setting, " function scaling factor:", &function_curve::value_scale, nullptr, 0},
    {"phase", "phas", option_action::angle, " phase angle:", &function_curve::phase, nullptr, 0},
    {"tinit", "", option_action::initial, " initial time:", &function_curve::initial_time, nullptr, 0},
    {"finit", "", option_action::initial, " initial function value:", &function_curve::initial_value, nullptr, 1},
};

const function_option* find_function_option(const std::string& keyword) {
  for (const function_option& row : function_options) {
    if (run::keyword_is(keyword, row.keyword) || (!row.short_form.empty() && run::keyword_is(keyword, row.short_form))) {
      return &row;
    }
  }
  return nullptr;
}

// sine | cosine  points  cycles-per-time  length-of-time
//
// The points at local times dt, 2 dt, ..., the length (dt = length / points):
// the segment's start gets no point.
option_end read_wave_segment(run::run_context& rc, function_curve& fc, float (*wave)(float)) {
  run::command_io& io = rc.io;
  int32_t count = 0;
  float frequency = 0;
  float length = 0;
  if (!run::read_integer_value(io, " number of points:", count) ||
      !run::read_real_value(io, " cycles per time:", frequency) ||
      !run::read_real_value(io, " length of time:", length)) {
    return option_end::end_command;
  }
  if (count <= 0) {
    run::report_input_error(io, " error - number of points must be positive");
    return option_end::end_command;
  }
  if (count > load_curve_room_points(rc.ws)) {
    run::report_input_error(io, load_curve_too_long_message);
    return option_end::end_command;
  }
  const float step = length / static_cast<float>(count);
  const float pi = rc.constants.pi;
  std::vector<float> points;
  points.reserve(static_cast<std::size_t>(count) * words_per_curve_point);
  // Each time from its index, not a running sum of the steps.
  const double start = fc.accumulated_time;
  for (int32_t k = 0; k < count; ++k) {
    const double elapsed = double{step} * (k + 1);
    fc.accumulated_time = static_cast<float>(start + elapsed);
    const auto local_time = static_cast<float>(elapsed);
    points.push_back(fc.stored_time(0.0f));
    const float argument = 2.0f * pi * frequency * local_time + fc.phase;
    points.push_back(fc.stored_value(wave(argument)));
  }
  return store_points(rc, fc, points);
}

// lp  t1 v1  t2 v2 ... ;
//
// Raw times count from where the previous segment ended; the next segment
// starts at that point plus the list's last raw time, also when a wrong word
// ended the list and its points were dropped.
option_end read_point_segment(run::run_context& rc, function_curve& fc) {
  std::vector<float> pairs;
  const list_read status = read_pairs(rc.io, curve_point_labels, lp_illegal_end, load_curve_room_points(rc.ws), pairs);
  if (status == list_read::failed) return option_end::end_command;
  const float last_raw_time = pairs[pairs.size() - 2];
  option_end end = option_end::next_option;
  if (status == list_read::complete) {
    for (std::size_t w = 0; w < pairs.size(); w += 2) {
      pairs[w] = fc.stored_time(pairs[w]);
      pairs[w + 1] = fc.stored_value(pairs[w + 1]);
    }
    end = store_points(rc, fc, pairs);
  }
  fc.accumulated_time = fc.accumulated_time + last_raw_time;
  return end;
}

// tinit | finit  value: the change also moves the points stored so far.
void shift_stored_points(run::work_space& ws, const function_curve& fc, int point_word, float change) {
  for (int64_t e = fc.first + point_word; e < fc.cursor; e += words_per_curve_point) {
    set_point_word(ws, e, get_point_word(ws, e) + change);
  }
}

option_end read_function_option(run::run_context& rc, function_curve& fc, const function_option& row) {
  switch (row.action) {
    case option_action::wave:
      return read_wave_segment(rc, fc, row.wave);
    case option_action::point_list:
      return read_point_segment(rc, fc);
    case option_action::setting:
    case option_action::angle:
    case option_action::initial:
      break;
  }
  float value = 0;
  if (!run::read_real_value(rc.io, row.prompt, value)) return option_end::end_command;
  float& setting = fc.*(row.setting);
  if (row.action == option_action::angle) {
    setting = value * rc.constants.pi / 180.0f;
  } else if (row.action == option_action::initial) {
    shift_stored_points(rc.ws, fc, row.point_word, value - setting);
    setting = value;
  } else {
    setting = value;
  }
  return option_end::next_option;
}

}  // namespace

pair_list_status read_pair_list(run::command_io& io, const pair_list_labels& labels, int64_t max_pairs,
                                std::vector<float>& pairs) {
  const list_read status = read_pairs(io, labels, pair_list_illegal_end, max_pairs, pairs);
  return status == list_read::complete ? pair_list_status::complete : pair_list_status::abandoned;
}

int64_t load_curve_room_points(const run::work_space& ws) {
  const int64_t length = ws.get_ws_array_length(ws_slot::load_curve_points);
  // Growth beyond the capacity also claims the work space's margin behind
  // the used end.
  const int64_t reachable =
      std::min<int64_t>(run::max_work_space_words, ws.get_ws_array_capacity(ws_slot::load_curve_points) +
                                                       std::max<int64_t>(ws.room_left() - run::ws_claim_step_words, 0));
  return std::max<int64_t>(reachable - length, 0) / words_per_curve_point;
}

void define_load_curve(run::run_context& rc, int32_t n) {
  std::vector<float> pairs;
  if (read_pair_list(rc.io, curve_point_labels, load_curve_room_points(rc.ws), pairs) != pair_list_status::complete) {
    return;
  }
  if (curve_record(rc.ws, n).empty()) return;
  const int64_t first = rc.ws.get_ws_array_length(ws_slot::load_curve_points);
  const int64_t count = static_cast<int64_t>(pairs.size() / 2);
  if (!grow_curve_points(rc, count)) return;
  for (std::size_t w = 0; w < pairs.size(); ++w) set_point_word(rc.ws, first + static_cast<int64_t>(w), pairs[w]);
  const std::span<int32_t> record = curve_record(rc.ws, n);
  record[0] = static_cast<int32_t>(count);
  record[1] = static_cast<int32_t>(first);
}

void define_function_load_curve(run::run_context& rc, int32_t n) {
  if (curve_record(rc.ws, n).empty()) return;
  function_curve fc;
  fc.n = n;
  fc.first = rc.ws.get_ws_array_length(ws_slot::load_curve_points);
  fc.cursor = fc.first;
  if (!grow_curve_points(rc, 1)) return;
  run::command_io& io = rc.io;
  for (;;) {
    std::string keyword;
    if (run::read_keyword(io, " option or ; :", keyword) != 0) return;
    if (run::keyword_is(keyword, ";")) return;
    const function_option* row = find_function_option(keyword);
    if (row == nullptr) {
      run::report_input_error(
          io, " error - " + run::pad_right(keyword, run::keyword_length) + " illegal option in the flcd command");
      if (io.run_ended) return;
      continue;
    }
    if (read_function_option(rc, fc, *row) == option_end::end_command || io.run_ended) return;
  }
}

void list_load_curves(run::run_context& rc, int32_t load_curve_count, const std::function<bool(int32_t)>& is_defined) {
  run::command_io& io = rc.io;
  if (load_curve_count <= 0) {
    run::write_message(io, " There Are No Load Curves");
    return;
  }
  run::write_message(io, " LOAD CURVE DEFINITIONS");
  for (int32_t n = 1; n <= load_curve_count; ++n) {
    const std::span<int32_t> record = curve_record(rc.ws, n);
    if (record.empty()) break;
    if (!is_defined(n)) continue;
    run::write_message(io, "   load curve number " + run::format_integer(n, 6) + " has " +
                               run::format_integer(record[0], 8) + " points");
  }
}

}  // namespace hf::solver
