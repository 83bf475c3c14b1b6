// The part-phase picture command routine: the keyword table of the picture
// commands, the deferred redraw, and the picture section that draws the two
// windows' wireframe and display pictures of the part being built.
#include "graphics/partview/part_picture_driver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "graphics/display/display_driver.h"
#include "graphics/display/part_mesh_lines.h"
#include "graphics/display/point_set_fit_pictures.h"
#include "graphics/display/reduced_index_grid_lines.h"
#include "graphics/hidden/index_grid_picture.h"
#include "graphics/hidden/part_face_passes.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/partview/part_mesh_view.h"
#include "graphics/partview/part_preview.h"
#include "graphics/picture/picture_decorations.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/shown_surface_lines.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/segment_walk.h"
#include "graphics/view/depth_ranges.h"
#include "graphics/view/part_region_walk.h"
#include "graphics/wireframe/display_recording.h"
#include "merge/merge_state.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/region_display_commands.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::graphics {
namespace part_picture_driver_detail {

// Picture kinds of the keyword and of what a window shows.
constexpr int32_t wireframe_kind = 2;
constexpr int32_t display_kind = 4;
// "draw" makes the same wireframe pictures as "poor", and the windows then record wireframe_kind
// as their last kind. Only part_picture_kind keeps the 5.
constexpr int32_t draw_kind = 5;

// Bits of pending_display_passes, one for each window. They sit in the picture state, not in this
// run, so that a call resumed after a shortage still knows which windows wait for their recording.
constexpr int32_t pending_physical = 1, pending_computational = 2;

// Records a reduced node may give at most, beyond which a shortage grows the
// area: every face and edge interior cut into a few visible runs.
constexpr int64_t records_per_full_node = 8;
constexpr int64_t records_per_reduced_node = 24;
// Added to the estimate, so that a part of a single node still starts with 8 + 64 = 72 physical
// records.
constexpr int64_t least_records = 64;

// The smallest raster a display picture lays out.

class part_picture_run {
 public:
  // Holds references only and lives for one command. Whatever must survive until a resumed call
  // belongs in the picture state or in the entry.
  part_picture_run(part_picture_call& c, const part_picture_services& s, part_picture_entry& e)
      : c_(c), s_(s), e_(e) {}

  void run(const std::string& keyword);

  // The rows' actions.
  part_command_exit view(const std::string& keyword) { return offer(s_.view_command, keyword); }
  part_command_exit setting(const std::string& keyword) { return offer(s_.picture_setting, keyword); }
  part_command_exit display_list(const std::string& keyword) { return offer(s_.display_list_command, keyword); }
  // Draws nothing itself; the redraw check that follows draws only if a change is pending.
  part_command_exit update() {
    save_part_checkpoint(c_);
    return part_command_exit::redraw_check;
  }
  void picture_section(const std::string& keyword);

 private:
  // Three outcomes. A service that is not set refuses the keyword and ends the call. A service
  // that handles the keyword decides the exit itself. One that answers not_mine passes the keyword
  // on to the picture section, as if it had not been in the table.
  part_command_exit offer(const part_picture_services::command& command, const std::string& keyword) {
    if (!command) {
      run::refuse_not_available(c_.rc.io, keyword);
      return part_command_exit::end_call;
    }
    const part_command_exit exit = command(c_, keyword);
    if (exit != part_command_exit::not_mine) return exit;
    picture_section(keyword);
    return part_command_exit::redraw_check;
  }
  // Returned by reference because the picture section clears the word through it.
  int32_t& change_word() { return c_.rc.pictures.picture_update_word; }
  void redraw_check();
  // Turns 1 into -1 and leaves other values alone. Since -1 is still nonzero, a later picture
  // section also counts the part as changed until the flag is reset elsewhere.
  void mark_drawn() {
    if (e_.part_changed_flag == 1) e_.part_changed_flag = -1;
  }
  void project_index_grid();
  void first_picture_colours();
  void physical_wireframe();
  void computational_wireframe();
  void physical_display();
  void computational_display();
  // The recording passes; false when a work area ran short (status set).
  bool physical_display_passes();
  bool computational_display_passes();
  void finish_section();
  // Code -2 reports the physical window and -3 the computational one. The service is optional.
  void notify_drawn(int32_t code) {
    if (s_.draw_current_part) s_.draw_current_part(c_, code);
  }

