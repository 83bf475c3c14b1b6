// Viewpoint mesh reader: tokens and lines of the two files, the nodes, and the
// polygons with their triangulation into shells.
#include "io/mesh_readers/viewpoint_part_reader.h"

#include <algorithm>
#include <bit>
#include <string>

#include "geometry/surfaces/data_file_source.h"
#include "geometry/surfaces/polygon_triangulation.h"
#include "run/messages/end_of_run.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/text/number_text.h"
#include "run/text/text_numbers.h"
#include "run/work_space/material_records.h"
#include "run/text/text_utilities.h"

namespace hf::io {
namespace {

// Nine digits keep the value at 999,999,999 or less, below the int32_t limit of 2,147,483,647, so
// the sum in token_to_integer cannot overflow. A tenth digit could pass that limit.
constexpr int32_t max_integer_digits = 9;
bool is_separator(char c) { return c == ' ' || c == ',' || c == '\t'; }

using triangle = std::array<int32_t, 3>;

// The corners of the polygon in the plane of frame f.
void project(const geometry::polygon_corners& corners, const geometry::polygon_frame& f,
             std::vector<geometry::uv_point>& uv) {
  // The caller projects into the same vector for each plane it tries, so the points of the plane
  // before must go first.
  uv.clear();
  for (const int32_t v : corners.idx) {
    // Positions count from 1 and the coordinate arrays from 0.
    const auto i = static_cast<std::size_t>(v - 1);
    const float x = corners.x[i], y = corners.y[i], z = corners.z[i];
    // Two dot products with the frame's axes a and b. No origin is subtracted, which only shifts
    // the whole outline and changes no angle or crossing.
    uv.push_back({x * f.a[0] + y * f.a[1] + z * f.a[2], x * f.b[0] + y * f.b[1] + z * f.b[2]});
  }
}

// The lines of a file a reader skips or reads with a fault: each told with
// its line number while there have been at most ten, all counted.
constexpr int32_t max_told_lines = 10;
// One object serves one kind of fault in one file, so each kind has its own ten told lines and its
// own total.
struct told_lines {
  int32_t count = 0;

