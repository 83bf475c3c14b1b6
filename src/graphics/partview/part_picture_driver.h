// The picture command routine of block and cylinder parts: brings the
// preview of a changed part up to date, runs the view, setting, display-list
// and checkpoint commands, and draws the part in the physical window and its
// index grid in the computational window, as a wireframe ("poor", "draw") or
// a hidden-line display picture ("disp"), once nothing else follows on the
// input line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/partview/part_picture_state.h"
#include "graphics/picture/window_segments.h"
#include "graphics/raster/display_depth.h"

namespace hf::graphics {

// The commands and pictures of the layers beside the driver, and the work
// areas of the display pictures. An unset command is refused as not
// available; an unset display picture draws the physical wireframe.
struct part_picture_services {
  using command = std::function<part_command_exit(part_picture_call& c, const std::string& keyword)>;
  command view_command;          // "comp" ... "zb": not_mine for other keywords
  command picture_setting;       // "set", "sdint", "labels", "postscri"
  command display_list_command;  // "ap" ... "dacd", "cdinfo", "sdinfo"
  // The view of the physical window set up from the part's extent.
  std::function<void(part_picture_call& c)> set_view_from_extent;
  // The hidden-line picture of the physical window into the cleared raster,
  // with the depth offset and scale of the state.
  std::function<void(part_picture_call& c, display_raster& raster)> draw_display_picture;
  // draw_current_part with the three codes (-2 physical, -3 computational).
  std::function<void(part_picture_call& c, int32_t code)> draw_current_part;
  // The number of surface definitions (unset: none is drawn).
  std::function<int32_t()> surface_count;
  // The recorded display pictures of the two windows (their record capacity
  // is the work area of the passes); null: no recording.
  stored_part_picture* physical_store = nullptr;
  stored_part_picture* computational_store = nullptr;
};

// The words of one call as the part loop keeps them (part_loop.h).
using part_picture_entry = part::part_picture_words;

// run_part_picture_command  keyword
//
// keyword: 8 characters, blank padded, compared exactly; "." returns after
// the preview, the blank keyword only redraws what is pending.
void run_part_picture_command(part_picture_call& c, const part_picture_services& services,
                              const std::string& keyword, part_picture_entry& entry);

// The index window after an insertion grew direction 1 (i), 2 (j) or 3 (k)
// of the reduced lattice (reduced_counts as grown): the centre moves half an
// interval that way and the scale shrinks by sqrt(D0 / D1), D1 the sum of
// the squared (count - 1) and D0 the same before the growth. Another
// direction changes nothing.
void grow_index_window_3d(index_view_state& view, const std::array<int32_t, 3>& reduced_counts, int32_t direction);

// The record capacity a work area of the display passes is given when the
// caller gives none (capacity 0): room for a few runs a line of the part.
int32_t physical_display_records(const part::part_phase_state& st);
int32_t computational_display_records(const part::part_phase_state& st);

}  // namespace hf::graphics