  part_picture_call& c_;
  const part_picture_services& s_;
  part_picture_entry& e_;
};

// A row of the picture command table: the keyword (blank: the blank
// keyword) and its action.
struct picture_command_row {
  std::string_view keyword;
  part_command_exit (*action)(part_picture_run& r, const std::string& keyword);
};

part_command_exit return_at_once(part_picture_run&, const std::string&) { return part_command_exit::end_call; }
part_command_exit redraw_only(part_picture_run&, const std::string&) { return part_command_exit::redraw_check; }
part_command_exit view_row(part_picture_run& r, const std::string& k) { return r.view(k); }
part_command_exit setting_row(part_picture_run& r, const std::string& k) { return r.setting(k); }
part_command_exit list_row(part_picture_run& r, const std::string& k) { return r.display_list(k); }
part_command_exit update_row(part_picture_run& r, const std::string&) { return r.update(); }

// The picture commands, tried in this order; the first row whose keyword
// equals the keyword wins. Every other keyword runs the picture section.
constexpr picture_command_row picture_command_rows[] = {
    // keyword    action              lives in
    {".", return_at_once},          // this file
    {"angle", view_row},            // part_view_commands.cpp
    {"", redraw_only},              // this file: the blank keyword
    {"comp", view_row},
    {"phys", view_row},
    {"both", view_row},
    {"update", update_row},         // part_preview.cpp
    {"set", setting_row},           // part_picture_settings.cpp
    {"scal", view_row},
    {"scale", view_row},
    {"xscl", view_row},
    {"xscale", view_row},
    {"yscl", view_row},
    {"yscale", view_row},
    {"zscl", view_row},
    {"zscale", view_row},
    {"sdint", setting_row},
    {"rx", view_row},
    {"labels", setting_row},
    {"ap", list_row},               // part_display_lists.cpp
    {"rp", list_row},
    {"p", list_row},
    {"dap", list_row},
    {"dps", list_row},
    {"dp", list_row},
    {"aps", list_row},
    {"rps", list_row},
    {"dsd", list_row},
    {"dasd", list_row},
    {"asd", list_row},
    {"dsds", list_row},
    {"asds", list_row},
    {"rsds", list_row},
    {"rsd", list_row},
    {"rasd", list_row},
    {"ansd", list_row},
    {"dcd", list_row},
    {"acd", list_row},
    {"rcd", list_row},
    {"dcds", list_row},
    {"acds", list_row},
    {"rcds", list_row},
    {"racd", list_row},
    {"dacd", list_row},
    {"cdinfo", list_row},
    {"sdinfo", list_row},
    {"trans", view_row},
    {"center", view_row},
    {"fix", view_row},
    {"unfix", view_row},
    {"ry", view_row},
    {"rz", view_row},
    {"rest", view_row},
    {"restore", view_row},
    {"u", view_row},
    {"ytrans", view_row},
    {"postscri", setting_row},
    {"d", view_row},
    {"l", view_row},
    {"zb", view_row},
    {"zf", view_row},
    {"r", view_row},
    {"xtrans", view_row},
};

// Null means the keyword has no row, as for "disp" or "draw", and sends it to the picture section.
// A found row points into the constant table, so it stays valid.
const picture_command_row* find_picture_row(const std::string& keyword) {
  for (const picture_command_row& row : picture_command_rows) {
    if (run::keyword_is(keyword, row.keyword)) return &row;
  }
  return nullptr;
}

// Zero stands for a keyword that names no picture. The section then keeps the previous
// part_picture_kind and draws only what a changed part makes due.
int32_t picture_kind_of(const std::string& keyword) {
  if (run::keyword_is(keyword, "poor")) return wireframe_kind;
  if (run::keyword_is(keyword, "display") || run::keyword_is(keyword, "disp") || run::keyword_is(keyword, "tvv")) {
    return display_kind;
  }
  if (run::keyword_is(keyword, "draw")) return draw_kind;
  return 0;
}

void part_picture_run::run(const std::string& keyword) {
  part_picture_state& st = c_.state;
  // A call resumed after a short work area carries on with the display
  // passes that ran short; the targets go back to those of the picture.
  if (e_.retry_status >= 1 && e_.retry_status <= 4 && st.pending_display_passes != 0) {
    // Statuses 1 and 3 come from the physical window, 2 and 4 from the computational one. With 2
    // or 4 the physical recording is already complete and is not repeated. After a physical retry
    // succeeds the status is 0, so a computational recording still pending starts from its first
    // pass.
    if ((e_.retry_status == 1 || e_.retry_status == 3) && (st.pending_display_passes & pending_physical) != 0) {
      if (!physical_display_passes()) return;
    }
    if ((st.pending_display_passes & pending_computational) != 0) {
      if (!computational_display_passes()) return;
    }
    // The interrupted section returned before restoring the chosen targets, so that is done here,
    // ahead of a redraw check that may start a new section.
    finish_section();
    redraw_check();
    return;
  }
  // Reached when there is nothing to resume. A leftover status must go, because the recording
  // passes read it to decide whether to skip their mesh pass.
  e_.retry_status = 0;
  st.pending_display_passes = 0;
  // The part entered again after an insertion: its index window widens to
  // the grown lattice before anything is drawn.
  const int32_t grown = std::exchange(e_.grown_direction, 0);
  if (grown >= 1 && grown <= 3) {
    // Centre and scale are adjusted before the projection, which reads both.
    grow_index_window_3d(st.index_view, c_.st.space.reduced_index_counts, grown);
    project_index_grid();
  }
  // Runs before the keyword is looked up, so that pictures drawn by this command see the state the
  // preview leaves.
  if (e_.update_state == 1 || e_.update_state == 2) {
    run_part_preview(c_, e_.update_state, s_.set_view_from_extent, e_.skip_coordinate_expressions != 0);
  }
  const picture_command_row* row = find_picture_row(keyword);
  if (row == nullptr) {
    picture_section(keyword);
    // A shortage leaves at once, without a redraw check: pending bits and widened targets must
    // stay untouched for the resumed call.
    if (e_.retry_status != 0) return;
    redraw_check();
    return;
  }
  // A row can reach the picture section through offer, so a shortage is possible here too and is
  // tested besides the exit.
  if (row->action(*this, keyword) == part_command_exit::end_call || e_.retry_status != 0) return;
  redraw_check();
}

// The pictures are drawn when a change is pending and the rest of the input
// line is blank; the section clears the change word, so this runs once.
void part_picture_run::redraw_check() {
  if (change_word() < 1) return;
  const run::input_line& in = c_.rc.io.input;
  // Columns count from 1, and a next_column below that starts at 1. A single nonblank character
  // postpones the redraw and leaves the change word set, so the picture waits until the last
  // command of the line.
  for (int col = std::max(in.next_column, 1); col <= run::input_line_columns; ++col) {
    if (in.col(col) != ' ') return;
  }
  const std::array<char, run::keyword_length>& word = c_.rc.io.default_picture_word;
  // The word is a fixed-length character array, so the string is built from its explicit length
  // and not from a terminator. This section can run short like any other; the caller learns it
  // from retry_status.
  picture_section(std::string(word.data(), word.size()));
}

// Rebuilds the three computational coordinate arrays for the current reduced lattice. A view made
// earlier may refer to the old arrays, so this must come before a part_mesh_view is built.
void part_picture_run::project_index_grid() {
  part_picture_state& s = c_.state;
  const part::part_index_space& space = c_.st.space;
  const std::array<int32_t, 3> r{std::max(space.reduced_index_counts[0], 0), std::max(space.reduced_index_counts[1], 0),
                                 std::max(space.reduced_index_counts[2], 0)};
  const auto n = static_cast<std::size_t>(int64_t{r[0]} * r[1] * r[2]);
  s.index_x.assign(n, 0.0f);
  s.index_y.assign(n, 0.0f);
  s.index_depth.assign(n, 0.0f);
  index_view_state& view = s.index_view;
  // Written as a negated comparison so that a NaN scale is replaced as well as zero or a negative
  // one. A positive scale is kept, which preserves the zoom of the window between pictures.
  if (!(view.index_scale > 0.0f)) set_index_window_scale(view, r);
  const part::attribute_reader attributes(c_.rc.ws, space, c_.st.sizes.attribute_sections);
  index_part_view part;
  part.reduced_counts = r;
  for (std::size_t d = 0; d < 3; ++d) part.reduced_maps[d] = space.reduced_index_maps[d];
  // Reduces the attribute lookup to 1 for a corner that has a code and 0 for one that has none;
  // the code itself is dropped. The lambda refers to the local reader, so it must not be kept
  // beyond this method.
  part.corner_code = [&attributes](int32_t i, int32_t j, int32_t k) {
    int32_t code = 0;
    return attributes.corner_attribute_code(i, j, k, code) != 0 ? 1 : 0;
  };
  part.full_counts = c_.st.sizes.full_index_counts;
  project_index_grid_3d(view, part, r[0], r[1], r[2], view.index_rotation, s.index_y, s.index_x, s.index_depth,
                        view.index_axis_scales, view.index_perspective_angle, view.index_zoom_factor);
}

void part_picture_run::first_picture_colours() {
  part_picture_state& s = c_.state;
  // The flag makes the default colours apply once, so colours set after the first picture are not
  // overwritten by the next one.
  if (s.graphics_window_opened != 0) return;
  run::common_settings& set = c_.rc.settings;
  // mesh green, grid blue, marker red, rax cyan, sax magenta, tax white
  for (auto [k, colour] : {std::pair{1, 3}, {2, 4}, {3, 2}, {4, 5}, {5, 6}, {6, 1}}) set.set_graphics_parameter(k, colour);
  s.graphics_window_opened = 1;
}

// The picture section: the keyword's picture kind, and the windows it
// draws (the input line is kept in lower case, so no keyword is folded).
void part_picture_run::picture_section(const std::string& keyword) {
  part_picture_state& s = c_.state;
  // The widening below holds for this picture only: the targets chosen by
  // "comp", "phys" and "both" come back after it.
  s.chosen_targets = {s.picture_target_physical, s.picture_target_computational};
  const int32_t w = change_word();
  // Odd values leave the chosen targets as they are, a 2 in the word adds the physical window, and
  // values above 3 add the computational one. So 1 redraws the chosen windows, 2 forces the
  // physical, 4 the computational and 6 both. Targets are only switched on here, not off.
  if ((w % 2 == 1 && s.picture_target_physical == 1) || w % 4 == 2 || w % 4 == 3) s.picture_target_physical = 1;
  if ((w % 2 == 1 && s.picture_target_computational == 1) || w > 3) s.picture_target_computational = 1;
  change_word() = 0;
  const int32_t kind = picture_kind_of(keyword);
  if (kind > 0) s.part_picture_kind = kind;
  // Read once, before the first picture: the due tests below must agree for both windows, whatever
  // mark_drawn does to the flag meanwhile.
  const bool changed = e_.part_changed_flag != 0;
  const bool physical = s.picture_target_physical == 1;
  const bool computational = s.picture_target_computational == 1;
  // A changed part is projected for both windows, since a window that is not a target may still be
  // redrawn below. The result is dropped because part_mesh_view checks the array sizes itself.
  if (physical || changed) (void)project_part_nodes(c_);
  if (computational || changed) project_index_grid();
  if (kind > 0) first_picture_colours();

  // A targeted window follows the keyword; one that is not targeted is redrawn in its last kind
  // when the part changed. With "display", only the physical window chosen and a changed part, a
  // computational window that last showed a wireframe gets a new wireframe beside the physical
  // display.
  const bool physical_display_due =
      (kind == display_kind && physical) || (changed && !physical && s.last_picture_kind_physical == display_kind);
  const bool computational_display_due = (kind == display_kind && computational) ||
                                         (changed && !computational && s.last_picture_kind_computational == display_kind);
  // For one window the display and wireframe tests exclude each other. They are all settled before
  // drawing starts, because the pictures overwrite the last kinds that the tests read.
  const bool physical_wireframe_due = ((kind == wireframe_kind || kind == draw_kind) && physical) ||
                                      (changed && !physical && s.last_picture_kind_physical == wireframe_kind);
  const bool computational_wireframe_due =
      ((kind == wireframe_kind || kind == draw_kind) && computational) ||
      (changed && !computational && s.last_picture_kind_computational == wireframe_kind);

  if (physical_display_due) physical_display();
  if (computational_display_due) computational_display();
  if (physical_wireframe_due) physical_wireframe();
  if (computational_wireframe_due) computational_wireframe();
  // Recording waits until the pictures are drawn, as it reads the raster and depth scale they
  // leave behind. A window whose viewport cannot be selected gets no pending bit.
  if (physical_display_due && select_viewport(c_.pc.g, 1) == 1) s.pending_display_passes |= pending_physical;
  if (computational_display_due && select_viewport(c_.pc.g, 2) == 1) s.pending_display_passes |= pending_computational;
  // An early return skips finish_section on purpose: the pending bits and targets are what the
  // resumed call works from.
  if ((s.pending_display_passes & pending_physical) != 0 && !physical_display_passes()) return;
  if ((s.pending_display_passes & pending_computational) != 0 && !computational_display_passes()) return;
  finish_section();
}

// Ends a section whose recordings are all done. It must run once per section, directly or from the
// resumed call, or the windows added by the change word would stay targets for later commands.
void part_picture_run::finish_section() {
  part_picture_state& s = c_.state;
  s.pending_display_passes = 0;
  s.picture_target_physical = s.chosen_targets[0];
  s.picture_target_computational = s.chosen_targets[1];
}

void part_picture_run::physical_wireframe() {
  part_picture_state& s = c_.state;
  graphics_state& g = c_.pc.g;
  run::run_context& rc = c_.rc;
  s.last_picture_kind_physical = wireframe_kind;
  mark_drawn();
  // The last kind and the changed flag are already updated here, so they move on even when
  // viewport 1 cannot be selected and nothing is drawn.
  if (select_viewport(g, 1) != 1) return;
  ++s.physical_pictures_drawn;
  const part_mesh_view view(c_);
  part_window_scene scene;
  // Null when the nodes are not projected: the scene then has no mesh, but its other records are
  // still filled in. The pointer refers into the view, which has to outlive the drawing call.
  scene.mesh = view.projected() ? &view.physical() : nullptr;
  view.fill_scene_records(scene, s_.surface_count ? s_.surface_count() : 0);
  const part_wireframe_rules rules{.begin_labels = true,
                                   .caption_under_labels = false,
                                   .elm_faces_of_hidden_part = true,
                                   .point_set_surface = true,
                                   .annotations = true};
  draw_part_wireframe_picture(c_.pc, rc.pictures, scene, s.part_shown_flag, s.label_option, rules);
  notify_drawn(-2);
}

void part_picture_run::computational_wireframe() {
  part_picture_state& s = c_.state;
  graphics_state& g = c_.pc.g;
  run::run_context& rc = c_.rc;
  s.last_picture_kind_computational = wireframe_kind;
  mark_drawn();
  if (select_viewport(g, 2) != 1) return;
  // Opened ahead of the axis triad and closed by end_picture after the grid, so that both belong
  // to the same picture.
  open_postscript_family_file(c_.pc);
  ++s.computational_pictures_drawn;
  if (s.index_axis_triad_flag == 1) draw_axis_triad(g, rc.settings, s.index_view.index_rotation, "I", "J", "K");
  // Graphics parameter 1 is the mesh colour. It is set after the triad so that the grid lines are
  // drawn in it.
  set_pen_colour(g, rc.settings.get_graphics_parameter(1));
  const part_mesh_view view(c_);
  const reduced_grid_picture& grid = view.index_grid();
  draw_index_grid_lines(g, grid, {});
  end_picture(c_.pc);
  notify_drawn(-3);
}

// Works in a fixed order: depth range, scaling, cleared raster, picture. The scaling goes into the
// state because physical_display_passes compares its lines with the raster on the same scale,
// perhaps only in a resumed call.
void part_picture_run::physical_display() {
  part_picture_state& s = c_.state;
  graphics_state& g = c_.pc.g;
  run::run_context& rc = c_.rc;
  s.last_picture_kind_physical = display_kind;
  mark_drawn();
  // The depth range of the part's faces, edges and corners and of the shown
  // curves in front of the eye plane.
  const part_mesh_view view(c_);
  const bool part_drawn = s.part_shown_flag == 1 && view.projected();
  depth_range r;
  const screen_window window;
  if (part_drawn) part_region_depth_range(view.region(), s.physical_x, s.physical_y, s.physical_depth, {}, 0, window, r);
  (void)for_each_shown_curve_chain(g, rc.ws, [&](std::span<const float> records) {
    // The records hold three floats a point, so a span of 12 floats is a chain of 4 points.
    depth_range_point_chain(records, static_cast<int32_t>(records.size() / 3), window, r);
  });
  // A maximum below the minimum means that neither part nor curves contributed a depth; the
  // scaling is then taken from the flat range 0 to 0.
  const raster_depth_scaling scaling = r.maximum >= r.minimum ? scale_depth_range(r.minimum, r.maximum)
                                                               : scale_depth_range(0.0f, 0.0f);
  s.picture_depth_offset = scaling.depth_offset;
  s.picture_depth_scale = scaling.depth_scale;
  s.eye_depth_level = scaling.depth_limit;
  s.eye_depth_level_real = scaling.depth_limit_real;
  display_raster raster = part_display_raster(s.physical_raster_store, rc.raster, true);
  ++s.physical_pictures_drawn;
  if (s_.draw_display_picture) {
    // The service gets the cleared raster and draws the whole picture. The window is reported as
    // drawn later, by the recording passes.
    s_.draw_display_picture(c_, raster);
    return;
  }
  // Without the hidden-line picture the part is shown as a wireframe, its
  // faces still filled into the raster for the recording passes.
  if (part_drawn && raster_buffers_fit(raster)) {
    const part::region_display_flags& flags = view.flags();
    const part_face_inputs faces{s.physical_y, s.physical_x, s.physical_depth, flags.faces, flags.face_column_words,
                                 flags.edges, flags.edge_column_words};
    render_part_face_depth(view.region(), faces, raster, scaling);
  }
  // The wireframe method records its own kind and counts a picture of its own, which the next two
  // lines take back. With viewport 1 available, a count of 7 goes to 8 above, to 9 inside the
  // wireframe and back to 8, so one display counts once.
  physical_wireframe();
  s.last_picture_kind_physical = display_kind;
  --s.physical_pictures_drawn;
}

void part_picture_run::computational_display() {
  part_picture_state& s = c_.state;
  graphics_state& g = c_.pc.g;
  run::run_context& rc = c_.rc;
  s.last_picture_kind_computational = display_kind;
  mark_drawn();
  // Leaves before the raster is touched. The section tests the same viewport again before it sets
  // the pending bit, so no recording follows from a raster that was not prepared here.
  if (select_viewport(g, 2) != 1) return;
  const part_mesh_view view(c_);
  const part::attribute_reader& attributes = view.attributes();
  const part::region_display_flags& flags = view.flags();
  const part_region& region = view.region();
  const std::array<int32_t, 3>& rc3 = c_.st.space.reduced_index_counts;
  const region_masks masks{flags.faces, flags.face_column_words, flags.edges, flags.edge_column_words};
  float near = 0.0f, scale = degenerate_depth_scale;
  index_lattice_depth_range(region, s.index_x, s.index_y, s.index_depth, screen_window{}, masks, near, scale);
  display_raster raster = part_display_raster(s.index_raster_store, rc.raster, true);
  open_postscript_family_file(c_.pc);
  ++s.computational_pictures_drawn;
  if (s.index_axis_triad_flag == 1) draw_axis_triad(g, rc.settings, s.index_view.index_rotation, "I", "J", "K");
  set_pen_colour(g, rc.settings.get_graphics_parameter(1));
  // The input below keeps a pointer to these items, and they in turn read the attributes and flags
  // of the view. All of them must live until the lines are rendered.
  const attribute_index_grid_items grid_items(attributes, flags.faces, flags.face_column_words, flags.edges,
                                              flags.edge_column_words);
  // Counts and maps are those of the reduced lattice, matching the projected index arrays; the bit
  // columns come from the region display flags.
  const index_grid_input in{.grid_y = s.index_y,
                            .grid_x = s.index_x,
                            .grid_depth = s.index_depth,
                            .ni = rc3[0],
                            .nj = rc3[1],
                            .nk = rc3[2],
                            .face_hide_bits = flags.faces,
                            .face_column_words = flags.face_column_words,
                            .edge_show_bits = flags.edges,
                            .edge_column_words = flags.edge_column_words,
                            .maps = {c_.st.space.reduced_index_maps[0], c_.st.space.reduced_index_maps[1],
                                     c_.st.space.reduced_index_maps[2]},
                            .depth_offset = near,
                            .depth_scale = scale,
                            .items = &grid_items};
  render_index_grid_hidden_lines(in, raster, picture_pen(g));
  // Kept for computational_display_passes, which needs the same offset and scale to compare its
  // segments with this raster and to place the eye plane.
  s.index_view.index_depth_minimum = near;
  s.index_view.index_depth_scale = scale;
  end_picture(c_.pc);
}

// Records the visible mesh lines first and the node marks after them, in one store. Status 1
// reports a shortage in the lines and 3 one in the marks, so a retry repeats only what did not
// fit. Without a store, projected nodes or a viewport nothing is recorded, yet the window still
// counts as done and is reported drawn.
bool part_picture_run::physical_display_passes() {
  part_picture_state& s = c_.state;
  graphics_state& g = c_.pc.g;
  run::run_context& rc = c_.rc;
  stored_part_picture* store = s_.physical_store;
  const part_mesh_view view(c_);
  if (store != nullptr && view.projected() && select_viewport(g, 1) == 1) {
    const run::raster_size& size = rc.raster;
    // Not cleared: the depths left by the display picture decide which segments are visible.
    const display_raster raster = part_display_raster(s.physical_raster_store, size, false);
    // The viewport number counts from 1 and is clamped to 1 to 4 before it becomes an index, so
    // the array is read at 0 to 3.
    const recording_raster r{raster, s.picture_depth_offset, s.picture_depth_scale,
                             g.viewports[static_cast<std::size_t>(std::clamp(g.current_viewport, 1, 4) - 1)],
                             s.eye_depth_level_real, s.eye_depth_level_real};
    const part_picture& picture = view.physical();
    // A work area not given yet is sized from the part.
    if (e_.capacities[0] < 1) e_.capacities[0] = physical_display_records(c_.st);
    store->capacity = e_.capacities[0];
    if (e_.retry_status != 3) {
      store_physical_mesh_segments(picture, rc.settings.element_order, r, *store);
      if (store->status != 0) {
        // Tells the caller how many records were reached, for choosing a larger capacity before it
        // calls again.
        e_.asked[0] = store->record_count();
        e_.retry_status = 1;
        return false;
      }
      // Marks the end of the mesh lines in the store; a retry with status 3 cuts back to this
      // point.
      s.physical_mesh_records = store->record_count();
    } else {
      // The node marks begin after the mesh lines kept by the first pass.
      const auto kept = static_cast<std::size_t>(std::max(s.physical_mesh_records, 0)) * window_segment_words;
      // Drops the marks of the failed attempt, which would otherwise appear twice. With 100 mesh
      // records kept, the store is cut to 100 times window_segment_words; a shorter store is left
      // as it is.
      if (store->segments.records.size() > kept) store->segments.records.resize(kept);
    }
    store_physical_node_marks(picture, r, *store);
    if (store->status != 0) {
      e_.asked[0] = store->record_count();
      e_.retry_status = 3;
      return false;
    }
  }
  // Cleared before the computational passes get their turn, so that they do not see the status of
  // this window. Only this window's pending bit is removed.
  e_.retry_status = 0;
  s.pending_display_passes &= ~pending_physical;
  notify_drawn(-2);
  return true;
}

// The counterpart for the reduced lattice, with status 2 for the mesh lines and 4 for the node
// marks, and with the second entries of capacities and asked.
bool part_picture_run::computational_display_passes() {
  part_picture_state& s = c_.state;
  graphics_state& g = c_.pc.g;
  run::run_context& rc = c_.rc;
  stored_part_picture* store = s_.computational_store;
  const std::array<int32_t, 3>& counts = c_.st.space.reduced_index_counts;
  const int64_t n = int64_t{counts[0]} * counts[1] * counts[2];
  if (store != nullptr && n > 0 && static_cast<int64_t>(s.index_x.size()) >= n && select_viewport(g, 2) == 1) {
    const run::raster_size& size = rc.raster;
    const display_raster raster = part_display_raster(s.index_raster_store, size, false);
    const index_view_state& iv = s.index_view;
    const float eye = (index_object_distance - iv.index_depth_minimum) * iv.index_depth_scale;
    // The eye plane is put on the raster's depth scale and capped at the largest depth that scale
    // may hold. An infinite or NaN product, as an extreme depth scale can give, falls back to that
    // largest depth.
    const float limit = std::isfinite(eye) ? std::min(eye, static_cast<float>(largest_scaled_depth))
                                           : static_cast<float>(largest_scaled_depth);
    const recording_raster r{raster, iv.index_depth_minimum, iv.index_depth_scale,
                             g.viewports[static_cast<std::size_t>(std::clamp(g.current_viewport, 1, 4) - 1)],
                             limit, limit};
    const part_mesh_view view(c_);
    const part::region_display_flags& flags = view.flags();
    const highlight_space space{counts, view.attributes(), flags.faces, flags.face_column_words, flags.edges,
                                flags.edge_column_words};
    if (e_.capacities[1] < 1) e_.capacities[1] = computational_display_records(c_.st);
    store->capacity = e_.capacities[1];
    if (e_.retry_status != 4) {
      store_index_mesh_segments(space, s.index_y, s.index_x, s.index_depth, r, *store);
      if (store->status != 0) {
        e_.asked[1] = store->record_count();
        e_.retry_status = 2;
        return false;
      }
      // Saved only after the mesh pass fitted, so a status of 4 always finds the count that
      // belongs to the lines in the store.
      s.computational_mesh_records = store->record_count();
    } else {
      const auto kept = static_cast<std::size_t>(std::max(s.computational_mesh_records, 0)) * window_segment_words;
      if (store->segments.records.size() > kept) store->segments.records.resize(kept);
    }
    store_index_node_marks(space, s.index_y, s.index_x, s.index_depth, r, *store);
    if (store->status != 0) {
      e_.asked[1] = store->record_count();
      e_.retry_status = 4;
      // The pending bit stays set on this path, which is how the resumed call finds its way back
      // here.
      return false;
    }
  }
  e_.retry_status = 0;
  s.pending_display_passes &= ~pending_computational;
  notify_drawn(-3);
  return true;
}

}  // namespace part_picture_driver_detail

