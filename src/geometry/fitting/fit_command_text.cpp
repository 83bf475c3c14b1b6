// Command text of the fit results, written in passes: the fitted surface as
// "sd n bsps k1 k2" with its knots and control points, the boundary curves as
// "curd n" with four "bsp3" pieces. Every line is a formatted write squeezed
// to single blanks.
#include "geometry/fitting/fit_command_text.h"

#include <bit>
#include <algorithm>
#include <cstdio>
#include <string>

#include "geometry/fitting/surface_fit_driver.h"
#include "run/text/text_utilities.h"

namespace hf::geometry {

namespace fit_text_detail {

// Squeezes the first `look` characters of a formatted line to single blanks
// and drops the trailing blank.
std::string squeeze_command_line(std::string line, int look) {
  const int n = std::min<int>(look, static_cast<int>(line.size()));
  const int used = run::squeeze_blanks(std::span<char>(line.data(), line.size()), n);
  std::string out = line.substr(0, static_cast<size_t>(used)) + line.substr(static_cast<size_t>(n));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// " %13.6E" of one value: a blank, then sign (blank when positive), one
// digit, six decimals and a two-digit exponent.
void append_fit_number(std::string& line, float value) {
  char field[32];
  std::snprintf(field, sizeof field, " %13.6E", static_cast<double>(value) + 0.0);  // -0 as 0
  line += field;
}

float real_at(std::span<const int32_t> words, int64_t index) {
  return std::bit_cast<float>(words[static_cast<size_t>(index)]);
}

// Hands out the lines of one pass: the first gets the clear flag.
class fit_pass_lines {
 public:
  explicit fit_pass_lines(const fit_command_line_sink& sink) : sink_(sink) {}
  void put(const std::string& line, bool separator = true) {
    sink_(line, first_, separator);
    first_ = false;
  }

 private:
  const fit_command_line_sink& sink_;
  bool first_ = true;
};

// Lines of count knots from start, five to a line.
void put_knot_lines(fit_pass_lines& out, std::span<const int32_t> words, int64_t start, int64_t count) {
  for (int64_t i = 0; i < count; i += 5) {
    std::string line;
    for (int64_t q = i; q < std::min<int64_t>(count, i + 5); ++q) append_fit_number(line, real_at(words, start + q));
    out.put(squeeze_command_line(line, 72));
  }
}

void put_point_line(fit_pass_lines& out, std::span<const int32_t> words, int64_t at) {
  std::string line;
  for (int c = 0; c < 3; ++c) append_fit_number(line, real_at(words, at + c));
  out.put(squeeze_command_line(line, 44));
}

}  // namespace fit_text_detail

std::string format_fit_number(float value) {
  using namespace fit_text_detail;
  std::string line;
  append_fit_number(line, value);
  return squeeze_command_line(line, static_cast<int>(line.size()));
}

bool write_surface_commands(fit_command_writer_state& state, std::span<const int32_t> words, int32_t number,
                            const fit_command_line_sink& sink) {
  using namespace fit_text_detail;
  const fit_tail_layout t = locate_fit_tail(words);
  if (!t.has_surface_fit()) {
    state.surface_phase = 0;  // the results went away: nothing more to write
    return false;
  }
  const const_fit_surface_record s{
      words.subspan(static_cast<size_t>(t.fitted_surface_start), static_cast<size_t>(t.fitted_surface_words))};
  fit_pass_lines out(sink);
  if (state.surface_phase == 0) {
    char header[64];
    std::snprintf(header, sizeof header, "sd %8d bsps %4d %4d", number, s.k1(), s.k2());
    out.put(squeeze_command_line(header, 32));
    put_knot_lines(out, words, t.fitted_surface_start + s.knot_index(1, 1), s.N1());
    out.put(";");
    put_knot_lines(out, words, t.fitted_surface_start + s.knot_index(2, 1), s.N2());
    out.put(";");
    state.surface_phase = 1;
    state.surface_points_written = 0;
    return true;
  }
  const int64_t points = int64_t{s.m1()} * s.m2();
  int32_t lines = 0;
  while (state.surface_points_written < points) {
    put_point_line(out, words, t.fitted_surface_start + s.net_start() + 3 * state.surface_points_written);
    ++state.surface_points_written;
    if (++lines == fit_command_lines_per_pass) return true;
  }
  out.put(";;", false);
  state.surface_phase = 0;
  state.surface_points_written = 0;
  return false;
}

bool write_boundary_curve_commands(fit_command_writer_state& state, std::span<const int32_t> words, int32_t number,
                                   const fit_command_line_sink& sink) {
  using namespace fit_text_detail;
  const fit_tail_layout t = locate_fit_tail(words);
  if (!t.has_boundary_fit()) {
    state.curve_phase = 0;
    return false;
  }
  fit_pass_lines out(sink);
  if (state.curve_phase == 0) {
    char header[32];
    std::snprintf(header, sizeof header, "curd %8d", number);
    out.put(squeeze_command_line(header, 14));
    state.curve_phase = 1;
    state.curve_points_written = 0;
  }
  const int32_t b = state.curve_phase;
  const int32_t k = t.degree;
  const int64_t c = t.curves_start;  // word 1 of the curve record
  int64_t knot_start = c + 4, first_point = 0;
  for (int32_t q = 1; q < b; ++q) {
    const int32_t Mq = words[static_cast<size_t>(c + q - 1)];
    knot_start += Mq;
    first_point += Mq - k - 2;  // curve q + 1 starts at the last point of curve q
  }
  int64_t all_knots = 0;
  for (int32_t q = 1; q <= 4; ++q) all_knots += words[static_cast<size_t>(c + q - 1)];
  const int32_t Mb = words[static_cast<size_t>(c + b - 1)];
  const int64_t mb = Mb - k - 1;
  if (state.curve_points_written == 0) {
    out.put("bsp3");
    put_knot_lines(out, words, knot_start, Mb);
    out.put(";");
  }
  const int64_t points_start = c + 4 + all_knots;
  int32_t lines = 0;
  while (state.curve_points_written < mb) {
    put_point_line(out, words, points_start + 3 * (first_point + state.curve_points_written));
    ++state.curve_points_written;
    if (++lines == fit_command_lines_per_pass) return true;
  }
  out.put(";;;");
  state.curve_points_written = 0;
  state.curve_phase = b == 4 ? 0 : b + 1;
  return state.curve_phase != 0;
}

}  // namespace hf::geometry
