// Reading radius data files: the header chunks, the free-format values, the
// polar or linear conversion and the pieces of defined rows.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "geometry/surfaces/radius_data_surfaces.h"

namespace hf::geometry {
namespace {

// Turns a radius data text file into a grid of points and prepares that grid for surface building.
// Header text is read in chunks, and whatever is left of the last header line passes to a
// free-format number stream. Rows marked undefined keep their place in the arrays, so element j of
// row i is at i * n + j throughout. The last two functions work on the finished data: one finds
// the runs of defined rows, the other derives radii and angles for one run.
constexpr std::size_t chunk_characters = 31;
constexpr float undefined_row = -3.16e18f;
constexpr double closing_span_gap = 0.11;  // degrees short of a full turn still closing it

// The values after the header: blanks and line ends separate them alike. A
// line that cannot be read ends the values as the end of the file does.
class value_stream {
 public:
  value_stream(std::string rest, run::line_source& in) : rest_(std::move(rest)), in_(in) {}
  // False when no value could be read (end of file or a word that is not a number).
  bool next(float& value) {
    std::string token;
    if (!token_of(token)) return false;
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    // The whole token must be a finite number: "12a", "inf" and "nan" all end the values.
    if (end == token.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    value = static_cast<float>(v);
    return true;
  }
  bool next_integer(int64_t& value) {
    float v = 0;
    // The size limit keeps the cast to a 64-bit integer in range.
    if (!next(v) || v != std::floor(v) || std::fabs(v) > 9.0e15f) return false;
    value = static_cast<int64_t>(v);
    return true;
  }

 private:
  bool token_of(std::string& token) {
    for (;;) {
      const std::size_t start = rest_.find_first_not_of(" \t\r\n,", at_);
      if (start != std::string::npos) {
        const std::size_t end = rest_.find_first_of(" \t\r\n,", start);
        token = rest_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        at_ = end == std::string::npos ? rest_.size() : end;
        return true;
      }
      // Numbers may continue over as many lines as needed; the search restarts at the front of
      // each new line.
      if (in_.next(rest_) != run::io_ok) return false;
      at_ = 0;
    }
  }
  std::string rest_;
  std::size_t at_ = 0;
  run::line_source& in_;
};

// Text chunks of at most 31 characters: a line, or the pieces of a longer one.
class chunk_reader {
 public:
  explicit chunk_reader(run::line_source& in) : in_(in) {}
  bool next(std::string& chunk) {
    if (pending_.empty()) {
      if (in_.next(pending_) != run::io_ok) return false;
      // A blank line counts as an empty chunk, so count() is zero only if not even one line could
      // be read.
      if (pending_.empty()) {
        chunk.clear();
        ++count_;
        return true;
      }
    }
    // A line of 70 characters comes out as 31, 31 and 8, so a keyword is also recognised where a
    // later piece begins.
    chunk = pending_.substr(0, chunk_characters);
    pending_.erase(0, chunk.size());
    ++count_;
    return true;
  }
  int32_t count() const { return count_; }
  std::string rest() { return std::move(pending_); }

