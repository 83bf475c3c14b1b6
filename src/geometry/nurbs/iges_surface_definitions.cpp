// The nurbs, igess and igesp surface types and their bulk creation (see the
// header). Grids carry the entity's transformation, then the definition's;
// a plane is moved as the grid points would be: a' = M^-T a, d' = d + a'.t.
#include "geometry/nurbs/iges_surface_definitions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/nurbs/iges_cached_records.h"
#include "geometry/nurbs/iges_entity_selection.h"
#include "geometry/nurbs/iges_evaluation_state.h"
#include "geometry/nurbs/iges_surface_evaluation.h"
#include "geometry/nurbs/nurbs_object_table.h"
#include "geometry/nurbs/trimmed_iges_surface.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::geometry {
namespace {


// Words 1-12 of the current record from the transformation sequence (mode 0)
// or words 1-20 from the buffer.
bool take_transformation(surface_reader_context& ctx, iges_definition_mode mode, const std::array<float, 20>& buffer) {
  // In the bulk and substitute modes nothing is read from the input: all 20 words come from the
  // caller, so a definition that falls back to the untrimmed surface does not ask for its
  // transformation twice.
  if (mode != iges_definition_mode::typed) {
    for (int w = 1; w <= 20; ++w) ctx.current.word(w) = buffer[static_cast<std::size_t>(w - 1)];
    return true;
  }
  // A context without a transformation reader fails here just as an unsuccessful read does. On
  // success only words 1-12 are written; words 13-20 keep what they held.
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return false;
  for (int w = 1; w <= 12; ++w) ctx.current.word(w) = t[static_cast<std::size_t>(w - 1)];
  return true;
}

// Words 1-3 are the translation and words 4-12 the 3 x 3 matrix, which is how read_sd_igesp_entity
// takes the result apart.
surface_transformation current_transformation(const surface_reader_context& ctx) {
  surface_transformation t{};
  for (int w = 1; w <= 12; ++w) t[static_cast<std::size_t>(w - 1)] = ctx.current.word(w);
  return t;
}

// The entity's own transformation on the grid points, in double precision;
// the matrix option 1 takes the rotation transposed.
void place_points(bspline_point_grid& g, const iges_transform& m, int32_t option) {
  // The matrix is 3 x 4 by rows with the translation at 3, 7 and 11. Starting from a full copy
  // keeps those three entries, as the loops below write only the rotation. They read from m, not
  // a, so no entry is overwritten before it is used: a[1] takes m[4] and a[4] takes m[1].
  iges_transform a = m;
  if (option == 1) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) a[static_cast<std::size_t>(4 * i + j)] = m[static_cast<std::size_t>(4 * j + i)];
    }
  }
  for (auto& p : g.points) transform_iges_point(a, p[0], p[1], p[2]);
}