  // True while the line is to be told.
  bool count_one() {
    // The count stops at INT32_MAX instead of overflowing, which for a signed integer is
    // undefined.
    if (count < INT32_MAX) ++count;
    // The raised count is compared: the tenth call still returns true, the eleventh false.
    return count <= max_told_lines;
  }
  // The line told skipped, with the reason when one is given.
  void tell(run::command_io& io, int64_t line_number, std::string_view what, std::string_view line,
            std::string_view reason = {}) {
    // The line is counted here, so a caller of tell must not call count_one for it as well.
    if (!count_one()) return;
    run::write_message(io, " warning - Viewpoint " + std::string(what) + " line" + run::format_integer(line_number, 8) +
                               " skipped:" + (reason.empty() ? "" : " " + std::string(reason)));
    show_line(io, line);
  }
  // The line as the file has it, cut to the width of a message line.
  static void show_line(run::command_io& io, std::string_view line) {
    constexpr std::size_t shown_columns = 66;
    // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the text is
    // empty rather than out of range.
    std::string_view text = line.substr(0, line.find_last_not_of(' ') + 1);
    std::string shown(text.substr(0, shown_columns));
    if (text.size() > shown_columns) shown += " ...";
    run::write_message(io, "           " + shown);
  }
};

// The triangles (positions in the polygon, from 1) of a polygon of three or
// five and more corners given by node positions; empty after the warning of
// its fault, which names the polygon's line (the first ten of the file).
std::vector<triangle> triangulate(run::command_io& io, const viewpoint_nodes& nodes,
                                  const std::vector<int32_t>& positions, int64_t line_number, told_lines& faults) {
  std::vector<triangle> triangles;
  // The two messages of a fault count as one. Past ten faults nothing is written, but the count
  // goes on for the total that read_viewpoint_polygons gives.
  const auto fault = [&](std::string_view warning) {
    if (!faults.count_one()) return;
    run::write_message(io, warning);
    run::write_message(io, "          the polygon of " + std::to_string(positions.size()) + " nodes at line " +
                               std::to_string(line_number));
  };
  const geometry::polygon_corners corners{nodes.x, nodes.y, nodes.z, positions};
  geometry::polygon_frame frame;
  if (!geometry::polygon_plane_frame(corners, frame)) {
    fault("Warning - polygon too distorted");
    return triangles;
  }
  std::vector<geometry::uv_point> uv;
  project(corners, frame, uv);
  // Only this flag of the turning-angle test is used; the angle it returns is dropped. The flag
  // decides whether the projected outline can be cut.
  bool winds_once = false;
  (void)geometry::polygon_turning_angle(uv, winds_once);
  // A plane that shows the polygon folded: try the plane of each corner.
  for (int32_t k = 1; !winds_once && k <= static_cast<int32_t>(positions.size()); ++k) {
    if (!geometry::polygon_corner_frame(k, corners, frame)) continue;
    // uv is overwritten on each try, so when the loop stops on a good plane it holds the
    // projection that triangulate_polygon_2d must cut.
    project(corners, frame, uv);
    (void)geometry::polygon_turning_angle(uv, winds_once);
  }
  // Reached with false only after the polygon's plane and the plane of each corner that gave one
  // have failed.
  if (!winds_once) {
    fault("Warning - polygon probably self-intersecting");
    return triangles;
  }
  if (!geometry::triangulate_polygon_2d(uv, triangles)) {
    fault("Warning - polygon cannot be triangulated");
    // Whatever the failed cut left is dropped, so the caller writes either the whole polygon or
    // nothing of it.
    triangles.clear();
  }
  return triangles;
}

// Appends one shell record and raises the three counts with it. A quadrilateral passes four
// corners; a triangle passes its third corner twice.
int write_shell(run::run_context& rc, const std::array<int32_t, 4>& corners, int32_t material,
                viewpoint_numbering& numbering) {
  // The braces zero the record, so the words not set below are 0.
  run::shell_record record{};
  for (std::size_t c = 0; c < 4; ++c) record[c] = corners[c];
  record[4] = material;
  record[10] = numbering.first_shell ? 1 : 0;
  // numbering is the caller's object, so the cleared flag holds for all later shells of the part,
  // across polygons.
  numbering.first_shell = false;
  rc.counts.shell_count += 1;
  rc.counts.shell_record_count += 1;
  rc.counts.face_count += 1;
  return rc.scratch.shells.append(record);
}

// A file being read: which of the two it is, and its name ("" unknown).
struct viewpoint_file {
  std::string_view kind;  // "node" or "element"
  std::string_view name;
};

// The next line (line_number raised); false at the end of the file or after a
// read error, which is reported and ends the run (failed set). A line without
// an end within max_formatted_line_bytes is no line of a Viewpoint file: it is
// said so, as the command reader says it, with its line and file.
bool next_line(run::run_context& rc, run::line_source& in, const viewpoint_file& file, std::string& line,
               int64_t& line_number, bool& failed) {
  const int status = in.next(line);
  // failed stays as it was, which is how callers tell the end of the file from an error once the
  // loop is over.
  if (status == run::io_end_of_file) return false;
  // Raised before the error checks, so the message on an overlong line names that line and not the
  // one before it.
  ++line_number;
  // Tested before the general check below, which would otherwise report an overlong line as a
  // plain read error.
  if (status == run::io_line_too_long) {
    run::write_message(rc.io, " error - line of more than " + std::to_string(run::max_formatted_line_bytes) +
                                  " characters: not a Viewpoint " + std::string(file.kind) + " file");
    run::write_message(rc.io, "           line " + std::to_string(line_number) +
                                  (file.name.empty() ? std::string() : " of " + std::string(file.name)));
    run::end_run(rc.io, run::end_error);
    failed = true;
    return false;
  }
  if (status != run::io_ok) {
    run::report_read_error(rc.io, geometry::data_file_source::unit, status, run::end_run_after_report);
    failed = true;
    return false;
  }
  return true;
}

// Commas are separators, so a line of nothing but commas and blanks counts as blank too and is
// passed over in silence.
bool is_blank_line(std::string_view line) { return split_tokens(line).empty(); }

}  // namespace

// The tokens are views into the characters of line and hold only while that text is unchanged;
// parse_viewpoint_element_line copies the group name for this reason. Separators in a row count as
// one: "7,,1.0" gives "7" and "1.0", so an empty field is not kept and later values move up.
std::vector<std::string_view> split_tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && is_separator(line[at])) ++at;
    if (at >= line.size()) break;
    const std::size_t start = at;
    while (at < line.size() && !is_separator(line[at])) ++at;
    tokens.push_back(line.substr(start, at - start));
  }
  return tokens;
}

