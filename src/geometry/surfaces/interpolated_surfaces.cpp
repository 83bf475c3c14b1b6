// The interpolated surface (intp): every point of a parent surface moved
// toward its projection onto a second surface by an interpolating
// parameter. A grid parent gives a grid of its own (type 21), a polygon
// parent a facet block with the parent's facets (type 61).
#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/projection/surface_projection.h"
#include "geometry/surfaces/curve_built_surfaces.h"
#include "geometry/surfaces/facet_surface_block.h"
#include "run/input/prompted_readers.h"
#include "run/text/number_text.h"

namespace hf::geometry {
namespace {

namespace interpolated_word {
// Words of the surface's own record in which the finished definition keeps its two surface numbers
// and the parameter, all as reals.
inline constexpr int parent = 5;
inline constexpr int second = 6;
inline constexpr int lambda = 7;
}  // namespace interpolated_word

// Decides which stored form of the parent is read and which surface type results; illegal ends the
// definition before the second surface is asked for.
enum class parent_path { grid, polygon, illegal };

parent_path path_of(int32_t type) {
  switch (surface_type{type}) {
    case surface_type::function: case surface_type::revolution: case surface_type::sphere:
    case surface_type::ellipsoid: case surface_type::mesh: case surface_type::ruled_2d: case surface_type::torus:
    case surface_type::nurbs: case surface_type::swept: case surface_type::iges: case surface_type::interpolated:
    case surface_type::ruled_3d: case surface_type::pipe: case surface_type::blend: case surface_type::bspline:
      return parent_path::grid;
    case surface_type::polygon: case surface_type::polygon_interpolated:
      return parent_path::polygon;
    default:
      // Only numbers not named in the cases above get here, so a named type keeps its own path
      // even if its number lies between 30 and 59.
      return type >= 30 && type <= 59 ? parent_path::grid : parent_path::illegal;  // grids with collapsed lines
  }
}

// Returns 0 both for a number outside 1 to surface_count and for a surface without a readable
// header. The callers refuse any result of 0 or less, so a negative type word counts as undefined
// too.
int32_t defined_type(const run::work_space& ws, int32_t n, int32_t surface_count) {
  surface_header_reader header;
  if (n < 1 || n > surface_count || !surface_header_of(ws, n, header)) return 0;
  return header.words[0];
}

// Moves points toward their projections onto the second surface; counts
// the failed projections in warnings (at most 10 are written).
struct blend_toward {
  projection_context projection;
  int32_t type = 0;
  surface_parameter_block parameters{};
  float lambda = 0.0f;
  // One count runs through all calls of move, so after the last point it covers the whole surface.
  int32_t warnings = 0;
  void move(float& x, float& y, float& z) {
    // The projection works relative to the first three parameter words of the second surface: they
    // are subtracted here and added back below. p goes in as the point and is read back as its
    // projection.
    point3 p{x - parameters[0], y - parameters[1], z - parameters[2]};
    point3 normal{};
    (void)project_point_to_surface(projection, p, normal, type, point_projection, parameters, warnings);
    const float qx = p[0] + parameters[0], qy = p[1] + parameters[1], qz = p[2] + parameters[2];
    // A parameter of 0 keeps the point and 1 puts it on the projection. With x = 2, qx = 6 and
    // lambda = 0.25 the result is 3. Nothing here limits lambda to that range: 1.5 would carry the
    // point past the projection, to 8.
    x = (1.0f - lambda) * x + lambda * qx;
    y = (1.0f - lambda) * y + lambda * qy;
    z = (1.0f - lambda) * z + lambda * qz;
  }
};

// Word k (from 1) of slot 46 after position p, as a real; false outside.
bool index_real(const run::work_space& ws, int64_t p, int64_t k, float& v) {
  const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
  // The word read is index[p + k - 1], so p = 100 and k = 3 need at least 103 words. The sum is
  // formed in 64 bits and cannot wrap for positions taken from 32-bit words.
  if (p < 0 || k < 1 || p + k > static_cast<int64_t>(index.size())) return false;
  v = real_of(index[static_cast<std::size_t>(p + k - 1)]);
  return true;
}

// The size of the parent's grid as stored; false when its record is not
// there.
bool parent_grid_size(const run::work_space& ws, int32_t position, int32_t& n1, int32_t& n2) {
  float a = 0.0f, b = 0.0f;
  if (!index_real(ws, position, grid_record_word::n1, a) || !index_real(ws, position, grid_record_word::n2, b)) return false;
  // The negated form refuses NaN as well. Bounding the product before the conversion keeps both
  // sizes and the point count within 32 bits.
  if (!(a >= 0.5f && b >= 0.5f && a * b < 1.0e9f)) return false;
  // The sizes are stored as reals, so half is added to round to the nearest integer instead of
  // cutting off.
  n1 = static_cast<int32_t>(a + 0.5f);
  n2 = static_cast<int32_t>(b + 0.5f);
  const int64_t p = int64_t{n1} * n2;
  // The three coordinate blocks must fit whole: a 3 by 4 grid at position 100 needs 100 + 26 + 36
  // = 162 words in the slot. The copy loop relies on this and does no range test of its own.
  return position + 26 + 3 * p <= static_cast<int64_t>(ws.array(run::ws_slot::surface_index).size());
}

// Moves the p points of the parent's grid (record at parent) toward the
// second surface into the point blocks of the new record (x block from word
// x_first, from 0), a run of points at a time: a projection may move arrays,
// so slot 46 is fetched again around each run.
void move_parent_points(run::work_space& ws, int32_t parent, int64_t x_first, int64_t p, blend_toward& toward) {
  constexpr int64_t run_points = 1024;
  std::array<float, 3 * run_points> run{};
  // Both places are kept as offsets, not pointers, so they stay usable when the slot's array is
  // moved.
  const std::size_t from = static_cast<std::size_t>(parent) + grid_record_word::header_words;
  const std::size_t to = static_cast<std::size_t>(x_first), n = static_cast<std::size_t>(p);
  for (std::size_t k0 = 0; k0 < n; k0 += run_points) {
    // The last run takes what is left: 2500 points go in runs of 1024, 1024 and 452.
    const std::size_t m = std::min<std::size_t>(run_points, n - k0);
    {
      // This view ends with its block, so that none is held while the projections below run.
      const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
      for (std::size_t k = 0; k < m; ++k) {
        // The record stores all x, then all y, then all z, n words apart; the buffer holds the
        // three coordinates of a point side by side for move.
        run[3 * k] = real_of(index[from + k0 + k]);
        run[3 * k + 1] = real_of(index[from + n + k0 + k]);
        run[3 * k + 2] = real_of(index[from + 2 * n + k0 + k]);
      }
    }
    for (std::size_t k = 0; k < m; ++k) toward.move(run[3 * k], run[3 * k + 1], run[3 * k + 2]);
    // Fetched after the projections of this run, since a view taken before them could point to the
    // old place of the array.
    const std::span<int32_t> index = ws.array(run::ws_slot::surface_index);
    for (std::size_t k = 0; k < m; ++k) {
      index[to + k0 + k] = word_of(run[3 * k]);
      index[to + n + k0 + k] = word_of(run[3 * k + 1]);
      index[to + 2 * n + k0 + k] = word_of(run[3 * k + 2]);
    }
  }
}

// The parent's facets and points; false when its block is not there.
bool read_parent_facets(const run::work_space& ws, int32_t block, facet_mesh& mesh) {
  const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
  float a = 0.0f, np = 0.0f;
  // These reads also refuse a negative block position, so the offsets formed below start from a
  // valid place.
  if (!index_real(ws, block, facet_header_word::facet_count, a) || !index_real(ws, block, facet_header_word::point_count, np)) {
    return false;
  }
  if (!(a >= 0.5f && np >= 0.5f && a < 1.0e9f && np < 1.0e9f)) return false;
  const int64_t facets = static_cast<int64_t>(a + 0.5f), points = static_cast<int64_t>(np + 0.5f);
  // Unlike the two counts, this word is taken as an integer: the offset, from 0, of the x block in
  // the slot. If the word itself lies outside the slot, -1 leads to the refusal below.
  const int64_t base = block + facet_header_word::point_base <= static_cast<int64_t>(index.size())
                           ? index[static_cast<std::size_t>(block + facet_header_word::point_base - 1)]
                           : -1;
  // Both ranges are tested once here, three words a point from base and four words a facet from
  // block + 26, so the loops below read without further tests.
  if (base < 0 || base + 3 * points > static_cast<int64_t>(index.size()) ||
      block + 26 + 4 * facets > static_cast<int64_t>(index.size())) {
    return false;
  }
  for (int64_t k = 0; k < points; ++k) {
    mesh.x.push_back(real_of(index[static_cast<std::size_t>(base + k)]));
    mesh.y.push_back(real_of(index[static_cast<std::size_t>(base + points + k)]));
    mesh.z.push_back(real_of(index[static_cast<std::size_t>(base + 2 * points + k)]));
  }
  for (int64_t f = 0; f < facets; ++f) {
    facet_record r{};
    for (std::size_t c = 0; c < 4; ++c) {
      r[c] = index[static_cast<std::size_t>(block + 26 + 4 * f) + c];
      // A corner outside 1 to points would index past the coordinate lists later. On this return
      // the mesh is already partly filled, so a caller must drop it.
      if (r[c] < 1 || r[c] > points) return false;
    }
    mesh.facets.push_back(r);
  }
  return true;
}

}  // namespace

void define_interpolated_surface(surface_reader_context& ctx, surface_reader_call& call) {
  // Set first so that each bare return below, where a value could not be read, reports ended
  // input; the other outcomes replace it.
  call.status = reader_status::input_ended;
  for (int w = 1; w <= 3; ++w) ctx.current.word(w) = 0.0f;
  // Both surface numbers are checked against this count, taken from the shared state when there is
  // one and from the call otherwise.
  const int32_t surface_count = ctx.state != nullptr ? ctx.state->surface_count : call.surface_count;
  int32_t parent = 0, second = 0;
  float lambda = 0.0f;
  if (!run::read_integer_value(ctx.io, " parent surface definition number:", parent)) return;
  const int32_t parent_type = defined_type(ctx.ws, parent, surface_count);
  if (parent_type <= 0) {
    refuse_surface(ctx, call, " error - parent surface is not defined", reader_status::out_of_range);
    return;
  }
  const parent_path path = path_of(parent_type);
  if (path == parent_path::illegal) {
    refuse_surface(ctx, call, " error - illegal parent surface type", reader_status::out_of_range);
    return;
  }
  if (!run::read_integer_value(ctx.io, " second surface definition number:", second)) return;
  const int32_t second_type = defined_type(ctx.ws, second, surface_count);
  if (second_type <= 0) {
    refuse_surface(ctx, call, " error - second surface is not defined", reader_status::out_of_range);
    return;
  }
  if (!read_surface_value(ctx, " interpolating parameter:", lambda)) return;
  // Shared ending of all successful paths. The clearing must come first, as the words for parent,
  // second and lambda lie within 1 to 12. It runs after the surface is stored, so whatever storing
  // left in those words is replaced.
  const auto finish = [&](surface_type type) {
    for (int w = 1; w <= 12; ++w) ctx.current.word(w) = 0.0f;
    ctx.current.word(interpolated_word::parent) = static_cast<float>(parent);
    ctx.current.word(interpolated_word::second) = static_cast<float>(second);
    ctx.current.word(interpolated_word::lambda) = lambda;
    ctx.current.set_type(type);
    call.status = reader_status::complete;
  };
  // In any mode but 1 the definition is recorded without reading the parent's points or making a
  // projection.
  if (call.mode != 1) return finish(path == parent_path::grid ? surface_type::interpolated
                                                               : surface_type::polygon_interpolated);

  surface_header_reader parent_header;
  if (!surface_header_of(ctx.ws, parent, parent_header)) return;
  // A position in slot 46, not a pointer, so it outlasts moves of the array. The grid path takes
  // it as the start of a grid record, the polygon path as the start of a facet block.
  const int32_t parent_position = parent_header.words[2];
  blend_toward toward{{ctx.ws, ctx.io}, second_type, {}, lambda, 0};
  if (!read_surface_parameters(ctx.ws, second, toward.parameters)) return;

  if (path == parent_path::grid) {
    int32_t n1 = 0, n2 = 0;
    if (!parent_grid_size(ctx.ws, parent_position, n1, n2)) {
      refuse_surface(ctx, call, " error - parent surface is not defined", reader_status::out_of_range);
      return;
    }
    // The moved points go straight into the new record.
    const std::vector<int32_t> tail(static_cast<std::size_t>(3 + n1 + n2), 0);
    bucketed_grid_request request;
    request.n1 = n1;
    request.n2 = n2;
    // The callback holds locals by reference, toward among them, so it may run only while this
    // function is active. The new record's place is known only to the storing code, which passes
    // it in as x_first and p.
    request.fill = [&](run::work_space& ws, int64_t x_first, int64_t p) {
      move_parent_points(ws, parent_position, x_first, p, toward);
      // Tested after all points have been moved, so one message gives the total.
      if (toward.warnings > 0) {
        run::write_message(ctx.io, " warning - " + run::format_integer(toward.warnings, 6) +
                                       " problems in surface construction");
      }
      return true;
    };
    request.word12 = grid_word12::cell_count;
    request.tail = tail;
    if (!store_unplaced_surface_grid(ctx, call, request)) return;
    return finish(surface_type::interpolated);
  }

  facet_mesh mesh;
  if (!read_parent_facets(ctx.ws, parent_position, mesh)) {
    refuse_surface(ctx, call, " error - parent surface is not defined", reader_status::out_of_range);
    return;
  }
  // The mesh is a copy outside the workspace, so its points can be changed in place while
  // projections move arrays. The facets keep their corner numbers, and with them the parent's
  // connectivity.
  for (std::size_t k = 0; k < mesh.x.size(); ++k) toward.move(mesh.x[k], mesh.y[k], mesh.z[k]);
  const float feature = ctx.services.feature_angle_value ? ctx.services.feature_angle_value() : no_feature_value - 1.0f;
  facet_block_summary summary;
  if (append_facet_surface_block(ctx.ws, ctx.max_surface_grid_points, ctx.services.size_bucket_cell, mesh, feature,
                                 summary) != facet_build_status::done) {
    call.status = reader_status::invalid_input;
    return;
  }
  // Must follow a successful append, as the block's start is taken from the summary that the
  // append fills.
  call.position = summary.block_start;
  finish(surface_type::polygon_interpolated);
}

}  // namespace hf::geometry
