// The 3D curve table behind the common commands: nextcrv, cdinfo, lacd, the
// point readers, delcd, purge and the corner check of ckl read or change it
// through these hooks; the piece commands read their transformations and
// point identifiers through the part and merge readers.
#include "commands/curve_3d_wiring.h"

#include "geometry/curves_3d/corner_angle_check.h"
#include "merge/queries/point_readers.h"
#include "part/transformations/coordinate_transformations.h"

namespace hf::commands {
namespace {

bool read_definition_transformation(command_context& cc, run::command_io& io, geometry::definition_transformation& t) {
  std::array<float, part::matrix_words_per_transformation> r{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<float, part::translation_words_per_transformation> move{};
  std::array<float, part::normal_offset_words> normal{};
  int32_t count = 1;
  const part::transformation_read_status status =
      part::read_transformation_sequence(io, cc.part->services, r, move, count, normal);
  if (status == part::transformation_read_status::no_room || count < 1) return false;
  // The reader's matrix holds the image of the i-th unit vector in row i,
  // column by column: in that order it is the matrix by rows.
  for (std::size_t k = 0; k < 3; ++k) t[k] = move[k];
  for (std::size_t k = 0; k < 9; ++k) t[3 + k] = r[k];
  return true;
}

}  // namespace

void wire_3d_curves(command_context& cc) {
  const auto count = [&cc] { return geometry::curve3d_count(cc.run.ws); };
  cc.expressions.counters.curve3d_count = count;
  cc.surfaces.services.curve3d_count = count;
  cc.surfaces.services.forget_3d_curves = [&cc] { cc.curves_3d.table = {}; };
  cc.definition_deletions.services.delete_3d_curve = [&cc](int32_t n) {
    geometry::delete_3d_curve(cc.run.ws, cc.curves_3d.table, n);
  };
  geometry::curve_3d_services& s = cc.curves_3d.services;
  s.read_transformation = [&cc](run::command_io& io, geometry::definition_transformation& t) {
    return read_definition_transformation(cc, io, t);
  };
  s.read_point_identifier = [&cc](run::command_io& io, float& x, float& y, float& z) {
    const merge::point_source_tables tables{.surface_count = cc.surface_definitions.surface_count,
                                            .curve3d_count = geometry::curve3d_count(cc.run.ws)};
    return merge::read_point_identifier(io, cc.run.ws, tables, x, y, z) == 0;
  };
  cc.curve_window.services.check_polyline_angles = [&cc](run::run_context& rc, int32_t first, int32_t last,
                                                         float cos_limit) {
    const float dr = rc.constants.degrees_to_radians > 0 ? rc.constants.degrees_to_radians : 0.0174532924f;
    geometry::check_2d_curve_angles(rc.io, rc.ws, cc.curves_2d, first, last, cos_limit, dr);
  };
}

}  // namespace hf::commands
