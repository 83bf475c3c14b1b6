// "Attach" and "Project" of the Graphics Environment panel: the region
// picked in the computational window joined with the object picked in the
// physical window (point, point label, surface, curve, surface edge) into
// one part-phase command line, and the PVPN line of the viewpoint node.
#include "ui/picking/attach_project_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/graphics_state.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/picture/window_labels.h"
#include "graphics/selection/object_selection_set.h"
#include "part/node_arrays/attribute_bits.h"
#include "platform/graphics_services.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/graphics_panel/surface_edge_numbering.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/mouse/polygon_surface_points.h"
#include "ui/picking/merged_node_move.h"
#include "ui/picking/mouse_action_modes.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picked_object_point.h"
#include "ui/picking/region_selection.h"
#include "ui/picking/selected_region_nodes.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace attach_project_detail {

// Joins the region marked in one window with the object highlighted or selected in the other and
// gives the result to hand_over_command_line as text. attach_action_command first settles which
// mode applies, then reduces a highlighted label or a selected object to one label kind, and a
// single switch on that kind picks the writer. The writers take the region counts as their
// precondition and fetch the region text themselves. Project follows its own shorter path, with
// surfaces as its one target. A check that fails ends the command before a line is handed over, so
// a half-built command does not leave this code.
constexpr int32_t option_f5_selects_viewpoint = 50;
// The order is x, y, z: the position in this array is the q of coordinate_toggle_on and the index
// of the letter and coordinate in coordinate_letter_field.
constexpr std::array<int32_t, 3> option_coordinate_toggles{87, 88, 89};
constexpr int32_t cylindrical_kind = 2;

// Label kinds of the highlight.
constexpr int32_t label_none = 0, label_surface = 1, label_grid_point = 2, label_edge = 3, label_curve = 4,
                  label_curve_point = 5, label_node = 6, label_point = 7, label_message = 8;

bool in_part_phase(const window_interface& wi) {
  return wi.interface_phase_word == 3 || wi.interface_phase_word == 10;
}

// Tells a picked bare position from no pick at all. The label kind is label_none in both cases, so
// callers test that first and then ask here; without a label store the answer is no.
bool is_pending_pick(const pick_context& pc) {
  const graphics::window_label_store* labels = graphics::current_window_labels(pc.g);
  return labels != nullptr && labels->highlight == -1;
}

mouse_point readout_point(pick_context& pc) {
  float x = 0, y = 0, z = 0;
  show_point_coordinates(pc.wi, x, y, z, -1, 0);
  return {x, y, z};
}

// The status of the lookup is dropped, so callers ask for the text after the label kind has shown
// that a label is highlighted.
std::string label_text(const pick_context& pc) {
  std::string text;
  (void)graphics::get_highlighted_label_text(pc.g, text);
  return text;
}

// The number in I5, without its leading blanks.
std::string item_number_text(int64_t n) {
  char buffer[32];
  // The width of five is a minimum: 42 becomes "   42" and is returned as "42", while 123456 is
  // written in full. A number has at least one digit, so the search for a non-blank succeeds, and
  // 32 characters hold the longest 64-bit value with its sign.
  std::snprintf(buffer, sizeof buffer, "%5lld", static_cast<long long>(n));
  std::string s = buffer;
  return s.substr(s.find_first_not_of(' '));
}

struct region_counts {
  int32_t points = 0, edges = 0, faces = 0, solids = 0;
};
region_counts count_region(window_interface& wi) {
  region_counts c;
  count_selection_items(wi, c.points, c.edges, c.faces, c.solids);
  return c;
}

// The region text of form 1 or 2 as it comes; empty when no proper region.
std::string region_text(window_interface& wi, int32_t form) {
  // The text is left in a buffer of the window interface and its valid length is returned. What
  // lies beyond that length is no part of the region, so it is cut off; the copy also keeps the
  // text apart from later writes to that buffer.
  const int32_t length = write_picked_region_text(wi, form);
  if (length <= 0) return {};
  return wi.index_rulers.picked_region_text.substr(0, static_cast<std::size_t>(length));
}

// The selection's only member, its count in members (0, 1 or 2 for more).
int32_t single_selected_member(pick_context& pc, int64_t& member) {
  graphics::object_selection& s = pc.g.selection;
  member = 0;
  // A selection with no object of its own kind counts as empty. member stays 0 unless exactly one
  // object is selected, so a caller must look at the returned count before using it.
  if (graphics::object_selection_has_kind(s, s.kind) == 0) return 0;
  const int64_t count = graphics::count_selected_objects(s);
  if (count == 1) member = graphics::next_selected_object(s, 0);
  return count > 1 ? 2 : static_cast<int32_t>(count);
}