bool token_to_integer(std::string_view token, int32_t& value) {
  const std::size_t sign = !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
  const std::size_t digits = token.size() - sign;
  // No digits refuses the empty token and a lone sign.
  if (digits == 0 || digits > static_cast<std::size_t>(max_integer_digits) ||
      !std::all_of(token.begin() + static_cast<std::ptrdiff_t>(sign), token.end(), run::is_digit)) {
    return false;
  }
  int32_t v = 0;
  // For "-42" v goes 0, 4, 42, and the sign is applied afterwards.
  for (std::size_t i = sign; i < token.size(); ++i) v = 10 * v + (token[i] - '0');
  value = sign == 1 && token[0] == '-' ? -v : v;
  return true;
}

bool token_to_real(std::string_view token, float& value) {
  // The mantissa needs a digit: "." and "e5" are not numbers here.
  const std::size_t exponent = token.find_first_of("eEdD");
  // Without an exponent letter the position is npos and the mantissa is the whole token. "1.5e3"
  // splits into "1.5" and "3".
  const std::string_view mantissa = token.substr(0, exponent);
  if (std::none_of(mantissa.begin(), mantissa.end(), run::is_digit)) return false;
  if (exponent != std::string_view::npos) {
    const std::string_view e = token.substr(exponent + 1);
    // Refuses an exponent without digits, such as "1e" or "1e+".
    if (std::none_of(e.begin(), e.end(), run::is_digit)) return false;
  }
  const std::string text(token);
  // The tests above only look for digits; the form of the whole token is judged here and by the
  // decoding below. value is set only when both accept it.
  if (run::classify_number_text(text, static_cast<int>(text.size())) == run::number_class_none) return false;
  run::number_value v;
  if (run::decode_number_by_kind(text, static_cast<int>(text.size()), run::number_kind_real, v) != 0) return false;
  value = v.real;
  return true;
}

bool parse_viewpoint_node_line(std::string_view line, viewpoint_node_line& node) {
  const std::vector<std::string_view> t = split_tokens(line);
  viewpoint_node_line read;
  // The token count is tested first, since the reads of t[0] to t[3] depend on it. Values go into
  // a local, so node is unchanged when the line is refused.
  if (t.size() < 4 || !token_to_integer(t[0], read.identifier) || !token_to_real(t[1], read.x) ||
      !token_to_real(t[2], read.y) || !token_to_real(t[3], read.z)) {
    return false;
  }
  read.tokens = t.size();
  node = read;
  return true;
}

bool parse_viewpoint_element_line(std::string_view line, viewpoint_element_line& element) {
  const std::vector<std::string_view> t = split_tokens(line);
  // The first test also keeps t.size() - 1 from wrapping on an empty line. Lines of 4 to 100
  // tokens pass, the group name being one of them.
  if (t.size() < 4 || t.size() - 1 > max_viewpoint_polygon_nodes) return false;
  viewpoint_element_line read;
  // Longer names that agree in the first 8 characters become one group: "leftfront1" and
  // "leftfront2" both read as "leftfron" and share a material.
  read.group = std::string(t[0].substr(0, viewpoint_group_name_columns));
  for (std::size_t k = 1; k < t.size(); ++k) {
    int32_t id = 0;
    // One identifier that does not read refuses the whole polygon; it is not made with fewer
    // corners.
    if (!token_to_integer(t[k], id)) return false;
    read.identifiers.push_back(id);
  }
  element = std::move(read);
  return true;
}

int32_t viewpoint_groups::find_or_add(const std::string& name) {
  // try_emplace leaves a known name's entry alone, so its position never changes. A new name gets
  // names.size() + 1, which is its place in names once pushed: 1 for the first, 2 for the second.
  const auto [it, added] = position_of.try_emplace(name, static_cast<int32_t>(names.size()) + 1);
  if (added) names.push_back(name);
  return it->second;
}

