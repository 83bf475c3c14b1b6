// Surface definitions: the state of the numbered surface table, the hooks the
// surface readers need from the layers above, the reader context and the
// type readers behind the sd command, and define_surface, the body of sd in
// every phase.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "expr/expression_state.h"
#include "geometry/curves_2d/curve_2d_store.h"
#include "geometry/nurbs/iges_evaluation_state.h"
#include "geometry/surfaces/surface_grid_builder.h"
#include "geometry/surfaces/surface_records.h"
#include "geometry/surfaces/surface_view_extent.h"
#include "run/command_io.h"
#include "run/state/state_table.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

// What the readers need from the layers above, filled at start-up.
struct surface_definition_services {
  // Reads a transformation sequence into t (translation, then the matrix by
  // rows); false when no transformation could be read.
  std::function<bool(run::command_io& io, surface_transformation& t)> read_transformation;
  // Reads a point by its coordinate option (rt, cy, sp, pt): 0 delivered,
  // otherwise the reader's status (its message written).
  std::function<int(run::command_io& io, float& x, float& y, float& z)> read_point_by_coord_option;
  // The cell edge of the bucket tables.
  bucket_cell_sizer size_bucket_cell;
  // Gives the region records of the current part that name surface n the
  // new type and parameters; changed := 1 when one was updated.
  std::function<void(int32_t n, int32_t type, std::span<const int32_t, surface_parameter_words> parameters,
                     int32_t& changed)>
      update_region_surface_copies;
  // A surface with display flag 2 was stored: refit the surface grids to the
  // picture and ask for a picture.
  std::function<void()> show_new_surface;
  // The merge tolerance of coincident facet vertices ("smgap") and the stored
  // feature angle value, -cos of the "fetol" angle.
  std::function<float()> small_gap_tolerance;
  std::function<float()> feature_angle_value;
  // sd n face: records the face region read next as surface n of the part.
  std::function<void(run::command_io& io, int32_t n)> define_face_surface;
  // The matrix option of the IGES transformations ("igesfx").
  std::function<int32_t()> iges_matrix_option;
  // A word of the state table (the trimmed-surface options proe, ltrim,
  // catia and unigraf).
  std::function<int32_t(run::state_word w)> state_word;
};

// The surface table's counters, kept for the run.
struct surface_definition_state {
  int32_t surface_count = 0;            // highest surface number so far; never lowered
  int32_t projection_cache_surface = 0; // surface whose evaluation data the projection keeps
  surface_definition_services services;
  // The extent the display grids of unbounded surfaces are fitted to, and
  // the view words it gives.
  surface_view_box view_extent;
  surface_view_words view;
  // The selections, sizes and capacities of the IGES surface evaluation.
  iges_evaluation_state iges_evaluation;
  void reset_for_run() {
    iges_evaluation.reset_for_run();
    surface_count = 0;
    projection_cache_surface = 0;
    view_extent = surface_view_box{};
    view = surface_view_words{};
  }
};

// The definition a reader builds: the type word and 20 parameter words.
struct current_surface_record {
  int32_t type = 0;
  std::array<float, surface_parameter_words> words{};
  float& word(int w) { return words[static_cast<std::size_t>(w - 1)]; }
  float word(int w) const { return words[static_cast<std::size_t>(w - 1)]; }
  void set_type(surface_type t) { type = static_cast<int32_t>(t); }
};

// Reader statuses.
enum class reader_status : int32_t {
  complete = 0,
  invalid_input = 1,  // message written
  input_ended = 2,    // nothing written
  out_of_range = 3,   // message written
  type_failure = 4,   // message written
};

struct surface_reader_context {
  run::command_io& io;
  run::work_space& ws;
  int32_t& max_surface_grid_points;
  curve_2d_state& curves;
  expr::expression_state& expressions;
  const surface_definition_services& services;
  float degrees_to_radians = 0.0174532924f;
  current_surface_record current{};
  // The surface table, for readers that define further surface numbers.
  surface_definition_state* state = nullptr;
};