bool coordinate_toggle_on(window_interface& wi, int32_t q) {
  const int32_t code = option_coordinate_toggles[static_cast<std::size_t>(q)];
  // An option counts as on when the panel answers with the option's own code.
  return chosen_panel_option(wi, code) == code;
}

// The region and the ticked coordinates of a "pb" or "pbs" command.
struct point_command_fields {
  std::string region, letters;
  std::array<float, 3> values{};
  int32_t count = 0;
};

// False, after the console error, when the selection is not a region.
bool read_point_command_fields(window_interface& wi, const mouse_point& point, point_command_fields& f) {
  f.region = region_text(wi, 1);
  if (f.region.empty()) {
    node_move_console_error(wi, {" Error : Selection must be a region"});
    return false;
  }
  // The toggles are read at the moment of the command, after the region is known to be good. A
  // caller that needs no values, such as the point label command, passes a zero point and uses the
  // letters alone.
  const bool toggles[3] = {coordinate_toggle_on(wi, 0), coordinate_toggle_on(wi, 1), coordinate_toggle_on(wi, 2)};
  f.letters = coordinate_letter_field(toggles, point, f.values, f.count);
  return true;
}

// The reference angle of a cylindrical "pb": the theta of a single picked
// node, else of the centre of the selected regions.
float reference_angle(pick_context& pc, const region_counts& counts, bool& undefined) {
  undefined = false;
  // The node's own angle is used just for a selection of one point and nothing else; as soon as an
  // edge, face or solid is in it, the centre further down is the reference.
  if (counts.points == 1 && counts.edges == 0 && counts.faces == 0 && counts.solids == 0 && pc.part != nullptr) {
    const ruler_triple first = first_marked_positions(pc.wi);
    std::array<int32_t, 3> full{};
    for (std::size_t d = 0; d < 3; ++d) {
      const int32_t m = first[d];
      const auto& map = pc.part->space.reduced_index_maps[d];
      // The marked positions are 1-based places in the reduced index maps. A map entry may carry a
      // sign, so its absolute value is the full index, and a place outside the map gives 0, which
      // stops the coordinate fetch below.
      full[d] = m >= 1 && m <= static_cast<int32_t>(map.size()) ? std::abs(map[static_cast<std::size_t>(m - 1)]) : 0;
    }
    // Starts as missing, so that a node with an index of 0, for which nothing is fetched, is also
    // reported as undefined.
    int32_t missing = 1;
    const float theta = full[0] != 0 && full[1] != 0 && full[2] != 0
                            ? fetch_full_node_coordinate(pc, 2, full[0], full[1], full[2], missing)
                            : 0.0f;
    undefined = missing != 0;
    return theta;
  }
  if (!selection_to_region_list(pc)) return 0;
  // Component 1 of a stored position is theta on a cylindrical part, the one kind for which this
  // function is called.
  return selected_regions_centre(pc)[1];
}

void write_point_command(pick_context& pc, mouse_point point, const region_counts& counts) {
  window_interface& wi = pc.wi;
  if (part_coordinate_kind(pc) == cylindrical_kind) {
    bool undefined = false;
    const float reference = reference_angle(pc, counts, undefined);
    float r = 0, theta = 0;
    xy_to_polar(pc, point[0], point[1], r, theta);
    // On the axis the angle of the pick has no meaning, so the reference angle is taken whole.
    // Elsewhere the picked angle is shifted by full turns towards the reference: a pick at 350
    // degrees beside a node at 10 is written as -10, which keeps the node from being sent round
    // the part.
    if (r == 0)
      theta = reference;
    else if (!undefined)
      theta = nearest_equivalent_angle(theta, reference);
    point = {r, theta, point[2]};
  }
  point_command_fields f;
  if (!read_point_command_fields(wi, point, f)) return;
  // Covers just the values that belong to the chosen letters; with x and z ticked the count is 2
  // and the third array entry is left out of the command.
  const std::span<const float> values(f.values.data(), static_cast<std::size_t>(f.count));
  hand_over_command_line(wi, "pb" + f.region + f.letters + attach_value_text(values));
}

