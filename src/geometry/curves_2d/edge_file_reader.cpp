// Edge file reader: fixed-column headers and point records turned into 2D
// curves, the file kept open between commands and closed at its end.
#include "geometry/curves_2d/edge_file_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "run/input/input_line.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::geometry {
namespace {

// A fixed field: blanks inside it are ignored, an empty field reads 0.
bool read_field(const std::string& line, std::size_t first, std::size_t width, bool integer, double& value) {
  // Columns past the end of a short line are not read, so a trailing field that was left off
  // counts as empty and reads 0, just like a blank one.
  std::string text;
  for (std::size_t k = first; k < first + width && k < line.size(); ++k) {
    const char c = line[k];
    if (c == ' ' || c == '\t') continue;
    // A double-precision exponent written with d, as in 1.5d3, becomes 1.5e3, the form strtod
    // understands.
    text.push_back(c == 'd' || c == 'D' ? 'e' : c);
  }
  if (text.empty()) {
    value = 0;
    return true;
  }
  char* end = nullptr;
  if (integer) {
    const long v = std::strtol(text.c_str(), &end, 10);
    value = static_cast<double>(v);
    return *end == '\0' && v > -100000 && v < 100000;
  }
  value = std::strtod(text.c_str(), &end);
  // Conversion stops at the first character it cannot use, so a stray letter leaves end short of
  // the terminator and the field is refused. An overflowing number comes back infinite and is
  // refused too.
  return *end == '\0' && std::isfinite(value);
}

struct edge_header {
  int32_t n = 0, kind = 0, mirror = 0;
  float s = 1, dz = 0, c = 0, dx = 0;
};

// The integers start at columns 0, 5 and 10, the reals at 15, 25, 35 and 45, counted from 0. A
// blank line decodes without error to n = 0, so read_one_edge skips it like any other empty
// header.
bool decode_header(const std::string& line, edge_header& h) {
  double v[7] = {};
  for (int k = 0; k < 3; ++k)
    if (!read_field(line, static_cast<std::size_t>(5 * k), 5, true, v[k])) return false;
  for (int k = 0; k < 4; ++k)
    if (!read_field(line, static_cast<std::size_t>(15 + 10 * k), 10, false, v[3 + k])) return false;
  h.n = static_cast<int32_t>(v[0]);
  h.kind = static_cast<int32_t>(v[1]);
  h.mirror = static_cast<int32_t>(v[2]);
  h.s = static_cast<float>(v[3]);
  // A blank scale field reads 0, which would collapse the edge onto one point, so it stands for no
  // scaling.
  if (h.s == 0) h.s = 1;
  h.dz = static_cast<float>(v[4]);
  h.c = static_cast<float>(v[5]);
  h.dx = static_cast<float>(v[6]);
  return true;
}

// Blanking the name as well as closing the unit makes the next read_edge_file stop with its "no
// input file" message. The name is blanked even when the close fails.
void forget_edge_file(run::run_context& rc) {
  run::command_io& io = rc.io;
  const int status = io.units.close(edge_file_unit_number, run::close_disposition::keep);
  if (status != run::io_ok) run::report_close_error(io, edge_file_unit_number, status, 0);
  rc.settings.import_options.edge_file_name = std::string(run::edge_file_name_columns, ' ');
}

void report_premature_end(run::run_context& rc) {
  run::write_message(rc.io, " error - premature end-of-file encountered on file:");
  // The name has to be written before forget_edge_file overwrites it with blanks.
  run::write_message(rc.io, rc.settings.import_options.edge_file_name);
  forget_edge_file(rc);
}

// end_of_file means that the file ended where a header was due, which the caller judges. An end
// among the points is reported on the spot and returned as failed, so it is not reported twice.
enum class edge_read { stored, end_of_file, failed };

// Reads one edge (after its header) and stores it.
edge_read read_one_edge(run::run_context& rc, curve_2d_store& store, bool append) {
  run::command_io& io = rc.io;
  curve_2d_state& st = store.state();
  std::string line;
  edge_header h;
  for (;;) {
    const int status = io.units.read_line(edge_file_unit_number, line);
    if (status == run::io_end_of_file) return edge_read::end_of_file;
    if (status != run::io_ok || !decode_header(line, h)) {
      run::write_message(io, " error - illegal edge file format");
      return edge_read::failed;
    }
    if (h.n != 0) break;
  }
  const int32_t a = std::abs(h.n);
  const double pi = 4.0 * std::atan(1.0);
  std::vector<point_2d> points;
  points.reserve(static_cast<std::size_t>(a) * (h.mirror == 2 ? 2 : 1));
  for (int32_t k = 0; k < a; ++k) {
    const int status = io.units.read_line(edge_file_unit_number, line);
    if (status == run::io_end_of_file) {
      report_premature_end(rc);
      return edge_read::failed;
    }
    double p1 = 0, p2 = 0;
    if (status != run::io_ok || !read_field(line, 0, 10, false, p1) || !read_field(line, 10, 10, false, p2)) {
      run::write_message(io, " error - illegal edge file format");
      return edge_read::failed;
    }
    float u = static_cast<float>(p1), v = static_cast<float>(p2);
    if (h.kind == 2) {
      // Angle 0 on the negative z axis, 90 on the positive x axis. Worked in
      // double precision: the cosine of a quarter turn in single precision
      // is 4.4e-8, far above the 1.0e-8 below which x is taken as 0, so the
      // points on the z axis would not land on it.
      const double angle = (p1 - 90.0) * pi / 180.0;
      u = static_cast<float>(p2 * std::cos(angle));
      v = static_cast<float>(p2 * std::sin(angle));
      if (std::fabs(u) < 1.0e-8f) u = 0;
    }
    // The order matters: scaling comes first, then the swap, then the shift, so dx and dz are
    // unscaled and apply to the final x and z. The mirror line z = c is likewise in final
    // coordinates: with c = 5, a point at z = 3 goes to z = 7.
    u *= h.s;
    v *= h.s;
    if (h.kind == 1) std::swap(u, v);
    point_2d p{u + h.dx, v + h.dz};
    if (h.mirror == 1) p.z = 2 * h.c - p.z;
    points.push_back(p);
  }
  if (h.n < 0) std::reverse(points.begin(), points.end());
  if (h.mirror == 2) {
    // The image is appended from the last point back to the first, so the curve runs on without a
    // jump: A, B becomes A, B, B', A'. This follows the reversal above, so the join is at the end
    // of the travel order. A last point lying on z = c appears twice.
    for (int32_t k = a; k-- > 0;) {
      const point_2d q = points[static_cast<std::size_t>(k)];
      points.push_back({q.x, 2 * h.c - q.z});
    }
  }
  if (!append) {
    // The number is checked against the work space before anything is opened, and all points have
    // been read by now, so a bad record never leaves a new curve half filled.
    const int32_t n = st.curve2d_count + 1;
    if (!store.can_hold_curves(n)) {
      run::write_message(io, " error - 2D curve number is too large for the work space");
      run::report_input_error(io);
      return edge_read::failed;
    }
    if (!store.room_check() || !store.open_curve(n)) return edge_read::failed;
  }
  const int32_t before = store.point_count(st.current_2d_curve);
  if (append) st.current_2d_curve_points = before;
  if (!store.append_all(points)) return edge_read::failed;
  // The size of points already includes a mirror image: appending 4 points with mirror 2 to a
  // curve of 10 gives 18.
  store.set_point_count(st.current_2d_curve, (append ? before : 0) + static_cast<int32_t>(points.size()));
  return edge_read::stored;
}

}  // namespace

void read_edge_file(run::run_context& rc, curve_2d_store& store, bool all_edges, bool append) {
  run::command_io& io = rc.io;
  curve_2d_state& st = store.state();
  if (run::trimmed_length(rc.settings.import_options.edge_file_name) == 0 ||
      !io.units.is_open(edge_file_unit_number)) {
    run::write_message(io, " error - no input file specified via edgefile command.");
    return;
  }
  // Makes the last existing curve current, so if no edge can be read the point count taken at the
  // end belongs to that curve.
  if (!append) st.current_2d_curve = st.curve2d_count;
  for (;;) {
    const edge_read r = read_one_edge(rc, store, append);
    if (r == edge_read::end_of_file) {
      // Running out of headers is the normal finish when all edges are wanted, but an error when
      // one particular edge was asked for.
      if (all_edges) {
        forget_edge_file(rc);
      } else {
        report_premature_end(rc);
      }
    }
    // A failure also ends the reading of all edges; those stored before it stay.
    if (r != edge_read::stored || !all_edges) break;
  }
  st.current_2d_curve_points = store.point_count(st.current_2d_curve);
}

}  // namespace hf::geometry
