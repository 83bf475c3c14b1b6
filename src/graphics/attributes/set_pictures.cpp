// Node set, ordered node set, point-mass and free edge and face pictures.
#include "graphics/attributes/set_pictures.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/attributes/number_label_pictures.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/view_label_cells.h"
#include "merge/merge_state.h"
#include "merge/node_sets/node_set_store.h"
#include "run/messages/messages.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

int32_t part_count_of(merge::merge_context& mc) {
  return mc.rc.state.get_state_word(run::state_word::parts_started);
}

// The members of set k in order, at most as many as there are cells.
std::vector<int32_t> members_of(run::work_space& ws, int32_t set) {
  std::vector<int32_t> nodes;
  // The limit also ends the walk if the chain of cells should run in a circle.
  const std::size_t limit = static_cast<std::size_t>(ws.get_ws_array_length(run::ws_slot::node_set_cells)) / 2;
  // Must come before the walk, so that it starts at the first member wherever an earlier walk
  // stopped.
  merge::rewind_node_set(ws, set);
  int32_t node = 0;
  while (nodes.size() < limit && merge::next_node_in_set(ws, set, node)) nodes.push_back(node);
  return nodes;
}

std::string padded_name(std::string_view name) { return merge::node_set_name_of(name); }

}  // namespace

// The caption is drawn before the set is looked up, so an unknown name still shows its caption but
// no nodes. Labels show the merged number, whereas the part test below uses the node number as
// stored in the set.
void draw_node_set(draw_label_frame& f, merge::merge_context& mc, std::string_view name, int32_t caption_switch) {
  const std::string set_name = padded_name(name);
  draw_picture_caption(f, caption_switch, "Hexforge Draw Node Set " + set_name);
  run::work_space& ws = mc.rc.ws;
  const int32_t set = merge::find_node_set(ws, set_name);
  if (set == 0) return;
  // Cells reserved by an earlier picture would otherwise suppress labels of this one.
  f.grid->clear();
  const std::span<const int32_t> parts = ws.array(run::ws_slot::part_ranges);
  const int32_t part_count = part_count_of(mc);
  const float s = 0.005f * mc.phase.picture.token_scale_factor;
  for (const int32_t node : members_of(ws, set)) {
    const int32_t k = f.merged_of(node);
    screen_node p;
    if (!f.merged_point(k, p)) continue;
    label_number_at_point(f, k, p);
    for (int32_t part = 1; part <= part_count; ++part) {
      const auto rec = run::part_record(parts, run::part_range_words, part);
      if (rec.empty()) break;
      // Both ends of a range belong to the part. A node inside the ranges of several parts gets a
      // cross for each, at the same place.
      if (node >= rec[0] && node <= rec[1]) draw_cross(f.g, p.x, p.y, s);
    }
  }
}

// Reserves one bit per merged node and never shrinks the slot. False means that the slot was too
// short and could not be enlarged.
bool size_ordered_set_marks(merge::merge_context& mc) {
  run::work_space& ws = mc.rc.ws;
  const auto slot = static_cast<run::ws_slot>(ordered_set_marks_slot);
  const int64_t merged = mc.rc.state.get_state_word(run::state_word::merged_node_count);
  // 32 nodes need 1 word and 33 need 2; with no nodes the result is still 1 word.
  const int64_t words = std::max<int64_t>(merged - 1, 0) / 32 + 1;
  return ws.get_ws_array_length(slot) >= words || ws.resize_ws_array(slot, words);
}

