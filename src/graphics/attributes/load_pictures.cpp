// The load and local-constraint pictures: each arrow is scaled by the
// largest magnitude of its picture, so the longest arrow has the same size
// in every picture, and drawn over the rendered model.
#include "graphics/attributes/load_pictures.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/attributes/label_placement.h"
#include "graphics/attributes/segment_condition_pictures.h"
#include "graphics/attributes/segment_picture_frame.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/view/view_projection.h"
#include "merge/loads/boundary_record_passes.h"
#include "merge/merge_context.h"
#include "run/messages/messages.h"
#include "run/utilities/bit_fields.h"
#include "solver/model/arrival_pressure.h"
#include "solver/model/distributions.h"

namespace hf::graphics {

namespace {

// Turns load and constraint records into arrows, with segment_picture_frame supplying the
// projection, the raster and the scaling of one picture. The pressure and nodal-load displays run
// twice over their records with the same selection test: the first pass counts them and finds the
// extremes, the second divides by the larger magnitude and draws. Segments are tested against the
// raster at their label point, nodes through nodal_frame::visible_node. The local-constraint
// display needs no first pass, because its arrows depend on the view scale and not on a magnitude.
// The displays share the graphics state, so the pen colour must be set before the strokes that use
// it.
constexpr std::array<nodal_load_row, 4> nodal_rows{{
    {6, 0, "Hexforge display forces ", 44},
    {7, 1, "Hexforge display displacements ", 51},
    {15, 2, "Hexforge display boundary velocity ", 55},
    {27, 20, "Hexforge display acceleration ", 50},
}};

constexpr std::array<std::string_view, 6> local_captions{
    "Hexforge display local system x-displacement constraint",
    "Hexforge display local system y-displacement constraint",
    "Hexforge display local system z-displacement constraint",
    "Hexforge display local system x-rotation constraint",
    "Hexforge display local system y-rotation constraint",
    "Hexforge display local system z-rotation constraint",
};

float real_word(int32_t w) { return std::bit_cast<float>(w); }

// The tolerance falls as the span gets longer, since the same depth difference is then a gentler
// slope. A difference of 50 gives 2 * 50 + 5 = 105 over a length of 2, but 50 / 10 + 5 = 10 over a
// length of 12.1. The branch at 3.1 keeps the divisor at about 1 or more.
int32_t length_tolerance(float length, float difference) {
  const float t = length <= 3.1f ? 2.0f * difference + 5.0f : difference / (length - 2.1f) + 5.0f;
  // The bound keeps the conversion to an integer in range. A NaN fails the comparison too and
  // takes the large value.
  return t < 2.0e9f ? static_cast<int32_t>(t) : INT32_MAX / 2;
}

// The node columns of the merged model as reals, for the distributions.
struct node_columns {
  std::vector<float> x, y, z;
  // Nodes are numbered from 1 and the columns from 0, so node n ends up at index n - 1, which the
  // lookup in segment_pressures::of relies on.
  explicit node_columns(const merge::node_table_view& t) {
    for (int32_t n = 1; n <= t.node_count; ++n) {
      x.push_back(t.x(n));
      y.push_back(t.y(n));
      z.push_back(t.z(n));
    }
  }
  solver::node_coordinates view() const { return {x, y, z}; }
};

// The pressure of a segment record as the picture uses it. A curve with an
// arrival-time entry takes the mean of that entry's factors at the corners
// (in both passes, so that the arrows are divided by the largest of these
// values); a distribution record the mean of its distribution at the
// corners' distances from the point of its parameters; otherwise word 7.
class segment_pressures {
 public:
  // Looks up once whether the curve has an arrival-time entry, so that of() chooses the same
  // branch for the whole picture.
  segment_pressures(run::run_context& rc, const merge::node_table_view& t, int32_t curve) : columns_(t) {
    tables_.integer_records = rc.ws.array(run::ws_slot::arrival_times);
    tables_.real_records = rc.ws.array(run::ws_slot::arrival_time_data);
    tables_.distributions = {rc.ws.array(run::ws_slot::distributions),
                             rc.ws.array(run::ws_slot::distribution_entries)};
    // Counts the records that are complete in both arrays, so the scan below stays inside the
    // shorter one.
    tables_.highest = static_cast<int32_t>(std::min(tables_.integer_records.size() / solver::arrival_integer_words,
                                                    tables_.real_records.size() / solver::arrival_real_words));
    for (int32_t k = 0; k < tables_.highest; ++k) {
      // The first word of an integer record is its curve number. Curve 0 is excluded, so a record
      // holding 0 there does not count as an entry.
      if (tables_.integer_records[static_cast<std::size_t>(k) * solver::arrival_integer_words] == curve &&
          curve > 0) {
        curve_entry_ = true;
      }
    }
    curve_ = curve;
  }