// One call of a type reader. mode 1: called by sd (records may be built); 0:
// an inline surface of a region command (no record).
struct surface_reader_call {
  std::string keyword;  // 8 characters
  int32_t kind = 0;     // plane and cylinder kinds 1-4
  int32_t mode = 1;
  int32_t position = -1;  // grid record position, -1 none
  int32_t display_flag = 0;
  int32_t surface_count = 0;
  reader_status status = reader_status::input_ended;
  int32_t surface_number = 0;        // the number being defined
  bool ask_before_overwrite = true;  // a typed redefinition asks first
  int32_t integer_word5 = -1;        // at or above 0: parameter word 5 as an integer
  int32_t changed = 0;               // 1 when the reader refreshed region copies itself
  int32_t entity_number = -1;        // at or above 0: header word 4 (the IGES entity made from)
  int32_t iges_level = -1;           // header word 5
};

using surface_reader = void (*)(surface_reader_context& ctx, surface_reader_call& call);

// The readers (status on entry input_ended; see each file).
void read_sd_parabola(surface_reader_context& ctx, surface_reader_call& call);
void define_sphere_surface(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_ellipsoid(surface_reader_context& ctx, surface_reader_call& call);
void define_plane_surface(surface_reader_context& ctx, surface_reader_call& call);
void define_cylinder_surface(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_cone(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_torus(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_pl3(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_iplan(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_curve_revolution(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_cp(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_rule2d(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_sds(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_function(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_mesh(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_csps(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_bspline(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_radius_data(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_face(surface_reader_context& ctx, surface_reader_call& call);

// The parabola r = a t^2 + b t + c through three (r, t) points; false when
// two t values coincide (or nearly).
[[nodiscard]] bool fit_parabola_three_points(float r1, float t1, float r2, float t2, float r3, float t3, float& a,
                                             float& b, float& c);

// Shared steps of the readers.
// Reads one real; false (status left input_ended) when the input ended.
[[nodiscard]] bool read_surface_value(surface_reader_context& ctx, std::string_view prompt, float& value);
// Writes message, reports an input error and sets the status.
void refuse_surface(surface_reader_context& ctx, surface_reader_call& call, std::string_view message,
                    reader_status status);
// Scales words 4-6 of the current record to unit length; refuses a zero axis.
[[nodiscard]] bool normalise_surface_axis(surface_reader_context& ctx, surface_reader_call& call);
// Reads words 1-6 of the current record (a point, then an axis) with the six
// prompts, then scales the axis as normalise_surface_axis does.
[[nodiscard]] bool read_point_and_axis(surface_reader_context& ctx, surface_reader_call& call,
                                       std::span<const std::string_view, 6> prompts);
// Appends the bucketed grid of request as the surface's stored block
// (call.position its place) and clears words 1-12 of the current record,
// which the block now holds; a grid that does not fit sets invalid_input.
[[nodiscard]] bool store_surface_grid(surface_reader_context& ctx, surface_reader_call& call,
                                      const bucketed_grid_request& request);
// Checks a 2D curve number (its absolute value when signed): refuses 0 or
// less, above curve2d_count and a curve of fewer than 2 points (status 3).
[[nodiscard]] bool check_2d_curve_number(surface_reader_context& ctx, surface_reader_call& call, int32_t number);

// define_surface(n, changed): reads the type keyword and the data of surface
// n (1 to surface_count, its records sized) and stores the definition;
// changed := 1 when region records naming n were updated. Typed
// redefinitions ask before they overwrite.
void define_surface(surface_reader_context& ctx, surface_definition_state& state, int32_t n, int32_t& changed);

// select_surface_for_projection(n, current, status) for region commands that
// name a defined surface: n = 0 is read (" surface definition number:"; end
// of input: input_ended). A read number outside 1 to surface_count, or one
// without a definition, gives " error - non-existent surface requested" (an
// input error) and invalid_input. Function and mesh surfaces give only their
// own number in word 4; the other types all 20 words. A number handed in is
// not range-checked beyond the tables.
[[nodiscard]] reader_status select_surface_for_projection(run::command_io& io, run::work_space& ws,
                                                          const surface_definition_state& state, int32_t& n,
                                                          current_surface_record& current);

// delsd: clears the records of surface n when 1 <= n <= surface_count.
void delete_surface(run::work_space& ws, const surface_definition_state& state, int32_t n);

}  // namespace hf::geometry