// Stores the grid with its bucket table; the type from the collapse mask.
bool store_iges_grid(surface_reader_context& ctx, surface_reader_call& call, const bspline_point_grid& g, int32_t n,
                     surface_type plain, int32_t collapsed_base) {
  // Two grids are kept apart here. The stored one, points, is without the definition's
  // transformation, which goes into the request separately; placed has it applied and serves only
  // to find collapsed edges, so that the tolerance is compared with the sizes of the surface where
  // it finally lies.
  const surface_grid_points points = copy_double_grid_to_real(g);
  const surface_transformation t = current_transformation(ctx);
  const float tolerance = ctx.services.small_gap_tolerance ? ctx.services.small_gap_tolerance() : 1.0e-6f;
  surface_grid_points placed;
  placed.resize(points.n1, points.n2);
  for (std::size_t k = 0; k < points.x.size(); ++k) {
    const std::array<float, 3> q = transform_point(t, {points.x[k], points.y[k], points.z[k]});
    placed.x[k] = q[0], placed.y[k] = q[1], placed.z[k] = q[2];
  }
  // The snapping changes placed alone. Only the mask is carried on to the request and the type;
  // the snapped coordinates are not stored.
  const int32_t mask = snap_collapsed_grid_edges(placed, tolerance);
  // Every edge collapsed: the grid is one point, onto which nothing projects
  // (a patch whose side is within smgap of its coordinates' size).
  constexpr int32_t every_edge = 15;
  if (mask == every_edge) {
    run::write_message(ctx.io, " warning - every grid edge lies within the small gaps tolerance (smgap)");
  }
  std::vector<int32_t> tail;
  // The tail holds the entity number, the u values, the v values and two zero words, so 3 u and 4
  // v values give 1 + 3 + 4 + 2 = 10 words. The number is stored as the bits of a float, which is
  // exact for whole numbers up to 16777216.
  tail.push_back(std::bit_cast<int32_t>(static_cast<float>(n)));
  for (double u : g.u) tail.push_back(std::bit_cast<int32_t>(static_cast<float>(u)));
  for (double v : g.v) tail.push_back(std::bit_cast<int32_t>(static_cast<float>(v)));
  tail.push_back(0);
  tail.push_back(0);
  bucketed_grid_request request;
  // The request refers to the local grid, which therefore has to live until store_surface_grid
  // returns.
  request.grid = &points;
  request.transformation = t;
  request.word12 = grid_word12::list_length;
  request.option = mask;
  request.tail = tail;
  request.collapse_tolerance = tolerance;
  if (!store_surface_grid(ctx, call, request)) {
    run::write_message(ctx.io, " error - surface grid is too large for the work space");
    run::report_input_error(ctx.io);
    return false;
  }
  // The type is set only once the grid is stored. With base 29 a NURBS surface of mask 3 gets type
  // 32, and with base 44 another IGES surface gets 47. Masks 1 to 15 thus fill 30-44 and 45-59,
  // two ranges that meet without overlapping; a change of either base must keep them apart.
  ctx.current.type = mask == 0 ? static_cast<int32_t>(plain) : collapsed_base + mask;
  return true;
}

// The directory-word test of the bulk modes; false when the entity is marked.
bool entity_is_free(const iges_evaluation_context& ic, int32_t dir_offset, iges_definition_mode mode) {
  // Turns the zero-based word offset of a directory entry into its one-based number: offset 0 is
  // entry 1, and an offset of one entry's length is entry 2.
  const int32_t k = dir_offset / iges_directory_words + 1;
  // Substituting clears the mark in the directory table itself, so the test below passes and the
  // entity also counts as free for later bulk definitions. This has to come before the test.
  if (mode == iges_definition_mode::substitute) ic.tables.set_directory_word(k, 13, 0);
  // A typed definition is let through whatever the mark says, since the user named the entity;
  // only a bulk definition is turned away by a nonzero word 13.
  return mode == iges_definition_mode::typed || ic.tables.directory_word(k, 13) == 0;
}

// Accepts 1 to count, so with a count of 0 every number is refused. False stands for both a failed
// read and a refused number; only the refusal passes on a reader status, so the caller sets its
// own status for the failed read beforehand.
bool read_entity_number(surface_reader_context& ctx, surface_reader_call& call, std::string_view prompt,
                        std::string_view what, int32_t count, int32_t& n) {
  if (!run::read_integer_value(ctx.io, prompt, n)) return false;
  if (n < 1 || n > count) {
    refuse_surface(ctx, call,
                   std::string(" error - ") + std::string(what) + " number " + run::format_integer(n, 8) +
                       (n < 1 ? " must be positive" : " does not exist"),
                   reader_status::invalid_input);
    return false;
  }
  return true;
}

}  // namespace