  float of(const run::shell_record& r) const {
    std::array<int32_t, 4> nodes{r[0], r[1], r[2], r[3]};
    if (curve_entry_) {
      // A triangle whose fourth node repeats the first is rewritten to repeat the third: 5, 6, 7,
      // 5 becomes 5, 6, 7, 7.
      if (nodes[0] == nodes[3]) nodes[3] = nodes[2];
      // The status of the call below is dropped, so a factor it does not write enters the mean as
      // 1.
      std::array<float, 4> f{1, 1, 1, 1};
      (void)solver::evaluate_arrival_pressure(tables_, columns_.view(), nodes, curve_, f, false);
      return 0.25f * (f[0] + f[1] + f[2] + f[3]);
    }
    if (r[4] == -1) return real_word(r[6]);
    // The distribution number is stored as a negative real. Subtracting it from 0.5 and truncating
    // rounds it: -3.0 gives 3.5 and so 3.
    const int32_t k = static_cast<int32_t>(0.5f - real_word(r[6]));
    const float cx = real_word(r[7]), cy = real_word(r[8]), cz = real_word(r[9]);
    float sum = 0;
    for (const int32_t n : nodes) {
      // A corner outside the node table adds nothing, yet the sum is still divided by 4, so it
      // counts as a pressure of zero. A distribution without a value does the same.
      if (n < 1 || static_cast<std::size_t>(n) > columns_.x.size()) continue;
      const std::size_t i = static_cast<std::size_t>(n - 1);
      const float dx = columns_.x[i] - cx, dy = columns_.y[i] - cy, dz = columns_.z[i] - cz;
      sum += solver::evaluate_distribution(tables_.distributions, k, std::sqrt(dx * dx + dy * dy + dz * dz))
                 .value_or(0.0f);
    }
    return 0.25f * sum;
  }

 private:
  node_columns columns_;
  solver::arrival_tables tables_;
  int32_t curve_ = 0;
  bool curve_entry_ = false;
};

// A projected model point with its raster pixel (node rule), raster depth
// and whether the raster lets it be seen.
struct raster_point {
  screen_point p;
  int32_t i = -1, j = -1;
  float depth = 0;
  bool visible = false;
};

// Converts screen fractions to a raster cell. Rows count downwards while v grows upwards, hence 1
// - v. With a width of 100, u = 0.5 gives c = 51 and column index 50.
raster_point raster_point_of(const segment_picture_frame& f, screen_point p) {
  raster_point r;
  r.p = p;
  const float c = f.width() * p.u + 1.0f, w = f.height() * (1.0f - p.v) + 1.0f;
  const bool on = c >= 1.0f && w >= 1.0f && c < f.width() + 1.0f && w < f.height() + 1.0f;
  r.depth = (p.depth - f.scaling.depth_offset) * f.scaling.depth_scale;
  // A depth above the limit is pulled back to one below it, so the comparison with the raster and
  // between two points stays within the raster's range.
  if (r.depth > static_cast<float>(f.scaling.depth_limit)) r.depth = static_cast<float>(f.scaling.depth_limit - 1);
  // A point off the raster keeps its depth but stays invisible with indices of -1. Returning here
  // also keeps raster_value from being called with a cell outside the picture.
  if (!on) return r;
  r.i = static_cast<int32_t>(c) - 1;
  r.j = static_cast<int32_t>(w) - 1;
  // A point counts as seen when its depth exceeds the raster's value in that cell, so larger
  // values lie in front.
  r.visible = static_cast<float>(f.raster_value(r.i, r.j)) < r.depth;
  return r;
}

// The node of a nodal record as the loads and local axes show it: a node
// of the table whose merged number is shown, on the raster and within 25
// of the rendered depth there.
struct nodal_frame {
  // Held by reference, so the picture frame must outlive this object.
  segment_picture_frame& f;
  std::vector<uint8_t> shown;

