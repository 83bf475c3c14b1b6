// The igc and igcs pieces of the 3D curve command: one IGES curve of the
// file read, as the binary IGES cache in use holds it or else as its
// adaptive polyline under the definition's transformation, joined to the
// current curve as a piece of kind 2 with the IGES curve number as its
// source.
#include "geometry/nurbs/iges_curve_segments.h"

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/nurbs/iges_cached_records.h"
#include "geometry/nurbs/iges_curve_polyline.h"
#include "geometry/nurbs/iges_entity_selection.h"

namespace hf::geometry {
namespace {

// The points of IGES curve s as the binary cache in use holds them (key:
// directory word 11, negated), taken as stored: the transformation of the
// definition applies to evaluated curves only. False when the curve is not
// cached, and also when its record cannot be read or is not a curve record
// (reported): the curve is then evaluated instead.
bool cached_piece_points(const iges_evaluation_context& ic, int32_t s, std::vector<float>& points) {
  const int32_t k = iges_tables::list_entry(ic.tables.curve_list, s);
  std::vector<int32_t> words;
  switch (read_cached_iges_entity(ic.cache, -ic.tables.directory_word(k, 11), words)) {
    case iges_cache_status::not_cached: return false;
    case iges_cache_status::unreadable: return false;
    case iges_cache_status::read: break;
  }
  if (cached_curve_points(words, points)) return true;
  if (ic.report_missing) ic.report_missing(" error - cannot read IGES binary file");
  return false;
}

}  // namespace

bool store_iges_curve_piece(piece_command& c, int32_t s, const definition_transformation& t) {
  if (!c.defs.services.iges_context) {
    report_error(c, " error - IGES curve sequence number out of range");
    return false;
  }
  const iges_evaluation_context ic = c.defs.services.iges_context(c.io());
  if (s < 1 || static_cast<std::size_t>(s) > ic.tables.curve_list.size()) {
    report_error(c, " error - IGES curve sequence number out of range");
    return false;
  }
  int32_t type = 0, word_12 = 0;
  if (!select_iges_curve(ic, s, type, word_12)) {
    report_error(c, " error - IGES curve sequence number out of range");
    return false;
  }
  reset_iges_curve_cache(ic);
  std::vector<float> points;
  if (!cached_piece_points(ic, s, points)) {
    // Rotation by rows as the curve extent takes it, then the translation.
    const std::array<float, 9> r{t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11]};
    const std::array<float, 3> move{t[0], t[1], t[2]};
    std::vector<float> x, y, z;
    real_box box;
    (void)iges_curve_extent(ic, s, type, r, move, x, y, z, box);
    if (x.empty()) return false;
    points.reserve(3 * x.size());
    for (std::size_t i = 0; i < x.size(); ++i) points.insert(points.end(), {x[i], y[i], z[i]});
  }
  curve3d_view before;
  if (!curve3d_record_of(c.rc.ws, c.defs.table.current_3d_curve, before)) return false;
  const bool first_piece = before.segment_count() == 0;
  if (!store_curve_piece(c.rc.ws, c.defs.table, std::move(points))) return false;
  curve3d_view rec;
  if (!curve3d_record_of(c.rc.ws, c.defs.table.current_3d_curve, rec)) return false;
  std::span<int32_t> pieces = c.rc.ws.array(run::ws_slot::curve3d_segments);
  const std::size_t last = static_cast<std::size_t>(rec.words[6]) +
                           static_cast<std::size_t>(curve3d_piece_words) * static_cast<std::size_t>(rec.words[5] - 1);
  if (last + 3 < pieces.size()) pieces[last + 3] = s;
  rec.words[1] = first_piece ? s : 0;
  if (first_piece) rec.words[0] = word_12;
  return true;
}

bool iges_curve_piece(piece_command& c) {
  int32_t s = 0;
  if (!read_integer(c, " IGES curve sequence number:", s)) return false;
  definition_transformation t{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (c.defs.services.read_transformation && !c.defs.services.read_transformation(c.io(), t)) return false;
  (void)store_iges_curve_piece(c, s, t);
  return false;  // stored here: the common steps are not applied to IGES pieces
}

bool iges_curve_sequence_piece(piece_command& c) {
  (void)store_iges_curve_piece(c, c.first_number, c.defs.bulk_transformation);
  return false;
}

}  // namespace hf::geometry
