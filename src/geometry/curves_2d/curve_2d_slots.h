// The work-space arrays that the 2D curve subsystem reads and writes, each
// named once here.
#pragma once

namespace hf::geometry {

inline constexpr int ws_2d_curve_data = 10;                // the point pool: pairs of reals (x, z)
inline constexpr int ws_2d_curve_headers = 130;            // curve2d_record: 5 words a curve
inline constexpr int ws_nodal_distribution_headers = 54;   // nodal_distribution_record: 5 words a function
inline constexpr int ws_nodal_distribution_data = 55;      // the pairs (x, f) of every function
inline constexpr int ws_surface_parameters = 12;           // surface_parameter_record: 20 reals a surface
inline constexpr int ws_surface_table = 13;                // surface_header_record: 5 words a surface
inline constexpr int ws_surface_index = 46;                // holds the revolved_surface_blocks

}  // namespace hf::geometry
