/*
 * Single events are fed to the graphics mouse dispatcher and the calls it makes are compared, in
 * order, with a list of expected texts. The services it calls are stubs that answer from one set
 * of panel choices and write a line to a shared log. For each event dispatch() installs the
 * choices, empties the log, sets phase, lock and window, and returns what was logged. The window
 * interface lives through a whole test, so what one event leaves there, such as the last pointer
 * window kind, reaches the next event unless it is set again.
 */
#include "ui/mouse/mouse_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_screen.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

namespace ev = platform::window::event;
namespace opt = graphics_option;

// Function keys are single neighbouring bits, so F5 is the F1 bit moved up four places and F6 the
// same bit moved up five.
constexpr int32_t f5 = ev::f1 << 4, f6 = ev::f1 << 5;

// What the Graphics Environment panel and the other panels answer.
struct panel_choices {
  // These defaults are the starting point of the table below: a case with {} runs with wire
  // picture, rotation, display list mode and region as the apply choice.
  int32_t picture = opt::wire, motion = opt::rotate, mode = opt::display_list, apply = opt::region;
  // Both fields answer option code 66; the mode decides which one the dispatcher sees.
  int32_t pick = opt::pick_label, constrain = opt::screen_plane;
  // An edit_mode of -1 stands for no point set editing. The editing cases set it to 1, and the
  // list point move sets it to 0, which leads to a focus point move.
  int32_t pick_menu = 0, point_set = 0, edit_mode = -1, hardware = 0, light = 0;
  // A physical of 0 means that there is no physical window, as dispatch() copies it into the
  // window id of kind 9.
  int32_t lock = 0, physical = 1;
  int32_t picked_items = 0, label_kind = 0, ruler_hit = 0;
  const char* label_text = "";
};

// One event with its surroundings and the calls it must cause. For buttons and keys a value of 1
// is a press and 0 a release; window is the kind under the pointer, 8 for computational and 9 for
// physical.
struct dispatch_case {
  const char* name;
  int32_t type, value, window, phase;
  panel_choices c;
  std::vector<std::string> actions;
};

// Starts from the defaults and lets the callable change some of them, so that a case names just
// what matters to it. Setting apply to node, for example, leaves the mode at display_list.
panel_choices with(auto&& set) {
  panel_choices c;
  set(c);
  return c;
}

