// Load-record and condition-record marker pictures of the draw picture.
#include "graphics/attributes/record_marker_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/attributes/number_label_pictures.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/view/view_projection.h"
#include "run/messages/messages.h"
#include "merge/loads/boundary_record_passes.h"
#include "merge/merge_state.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

// Draws the marker pictures that come from stored records instead of the element tables. The table
// below ties an item number to a record source, a code and a way of marking, and
// draw_record_marker_picture finds the row, writes the caption, sets the colour and hands over to
// the reader of that source. Initial velocities and ALE smoothing constraints have functions of
// their own, as they need two passes or a pair of nodes. All of them work through the caller's
// draw_label_frame, which supplies node positions, the depth limit and the label grid.
enum class record_source { load_records, shell_file };
enum class marking { cross_and_number, hexagon, numbered_segment, diagonals };

// One row a picture: where its records are and which code they carry.
struct record_picture_row {
  int32_t item;
  record_source source;
  int32_t code;  // load kind (unit 18) or condition code (word 5 of the shell file)
  marking mark;
  std::string_view caption;
};

// Item numbers must be unique, since the search stops at the first match. The empty captions
// belong to items 50 and 70, whose text caption_of builds from the request.
constexpr record_picture_row record_pictures[] = {
    {18, record_source::load_records, 11, marking::cross_and_number, "Hexforge draw nodal print blocks"},
    {50, record_source::load_records, 25, marking::hexagon, ""},
    {70, record_source::load_records, 48, marking::hexagon, ""},
    {40, record_source::shell_file, -6, marking::numbered_segment,
     "Hexforge draw radiation enclosure surface numbers"},
    {55, record_source::shell_file, -19, marking::diagonals, "Hexforge draw outlets"},
    {62, record_source::shell_file, -20, marking::diagonals, "Hexforge draw inlets"},
};

const record_picture_row* row_of(int32_t item) {
  for (const record_picture_row& r : record_pictures) {
    if (r.item == item) return &r;
  }
  return nullptr;
}

std::string caption_of(const record_picture_row& row, const record_picture_request& r) {
  char text[64];
  if (row.item == 50) {
    // The clamp keeps the index within the three letters: axis 2 gives y, and an axis of 0 gives
    // x.
    const char axis = "xyz"[std::clamp(r.axis, 1, 3) - 1];
    std::snprintf(text, sizeof text, "Hexforge draw %c-moments %2d", axis, r.load_curve);
    return text;
  }
  if (row.item == 70) {
    std::snprintf(text, sizeof text, "Hexforge draw temperature profile %8d", r.load_curve);
    return text;
  }
  return std::string(row.caption);
}

// The load records: a cross and, on a second pass, the merged number of
// each print-block node; a hexagon at each moment about the axis of the
// curve asked, or each temperature-profile node of the curve (0: all)
// whose part is shown.
void mark_load_records(draw_label_frame& f, merge::merge_context& mc, const record_picture_row& row,
                       const record_picture_request& r) {
  run::run_context& rc = mc.rc;
  const float token = mc.phase.picture.token_scale_factor;
  const std::span<const int32_t> parts = rc.ws.array(run::ws_slot::part_ranges);
  const int32_t part_count = rc.state.get_state_word(run::state_word::parts_started);
  // Numbers wait until every cross is drawn, because they use another colour and reserve cells in
  // the grid.
  std::vector<int32_t> labelled;
  (void)merge::for_each_boundary_record(rc, [&](int32_t, const merge::nodal_load_record& rec) {
    if (rec.kind() != row.code || rec.node() == 0) return 0;
    screen_node p;
    // Written as a negated less-than, the test also drops a depth that is not a number.
    if (!f.node_point(rec.node(), p) || !(p.depth < f.depth_limit)) return 0;
    if (row.item == 18) {
      draw_cross(f.g, p.x, p.y, 0.005f * token);
      labelled.push_back(f.merged_of(rec.node()));
      return 0;
    }
    if (row.item == 50) {
      // Real words 3, 4 and 5 hold the x, y and z parts, so axis 2 reads word 4; a zero part gets
      // no hexagon. Here curve 0 matches only identifier 0, unlike the temperature profile below,
      // where 0 takes every curve.
      if (rec.identifier() != r.load_curve || rec.real_word(2 + std::clamp(r.axis, 1, 3)) == 0.0f) return 0;
    } else {
      if (r.load_curve != 0 && rec.identifier() != r.load_curve) return 0;
      const auto part = run::part_record(parts, run::part_range_words, part_holding_node(parts, part_count, rec.node()));
      // The display word is counted from 1, hence the subtraction. Only the value 1 counts as
      // shown here.
      if (part.empty() || part[run::part_display_word - 1] != 1) return 0;
    }
    draw_hexagon_sides(f.g, p.x, p.y, token, -1);
    return 0;
  });
  if (row.item != 18) return;
  set_pen_colour(f.g, 1);
  f.grid->clear();
  for (const int32_t k : labelled) {
    screen_node p;
    // The label is placed from the merged number, which is also the number written.
    if (f.merged_point(k, p)) label_number_at_point(f, k, p);
  }
}

