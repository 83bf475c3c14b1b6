// The curve commands of the part phase (cur, curs, curf, cure): read and
// check the region and the 3D curve, log one history entry and store the
// list 32 records for the curve placement pass.
#include "part/region_commands/curve_placement_commands.h"

#include <algorithm>
#include <utility>

#include "geometry/curves_3d/curve_3d_records.h"
#include "part/index_space/index_progression.h"
#include "part/index_space/part_history.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

constexpr std::size_t curve_field = 6;
constexpr std::size_t code_field = 7;
constexpr std::size_t direction_field = 16;

// The refusal's message and an input error; the command's status 1.
int32_t refuse(run::command_io& io, std::string_view message) {
  run::write_message(io, message);
  run::report_input_error(io);
  return 1;
}

bool append_record(region_list_context ctx, run::command_io& io, const region_bound_block& region) {
  std::copy(region.begin(), region.end(), ctx.space.current_region.begin());
  const region_list_status st = append_region_record(ctx, region_list::curve_regions, curve_region_fields);
  if (st == region_list_status::ok) return true;
  report_store_refusal(io, region_list_status_message(st));
  return false;
}

}  // namespace

int32_t parse_curve_assignment_command(region_list_context ctx, run::command_io& io, const std::string& keyword) {
  curve_region_code code = curve_region_code::cur;
  if (run::keyword_is(keyword, "curf")) code = curve_region_code::curf;
  if (run::keyword_is(keyword, "cure")) code = curve_region_code::cure;
  const bool split = run::keyword_is(keyword, "curs");

  part_index_space& space = ctx.space;
  if (read_region(io, space, 0) != 0) return 1;
  const region_bound_block region = space.region_bounds;
  const progression_kind kind = classify_region_dimension(region);
  if (!kind.point && !kind.edge) return refuse(io, " error - region must be an edge or vertex");

  int32_t curve = 0;
  if (!run::read_integer_value(io, " curve number:", curve)) return 1;
  if (curve < 1) return refuse(io, " error - 3D curve number must be positive");
  geometry::curve3d_reader record;
  if (!geometry::curve3d_record_of(std::as_const(ctx.ws), curve, record) || !record.is_defined()) {
    return refuse(io, " error - 3D curve does not exist");
  }

  std::copy(region.begin(), region.end(), space.current_region.begin());
  space.current_region[curve_field] = curve;
  space.current_region[code_field] = static_cast<int32_t>(code);
  space.current_region[direction_field] = 0;
  int d = 0;
  while (d < 3 && region[std::size_t(d)] == region[std::size_t(d + 3)]) ++d;
  const int32_t pieces = split && d < 3 ? region[std::size_t(d + 3)] - region[std::size_t(d)] : 1;
  reserve_region_records(ctx, pieces, 1, curve_region_fields + 2);
  if (record_history_entry(ctx, static_cast<int32_t>(history_kind::region)) != history_status::ok) {
    report_store_refusal(io, " error - part history could not be extended");
    return 1;
  }
  if (!split || d == 3) return append_record(ctx, io, region);
  for (int32_t a = region[std::size_t(d)]; a < region[std::size_t(d + 3)]; ++a) {
    region_bound_block piece = region;
    piece[std::size_t(d)] = a;
    piece[std::size_t(d + 3)] = a + 1;
    if (!append_record(ctx, io, piece)) return 1;
  }
  return 0;
}

namespace block_commands {

part_command_answer curve_assignment_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
  part_phase_state& st = ctx.state;
  if (parse_curve_assignment_command({ctx.rc.ws, st.lists, st.space}, ctx.rc.io, keyword) == 0) {
    st.index_picture_state = 1;
    st.mesh_stale_flag = 1;
    st.elm_selection_count = 0;
  }
  return part_command_answer::taken;
}

}  // namespace block_commands
}  // namespace hf::part
