// Viewpoint polygon surfaces: the node file and the element file read and
// checked, coincident nodes merged, polygons of more than four corners cut
// into triangles, and one facet surface stored per polygon group (vpsd).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/surfaces/surface_definition.h"
#include "run/units/line_source.h"

namespace hf::geometry {

// Nodes as read: numbers 1 .. N; a number never given is undefined (its
// coordinates the fill value).
inline constexpr float viewpoint_undefined_node = -3.16e18f;
struct viewpoint_nodes {
  std::vector<float> x, y, z;
  // A node number given again (the later line is kept): the first ten as
  // (number, line, earlier line), and the count of all.
  struct repeat {
    int64_t number = 0, line = 0, earlier_line = 0;
  };
  std::vector<repeat> repeats;
  int64_t repeat_count = 0;
  bool defined(std::size_t k) const { return x[k] != viewpoint_undefined_node; }
};

enum class node_file_error {
  none,
  field_count,  // not exactly four fields
  missing,      // an empty field
  invalid,      // not a number, a field over 24 characters, a node below 1
  too_large,    // a node number the work space cannot hold
};

// Reads a node file; line is the line of the error. max_nodes bounds the
// highest node number. A line that cannot be read is invalid.
[[nodiscard]] node_file_error read_viewpoint_node_file(run::line_source& in, int64_t max_nodes, viewpoint_nodes& nodes,
                                                       int64_t& line);

// A stored polygon: its group (from 0) and four merged points (from 1), a
// triangle repeating its third.
struct viewpoint_polygon {
  int32_t group = 0;
  std::array<int32_t, 4> points{};
};

// The polygons of the element file, the group names in order of first
// appearance, and what stopped the reading (a written message).
struct viewpoint_elements {
  std::vector<viewpoint_polygon> polygons;
  std::vector<std::string> groups;
};

// Reads an element file against the nodes and their merged points (0 for an
// undefined node). Warnings of dropped polygons are written as they are met;
// false when an error ended the reading (written and reported).
[[nodiscard]] bool read_viewpoint_element_file(run::command_io& io, run::line_source& in, const viewpoint_nodes& nodes,
                                               const std::vector<int32_t>& merged, viewpoint_elements& out);

// read_viewpoint_polygon_surfaces(n, redefinition, status): n in, the first
// surface number; out, the last one made (status 0). status: 0 read, -2 a
// file could not be opened, 2 the input ended, a transformation failed or a
// file held an error.
void read_viewpoint_polygon_surfaces(surface_reader_context& ctx, surface_definition_state& state, int32_t& n,
                                     int32_t& redefinition, int32_t& status);

// vpsd's creator: the reader from surface first on, then every surface made
// gets its parameter words (its own number in word 4) and the display flag.
void define_viewpoint_surfaces(surface_reader_context& ctx, surface_definition_state& state, int32_t first,
                               int32_t& redefinition);

}  // namespace hf::geometry
