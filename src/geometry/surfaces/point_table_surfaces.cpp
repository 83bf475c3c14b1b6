// Point-table surfaces (mesh): rows x columns points typed in column by
// column, then a transformation; the table becomes a bucketed grid whose
// rows are the table's columns.
#include <algorithm>

#include "geometry/surfaces/surface_definition.h"
#include "run/input/prompted_readers.h"

namespace hf::geometry {
namespace {

// Words a table of p points needs at least: the record's points and header,
// a cell table of at most p cells and an entry for every point.
constexpr int64_t words_per_table_point = 5;
constexpr int64_t max_table_points = 100'000'000;

bool work_space_can_hold(const run::work_space& ws, int64_t points) {
  return points <= max_table_points && ws.has_room_for(words_per_table_point * points + 64);
}

}  // namespace

// A count below 1 or a table the work space cannot hold is refused (an input
// error) before any point is asked; the table takes memory only as its
// points arrive.
void read_sd_mesh(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  ctx.current.set_type(surface_type::mesh);
  int32_t rows = 0, columns = 0;
  if (!run::read_integer_value(ctx.io, " number of rows in the table:", rows)) return;
  if (!run::read_integer_value(ctx.io, " number of columns in the table:", columns)) return;
  if (rows < 1 || columns < 1) {
    refuse_surface(ctx, call, " error - numbers of rows and columns must be at least 1",
                   reader_status::out_of_range);
    return;
  }
  const int64_t points = int64_t{rows} * columns;
  if (!work_space_can_hold(ctx.ws, points)) {
    refuse_surface(ctx, call, " error - point table is too large for the work space", reader_status::out_of_range);
    return;
  }
  // The table grows as its points are read: the counts alone claim nothing.
  surface_grid_points grid;
  for (int64_t k = 0; k < points; ++k) {
    float x = 0, y = 0, z = 0;
    if (!read_surface_value(ctx, " next x-coordinate:", x) || !read_surface_value(ctx, " next y-coordinate:", y) ||
        !read_surface_value(ctx, " next z-coordinate:", z)) {
      return;
    }
    grid.x.push_back(x);
    grid.y.push_back(y);
    grid.z.push_back(z);
  }
  grid.n1 = rows;
  grid.n2 = columns;
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
  bucketed_grid_request request;
  request.grid = &grid;
  request.transformation = t;
  request.word12 = grid_word12::cell_count;
  if (!store_surface_grid(ctx, call, request)) return;
  call.status = reader_status::complete;
}

}  // namespace hf::geometry
