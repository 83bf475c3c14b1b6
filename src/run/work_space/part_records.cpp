// Part records: the one writer of the ranges of a part_range_record, shared
// by the part start and the merge phase's first part.
#include "run/work_space/part_records.h"

namespace hf::run {
namespace {

// Every pair of the record with the counter that numbers its objects.
struct range_counter {
  part_range range;
  int32_t mesh_counts::*count;
};
constexpr range_counter range_counters[] = {
    {part_range::nodes, &mesh_counts::node_count},
    {part_range::beams, &mesh_counts::beam_count},
    {part_range::shell_records, &mesh_counts::shell_record_count},
    {part_range::bricks, &mesh_counts::brick_count},
    {part_range::active_nodes, &mesh_counts::node_count},
    {part_range::boundary_records, &mesh_counts::boundary_record_count},
    {part_range::shells, &mesh_counts::shell_count},
    {part_range::quadratic_bricks, &mesh_counts::quadratic_brick_count},
    {part_range::quadratic_shells, &mesh_counts::quadratic_shell_count},
};

}  // namespace

void write_part_ranges(part_range_view record, const mesh_counts& counts, range_end end, bool with_active_nodes) {
  for (const range_counter& r : range_counters) {
    if (r.range == part_range::active_nodes && !with_active_nodes) continue;
    const int32_t n = counts.*r.count;
    if (end == range_end::first) {
      record.set_first(r.range, n + 1);
    } else {
      record.set_last(r.range, n);
    }
  }
}

}  // namespace hf::run