class MouseDispatcher : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    wi_.registry.gui_flag = 1;
    wi_.services.beep = [this] { log("beep"); };
    // Origins and scales differ between the two layouts so that a logged pick shows which one was
    // used: x scale 0.25 belongs to the physical window, 4 to the computational one.
    wi_.picture_layout.physical = {.pixel_width = 600, .pixel_height = 400, .origin_x = 100, .origin_y = 50,
                                   .scale_y = 0.5f, .scale_x = 0.25f};
    // With the default pointer at 250, 150 the pane point is (250 - 10) * 4 = 960 and (150 - 20) *
    // 2 = 260, the numbers in the expected ruler lines.
    wi_.picture_layout.computational = {.origin_x = 10, .origin_y = 20, .scale_y = 2.0f, .scale_x = 4.0f};
    mouse_action_services& s = wi_.mouse_actions;
    // The codes of one group get the same answer, so the dispatcher may ask with whichever code of
    // the group it likes. Codes outside the groups give 0, no choice.
    s.query_graphics_option = [this](int32_t code) {
      if (code >= 7 && code <= 9) return c_.picture;
      if (code >= 11 && code <= 14) return c_.motion;
      if (code == 39 || code == 53 || code == 28 || code == 65) return c_.mode;
      if (code >= 48 && code <= 51) return c_.apply;
      // Code 66 has two meanings: in Move Pts. mode it gives the constraint, otherwise the kind of
      // pick. A case that sets the wrong field for its mode would silently run with a default.
      if (code == 66) return c_.mode == opt::move_points ? c_.constrain : c_.pick;
      return 0;
    };
    s.hardware_graphics_word = [this] { return c_.hardware; };
    s.build_pick_menu = [this] { return c_.pick_menu; };
    s.point_set_panel = [this] { return c_.point_set; };
    s.point_set_edit_mode = [this] { return c_.edit_mode; };
    s.light_rotation_enabled = [this] { return c_.light; };
    // The hit result decides whether a press goes on: with 0 the ruler call is the last action,
    // with 1 the dispatcher continues to pick_index_region. The coordinates are cut to whole
    // numbers for the log.
    s.index_ruler_interaction = [this](int32_t mode, float px, float py, int32_t& hit) {
      hit = c_.ruler_hit;
      log("ruler " + std::to_string(mode) + " " + std::to_string(static_cast<int>(px)) + " " +
          std::to_string(static_cast<int>(py)));
    };
    // Builds a stub for the picks that share one signature. The name is captured as a pointer,
    // which holds because the names passed in are string literals and outlive the stub.
    const auto pick = [this](const char* name) {
      return [this, name](const pointer_pick& p, int32_t kind) {
        log(std::string(name) + " " + std::to_string(p.x) + " " + std::to_string(p.scale_x) + " " +
            std::to_string(kind));
      };
    };
    s.pick_index_point = pick("pick_index_point");
    s.pick_index_region_at_pointer = pick("pick_index_region_at_pointer");
    s.pick_index_region = pick("pick_index_region");
    s.frame_select_points = pick("frame_select_points");
    s.pick_region_under_pointer = pick("pick_region_under_pointer");
    s.pick_region_by_frame = pick("pick_region_by_frame");
    s.move_region_points = pick("move_region_points");
    s.edit_sets_at_cursor = pick("edit_sets_at_cursor");
    // The fixed node 5 must turn up again in "remember 5" after F5. A left click with the node
    // pick makes the same call but remembers nothing.
    s.pick_nearest_node = [this](const pointer_pick&, float, int32_t) {
      log("pick_nearest_node");
      return 5;
    };
    s.remember_picked_node = [this](int32_t n) { log("remember " + std::to_string(n)); };
    s.move_picked_node = [this](const pointer_pick&, float, int32_t) { log("move_picked_node"); };
    s.project_picked_points = [this](const pointer_pick&, float, int32_t) { log("project_picked_points"); };
    // Separates a search without a distance limit, 1.0e38 or more, from a limited one. The cases
    // expect the first, so a smaller limit would show up as "limited".
    s.pick_point_list_entry = [this](const pointer_pick&, float, float d) {
      log(d >= 1.0e38f ? "pick_point_list_entry" : "limited");
    };
    s.pick_point_set_point = [this](const pointer_pick&, float, float) { log("pick_point_set_point"); };
    s.move_list_focus_point = [this](const pointer_pick&) { log("move_list_focus_point"); };
    s.move_focus_point = [this](const pointer_pick&) { log("move_focus_point"); };
    s.pick_set_item = [this](int32_t, int32_t) { log("pick_set_item"); };
    s.edit_point_set_at_pointer = [this](int32_t, int32_t) { log("edit_point_set_at_pointer"); };
    // The depth is cut to three characters, which turns 0.900000 into "0.9" and keeps rounding
    // noise out of the comparison.
    s.pick_polygon_surface_point = [this](int32_t, int32_t, int32_t kind, float depth) {
      log("pick_polygon_surface_point " + std::to_string(kind) + " " + std::to_string(depth).substr(0, 3));
    };
    s.move_polygon_surface_point = [this](int32_t mode, int32_t, int32_t) {
      log("move_polygon_surface_point " + std::to_string(mode));
    };
    s.set_wait_cursor = [this](int32_t on) { log("wait " + std::to_string(on)); };
    s.erase_window_highlight = [this] { log("erase"); };
    s.clear_index_selection = [this] { log("clear"); };
    s.clear_picked_index_lists = [this] { log("clear lists"); };
    s.link_waiting_windows = [this] { log("link"); };
    // The returned count steers the next calls: -1 ends the pick silently, 0 beeps and reads
    // "None", 1 lists the item and 2 reads "Many".
    s.pick_geometry_items = [this](int32_t, int32_t, int32_t, int32_t, int32_t kind) {
      log("pick_geometry_items " + std::to_string(kind));
      return c_.picked_items;
    };
    s.draw_index_selection = [this](int32_t) { log("draw_index_selection"); };
    // A selection of one item: the walk starts after 0, gets 12, and ends with 0 when asked for
    // what follows 12.
    s.next_selected_index_item = [](int32_t after) { return after == 0 ? 12 : 0; };
    s.edge_item_to_surface_edge = [this](int32_t item, int32_t& surface, int32_t& edge) {
      // Item 0 names no edge; the call is logged as the start of a walk and leaves surface and
      // edge as they were.
      if (item == 0) {
        log("edge walk");
        return;
      }
      surface = 3;
      // Item 12 of the selection above becomes edge 12 - 9 = 3 on surface 3, hence the expected
      // "list 73 3 3".
      edge = item - 9;
    };
    s.show_pick_list = [this](int32_t code, int32_t a, int32_t b) {
      log("list " + std::to_string(code) + " " + std::to_string(a) + " " + std::to_string(b));
    };
    s.show_readout_text = [this](int32_t code, std::string_view t) {
      log("readout " + std::to_string(code) + " " + std::string(t));
    };
    s.pick_window_label = [this](int32_t dx, int32_t dy) {
      log("label " + std::to_string(dx) + " " + std::to_string(dy));
      return c_.label_kind;
    };
    s.slice_pointer = [this](int32_t, int32_t, int32_t) { log("slice_pointer"); };
    s.get_highlighted_label_text = [this](std::string& t) {
      t = c_.label_text;
      return static_cast<int32_t>(t.size());
    };
    // Succeeds if all three numbers can be read, so "4.5.6" gives 1 while "bad" gives 0 and takes
    // the dispatcher to its path without coordinates.
    s.parse_index_triple = [](std::string_view t, int32_t& i, int32_t& j, int32_t& k) {
      return std::sscanf(std::string(t).c_str(), "%d.%d.%d", &i, &j, &k) == 3 ? 1 : 0;
    };
    // Logs the triple it was asked for and reports success with a fixed point, so the label test
    // sees how the dispatcher changed the triple before the search.
    s.find_nearest_node_on_screen = [this](int32_t i, int32_t j, int32_t k, int32_t code, mouse_point& p) {
      log("find " + std::to_string(i) + "." + std::to_string(j) + "." + std::to_string(k) + " code " +
          std::to_string(code));
      p = {1, 2, 3};
      return 1;
    };
    s.show_point_coordinates = [this](float, float, float, int32_t flag) { log("coordinates " + std::to_string(flag)); };
    s.record_picked_point = [this](const mouse_point&) { log("record_picked_point"); };
    // The event type is logged as well because modifiers are part of it: the shifted press 0x15
    // arrives here as 21, not reduced to button 2.
    s.rotate_view_by_drag = [this](int32_t view, int32_t, int32_t, int32_t type) {
      log("rotate_view_by_drag " + std::to_string(view) + " " + std::to_string(type));
    };
    s.move_view_by_drag = [this](int32_t view, int32_t, int32_t, int32_t) { log("move_view_by_drag " + std::to_string(view)); };
    s.zoom_view_by_drag = [this](int32_t view, int32_t, int32_t, float f) {
      log("zoom_view_by_drag " + std::to_string(view) + " " + std::to_string(static_cast<int>(f)));
    };
    s.frame_view_by_drag = [this](int32_t view, int32_t, int32_t, int32_t) { log("frame_view_by_drag " + std::to_string(view)); };
    s.rot_src = [this](float, float, std::string&, int32_t&) { log("rot_src"); };
    // Four characters keep the sign and one decimal. The digits are cut, not rounded.
    s.rotate_light_source = [this](float ax, float) { log("rotate_light_source " + std::to_string(ax).substr(0, 4)); };
    s.rendering_window_control_menu = [this] { log("rendering_window_control_menu"); };
    s.show_window_control_menu = [this] { log("show_window_control_menu"); };
    s.draw_current_part = [this](int32_t i, int32_t, int32_t) { log("draw_current_part " + std::to_string(i)); };
  }

  void log(std::string s) { actions_.push_back(std::move(s)); }

  // Runs one event and returns its log. The choices must be in c_ before the call because the
  // stubs read them from there while the dispatcher is running. The default point lies right of
  // and above both layout origins, so the converted coordinates are positive.
  std::vector<std::string> dispatch(const dispatch_case& d, int32_t x = 250, int32_t y = 150) {
    c_ = d.c;
    actions_.clear();
    wi_.interface_phase_word = d.phase;
    wi_.view_motion_lock = c_.lock;
    wi_.registry.kind_window_id[9] = c_.physical;
    // Starting from -1 makes the check for 0 below prove that the dispatcher wrote ready itself: a
    // mouse event must not report a finished command line.
    int32_t ready = -1, length = 0;
    command_line_text line;
    line.fill(' ');
    dispatch_graphics_mouse_event(wi_, d.type, d.value, x, y, ready, line, length, d.window);
    EXPECT_EQ(ready, 0) << d.name;
    return actions_;
  }

  window_interface wi_;
  panel_choices c_;
  std::vector<std::string> actions_;
};

