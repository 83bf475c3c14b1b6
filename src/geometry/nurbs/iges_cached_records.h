// The records the binary IGES cache holds for the untrimmed IGES surfaces
// and the IGES curves, checked before use: a surface's grid record with its
// bucket table, appended to the grid store as an evaluation would have made
// it, and a curve's points as x, y, z triples followed by its extent.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/nurbs/iges_entity_access.h"
#include "geometry/surfaces/surface_definition.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

// Appends a cached grid record to ws_slot::surface_index (position gets its
// place) with the two reserved words the cache leaves off, and raises
// max_surface_grid_points to its point count. Nothing is appended when the
// words are not a whole grid record (sizes, cell table or cell entries out of
// range) or the work space cannot hold it.
enum class cached_grid_append : int32_t { appended, not_a_grid, no_room };
[[nodiscard]] cached_grid_append append_cached_surface_grid(run::work_space& ws, int32_t& max_surface_grid_points,
                                                            std::span<const int32_t> words, int32_t& position);

// The cache step of the untrimmed nurbs and igess types: when the cache of
// ic holds key, its grid record is appended (call.position its place), the
// current record gets the plain type and words 1-12 cleared; the
// transformation of the definition is not applied, the cached header keeps
// the one it was made with. failed: the record could not be read or is not a
// grid record, reported as an input error; nothing is appended.
enum class cached_grid : int32_t { absent, taken, failed };
[[nodiscard]] cached_grid take_cached_grid(surface_reader_context& ctx, surface_reader_call& call,
                                           const iges_evaluation_context& ic, int32_t key, surface_type plain);

// The points of a cached curve record as triples; false when the record is
// not 3 n + 6 words with n at least 1.
[[nodiscard]] bool cached_curve_points(std::span<const int32_t> words, std::vector<float>& points);

}  // namespace hf::geometry
