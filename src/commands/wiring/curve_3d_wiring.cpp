// The 3D curve table behind the common commands: nextcrv, cdinfo, lacd, the
// point readers, delcd, purge and the corner check of ckl read or change it
// through these hooks; the piece commands read their transformations and
// point identifiers through the part and merge readers; cpcds hands each
// listed curve to the copy piece.
#include "commands/wiring/curve_3d_wiring.h"

#include "commands/wiring/surface_definition_wiring.h"
#include "geometry/curves_3d/corner_angle_check.h"
#include "geometry/curves_3d/surface_curve_segments.h"
#include "merge/queries/point_readers.h"
#include "part/transformations/coordinate_transformations.h"

namespace hf::commands {

void wire_3d_curves(command_context& cc) {
  const auto count = [&cc] { return geometry::curve3d_count(cc.run.ws); };
  cc.expressions.counters.curve3d_count = count;
  cc.surfaces.services.curve3d_count = count;
  cc.surfaces.services.forget_3d_curves = [&cc] { cc.curves_3d.table = {}; };
  cc.definition_deletions.services.delete_3d_curve = [&cc](int32_t n) {
    geometry::delete_3d_curve(cc.run.ws, cc.curves_3d.table, n);
  };
  // cpcds hands each listed curve to the cpcds piece, under the
  // transformation it read once.
  cc.definition_deletions.services.define_3d_curve = [&cc](const std::string& keyword, int32_t number,
                                                           int32_t source, const command_transformation& t) {
    geometry::definition_transformation& d = cc.curves_3d.copy_transformation;
    for (std::size_t k = 0; k < 3; ++k) d[k] = t.translation[k];
    for (std::size_t k = 0; k < 9; ++k) d[3 + k] = t.matrix[k];
    std::string padded = keyword;
    padded.resize(8, ' ');
    (void)geometry::define_3d_curve(cc.run, cc.curves_3d, cc.expressions, cc.curves_2d, padded, number, source);
    return cc.curves_3d.command_status;
  };
  geometry::curve_3d_services& s = cc.curves_3d.services;
  s.iges_context = [&cc](run::command_io& io) {
    return geometry::make_iges_context(cc.run.ws, io, cc.surface_definitions.iges_evaluation,
                                       cc.run.settings.import_options.iges_repair_option);
  };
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