void draw_ordered_node_set(draw_label_frame& f, merge::merge_context& mc, std::string_view name, int32_t first,
                           int32_t last, int32_t caption_switch) {
  const std::string set_name = padded_name(name);
  draw_picture_caption(f, caption_switch, "Hexforge Draw Ordered Node Set " + set_name);
  run::work_space& ws = mc.rc.ws;
  const int32_t set = merge::find_node_set(ws, set_name);
  const std::vector<int32_t> nodes = set == 0 ? std::vector<int32_t>{} : members_of(ws, set);
  const auto size = static_cast<int32_t>(nodes.size());
  // A bound that is zero, negative or past the end stands for the last member. With 10 members,
  // first 0 and last 7 become 10 and 7, and the swap below makes that 7 to 10.
  int32_t a = first <= 0 || first > size ? size : first;
  int32_t b = last <= 0 || last > size ? size : last;
  if (a > b) std::swap(a, b);
  // An unknown or empty set also ends here: a and b are both 0, which counts as one member. The
  // loop below therefore never forms the index -1. Two zero bounds select just the last member and
  // give the same warning.
  if (b - a + 1 < 2) {
    run::write_message(mc.rc.io, " warning - no segments in the specified interval");
    return;
  }
  f.grid->clear();
  const int32_t marker = mc.rc.settings.get_graphics_parameter(3);
  bool have_previous = false;
  screen_node previous;
  for (int32_t seq = a; seq <= b; ++seq) {
    const int32_t k = f.merged_of(nodes[static_cast<std::size_t>(seq - 1)]);
    screen_node p;
    if (!f.merged_point(k, p)) {
      // A member without a projected point breaks the line, so its neighbours are not joined
      // across the gap.
      have_previous = false;
      continue;
    }
    const std::string head = std::to_string(seq) + ".";
    const std::string tail = std::to_string(k);
    const std::string text = head + tail;
    const int32_t col = label_cell_column(p.x), row = label_cell_row(p.y);
    // Cells are reserved before the label is stored, and text is drawn only if both succeed. The
    // connecting segment below does not depend on the label.
    if (reserve_label_cells_tight(col, row, *f.grid, f.cell_w, f.cell_h, static_cast<int32_t>(text.size())) == 0 &&
        store_window_label(f.g, p.x, p.y, text, 0, label_kind::ordered_node_set)) {
      set_pen_colour(f.g, 1);
      // The label is drawn twice in two colours, each time with spaces in place of the other half
      // so that both strings have the same length. Sequence 3 at merged node 128 gives "3."
      // followed by three spaces, then two spaces followed by "128".
      draw_text_at(f.g, p.x, p.y, head + std::string(tail.size(), ' '), 0);
      set_pen_colour(f.g, marker);
      draw_text_at(f.g, p.x, p.y, std::string(head.size(), ' ') + tail, 0);
    }
    // The label may have left the marker colour set, and the segments are drawn in colour 1.
    set_pen_colour(f.g, 1);
    if (have_previous) draw_clipped_segment(f.g, previous.x, previous.y, p.x, p.y);
    previous = p;
    have_previous = true;
  }
}

void draw_point_masses(draw_label_frame& f, merge::merge_context& mc, int32_t caption_switch) {
  draw_picture_caption(f, caption_switch, "Hexforge draw point masses");
  run::work_space& ws = mc.rc.ws;
  const float token = mc.phase.picture.token_scale_factor;
  set_pen_colour(f.g, mc.rc.settings.get_graphics_parameter(3));
  const std::span<const int32_t> old_masses = ws.array(run::ws_slot::point_masses);
  const std::span<const int32_t> new_masses = ws.array(run::ws_slot::new_point_masses);
  screen_node p;
  // Records are 8 words long and start with the node number; an incomplete record at the end is
  // ignored.
  for (std::size_t at = 0; at + 8 <= old_masses.size(); at += 8) {
    if (f.node_point(old_masses[at], p)) draw_hexagon_sides(f.g, p.x, p.y, token, -1);
  }
  for (std::size_t at = 0; at + 8 <= new_masses.size(); at += 8) {
    if (f.node_point(new_masses[at], p)) draw_cross(f.g, p.x, p.y, 0.01f * token);
  }
  set_pen_colour(f.g, 1);
  f.grid->clear();
  // Numbers come in a second pass, after all the crosses, so the colour changes only once.
  for (std::size_t at = 0; at + 8 <= new_masses.size(); at += 8) {
    if (!f.node_point(new_masses[at], p)) continue;
    const float x = p.x + 0.01f, y = p.y + 0.01f;
    if (!(x > 0.0f && x < 1.0f && y > 0.0f && y < 1.0f)) continue;
    // The number is the record's position in the table, so records that are skipped still count:
    // offset 16 is entry 3.
    const auto entry = static_cast<int32_t>(at / 8 + 1);
    // Maps the unit square to cells counted from 0, 512 to a side: x = 0.5 gives column 256.
    const int32_t col = static_cast<int32_t>(x * 512.0f + 1.0f) - 1;
    const int32_t row = static_cast<int32_t>(y * 512.0f + 1.0f) - 1;
    if (reserve_label_cells_tight(col, row, *f.grid, f.cell_w, f.cell_h, integer_text_width(entry)) != 0) continue;
    draw_text_at(f.g, x, y, std::to_string(entry), 0);
  }
}

namespace {

// The node of a numbered spring end: a point-mass end names the node of
// that numbered point mass, 0 when the mass has no record.
int32_t drawn_spring_end(const spring_tables& t, int32_t kind, int32_t reference) {
  if (kind != 2) return reference;
  // The reference is 1-based and must lie within the complete records; reference 3 reads word 16.
  if (reference < 1 || static_cast<std::size_t>(reference) > t.numbered_point_masses.size() / 8) return 0;
  return t.numbered_point_masses[static_cast<std::size_t>(reference - 1) * 8];
}

}  // namespace

