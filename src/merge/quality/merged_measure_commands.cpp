// The merge-phase measure, elm and elmoff commands over the merged model.
#include "merge/quality/merged_measure_commands.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "merge/merge_state.h"
#include "merge/quality/merged_element_walk.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/utilities/huge_pages.h"

namespace hf::merge {
namespace {

using part::measure_code;

// The faces of a selected brick, each turning its normal outward.
constexpr std::array<std::array<int, 4>, 6> selected_brick_faces{{
    {1, 4, 3, 2}, {5, 6, 7, 8}, {2, 3, 7, 6}, {1, 5, 8, 4}, {1, 2, 6, 5}, {3, 4, 8, 7},
}};

// The nearest-value rule of the selections: best is the distance of the
// items kept so far, -1 once a value lay inside the range.
struct nearest_selection {
  // Both ends belong to the range, so a value equal to min or max counts as inside.
  float min, max;
  // Only ever falls: from huge_value through smaller and smaller distances to -1. As -1 lies below
  // any distance, the test d > best then turns away every value outside the range.
  float best = part::huge_value;
  // Picture entries kept so far, not items: the caller adds 6 for a brick and 1 for a shell or
  // segment, while offer only sets it back to 0.
  int64_t count = 0;

  // True when the value selects its item; may drop the items kept so far.
  bool offer(float v) {
    // A NaN fails every comparison and would slip through the tests below as selected, so it is
    // refused first.
    if (v != v) return false;
    if (min <= v && v <= max) {
      // The first value inside drops the near misses counted before it. Later ones find best at -1
      // and add to the count.
      if (best >= 0.0f) count = 0;
      best = -1.0f;
      return true;
    }
    // With range 2 to 4, the value 7 gives distance 3 and is kept, 5 gives 1 and replaces it, 1
    // also gives 1 and joins it, and 3 lies inside and drops them all.
    const float d = std::min(std::fabs(min - v), std::fabs(max - v));
    if (d > best) return false;
    if (d < best) {
      count = 0;
      best = d;
    }
    return true;
  }
};

// The number of values a walk of the code gives at most, from the values of
// one unit brick and one unit square shell: room reserved once for them
// instead of regrowing through a walk of millions.
int64_t expected_value_count(const merge_context& mc, measure_code code) {
  part::hex_corners cube;
  cube.x = {0, 1, 1, 0, 0, 1, 1, 0};
  cube.y = {0, 0, 1, 1, 0, 0, 1, 1};
  cube.z = {0, 0, 0, 0, 1, 1, 1, 1};
  part::quad_corners square;
  square.x = {0, 1, 1, 0};
  square.y = {0, 0, 1, 1};
  // The floor of 1 keeps room for one value per element even when the code gives the unit shape
  // none.
  const int64_t per_brick = std::max(part::brick_measure_values(code, cube).count, 1);
  const int64_t per_shell = std::max(part::quad_measure_values(code, square, 0.5f, false).count, 1);
  // Widened to 64 bits before multiplying, so a large model cannot overflow the product. The
  // result only sizes a reservation; a walk that gives more values still works.
  return int64_t{std::max(mc.rc.counts.brick_count, 0)} * per_brick +
         int64_t{std::max(mc.rc.counts.shell_count, 0)} * per_shell;
}

}  // namespace

void report_merged_element_measure(merge_context& mc, part::measure_graph_state& graph, measure_code code) {
  run::command_io& io = mc.rc.io;
  part::measure_range range;
  int64_t bad = 0;
  graph.clear_bins();
  // The values are kept for the histogram so that the elements are measured
  // once; when they cannot be kept the histogram walks the elements again.
  std::vector<float> values;
  // Once false it stays false: the rest of the first walk still feeds range and bad, and the bins
  // are filled by a second walk.
  bool kept = true;
  try {
    values.reserve(static_cast<std::size_t>(expected_value_count(mc, code)));
    // Millions of values fill fresh pages: fewer, larger ones fault faster.
    run::advise_huge_pages(values.data(), values.capacity() * sizeof(float));
  } catch (const std::exception&) {
    // Kept values then grow as they come, or give way to a second walk.
  }
  const bool read = walk_merged_items(mc, code, change_values::successor_only, [&](const merged_item& item) {
    const std::span<const float> item_values = item.values.view();
    for (const float v : item_values) range.take(v);
    if (item.values.bad) ++bad;
    if (!kept) return;
    try {
      values.insert(values.end(), item_values.begin(), item_values.end());
    } catch (const std::bad_alloc&) {
      // A partial list would give a histogram short of values, so the whole list goes. The swap
      // releases its memory, which clear() would hold on to, and the exception does not leave the
      // walk.
      kept = false;
      std::vector<float>().swap(values);
    }
  });
  if (!read) return;
  if (const std::string warning = part::bad_element_warning(code, bad); !warning.empty()) {
    run::write_message(io, warning);
  }
  if (range.is_empty()) {
    run::write_message(io, " warning - no elements to measure");
    return;
  }
  run::write_message(io, part::measure_range_line(range));
  // The bins can be laid out only when the range of all values is known, which is why counting is
  // a second step. The message above shows the measured range, the bins use the widened one.
  const part::measure_range graph_range = part::widened_graph_range(code, range);
  const std::span<float, part::histogram_bins> column = graph.column(code);
  const auto count = [&](float v) {
    // Bin numbers start at 1, so bin 1 goes to column[0]; a result of 0 or less is not counted.
    if (const int b = part::histogram_bin(v, graph_range); b > 0) column[static_cast<std::size_t>(b - 1)] += 1.0f;
  };
  if (kept) {
    for (const float v : values) count(v);
  } else if (!walk_merged_items(mc, code, change_values::successor_only, [&](const merged_item& item) {
               for (const float v : item.values.view()) count(v);
             })) {
    return;
  }
  // Reached only with complete bins, since a failed or empty walk has returned before this.
  part::record_measure_graph(graph, code, graph_range);
  part::draw_measure_graph(io, graph, part::merge_graph_viewport);
}

int64_t select_merged_elements_by_measure(merge_context& mc, const part::measure_graph_state& graph, float min,
                                          float max, int pass, std::span<int32_t> entries, int64_t capacity) {
  const measure_code code = graph.current;
  // A current measure outside volume to warp selects nothing, and the elm command then gives its
  // warning.
  if (code < measure_code::volume || code > measure_code::warp) return 0;
  // Pass 1 never looks at capacity or entries, so it may be called with an empty span and 0.
  if (pass == 2) capacity = std::min<int64_t>(capacity, static_cast<int64_t>(entries.size() / 4));
  nearest_selection sel{.min = min, .max = max};
  const auto store = [&](int64_t at, int32_t a, int32_t b, int32_t c, int32_t d) {
    // at counts from 1: entry 1 fills words 0 to 3, entry 3 words 8 to 11. After a reset of the
    // count, new entries overwrite the dropped ones from the front.
    const auto w = static_cast<std::size_t>(4 * (at - 1));
    entries[w] = a;
    entries[w + 1] = b;
    entries[w + 2] = c;
    entries[w + 3] = d;
  };
  const bool read = walk_merged_items(mc, code, change_values::both_neighbours, [&](const merged_item& item) {
    bool selected = false;
    // offer stands left of the || so that every value is offered, even after one has selected the
    // item; a later value may be nearer and must still reset the count.
    for (const float v : item.values.view()) selected = sel.offer(v) || selected;
    if (!selected) return;
    const auto& n = item.nodes;
    switch (item.kind) {
      case merged_item_kind::brick:
        // Near misses can for a while outnumber the final selection. With capacity 6, a second
        // near brick is passed over here, yet a later brick inside the range resets the count to 0
        // in offer and fits. A brick is stored with all six faces or not at all.
        if (pass == 2 && sel.count + 6 > capacity) return;
        for (const auto& f : selected_brick_faces) {
          ++sel.count;
          if (pass == 2) store(sel.count, n[f[0] - 1], n[f[1] - 1], n[f[2] - 1], n[f[3] - 1]);
        }
        break;
      case merged_item_kind::shell:
        if (pass == 2 && sel.count + 1 > capacity) return;
        ++sel.count;
        if (pass == 2) store(sel.count, n[0], n[1], n[2], n[3]);
        break;
      case merged_item_kind::segment:
        if (pass == 2 && sel.count + 1 > capacity) return;
        ++sel.count;
        // A segment fills the four-node entry as a flat quadrilateral, out along its two ends and
        // back.
        if (pass == 2) store(sel.count, n[0], n[1], n[1], n[0]);
        break;
    }
  });
  // A failed read discards the partial count.
  return read ? sel.count : 0;
}

merge_command_result measure_merged_elements(merge_context& mc) {
  merge_quality_state& q = mc.phase.quality;
  run::command_io& io = mc.rc.io;
  std::string keyword;
  if (run::read_keyword_status(io, " type of measure:", keyword)) return merge_command_result::taken;
  const measure_code code = part::measure_code_of(keyword);
  if (code == measure_code::none) {
    run::write_message(io, " error - illegal measure option");
    run::report_input_error(io);
    return merge_command_result::taken;
  }
  if ((part::is_volume_change(code) || part::is_length_change(code)) &&
      mc.rc.state.get_state_word(run::state_word::grid_file_model) != 1) {
    run::write_message(io, " error - measure option is restricted to structured meshes only");
    run::report_input_error(io);
    return merge_command_result::taken;
  }
  // Comes after the checks, so a refused keyword leaves the earlier marks in place.
  mc.phase.labels.interface_item_count = 0;
  if (mc.rc.state.get_state_word(run::state_word::no_plot) != 0) return merge_command_result::taken;
  report_merged_element_measure(mc, q.graph(), code);
  return merge_command_result::taken;
}

merge_command_result select_merged_elements(merge_context& mc) {
  merge_quality_state& q = mc.phase.quality;
  run::command_io& io = mc.rc.io;
  float min = 0.0f, max = 0.0f;
  if (run::read_real_status(io, " minimum element measure:", min)) return merge_command_result::taken;
  if (run::read_real_status(io, " maximum element measure:", max)) return merge_command_result::taken;
  // Stored only when both reads succeed, so an abandoned command keeps the former range.
  q.selection_min = min;
  q.selection_max = max;
  int32_t& count = mc.phase.labels.interface_item_count;
  // Zero until the entries are written, so the returns below leave no count that refers to old or
  // unfilled picture items.
  count = 0;
  const int64_t found = select_merged_elements_by_measure(mc, q.graph(), min, max, 1, {}, 0);
  if (found <= 0) {
    run::write_message(io, " warning - no elements found within range");
    return merge_command_result::taken_redraw;
  }
  // The limit keeps 4 * found within 32 bits, and with it the cast of the count below.
  if (found > INT32_MAX / 4 || !mc.rc.ws.resize_ws_array(run::ws_slot::picture_items, 4 * found)) {
    return merge_command_result::taken_redraw;
  }
  // The array is fetched after the resize, which may move it. The second pass repeats the choices
  // of the first with the same range and measure, so found entries are enough.
  const int64_t written =
      select_merged_elements_by_measure(mc, q.graph(), min, max, 2, mc.rc.ws.array(run::ws_slot::picture_items), found);
  count = static_cast<int32_t>(written);
  return merge_command_result::taken_redraw;
}

merge_command_result clear_merged_element_selection(merge_context& mc) {
  mc.phase.labels.interface_item_count = 0;
  return merge_command_result::taken_redraw;
}

}  // namespace hf::merge