void write_point_label_command(pick_context& pc, const region_counts&) {
  window_interface& wi = pc.wi;
  point_command_fields f;
  if (!read_point_command_fields(wi, {0, 0, 0}, f)) return;
  // The label stands where "pb" has its numbers, so no cylindrical conversion is needed here. The
  // letters already end in a blank, which separates them from the label.
  hand_over_command_line(wi, "pbs" + f.region + f.letters + label_text(pc));
}

// "curs" or "edge": the region, then the curve or the surface.edge.
void write_curve_command(pick_context& pc, int32_t kind, bool from_label, int64_t member,
                         const region_counts& counts) {
  window_interface& wi = pc.wi;
  // For an edge the point count is not looked at, whereas a lone point requires that edges, faces
  // and solids are all zero.
  const bool one_edge = counts.edges == 1 && counts.faces == 0 && counts.solids == 0;
  const bool one_point = counts.points == 1 && counts.edges == 0 && counts.faces == 0 && counts.solids == 0;
  if (!one_edge && !one_point) {
    node_move_console_error(wi, {" Error : Only a SINGLE point or edge can", "         be interactively initialized",
                                 "         along a curve."});
    return;
  }
  const std::string region = region_text(wi, 1);
  if (region.empty()) {
    node_move_console_error(wi, {" Error : Selection must be a region"});
    return;
  }
  std::string target;
  if (from_label) {
    target = label_text(pc);
  } else if (kind == label_curve) {
    target = item_number_text(member);
  } else {
    int32_t surface = 0, edge = 0;
    // The selection holds one running number over the edges, while the command needs the pair
    // surface.edge. The call with 0 must come first; the pair it leaves is overwritten by the
    // second call, which looks up the member. Surface 3 with edge 2 is written "3.2".
    locate_surface_edge(wi, 0, surface, edge);  // a fresh count
    locate_surface_edge(wi, static_cast<int32_t>(member), surface, edge);
    target = std::to_string(surface) + "." + std::to_string(edge);
  }
  // The switch in attach_action_command sends just curves and edges here, so a kind other than
  // label_curve means "edge".
  hand_over_command_line(wi, (kind == label_curve ? "curs" : "edge") + region + target);
}

void write_patch_command(pick_context& pc, bool from_label, int64_t member, const region_counts& counts) {
  window_interface& wi = pc.wi;
  // Points and edges in the selection do not matter for a patch; one face and no solid is the
  // condition.
  if (counts.faces != 1 || counts.solids != 0) {
    node_move_console_error(wi, {" Error : Only a single mesh face can be", "         attached to a surface."});
    return;
  }
  const std::string region = region_text(wi, 1);
  if (region.empty()) {
    node_move_console_error(wi, {" Error : Only a single mesh face can be", "         attached to a surface."}, false);
    return;
  }
  hand_over_command_line(wi, "patch" + region + (from_label ? label_text(pc) : item_number_text(member)));
}

// The viewpoint-node errors sound the system's alert rather than the beep.
void viewpoint_error(window_interface& wi, std::string_view line) {
  node_move_console_error(wi, {line}, false);
  platform::message_beep();
}

}  // namespace attach_project_detail

mouse_point selected_regions_centre(pick_context& pc) {
  // A start value beyond the range of coordinates, so the first node that counts replaces both
  // limits. The same value is compared below to find out whether a node was met at all.
  constexpr float no_coordinate = 3.16e18f;
  mouse_point lo{no_coordinate, no_coordinate, no_coordinate}, hi{-no_coordinate, -no_coordinate, -no_coordinate};
  for_each_selected_node(pc, [&](int32_t i, int32_t j, int32_t k, int32_t I, int32_t J, int32_t K,
                                 const part::part_node_arrays& nodes, const part::attribute_reader& attributes) {
    std::size_t at = 0;
    // Returning true skips this node and lets the walk go on. A node is left out when it has no
    // stored position, when its status is dead, or when its corner has no attribute code.
    if (!stored_node_position(nodes, I, J, K, at)) return true;
    int32_t code = 0;
    if (part::status_is_dead(nodes.status[at]) || attributes.corner_attribute_code(i, j, k, code) == 0) return true;
    const mouse_point p{nodes.x[at], nodes.y[at], nodes.z[at]};
    for (std::size_t c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], p[c]);
      hi[c] = std::max(hi[c], p[c]);
    }
    return true;
  });
  if (lo[0] == no_coordinate) return {0, 0, 0};
  // This is the middle of the box and not the mean of the nodes: x values 0, 1 and 5 give 2.5, not
  // 2. Theta is treated like a plain number, so stored angles 350 and 370 give 360.
  return {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f};
}

