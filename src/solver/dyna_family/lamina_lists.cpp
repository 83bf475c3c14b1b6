// The lamina lists of the DYNA3D and NIKE3D thermal orthotropic laminates:
// the per-layer values in the material's block of ws_slot::lamina_blocks.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "run/input/list_readers.h"
#include "solver/dyna_family/axes_and_lamina_rows.h"
#include "solver/parameters/parameter_reader.h"

namespace hf::solver {

void store_lamina_points(material_reader_context& ctx, int list, std::span<const float> points, int32_t count) {
  const int64_t first = int64_t{ctx.lamina_block_start} + int64_t{lamina_list_points} * (list - 1);
  const std::span<int32_t> block = ctx.rc.ws.array(run::ws_slot::lamina_blocks);
  const int32_t stored = std::clamp<int32_t>(count, 0, static_cast<int32_t>(points.size()));
  for (int32_t i = 0; i < stored; ++i) {
    const int64_t at = first + i;  // from 0
    if (at >= 0 && at < static_cast<int64_t>(block.size())) {
      block[static_cast<std::size_t>(at)] = std::bit_cast<int32_t>(points[static_cast<std::size_t>(i)]);
    }
  }
}

row_outcome read_lamina_list(material_reader_context& ctx, const parameter_row& row, reader_state&) {
  std::array<float, lamina_list_points> points{};
  int32_t count = 0;
  const int status = run::read_list(ctx.rc.io, row.lists[0].name, points, count);
  count = std::clamp<int32_t>(count, 0, lamina_list_points);
  store_lamina_points(ctx, row.lists[0].first_word, points, count);
  if (status != run::list_ok) return row_outcome::end_reader;
  run::material_record_view record = material_record(ctx);
  const int count_word = row.lists[0].count_word;
  record.set_real(count_word, std::max(record.real(count_word), static_cast<float>(count)));
  return row_outcome::next_keyword;
}

}  // namespace hf::solver
