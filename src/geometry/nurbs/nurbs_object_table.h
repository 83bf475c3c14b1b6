// The NURBS object table: NURBS surface n of the IGES tables (a type 128
// surface, or an offset or trimmed surface over one, word n of the NURBS
// list) with its sizes, its knots and net paged back from the two scratch
// files, its transformation and, for a trimmed surface, its boundaries.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/nurbs/iges_entity_access.h"
#include "geometry/nurbs/iges_entity_selection.h"
#include "geometry/nurbs/nurbs_surface_evaluation.h"
#include "geometry/surfaces/adaptive_bspline_grid.h"

namespace hf::run {
class unit_files;
}

namespace hf::geometry {

// The sizes of a NURBS surface (of the base of an offset surface).
struct nurbs_surface_sizes {
  int32_t nw = 0, nk = 0, ou = 0, ov = 0, nu = 0, nv = 0, prop3 = 1;
  double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  std::array<int32_t, 4> records{};  // first and last on the knot file, on the net file
};

// What the last sizes call left for the evaluation of an offset surface.
struct nurbs_offset_state {
  bool is_offset = false;
  int32_t offset_position = 0;  // block position of the offset surface
};

// The sizes of NURBS surface n; n becomes the current NURBS surface. False
// (after the missing-object report) when no entity carries n or its counts
// are not those of a surface.
bool get_nurbs_surface_sizes(const iges_evaluation_context& ctx, int32_t n, nurbs_surface_sizes& sizes,
                             nurbs_offset_state& offset);

// nk knots from the knot file, then nw net values from the net file, each
// from its first record on, 512 doubles a record. False when a record cannot
// be read: the values are then not to be used.
bool read_iges_scratch_doubles(run::unit_files& units, std::vector<double>& x, int32_t nk, int32_t nw,
                               const std::array<int32_t, 4>& records);

// Block position of the B-spline surface of number n and the directory offset
// of the entity found (the base for a trimmed surface). False after the
// missing-object report.
bool find_nurbs_surface_entity(const iges_evaluation_context& ctx, int32_t n, int32_t& position, int32_t& offset);

// Directory words 11 and 12 of the entity listed for n; leaves the current
// NURBS number 0.
void get_nurbs_surface_data_span(const iges_evaluation_context& ctx, int32_t n, int32_t& w11, int32_t& w12);

// The transformation of NURBS surface n (double and single precision).
bool get_nurbs_surface_transform(const iges_evaluation_context& ctx, int32_t n, iges_transform& m);

// Follows offset and trimmed surfaces; true for a trimmed surface.
bool resolve_nurbs_surface_entity(const iges_evaluation_context& ctx, int32_t n, trimmed_surface_boundaries& out);

// A NURBS surface ready for evaluation: its data, and for an offset surface
// its derivative nets and offset.
struct loaded_nurbs_surface {
  nurbs_surface_sizes sizes;
  std::vector<double> values;  // nk knots, then nw net values
  nurbs_surface_data data;     // views into values
  bool is_offset = false;
  nurbs_derivative_nets nets;
  nurbs_offset offset;
  int32_t offset_position = 0;
};

enum class nurbs_load_status : int32_t { loaded = 0, missing = 1, unreadable = 2 };

// Loads NURBS surface n: sizes, scratch data and, for an offset surface, the
// derivative nets and offset words (its sign from block word 38).
nurbs_load_status load_nurbs_surface(const iges_evaluation_context& ctx, run::unit_files& units, int32_t n,
                                     loaded_nurbs_surface& s);

// Evaluates the loaded surface at the pairs (one list holds one value); an
// offset surface determines its sign once and stores it in its block.
void evaluate_loaded_nurbs(const iges_evaluation_context& ctx, loaded_nurbs_surface& s, std::span<const double> u,
                           std::span<const double> v, std::span<double> x, std::span<double> y,
                           std::span<double> z);

// The adaptive grid of the loaded surface over [ua, ub] x [va, vb] from
// start x start lines, at tolerance 2.5e-5. After a limit status the limit
// grows by half (kept for later surfaces) and the grid is made again, the
// steps that cannot take it further passed over without an evaluation; false
// when the grid would need more than 4 M points or 100,000 lines, or a point
// is not finite.
[[nodiscard]] bool evaluate_loaded_nurbs_grid(const iges_evaluation_context& ctx, loaded_nurbs_surface& s, double ua,
                                              double ub, double va, double vb, int32_t start,
                                              bspline_grid_limits& limits, bspline_point_grid& grid);

}  // namespace hf::geometry
