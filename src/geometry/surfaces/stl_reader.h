// STL files as facet surfaces: the text and binary readers, the merge of
// coincident vertices into shared points, and the sd types stl and bstl.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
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
  text_not_finite,    // a text vertex coordinate is inf, nan or beyond the 32-bit range; line as for text_format
  binary_format,
  binary_not_finite,  // a binary vertex coordinate is not a finite number
};

// The first vertex coordinate that is not a finite number.
struct stl_bad_coordinate {
  int64_t facet = 0;  // from 1
  int corner = 0;     // 1 to 3
  int axis = 0;       // 0 x, 1 y, 2 z
  float value = 0.0f;  // binary: as read
  std::string field;   // text: the field as written (its letters folded to lower case)
};

// Both forms read a coordinate of magnitude below the smallest normal float
// (1.17549E-38) as 0: the text form reads every exponent below -38 so, and
// a facet a few units of the last subnormal place across is no surface.
inline constexpr float smallest_stl_coordinate = std::numeric_limits<float>::min();

// Both forms read the file of that name, the file store's copy first,
// through the opener of command files: a device is never read, a FIFO is.
// When the file cannot be opened, open_status (when given) receives why.

// Reads the text form (line 1 ignored; per facet a "facet" line, a line not
// examined, three vertex lines, two lines not examined; "endsolid" or the
// end of the file ends it). Carriage returns and tabs count as blanks; 128
// columns a line are read, and a line of more than max_formatted_line_bytes
// is a format error. A vertex coordinate that names no finite number (inf,
// nan) or lies beyond the 32-bit range ends the read (text_not_finite; bad,
// when given, receives where it is).
[[nodiscard]] stl_read_status read_stl_text(run::unit_files& units, const std::string& name, stl_vertices& v,
                                            int64_t& line, int* open_status = nullptr,
                                            stl_bad_coordinate* bad = nullptr);

// Reads the binary form: 80 header bytes, the 32-bit triangle count, then
// 50 bytes a triangle. The count must match the records the file holds
// (fewer than 50 bytes after them are ignored); the vertices grow as the
// records are read, so a count alone claims nothing. A coordinate that is
// not a finite number ends the read (binary_not_finite; bad, when given,
// receives where it is).
[[nodiscard]] stl_read_status read_stl_binary(run::unit_files& units, const std::string& name, stl_vertices& v,
                                              int* open_status = nullptr, stl_bad_coordinate* bad = nullptr);

// Joins each vertex to the nearest earlier point within tolerance times the
// diagonal, measured to the point's first vertex; points are numbered in
// order of first appearance. Without a diagonal, that of the vertices' box
// (extents enlarged by 0.2 %). Returns map (vertex -> point, from 1) and
// fills the point columns.
[[nodiscard]] std::vector<int32_t> merge_stl_vertices(const stl_vertices& v, float tolerance, facet_mesh& mesh,
                                                      std::optional<double> diagonal = std::nullopt);

// The diagonal of the box of the vertices (three a facet) of the facets that
// are not far (find_far_facets), extents enlarged by 0.2 %; with no far
// facet, that of all vertices. When the merge distance, tolerance times the
// diagonal, would reach across an edge of more than a 64th of the facets,
// the far facets are sought again about the largest group of facets joined
// through equal vertices, so that far facets that outnumber the surface's
// own are found too.
[[nodiscard]] double stl_merge_diagonal(const stl_vertices& v, float tolerance);

// sd n stl|bstl  file  transformation
void read_sd_stl(surface_reader_context& ctx, surface_reader_call& call);

}  // namespace hf::geometry