// The condition records of the shell file: the running number of every
// radiation segment at its centre, or the diagonals of each outlet or
// inlet face, for faces whose four nodes lie in front.
void mark_shell_file_records(draw_label_frame& f, merge::merge_context& mc, const record_picture_row& row) {
  run::record_file<run::shell_record>& file = mc.rc.scratch.shells;
  // The file is shared and keeps its read position, so each picture starts from the first record.
  file.rewind();
  int32_t segment = 0;
  if (row.mark == marking::numbered_segment) set_pen_colour(f.g, 1);
  while (!file.at_end()) {
    run::shell_record rec{};
    // A failed read ends the picture with what has been drawn so far.
    if (file.read_next(rec) != 0) break;
    if (rec[4] != row.code) continue;
    // Counting comes before the visibility tests, so a segment's number does not depend on the
    // view: if the second of three is hidden, the labels read 1 and 3.
    ++segment;
    std::array<screen_node, 4> p;
    bool ok = true;
    // The loop stops at the first failing corner; later entries of p are then unset and must not
    // be used.
    for (std::size_t c = 0; c < 4 && ok; ++c) ok = f.node_point(rec[c], p[c]) && p[c].depth < f.depth_limit;
    if (!ok) continue;
    if (row.mark == marking::diagonals) {
      draw_clipped_segment(f.g, p[0].x, p[0].y, p[2].x, p[2].y);
      draw_clipped_segment(f.g, p[1].x, p[1].y, p[3].x, p[3].y);
      continue;
    }
    float x = 0, y = 0;
    bool inside = true;
    for (const screen_node& q : p) {
      // Every corner must keep a margin of 0.005 from the picture edge, or the segment gets no
      // number.
      inside = inside && q.x >= 0.005f && q.x < 0.995f && q.y >= 0.005f && q.y < 0.995f;
      x += q.x / 4, y += q.y / 4;
    }
    if (!inside) continue;
    const int32_t n = integer_text_width(segment);
    // Text starts at its lower left, so it is moved back by half its size: three digits begin 1.5
    // character widths left of the centre.
    const float ox = x - 0.5f * static_cast<float>(n) * f.cw, oy = y - 0.5f * f.ch;
    if (reserve_label_cells(label_cell_column(ox), label_cell_row(oy), *f.grid, f.cell_w, f.cell_h, n) != 0) continue;
    draw_text_at(f.g, ox, oy, std::to_string(segment), 0);
  }
}

}  // namespace

bool is_record_marker_item(int32_t item) { return row_of(item) != nullptr; }

void draw_record_marker_picture(draw_label_frame& f, merge::merge_context& mc, const record_picture_request& r) {
  const record_picture_row* row = row_of(r.item);
  if (row == nullptr) return;
  draw_picture_caption(f, mc.rc.pictures.caption_flag, caption_of(*row, r));
  f.grid->clear();
  // This colour serves crosses, hexagons and diagonals; the number labels switch to colour 1
  // themselves.
  set_pen_colour(f.g, mc.rc.settings.get_graphics_parameter(3));
  if (row->source == record_source::load_records) {
    mark_load_records(f, mc, *row, r);
  } else {
    mark_shell_file_records(f, mc, *row);
  }
}

}  // namespace hf::graphics

