// Surface definition wiring: the one place that joins the surface readers of
// the geometry library to the transformation reader and region lists of the
// part phase, the bucket cell size of the merge code, and the sd front ends
// of the three phases.
#include "commands/wiring/surface_definition_wiring.h"
#include "commands/wiring/viewpoint_surface_wiring.h"

#include <algorithm>

#include "geometry/surfaces/surface_copy_refresh.h"
#include "geometry/surfaces/surface_definition.h"
#include "geometry/surfaces/surface_view_extent.h"
#include "merge/queries/point_readers.h"
#include "merge/tolerance/bucket_grid.h"
#include "part/index_space/region_lists.h"
#include "part/region_commands/surface_projection_commands.h"
#include "part/transformations/coordinate_transformations.h"

namespace hf::commands {
namespace {

// Joins the geometry library's surface routines to the rest of the program by filling callback
// slots with lambdas, which hold the command context by reference and so see its state at the time
// of the call. A definition by number builds a fresh reader context, lets the geometry library
// define the surface, then grows the display point array to match the largest grid. The surface
// commands, the merge phase and the expressions all count surfaces through the one counter in
// cc.surface_definitions. Installation depends on order, since some slots are copied from slots
// filled a few lines earlier.
void define_surface_number(command_context& cc, int32_t n, int32_t& changed) {
  run::run_context& rc = cc.run;
  geometry::surface_reader_context ctx = surface_reader_context_of(cc);
  geometry::define_surface(ctx, cc.surface_definitions, n, changed);
  fit_display_points_to_surface_grids(rc);
}

}  // namespace

bool read_definition_transformation(command_context& cc, run::command_io& io, std::array<float, 12>& t) {
  // Starts from the identity matrix and a zero translation, so the reader begins with a
  // transformation that changes nothing.
  std::array<float, part::matrix_words_per_transformation> r{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<float, part::translation_words_per_transformation> move{};
  // The reader needs room for normal offsets, but the 12 words kept have no place for them, so
  // they are dropped on return.
  std::array<float, part::normal_offset_words> normal{};
  int32_t count = 1;
  const part::transformation_read_status status =
      part::read_transformation_sequence(io, cc.part->services, r, move, count, normal);
  // On this early return t is left untouched, so the caller must not use it as a result.
  if (status == part::transformation_read_status::no_room || count < 1) return false;
  // The reader's matrix holds the image of the i-th unit vector in row i,
  // column by column: in that order it is the matrix by rows.
  for (std::size_t k = 0; k < 3; ++k) t[k] = move[k];
  // Words 0 to 2 hold the translation and words 3 to 11 the matrix. A shift of 5 along x with the
  // identity matrix gives 5, 0, 0, then 1, 0, 0, 0, 1, 0, 0, 0, 1.
  for (std::size_t k = 0; k < 9; ++k) t[3 + k] = r[k];
  return true;
}

void fit_display_points_to_surface_grids(run::run_context& rc) {
  constexpr int64_t display_point_words = 3;
  // The 64-bit factor makes the product 64-bit: 800,000,000 points need 2,400,000,000 words, more
  // than 32 signed bits hold.
  const int64_t needed = display_point_words * rc.counts.max_surface_grid_points;
  // The array only grows here. With a largest grid of 1000 points, a length of 3000 words or more
  // is left alone.
  if (rc.ws.get_ws_array_length(run::ws_slot::display_points) < needed) {
    (void)rc.ws.resize_ws_array(run::ws_slot::display_points, needed);  // a failure was reported by the work space
  }
}

geometry::surface_reader_context surface_reader_context_of(command_context& cc) {
  run::run_context& rc = cc.run;
  // The values fill the fields by position, so their order must follow the declaration of the
  // context. The last one falls back to pi/180 when the run's constant is not positive, so that
  // angles are not multiplied by zero.
  return geometry::surface_reader_context{rc.io,
                                          rc.ws,
                                          rc.counts.max_surface_grid_points,
                                          cc.curves_2d,
                                          cc.expressions,
                                          cc.surface_definitions.services,
                                          rc.constants.degrees_to_radians > 0 ? rc.constants.degrees_to_radians
                                                                              : 0.0174532924f};
}

void install_surface_definitions(command_context& cc, merge::merge_information_services& merge_services) {
  geometry::surface_definition_state& state = cc.surface_definitions;
  geometry::surface_definition_services& s = state.services;
  s.read_transformation = [&cc](run::command_io& io, geometry::surface_transformation& t) {
    return read_definition_transformation(cc, io, t);
  };
  s.read_point_by_coord_option = [&cc](run::command_io& io, float& x, float& y, float& z) {
    // The curve count hook is looked up at each call, so it may be filled after this function ran;
    // while it is empty, the tables report 0 curves.
    const surface_services& services = cc.surfaces.services;
    const merge::point_source_tables tables{.surface_count = cc.surface_definitions.surface_count,
                                            .curve3d_count = services.curve3d_count ? services.curve3d_count() : 0};
    return merge::read_point_by_coord_option(io, cc.run.ws, tables, x, y, z);
  };
  s.size_bucket_cell = [](int64_t cells, float dx, float dy, float dz) {
    return merge::size_bucket_grid_cell(cells, dx, dy, dz);
  };
  // This copies the callable, so it must follow the assignment above; a later change to
  // s.size_bucket_cell would not reach the part phase.
  cc.part->face_surface_cell_sizer = s.size_bucket_cell;  // the surfaces of sd n face
  cc.part->projection_cache_surface = &state.projection_cache_surface;
  s.small_gap_tolerance = [&cc] { return cc.model_settings.small_gap_tolerance; };
  s.feature_angle_value = [&cc] { return cc.model_settings.feature_angle_cosine; };
  s.iges_matrix_option = [&cc] { return cc.run.settings.import_options.iges_repair_option; };
  s.state_word = [&cc](run::state_word w) { return cc.run.state.get_state_word(w); };
  s.update_region_surface_copies = [&cc](int32_t n, int32_t type,
                                         std::span<const int32_t, geometry::surface_parameter_words> words,
                                         int32_t& changed) {
    // The list head and record length are fetched anew at each call rather than kept, so the
    // update works on the list as it stands then.
    part::region_list_store& lists = cc.part->lists;
    geometry::update_region_surface_copies(cc.run.ws, lists.head(part::region_list::surface_projections),
                                           lists.record_length(part::region_list::surface_projections), n, type, words, changed);
  };
  s.define_face_surface = [&cc](run::command_io& io, int32_t n) {
    part::define_face_surface(part::region_list_context{cc.run.ws, cc.part->lists, cc.part->space}, io, n);
  };
  s.show_new_surface = [&cc] {
    geometry::surface_definition_state& st = cc.surface_definitions;
    (void)geometry::compute_surface_view_extent(cc.run.ws, cc.curves_2d, st.view_extent, {1.0f, 1.0f, 1.0f},
                                                st.surface_count, 0, st.view);
    // The redraw is requested whatever the extent computation returned.
    cc.run.pictures.request_picture_update();
  };

  cc.surfaces.services.surface_count = [&cc] { return cc.surface_definitions.surface_count; };
  cc.surfaces.services.set_surface_count = [&cc](int32_t n) { cc.surface_definitions.surface_count = n; };
  cc.surfaces.services.define_surface = [&cc](int32_t n, int32_t& changed) { define_surface_number(cc, n, changed); };
  install_viewpoint_surfaces(cc);
  // These are copies of the hooks set above, so those must be filled first. Both copies still work
  // on the same counter, because the lambdas refer to cc.
  merge_services.surface_count = cc.surfaces.services.surface_count;
  merge_services.set_surface_count = cc.surfaces.services.set_surface_count;
  // The merge phase's hook has no output for the changed flag, so the flag ends here; the
  // definition itself takes the same path as in the other phases.
  merge_services.define_surface = [&cc](int32_t n) {
    int32_t changed = 0;
    define_surface_number(cc, n, changed);
  };
  cc.expressions.counters.surface_count = cc.surfaces.services.surface_count;
  cc.definition_deletions.services.delete_surface = [&cc](int32_t n) {
    geometry::delete_surface(cc.run.ws, cc.surface_definitions, n);
  };
}

}  // namespace hf::commands