using V = std::vector<std::string>;

// Checks the whole sequence of calls, not just the last one, since the order matters: "link" comes
// first for a left press in the physical window, highlights are erased before a new pick draws its
// own, and the wait cursor is switched on before the F6 pick and off after it. An empty list means
// that nothing at all may be called.
TEST_F(MouseDispatcher, EventWindowPhaseAndChoicesChooseOneAction) {
  // Neighbouring cases show which choice wins. An open list panel takes F5 from the region pick,
  // but not in Move Pts. mode. Moving a region works in phase 3 and moving a node in phase 4; the
  // other way round just "link" remains. A locked view ignores a plain drag silently, while the
  // hardware and light source paths beep. With the light on but no filled picture, the second
  // button does nothing, not even a rotation.
  const dispatch_case cases[] = {
      // Pointer motion: the rulers' hover in the computational window, with the pane point.
      {"hover", ev::pointer_x, 0, 8, 3, {}, V{"ruler 1 960 260"}},
      {"motion elsewhere", ev::pointer_y, 0, 9, 3, {}, V{}},
      // F5
      {"F5 index point", f5, 1, 8, 3, {}, V{"pick_index_point 250 4.000000 8"}},
      {"F5 node", f5, 1, 9, 4, with([](auto& c) { c.apply = opt::node; }), V{"pick_nearest_node", "remember 5"}},
      {"F5 region", f5, 1, 9, 3, {}, V{"erase", "clear", "clear lists", "frame_select_points 250 0.250000 9"}},
      {"F5 surface point", f5, 1, 9, 3, with([](auto& c) { c.apply = opt::surface_point; }),
       V{"pick_polygon_surface_point 9 0.9"}},
      {"F5 list panel first", f5, 1, 9, 3, with([](auto& c) { c.pick_menu = 21; }), V{"pick_point_list_entry"}},
      {"F5 list panel while moving", f5, 1, 9, 3,
       with([](auto& c) { c.pick_menu = 21; c.mode = opt::move_points; }),
       V{"erase", "clear", "clear lists", "frame_select_points 250 0.250000 9"}},
      {"F5 list point of a set", f5, 1, 9, 3, with([](auto& c) { c.apply = opt::list_point; c.point_set = 22; c.mode = opt::move_points; }),
       V{"pick_point_set_point"}},
      {"F5 no apply choice", f5, 1, 9, 3, with([](auto& c) { c.apply = 0; }), V{}},
      {"F5 release", f5, 0, 8, 3, {}, V{}},
      // F6
      {"F6 index region", f6, 1, 8, 3, {}, V{"wait 1", "pick_index_region_at_pointer 250 4.000000 8", "wait 0"}},
      {"F6 region", f6, 1, 9, 3, {}, V{"wait 1", "pick_region_under_pointer 250 0.250000 9", "wait 0"}},
      {"F6 without physical window", f6, 1, 9, 3, with([](auto& c) { c.physical = 0; }), V{}},
      {"F6 node", f6, 1, 9, 3, with([](auto& c) { c.apply = opt::node; }), V{}},
      {"F6 list panel", f6, 1, 9, 3, with([](auto& c) { c.point_set = 3; }), V{}},
      // Left button in the physical window, by the Pick choice.
      {"surface none", 1, 1, 9, 3, with([](auto& c) { c.pick = opt::pick_surface; }),
       V{"link", "erase", "pick_geometry_items 2", "beep", "readout 69 None"}},
      {"surface refused", 1, 1, 9, 3, with([](auto& c) { c.pick = opt::pick_surface; c.picked_items = -1; }),
       V{"link", "erase", "pick_geometry_items 2"}},
      {"surface one", 1, 1, 9, 3, with([](auto& c) { c.pick = opt::pick_surface; c.picked_items = 1; }),
       V{"link", "erase", "pick_geometry_items 2", "draw_index_selection", "list 69 12 0"}},
      {"curve many", 1, 1, 9, 3, with([](auto& c) { c.pick = opt::pick_curve; c.picked_items = 2; }),
       V{"link", "erase", "pick_geometry_items 1", "draw_index_selection", "readout 71 Many"}},
      {"edge one", 1, 1, 9, 3, with([](auto& c) { c.pick = opt::pick_edge; c.picked_items = 1; }),
       V{"link", "erase", "pick_geometry_items 3", "draw_index_selection", "edge walk", "list 73 3 3"}},
      {"region in labels mode", 1, 1, 9, 4, with([](auto& c) { c.pick = opt::pick_region; c.mode = opt::labels; }),
       V{"link", "erase", "clear", "clear lists", "pick_region_by_frame 250 0.250000 9"}},
      {"node", 1, 1, 9, 4, with([](auto& c) { c.pick = opt::pick_node; }), V{"link", "pick_nearest_node"}},
      {"projection", 1, 1, 9, 3, with([](auto& c) { c.pick = opt::pick_projection; }), V{"link", "project_picked_points"}},
      {"z-buffer", 1, 1, 9, 3, with([](auto& c) { c.pick = opt::pick_z_buffer; }),
       V{"link", "edit_sets_at_cursor 250 0.250000 9"}},
      {"sets", 1, 1, 9, 3, with([](auto& c) { c.pick = opt::pick_sets; }), V{"link", "pick_set_item"}},
      {"sets without window", 1, 1, 9, 3, with([](auto& c) { c.pick = opt::pick_sets; c.physical = 0; }), V{"link"}},
      {"list point pick", 1, 1, 9, 3, with([](auto& c) { c.pick = opt::pick_list_point; c.pick_menu = 1; }),
       V{"link", "pick_point_list_entry"}},
      {"point set editing", 1, 1, 9, 3, with([](auto& c) { c.point_set = 1; c.edit_mode = 1; }),
       V{"link", "edit_point_set_at_pointer"}},
      {"point set editing without window", 1, 1, 9, 3,
       with([](auto& c) { c.point_set = 1; c.edit_mode = 1; c.physical = 0; }), V{"link"}},
      // Left button in Move Pts. mode, by Apply to and phase.
      {"move region part", 1, 1, 9, 3, with([](auto& c) { c.mode = opt::move_points; }),
       V{"link", "erase", "clear", "clear lists", "move_region_points 250 0.250000 9"}},
      {"move region merge", 1, 1, 9, 4, with([](auto& c) { c.mode = opt::move_points; }), V{"link"}},
      {"move node merge", 1, 1, 9, 4, with([](auto& c) { c.mode = opt::move_points; c.apply = opt::node; }),
       V{"link", "erase", "clear", "clear lists", "move_picked_node"}},
      {"move node part", 1, 1, 9, 3, with([](auto& c) { c.mode = opt::move_points; c.apply = opt::node; }), V{"link"}},
      {"move surface point", 1, 1, 9, 3,
       with([](auto& c) { c.mode = opt::move_points; c.apply = opt::surface_point; c.constrain = 44; }),
       V{"link", "erase", "clear", "clear lists", "move_polygon_surface_point 1"}},
      {"move list point", 1, 1, 9, 3,
       with([](auto& c) { c.mode = opt::move_points; c.apply = opt::list_point; c.constrain = 91; c.point_set = 1; c.edit_mode = 0; }),
       V{"link", "move_focus_point"}},
      // Left button in the computational window: the rulers first.
      {"ruler press", 1, 1, 8, 3, {}, V{"ruler 0 960 260"}},
      {"pane press", 1, 1, 8, 3, with([](auto& c) { c.ruler_hit = 1; }), V{"ruler 0 960 260", "pick_index_region 250 4.000000 8"}},
      {"left release", 1, 0, 9, 3, {}, V{}},
      // Second button: view motion by the Motion choice, the light source in the merge phase.
      {"rotate physical", 2, 1, 9, 4, {}, V{"rotate_view_by_drag 1 2"}},
      {"rotate shifted computational", 0x15, 1, 8, 3, {}, V{"rotate_view_by_drag 2 21"}},
      {"move", 2, 1, 9, 3, with([](auto& c) { c.motion = opt::move; }), V{"move_view_by_drag 1"}},
      {"zoom", 2, 1, 8, 3, with([](auto& c) { c.motion = opt::zoom; }), V{"zoom_view_by_drag 2 10"}},
      {"frame", 2, 1, 9, 3, with([](auto& c) { c.motion = opt::frame; }), V{"frame_view_by_drag 1"}},
      {"locked", 2, 1, 9, 3, with([](auto& c) { c.lock = 1; }), V{}},
      {"other window", 2, 1, 5, 3, {}, V{}},
      {"hardware entry then motion", 2, 1, 9, 4, with([](auto& c) { c.hardware = 1; }),
       V{"rot_src", "rotate_view_by_drag 1 2"}},
      {"hardware locked", 2, 1, 9, 4, with([](auto& c) { c.hardware = 1; c.lock = 1; }), V{"beep"}},
      {"light source", 2, 1, 9, 4, with([](auto& c) { c.light = 1; c.picture = opt::fill; }),
       V{"rotate_light_source -0.7"}},
      {"light source locked", 2, 1, 9, 4, with([](auto& c) { c.light = 1; c.picture = opt::fill; c.lock = 1; }),
       V{"beep"}},
      {"light switches on without fill", 2, 1, 9, 4, with([](auto& c) { c.light = 1; }), V{}},
      // Control click: the menus.
      {"menu merge", 4, 1, 9, 4, {}, V{"show_window_control_menu"}},
      {"render menu merge", 4, 1, 9, 4, with([](auto& c) { c.picture = opt::fill; }), V{"rendering_window_control_menu"}},
      {"menu part", 4, 1, 9, 3, {}, V{"show_window_control_menu"}},
      {"menu control phase", 4, 1, 9, 2, {}, V{}},
      {"menu hardware", 4, 1, 9, 4, with([](auto& c) { c.hardware = 1; }), V{}},
      // Expose: only the layout, no action.
      {"expose", ev::expose, 1, 9, 4, {}, V{}},
      {"wheel-less other event", ev::character, 'a', 9, 3, {}, V{}},
  };
  // The cases share one wi_ and run in table order. The case name goes with each failure, as the
  // row itself cannot be seen from the loop.
  for (const dispatch_case& d : cases) {
    wi_.last_pointer_window_kind = d.window;  // no hover mark to remove
    EXPECT_EQ(dispatch(d), d.actions) << d.name;
  }
}

