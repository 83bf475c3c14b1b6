// Trimmed surfaces made from IGES entities: a trimmed NURBS surface (type
// 27), a trimmed IGES surface over another base surface and a bounded IGES
// plane (both type 28). Each turns its trimming curves into closed loops in
// the surface's parameter space, builds a point grid over the box of the
// loops and has the shared record builder resolve and store it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "geometry/nurbs/iges_entity_selection.h"
#include "geometry/nurbs/iges_surface_definitions.h"
#include "geometry/surfaces/surface_definition.h"
#include "geometry/trimmed/trimmed_surface_builder.h"
#include "geometry/trimmed/trimmed_surface_loops.h"

namespace hf::geometry {

// Statuses of the trimmed constructors.
enum class trimmed_definition_status : int32_t {
  defined = 0,
  not_read = 1,    // the transformation could not be read; nothing else happened
  substitute = 2,  // not trimmed: the caller defines the untrimmed surface from the block
  cache_failed = 3,
};

// One call of a trimmed constructor. mode typed reads the transformation
// from the command input, otherwise the 20 words of block are taken. On
// status substitute the block receives the current parameter words, so the
// untrimmed surface is defined from them without reading again.
struct trimmed_definition_call {
  iges_definition_mode mode = iges_definition_mode::typed;
  std::array<float, 20> block{};
  trimmed_definition_status status = trimmed_definition_status::not_read;
  int32_t start = -1;                    // slot words before the record (header word 3)
  int32_t word_12 = 0;                   // the directory word (header word 5)
};

// The options of the trimmed constructors, read from the state table.
struct trimmed_surface_options {
  int64_t max_trim_space = 1'000'000;  // ltrim
  int32_t proe = 0, catia = 0, unigraf = 0;
};
[[nodiscard]] trimmed_surface_options read_trimmed_surface_options(const surface_reader_context& ctx);

// sd nurbs of a trimmed object n with its boundaries. A record the binary
// IGES cache in use holds for the object is taken as it is.
void define_trimmed_nurbs_surface(surface_reader_context& ctx, int32_t n, const trimmed_surface_boundaries& b,
                                  trimmed_definition_call& call);
// sd igess of a trimmed surface n with its boundaries, the cache likewise.
void define_trimmed_iges_surface(surface_reader_context& ctx, int32_t n, const trimmed_surface_boundaries& b,
                                 trimmed_definition_call& call);
// sd igesp of plane n bounded by IGES curve `curve`.
void define_trimmed_iges_plane(surface_reader_context& ctx, int32_t n, int32_t curve, trimmed_definition_call& call);

// The bounding curve of plane n (its curve number), or 0 when the plane is
// not bounded.
[[nodiscard]] int32_t bounded_plane_curve(surface_reader_context& ctx, int32_t n);

namespace trimmed_detail {

// Words 1-12 from the transformation sequence (mode typed) or words 1-20
// from the block; false when the sequence could not be read.
[[nodiscard]] bool take_definition_words(surface_reader_context& ctx, const trimmed_definition_call& call);
// The failure of a constructor: writes the lines, hands the
// parameter words back in the block and sets status substitute.
void give_up_trimmed_surface(surface_reader_context& ctx, trimmed_definition_call& call,
                             std::initializer_list<std::string> lines);
// The cusp warning of loops that cross themselves.
void warn_cusp(surface_reader_context& ctx, int32_t number);
// The space warning with the ltrim value.
void warn_work_space(surface_reader_context& ctx, trimmed_definition_call& call, int64_t max_trim_space);

// The box of the outer loop that maps the loops into the unit square.
struct trimmed_loop_box {
  double umin = 0, umax = 1, vmin = 0, vmax = 1, su = 1, sv = 1;
};
// One loop of a boundary curve, with the loop builder's status.
using trim_loop_build = std::function<int32_t(int32_t curve, trimmed::trim_loop_samples& loop)>;
// The loops of the curves (the outer boundary first): each is built, mapped
// into the box of the outer loop (widened by 1 % within range: umin, umax,
// vmin, vmax) and repaired where it crosses itself. The continuity warning
// of the outer loop is written when asked for; a loop that cannot be built
// gives the surface up (false), silently when its build refused it
// (trim_loop_refused) after saying why.
[[nodiscard]] bool assemble_trim_loops(surface_reader_context& ctx, trimmed_definition_call& call, int32_t number,
                                       std::span<const int32_t> curves, const std::array<double, 4>& range,
                                       const trim_loop_build& build, bool warn_continuity,
                                       trimmed::trimmed_surface_loops& loops, trimmed_loop_box& box);
// The grid and loops resolved and stored: the finish shared by the
// trimmed NURBS and IGES surfaces (type as given); false after the warning.
[[nodiscard]] bool store_trimmed_surface(surface_reader_context& ctx, trimmed_definition_call& call,
                                         const trimmed::trimmed_surface_grid& grid,
                                         const trimmed::trimmed_surface_loops& loops,
                                         const trimmed::trimmed_vertex_point& vertex_point, int64_t loop_base,
                                         surface_type type);

// The rotation (column by column) and translation of an entity
// transformation for the loop builders, and the transformation of points as
// the untrimmed grids take it (both with the matrix option applied).
struct loop_placement {
  std::array<float, 9> rotation{};
  std::array<float, 3> translation{};
};
[[nodiscard]] loop_placement loop_transform(const iges_transform& m, int32_t option);
// The parameter-space trimming curves: the outer one, then the inner ones.
[[nodiscard]] std::vector<int32_t> trim_curve_list(const trimmed_surface_boundaries& b);
[[nodiscard]] iges_transform placed_transform(const iges_transform& m, int32_t option);
// The point of the loaded NURBS surface at (u1, v1) of the unit square of
// the loop box, the parameters held to the surface's own domain, placed by
// the entity's transformation.
[[nodiscard]] std::array<double, 3> nurbs_point_in_box(const iges_evaluation_context& ic, loaded_nurbs_surface& s,
                                                      const trimmed_loop_box& box, const iges_transform& entity,
                                                      double u1, double v1);
// Words 1-12 of the current record.
[[nodiscard]] surface_transformation definition_transform(const surface_reader_context& ctx);
// The grid of a trimmed surface from the evaluated double grid: placed by
// the entity's transformation and the definition's, its parameter values
// mapped by the loop box.
[[nodiscard]] trimmed::trimmed_surface_grid place_trimmed_grid(const bspline_point_grid& g,
                                                               const iges_transform& entity,
                                                               const surface_transformation& definition,
                                                               const trimmed_loop_box& box);
// The record the cache of ic holds for key: true when the call is settled
// by it (defined from the record, untrimmed_type for a stored untrimmed
// grid; or cache_failed when the record could not be read). False: nothing
// is cached for key, or the record is unusable; build the surface afresh.
[[nodiscard]] bool take_cached_record(surface_reader_context& ctx, trimmed_definition_call& call,
                                      const iges_evaluation_context& ic, int32_t key, surface_type untrimmed_type,
                                      surface_type trimmed_type);

// The parameter range of the base of a trimmed IGES surface of type `type`
// from the boundaries' range and the options; swap set when the curve's x
// is to give v.
[[nodiscard]] std::array<double, 4> trimmed_iges_range(const trimmed_surface_boundaries& b, int32_t type,
                                                       const trimmed_surface_options& o, int32_t& swap);

}  // namespace trimmed_detail

}  // namespace hf::geometry