void run_part_picture_command(part_picture_call& c, const part_picture_services& services,
                              const std::string& keyword, part_picture_entry& entry) {
  // A new run for each call: the entry carries retry status, capacities and change flags from one
  // call to the next.
  part_picture_driver_detail::part_picture_run run(c, services, entry);
  run.run(keyword);
}

// Adapts the index window to a lattice that has just gained one plane in the given direction; the
// counts passed in are the new ones. A direction outside 1 to 3 or a count below 1 leaves the
// window unchanged.
void grow_index_window_3d(index_view_state& view, const std::array<int32_t, 3>& reduced_counts, int32_t direction) {
  if (direction < 1 || direction > 3) return;
  for (const int32_t n : reduced_counts) {
    if (n < 1) return;
  }
  const auto d = static_cast<std::size_t>(direction - 1);
  // One more plane moves the middle of the index range by half a step: indices 1 to 4 centre on
  // 2.5, 1 to 5 on 3.
  view.index_centre[d] += 0.5f;
  int64_t d1 = 0, d0 = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    const int64_t n = int64_t{reduced_counts[a]} - 1;
    const int64_t before = a == d ? n - 1 : n;
    // Sums the squared diagonals of the new and the old lattice. New counts 5, 4, 3 grown in
    // direction 1 give 16 + 9 + 4 = 29 against 9 + 9 + 4 = 22, so the scale shrinks by the root of
    // 22/29, about 0.871, and the lattice keeps its size in the window.
    d1 += n * n;
    d0 += before * before;
  }
  // A lattice that was a single point has an old diagonal of 0, as with counts 2, 1, 1 grown in
  // direction 1. Scaling by it would make the scale 0, so the scale is kept.
  if (d1 > 0 && d0 > 0) view.index_scale *= std::sqrt(static_cast<float>(d0) / static_cast<float>(d1));
}