// Selector -1 draws the springs of every definition and then the numbered ones, 0 only the
// numbered ones, and a positive value only that definition. A selector out of range returns false
// before anything is drawn, the caption included.
bool draw_springs_dampers(draw_label_frame& f, const spring_tables& t, int32_t selector, int32_t marker_colour,
                          float token_scale, int32_t caption_switch) {
  constexpr std::size_t definition_words = 25, spring_words = 13, numbered_words = 14;
  const auto definitions = static_cast<int32_t>(t.definitions.size() / definition_words);
  if (selector < -1 || selector > definitions) return false;
  if (selector > 0) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d", selector);
    draw_picture_caption(f, caption_switch, std::string("Hexforge draw Springs/Dampers ") + number);
  } else {
    draw_picture_caption(f, caption_switch,
                         selector == -1 ? "Hexforge draw All Springs/Dampers" : "Hexforge draw Numbered Springs/Dampers");
  }
  // Hexagons at the ends that are drawn (a merged number not 0) and the
  // segment when both are.
  const auto draw_spring = [&](int32_t a, int32_t b) {
    screen_node p, q;
    // Both ends are looked up before drawing, so an end with a point still gets its hexagon when
    // the other has none.
    const bool has_a = f.node_point(a, p), has_b = f.node_point(b, q);
    if (has_a) draw_hexagon_marker(f.g, p.x, p.y, token_scale);
    if (has_b) draw_hexagon_marker(f.g, q.x, q.y, token_scale);
    if (has_a && has_b) draw_clipped_segment(f.g, p.x, p.y, q.x, q.y);
    return has_a && has_b;
  };
  if (selector != 0) {
    set_pen_colour(f.g, marker_colour);
    const std::size_t springs = t.springs.size() / spring_words;
    for (int32_t d = selector == -1 ? 1 : selector; d <= (selector == -1 ? definitions : selector); ++d) {
      const auto def = t.definitions.subspan(static_cast<std::size_t>(d - 1) * definition_words, definition_words);
      // A definition holds its spring count and the number of springs stored before its own: count
      // 3 and before 10 select springs 11 to 13. A negative count selects none.
      const int64_t count = def[7], before = def[8];
      for (int64_t e = before + 1; count >= 0 && e <= before + count; ++e) {
        // Ends the definition at the first spring number outside the table, before its words are
        // read.
        if (e < 1 || static_cast<std::size_t>(e) > springs) break;
        const std::size_t at = static_cast<std::size_t>(e - 1) * spring_words;
        (void)draw_spring(t.springs[at], t.springs[at + 2]);
      }
    }
  }
  if (selector <= 0) {
    f.grid->clear();
    for (std::size_t i = 1; i <= t.numbered_springs.size() / numbered_words; ++i) {
      const auto rec = t.numbered_springs.subspan((i - 1) * numbered_words, numbered_words);
      // Both ends need a positive kind and reference; other records are passed over but keep their
      // number, since the label is the record's position.
      if (rec[0] <= 0 || rec[1] <= 0 || rec[3] <= 0 || rec[4] <= 0) continue;
      const int32_t a = drawn_spring_end(t, rec[0], rec[1]), b = drawn_spring_end(t, rec[3], rec[4]);
      screen_node p, q;
      // Stricter than for the springs of a definition: unless both ends have points nothing is
      // drawn, because the label needs their midpoint.
      if (!f.node_point(a, p) || !f.node_point(b, q)) continue;
      // Set again for each spring, because the label of the previous one leaves colour 1.
      set_pen_colour(f.g, marker_colour);
      (void)draw_spring(a, b);
      set_pen_colour(f.g, 1);
      label_number_at_point(f, static_cast<int32_t>(i),
                            {(p.x + q.x) / 2.0f, (p.y + q.y) / 2.0f, (p.depth + q.depth) / 2.0f});
    }
  }
  return true;
}

void draw_free_items(draw_label_frame& f, merge::merge_context& mc, bool faces, int32_t caption_switch) {
  draw_picture_caption(f, caption_switch, faces ? "Hexforge draw brick free faces" : "Hexforge draw shell free edges");
  // Faces and edges are read from the same slot, so it must hold the kind that faces asks for. The
  // entries are merged numbers already and go to merged_point without conversion.
  const std::span<const int32_t> items = mc.rc.ws.array(run::ws_slot::picture_items);
  const int32_t count = faces ? mc.phase.labels.free_face_count : mc.phase.labels.free_edge_count;
  const std::size_t words = faces ? 4 : 2;
  set_pen_colour(f.g, 2);
  for (int32_t r = 0; r < count; ++r) {
    const std::size_t at = static_cast<std::size_t>(r) * words;
    // Stops when the slot holds fewer complete items than the count says.
    if (at + words > items.size()) break;
    std::array<screen_node, 4> p;
    bool ok = true;
    // An edge fills only the first two points. One corner without a point drops the whole item.
    for (std::size_t c = 0; c < words && ok; ++c) ok = f.merged_point(items[at + c], p[c]);
    if (!ok) continue;
    if (!faces) {
      draw_clipped_segment(f.g, p[0].x, p[0].y, p[1].x, p[1].y);
      continue;
    }
    // The remainder closes the outline: the last side runs from corner 3 back to corner 0.
    for (std::size_t c = 0; c < 4; ++c) draw_clipped_segment(f.g, p[c].x, p[c].y, p[(c + 1) % 4].x, p[(c + 1) % 4].y);
  }
}

}  // namespace hf::graphics