bool read_viewpoint_nodes(run::run_context& rc, run::line_source& in, viewpoint_nodes& nodes,
                          std::string_view file_name) {
  const int32_t part = rc.state.get_state_word(run::state_word::parts_started);
  std::string line;
  bool failed = false;
  int64_t line_number = 0;
  told_lines skipped, overlong, repeated;
  std::vector<int64_t> line_of_position;  // the file line of each stored node
  while (next_line(rc, in, {"node", file_name}, line, line_number, failed)) {
    viewpoint_node_line node;
    if (!parse_viewpoint_node_line(line, node)) {
      if (!is_blank_line(line)) skipped.tell(rc.io, line_number, "node", line);
      continue;
    }
    if (node.tokens > 4 && overlong.count_one()) {
      run::write_message(rc.io, " warning - Viewpoint node line" + run::format_integer(line_number, 8) +
                                    ": values past the fourth not read:");
      told_lines::show_line(rc.io, line);
    }
    // The coordinates are stored before the identifier is entered, so that x.size() is already
    // this node's position, counted from 1.
    nodes.x.push_back(node.x);
    nodes.y.push_back(node.y);
    nodes.z.push_back(node.z);
    line_of_position.push_back(line_number);
    const auto [named, added] = nodes.position_of.try_emplace(node.identifier, static_cast<int32_t>(nodes.x.size()));
    if (!added) {
      if (repeated.count_one()) {
        run::write_message(rc.io, " warning - Viewpoint node " + std::to_string(node.identifier) +
                                      " given again at line " + std::to_string(line_number) + ":");
        // Uses the old position in the map, so it must come before the map is changed below.
        run::write_message(rc.io, "           its polygons use this line, not line " +
                                      std::to_string(line_of_position[static_cast<std::size_t>(named->second - 1)]));
      }
      // If identifier 7 stands at positions 2 and 5, polygons use 5. The node at position 2 stays
      // in the model, which keeps the numbers of the later nodes in step with their positions.
      named->second = static_cast<int32_t>(nodes.x.size());
    }
    rc.counts.node_count += 1;
    if (run::append_buffered_point(rc, node.x, node.y, node.z, 0, rc.ws.array(run::ws_slot::part_values), part) !=
        run::io_ok) {
      return false;  // reported, the run ended
    }
  }
  if (failed) return false;
  // Up to ten lines were each told already, so a total is written only when some were not.
  if (skipped.count > max_told_lines) {
    run::write_message(rc.io, " warning - Viewpoint node lines skipped:" + run::format_integer(skipped.count, 8));
  }
  if (overlong.count > max_told_lines) {
    run::write_message(rc.io, " warning - Viewpoint node lines with values past the fourth:" +
                                  run::format_integer(overlong.count, 8));
  }
  if (repeated.count > max_told_lines) {
    run::write_message(rc.io, " warning - Viewpoint node identifiers given again:" +
                                  run::format_integer(repeated.count, 8));
  }
  return true;
}

