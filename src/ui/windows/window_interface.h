// The window interface of a run: the console transcript, the command line,
// the window registry, the notification queue, the picture windows and the
// interface words that the start-up sets and many routines read. One lives
// for the process; the start-up sets it again at every run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console/text_console.h"
#include "ui/windows/dialogue_session.h"
#include "ui/widgets/widget_host.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/command_line_state.h"
#include "ui/windows/queued_command_text.h"
#include "ui/windows/curve_window_layout.h"
#include "ui/windows/demo_panel_state.h"
#include "ui/windows/dialogue_text_services.h"
#include "ui/windows/graphics_panel_state.h"
#include "ui/windows/index_selection.h"
#include "ui/windows/interface_phase.h"
#include "ui/windows/mouse_action_services.h"
#include "ui/windows/notification_queue.h"
#include "ui/windows/panel_action_state.h"
#include "ui/windows/picture_overlays.h"
#include "ui/windows/picture_window_geometry.h"
#include "ui/windows/picture_window_records.h"
#include "ui/windows/point_pick_state.h"
#include "ui/windows/pointer_services.h"
#include "ui/windows/window_control_menu.h"
#include "ui/windows/window_data_slots.h"
#include "ui/windows/window_layout_file.h"

namespace hf::ui {

// The view extent of a picture window: minimum x, y, z then maximum x, y,
// z, and the model-to-view scale; null when there is none to reach.
struct view_extent_words {
  std::array<float, 6>* extent = nullptr;
  float* scale = nullptr;
};

// The widget host part holds the window registry, the widget toolkit's
// state, the platform services and the beep count.
struct window_interface : widget_host {
  console_text_ring console;
  command_line_state command;
  command_text_queue queue;
  // Whether the part-phase pictures go to the computational and to the
  // physical window; the markers of the queued text set them.
  int32_t computational_window_on = 0;
  int32_t physical_window_on = 1;
  notification_queue notifications;
  picture_windows pictures;
  slice_window_geometry_store slice;
  demo_panel demo;
  picture_window_layouts picture_layout;
  curve_window_layout curve_window;
  window_data_slots window_data;
  // The actions of mouse events in the graphics windows (picks, moves,
  // drags, menus); the layers above fill them.
  mouse_action_services mouse_actions;
  // Snap spacing, the depth buffer of depth picking and the selected
  // polygon-surface point.
  point_pick_state point_picks;
  // The owners of dynamic kinds in the layers above (panels, slice window).
  dynamic_window_owners dynamic_owners;
  // The index rulers of the computational window: their selection, hover
  // and the picked-region text made from them.
  index_ruler_state index_rulers;
  // The Window Control menu of the physical window and the reopening of
  // the stored child windows.
  window_control_menu_state window_control;

  int32_t gui_flag = 0;             // 1: the console is the command window
  bool windows_exist = false;       // a display (shown or headless) holds the windows
  int32_t interface_phase_word = 2; // 2 control, 3 or 10 part, 4 merge
  int32_t panel_margin = 3;
  screen_metrics screen{};
  // Set once the windows were placed afresh for a main window made smaller:
  // a later growth places the windows opened after it for the larger area.
  bool placed_for_area = false;
  // Set when "Physical" opens after such a placement: the stored child
  // windows that reopen with it are kept clear of the captions once open.
  bool fit_reopened_children = false;
  int32_t default_physical_size = 585;
  std::string program_folder;       // the executable's folder with its final "/"
  std::string menu_file_name = "menu.data1";
  std::string layout_file;          // the window layout file
  int32_t backing_store_mode = -1;
  int32_t dialogue_open = 0;
  int32_t dialogue_has_focus = 0;
  // 1 once the open dialogue has taken a typed key or a click: Control+E then
  // runs its EXEC wherever the pointer is.
  int32_t dialogue_took_keys = 0;
  int32_t view_motion_lock = 0;
  // 0: the index position under the pointer in the computational window is
  // marked in the physical picture (Control+P toggles it).
  int32_t index_hover_off = 0;
  // The window kind of the last mouse event the dispatcher finished.
  int32_t last_pointer_window_kind = 0;
  int32_t curve_editor_focus = 0;
  int32_t help_mode_word = 0;
  std::string request_name;   // the full command name of a help or dial request
  std::string category_name;  // the menu category of a help request
  // The store as the command window last showed it.
  int32_t painted_fill = -1;
  int32_t painted_line_count = -1;
  // The text rows as last painted, top first, and the layout they were
  // painted in; empty when the next repaint must draw every row.
  struct painted_row {
    int32_t line = 0, start = 0, count = 0, prompt = 0, first = 0;
    bool operator==(const painted_row&) const = default;
  };
  std::vector<painted_row> painted_rows;
  std::array<float, 5> painted_layout{};
  int32_t painted_cursor_row = 0;

