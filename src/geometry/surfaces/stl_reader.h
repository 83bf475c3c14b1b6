// STL files as facet surfaces: the text and binary readers, the merge of
// coincident vertices into shared points, and the sd types stl and bstl.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "geometry/surfaces/facet_surface_block.h"
#include "geometry/surfaces/surface_definition.h"
#include "run/units/unit_files.h"

namespace hf::geometry {

// Three vertices a facet, as read.
struct stl_vertices {
  std::vector<float> x, y, z;
};

enum class stl_read_status {
  done,
  no_endsolid,    // text: the file ended inside the solid; what was read is kept
  cannot_open,
  text_format,    // line holds the line number
  binary_format,
};

// Both forms read the file of that name, the file store's copy first,
// through the opener of command files: a device is never read, a FIFO is.
// When the file cannot be opened, open_status (when given) receives why.

// Reads the text form (line 1 ignored; per facet a "facet" line, a line not
// examined, three vertex lines, two lines not examined; "endsolid" or the
// end of the file ends it). Carriage returns and tabs count as blanks; 128
// columns a line are read, and a line of more than max_formatted_line_bytes
// is a format error.
[[nodiscard]] stl_read_status read_stl_text(run::unit_files& units, const std::string& name, stl_vertices& v,
                                            int64_t& line, int* open_status = nullptr);

// Reads the binary form: 80 header bytes, the 32-bit triangle count, then
// 50 bytes a triangle. The count must match the records the file holds
// (fewer than 50 bytes after them are ignored); the vertices grow as the
// records are read, so a count alone claims nothing.
[[nodiscard]] stl_read_status read_stl_binary(run::unit_files& units, const std::string& name, stl_vertices& v,
                                              int* open_status = nullptr);

// Joins each vertex to the nearest earlier point within tolerance times the
// diagonal of the vertices' box (extents enlarged by 0.2 %), but never
// beyond largest_reach, measured to the point's first vertex; points are
// numbered in order of first appearance. Returns map (vertex -> point, from
// 1) and fills the point columns.
[[nodiscard]] std::vector<int32_t> merge_stl_vertices(
    const stl_vertices& v, float tolerance, facet_mesh& mesh,
    double largest_reach = std::numeric_limits<double>::infinity());

// The largest merge distance of the facets' vertices (three a facet): a
// hundredth of their median edge. One stray facet far away widens the box,
// and with it the merge distance, until whole parts of the surface would
// collapse into single points; the median edge keeps the size of the
// surface's own facets.
[[nodiscard]] double stl_merge_reach_cap(const stl_vertices& v);

// sd n stl|bstl  file  transformation
void read_sd_stl(surface_reader_context& ctx, surface_reader_call& call);

}  // namespace hf::geometry
