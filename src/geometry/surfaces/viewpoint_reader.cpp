// Viewpoint polygon surface reader: the node and element files taken from
// the store or by name, the checks of every line, the merge of coincident
// nodes, the triangulation of larger polygons, the transformation, and one
// facet block stored for each group of polygons.
#include "geometry/surfaces/viewpoint_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "geometry/surfaces/data_file_source.h"
#include "geometry/surfaces/polygon_triangulation.h"
#include "geometry/surfaces/stl_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_numbers.h"
#include "run/text/text_utilities.h"

namespace hf::geometry {
namespace {

// Turns a node file and an element file into one facet surface per polygon group.
// define_viewpoint_surfaces runs read_viewpoint_polygon_surfaces, then fills in the parameter
// words and display flag of the surfaces made. The node file must be read and its coincident nodes
// merged before the element file, because elements are checked against the node table and their
// repeated corners are judged by merged point. Merging and triangulation work in file coordinates,
// and the transformation is applied to the merged points afterwards. Results go into the work
// space tables of ctx.ws, while ctx.current carries the parameters shared by the new surfaces.
constexpr std::size_t viewpoint_line_columns = 256;
constexpr std::size_t max_line_fields = 100;
constexpr int32_t field_columns = 24;
constexpr std::size_t group_name_columns = 16;

// One line cut to its 256 columns, carriage returns and tabs as blanks, split
// into at most 100 fields (names padded to 24 characters, lengths whole).
struct split_line {
  // Fields count from 0 here: in an element line field 0 is the group name and the nodes follow.
  // Entries at or beyond count do not belong to the current line.
  std::array<std::string, max_line_fields> names;
  std::array<int32_t, max_line_fields> lengths{};
  int count = 0;
};

// What next_line met: a line, the end of the file, or a line that cannot be
// read (none within the line bound, a read error), which the readers refuse
// as they refuse a line they cannot parse.
enum class line_read { line, end, unreadable };

line_read next_line(run::line_source& in, std::string& line, split_line& fields) {
  // At the end of the file or on an unreadable line the function returns before splitting, so
  // fields may still hold the previous line. Callers must test the result before they look at a
  // field.
  const int status = in.next(line);
  if (status == run::io_end_of_file) return line_read::end;
  if (status != run::io_ok) return line_read::unreadable;
  // Blanking comes before the split, so the carriage return that ends a line of a CRLF file does
  // not become part of the last number.
  for (char& c : line) {
    if (c == '\r' || c == '\t') c = ' ';
  }
  fields.count = run::split_name_list(line, static_cast<int>(line.size()), fields.names, fields.lengths);
  return line_read::line;
}

// A field as a number of the kind asked; a field longer than its 24
// columns is refused, never cut.
bool decode_field(const split_line& f, int k, int kind, run::number_value& value) {
  const auto i = static_cast<std::size_t>(k);
  // The length is that of the whole field as found, while the name holds 24 characters. Without
  // this test a longer number would be decoded from its leading digits alone.
  if (f.lengths[i] > field_columns) return false;
  return run::decode_number_by_kind(f.names[i], field_columns, kind, value) == 0;
}

std::string line_text(int64_t line) { return run::format_integer(line, 8); }

int64_t free_words(const run::work_space& ws) { return ws.room_left(); }

// The node positions of a polygon's corners, in the frame of its plane.
void plane_points(const polygon_corners& corners, const polygon_frame& f, std::vector<uv_point>& uv) {
  uv.clear();
  for (const int32_t v : corners.idx) {
    // Corner entries are node numbers from 1, the coordinate arrays start at 0.
    const auto i = static_cast<std::size_t>(v - 1);
    const float x = corners.x[i], y = corners.y[i], z = corners.z[i];
    // Dot products with the two in-plane axes a and b. No origin is subtracted, which shifts all
    // corners by the same amount and leaves crossings and turning unchanged.
    uv.push_back({x * f.a[0] + y * f.a[1] + z * f.a[2], x * f.b[0] + y * f.b[1] + z * f.b[2]});
  }
}

// Whether the polygon seen in frame f neither crosses itself nor winds other
// than once; uv is then counter-clockwise.
bool frame_is_good(const polygon_corners& corners, const polygon_frame& f, std::vector<uv_point>& uv) {
  plane_points(corners, f, uv);
  // The first corner is repeated to close the ring for the crossing test, so that the edge from
  // last to first corner is tested too. It is taken off again because the turning angle and the
  // later triangulation use each corner once.
  uv.push_back(uv.front());
  const bool crosses = polygon_self_intersects(uv);
  uv.pop_back();
  if (crosses) return false;
  bool winds_once = false;
  (void)polygon_turning_angle(uv, winds_once);
  // On success uv is left holding the corners in this frame, and the caller triangulates from
  // exactly these points.
  return winds_once;
}

// Triangles of node list positions (from 1) of a polygon of more than four
// nodes; empty when it was dropped: its warning and its line are written for
// the first ten of the file, and dropped counts every one.
constexpr int32_t max_told_polygons = 10;
std::vector<std::array<int32_t, 3>> triangulate_nodes(run::command_io& io, const viewpoint_nodes& nodes,
                                                      const std::vector<int32_t>& list, int64_t line,
                                                      int32_t& dropped) {
  std::vector<std::array<int32_t, 3>> triangles;
  const auto fault = [&](std::string_view warning) {
    // The count stops at the largest 32-bit value instead of overflowing. It already includes this
    // polygon at the next test, so the tenth is still told and the eleventh is the first silent
    // one.
    if (dropped < INT32_MAX) ++dropped;
    if (dropped > max_told_polygons) return;
    run::write_message(io, warning);
    run::write_message(io, "          the polygon of " + std::to_string(list.size()) + " nodes at line " +
                               std::to_string(line));
  };
  // The corners are the nodes' own coordinates as read, not those of the merged points. The
  // triangles come back as positions in list, which the caller turns into merged points.
  const polygon_corners corners{nodes.x, nodes.y, nodes.z, list};
  polygon_frame frame;
  if (!polygon_plane_frame(corners, frame)) {
    fault("Warning - polygon too distorted");
    return triangles;
  }
  std::vector<uv_point> uv;
  bool good = frame_is_good(corners, frame, uv);
  // If the frame of the whole polygon gives a bad view, the frame at each corner is tried in turn
  // until one is good. A bent polygon may fold over itself in one projection and not in another. A
  // corner that yields no frame is passed over.
  for (int32_t j = 1; !good && j <= static_cast<int32_t>(list.size()); ++j) {
    if (polygon_corner_frame(j, corners, frame)) good = frame_is_good(corners, frame, uv);
  }
  if (!good) {
    fault("Warning - polygon probably self-intersecting");
    return triangles;
  }
  if (!triangulate_polygon_2d(uv, triangles)) {
    fault("Warning - polygon cannot be triangulated");
    // The caller stores whatever is returned, so a failed cut must return an empty list and not a
    // partial one.
    triangles.clear();
  }
  return triangles;
}

// Lengthens the surface tables to n surfaces; the count is raised as each
// surface is made.
bool make_room_for_surfaces(run::work_space& ws, int32_t n) {
  // Taking the larger of the need and the present length means the tables are not shortened when
  // the new surfaces overwrite low numbers.
  const int64_t p = std::max<int64_t>(int64_t{surface_parameter_words} * n, ws.get_ws_array_length(run::ws_slot::surface_parameters));
  const int64_t h = std::max<int64_t>(int64_t{surface_header_words} * n, ws.get_ws_array_length(run::ws_slot::surface_table));
  // Both lengths are set before the arrays are grown, and a failure at any step gives false. Views
  // into the work space taken before this call should be taken again after it.
  return p <= std::numeric_limits<int32_t>::max() && ws.set_ws_array_length(run::ws_slot::surface_parameters, p) &&
         ws.set_ws_array_length(run::ws_slot::surface_table, h) && ws.grow_ws_arrays();
}

// The facet mesh of one group: its merged points renumbered 1 .. Nn in
// increasing order, its polygons in file order.
facet_mesh group_mesh(const facet_mesh& points, const std::vector<viewpoint_polygon>& polygons, int32_t group) {
  // Indexed by merged point number, so entry 0 stays unused. The first pass only marks used points
  // with 1; the next loop replaces each mark by the new number.
  std::vector<int32_t> renumber(points.x.size() + 1, 0);
  for (const viewpoint_polygon& p : polygons) {
    if (p.group != group) continue;
    for (const int32_t v : p.points) renumber[static_cast<std::size_t>(v)] = 1;
  }
  facet_mesh mesh;
  // Going through the points in increasing order fixes the numbering: a group whose only polygon
  // is {5, 2, 9, 9} gets 2 as 1, 5 as 2 and 9 as 3, and its facet becomes {2, 1, 3, 3}.
  for (std::size_t v = 1; v < renumber.size(); ++v) {
    if (renumber[v] == 0) continue;
    mesh.x.push_back(points.x[v - 1]);
    mesh.y.push_back(points.y[v - 1]);
    mesh.z.push_back(points.z[v - 1]);
    renumber[v] = static_cast<int32_t>(mesh.x.size());
  }
  for (const viewpoint_polygon& p : polygons) {
    if (p.group != group) continue;
    facet_record f{};
    // A triangle's repeated third point gets the same new number twice, so it can still be told
    // from a quadrilateral.
    for (std::size_t c = 0; c < 4; ++c) f[c] = renumber[static_cast<std::size_t>(p.points[c])];
    mesh.facets.push_back(f);
  }
  return mesh;
}

}  // namespace

constexpr std::size_t max_told_repeats = 10;

node_file_error read_viewpoint_node_file(run::line_source& in, int64_t max_nodes, viewpoint_nodes& nodes,
                                         int64_t& line) {
  std::string text;
  split_line f;
  // The counter goes up for each line met, unreadable ones included, so on an error it names the
  // faulty line.
  line = 0;
  std::vector<int64_t> line_of;  // the line each node was last given on, 0: not given
  for (line_read got; (got = next_line(in, text, f)) != line_read::end;) {
    ++line;
    if (got == line_read::unreadable) return node_file_error::invalid;
    if (f.count != 4) return node_file_error::field_count;
    for (int k = 0; k < 4; ++k) {
      if (f.lengths[static_cast<std::size_t>(k)] == 0) return node_file_error::missing;
    }
    run::number_value number, x, y, z;
    if (!decode_field(f, 0, run::number_kind_integer, number) || !decode_field(f, 1, run::number_kind_real, x) ||
        !decode_field(f, 2, run::number_kind_real, y) || !decode_field(f, 3, run::number_kind_real, z) ||
        number.integer < 1) {
      return node_file_error::invalid;
    }
    // This must precede the resize below: the arrays grow to the highest number, not to the count
    // of nodes, so a lone node 5000 takes 5000 entries.
    if (number.integer > max_nodes) return node_file_error::too_large;
    const auto k = static_cast<std::size_t>(number.integer);
    if (k > nodes.x.size()) {
      // Numbers skipped over keep the fill value. After nodes 1 and 5 alone, 2, 3 and 4 exist in
      // the arrays but are undefined, and an element that uses them is dropped.
      nodes.x.resize(k, viewpoint_undefined_node);
      nodes.y.resize(k, viewpoint_undefined_node);
      nodes.z.resize(k, viewpoint_undefined_node);
    }
    if (line_of.size() < k) line_of.resize(k, 0);
    if (line_of[k - 1] != 0) {
      if (nodes.repeats.size() < max_told_repeats) nodes.repeats.push_back({number.integer, line, line_of[k - 1]});
      ++nodes.repeat_count;
    }
    line_of[k - 1] = line;
    nodes.x[k - 1] = x.real;
    nodes.y[k - 1] = y.real;
    nodes.z[k - 1] = z.real;
  }
  return node_file_error::none;
}

bool read_viewpoint_element_file(run::command_io& io, run::line_source& in, const viewpoint_nodes& nodes,
                                 const std::vector<int32_t>& merged, viewpoint_elements& out) {
  const auto highest = static_cast<int64_t>(nodes.x.size());
  std::unordered_map<std::string, int32_t> group_of;
  // Group of the last accepted polygon, negative until there is one.
  int32_t previous = -1;
  std::string text;
  split_line f;
  std::vector<int32_t> list;  // node numbers, one per merged point
  line_read got = line_read::line;
  int32_t not_cut = 0;  // polygons dropped by the triangulation
  for (int64_t line = 1; (got = next_line(in, text, f)) != line_read::end; ++line) {
    const std::string where = line_text(line);
    if (got == line_read::unreadable) {
      run::report_input_error(io, " error - illegal parameter in line " + where + " in polygon file");
      return false;
    }
    // A name and three nodes are the least a line can have. Too few fields end the reading with an
    // error, whereas a line with enough fields but too few distinct points is merely dropped
    // further down.
    if (f.count < 4) {
      run::report_input_error(io, " warning - too few unique nodes at " + where + " of polygon file");
      return false;
    }
    if (f.lengths[0] == 0) {
      run::report_input_error(io, " error - null polygon name in line " + where + " in polygon file");
      return false;
    }
    if (f.lengths[0] > field_columns) {
      run::report_input_error(io, " error - illegal parameter in line " + where + " in polygon file");
      return false;
    }
    list.clear();
    bool dropped = false;
    // The loop stops at the first node that is out of range or undefined, so such a polygon gets
    // one warning. A field that is not a number ends the whole reading instead.
    for (int k = 1; k < f.count && !dropped; ++k) {
      if (f.lengths[static_cast<std::size_t>(k)] == 0) continue;
      run::number_value v;
      if (!decode_field(f, k, run::number_kind_integer, v)) {
        run::report_input_error(io, " error - illegal parameter in line " + where + " in polygon file");
        return false;
      }
      if (v.integer < 1) {
        run::write_message(io, " warning - node must be positive at " + where + " in polygon file");
        dropped = true;
      } else if (v.integer > highest) {
        run::write_message(io, " warning - node number too large at " + where + " in polygon file");
        dropped = true;
      } else if (!nodes.defined(static_cast<std::size_t>(v.integer - 1))) {
        run::write_message(io, " warning - undefined node at " + where + " in polygon file");
        dropped = true;
      } else {
        // Merged entries of undefined nodes are 0, so the defined test above has to come first.
        const int32_t m = merged[static_cast<std::size_t>(v.integer - 1)];
        // Compared with every corner kept so far, not just the neighbour. If nodes 4 and 9 share a
        // merged point, the corners 4 9 12 15 become 4 12 15, and the polygon is stored as a
        // triangle.
        const bool repeated = std::any_of(list.begin(), list.end(), [&](int32_t n) {
          return merged[static_cast<std::size_t>(n - 1)] == m;
        });
        if (!repeated) list.push_back(v.integer);
      }
    }
    if (dropped) continue;
    if (list.size() < 3) {
      run::write_message(io, " warning - too few unique nodes at " + where + " of polygon file");
      continue;
    }
    // Names agree over their first 16 characters; runs of one group are met
    // at once, and any other name by its table entry.
    const std::string name = f.names[0].substr(0, group_name_columns);
    int32_t group = previous;
    if (group < 0 || out.groups[static_cast<std::size_t>(group)] != name) {
      // The new index is the size of groups before the name is added, so the table entry and the
      // position in groups agree.
      const auto [it, added] = group_of.try_emplace(name, static_cast<int32_t>(out.groups.size()));
      if (added) out.groups.push_back(name);
      group = it->second;
    }
    previous = group;
    // From a position in list (from 1) to its node number, then to the merged point.
    const auto point = [&](int32_t position) { return merged[static_cast<std::size_t>(list[static_cast<std::size_t>(position - 1)] - 1)]; };
    if (list.size() <= 4) {
      viewpoint_polygon p{group, {point(1), point(2), point(3), point(list.size() == 4 ? 4 : 3)}};
      out.polygons.push_back(p);
      continue;
    }
    // A polygon that could not be cut returns no triangles and adds nothing here. Its group is
    // already entered, so a group can end up without polygons.
    for (const std::array<int32_t, 3>& t : triangulate_nodes(io, nodes, list, line, not_cut)) {
      out.polygons.push_back({group, {point(t[0]), point(t[1]), point(t[2]), point(t[2])}});
    }
  }
  if (not_cut > 0) {
    run::write_message(io, " warning - Viewpoint polygons not cut into triangles dropped:" +
                               run::format_integer(not_cut, 8));
  }
  return true;
}

void read_viewpoint_polygon_surfaces(surface_reader_context& ctx, surface_definition_state& state, int32_t& n,
                                     int32_t& redefinition, int32_t& status) {
  run::command_io& io = ctx.io;
  // Failure is assumed from the start: an early return leaves 2 unless it sets -2 first, and n
  // keeps its incoming value until the end.
  status = 2;
  ctx.current = current_surface_record{};
  ctx.current.set_type(surface_type::polygon);
  const int32_t first = n;

  // Node file.
  std::string name;
  if (run::read_word(io, " Viewpoint node file:", name) != 0) return;
  name = name.substr(0, static_cast<std::size_t>(run::trimmed_length(name)));
  viewpoint_nodes nodes;
  node_file_error node_error = node_file_error::none;
  int64_t line = 0;
  {
    // Both files are read through the same unit, so this object's scope ends before the element
    // file is opened.
    const data_file_source file(io.units, name);
    if (!file.is_open()) {
      run::write_message(io, " error - cannot open Viewpoint data file");
      run::write_open_failure(io, name, file.status());
      run::report_input_error(io);
      status = -2;
      return;
    }
    run::unit_lines in(io.units, data_file_source::unit, viewpoint_line_columns);
    // Three coordinates and a merged point a node, with room for the merge.
    node_error = read_viewpoint_node_file(in, free_words(ctx.ws) / 8, nodes, line);
  }
  switch (node_error) {
    case node_file_error::none: break;
    case node_file_error::field_count:
      return run::report_input_error(io, " error - incorrect number of parameters in line " + line_text(line) + " in node file");
    case node_file_error::missing:
      return run::report_input_error(io, " error - missing parameters in line " + line_text(line) + " in node file");
    case node_file_error::invalid:
      return run::report_input_error(io, " error - invalid parameter in line " + line_text(line) + " in node file");
    case node_file_error::too_large:
      return run::report_input_error(io, " error - node number too large for the work space in line " + line_text(line) +
                            " in node file");
  }
  for (const viewpoint_nodes::repeat& r : nodes.repeats) {
    run::write_message(io, " warning - node " + std::to_string(r.number) + " given again at " + line_text(r.line) +
                               " in node file");
    run::write_message(io, "           its line replaces line " + std::to_string(r.earlier_line));
  }
  // The total is written only when some repeats were left out of the warnings above.
  if (nodes.repeat_count > static_cast<int64_t>(max_told_repeats)) {
    run::write_message(io, " warning - node numbers given again in node file:" + run::format_integer(nodes.repeat_count, 8));
  }

  // Coincident nodes become one merged point; undefined nodes never merge.
  stl_vertices defined;
  std::vector<std::size_t> defined_node;
  for (std::size_t k = 0; k < nodes.x.size(); ++k) {
    if (!nodes.defined(k)) continue;
    defined.x.push_back(nodes.x[k]);
    defined.y.push_back(nodes.y[k]);
    defined.z.push_back(nodes.z[k]);
    // The merge sees a list without gaps; this remembers which node each entry came from.
    defined_node.push_back(k);
  }
  const float tolerance = ctx.services.small_gap_tolerance ? ctx.services.small_gap_tolerance() : 1.0e-6f;
  facet_mesh points;
  const std::vector<int32_t> map = merge_stl_vertices(defined, tolerance, points);
  std::vector<int32_t> merged(nodes.x.size(), 0);
  // With nodes 1, 3 and 4 defined and 1 and 4 coincident, a map of {1, 2, 1} gives merged {1, 0,
  // 2, 1}, where 0 stands for the undefined node 2.
  for (std::size_t i = 0; i < map.size(); ++i) merged[defined_node[i]] = map[i];

  // Element file.
  if (run::read_word(io, " Viewpoint element file:", name) != 0) return;
  name = name.substr(0, static_cast<std::size_t>(run::trimmed_length(name)));
  viewpoint_elements elements;
  {
    const data_file_source file(io.units, name);
    if (!file.is_open()) {
      run::write_message(io, " error - cannot open Viewpoint data file");
      run::write_open_failure(io, name, file.status());
      run::report_input_error(io);
      status = -2;
      return;
    }
    run::unit_lines in(io.units, data_file_source::unit, viewpoint_line_columns);
    if (!read_viewpoint_element_file(io, in, nodes, merged, elements)) return;
  }

  surface_transformation t = identity_transformation;
  // A transformation reader that is not set counts as a failed one, and status stays 2.
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(io, t)) return;
  for (std::size_t i = 0; i < points.x.size(); ++i) {
    const std::array<float, 3> p = transform_point(t, {points.x[i], points.y[i], points.z[i]});
    points.x[i] = p[0];
    points.y[i] = p[1];
    points.z[i] = p[2];
  }