 private:
  run::line_source& in_;
  std::string pending_;
  int32_t count_ = 0;
};

bool begins(std::string_view chunk, std::string_view word) { return chunk.substr(0, word.size()) == word; }

}  // namespace

// Appends to the vectors of d, which should therefore arrive empty. On an early return d holds
// whatever was read up to then.
radius_read_status read_radius_data(run::line_source& in, int64_t max_points, radius_data& d, int32_t& bad_line) {
  bad_line = 0;
  chunk_reader chunks(in);
  std::string chunk;
  bool kind = false;
  while (chunks.next(chunk)) {
    if (begins(chunk, "RADIAL GRAPH") || begins(chunk, "LINEAR GRAPH")) {
      d.radial = begins(chunk, "RADIAL GRAPH");
      kind = true;
      break;
    }
  }
  if (!kind) return chunks.count() == 0 ? radius_read_status::cannot_open : radius_read_status::invalid_format;
  if (!chunks.next(chunk)) return radius_read_status::invalid_format;
  if (begins(chunk, "RGB FALSE")) d.colour = false;
  else if (begins(chunk, "RGB TRUE")) d.colour = true;
  else return radius_read_status::invalid_format;
  value_stream values(chunks.rest(), in);
  int64_t m = 0, n = 0;
  if (!values.next_integer(m) || !values.next_integer(n)) return radius_read_status::invalid_format;
  if (m < 1 || n < 2) return radius_read_status::invalid_format;
  // Reserves one extra row for closing a full circle, and divides rather than multiplies so that
  // large counts cannot overflow. With room for 100 points and n = 10, m = 9 fits and m = 10 does
  // not.
  if ((m + 1) > max_points / n) return radius_read_status::too_large;
  d.m = static_cast<int32_t>(m);
  d.n = static_cast<int32_t>(n);

  // The planes grow as the values arrive: the dimensions alone claim nothing.
  for (int64_t j = 0; j < n; ++j) {
    float r = 0;
    if (!values.next(r)) return radius_read_status::radii_short;
    d.first_line.push_back(r);
  }
  d.first_low = std::min(d.first_line.front(), d.first_line.back());
  d.first_high = std::max(d.first_line.front(), d.first_line.back());
  // The limits start inverted, so if no row is defined the lows stay above the highs.
  d.row_low = d.height_low = 3.16e18f;
  d.row_high = d.height_high = -3.16e18f;
  const std::size_t width = static_cast<std::size_t>(n);
  std::vector<float> row_value;
  for (std::size_t i = 0; i < static_cast<std::size_t>(m); ++i) {
    float v = 0;
    bool ok = values.next(v);
    for (std::size_t j = 0; ok && j < width; ++j) {
      float height = 0;
      ok = values.next(height);
      if (ok) d.z.push_back(height);
    }
    if (!ok) {
      // Counts data rows from 4, not physical lines: a failure in the third row reports 6.
      bad_line = static_cast<int32_t>(i) + 4;
      return radius_read_status::row_short;
    }
    // The heights of an undefined row stay in z to keep the indexing, but do not widen the ranges.
    if (v <= undefined_row) {
      row_value.push_back(undefined_row);
      continue;
    }
    d.row_low = std::min(d.row_low, v);
    d.row_high = std::max(d.row_high, v);
    row_value.push_back(v);
    for (std::size_t j = 0; j < width; ++j) {
      d.height_low = std::min(d.height_low, d.z[i * width + j]);
      d.height_high = std::max(d.height_high, d.z[i * width + j]);
    }
  }

  // Conversion to points.
  std::size_t used_rows = static_cast<std::size_t>(m);
  // Rows from 0 to 359.9 leave a gap of 0.1 degrees and are closed; rows ending at 350 are not. An
  // undefined last row makes the gap enormous, so it prevents closing.
  const bool full_circle = d.radial && row_value.front() > undefined_row &&
                           360.0 - (double{row_value.back()} - row_value.front()) <= closing_span_gap;
  if (full_circle) {
    row_value.push_back(row_value.front());
    for (std::size_t j = 0; j < width; ++j) {
      const float first_row_height = d.z[j];
      d.z.push_back(first_row_height);
    }
    ++used_rows;
  }
  // From here d.m includes the repeated closing row, matching the sizes of x, y, z and defined.
  d.m = static_cast<int32_t>(used_rows);
  d.x.assign(used_rows * width, 0.0f);
  d.y.assign(used_rows * width, 0.0f);
  d.defined.assign(used_rows, false);
  constexpr double degrees = 3.14159265358979323846 / 180.0;
  for (std::size_t i = 0; i < used_rows; ++i) {
    const bool defined = row_value[i] > undefined_row;
    d.defined[i] = defined;
    for (std::size_t j = 0; j < width; ++j) {
      float& x = d.x[i * width + j];
      float& y = d.y[i * width + j];
      if (!defined) {
        x = y = undefined_row;
      } else if (d.radial) {
        const float a = static_cast<float>(row_value[i] * degrees);
        x = d.first_line[j] * std::cos(a);
        y = d.first_line[j] * std::sin(a);
      } else {
        x = d.first_line[j];
        y = row_value[i];
      }
    }
  }
  return radius_read_status::done;
}

std::vector<row_run> radius_data_pieces(const radius_data& d) {
  std::vector<row_run> runs;
  int32_t start = -1;
  // The extra step at i = d.m acts as an undefined row and ends a run that reaches the last row.
  for (int32_t i = 0; i <= d.m; ++i) {
    const bool defined = i < d.m && d.defined[static_cast<std::size_t>(i)];
    if (defined && start < 0) start = i;
    if (!defined && start >= 0) {
      // A single row cannot span a surface. Flags 1 1 0 1 0 1 1 1 give the runs 0-1 and 5-7, and
      // row 3 is dropped.
      if (i - start >= 2) runs.push_back({start, i - 1});
      start = -1;
    }
  }
  return runs;
}

// Returns n radii followed by one angle in radians per row of the piece. The radii come from the
// piece's first row and the angles from its first column, so the piece must contain defined rows
// only.
std::vector<float> radial_grid_parameters(const radius_data& d, const row_run& piece) {
  std::vector<float> out;
  const std::size_t width = static_cast<std::size_t>(d.n);
  const std::size_t first = static_cast<std::size_t>(piece.first) * width;
  for (std::size_t j = 0; j < width; ++j) {
    const float r = d.x[first + j] * d.x[first + j] + d.y[first + j] * d.y[first + j];
    out.push_back(r != 0.0f ? std::sqrt(r) : 0.0f);
  }
  constexpr float two_pi = 2.0f * 3.14159265f;
  float previous = 0.0f;
  for (int32_t k = piece.first; k <= piece.last; ++k) {
    const std::size_t p = static_cast<std::size_t>(k) * width;
    float t = 0.0f;
    if (d.x[p] != 0.0f || d.y[p] != 0.0f) {
      t = std::atan2(d.y[p], d.x[p]);
      if (t < 0.0f) t += two_pi;
      // Carries the angle on past the full turn: rows at 350 and 10 degrees become 350 and 370. A
      // closing row that repeats a first row at 0 likewise becomes 2 pi instead of falling back to
      // 0.
      if (k > piece.first && t < previous) t += two_pi;
    }
    out.push_back(t);
    previous = t;
  }
  return out;
}

}  // namespace hf::geometry
