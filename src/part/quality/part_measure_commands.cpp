// The part-phase measure and selection commands over the current part.
#include "part/quality/part_measure_commands.h"

#include <cmath>

#include "part/completion/end_of_part.h"
#include "part/completion/part_remap.h"
#include "part/index_space/index_progression.h"
#include "part/index_space/region_lists.h"
#include "part/index_space/region_readers.h"
#include "part/quality/part_element_walk.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

// Reads the measured regions and the kind of measure, then reports or selects the part's elements
// by their values. Parsing fills region list 14 and yields the code; walk_part_items then hands
// every later step its elements. A report walks twice, since the histogram needs the full range
// first, and passes the code to the measure graph state. Selection works from the current code of
// that state, and also runs twice: a counting pass sizes the array that the storing pass fills.
constexpr int measured_region_fields = 7;

// The faces of a selected brick, each turning its normal outward.
constexpr std::array<std::array<int, 4>, 6> selected_brick_faces{{
    {1, 4, 3, 2}, {5, 6, 7, 8}, {2, 3, 7, 6}, {1, 5, 8, 4}, {1, 2, 6, 5}, {3, 4, 8, 7},
}};

}  // namespace

measure_code parse_measure_command(part_loop_context& ctx, const std::string& keyword) {
  run::command_io& io = ctx.rc.io;
  part_index_space& space = ctx.state.space;
  const region_list_context lists{ctx.rc.ws, ctx.state.lists, space};
  const bool progression = run::keyword_is(keyword, "meai");
  if (progression) {
    // A progression stays in the index space until store_region_command turns it into records; a
    // single region is held in region_bounds in the same way.
    if (read_index_progression(io, space) != progression_ready) return measure_code::none;
  } else if (read_region(io, space, 0) != 0) {
    return measure_code::none;
  }
  std::string word;
  if (run::read_keyword(io, " type of measure:", word) != 0) return measure_code::none;
  const measure_code code = measure_code_of(word);
  if (code == measure_code::none) {
    run::write_message(io, " error - illegal measure option");
    run::report_input_error(io);
    return measure_code::none;
  }
  // List 14 is touched only once the region and the measure word have both been accepted, so a
  // mistyped command leaves the earlier regions as they were.
  rewind_region_list(ctx.state.lists, -list_number(region_list::measured_regions));
  if (progression) {
    int32_t count = 0;
    if (store_region_command(lists, io, region_list::measured_regions, measured_region_fields, 0, count) !=
        progression_store_status::ok) {
      return measure_code::none;
    }
    return code;
  }
  // append_region_record is given no box, so the bounds just read have to stand in current_region
  // before the call.
  std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
  if (append_region_record(lists, region_list::measured_regions, measured_region_fields) != region_list_status::ok) {
    return measure_code::none;
  }
  return code;
}

void report_part_element_measure(part_loop_context& ctx, measure_code code) {
  run::command_io& io = ctx.rc.io;
  measure_graph_state& graph = ctx.state.measure_graph;
  measure_range range;
  int64_t bad = 0;
  graph.clear_bins();
  (void)walk_part_items(ctx, code, part_change_values::successor_only, [&](const part_item& item) {
    for (const float v : item.values.view()) range.take(v);
    // An item counts as bad once, however many values it carries.
    if (item.values.bad) ++bad;
  });
  if (const std::string warning = bad_element_warning(code, bad); !warning.empty()) run::write_message(io, warning);
  // With no values the function returns before record_measure_graph, so no graph is recorded for
  // the code and the bins stay cleared.
  if (range.is_empty()) {
    run::write_message(io, " warning - no elements to measure");
    return;
  }
  run::write_message(io, measure_range_line(range));
  const measure_range graph_range = widened_graph_range(code, range);
  const std::span<float, histogram_bins> column = graph.column(code);
  (void)walk_part_items(ctx, code, part_change_values::successor_only, [&](const part_item& item) {
    for (const float v : item.values.view()) {
      // Bins are numbered from 1, so bin 1 goes to column[0]; a result of 0 or less is not
      // counted.
      if (const int b = histogram_bin(v, graph_range); b > 0) column[static_cast<std::size_t>(b - 1)] += 1.0f;
    }
  });
  record_measure_graph(graph, code, graph_range);
  draw_measure_graph(io, graph, part_graph_viewport);
}

