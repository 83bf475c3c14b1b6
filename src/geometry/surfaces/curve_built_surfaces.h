// The surface types built from curves and from other surfaces, read by sd:
// ruled surfaces between 3D curves (rule3d, crule3d), pipes along a 3D
// curve, blends spanned by three or four 3D curves, surfaces swept along a
// 2D path, and surfaces interpolated between two surfaces (intp). Each
// stores a bucketed point grid (an interpolated polygon surface: a facet
// block) and keeps no link to the curves or surfaces it came from.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "geometry/surfaces/surface_definition.h"

namespace hf::geometry {

// sd n rule3d c1 c2 [transformations] ;   (call.kind 1; crule3d: kind 2)
void define_ruled_surface_3d(surface_reader_context& ctx, surface_reader_call& call);
// sd n pipe c  r1 s1  r2 s2 ... ;  [transformations] ;
void define_pipe_surface(surface_reader_context& ctx, surface_reader_call& call);
// sd n blend3 c1 c2 c3 [transformations] ;   (call.kind 3; blend4: 4 curves)
void define_blend_surface(surface_reader_context& ctx, surface_reader_call& call);
// sd n swept s Left|Right  c1 s1  c2 s2 ... ;  [transformations] ;
void read_sd_swept(surface_reader_context& ctx, surface_reader_call& call);
// sd n intp parent second lambda
void define_interpolated_surface(surface_reader_context& ctx, surface_reader_call& call);

// Shared steps of these readers.
// Stores the grid through store_surface_grid and then clears the record's
// placement words (15-26) for the types that keep none; false (status set)
// when the grid could not be stored.
[[nodiscard]] bool store_unplaced_surface_grid(surface_reader_context& ctx, surface_reader_call& call,
                                               const bucketed_grid_request& request);
// The last step of the pipe, blend and swept readers: stores the grid under
// t through store_unplaced_surface_grid, with word 12 the cell count and
// tail_words zero words after the cell list, then marks the call complete.
inline void finish_unplaced_surface(surface_reader_context& ctx, surface_reader_call& call,
                                    const surface_grid_points& grid, const surface_transformation& t,
                                    std::size_t tail_words) {
  const std::vector<int32_t> tail(tail_words, 0);
  bucketed_grid_request request;
  request.grid = &grid;
  request.transformation = t;
  request.word12 = grid_word12::cell_count;
  request.tail = tail;
  if (!store_unplaced_surface_grid(ctx, call, request)) return;
  call.status = reader_status::complete;
}
// The x, y, z triples of 3D curve n (empty when it has no points).
[[nodiscard]] std::vector<float> curve_3d_copy(surface_reader_context& ctx, int32_t n);
// Checks a 3D curve number of the pipe and blend types: below 1, above the
// count, and fewer than min_points points, each with its message (status 3).
[[nodiscard]] bool check_3d_curve_number(surface_reader_context& ctx, surface_reader_call& call, int32_t n,
                                         int32_t min_points);
// The prompts, messages and limit of a list read by read_position_list.
struct position_list_words {
  std::string_view position_prompt;  // the position of a pair
  std::string_view outside_range;    // a position below 0 or above 1
  std::string_view next_prompt;      // the next item or ";"
  std::string_view bad_option;       // a word that is neither
  std::size_t max_pairs = 0;         // the list is refused on reaching it with more to come
  std::string_view too_many;
  std::string_view too_few;          // fewer than two pairs
  std::string_view zero_range;       // the first position not below the last
};
// Reads (item, relative position) pairs up to ";": read_item reads and keeps
// one item (false after its message or at the end of the input), then the
// position is read, checked and appended to positions. False (status set by
// the message) when a read fails or a check refuses the list.
[[nodiscard]] bool read_position_list(surface_reader_context& ctx, surface_reader_call& call,
                                      const position_list_words& words, const std::function<bool()>& read_item,
                                      std::vector<float>& positions);
// The largest number of values in the position lists of the swept surface.
inline constexpr std::size_t max_swept_list_values = 1000;

}  // namespace hf::geometry