// The kind of label under the pointer decides how its text is used. Kinds 2 and 12 search for a
// node, kinds 3 and 1 open a list from the first numbers, and kind 0 tries the slice instead. With
// kind 12 the first index goes up by one, so 4.5.6 is searched as 5.5.6, with code 3 in place of
// 6. The label position is relative to the physical origin: 250 - 100 = 150 and 150 - 50 = 100.
TEST_F(MouseDispatcher, LabelPickFindsTheNodeOfItsTriple) {
  const struct {
    int32_t kind;
    const char* text;
    V actions;
  } cases[] = {
      {2, "4.5.6", V{"link", "label 150 100", "find 4.5.6 code 6", "coordinates 1", "record_picked_point"}},
      {12, "4.5.6", V{"link", "label 150 100", "find 5.5.6 code 3", "coordinates 1", "record_picked_point"}},
      {5, "bad", V{"link", "label 150 100", "coordinates 0"}},
      {3, "7.2.0", V{"link", "label 150 100", "list 73 7 2"}},
      {1, "8.0.0", V{"link", "label 150 100", "list 69 8 0"}},
      {9, "1.1.1", V{"link", "label 150 100"}},
      {0, "", V{"link", "label 150 100", "slice_pointer", "coordinates 0"}},
  };
  for (const auto& c : cases) {
    // The default choices already have the label pick, so a plain left press in window 9 is
    // enough. The empty action list is not used; the expectation comes from the outer case.
    dispatch_case d{"label", 1, 1, 9, 3, {}, {}};
    d.c.label_kind = c.kind;
    d.c.label_text = c.text;
    EXPECT_EQ(dispatch(d), c.actions) << c.kind;
  }
}