std::string coordinate_letter_field(const bool toggles[3], const mouse_point& point, std::span<float> values,
                                    int32_t& value_count) {
  static constexpr char letters[3] = {'x', 'y', 'z'};
  std::string field;
  value_count = 0;
  for (std::size_t q = 0; q < 3; ++q) {
    if (!toggles[q]) continue;
    field.push_back(letters[q]);
    // The values are packed without gaps, in step with the letters: x and z ticked give "xz " with
    // the x value at 0 and the z value at 1. The size check prevents a write beyond a short span,
    // though the count goes on.
    if (static_cast<std::size_t>(value_count) < values.size()) values[static_cast<std::size_t>(value_count)] = point[q];
    ++value_count;
  }
  // Nothing ticked means all three coordinates. Here the count is limited to the room in values.
  if (field.empty()) {
    field = "xyz";
    for (std::size_t q = 0; q < 3 && q < values.size(); ++q) values[q] = point[q];
    value_count = static_cast<int32_t>(std::min<std::size_t>(3, values.size()));
  }
  return field + " ";
}

std::string attach_value_text(std::span<const float> values) {
  std::string text;
  for (std::size_t q = 0; q < values.size(); ++q) {
    char buffer[40];
    // The blank goes in front of every value but the first. The width of 13 leaves room for a
    // sign, so a positive 1.5 comes out with a leading blank, which the squeeze below deals with.
    std::snprintf(buffer, sizeof buffer, "%s%13.6E", q == 0 ? "" : " ", static_cast<double>(values[q]));
    text += buffer;
  }
  // The 80-column text ends in blanks: one stays after the last value.
  return squeeze_command_blanks(text + " ");
}

float nearest_equivalent_angle(float theta, float reference) {
  float d = theta - reference;
  // Whole turns are removed first, so that a single correction of 360 is enough. With theta 350
  // and reference 10, d is 340, becomes -20, and the result is -10. At the limits +180 stays and
  // -180 turns into +180, so one angle is returned for two opposite directions: theta -170 with
  // reference 10 gives 190.
  d = std::fmod(d, 360.0f);  // the remainder keeps the sign of d
  if (d > 180.0f)
    d -= 360.0f;
  else if (d <= -180.0f)
    d += 360.0f;
  return reference + d;
}

std::string viewpoint_node_text(int32_t a, int32_t b, int32_t c, const mouse_point& xyz) {
  std::string text = "PVPN " + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + " XYZ";
  for (float v : xyz) text += " " + exponent_form_real(v, 0, 6);
  return text;
}

void viewpoint_node_command(pick_context& pc) {
  using namespace attach_project_detail;
  window_interface& wi = pc.wi;
  // The node comes back through these three references; an a of 0 means that no viewpoint node has
  // been selected yet, and the command cannot be built without one.
  int32_t a = -1, b = 0, c = 0;
  remember_surface_point(wi, a, b, c);
  if (a == 0) {
    viewpoint_error(wi, " Use F5KEY to first select viewpoint node.");
    return;
  }
  const int32_t k = graphics::get_highlighted_label_char(pc.g);
  mouse_point point{};
  // A bare position and a message label both take the point from the coordinate readout. The label
  // kinds in the next branch name a stored point, whose position is looked up instead.
  if ((k == label_none && is_pending_pick(pc)) || k == label_message) {
    point = readout_point(pc);
  } else if (k == label_grid_point || k == label_curve_point || k == label_node || k == label_point) {
    // get_pick_object_point has its own numbering of kinds, so the label kind is translated; the
    // last value is the one for label_point.
    const int32_t kind = k == label_grid_point ? 6 : k == label_curve_point ? 5 : k == label_node ? 3 : 7;
    const std::string text = label_text(pc);
    int32_t i = 0, j = 0, l = 0;
    model_point found{};
    // The order matters: the label must be parsed before the lookup, which uses i, j and l, and
    // the lookup is not tried when parsing has failed.
    if (parse_index_triple(text, static_cast<int32_t>(text.size()), i, j, l) == 0 ||
        get_pick_object_point(pc, i, j, l, kind, found) == 0) {
      viewpoint_error(wi, " Internal error : Bad label");
      return;
    }
    point = found;
  } else if (k == label_none) {
    viewpoint_error(wi, " Error : No point has been selected");
    return;
  } else {
    viewpoint_error(wi, " Error : A single point must be selected");
    return;
  }
  hand_over_command_line(wi, viewpoint_node_text(a, b, c, point));
}