  // One surface a group that kept a polygon, numbered on from first.
  std::vector<char> used(elements.groups.size(), 0);
  // Only groups with a stored polygon take a surface number, so the numbers made have no gaps for
  // groups whose polygons were all dropped.
  for (const viewpoint_polygon& p : elements.polygons) used[static_cast<std::size_t>(p.group)] = 1;
  const auto surfaces = static_cast<int64_t>(std::count(used.begin(), used.end(), 1));
  // Worked out in 64 bits, so the sum cannot overflow before it is tested. With first 5 and three
  // used groups, the tables must hold 7 surfaces.
  if (int64_t{first} - 1 + surfaces > std::numeric_limits<int32_t>::max() / surface_parameter_words ||
      !make_room_for_surfaces(ctx.ws, static_cast<int32_t>(std::max<int64_t>(first - 1 + surfaces, 0)))) {
    return run::report_input_error(io, " error - surface definition number is too large for the work space");
  }
  const float feature = ctx.services.feature_angle_value ? ctx.services.feature_angle_value() : -2.0f;
  // The last surface made so far. If no group kept a polygon it stays at first - 1, and n is
  // returned below first.
  int32_t m = first - 1;
  for (std::size_t g = 0; g < used.size(); ++g) {
    if (used[g] == 0) continue;
    const facet_mesh mesh = group_mesh(points, elements.polygons, static_cast<int32_t>(g));
    facet_block_summary summary;
    // The block is stored before the number is advanced and the header touched, so a failure here
    // leaves the surface that had the next number as it was. Surfaces made for earlier groups
    // stay.
    if (append_facet_surface_block(ctx.ws, ctx.max_surface_grid_points, ctx.services.size_bucket_cell, mesh, feature,
                                   summary) != facet_build_status::done) {
      return run::report_input_error(io, " error - Viewpoint surface is too large for the work space");
    }
    ++m;
    state.surface_count = std::max(state.surface_count, m);
    // The cache belongs to the former surface of this number and would be stale for the new one.
    if (m == state.projection_cache_surface) state.projection_cache_surface = 0;
    surface_header_view header;
    if (!surface_header_of(ctx.ws, m, header)) return;
    // A number already in use is being redefined, so the copies of the old surface held by regions
    // are refreshed; redefinition tells the caller when that happened.
    if (header.is_defined() && ctx.services.update_region_surface_copies) {
      std::array<int32_t, surface_parameter_words> words{};
      words[grid_word::own_number - 1] = std::bit_cast<int32_t>(static_cast<float>(m));
      int32_t refreshed = 0;
      ctx.services.update_region_surface_copies(m, static_cast<int32_t>(surface_type::polygon), words, refreshed);
      if (refreshed != 0) redefinition = 1;
      // The view is fetched again because the service may have moved the work space arrays.
      if (!surface_header_of(ctx.ws, m, header)) return;
    }
    header.words[0] = static_cast<int32_t>(surface_type::polygon);
    header.words[1] = 0;
    // Index of the block, by which the facet commands find it later; they take a negative value as
    // no block.
    header.words[2] = summary.block_start;
    header.words[4] = 0;
  }
  status = 0;
  run::write_message(io, " Found surface " + run::format_integer(first, 6) + " to surface " +
                             run::format_integer(m, 6) + " in Viewpoint data");
  n = m;
}

