// The part phase's window data hooks: group 1 (part phase) of the current
// picture window's data slot.
#include "app/part_window_data_hooks.h"

#include <limits>

#include "ui/windows/window_data_areas.h"

namespace hf::app {

void install_part_window_data_hooks(commands::command_context& cc, ui::window_interface& wi) {
  constexpr int32_t part_group = 1;
  part::part_window_data_hooks& h = cc.part->window_data;
  const auto context = [&cc, &wi] {
    return ui::window_data_context{wi.window_data, cc.run.ws, wi.pictures.current_picture_window};
  };
  h.length = [context](int32_t area) {
    ui::window_data_context c = context();
    return ui::select_window_data(c, area, part_group);
  };
  h.recreate = [context](int32_t area, int64_t words) {
    if (words > std::numeric_limits<int32_t>::max() - 1) return false;
    ui::window_data_context c = context();
    return ui::restore_window_data(c, area, static_cast<int32_t>(std::max<int64_t>(words, 0)), part_group);
  };
  h.words = [context](int32_t area) -> std::span<int32_t> {
    ui::window_data_context c = context();
    const std::span<int32_t> all = ui::window_data_words(c, area, part_group);
    // The arrays start at the first even work-space word of the area.
    if (all.empty() || ui::save_window_data(c, area, part_group) % 2 == 0) return all;
    return all.subspan(1);
  };
}

}  // namespace hf::app
