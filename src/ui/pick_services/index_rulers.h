// Index rulers of the computational window: one ruler a direction along the
// frame (i bottom, j right, k top) with a position a reduced index and an
// interval between neighbours. Left clicks mark positions, drags select
// intervals, hovering marks the position in the physical picture; the
// selection becomes command text on request, as a region (six bounds) or as
// three index progressions, and is counted for the pick actions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/pick_services/index_highlight.h"
#include "ui/windows/index_selection.h"

namespace hf::ui {

struct window_interface;

// The progression form of three full directions: up to six characters and a
// "0 " separator a position, the ";" endings and the leading blank.
inline constexpr std::size_t picked_region_capacity = 3 * (max_ruler_positions * 8 + 4) + 4;

// Draws the frame and rulers of the computational window: mode 0 erases
// (background colour), 1 clears the selection (the part's highlight) and
// draws, 2 draws, 3 and 4
// clear the frame outline and the ruler bands first. Without the window
// only mode 1's clearing happens.
void draw_index_rulers(window_interface& wi, int32_t mode);

// A new part: its rulers start with nothing selected, hovered or shown.
void forget_index_ruler_selection(window_interface& wi);

// The ruler under pane point (px, py). ruler on entry: 0 find it, 1/2/3 use
// the i/j/k ruler, 4 none. On return ruler 0 (none) or 1 to 3, ijk the
// position on that ruler (the other two 0), changed 1 when it differs from
// the hovered one; the hover mark moves in the window.
void index_ruler_hit_test(window_interface& wi, float px, float py, ruler_triple& ijk, int32_t& ruler,
                          int32_t& changed);

// Follows a drag on ruler 1 to 3: the intervals between the drag position
// and the position under the pointer are toggled and redrawn; moved 1 when
// the position changed.
void index_ruler_drag_update(window_interface& wi, float px, float py, ruler_triple& ijk, int32_t ruler,
                             int32_t& moved);

// The pointer at pane point (px, py): mode 1 hover, 2 leave, 0 left-button
// press. A press on a ruler reads the events itself until the button is
// released: a click toggles the position, a drag the intervals passed over.
// The physical picture is marked through the mouse actions' draw_current_part
// unless wi.index_hover_off is set.
// hit becomes 1 when a press is not on a ruler (the caller picks instead).
// When the events end before the release the drag is cancelled: the
// selection is put back as it was at the press.
void index_ruler_interaction(window_interface& wi, int32_t mode, float px, float py, int32_t& hit);

// The selection as command text into text: mode 0 chooses by the end of
// current_line (after "i" or "I", or when it is blank, the progression
// form), 1 region form, 2 progression form. Returns the length used; 0 when
// there is no part or the selection does not make a region (the text is
// empty).
int32_t build_picked_region_text(const ruler_selection& selection, const ruler_triple& counts,
                                 std::string_view current_line, int32_t mode, std::string& text);

// The same for the window interface: reads the open line of the transcript
// after its prompt and beeps when the selection does not make a region.
// Returns the length of wi's picked_region_text (in wi.index_rulers).
int32_t write_picked_region_text(window_interface& wi, int32_t mode);

// The first marked position of each direction, 1 when none.
ruler_triple first_marked_positions(const window_interface& wi);

// Counts for direction d of n positions: its marked positions, its runs of
// selected intervals and the runs that hold no marked position.
void count_ruler_runs(const ruler_selection& selection, int d, int32_t n, int32_t& marked, int32_t& runs,
                      int32_t& unmarked_runs);

// What the whole selection designates. points is written only when no
// direction has a run; lines, faces and blocks start at 0. Without a part
// nothing is designated (all four 0).
void count_selection_items(const window_interface& wi, int32_t& points, int32_t& lines, int32_t& faces,
                           int32_t& blocks);

}  // namespace hf::ui