// First guess at the store capacity, used when the entry gives none. A part of 11 by 11 by 6 nodes
// gets 8 * 726 + 64 = 5872 records. Counts below 1 are taken as 1, and the cap keeps the result
// within 32 bits.
int32_t physical_display_records(const part::part_phase_state& st) {
  using namespace part_picture_driver_detail;
  const std::array<int32_t, 3>& f = st.sizes.full_index_counts;
  const int64_t nodes = int64_t{std::max(f[0], 1)} * std::max(f[1], 1) * std::max(f[2], 1);
  return static_cast<int32_t>(std::min<int64_t>(records_per_full_node * nodes + least_records, INT32_MAX / 8));
}

// Counts reduced nodes instead of full ones, with more records for each: a 5 by 4 by 3 lattice
// gets 24 * 60 + 64 = 1504.
int32_t computational_display_records(const part::part_phase_state& st) {
  using namespace part_picture_driver_detail;
  const std::array<int32_t, 3>& r = st.space.reduced_index_counts;
  const int64_t nodes = int64_t{std::max(r[0], 1)} * std::max(r[1], 1) * std::max(r[2], 1);
  return static_cast<int32_t>(std::min<int64_t>(records_per_reduced_node * nodes + least_records, INT32_MAX / 8));
}

}  // namespace hf::graphics