bool read_viewpoint_polygons(run::run_context& rc, run::line_source& in, const viewpoint_nodes& nodes,
                             viewpoint_groups& groups, viewpoint_numbering& numbering, std::string_view file_name) {
  std::string line;
  bool failed = false;
  std::vector<int32_t> positions;
  int64_t line_number = 0;
  told_lines skipped, not_cut;
  int32_t undefined = 0;
  while (next_line(rc, in, {"element", file_name}, line, line_number, failed)) {
    viewpoint_element_line element;
    if (!parse_viewpoint_element_line(line, element)) {
      // Fewer than three nodes, more than the limit, or a node identifier
      // that does not read; only the limit is not seen in the line itself.
      const std::size_t tokens = split_tokens(line).size();
      // The group name is one token, so 100 tokens are 99 nodes and pass, while 101 tokens are 100
      // nodes and get the reason with the warning.
      if (tokens > max_viewpoint_polygon_nodes + 1) {
        skipped.tell(rc.io, line_number, "element", line,
                     std::to_string(tokens - 1) + " nodes, at most " + std::to_string(max_viewpoint_polygon_nodes));
      } else if (tokens > 0) {
        skipped.tell(rc.io, line_number, "element", line);
      }
      continue;
    }
    // Checked before find_or_add, which would enter the name. Known groups go on at the limit; a
    // refused one is not remembered, so its next polygon is warned of again. The sum is made in 64
    // bits so that it cannot overflow.
    if (!groups.position_of.contains(element.group) &&
        int64_t{numbering.first_material} + static_cast<int64_t>(groups.names.size()) + 1 > run::max_material_number) {
      run::write_message(rc.io, "Warning - too many polygon groups");
      continue;
    }
    // The group is entered before the nodes are looked up, so a group whose polygons are all
    // skipped still takes a material number.
    const int32_t material = numbering.first_material + groups.find_or_add(element.group);
    positions.clear();
    for (const int32_t id : element.identifiers) {
      const auto found = nodes.position_of.find(id);
      // Stopping at the first undefined node leaves positions.size() as its index: for identifiers
      // 5, 9, 12 with 9 undefined the size is 1, and identifiers[1] is the 9 named in the warning.
      if (found == nodes.position_of.end()) break;
      positions.push_back(found->second);
    }
    if (positions.size() != element.identifiers.size()) {
      if (undefined < INT32_MAX) ++undefined;
      if (undefined <= max_told_lines) {
        run::write_message(rc.io, "Warning - polygon node not defined");
        run::write_message(rc.io, "          node " + std::to_string(element.identifiers[positions.size()]) +
                                      " of the polygon at line " + std::to_string(line_number));
      }
      continue;
    }
    // Takes a corner of the polygon counted from 1, as triangulate gives them, and returns its
    // model node number: with first_node 100, a corner at position 3 is node 103.
    const auto node = [&](int32_t k) { return numbering.first_node + positions[static_cast<std::size_t>(k - 1)]; };
    // Four corners are written as they stand, in file order, without the plane and folding tests
    // of triangulate. Polygons of three nodes do go through them.
    if (positions.size() == 4) {
      if (write_shell(rc, {node(1), node(2), node(3), node(4)}, material, numbering) != run::io_ok) return false;
      continue;
    }
    // A polygon with a fault gives an empty list, so no shell is written and reading goes on with
    // the next line.
    for (const triangle& t : triangulate(rc.io, nodes, positions, line_number, not_cut)) {
      if (write_shell(rc, {node(t[0]), node(t[1]), node(t[2]), node(t[2])}, material, numbering) != run::io_ok) {
        return false;
      }
    }
  }
  if (failed) return false;
  if (skipped.count > max_told_lines) {
    run::write_message(rc.io, " warning - Viewpoint element lines skipped:" + run::format_integer(skipped.count, 8));
  }
  // Unlike the skipped lines above, this total is written from the first such polygon on.
  if (undefined > 0) {
    run::write_message(rc.io, " warning - Viewpoint polygons on undefined nodes skipped:" +
                                  run::format_integer(undefined, 8));
  }
  if (not_cut.count > 0) {
    run::write_message(rc.io, " warning - Viewpoint polygons not cut into triangles skipped:" +
                                  run::format_integer(not_cut.count, 8));
  }
  return true;
}

viewpoint_read_status read_viewpoint_part(run::run_context& rc, const std::string& node_file,
                                          const std::string& element_file) {
  run::command_io& io = rc.io;
  viewpoint_nodes nodes;
  // Taken before any node is read, because read_viewpoint_nodes raises node_count. With 100 nodes
  // in the model the part's first node is 101; taken later, the base would already include the
  // part's own nodes.
  viewpoint_numbering numbering{.first_node = rc.counts.node_count, .first_material = rc.counts.highest_material};
  {
    // The inner block ends the life of this source and its line reader before the element file is
    // opened, as both files are read on the same unit.
    const geometry::data_file_source file(io.units, node_file);
    if (!file.is_open()) {
      run::write_message(io, " error - cannot open Viewpoint data file");
      run::write_open_failure(io, node_file, file.status());
      run::report_input_error(io);
      return viewpoint_read_status::node_file_missing;
    }
    run::unit_lines in(io.units, geometry::data_file_source::unit, run::max_formatted_line_bytes);
    if (!read_viewpoint_nodes(rc, in, nodes, node_file)) return viewpoint_read_status::failed;
  }
  // Starts empty for each part, so a group name met in an earlier part gets a new material here.
  viewpoint_groups groups;
  {
    const geometry::data_file_source file(io.units, element_file);
    if (!file.is_open()) {
      run::write_message(io, " error - cannot open Viewpoint data file");
      run::write_open_failure(io, element_file, file.status());
      run::report_input_error(io);
      return viewpoint_read_status::element_file_missing;
    }
    run::unit_lines in(io.units, geometry::data_file_source::unit, run::max_formatted_line_bytes);
    if (!read_viewpoint_polygons(rc, in, nodes, groups, numbering, element_file)) {
      return viewpoint_read_status::failed;
    }
  }
  // Raised only once both files are read. Until then first_material + position gives the numbers,
  // and a part that fails leaves highest_material as it was.
  rc.counts.highest_material += static_cast<int32_t>(groups.names.size());
  return viewpoint_read_status::read;
}

}  // namespace hf::io
