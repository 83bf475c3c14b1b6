// The state of the Graphics Environment panel's actions that the window
// interface keeps for the run: the hooks of the picture layers, the pick
// readout, the deferred redraw requests and the surface-edge numbering.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/windows/pending_refresh.h"

namespace hf::ui {

// Services of the picture layers that the actions ask for; an unset hook
// answers 0 and does nothing.
struct panel_action_hooks {
  // The kind of the label highlighted in the current picture window: 0 none,
  // 1 surface, 3 surface edge, 4 curve, 7 point, 9 part, 10 material.
  std::function<int32_t()> highlighted_label_kind;
  // 1 when the computational-window selection is in use and holds items of
  // kind (selected_curves ... selected_parts).
  std::function<int32_t(int32_t kind)> index_selection_has_kind;
  // 0 hides the selected items; 1 shows only them.
  std::function<void(int32_t mode)> mark_selected_index_items;
  // Puts a picked surface into the point-list panel's current surface field
  // while that panel waits for the surfaces to intersect.
  std::function<void(int32_t surface)> offer_surface_to_point_list;
};

struct pick_readout_state {
  // The last point shown: its kind and coordinates.
  int32_t point_kind = 0;
  float x = 0, y = 0, z = 0;
  // The stored readout text (at most 48 characters); length 0: empty.
  std::string text = " ";
  int32_t length = 0;
  bool text_is_point = false;  // the text is a point's coordinates
  // The projection target: a number, a second number and a kind.
  int32_t target_number = 0, target_second = 0, target_kind = 0;
  // The autodraw flag is the run's autodraw setting when the start-up points
  // autodraw_word at it; until then own_autodraw.
  int32_t own_autodraw = 1;
  int32_t* autodraw_word = nullptr;
};

// The header words of a surface definition that the checks read.
struct surface_definition_words {
  int32_t type_code = 0;  // 0 or less: undefined; 10 composite
  int32_t in_use = 0;     // 1: in use
};
struct surface_edge_source {
  // The highest surface number defined.
  std::function<int32_t()> surface_count;
  // The edges of surface s in the running numbering: 0 for a surface that
  // does not count (type 0 or less, not in use, or no stored record); the
  // groups of its edge or trimming list for types 24, 27, 28 and 61; else 4.
  std::function<int32_t(int32_t s)> edge_count;
  // The header words of surface s, and the member surfaces of a composite.
  std::function<surface_definition_words(int32_t s)> header;
  std::function<std::vector<int32_t>(int32_t s)> composite_members;
};
// Where the next search starts: the surface, the running number of its
// first edge and its edge count (-1: not counted yet). Kept between calls.
struct surface_edge_cache {
  int32_t surface = 1;
  int64_t first_edge = 1;
  int32_t edges = -1;
};
struct surface_edge_state {
  surface_edge_source source;
  surface_edge_cache cache;
};

// What the panel's actions and readouts keep for the run.
struct panel_action_state {
  panel_action_hooks hooks;
  pick_readout_state readout;
  pending_refresh_state refresh;
  surface_edge_state surface_edges;
};

}  // namespace hf::ui
