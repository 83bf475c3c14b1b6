// Viewpoint mesh reader: reads a Viewpoint node file and element file as the
// current part, made of shells. Every node line becomes a node of the model,
// numbered after the nodes before the part in the order of the lines; every
// quadrilateral becomes one shell and every other polygon of 3 to 14 nodes is
// cut into triangles; each group name of the element file has its own
// material, numbered after the materials of the run.
//
// Node file: one node a line, an identifier (integer) and x, y, z (reals);
// further tokens are not read, with a warning. An identifier given again
// names its later line, with a warning. Element file: one polygon a line, a
// group name (its first 8 characters count) and the identifiers of its 3 to
// 99 nodes in order round it. Tokens are separated by blanks, tabs and
// commas; a line of fewer than four tokens, or one whose numbers do not read,
// is skipped: a blank line in silence, any other with a warning that names its
// line and shows it (the first ten of a file; past ten, the count at the end
// of the file), and says the limit of a polygon of more than 99 nodes. A
// polygon that cannot be cut into triangles is skipped with the warning of
// its fault and its line, counted at the end of the file. A line of more
// than max_formatted_line_bytes characters is refused, as the command
// reader refuses it, with its line and file (file_name, when given), and
// the run ends, as on a read error.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "run/run_context.h"
#include "run/units/line_source.h"

namespace hf::io {

inline constexpr std::size_t max_viewpoint_polygon_nodes = 99;
inline constexpr std::size_t viewpoint_group_name_columns = 8;

// The tokens of a line: the runs of characters other than blanks, tabs and
// commas.
[[nodiscard]] std::vector<std::string_view> split_tokens(std::string_view line);
// An optional sign and 1 to 9 digits; false for anything else.
[[nodiscard]] bool token_to_integer(std::string_view token, int32_t& value);
// An integer or decimal number, with an optional exponent (E, e, D or d and
// an optional sign); false for anything else or a value beyond the reals.
[[nodiscard]] bool token_to_real(std::string_view token, float& value);

struct viewpoint_node_line {
  int32_t identifier = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  std::size_t tokens = 0;  // of the line; those past the fourth are not read
};
// False when the line is skipped.
[[nodiscard]] bool parse_viewpoint_node_line(std::string_view line, viewpoint_node_line& node);

struct viewpoint_element_line {
  std::string group;                 // at most 8 characters
  std::vector<int32_t> identifiers;  // 3 to 99
};
// False when the line is skipped: fewer than three or more than 99 nodes, or
// a node identifier that does not read.
[[nodiscard]] bool parse_viewpoint_element_line(std::string_view line, viewpoint_element_line& element);

// The nodes of the part read so far: coordinates by position (the node's
// line among the accepted lines, from 1) and the position of each
// identifier. A repeated identifier names its latest line.
struct viewpoint_nodes {
  std::vector<float> x, y, z;
  std::unordered_map<int32_t, int32_t> position_of;
};

// The group names in order of first appearance; the position of a name
// (from 1) is the local material of its polygons.
struct viewpoint_groups {
  std::vector<std::string> names;
  std::unordered_map<std::string, int32_t> position_of;
  // The position of the name, added when new.
  int32_t find_or_add(const std::string& name);
};

// Reads the node lines: stores each node and appends it, untransformed and
// without the coordinate exchange (tag 0), to the point buffer of the part
// (state word 16), raising node_count. A read error is reported and ends the
// run; false then, or when a point-file write failed.
[[nodiscard]] bool read_viewpoint_nodes(run::run_context& rc, run::line_source& in, viewpoint_nodes& nodes,
                                        std::string_view file_name = {});

// Reads the polygons and writes their shells: node numbers first_node +
// position, material first_material + group position. Word 11 of the first
// shell written by the reader is 1 (first_shell is cleared by it). A polygon
// naming an identifier the node file did not define is skipped with
// "Warning - polygon node not defined" and a line naming the node and the
// polygon's line (the first ten), and counted in a warning at the end of the
// file; one that cannot be cut into triangles
// with the warning of its fault. Shells raise shell_count,
// shell_record_count and face_count. False after a read or write error
// (reported, the run ended).
struct viewpoint_numbering {
  int32_t first_node = 0;
  int32_t first_material = 0;
  bool first_shell = true;
};
[[nodiscard]] bool read_viewpoint_polygons(run::run_context& rc, run::line_source& in, const viewpoint_nodes& nodes,
                                           viewpoint_groups& groups, viewpoint_numbering& numbering,
                                           std::string_view file_name = {});

enum class viewpoint_read_status {
  read,                 // both files read
  node_file_missing,    // nothing written (the open failure reported)
  element_file_missing, // the nodes stay written (the open failure reported)
  failed,               // a read or write error ended the run
};

// read_viewpoint_part(node file, element file)
//
// Opens the node file, then the element file, on unit 55 (from the file
// store when it holds the name) and reads the part; at the end adds the
// number of group names to highest_material. The points of the last buffer
// are left for the caller to flush.
[[nodiscard]] viewpoint_read_status read_viewpoint_part(run::run_context& rc, const std::string& node_file,
                                                        const std::string& element_file);

}  // namespace hf::io