void project_action_command(pick_context& pc) {
  using namespace attach_project_detail;
  window_interface& wi = pc.wi;
  if (!in_part_phase(wi)) return;
  const region_counts counts = count_region(wi);
  if (counts.solids != 0) {
    node_move_console_error(wi, {" Error : Mesh selection contains a solid.", "         Cannot project solid to a surface."});
    return;
  }
  const int32_t k = graphics::get_highlighted_label_char(pc.g);
  int64_t member = 0;
  // A highlighted label takes precedence over the object selection. In that case member stays 0
  // and is not used, as the target text comes from the label.
  if (k != label_none) {
    if (k != label_surface) {
      node_move_console_error(wi, {" Error : Selections cannot be projected", "         to anything except a Surface."});
      return;
    }
  } else {
    // A selection of another kind is treated like an empty one, so it brings the message that no
    // surface is selected.
    const int32_t members =
        pc.g.selection.kind == static_cast<int32_t>(graphics::selection_kind::surfaces) ? single_selected_member(pc, member) : 0;
    if (members == 0) {
      node_move_console_error(wi, {" Error : No Surface has been selected."});
      return;
    }
    if (members > 1) {
      node_move_console_error(wi, {" Error : Too Many Surfaces Selected."});
      return;
    }
  }
  std::string region = region_text(wi, 2);
  // Unlike the other checks, an empty region ends the command here without a message of its own.
  if (region.empty()) return;
  if (region.back() != ' ') region += ' ';  // the progression ends with ";"
  hand_over_command_line(wi, "sfi" + region + "sd " + (k != label_none ? label_text(pc) : item_number_text(member)));
}

void attach_action_command(pick_context& pc) {
  using namespace attach_project_detail;
  window_interface& wi = pc.wi;
  // This comes before the phase tests, so the viewpoint node can be set in whatever phase the
  // program is.
  if (chosen_panel_option(wi, option_f5_selects_viewpoint) == option_f5_selects_viewpoint) {
    viewpoint_node_command(pc);
    return;
  }
  if (wi.interface_phase_word == 4) {
    place_merged_node_at_pick(pc);
    return;
  }
  if (!in_part_phase(wi)) return;
  int32_t k = graphics::get_highlighted_label_char(pc.g);
  bool from_label = k != label_none;
  int64_t member = 0;
  // Without a label the target comes from a pending pick or, failing that, from the object
  // selection. The pending pick is tested first, so objects still selected do not take its place.
  if (!from_label) {
    if (is_pending_pick(pc)) {
      k = 0;
    } else {
      const int32_t members = single_selected_member(pc, member);
      if (members == 0) {
        node_move_console_error(wi, {" Error : No surface or curve label has", "         been selected."});
        return;
      }
      if (members > 1) {
        node_move_console_error(wi, {" Error : Too many highlighted objects"});
        return;
      }
      // The selected kind is translated to the matching label kind, so that labels and selections
      // share the switch below. from_label stays false and tells the writers to use member instead
      // of the label text.
      switch (static_cast<graphics::selection_kind>(pc.g.selection.kind)) {
        case graphics::selection_kind::curves: k = label_curve; break;
        case graphics::selection_kind::surfaces: k = label_surface; break;
        case graphics::selection_kind::surface_edges: k = label_edge; break;
        default: k = -1; break;  // a selection of parts names no target
      }
    }
  }
  // Counted after the target is settled, so a missing or ambiguous target is reported before a
  // complaint about the region.
  const region_counts counts = count_region(wi);
  switch (k) {
    case 0:
    case label_message: write_point_command(pc, readout_point(pc), counts); break;
    case label_grid_point:
    case label_curve_point:
    case label_point: write_point_label_command(pc, counts); break;
    case label_curve:
    case label_edge: write_curve_command(pc, k, from_label, member, counts); break;
    case label_surface: write_patch_command(pc, from_label, member, counts); break;
    // Also reached by a node label, which the viewpoint command accepts but Attach does not.
    default: node_move_console_error(wi, {" Error : Invalid initialization."}); break;
  }
}

}  // namespace hf::ui