// Returns 0 when the surface is defined, entity_in_use when a bulk definition meets a marked
// entity, and 1 on other failures. The grid comes from the binary cache if it is there, else it is
// evaluated from the loaded NURBS data, moved by the entity's transformation and stored.
int32_t read_sd_nurbs_entity(surface_reader_context& ctx, surface_reader_call& call, int32_t n,
                             iges_definition_mode mode, const std::array<float, 20>& buffer, int32_t& word_12) {
  iges_evaluation_context ic = iges_context_of(ctx);
  int32_t position = 0, dir = 0;
  select_nurbs_surface(ic, n, iges_tables::list_entry(ic.tables.nurbs_list, n));
  if (!find_nurbs_surface_entity(ic, n, position, dir)) return 1;
  // Existence and mark are checked before the transformation is taken, so in typed mode no
  // transformation is read for an entity that will not be defined.
  if (!entity_is_free(ic, dir, mode)) return entity_in_use;
  if (!take_transformation(ctx, mode, buffer)) return 1;
  const int32_t k = dir / iges_directory_words + 1;
  // Set before the cached grid is tried, because that path returns at once and the caller still
  // needs the word.
  word_12 = ic.tables.directory_word(k, 12);
  switch (take_cached_grid(ctx, call, ic, ic.tables.directory_word(k, 11), surface_type::nurbs)) {
    case cached_grid::taken: return 0;
    case cached_grid::failed: return 1;
    case cached_grid::absent: break;
  }
  iges_evaluation_state& state = ctx.state->iges_evaluation;
  loaded_nurbs_surface s;
  switch (load_nurbs_surface(ic, ctx.io.units, n, s)) {
    case nurbs_load_status::loaded: break;
    case nurbs_load_status::missing: return 1;
    case nurbs_load_status::unreadable:
      run::write_message(ctx.io, " error - NURBS surface data could not be read back from the scratch files");
      run::report_input_error(ctx.io);
      return 1;
  }
  const nurbs_surface_sizes& z = s.sizes;
  bspline_point_grid grid;
  // Lengthening the cache can move the tables: the context is made anew.
  const bool entered = enter_nurbs_evaluation(ctx.ws, state.sizes, z.nu, z.nv);
  ic = iges_context_of(ctx);
  if (!entered || !evaluate_loaded_nurbs_grid(ic, s, z.u0, z.u1, z.v0, z.v1, 3, state.nurbs_limits, grid)) {
    run::write_message(ctx.io, " error - surface grid is too large for the work space");
    run::report_input_error(ctx.io);
    return 1;
  }
  iges_transform m{};
  if (!get_nurbs_surface_transform(ic, n, m)) return 1;
  // Applied while the points are still double; store_iges_grid converts them to float afterwards.
  place_points(grid, m, ic.matrix_option);
  return store_iges_grid(ctx, call, grid, n, surface_type::nurbs, 29) ? 0 : 1;
}

// Runs in the same order and with the same return values as read_sd_nurbs_entity, but evaluates
// straight from the IGES tables, with no separate loading step and no entry in the evaluation
// sizes.
int32_t read_sd_igess_entity(surface_reader_context& ctx, surface_reader_call& call, int32_t n,
                             iges_definition_mode mode, const std::array<float, 20>& buffer, int32_t& word_12) {
  const iges_evaluation_context ic = iges_context_of(ctx);
  int32_t position = 0, type = 0, dir = 0;
  select_iges_surface(ic, n, iges_tables::list_entry(ic.tables.surface_list, n));
  if (!find_iges_surface_entity(ic, n, position, type, dir)) return 1;
  if (!entity_is_free(ic, dir, mode)) return entity_in_use;
  if (!take_transformation(ctx, mode, buffer)) return 1;
  word_12 = ic.tables.directory_word(dir / iges_directory_words + 1, 12);
  switch (take_cached_grid(ctx, call, ic, ic.tables.directory_word(dir / iges_directory_words + 1, 11),
                           surface_type::iges)) {
    case cached_grid::taken: return 0;
    case cached_grid::failed: return 1;
    case cached_grid::absent: break;
  }
  bspline_point_grid grid;
  // The whole surface is asked for, as 0 to 1 in both directions, whereas the NURBS reader passes
  // the parameter limits loaded with the surface.
  if (!evaluate_iges_surface_grid(ic, n, 0.0, 1.0, 0.0, 1.0, 1.0e-4f, 3, 3, grid)) return 1;
  iges_transform m{};
  if (!get_iges_surface_transform(ic, n, m)) return 1;
  place_points(grid, m, ic.matrix_option);
  return store_iges_grid(ctx, call, grid, n, surface_type::iges, 44) ? 0 : 1;
}

