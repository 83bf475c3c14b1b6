// The Graphics Environment panel's choices as the panel first shows them:
// what the render popup reads while no panel answers for itself.
#include "graphics/raster/render_popup.h"

namespace hf::graphics {

namespace {

inline constexpr int32_t answers_its_code = -1;

// Codes first to last ask about one group; the answer is the member that is
// on when the panel opens. The constraint and pick-mode codes answer the
// pick-mode group, since the Display List tab, not Move Pts., is selected.
struct option_group_row {
  int32_t first, last, answer;
};
constexpr option_group_row first_states[] = {
    {4, 6, 5},      // window group: Phys
    {7, 9, 7},      // picture group: Wire
    {10, 10, 0},    // H.W.: off
    {11, 14, 11},   // motion group: Rotate
    {28, 28, 53},   // tab group: Display List
    {39, 39, 53},
    {53, 53, 53},
    {65, 65, 53},
    {40, 47, 66},   // constraint codes: the pick-mode group, Label
    {91, 91, 66},
    {66, 66, 66},   // pick-mode codes: Label
    {68, 68, 66},
    {70, 70, 66},
    {72, 72, 66},
    {74, 74, 66},
    {76, 76, 66},
    {78, 78, 66},
    {81, 82, 66},
    {48, 51, 48},   // apply-to group: Region
    {54, 59, 54},   // action-object group: Surface
    {87, 89, answers_its_code},  // the X, Y and Z check boxes: on
};

}  // namespace

int32_t first_graphics_option_state(int32_t code) {
  for (const option_group_row& row : first_states) {
    if (code < row.first || code > row.last) continue;
    return row.answer == answers_its_code ? code : row.answer;
  }
  return 0;
}

}  // namespace hf::graphics