// Selects the items with a value in min..max or, when there are none, those nearest to the range.
// For 2..3 the values 5, 1.5 and 3.25 lie 2, 0.5 and 0.25 away, so only the last remains; a later
// 2.5 discards it too, and from then on only values in range count.
int64_t measure_elements_in_range(part_loop_context& ctx, float min, float max, int pass, std::span<int32_t> entries,
                                  int64_t capacity) {
  const measure_code code = ctx.state.measure_graph.current;
  if (code < measure_code::volume || code > measure_code::warp) return 0;
  // A record takes four words, so a span of 10 words limits the capacity to 2 records.
  if (pass == 2) capacity = std::min<int64_t>(capacity, static_cast<int64_t>(entries.size() / 4));
  const bool change = is_volume_change(code) || is_length_change(code);
  float best = huge_value;
  int64_t count = 0;
  const auto store = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
    const auto w = static_cast<std::size_t>(4 * count);
    entries[w] = a;
    entries[w + 1] = b;
    entries[w + 2] = c;
    entries[w + 3] = d;
    ++count;
  };
  (void)walk_part_items(ctx, code, part_change_values::selection_order, [&](const part_item& item) {
    bool selected = false;
    for (const float v : item.values.view()) {
      if (selected && change) break;
      // A NaN compares unequal to itself and is passed over; it neither selects the item nor
      // alters best.
      if (v != v) continue;
      if (min <= v && v <= max) {
        // best is negative once a value in range has been seen. The first such value drops the
        // near misses counted so far, later ones add to the count, and no distance can be at or
        // below -1 again.
        if (best >= 0.0f) count = 0;
        best = -1.0f;
        selected = true;
        continue;
      }
      const float d = std::min(std::fabs(min - v), std::fabs(max - v));
      // Equal distances are kept together; only a strictly smaller one restarts the count.
      if (d <= best) {
        selected = true;
        if (d < best) count = 0;
        best = d;
      }
    }
    if (!selected) return;
    const auto& n = item.nodes;
    const bool segment = is_length_change(code);
    const bool six_faces = item.kind == part_item_kind::brick && !segment;
    const int64_t records = six_faces ? 6 : 1;
    if (pass == 1) {
      count += records;
      return;
    }
    // A brick is stored with all six faces or not at all. The walk goes on after a refusal,
    // because a better item may still reset count to 0 and overwrite the records from the start.
    if (count + records > capacity) return;
    if (segment) {
      // A segment is stored as a quadrilateral folded onto its two nodes, which keeps every record
      // at four words.
      store(item.segment[0], item.segment[1], item.segment[1], item.segment[0]);
    } else if (six_faces) {
      for (const auto& f : selected_brick_faces) store(n[f[0] - 1], n[f[1] - 1], n[f[2] - 1], n[f[3] - 1]);
    } else {
      store(n[0], n[1], n[2], n[3]);
    }
  });
  return count;
}

}  // namespace hf::part

namespace hf::part::block_commands {

part_command_answer measure_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
  const std::string word = run::keyword_is(keyword, "measure") ? std::string("mea     ") : keyword;
  const measure_code code = parse_measure_command(ctx, word);
  if (code == measure_code::none) return part_command_answer::taken;
  // The remap runs only when the status array covers all part nodes, and coordinates are formed
  // only after it succeeds; otherwise the report uses the arrays as they stand.
  if (ctx.state.mesh_stale_flag == 1) {
    if (ctx.rc.ws.get_ws_array_length(run::ws_slot::part_status) >= ctx.state.sizes.part_node_count &&
        remap_part_index_space(ctx.rc, ctx.state) == remap_status::done) {
      preview_part_coordinates(ctx.rc, ctx.state);
    }
  }
  report_part_element_measure(ctx, code);
  return part_command_answer::taken;
}

part_command_answer elm_command(part_loop_context& ctx, const std::string&, int32_t) {
  run::command_io& io = ctx.rc.io;
  float min = 0.0f, max = 0.0f;
  if (run::read_real_status(io, " minimum element measure:", min)) return part_command_answer::taken;
  if (run::read_real_status(io, " maximum element measure:", max)) return part_command_answer::taken;
  int32_t& count = ctx.state.elm_selection_count;
  // Zeroed after both limits are read: a failed read keeps the old selection, while an empty
  // result or a failed resize leaves none.
  count = 0;
  const int64_t found = measure_elements_in_range(ctx, min, max, 1, {}, 0);
  if (found <= 0) {
    run::write_message(io, " warning - no elements found within range");
    return part_command_answer::taken;
  }
  // Four words a record: the slot holds every record the counting run found.
  if (found > INT32_MAX / 4 || !ctx.rc.ws.resize_ws_array(run::ws_slot::picture_items, 4 * found)) {
    return part_command_answer::taken;
  }
  // The storing pass repeats the walk with the same limits; the cast fits because found is at most
  // INT32_MAX / 4.
  count = static_cast<int32_t>(
      measure_elements_in_range(ctx, min, max, 2, ctx.rc.ws.array(run::ws_slot::picture_items), found));
  return part_command_answer::taken;
}

part_command_answer elmoff_command(part_loop_context& ctx, const std::string&, int32_t) {
  ctx.state.elm_selection_count = 0;
  return part_command_answer::taken;
}

}  // namespace hf::part::block_commands