  std::optional<picture_node> visible_node(int32_t n) const {
    const std::optional<int32_t> m = f.merged_of(n);
    // Merged numbers start at 1 and the table at 0. The display test comes first because it is
    // cheaper than the projection and raster lookup below.
    if (!m || shown[static_cast<std::size_t>(*m - 1)] == 0) return std::nullopt;
    const std::optional<picture_node> q = f.node_point(n);
    const float c = f.width() * q->u + 1.0f, w = f.height() * (1.0f - q->v) + 1.0f;
    // Written as a negated condition so that NaN coordinates are rejected as well, before they are
    // converted to cell indices.
    if (!(c >= 1.0f && w >= 1.0f && c < f.width() + 1.0f && w < f.height() + 1.0f)) return std::nullopt;
    const float q_depth = (q->depth - f.scaling.depth_offset) * f.scaling.depth_scale;
    // Keeps the conversion below within the integer range and rejects NaN.
    if (!(std::fabs(q_depth) < 2.0e9f)) return std::nullopt;
    const int32_t d = static_cast<int32_t>(q_depth);
    const int32_t v = f.raster_value(static_cast<int32_t>(c) - 1, static_cast<int32_t>(w) - 1);
    // Allows for rounding between the node's own depth and the surface rendered around it. With a
    // raster value of 1000, node depths from 975 to 1025 pass and 1026 does not.
    if (std::abs(v - d) > 25) return std::nullopt;
    return q;
  }
};

// The table is sized by the number of projected merged points. The column of merged numbers is
// read only when there are nodes; otherwise an empty span leaves every entry hidden.
nodal_frame make_nodal_frame(segment_picture_frame& f) {
  run::run_context& rc = f.model().rc;
  const merge::node_table_view& t = f.nodes();
  const int32_t count = static_cast<int32_t>(f.g.picture.u.size());
  return {f, shown_merged_numbers(t.node_count > 0 ? std::span<const int32_t>(t.block(3)) : std::span<const int32_t>{},
                                  rc.ws.array(run::ws_slot::node_display_bits), count)};
}

hidden_line_drawing arrow_drawing(const segment_picture_frame& f) {
  const physical_view_state& view = f.g.view;
  // The callback refers to the view inside the graphics state, so the drawing must not be used
  // after that state is gone. It applies the perspective in place to the points handed to it.
  return display_hidden_line_drawing(f.pen(), f.raster(), [&view](float& x, float& y, float& z) {
    const screen_point p = perspective_scale_3d(view, x, y, z);
    x = p.u;
    y = p.v;
    z = p.depth;
  });
}

// An arrow between two model points, projected, with the shaft and two
// barbs of 0.005 size head at the second point, clipped to the picture.
void draw_direction_arrow(graphics_state& g, const std::array<float, 3>& a, const std::array<float, 3>& b,
                          float head, float size) {
  const screen_point p = project_point_to_screen(g.view, g.matrix, a[0], a[1], a[2], g.view.perspective_angle,
                                                 g.view.zoom_factor);
  const screen_point q = project_point_to_screen(g.view, g.matrix, b[0], b[1], b[2], g.view.perspective_angle,
                                                 g.view.zoom_factor);
  // An arrow with either end at or past far_depth is dropped whole rather than drawn with an
  // unusable projection.
  if (p.depth >= far_depth || q.depth >= far_depth) return;
  draw_clipped_segment(g, p.u, p.v, q.u, q.v);
  const float dx = p.u - q.u, dy = p.v - q.v, l = std::sqrt(dx * dx + dy * dy);
  // Without a length in the picture there is no direction for the barbs, and the division below
  // would fail.
  if (l == 0.0f) return;
  // (ux, uy) points from the head back to the tail with length hl. Each barb goes that far back
  // and half of head times that far sideways: with size 1 and head 1, 0.005 back and 0.0025 to
  // either side.
  const float hl = 0.005f * size, ux = dx / l * hl, uy = dy / l * hl;
  draw_clipped_segment(g, q.u, q.v, q.u + ux + 0.5f * head * uy, q.v + uy - 0.5f * head * ux);
  draw_clipped_segment(g, q.u, q.v, q.u + ux - 0.5f * head * uy, q.v + uy + 0.5f * head * ux);
}

}  // namespace

// The kind is compared with that of the boundary records. An unknown code gets -1, which
// display_nodal_loads takes as the signal to draw nothing.
nodal_load_row nodal_load_row_of(int32_t code) {
  for (const nodal_load_row& r : nodal_rows) {
    if (r.code == code) return r;
  }
  return {code, -1, {}, 0};
}

std::string_view local_constraint_caption(int32_t direction) {
  if (direction < 1 || direction > 6) return {};
  return local_captions[static_cast<std::size_t>(direction - 1)];
}

// Takes the largest of three kinds of bound: the floor of 25, the whole depth range over the
// shorter diagonal, and each edge with its own difference. For corners (0,0), (3,0), (3,10),
// (0,10) with depths 0, 100, 100, 0, the edges of length 3 give 2 * 100 + 5 = 205, which is
// returned.
int32_t pressure_depth_tolerance(const std::array<float, 4>& column, const std::array<float, 4>& row,
                                 const std::array<float, 4>& raster_depth) {
  const auto [lo, hi] = std::minmax_element(raster_depth.begin(), raster_depth.end());
  const float range = *hi - *lo;
  if (range == 0.0f) return 25;
  const auto length = [&](std::size_t a, std::size_t b) {
    const float dx = column[a] - column[b], dy = row[a] - row[b];
    return std::sqrt(dx * dx + dy * dy);
  };
  int32_t t = std::max(25, length_tolerance(std::max(0.0f, std::min(length(0, 2), length(1, 3))), range));
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t n = (k + 1) % 4;
    // A triangle's repeated corner makes an edge of length 0 and difference 0, which gives 5 and
    // so never raises the result.
    t = std::max(t, length_tolerance(length(k, n), std::fabs(raster_depth[k] - raster_depth[n])));
  }
  return t;
}

