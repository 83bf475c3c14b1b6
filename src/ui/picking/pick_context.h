// What every pick, drag and picking panel reaches: the window interface
// (windows, events, console, command text, Graphics Environment panel), the
// run's work space and state table, the picture layer's view and drawing
// state, the part-phase pictures (index view, picture style), the current
// part and, while a run lasts, the merge phase. The program builds one for
// its life (src/app/picking_hooks.cpp); tests build their own.
#pragma once

namespace hf::run {
struct run_context;
}
namespace hf::graphics {
struct graphics_state;
struct part_picture_state;
}  // namespace hf::graphics
namespace hf::part {
struct part_phase_state;
}
namespace hf::merge {
class merge_session;
}

namespace hf::ui {

struct window_interface;
struct picking_state;

struct pick_context {
  window_interface& wi;
  run::run_context& run;
  graphics::graphics_state& g;
  graphics::part_picture_state& part_pictures;
  picking_state& picks;
  // The current part (the part phase's state, kept for the program's life).
  part::part_phase_state* part = nullptr;
  // The merge phase while a run lasts; null between runs.
  merge::merge_session* const* merge = nullptr;

  merge::merge_session* merge_phase() const { return merge ? *merge : nullptr; }
};

}  // namespace hf::ui
