// Detonation points and tracer particles: the option reader shared by detp
// and trp and the append of points to ws_slot::discrete_points.
#include "solver/model/discrete_points.h"

#include <array>
#include <bit>
#include <span>
#include <string_view>

#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::solver {
namespace {
namespace discrete {

using point = std::array<float, 3>;

// What every record of one command shares: word 1 and word 5, and the time
// in force.
struct point_stamp {
  discrete_point_kind kind;
  float word_5;
  float time = 0.0f;
};

bool read_point(run::command_io& io, const std::array<std::string_view, 3>& prompts, point& p) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (!run::read_real_value(io, prompts[k], p[k])) return false;
  }
  return true;
}

// Appends count points, first + k * step for k = 0 .. count - 1, in one
// growth of the array; false when the work space cannot hold them (the
// work space has reported it, nothing is appended).
bool append_points(run::work_space& ws, const point_stamp& stamp, const point& first, const point& step,
                   int64_t count) {
  const int64_t old_length = ws.get_ws_array_length(run::ws_slot::discrete_points);
  const int64_t new_length = old_length + count * discrete_point_words;
  if (new_length > run::max_work_space_words) return false;
  if (!ws.resize_ws_array(run::ws_slot::discrete_points, new_length)) return false;
  const std::span<int32_t> records =
      ws.array(run::ws_slot::discrete_points).subspan(static_cast<std::size_t>(old_length));
  for (int64_t k = 0; k < count; ++k) {
    const std::span<int32_t> r = records.subspan(static_cast<std::size_t>(k * discrete_point_words),
                                                 discrete_point_words);
    const auto f = static_cast<float>(k);
    run::set_real_word(r, 1, static_cast<float>(static_cast<int32_t>(stamp.kind)));
    for (int c = 0; c < 3; ++c) {
      const auto i = static_cast<std::size_t>(c);
      run::set_real_word(r, 2 + c, k == 0 ? first[i] : first[i] + f * step[i]);
    }
    run::set_real_word(r, 5, stamp.word_5);
    run::set_real_word(r, 6, stamp.time);
  }
  return true;
}

// lnpt: two points and a count; false when the command must end.
bool read_line_of_points(run::run_context& rc, const point_stamp& stamp) {
  run::command_io& io = rc.io;
  point first{};
  point second{};
  int32_t n = 0;
  if (!read_point(io, {" first x-coordinate:", " first y-coordinate:", " first z-coordinate:"}, first) ||
      !read_point(io, {" second x-coordinate:", " second y-coordinate:", " second z-coordinate:"}, second) ||
      !run::read_integer_value(io, " number of points:", n)) {
    return false;
  }
  if (n < 1) return true;
  point step{};
  if (n > 1) {
    for (std::size_t c = 0; c < 3; ++c) step[c] = (second[c] - first[c]) / static_cast<float>(n - 1);
  }
  return append_points(rc.ws, stamp, first, step, n);
}

}  // namespace discrete
}  // namespace

void define_tracer_or_detonation(run::run_context& rc, const std::string& keyword) {
  using namespace discrete;
  run::command_io& io = rc.io;
  point_stamp stamp{discrete_point_kind::tracer, 0.0f};
  if (run::keyword_is(keyword, "detp")) {
    int32_t material = 0;
    if (!run::read_integer_value(io, " detonation material number:", material)) return;
    stamp = {discrete_point_kind::detonation, static_cast<float>(material)};
  } else {
    std::string fixed_or_free;
    if (run::read_keyword(io, " fixed or free:", fixed_or_free) != 0) return;
    if (run::keyword_is(fixed_or_free, "fixed")) {
      stamp.word_5 = 1.0f;
    } else if (!run::keyword_is(fixed_or_free, "free")) {
      run::report_input_error(io, " error - illegal tracer particles option");
      return;
    }
  }
  for (;;) {
    std::string option;
    if (run::read_keyword(io, " option (POINT, LNPT, TIME):", option) != 0) return;
    if (run::keyword_is(option, ";")) return;
    if (run::keyword_is(option, "poin") || run::keyword_is(option, "point")) {
      point p{};
      if (!read_point(io, {" x-coordinate:", " y-coordinate:", " z-coordinate:"}, p)) return;
      if (!append_points(rc.ws, stamp, p, point{}, 1)) return;
    } else if (run::keyword_is(option, "lnpt")) {
      if (!read_line_of_points(rc, stamp)) return;
    } else if (run::keyword_is(option, "time")) {
      if (!run::read_real_value(io, " time:", stamp.time)) return;
    } else {
      run::report_input_error(io, " error - illegal option in discrete point input");
      return;
    }
  }
}

}  // namespace hf::solver