// Several nodes can share a merged number, and one displayed node is enough to show it. Numbers
// {1, 2, 2} with only the third bit set give {0, 1}. A node past the end of the bits, or with a
// number outside 1 to merged_count, is passed over.
std::vector<uint8_t> shown_merged_numbers(std::span<const int32_t> merged_numbers,
                                          std::span<const int32_t> display_bits, int32_t merged_count) {
  std::vector<uint8_t> shown(static_cast<std::size_t>(std::max(merged_count, 0)), 0);
  const int64_t bit_count = static_cast<int64_t>(display_bits.size()) * 32;
  for (std::size_t k = 0; k < merged_numbers.size(); ++k) {
    const int32_t m = merged_numbers[k];
    if (m < 1 || m > merged_count || static_cast<int64_t>(k) >= bit_count) continue;
    if (run::get_packed_bit(display_bits, static_cast<int64_t>(k)) != 0) shown[static_cast<std::size_t>(m - 1)] = 1;
  }
  return shown;
}

void display_pressure_loads(graphics_state& g, const display_item_call& call) {
  segment_picture_frame f(g, call);
  if (!f.ready()) return;
  merge::merge_context& mc = f.model();
  run::run_context& rc = mc.rc;
  const int32_t c = mc.phase.conditions.words.condition_parameter;
  const int32_t curves = mc.phase.load_services.load_curve_count ? mc.phase.load_services.load_curve_count() : 0;
  // This only warns. The selection continues, and a curve without segments ends at the count test
  // below.
  if (c > curves || c < 0) {
    run::write_message(rc.io, " warning - pressure load surface " + fixed_integer(c, 3) + " does not exist");
  }
  const segment_pressures pressures(rc, f.nodes(), c);
  // Used by both passes, so that the maximum is taken over the same segments that are drawn later.
  const auto taken = [c](const run::shell_record& r) { return (r[4] == -1 || r[4] == -13) && r[5] == c; };
  int32_t count = 0;
  float smallest = huge_real, largest = -huge_real;
  f.for_each_segment([&](const run::shell_record& r) {
    if (!taken(r)) return;
    ++count;
    const float p = pressures.of(r);
    smallest = std::min(smallest, p);
    largest = std::max(largest, p);
  });
  if (count == 0) {
    run::write_message(rc.io, " warning - pressure load curve " + fixed_integer(c, 3) + " not used");
    return;
  }
  // The largest magnitude sits at one of the two extremes, so the signed minimum and maximum
  // suffice: values from -5 to 3 give 5.
  float pmax = std::max(std::fabs(smallest), std::fabs(largest));
  if (pmax <= 3.16e-18f) {
    run::write_message(rc.io, " warning - pressure load surface " + fixed_integer(c, 3) + " amplitude zero");
    // Avoids a division by zero in the second pass. Unlike the nodal loads, the picture goes on,
    // with a caption that shows an amplitude of 1.
    pmax = 1.0f;
  }
  f.caption("Hexforge display pressure " + fixed_integer(c, 2) + " at " + fixed_exponent(pmax, 3, 10));
  f.marker_colour();
  const hidden_line_drawing drawing = arrow_drawing(f);
  const depth_mapping depth{f.scaling.depth_offset, f.scaling.depth_scale};
  // A zoom of zero is replaced by 1 because the normal's depth component is divided by it.
  const float ts = f.token_scale(), zoom = g.view.zoom_factor != 0.0f ? g.view.zoom_factor : 1.0f;
  f.for_each_segment([&](const run::shell_record& r) {
    if (!taken(r)) return;
    projected_segment s;
    if (!f.project(r, s)) return;
    for (const float q : s.raster_depth) {
      // One corner at or past the depth limit, or with a NaN depth, drops the whole segment.
      if (!(q < static_cast<float>(f.scaling.depth_limit))) return;
    }
    int32_t mode = s.triangle ? 1 : 0;
    // Copies go to the label search, so the original corners in s remain for the tolerance test.
    std::array<float, 4> cx = s.column, cy = s.row, cz = s.raster_depth;
    const face_label l = face_label_point(mode, cx, cy, cz, f.scaling.depth_limit);
    // The label cell must lie on the raster before its value is read.
    if (l.izo < 0 || l.ixo < 0 || l.iyo < 0 || l.ixo >= f.raster().width || l.iyo >= f.raster().height) return;
    const int32_t v = f.raster_value(l.ixo, l.iyo);
    // The arrow is drawn only if the surface rendered at the label point is this segment, within a
    // tolerance that grows with its slope. Otherwise something else covers it.
    if (std::abs(l.izo - v) > pressure_depth_tolerance(s.column, s.row, s.raster_depth)) return;
    const float p = pressures.of(r) / pmax;
    // Turns the cell back into screen coordinates. The depth mapping is inverted with v + 1, so
    // the foot of the arrow lies one raster step in front of the surface and is not hidden by it.
    const screen_point pc = perspective_scale_2d(g.view, static_cast<float>(l.ixo) / f.width(),
                                                 1.0f - static_cast<float>(l.iyo) / f.height(),
                                                 static_cast<float>(v + 1) / f.scaling.depth_scale +
                                                     f.scaling.depth_offset);
    std::array<float, 4> ux{}, uy{}, uz{};
    for (std::size_t k = 0; k < 4; ++k) {
      const screen_point q = perspective_scale_2d(g.view, s.u[k], s.v[k], s.depth[k]);
      ux[k] = q.u;
      uy[k] = q.v;
      // Depth is multiplied by the zoom for the normal's calculation, and the division after it
      // takes that factor out of the depth component again.
      uz[k] = q.depth * zoom;
    }
    std::array<float, 3> n = quadrilateral_normal(ux, uy, uz);
    n[2] /= zoom;
    // The segment with the largest magnitude gets a length of 0.02 * ts, one with half that
    // pressure 0.01 * ts.
    const float len = std::fabs(p) * 0.02f * ts;
    // Makes sign * n[2] zero or positive, so the free end e never lies behind the foot and the
    // arrow stands on the viewer's side.
    const float sign = n[2] <= 0.0f ? -1.0f : 1.0f;
    const std::array<float, 3> e{pc.u + sign * len * n[0], pc.v + sign * len * n[1], pc.depth + sign * len * n[2]};
    const std::array<float, 3> o{pc.u, pc.v, pc.depth};
    // A positive pressure pushes against the normal, a negative one pulls.
    const bool head_at_e = (p > 0.0f) == (n[2] <= 0.0f);
    const std::array<float, 3>& head = head_at_e ? e : o;
    const std::array<float, 3>& tail = head_at_e ? o : e;
    draw_arrow_hidden(drawing, head[0], head[1], head[2], tail[0], tail[1], tail[2], depth, f.width(), f.height(), ts,
                      std::fabs(p));
  });
}

