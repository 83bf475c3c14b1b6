// Delaunay point insertion (Bowyer-Watson) into a planar triangulation held
// in fixed-stride record arrays: the triangles whose circumcircles strictly
// contain the new vertex are removed and the cavity is filled with a fan
// from the vertex. The trimmed-surface resolution inserts every vertex it
// makes through here, in the index space of the surface's parameter grid.
#pragma once

#include <cstdint>
#include <span>

namespace hf::geometry::trimmed {

// trim_triangle_record: 7 words a triangle number t (from 1).
//   WORD  LIVE TRIANGLE                        FREE RECORD
//   1     t itself                              0
//   2     first (smallest) vertex               next free record, 0 ends
//   3, 4  middle and largest vertex             -
//   5-7   triangles sharing an edge, in no      -
//         particular order; 0 where unused
inline constexpr int32_t triangle_record_words = 7;

// The triangle arrays, parallel to the records and indexed by triangle
// number from 1 (element t - 1).
struct triangle_arrays {
  std::span<int32_t> records;       // 7 words a triangle
  std::span<float> circle_boxes;    // xmin, xmax, ymin, ymax of a square around the circumcircle
  std::span<double> centre_x, centre_y, squared_radius;
  std::span<float> edge_lengths;    // 3 a triangle, edges (i, j), (j, k), (k, i); on request only
  std::span<float> area, shape_ratio;
  // Optional, by vertex number from 1: a live triangle that uses the
  // vertex, kept up to date by every insertion (empty: not kept).
  std::span<int32_t> vertex_triangle;

  int32_t& word(int32_t t, int32_t w) const {
    return records[static_cast<std::size_t>(t - 1) * triangle_record_words + static_cast<std::size_t>(w - 1)];
  }
  bool is_live(int32_t t) const { return word(t, 1) > 0; }
};

// The three work lists of one insertion, each with capacity L: the cavity
// list (L triangles), the neighbour list (L triangles) and the edge list
// (2L edges of two words, low vertex then high).
struct insertion_lists {
  std::span<int32_t> cavity, neighbours, edges;
  int32_t capacity = 0;  // L
  // Find the cavity by testing every record instead of walking to it; the
  // result is the same, only slower.
  bool scan_all_records = false;
  // A live triangle near the vertex for the walk to start from (0, or a
  // record no longer live: the highest live record). Only the time of the
  // walk depends on it.
  int32_t walk_start = 0;
  // Cavities of more triangles than this match their edges through hash
  // tables instead of linear searches; the lists come out the same.
  int32_t hash_above = 32;
};

// Status of insert_delaunay_point.
enum class insertion_status : int32_t {
  inserted = 0,
  collinear = 1,    // the last new triangle's vertices were collinear
  no_record = 2,    // a new triangle needed a record beyond the capacity
  work_full = 7,    // a work list overflowed, or the vertex lay in no circumcircle
};

// Offers the edge (a, b) to the list of n edges: an edge already there is
// zeroed (the count stays), a new one is appended. The caller keeps room.
void toggle_edge_in_list(std::span<int32_t> edges, int32_t& n, int32_t a, int32_t b);

// Inserts vertex `vertex` (its coordinates already in x, y, indexed from 1)
// into the triangulation of `count` records. When `with_measures` the edge
// lengths, area and shape ratio of every new triangle are filled. On a
// failure the caller discards the triangulation (see insertion_status).
[[nodiscard]] insertion_status insert_delaunay_point(bool with_measures, const triangle_arrays& tri, int32_t& count,
                                                     int32_t capacity, std::span<const double> x,
                                                     std::span<const double> y, int32_t vertex,
                                                     const insertion_lists& work, int32_t& free_head);

// Circle, squared radius and box of triangle t from its vertices in words
// 2 to 4; false when they are collinear (the circle is then not valid).
bool set_triangle_circle(const triangle_arrays& tri, int32_t t, std::span<const double> x, std::span<const double> y);

}  // namespace hf::geometry::trimmed
