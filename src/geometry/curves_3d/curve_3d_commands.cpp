// The 3D curve commands: curd opens a curve, each piece command reads its
// points into the scratch list, and the common steps read the piece's
// transformation and store it at the nearer end of the current curve.
#include "geometry/curves_3d/curve_3d_commands.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/curve_segment_support.h"
#include "geometry/curves_3d/intersection_curve_command.h"
#include "geometry/curves_3d/surface_curve_segments.h"
#include "geometry/nurbs/iges_curve_segments.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::geometry {
namespace {

using piece_handler = bool (*)(piece_command&);

// A handler returns true when its points wait in c.points for store_piece, and false when nothing
// is left to store, either because it failed or because it stored the piece itself.
struct piece_row {
  std::string_view keyword;
  piece_handler handler;  // null: not available in this version
};

// The piece commands, in the order they are tested; each needs a current curve.
constexpr piece_row piece_commands[] = {
    {"igc", iges_curve_piece},                  {"igcs", iges_curve_sequence_piece},
    {"contour", contour_piece},
    {"cpcd", copied_curve_piece},               {"cpcds", listed_copy_piece}, {"ld2d3d", lifted_2d_curve_piece},
    {"intcur", interpolated_piece},             {"3dfunc", expression_piece},
    {"lp3", polyline_piece},                    {"twsurf", intersection_curve_piece},
    {"arc3", arc_piece},  {"csp3", cubic_spline_piece}, {"bsp3", bspline_piece},
    {"nrb3", nurbs_piece},                    {"projcur", projected_curve_piece},
    {"pscur", smoothed_projected_piece},   {"lp3pt", identified_polyline_piece},
    {"se", surface_edge_piece},                 {"sdedge", surface_edge_piece},
};

// curd  n
void open_curve_command(piece_command& c) {
  int32_t n = 0;
  float real = 0;
  // A failed read leaves the current curve as it was.
  if (run::read_number(c.io(), " curve definition number:", real, n) != 0) return;
  // The number reader answers 0 for a whole number of 1e8 or more.
  const bool beyond_integers = n == 0 && real >= 1.0f;
  // The size test comes first because n is 0 in that case and would be reported as not positive. A
  // typed 200000000 gives n = 0 and real = 2e8, hence too large; a typed 0 gives real = 0 and goes
  // on to open_3d_curve, which answers not_positive.
  switch (beyond_integers ? open_curve_status::too_large : open_3d_curve(c.rc.ws, c.defs.table, n)) {
    case open_curve_status::not_positive:
      report_error(c, " error - curve definition number must be positive");
      return;
    case open_curve_status::too_large:
      report_error(c, " error - 3D curve number is too large for the work space");
      return;
    case open_curve_status::opened:
    case open_curve_status::no_words:
      return;
  }
}

// The common storing steps: the transformation sequence (cpcds: the one its
// control-phase command read), then the join.
void store_piece(piece_command& c) {
  // The identity: no translation, then the unit matrix by rows. It stays in force when no
  // transformation reader is set.
  definition_transformation t{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (run::keyword_is(c.keyword, "cpcds")) {
    t = c.defs.copy_transformation;
  } else if (c.defs.services.read_transformation) {
    // Returning here drops the points already read, so a refused transformation never stores an
    // untransformed piece.
    if (!c.defs.services.read_transformation(c.io(), t)) return;
  } else {
    // Without the service only the closing word is read, and the points keep their coordinates.
    std::string end;
    if (run::read_keyword(c.io(), " coordinate transformation or ; :", end) != 0) return;
  }
  // Tested after the transformation has been read, so that its text is consumed even for a piece
  // without points and is not left over as the next command.
  if (c.points.empty()) return;
  apply_transformation(t, c.points);
  (void)store_curve_piece(c.rc.ws, c.defs.table, std::move(c.points));
}

// Answers 0 when there is no current record, so define_3d_curve can compare the count before and
// after a handler without a separate test.
int32_t current_piece_count(const run::work_space& ws, const curve_3d_state& st) {
  curve3d_reader curve;
  return curve3d_record_of(ws, st.current_3d_curve, curve) ? curve.segment_count() : 0;
}

// A curve typed in the part or merge phase is shown as newly defined: its
// display word becomes 1, an empty merge-phase extent is computed again and
// the pictures are asked to redraw their content. A command file shows
// nothing.
void show_changed_curve(piece_command& c) {
  const run::command_io& io = c.io();
  if (io.reads_from_file() || (io.phase_word != 2 && io.phase_word != 3)) return;
  curve3d_view curve;
  // The record is looked up again here because storing a piece may have moved the work-space
  // arrays.
  if (!curve3d_record_of(c.rc.ws, c.defs.table.current_3d_curve, curve)) return;
  curve.set_display_flag(1);
  if (io.phase_word == 3 && c.defs.services.refresh_empty_view_extent) c.defs.services.refresh_empty_view_extent();
  c.rc.pictures.request_picture_update();
}

}  // namespace

void apply_transformation(const definition_transformation& t, std::vector<float>& points) {
  for (std::size_t p = 0; p + 2 < points.size(); p += 3) {
    // All three coordinates are copied first, since the later rows still need the old x and y.
    // With translation (10, 0, 0) and rows (0 -1 0), (1 0 0), (0 0 1), the point (1, 2, 3) becomes
    // (8, 1, 3).
    const float x = points[p], y = points[p + 1], z = points[p + 2];
    points[p] = t[3] * x + t[4] * y + t[5] * z + t[0];
    points[p + 1] = t[6] * x + t[7] * y + t[8] * z + t[1];
    points[p + 2] = t[9] * x + t[10] * y + t[11] * z + t[2];
  }
}

void report_error(piece_command& c, std::string_view text) {
  run::write_message(c.io(), text);
  run::report_input_error(c.io());
}

bool read_real(piece_command& c, std::string_view prompt, float& value) {
  return run::read_real_value(c.io(), prompt, value);
}

bool read_integer(piece_command& c, std::string_view prompt, int32_t& value) {
  return run::read_integer_value(c.io(), prompt, value);
}

// Gives two answers: the result says whether to stop reading the list, ok whether the stop or
// continuation is legitimate. Any answer other than more or ended returns true with ok false, so a
// caller's loop stops and must then test ok.
bool at_list_end(piece_command& c, std::string_view prompt, bool& ok) {
  std::string end;
  const run::list_end at = run::read_list_end(c.io(), prompt, end);
  ok = at == run::list_end::more || at == run::list_end::ended;
  if (at == run::list_end::bad_terminator) {
    // Padding first makes the substring exactly 8 characters, whether the word was shorter or
    // longer.
    end.resize(8, ' ');
    report_error(c, " error - " + end.substr(0, 8) + " ia an illegal list terminator");
  }
  return at != run::list_end::more;
}

bool check_piece_room(piece_command& c, int64_t words) {
  const run::work_space& ws = c.rc.ws;
  // Room is what lies beyond the used end, counted to the larger of the present and the reserved
  // length, plus the spare words the point slot already holds. With lengths 1000 and 5000, a used
  // end of 900 and an excess of 50, a piece may take 4150 words.
  const int64_t limit = std::max(ws.length(), ws.reserved_length()) - ws.ws_used_end() +
                        ws.get_ws_array_excess(run::ws_slot::curve3d_points);
  if (words <= limit) return true;
  report_error(c, " error - curve piece is too large for the work space");
  return false;
}

// The number is checked against the table before the record is looked at, so each kind of bad
// number gets its own message. The first failed test ends the check.
bool check_source_curve(piece_command& c, int32_t n, std::string_view action, int32_t min_points) {
  if (n < 1) {
    report_error(c, " error - curve definition number must be positive");
    return false;
  }
  if (n > curve3d_count(c.rc.ws)) {
    report_error(c, " error - 3D curve number exceeds the number of defined 3D curves.");
    return false;
  }
  if (n == c.defs.table.current_3d_curve) {
    report_error(c, " error - present curve can not be " + std::string(action));
    return false;
  }
  curve3d_reader curve;
  // A deleted or never filled curve has 0 points. One with some points but fewer than min_points
  // is reported in the same way, for example a single-point curve when 2 are needed.
  if (!curve3d_record_of(c.rc.ws, n, curve) || curve.point_count() < min_points) {
    report_error(c, " error - 3D curve number " + run::format_integer(n, 8) + " is not defined");
    return false;
  }
  return true;
}

// Falls back to pi / 180 when the run's constant is not positive, so that angles do not all
// collapse to zero or change sign.
float degrees_to_radians(const piece_command& c) {
  return c.rc.constants.degrees_to_radians > 0 ? c.rc.constants.degrees_to_radians : 0.0174532924f;
}

// t is in degrees from the x axis: r = 2, t = 90, z = 5 gives (0, 2, 5) up to rounding.
std::array<float, 3> cylindrical_point(const piece_command& c, float r, float t, float z) {
  const float dr = degrees_to_radians(c);
  return {r * std::cos(t * dr), r * std::sin(t * dr), z};
}

// f is the elevation above the x-y plane, not the angle from the z axis: r = 2, t = 0, f = 30
// gives about (1.732, 0, 1), and f = 90 lies on the z axis.
std::array<float, 3> spherical_point(const piece_command& c, float r, float t, float f) {
  const float dr = degrees_to_radians(c);
  return {r * std::cos(f * dr) * std::cos(t * dr), r * std::cos(f * dr) * std::sin(t * dr), r * std::sin(f * dr)};
}

bool define_3d_curve(run::run_context& rc, curve_3d_definitions& defs, expr::expression_state& expressions,
                     curve_2d_state& curves_2d, const std::string& keyword, int32_t first_number,
                     int32_t second_number) {
  // Cleared at the start of each call, so that a status left by an earlier command cannot be taken
  // for this one's.
  defs.command_status = 0;
  piece_command c{rc, defs, expressions, curves_2d, keyword, {}, first_number, second_number};
  // This keyword is accepted with no input read and no curve changed.
  if (run::keyword_is(keyword, "apcurd")) return true;
  if (run::keyword_is(keyword, "curd")) {
    open_curve_command(c);
    return true;
  }
  if (run::keyword_is(keyword, "igescd")) {  // opens the curve of a bulk IGES curve command
    switch (open_3d_curve(rc.ws, defs.table, first_number)) {
      case open_curve_status::not_positive: report_error(c, " error - curve definition number must be positive"); break;
      case open_curve_status::too_large: report_error(c, " error - 3D curve number is too large for the work space"); break;
      case open_curve_status::opened: case open_curve_status::no_words: break;
    }
    return true;
  }
  const auto row = std::find_if(std::begin(piece_commands), std::end(piece_commands),
                                [&](const piece_row& r) { return run::keyword_is(keyword, r.keyword); });
  if (row != std::end(piece_commands)) {
    if (!row->handler) {
      run::refuse_not_available(rc.io, keyword);
      return true;
    }
    curve3d_reader current;
    // Being positive is not enough: the record must also lie whole inside the present table before
    // a handler may add to it.
    if (defs.table.current_3d_curve < 1 || !curve3d_record_of(rc.ws, defs.table.current_3d_curve, current)) {
      report_error(c, " error - no curve initialized (use CURD)");
      return true;
    }
    // The IGES and surface-edge pieces store themselves; every stored piece shows the curve.
    const int32_t pieces = current_piece_count(rc.ws, defs.table);
    if (row->handler(c)) store_piece(c);
    // The count is compared instead of the handler's result, which is false for pieces that store
    // themselves. A piece that failed, or that the table refused, leaves the count unchanged and
    // shows nothing.
    if (current_piece_count(rc.ws, defs.table) > pieces) show_changed_curve(c);
    return true;
  }
  if (run::keyword_is(keyword, "rmseg")) {
    remove_last_curve_piece(rc.ws, defs.table);
    show_changed_curve(c);
    return true;
  }
  return false;
}

}  // namespace hf::geometry