// The last pointer window kind serves as the memory here: 8 says that a hover mark may still
// stand. The first motion in another window removes it and replaces the kind, which is why the
// second motion has nothing left to do.
TEST_F(MouseDispatcher, HoverMarkGoesOnceWhenThePointerLeavesTheComputationalWindow) {
  dispatch_case motion{"motion", ev::pointer_x, 0, 8, 3, {}, {}};
  (void)dispatch(motion);
  EXPECT_EQ(wi_.last_pointer_window_kind, 8);
  motion.window = 9;
  // The index -1 stands for no part item, so drawing with it takes the mark away.
  EXPECT_EQ(dispatch(motion), V{"draw_current_part -1"});
  EXPECT_EQ(dispatch(motion), V{});
  // With the hover mark off it is neither drawn nor removed.
  wi_.index_hover_off = 1;
  // Back into the computational window first, as otherwise the next motion would not be a
  // departure and the empty result would prove nothing.
  motion.window = 8;
  (void)dispatch(motion);
  motion.window = 9;
  EXPECT_EQ(dispatch(motion), V{});
  // The pointer leaving the computational window: the rulers' leave, once.
  wi_.index_hover_off = 0;
  // The motion above ended in window 9, so the kind is put back by hand before the leave event.
  wi_.last_pointer_window_kind = 8;
  dispatch_case left{"left window", ev::pointer_entered, 0, 8, 3, {}, {}};
  // An entered event with value 0 is a departure. It reaches the rulers as mode 2 with a zero
  // point, since no pane point exists outside the window.
  EXPECT_EQ(dispatch(left), V{"ruler 2 0 0"});
  EXPECT_EQ(wi_.last_pointer_window_kind, 8);
  // With value 3 the same event type is no departure, and the rulers are left alone.
  left.value = 3;
  EXPECT_EQ(dispatch(left), V{});
}

// The events come from window 9 while the remembered kind is 8. If a release or an expose replaced
// it, the next motion would no longer know that a hover mark has to be removed, and the mark would
// stay on the screen.
TEST_F(MouseDispatcher, ReleasesAndExposesLeaveThePointerKind) {
  wi_.last_pointer_window_kind = 8;
  for (const dispatch_case& d : {dispatch_case{"release", 2, 0, 9, 4, {}, {}},
                                 dispatch_case{"F6 release", f6, 0, 9, 4, {}, {}},
                                 dispatch_case{"expose", ev::expose, 1, 9, 4, {}, {}}}) {
    EXPECT_EQ(dispatch(d), V{}) << d.name;
    EXPECT_EQ(wi_.last_pointer_window_kind, 8) << d.name;
  }
}

}  // namespace
}  // namespace hf::ui