void define_viewpoint_surfaces(surface_reader_context& ctx, surface_definition_state& state, int32_t first,
                               int32_t& redefinition) {
  redefinition = 0;
  run::command_io& io = ctx.io;
  const bool typed = !io.reads_from_file();
  // The flag is 2 only for input that does not come from a file, in phase 2 or 3; otherwise it is
  // 0.
  const int32_t display_flag = (io.phase_word == 2 || io.phase_word == 3) && typed ? 2 : 0;
  // Goes in as the first surface number and comes back as the last one made.
  int32_t last = first;
  int32_t status = 2;
  read_viewpoint_polygon_surfaces(ctx, state, last, redefinition, status);
  if (status != 0) return;
  for (int32_t s = first; s <= last; ++s) {
    surface_header_view header;
    surface_parameter_view parameters;
    if (!surface_header_of(ctx.ws, s, header) || !surface_parameters_of(ctx.ws, s, parameters)) return;
    // The surfaces share the parameters in ctx.current; just the own number changes from one to
    // the next, and it must be set before the words are copied.
    ctx.current.word(grid_word::own_number) = static_cast<float>(s);
    for (int w = 1; w <= surface_parameter_words; ++w) parameters.set_real(w, ctx.current.word(w));
    // Replaces the 0 the reader stored in this word.
    header.words[1] = display_flag;
  }
  // Called once after the whole range is complete, and not at all when no surface was made and
  // last is below first.
  if (display_flag == 2 && last >= first && state.services.show_new_surface) state.services.show_new_surface();
}

}  // namespace hf::geometry