namespace {

// a' = M^-T a and d' = d + a'.t for the point map x' = M x + t; a singular M
// leaves the plane as it is.
void move_plane(std::array<double, 3>& a, double& d, const std::array<double, 9>& m, const std::array<double, 3>& t) {
  // The plane is a.x = d. For a = (0, 0, 1), d = 5 and M = 2I, det is 8 and the cofactors on the
  // diagonal are 4, so a becomes (0, 0, 0.5) with d still 5: z = 5 has moved to z = 10. The normal
  // is not brought back to unit length.
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  // Written as a negated comparison so that a NaN determinant is caught as well. The return skips
  // the translation too, leaving both a and d unchanged.
  if (!(std::fabs(det) > 0) || !std::isfinite(det)) return;
  // The inverse transposed is the cofactor matrix over the determinant.
  const std::array<double, 9> c{m[4] * m[8] - m[5] * m[7], m[5] * m[6] - m[3] * m[8], m[3] * m[7] - m[4] * m[6],
                                m[2] * m[7] - m[1] * m[8], m[0] * m[8] - m[2] * m[6], m[1] * m[6] - m[0] * m[7],
                                m[1] * m[5] - m[2] * m[4], m[2] * m[3] - m[0] * m[5], m[0] * m[4] - m[1] * m[3]};
  // (M^-T)(i, j) = c(i, j) / det with c the cofactors by rows of M.
  std::array<double, 3> r{};
  // Each component of the result needs all three old ones, so they are collected in r before a is
  // replaced.
  for (int i = 0; i < 3; ++i) {
    r[static_cast<std::size_t>(i)] = (c[static_cast<std::size_t>(3 * i)] * a[0] + c[static_cast<std::size_t>(3 * i + 1)] * a[1] +
                                      c[static_cast<std::size_t>(3 * i + 2)] * a[2]) /
                                     det;
  }
  a = r;
  // Uses the new a, so it must follow the assignment. With M the identity, a = (0, 0, 1), d = 5
  // and t = (0, 0, 2), d becomes 7.
  d += a[0] * t[0] + a[1] * t[1] + a[2] * t[2];
}

}  // namespace

// Defines a plane by its four coefficients instead of an evaluated grid. It returns 0 or, for any
// failure, 2. The mode matters only for where the transformation comes from, as directory word 13
// is not tested here.
int32_t read_sd_igesp_entity(surface_reader_context& ctx, surface_reader_call& call, int32_t n,
                             iges_definition_mode mode, const std::array<float, 20>& buffer, int32_t& word_12) {
  for (int w = 1; w <= 3; ++w) ctx.current.word(w) = 0.0f;
  if (!take_transformation(ctx, mode, buffer)) return 2;
  const iges_evaluation_context ic = iges_context_of(ctx);
  iges_plane_data plane;
  if (!get_iges_plane(ic, n, plane)) return 2;
  word_12 = plane.word_12;
  std::array<double, 3> a{plane.coefficients[0], plane.coefficients[1], plane.coefficients[2]};
  double d = plane.coefficients[3];
  // Picks the 3 x 3 rotation out of the 3 x 4 matrix. Matrix option 1 stores it transposed, as
  // place_points does for grids, so planes and grids of one model stay aligned: the entry at i =
  // 0, j = 1 then goes to index 3 instead of 1.
  std::array<double, 9> r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double v = plane.transform[static_cast<std::size_t>(4 * i + j)];
      r[static_cast<std::size_t>(ic.matrix_option == 1 ? 3 * j + i : 3 * i + j)] = v;
    }
  }
  // The entity's own transformation comes first and the definition's second. The two do not
  // commute in general, so swapping them would misplace the plane.
  move_plane(a, d, r, {plane.transform[3], plane.transform[7], plane.transform[11]});
  // Must be fetched before the words are cleared below, because the same words then take the
  // plane.
  const surface_transformation t = current_transformation(ctx);
  std::array<double, 9> s{};
  for (int i = 0; i < 9; ++i) s[static_cast<std::size_t>(i)] = t[static_cast<std::size_t>(3 + i)];
  move_plane(a, d, s, {t[0], t[1], t[2]});
  // Both transformations are now contained in a and d. The old words are cleared so that none of
  // them remains beside the coefficients, which go into words 4-7.
  for (int w = 1; w <= 12; ++w) ctx.current.word(w) = 0.0f;
  ctx.current.word(4) = static_cast<float>(a[0]);
  ctx.current.word(5) = static_cast<float>(a[1]);
  ctx.current.word(6) = static_cast<float>(a[2]);
  ctx.current.word(7) = static_cast<float>(d);
  ctx.current.set_type(surface_type::iges_plane);
  // A plane has no points of its own; it gets a 9 x 9 display grid, whose place is returned in
  // call.position.
  if (append_display_grid(ctx.ws, ctx.max_surface_grid_points, 9, 9, nullptr, nullptr, call.position) !=
      grid_build_status::done) {
    return 2;
  }
  return 0;
}