  dialogue_text_services dialogue;
  // The dialogue box: its tables, window, fields, record file and stow.
  dialogue_session dialogue_box;
  // The Graphics Environment panel: its option widgets, build counter,
  // origin, Pick-page field and picking hooks.
  graphics_panel_state graphics_panel;
  // The panel's actions, pick readout and ID fields, projection target,
  // autodraw flag, deferred redraw requests and surface-edge numbering.
  panel_action_state panel_actions;
  // What the phase switch asks of the picture layers.
  phase_interface_hooks phase_hooks;
  // The index highlight flags of the current part, for a picked listing line.
  index_highlight_hooks index_highlight;
  // Draws the picture of a picture window (its kind) again after an expose;
  // unset: the window keeps what its raster holds.
  std::function<void(int32_t kind)> redraw_picture_window;
  // Hands the live view state from picture window `from` to window `to` at
  // a switch (the picture layer keeps a snapshot of each); unset: the
  // windows share the one live view.
  std::function<void(int32_t from, int32_t to)> switch_live_view;
  // The extent words of picture window n's view snapshot (n = 0: of the live
  // view); the picture layer keeps them. Unset: the windows keep no extent.
  std::function<view_extent_words(int32_t n)> window_view_extent;
  // Saves the live view state as picture window n's snapshot; with keep, the
  // snapshot's rotation is that one (a stored window reopened with its own
  // rotation). Unset: the windows share the one live view.
  std::function<void(int32_t n, const view_rotation* keep)> save_live_view_into;
  // Copies the picture data arrays of picture window source into the current
  // one (a new child starts with what its parent draws from). Unset: nothing.
  std::function<void(int32_t source)> copy_window_data_from;
  // The part pictures keep their own copy of the picture targets: apply
  // hands them the interface's words after queued text switched them, read
  // takes theirs back after a command changed them. Unset: nothing.
  struct picture_target_hooks {
    std::function<void(int32_t computational, int32_t physical)> apply;
    std::function<void(int32_t& computational, int32_t& physical)> read;
  };
  picture_target_hooks picture_targets;
  // Evens out the picture data arrays of the open picture windows after a
  // switch. Unset: nothing.
  std::function<void()> balance_window_data;
  // Lays the windows out again for the main window's area after it was
  // sized and draws every window laid out again, as the command line does
  // before its next event; a loop that holds the pointer (the frame of a new
  // child window) calls it as the main window changes size. Filled at
  // start-up, as clear_place_for_child is; unset: nothing moves.
  std::function<void()> follow_main_area;
  // The place of a new child picture window (its lower-left client corner
  // x, y and side) moved clear of the captions and of the windows with
  // buttons, as a shrink of the main window keeps the open ones. Unset: it
  // opens where it was placed.
  std::function<void(int32_t& x, int32_t& y, int32_t& side)> clear_place_for_child;
  // The part highlight and the list point kept while the overlays are erased.
  picture_overlay_state overlays;
  // The line editor of 2D curves in the window of kind 10 (app/ fills
  // them): the opening of its window, its handler of the window's events,
  // its redraw after an expose, and its generated command lines, served
  // while the line source is curve_editor (1 when a line was written).
  // Unset: kind 10 opens as a plain window and its events are dropped.
  struct curve_editor_hooks {
    std::function<void()> open_window;
    std::function<void(int32_t type, int32_t value, int32_t x, int32_t y)> handle_event;
    std::function<void()> redraw;
    std::function<int32_t(std::string& line, int32_t& length)> next_command;
    // Forgets the control under the pointer.
    std::function<void()> reset_hover;
  };
  curve_editor_hooks curve_editor;

  window_layout layout() { return window_layout{registry, pictures, slice}; }
};

}  // namespace hf::ui
