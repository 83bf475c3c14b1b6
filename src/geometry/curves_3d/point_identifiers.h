// Point identifiers of curves and surfaces: n.i is point i of 3D curve n,
// n.i.j the point (i, j) of surface n (a grid point; on a polygon surface,
// types 24 and 61, corner j of polygon i; on a trimmed surface, types 27 and
// 28, a grid point or, for i above the grid's NI, corner j of trimming
// triangle i - NI). An index 0 stands for the last of its range.
//
// Stored data of surface n: header word 3 gives the position p, data word w
// is element p + w of ws_slot::surface_index (counts are reals, read by
// adding 0.5 and truncating); the layouts of the grid, polygon and trimmed
// data are those of the point readers (part/region_commands/point_identifiers.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

enum class point_identifier_kind : int32_t { rejected = 0, curve_point = 1, surface_point = 2 };

// A parsed identifier; first and second are the resolved indices (second
// only for a surface point).
struct point_identifier {
  int32_t number = 0;
  int32_t first = 0;
  int32_t second = 0;
  point_identifier_kind kind = point_identifier_kind::rejected;
};

// Parses and validates the identifier (one word of at most 80 characters)
// against the 3D curve table and the surfaces 1 to surface_count, replacing
// a 0 index by the last of its range. A rejected identifier gets its message
// and an input error (kind rejected); a surface whose data position is
// negative is refused as a surface that does not exist.
point_identifier_kind parse_point_identifier(run::command_io& io, const run::work_space& ws, int32_t surface_count,
                                             std::string_view text, point_identifier& id);

// The coordinates of a validated identifier; false (point unchanged) when
// its data lie outside the stored arrays.
[[nodiscard]] bool identified_point(const run::work_space& ws, const point_identifier& id,
                                    std::array<float, 3>& point);

}  // namespace hf::geometry