void display_nodal_loads(graphics_state& g, const display_item_call& call) {
  segment_picture_frame f(g, call);
  if (!f.ready()) return;
  merge::merge_context& mc = f.model();
  run::run_context& rc = mc.rc;
  const nodal_load_row row = nodal_load_row_of(call.item);
  if (row.kind < 0) return;
  const int32_t c = mc.phase.conditions.words.condition_parameter;
  if (c < 0) {
    run::write_message(rc.io, " warning - load surface " + fixed_integer(c, 7) + " does not exist");
    return;
  }
  // The direction words need not have unit length; their length is part of the magnitude.
  // Direction (0, 0, 2) with a factor of 5 gives 10. The sign comes from the factor.
  const auto magnitude = [](const merge::nodal_load_record& r) {
    const float x = real_word(r.words[2]), y = real_word(r.words[3]), z = real_word(r.words[4]);
    return real_word(r.words[5]) * std::sqrt(x * x + y * y + z * z);
  };
  const auto taken = [&](const merge::nodal_load_record& r) { return r.kind() == row.kind && r.identifier() == c; };
  int32_t count = 0;
  float smallest = huge_real, largest = -huge_real;
  (void)merge::for_each_boundary_record(rc, [&](int32_t, const merge::nodal_load_record& r) {
    if (!taken(r)) return 0;
    ++count;
    smallest = std::min(smallest, magnitude(r));
    largest = std::max(largest, magnitude(r));
    return 0;
  });
  if (count == 0) {
    run::write_message(rc.io, " warning - load curve " + fixed_integer(c, 7) + " not used");
    return;
  }
  const float pmax = std::max(std::fabs(smallest), std::fabs(largest));
  // An amplitude this small ends the picture before the caption, so pmax can be divided by below.
  if (pmax <= 3.16e-18f) {
    run::write_message(rc.io, " warning - load surface " + fixed_integer(c, 7) + " amplitude zero");
    return;
  }
  f.caption(std::string(row.caption) + fixed_integer(c, 6) + " at " + fixed_exponent(pmax, 3, 10));
  f.marker_colour();
  const float per_unit = g.view.model_to_view_scale * g.view.zoom_factor;
  // The arrow lengths are divided by this scale. The caption has already been drawn at this point
  // and remains.
  if (per_unit == 0.0f) return;
  const nodal_frame nodes = make_nodal_frame(f);
  const hidden_line_drawing drawing = arrow_drawing(f);
  const depth_mapping depth{f.scaling.depth_offset, f.scaling.depth_scale};
  const float ts = f.token_scale();
  (void)merge::for_each_boundary_record(rc, [&](int32_t, const merge::nodal_load_record& r) {
    if (!taken(r)) return 0;
    const int32_t n = r.node();
    const std::optional<picture_node> q = nodes.visible_node(n);
    if (!q) return 0;
    const float w6 = real_word(r.words[5]);
    // Multiplies the unnormalised direction, so the length comes out in proportion to the
    // magnitude. With a factor of 5, a direction of length 2 and pmax = 10, the arrow is 0.02 * ts
    // long on the screen before perspective.
    const float a = w6 * 0.02f / pmax * ts / per_unit;
    const std::array<float, 3> dir{real_word(r.words[2]), real_word(r.words[3]), real_word(r.words[4])};
    const merge::node_table_view& t = f.nodes();
    const std::array<float, 3> x{t.x(n), t.y(n), t.z(n)};
    const auto end = [&](float sign) {
      return raster_point_of(f, project_point_to_screen(g.view, g.matrix, x[0] + sign * a * dir[0],
                                                        x[1] + sign * a * dir[1], x[2] + sign * a * dir[2],
                                                        g.view.perspective_angle, g.view.zoom_factor));
    };
    // Both sides of the node are projected, because one of them may lie inside or behind the
    // model.
    const raster_point pa = end(1.0f), pb = end(-1.0f);
    // B is chosen if it is visible and A is hidden or lies deeper. If neither is visible, A is
    // used and the hidden-line drawing decides what appears.
    const bool prefer_b = pb.visible && (!pa.visible || pa.depth < pb.depth);
    const screen_point node{q->u, q->v, q->depth};
    const screen_point& other = prefer_b ? pb.p : pa.p;
    // The arrow runs along the direction on the preferred side: toward A
    // or from B for a positive magnitude, the other way round otherwise.
    const bool head_at_other = (w6 > 0.0f) != prefer_b;
    const screen_point& head_p = head_at_other ? other : node;
    const screen_point& tail_p = head_at_other ? node : other;
    const float head_factor = std::fabs(magnitude(r) / pmax);
    const screen_point h = perspective_scale_2d(g.view, head_p.u, head_p.v, head_p.depth);
    const screen_point tl = perspective_scale_2d(g.view, tail_p.u, tail_p.v, tail_p.depth);
    draw_arrow_hidden(drawing, h.u, h.v, h.depth, tl.u, tl.v, tl.depth, depth, f.width(), f.height(), ts, head_factor);
    return 0;
  });
}

