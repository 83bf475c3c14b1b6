// Springs, dampers and point masses over the rendered model: ends behind the
// eye limit or hidden are left out; mass nodes are tested at their pixel.
#include "graphics/attributes/spring_mass_pictures.h"

#include <algorithm>

#include "graphics/picture/picture_frame.h"
#include "graphics/raster/depth_segment.h"
#include "graphics/raster/raster_symbols.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"
#include "run/run_context.h"
#include "run/text/number_text.h"

namespace hf::graphics {

namespace {

// A node's projected point through its merged number; null when the node,
// its merged number or its point is missing.
struct projected_end {
  // While this is false the other members are just zeros, not a position, so callers must test it
  // first.
  bool found = false;
  float x = 0, y = 0, depth = 0;
  float d = 0;  // raster depth
};

// Goes through two tables that both count from 1: node n gives m = node_map[n - 1], and m gives
// the point at u, v, w [m - 1]. A number out of range at either step returns an end that is not
// found, so callers may pass raw table words.
projected_end end_of_node(const discrete_element_input& in, int32_t n) {
  projected_end e;
  if (n < 1 || static_cast<std::size_t>(n) > in.node_map.size()) return e;
  const int32_t m = in.node_map[static_cast<std::size_t>(n - 1)];
  if (m < 1 || static_cast<std::size_t>(m) > std::min({in.u.size(), in.v.size(), in.w.size()})) return e;
  const auto i = static_cast<std::size_t>(m - 1);
  e = {true, in.u[i], in.v[i], in.w[i], (in.w[i] - in.raster.offset) * in.raster.scale};
  return e;
}

// The node of a numbered spring end: a point-mass end names the node of that
// numbered point mass, 0 when the mass has no record.
int32_t spring_end_node(const discrete_element_input& in, int32_t kind, int32_t number) {
  // Other kinds pass their number on as a node, unchecked, because end_of_node tests the range.
  // The 0 returned for a missing mass is likewise rejected there.
  if (kind != point_mass_spring_end) return number;
  const std::size_t words = point_mass_record_words;
  if (number < 1 || static_cast<std::size_t>(number) > in.numbered_point_masses.size() / words) return 0;
  // The node is the first word of the mass record: mass 3 with 8 words a record is read at index
  // 16.
  return in.numbered_point_masses[(static_cast<std::size_t>(number) - 1) * words];
}

// Dereferences the raster, so the caller must have made sure there is one, as draw_springs_dampers
// does before its loops.
void draw_spring_between(graphics_state& g, const stretch_pen& pen, const discrete_element_input& in,
                         const projected_end& a, const projected_end& b) {
  const float zoom = g.view.zoom_factor != 0.0f ? g.view.zoom_factor : 1.0f;
  const auto centred = [&](const projected_end& e) {
    // The ends are divided by the zoom before they go to perspective_scale_2d, and the same zoom
    // is handed to the mapping as picture_scale below. The two must stay in step.
    const screen_point s = perspective_scale_2d(g.view, e.x / zoom, e.y / zoom, e.depth);
    return centred_point{s.u, s.v, s.depth};
  };
  const physical_view_state& view = g.view;
  const centred_to_picture to_picture = [&view](float& x, float& y, float& z) {
    // The result is held in s until all three inputs have been used, since x, y and z are
    // overwritten in place.
    const screen_point s = perspective_scale_3d(view, x, y, z);
    x = s.u;
    y = s.v;
    z = s.depth;
  };
  symbol_raster_mapping m;
  m.depth_offset = in.raster.offset;
  m.depth_scale = in.raster.scale;
  m.picture_scale = zoom;
  m.width = static_cast<float>(in.raster.width());
  m.height = static_cast<float>(in.raster.height());
  draw_spring_symbol(pen, *in.raster.raster, to_picture, m, centred(a), centred(b), in.token_scale);
}

// The numbers passed along are the caption lengths. The first is 33 characters of fixed text plus
// the 4 of the formatted selector, 37 in all, so text and number must be changed together.
void draw_spring_captions(graphics_state& g, int32_t selector) {
  if (selector > 0)
    draw_attribute_caption(g, "Hexforge display Springs/Dampers " + run::format_integer(selector, 4), 37);
  else if (selector == -1)
    draw_attribute_caption(g, "Hexforge display All Springs/Dampers", 36);
  else
    draw_attribute_caption(g, "Hexforge display Numbered Springs/Dampers", 41);
}

// A mass node placed on the raster: its picture point and the truncated
// raster depth (-1 beyond the eye limit), or nothing when the node is off
// the raster or at or behind the eye limit.
struct mass_place {
  bool found = false;
  float x = 0, y = 0;
  int32_t col = 0, row = 0, di = 0;
};

mass_place place_mass(const discrete_element_input& in, int32_t n) {
  mass_place p;
  const projected_end e = end_of_node(in, n);
  if (!e.found) return p;
  const raster_place r = place_point(in.raster, e.x, e.y, e.depth);
  // Written as a negated less-than so that a NaN depth is rejected too. The test comes before the
  // pixel is worked out, and inside() must pass before any caller asks for the owner of that
  // pixel.
  if (!(r.d < in.raster.limit_real)) return p;
  const int32_t col = truncate_code(r.px), row = truncate_code(r.py);
  if (!in.raster.inside(col, row)) return p;
  p = {true, e.x, e.y, col, row, r.di > in.raster.limit ? -1 : r.di};
  return p;
}

}  // namespace

bool draw_springs_dampers(graphics_state& g, const stretch_pen& pen, const discrete_element_input& in,
                          int32_t selector) {
  // Only complete records count: 50 words make 2 definitions, and selector 3 is then refused
  // before the caption or any symbol is drawn.
  const std::size_t defs = in.spring_definitions.size() / spring_definition_record_words;
  if (selector < -1 || (selector > 0 && static_cast<std::size_t>(selector) > defs)) return false;
  if (in.caption) draw_spring_captions(g, selector);
  // True because the selector was valid. The return value reports on the selector, not on whether
  // a spring was drawn.
  if (in.raster.raster == nullptr) return true;
  const auto both_in_front = [&](const projected_end& a, const projected_end& b) {
    // One end that is missing, or at or past the eye limit, drops the whole spring. It is not
    // shortened to the limit.
    return a.found && b.found && a.d < in.raster.limit_real && b.d < in.raster.limit_real;
  };
  if (selector != 0) {
    set_pen_colour(g, in.marker_colour);
    const std::size_t from = selector == -1 ? 1 : static_cast<std::size_t>(selector);
    // With selector -1 and no definitions the range is 1 to 0, so the loop does nothing and the
    // numbered springs still follow.
    const std::size_t to = selector == -1 ? defs : static_cast<std::size_t>(selector);
    const std::size_t elements = in.spring_elements.size() / spring_element_record_words;
    for (std::size_t s = from; s <= to; ++s) {
      const std::span<const int32_t> def =
          in.spring_definitions.subspan((s - 1) * spring_definition_record_words, spring_definition_record_words);
      // The second value is the position before the first spring: a count of 3 after position 10
      // covers elements 11 to 13, the first starting at word 130. 64-bit values keep the sum from
      // overflowing.
      const int64_t count = def[7], first = def[8];
      for (int64_t e = first + 1; count > 0 && e <= first + count; ++e) {
        // Elements are visited in rising order, so once one lies past the table the rest of the
        // definition does too.
        if (e < 1 || static_cast<std::size_t>(e) > elements) break;
        const auto at = static_cast<std::size_t>(e - 1) * spring_element_record_words;
        // Words 1 and 3 of the element are its two nodes, hence offsets 0 and 2.
        const projected_end a = end_of_node(in, in.spring_elements[at]), b = end_of_node(in, in.spring_elements[at + 2]);
        if (both_in_front(a, b)) draw_spring_between(g, pen, in, a, b);
      }
    }
  }
  if (selector == -1 || selector == 0) {
    // One grid serves all labels of this loop and is handed to each label call, so it must not be
    // created anew for each spring.
    label_cell_grid grid;
    const std::size_t words = numbered_spring_record_words;
    for (std::size_t i = 1; i <= in.numbered_springs.size() / words; ++i) {
      const std::span<const int32_t> rec = in.numbered_springs.subspan((i - 1) * words, words);
      // Both ends need a positive kind and a positive reference. An entry lacking any of the four
      // is passed over but still uses up its number, so later labels keep matching their table
      // entries.
      if (rec[0] <= 0 || rec[1] <= 0 || rec[3] <= 0 || rec[4] <= 0) continue;
      const projected_end a = end_of_node(in, spring_end_node(in, rec[0], rec[1]));
      const projected_end b = end_of_node(in, spring_end_node(in, rec[3], rec[4]));
      if (!both_in_front(a, b)) continue;
      // Set again for every spring because the label of the one before left the pen in colour 1.
      set_pen_colour(g, in.marker_colour);
      draw_spring_between(g, pen, in, a, b);
      set_pen_colour(g, 1);
      // The label goes midway between the ends, in depth as well as in x and y.
      label_node_number(g, static_cast<int64_t>(i), (a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f,
                        (a.depth + b.depth) / 2.0f, grid);
    }
  }
  return true;
}

// Takes the plain masses first and then the numbered ones. Only the numbered ones get a cross and
// a label.
void draw_point_masses(graphics_state& g, const stretch_pen& pen, const discrete_element_input& in) {
  if (in.caption) draw_attribute_caption(g, "Hexforge display Point Masses", 29);
  set_pen_colour(g, in.marker_colour);
  if (in.raster.raster == nullptr) return;
  const std::size_t words = point_mass_record_words;
  const float t = in.token_scale;
  for (std::size_t at = 0; at + words <= in.point_masses.size(); at += words) {
    const mass_place p = place_mass(in, in.point_masses[at]);
    // A plain mass needs the buffer value at its pixel to equal its truncated depth, while the
    // numbered masses below accept a smaller one too: at depth 500 over a value of 499 only a
    // numbered mass is drawn.
    if (p.found && in.raster.owner(p.col, p.row) == p.di) draw_point_mass_symbol(pen, p.x, p.y, t);
  }
  label_cell_grid grid;
  const float cell_scale = label_cell_scale(g);
  const int32_t cell_height = label_cell_height(g);
  for (std::size_t i = 1; i <= in.numbered_point_masses.size() / words; ++i) {
    const mass_place p = place_mass(in, in.numbered_point_masses[(i - 1) * words]);
    if (!p.found || in.raster.owner(p.col, p.row) > p.di) continue;
    set_pen_colour(g, in.marker_colour);
    // The cross needs the clipped line function, which may be unset. The mass symbol is drawn
    // either way.
    if (pen.clipped) {
      pen.clipped(p.x - 0.01f * t, p.y, p.x + 0.01f * t, p.y);
      pen.clipped(p.x, p.y + 0.01f * t, p.x, p.y - 0.01f * t);
    }
    draw_point_mass_symbol(pen, p.x, p.y, t);
    const float lx = p.x + 0.01f * t, ly = p.y + 0.01f * t;
    const std::string text = number_label_text(static_cast<int64_t>(i));
    // The text is built first because its length decides how many cells are asked for. Any result
    // other than 0 leaves out the label, while the mark already drawn stays.
    if (reserve_label_cells_display(label_cell_column(lx), label_cell_row(ly), grid, cell_scale, cell_height,
                                    static_cast<int32_t>(text.size())) == 0) {
      set_pen_colour(g, 1);
      draw_text_at(g, lx, ly, text, 0);
    }
  }
}

namespace {

// Most members are views of the work space and of the projected picture, so the result is meant
// for the drawing call that follows, not for keeping.
discrete_element_input discrete_input_of(graphics_state& g, const display_item_call& call, merge::merge_context& mc) {
  const merge::node_table_view nodes = merge::global_node_table(mc.rc);
  discrete_element_input in;
  in.caption = mc.rc.pictures.caption_flag != 0;
  in.marker_colour = mc.rc.settings.get_graphics_parameter(3);
  in.token_scale = mc.phase.picture.token_scale_factor;
  // Without nodes the map stays empty, and end_of_node then finds no end, so no symbols are drawn.
  if (nodes.node_count > 0) in.node_map = nodes.block(3);
  in.u = g.picture.u;
  in.v = g.picture.v;
  in.w = g.picture.w;
  in.raster = overlay_raster_of(call);
  in.spring_definitions = mc.rc.ws.array(run::ws_slot::spring_definitions);
  in.spring_elements = mc.rc.ws.array(run::ws_slot::spring_elements);
  in.numbered_springs = mc.rc.ws.array(run::ws_slot::discrete_springs);
  in.point_masses = mc.rc.ws.array(run::ws_slot::point_masses);
  in.numbered_point_masses = mc.rc.ws.array(run::ws_slot::new_point_masses);
  return in;
}

}  // namespace

void display_springs_dampers(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  const discrete_element_input in = discrete_input_of(g, call, mc);
  // The message is tied to a selector out of range. A valid definition whose springs are all
  // hidden or left out gives no warning.
  if (!draw_springs_dampers(g, picture_pen(g), in, mc.phase.conditions.words.condition_parameter))
    run::write_message(mc.rc.io, " warning - Springs/Dampers does not exist");
}

void display_point_masses(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  draw_point_masses(g, picture_pen(g), discrete_input_of(g, call, mc));
}

}  // namespace hf::graphics