namespace hf::graphics {

void draw_initial_velocities(draw_label_frame& f, merge::merge_context& mc) {
  run::run_context& rc = mc.rc;
  constexpr int32_t initial_velocity = 27;
  float largest = 0.0f;
  // The first pass finds the largest speed, which the caption and the arrow scale both need before
  // anything is drawn. The flag is separate because records with zero velocity still count as
  // found.
  bool any = false;
  (void)merge::for_each_boundary_record(rc, [&](int32_t, const merge::nodal_load_record& rec) {
    if (rec.kind() != initial_velocity) return 0;
    const float vx = rec.real_word(3), vy = rec.real_word(4), vz = rec.real_word(5);
    largest = std::max(largest, std::sqrt(vx * vx + vy * vy + vz * vz));
    any = true;
    return 0;
  });
  if (!any) {
    run::write_message(rc.io, " warning - no initial velocities found");
    return;
  }
  // Avoids a division by zero when all speeds vanish; the caption then shows 1.000E+00.
  if (!(largest > 3.16e-18f)) largest = 1.0f;
  char speed[32];
  std::snprintf(speed, sizeof speed, "%10.3E", static_cast<double>(largest));
  draw_picture_caption(f, rc.pictures.caption_flag, std::string("Hexforge draw initial velocities at ") + speed);
  const physical_view_state& view = f.g.view;
  const float divisor = view.zoom_factor * view.model_to_view_scale;
  if (!(divisor != 0.0f)) return;
  // Dividing by the view factors makes the arrow length independent of the zoom. With largest 50,
  // token scale 1 and divisor 0.2 the scale is 0.002; a node at speed 50 moves 0.1 in model units,
  // and 0.1 times 0.2 is 0.02 on the screen.
  const float scale = (0.02f / largest) * mc.phase.picture.token_scale_factor / divisor;
  const merge::node_table_view nodes = merge::global_node_table(rc);
  set_pen_colour(f.g, rc.settings.get_graphics_parameter(3));
  (void)merge::for_each_boundary_record(rc, [&](int32_t, const merge::nodal_load_record& rec) {
    if (rec.kind() != initial_velocity || !nodes.has_node(rec.node())) return 0;
    screen_node at;
    if (!f.node_point(rec.node(), at) || !(at.depth < f.depth_limit)) return 0;
    const float x = nodes.x(rec.node()), y = nodes.y(rec.node()), z = nodes.z(rec.node());
    const screen_point p = project_point_to_screen(view, f.g.matrix, x, y, z, view.perspective_angle, view.zoom_factor);
    const screen_point tip =
        project_point_to_screen(view, f.g.matrix, x + scale * rec.real_word(3), y + scale * rec.real_word(4),
                                z + scale * rec.real_word(5), view.perspective_angle, view.zoom_factor);
    // The head at the tip: the shaft and two barbs.
    const float dx = p.u - tip.u, dy = p.v - tip.v;
    // A zero velocity, or one straight along the line of sight, has no direction on the screen.
    if (dx == 0.0f && dy == 0.0f) return 0;
    draw_clipped_segment(f.g, tip.u, tip.v, p.u, p.v);
    // Each barb is the shaft vector turned 45 degrees to one side. For a shaft of (-0.02, 0) from
    // the tip they run to (-0.004, -0.004) and (-0.004, 0.004).
    draw_clipped_segment(f.g, tip.u, tip.v, tip.u + 0.2f * (dx - dy), tip.v + 0.2f * (dy + dx));
    draw_clipped_segment(f.g, tip.u, tip.v, tip.u + 0.2f * (dx + dy), tip.v + 0.2f * (dy - dx));
    return 0;
  });
}

void draw_ale_smoothing_constraints(draw_label_frame& f, merge::merge_context& mc) {
  run::run_context& rc = mc.rc;
  constexpr int32_t ale_smoothing = 45;
  draw_picture_caption(f, rc.pictures.caption_flag, "Hexforge draw ALE smoothing constraints");
  set_pen_colour(f.g, rc.settings.get_graphics_parameter(3));
  const std::span<const int32_t> parts = rc.ws.array(run::ws_slot::part_ranges);
  const int32_t part_count = rc.state.get_state_word(run::state_word::parts_started);
  bool first = true;
  int32_t last_a = 0, last_b = 0;
  (void)merge::for_each_boundary_record(rc, [&](int32_t, const merge::nodal_load_record& rec) {
    if (rec.kind() != ale_smoothing) return 0;
    const int32_t a = rec.integer_word(1), b = rec.integer_word(2), third = rec.integer_word(3);
    // The order within a pair does not matter: 9, 4 directly after 4, 9 is a repeat. The
    // comparison reaches back only to the last pair kept, not to all earlier ones.
    const bool repeated = (a == last_a || a == last_b) && (b == last_a || b == last_b);
    // The flag is needed because the stored pair starts as 0, 0, which is no real predecessor.
    if (!first && repeated) return 0;
    first = false;
    last_a = a, last_b = b;
    // The third node decides which part the constraint belongs to, not the two nodes it joins.
    const auto part = run::part_record(parts, run::part_range_words, part_holding_node(parts, part_count, third));
    if (part.empty() || part[run::part_display_word - 1] <= 0) return 0;
    screen_node p, q;
    if (!f.node_point(a, p) || !f.node_point(b, q) || !(p.depth < f.depth_limit) || !(q.depth < f.depth_limit)) return 0;
    draw_clipped_segment(f.g, p.x, p.y, q.x, q.y);
    return 0;
  });
}

}  // namespace hf::graphics