namespace {

void read_sd_entity(surface_reader_context& ctx, surface_reader_call& call, iges_surface_kind kind) {
  // The status to be left behind if the number cannot be read; the later steps replace it once the
  // outcome is known.
  call.status = reader_status::input_ended;
  const iges_entity_counts counts = count_iges_entities(ctx.ws);
  int32_t n = 0;
  switch (kind) {
    case iges_surface_kind::nurbs:
      if (!read_entity_number(ctx, call, " NURB surface number:", "NURBS surface", counts.nurbs, n)) return;
      break;
    case iges_surface_kind::surface:
      if (!read_entity_number(ctx, call, " non-NURBS IGES surface number:", "non-NURBS IGES surface", counts.surfaces, n)) return;
      break;
    case iges_surface_kind::plane:
      if (!read_entity_number(ctx, call, " planar IGES surface number:", "planar IGES surface", counts.planes, n)) return;
      break;
  }
  // Only fills the buffer argument: in typed mode take_transformation does not look at it.
  const std::array<float, 20> none{};
  // Status starts as a failure, so a trimmed definition that ends neither defined nor as a
  // substitute is reported as invalid input without a branch of its own.
  int32_t word_12 = 0, status = 1;
  const iges_evaluation_context ic = iges_context_of(ctx);
  trimmed_surface_boundaries boundaries;
  // Planes are never resolved here. For them a positive curve number from bounded_plane_curve,
  // just below, leads to the trimmed definition instead.
  const bool trimmed = kind == iges_surface_kind::nurbs    ? resolve_nurbs_surface_entity(ic, n, boundaries)
                       : kind == iges_surface_kind::surface ? resolve_iges_surface_entity(ic, n, boundaries)
                                                            : false;
  const int32_t bounding_curve = kind == iges_surface_kind::plane ? bounded_plane_curve(ctx, n) : 0;
  if (trimmed || bounding_curve > 0) {
    // The trimmed surface; when it cannot be trimmed the untrimmed surface
    // is defined from the parameter words the constructor handed back.
    trimmed_definition_call trimmed_call;
    if (kind == iges_surface_kind::nurbs) define_trimmed_nurbs_surface(ctx, n, boundaries, trimmed_call);
    else if (kind == iges_surface_kind::surface) define_trimmed_iges_surface(ctx, n, boundaries, trimmed_call);
    else define_trimmed_iges_plane(ctx, n, bounding_curve, trimmed_call);
    if (trimmed_call.status == trimmed_definition_status::defined) {
      status = 0;
      call.position = trimmed_call.start;
      word_12 = trimmed_call.word_12;
      // Only a plane defined with its boundary gets its number here; a plane that falls back to
      // the untrimmed form does not.
      if (kind == iges_surface_kind::plane) ctx.current.word(grid_word::own_number) = static_cast<float>(call.surface_number);
    } else if (trimmed_call.status == trimmed_definition_status::substitute) {
      run::write_message(ctx.io, "   substituting the untrimmed surface");
      const std::array<float, 20>& block = trimmed_call.block;
      // Substitute mode does two things: it takes the transformation from the block rather than
      // the input, and for the two grid kinds it clears the directory mark, which would otherwise
      // turn the base entity away.
      status = kind == iges_surface_kind::nurbs
                   ? read_sd_nurbs_entity(ctx, call, n, iges_definition_mode::substitute, block, word_12)
                   : kind == iges_surface_kind::surface
                         ? read_sd_igess_entity(ctx, call, n, iges_definition_mode::substitute, block, word_12)
                         : read_sd_igesp_entity(ctx, call, n, iges_definition_mode::substitute, block, word_12);
    }
  } else if (kind == iges_surface_kind::nurbs) {
    status = read_sd_nurbs_entity(ctx, call, n, iges_definition_mode::typed, none, word_12);
  } else if (kind == iges_surface_kind::surface) {
    status = read_sd_igess_entity(ctx, call, n, iges_definition_mode::typed, none, word_12);
  } else {
    status = read_sd_igesp_entity(ctx, call, n, iges_definition_mode::typed, none, word_12);
  }
  if (status != 0) {
    // Keeps the end-of-input status when the run has really ended; any other failure code, 1 or 2
    // alike, becomes invalid input.
    if (call.status == reader_status::input_ended && ctx.io.run_ended) return;
    call.status = reader_status::invalid_input;
    return;
  }
  call.status = reader_status::complete;
  call.entity_number = n;
  call.iges_level = word_12;
}

}  // namespace

