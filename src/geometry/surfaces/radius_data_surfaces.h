// Radius data files (vaz, jplm): heights over a polar grid of radii and
// angles ("RADIAL GRAPH") or over a rectangular grid ("LINEAR GRAPH"), read
// into point planes and cut into pieces at undefined rows; each piece becomes
// a point-grid surface, several pieces a surface list of them.
#pragma once

#include <cstdint>
#include <vector>

#include "run/units/line_source.h"

namespace hf::geometry {

struct radius_data {
  bool radial = false;
  bool colour = false;
  int32_t n = 0;  // values a row
  int32_t m = 0;  // rows, the closing row of a full circle included
  float first_low = 0, first_high = 0;    // the first and last value of the first line, ordered
  float row_low = 0, row_high = 0;        // defined row values (degrees for radial rows)
  float height_low = 0, height_high = 0;  // heights of the defined rows
  std::vector<float> x, y, z;             // m n each: value j of row i at i n + j (from 0)
  std::vector<float> first_line;          // radii (radial) or x positions (linear)
  std::vector<bool> defined;              // per row
};

enum class radius_read_status {
  done,
  cannot_open,     // no text at all
  invalid_format,  // graph kind, colour flag or dimensions
  radii_short,     // fewer than n values in the first line
  row_short,       // a row value or a height missing: bad_line = row + 3
  too_large,       // the planes would not fit max_points
};

// Reads and converts a radius data file. Radial rows are turned into x and
// y from the radii and the row angle; a full circle (rows spanning at least
// 359.89 degrees from a defined first row) gets a closing row repeating the
// first. A line that cannot be read (none within the line bound) ends the
// file there.
radius_read_status read_radius_data(run::line_source& in, int64_t max_points, radius_data& data, int32_t& bad_line);

// The runs of two or more consecutive defined rows: first and last row
// (from 0) of each.
struct row_run {
  int32_t first = 0, last = 0;
};
std::vector<row_run> radius_data_pieces(const radius_data& data);

// The tail of a radial piece: the n radii measured on its first row, then
// the polar angle (radians, increasing by whole turns) of each row's first
// point.
std::vector<float> radial_grid_parameters(const radius_data& data, const row_run& piece);

}  // namespace hf::geometry
