// Edge file: point lists in fixed columns, each behind a header that scales,
// shifts, swaps, mirrors or converts its points from polar form. The edgefile
// command opens the file on unit 33; rln, rlns and rseg read it here.
//
// edge_header_record: n (I5: points that follow; negative: listed from the
// edge's last point; 0: skipped), kind (I5: 1 (z, x), 2 (angle, radius),
// else (x, z)), mirror (I5: 1 mirror in z = c, 2 append the mirror image),
// then F10 s (scale, 0 means 1), dz, c, dx.
// edge_point_record: two F10 values.
#pragma once

#include "geometry/curves_2d/curve_2d_store.h"
#include "run/run_context.h"

namespace hf::geometry {

inline constexpr int32_t edge_file_unit_number = 33;

// rln (all false, append false): the next edge as a new curve; rlns (all
// true): every remaining edge, each a new curve; rseg (append true): the next
// edge appended to the current curve. Reports its own errors, which are
// counted while the run goes on; an edge that fails to read is not stored.
void read_edge_file(run::run_context& rc, curve_2d_store& store, bool all_edges, bool append);

}  // namespace hf::geometry