void display_local_constraints(graphics_state& g, const display_item_call& call) {
  segment_picture_frame f(g, call);
  if (!f.ready()) return;
  merge::merge_context& mc = f.model();
  run::run_context& rc = mc.rc;
  const int32_t k = mc.phase.conditions.words.condition_direction;
  f.caption(local_constraint_caption(k));
  // Must precede the shift by 3 * (k - 1) below, which is meaningful only for directions 1 to 6.
  if (k < 1 || k > 6) return;
  const float per_unit = g.view.model_to_view_scale * g.view.zoom_factor;
  if (per_unit == 0.0f) return;
  const nodal_frame nodes = make_nodal_frame(f);
  const float ts = f.token_scale();
  // Divided by the view scale, so an axis of unit length measures 0.02 * ts on the screen whatever
  // the zoom.
  const float len = 0.02f * ts / per_unit;
  (void)merge::for_each_boundary_record(rc, [&](int32_t, const merge::nodal_load_record& r) {
    if (r.kind() != 46 && r.kind() != 47) return 0;
    // Each direction owns three bits of the packed word, and any nonzero value counts as
    // constrained. Direction 2 reads bits 3 to 5, so 56 >> 3 gives 7. The unsigned cast keeps the
    // sign bit out of the shift.
    if (((static_cast<uint32_t>(r.words[5]) >> (3 * (k - 1))) & 7u) == 0) return 0;
    const int32_t n = r.node();
    // Only the node is tested against the raster. The axes are then drawn with plain clipped
    // segments and can cross parts of the model that lie in front.
    if (!nodes.visible_node(n)) return 0;
    const merge::node_table_view& t = f.nodes();
    const std::array<float, 3> x{t.x(n), t.y(n), t.z(n)};
    const auto axis = [&](const std::array<float, 3>& a, int parameter) {
      set_pen_colour(g, f.graphics_parameter(parameter));
      draw_direction_arrow(g, x, {x[0] + len * a[0], x[1] + len * a[1], x[2] + len * a[2]}, 1.0f, ts);
    };
    const std::array<float, 3> a1{real_word(r.words[2]), real_word(r.words[3]), real_word(r.words[4])};
    axis(a1, 3);
    if (r.kind() == 47) {
      const std::array<float, 3> a2{real_word(r.words[7]), real_word(r.words[8]), real_word(r.words[9])};
      axis(a2, 1);
      // The third axis is the cross product of the first two and is not normalised: (1, 0, 0) and
      // (0, 1, 0) give (0, 0, 1), while axes that are not perpendicular give a shorter arrow.
      axis({a1[1] * a2[2] - a1[2] * a2[1], a1[2] * a2[0] - a1[0] * a2[2], a1[0] * a2[1] - a1[1] * a2[0]}, 2);
    }
    return 0;
  });
}

}  // namespace hf::graphics
