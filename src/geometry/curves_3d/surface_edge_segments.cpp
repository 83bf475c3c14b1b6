// se and sdedge: an edge of a surface definition added, unchanged and
// without a transformation, as a piece of the current curve. Grid surfaces
// have four edges (rows 1 and NJ, columns NI and 1); polygon and trimmed
// surfaces have their boundary lists.
#include <string>
#include <vector>

#include "geometry/curves_3d/bounded_word_reads.h"
#include "geometry/curves_3d/surface_curve_segments.h"
#include "geometry/surfaces/facet_surface_block.h"
#include "geometry/surfaces/surface_records.h"
#include "run/input/keyword_reader.h"
#include "run/text/number_text.h"
#include "run/text/text_numbers.h"

namespace hf::geometry {
namespace {

constexpr std::size_t edge_identifier_columns = 8;
constexpr std::size_t number_field_columns = 24;
constexpr int64_t trimmed_header_words = 34;
constexpr int trimmed_extra_points_word = 21;
constexpr int trimmed_edge_lists_word = 23;

bool is_trimmed(int32_t type) { return type == 27 || type == 28; }
bool has_no_edges(int32_t type) {
  return type == 1 || type == 4 || type == 9 || type == 10 || type == 11 || type == 12;
}

// A part of the identifier decoded as a whole number, right-justified in 24
// columns as the number fields are.
bool decode_part(std::string_view part, int32_t& value) {
  std::string text(number_field_columns, ' ');
  std::copy(part.begin(), part.end(), text.begin());
  run::right_justify_word(text, int(number_field_columns));
  const std::string_view digits = std::string_view(text).substr(text.find_first_not_of(' '));
  const int n = int(digits.size());
  if (run::classify_number_text(digits, n) != run::number_class_whole) return false;
  run::number_value v;
  if (run::decode_number_by_kind(digits, n, run::number_kind_integer, v) != 0) return false;
  value = v.integer;
  return true;
}

// S.E in the first 8 characters: false when there is no ".", nothing before
// it, or nothing between it and the next blank (also when no blank follows).
bool split_edge_identifier(std::string word, int32_t& surface, int32_t& edge) {
  word.resize(edge_identifier_columns, ' ');
  const std::size_t dot = word.find('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::size_t blank = word.find(' ', dot + 1);
  if (blank == std::string::npos || blank == dot + 1) return false;
  return decode_part(std::string_view(word).substr(0, dot), surface) &&
         decode_part(std::string_view(word).substr(dot + 1, blank - dot - 1), edge);
}

// Element e (from 1) of the surface index, false beyond it.
struct index_words : bounded_words {
  int64_t count(int64_t e) const {
    float v = 0;
    return real(e, v) ? whole_number(v) : 0;
  }
};

enum class edge_status { found, beyond_lists, bad_data };

// The points of the listed point numbers, x of point v at element x0 + v,
// y and z stride further on.
bool listed_points(const index_words& w, int64_t list, int64_t n, int64_t x0, int64_t stride,
                   std::vector<float>& out) {
  for (int64_t k = 1; k <= n; ++k) {
    int32_t v = 0;
    if (!w.word(list + k, v)) return false;
    for (int d = 0; d < 3; ++d) {
      float c = 0;
      if (!w.real(x0 + v + d * stride, c)) return false;
      out.push_back(c);
    }
  }
  return true;
}

// Edge E of the lists from element first on: (n, n point numbers) records,
// a count below 1 ending them. E below 2 takes the first.
edge_status boundary_edge(const index_words& w, int64_t first, int32_t e, int64_t x0, int64_t stride,
                          std::vector<float>& out) {
  int64_t at = first;
  for (int32_t list = 1;; ++list) {
    int32_t n = 0;
    if (!w.word(at, n)) return edge_status::bad_data;
    if (n < 1) return edge_status::beyond_lists;
    if (list >= e) return listed_points(w, at, n, x0, stride, out) ? edge_status::found : edge_status::bad_data;
    at += int64_t{n} + 1;
  }
}

edge_status polygon_edge(const index_words& w, int64_t q, int32_t e, std::vector<float>& out) {
  const int64_t facets = w.count(q + facet_header_word::facet_count);
  const int64_t points = w.count(q + facet_header_word::point_count);
  int32_t base = 0, listed = 0;
  if (!w.word(q + facet_header_word::point_base, base)) return edge_status::bad_data;
  // The point-to-facet index P(0 .. np) follows the facet records; the chain
  // list follows its list area and three unused words.
  if (!w.word(q + facet_header_word::header_words + 1 + 4 * facets + points, listed)) return edge_status::bad_data;
  const int64_t chains = q + 4 * facets + points + listed + 31;
  return boundary_edge(w, chains, e, base, points, out);
}

edge_status trimmed_edge(const index_words& w, int64_t q, int32_t e, std::vector<float>& out) {
  const int64_t grid = w.count(q + 1) * w.count(q + 2);
  const int64_t total = grid + w.count(q + trimmed_extra_points_word);
  int32_t lists = 0;
  if (!w.word(q + trimmed_edge_lists_word, lists)) return edge_status::bad_data;
  return boundary_edge(w, int64_t{lists} + 1, e, q + trimmed_header_words + grid, total, out);
}

// Edges 1 to 4 of an NI x NJ grid: row 1, column NI, row NJ, column 1.
bool grid_edge(const index_words& w, int64_t q, int32_t e, std::vector<float>& out) {
  const int64_t ni = w.count(q + grid_record_word::n1), nj = w.count(q + grid_record_word::n2);
  if (ni < 1 || nj < 1) return false;
  const int64_t p = ni * nj;
  const bool along_row = e == 1 || e == 3;
  const int64_t n = along_row ? ni : nj;
  for (int64_t k = 1; k <= n; ++k) {
    const int64_t i = along_row ? k : (e == 2 ? ni : 1);
    const int64_t j = along_row ? (e == 1 ? 1 : nj) : k;
    const int64_t at = q + grid_record_word::points + (j - 1) * ni + i - 1;
    for (int d = 0; d < 3; ++d) {
      float c = 0;
      if (!w.real(at + d * p, c)) return false;
      out.push_back(c);
    }
  }
  return true;
}

}  // namespace

// se  S.E
bool surface_edge_piece(piece_command& c) {
  std::string word;
  if (run::read_keyword(c.io(), " surface edge identifier:", word) != 0) return false;
  int32_t s = 0, e = 0;
  if (!split_edge_identifier(word, s, e)) {
    report_error(c, " error - illegal edge identifier");
    return false;
  }
  if (s < 1) {
    report_error(c, " error - surface definition number must be positive");
    return false;
  }
  if (s > surface_table_count(c.rc.ws)) {
    report_error(c, " error - surface definition exceeds defined surface numbers");
    return false;
  }
  surface_header_reader header;
  (void)surface_header_of(c.rc.ws, s, header);
  const int32_t type = header.type_code();
  const index_words w{{c.rc.ws.array(run::ws_slot::surface_index), 0}};
  const int64_t q = header.grid_position();
  std::vector<float> points;
  if (is_polygon_surface(type) || is_trimmed(type)) {
    const edge_status found = is_polygon_surface(type) ? polygon_edge(w, q, e, points) : trimmed_edge(w, q, e, points);
    if (found == edge_status::beyond_lists) {
      report_error(c, " error - exceeds number of boundary curves");
      return false;
    }
    if (found == edge_status::bad_data) {
      report_error(c, " error - surface not defined");
      return false;
    }
  } else {
    if (type < 1) {
      report_error(c, " error - surface not defined");
      return false;
    }
    if (has_no_edges(type)) {
      report_error(c, " error - illegal surface type with no edges");
      return false;
    }
    if (e < 1 || e > 4) {
      report_error(c, " error - illegal edge identifier");
      return false;
    }
    if (q < 0 || !grid_edge(w, q, e, points)) {
      report_error(c, " error - surface not defined");
      return false;
    }
  }
  if (!check_piece_room(c, int64_t(points.size()))) return false;
  (void)store_curve_piece(c.rc.ws, c.defs.table, std::move(points), {piece_kind_surface_edge, s, e});
  return false;
}

}  // namespace hf::geometry