void read_sd_nurbs(surface_reader_context& ctx, surface_reader_call& call) {
  read_sd_entity(ctx, call, iges_surface_kind::nurbs);
}
void read_sd_igess(surface_reader_context& ctx, surface_reader_call& call) {
  read_sd_entity(ctx, call, iges_surface_kind::surface);
}
void read_sd_igesp(surface_reader_context& ctx, surface_reader_call& call) {
  read_sd_entity(ctx, call, iges_surface_kind::plane);
}

// Entities first to last are paired with consecutive surface numbers: with first_surface 11,
// entities 3 to 5 become surfaces 11, 12 and 13. A skipped or failed entity still uses up its
// number, so the pairing does not shift, and the loop goes on with the next one.
void create_iges_surface_definitions(surface_reader_context& ctx, surface_definition_state& state,
                                     iges_surface_kind kind, const std::array<float, 20>& buffer,
                                     int32_t first_surface, int32_t first, int32_t last) {
  run::command_io& io = ctx.io;
  // Has to be set before the first iges_context_of, which reaches the evaluation state through
  // this pointer.
  ctx.state = &state;
  const bool typed = !io.reads_from_file();
  const int32_t display_flag = (io.phase_word == 2 || io.phase_word == 3) && typed ? 2 : 0;
  {
    const iges_evaluation_context ic = iges_context_of(ctx);
    // Planes share the reset of the other IGES surfaces.
    if (kind == iges_surface_kind::nurbs) reset_nurbs_surface_cache(ic);
    else reset_iges_surface_cache(ic);
  }
  if (typed) run::write_message(io, " Creating Surface Number      ");
  int32_t n = first_surface;
  int32_t in_use = 0;
  for (int32_t k = first; k <= last; ++k, ++n) {
    // Leaves at once, without the summary of skipped entities or the display call at the end.
    if (io.run_ended) return;
    // A fresh record for each entity, so no word or type of the previous surface can leak into
    // this one.
    ctx.current = current_surface_record{};
    surface_reader_call call;
    call.surface_number = n;
    call.surface_count = state.surface_count;
    int32_t word_12 = 0, status = 1;
    trimmed_surface_boundaries boundaries;
    // Made anew on each pass, since defining the previous surface may have enlarged the work space
    // and moved the tables.
    const iges_evaluation_context ic = iges_context_of(ctx);
    const bool trimmed = kind == iges_surface_kind::nurbs    ? resolve_nurbs_surface_entity(ic, k, boundaries)
                         : kind == iges_surface_kind::surface ? resolve_iges_surface_entity(ic, k, boundaries)
                                                              : false;
    iges_definition_mode mode = iges_definition_mode::bulk;
    // A copy per entity: a substitute block replaces it for this surface only, and the next one
    // starts from the caller's buffer again.
    std::array<float, 20> block = buffer;
    bool done = false;
    if (trimmed) {
      // The trimmed surface; when it cannot be trimmed the untrimmed one is
      // defined from the parameter words the constructor handed back.
      trimmed_definition_call trimmed_call;
      trimmed_call.mode = iges_definition_mode::bulk;
      trimmed_call.block = buffer;
      if (kind == iges_surface_kind::nurbs) define_trimmed_nurbs_surface(ctx, k, boundaries, trimmed_call);
      else define_trimmed_iges_surface(ctx, k, boundaries, trimmed_call);
      if (trimmed_call.status == trimmed_definition_status::defined) {
        status = 0;
        call.position = trimmed_call.start;
        word_12 = trimmed_call.word_12;
        done = true;
      } else if (trimmed_call.status == trimmed_definition_status::substitute) {
        run::write_message(io, "   substituting the untrimmed surface for surface " + run::format_integer(n, 8));
        mode = iges_definition_mode::substitute;
        block = trimmed_call.block;
      } else {
        // Neither defined nor replaceable: status stays 1, the untrimmed readers are not tried and
        // the surface is passed over below.
        done = true;
      }
    }
    if (!done) {
      switch (kind) {
        case iges_surface_kind::nurbs: status = read_sd_nurbs_entity(ctx, call, k, mode, block, word_12); break;
        case iges_surface_kind::surface: status = read_sd_igess_entity(ctx, call, k, mode, block, word_12); break;
        case iges_surface_kind::plane: status = read_sd_igesp_entity(ctx, call, k, mode, block, word_12); break;
      }
    }
    // Done before the status is looked at, so the projection cache is dropped for this number even
    // if the definition failed.
    if (n == state.projection_cache_surface) state.projection_cache_surface = 0;
    if (status == entity_in_use) ++in_use;
    if (status != 0) continue;
    if (kind != iges_surface_kind::plane) ctx.current.word(grid_word::own_number) = static_cast<float>(n);
    // The views are taken only now, after the definition, which may have moved the arrays they
    // look into. A number without a header or parameters is passed over.
    surface_header_view header;
    surface_parameter_view parameters;
    if (!surface_header_of(ctx.ws, n, header) || !surface_parameters_of(ctx.ws, n, parameters)) continue;
    for (int w = 1; w <= surface_parameter_words; ++w) parameters.set_real(w, ctx.current.word(w));
    // A surface that was defined before may have copies in regions. They are refreshed from the
    // new parameters while the header still holds the old definition.
    if (header.is_defined() && state.services.update_region_surface_copies) {
      std::array<int32_t, surface_parameter_words> copy{};
      std::copy(parameters.words.begin(), parameters.words.end(), copy.begin());
      int32_t refreshed = 0;
      state.services.update_region_surface_copies(n, ctx.current.type, copy, refreshed);
      // Fetched again because the callback may have moved the header array; writing through the
      // earlier view could then miss it.
      if (!surface_header_of(ctx.ws, n, header)) continue;
    }
    // Written last, so the header takes the new type and position only after the parameters are in
    // place.
    header.words[0] = ctx.current.type;
    header.words[1] = display_flag;
    header.words[2] = call.position;
    header.words[3] = k;
    header.words[4] = word_12;
  }
  // An entity that another uses (the base of a trimmed or offset surface, the
  // surface of a curve on it) is passed over, the user standing for it; its
  // surface number stays as it was.
  if (in_use > 0) {
    run::write_message(io, run::format_integer(in_use, 8) +
                               (kind == iges_surface_kind::nurbs ? " NURBS surfaces" : " IGES surfaces") +
                               " skipped: bases of trimmed surfaces or parts of others");
  }
  if (display_flag == 2 && state.services.show_new_surface) state.services.show_new_surface();
}

iges_evaluation_context iges_context_of(surface_reader_context& ctx) {
  const int32_t option = ctx.services.iges_matrix_option ? ctx.services.iges_matrix_option() : 0;
  return make_iges_context(ctx.ws, ctx.io, ctx.state->iges_evaluation, option);
}

}  // namespace hf::geometry
