// The draw picture's attribute pictures by picture item word, one case a
// group of pictures.
#include "graphics/attributes/draw_item_pictures.h"

#include <algorithm>
#include <array>

#include "graphics/attributes/attribute_draw_groups.h"
#include "graphics/attributes/condition_picture_entry.h"
#include "graphics/attributes/gluing_pictures.h"
#include "graphics/attributes/marked_item_pictures.h"
#include "graphics/attributes/merged_node_pictures.h"

namespace hf::graphics {

bool draw_item_needs_texts(int32_t item) {
  static constexpr std::array<int32_t, 12> needing{23, 24, 25, 26, 30, 32, 47, 48, 49, 51, 53, 57};
  return std::find(needing.begin(), needing.end(), item) != needing.end();
}

void draw_item_picture(graphics_state& g, const draw_item_call& call) {
  switch (call.item) {
    // Constraints, planes, interfaces, conditions, joints, element axes.
    case 1: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
    case 14: case 15: case 16: case 17: case 21: case 22: case 27: case 46: case 63: case 69:
      draw_condition_item_picture(g, call);
      break;

    // Surfaces and curves.
    case 47: case 48: case 49: case 51: case 53:
      draw_geometry_item_picture(g, call);
      break;

    // Element numbers, node numbers, element attributes.
    case 23: case 24: case 25: case 26: case 30: case 32: case 39: case 40: case 50:
      draw_number_item_picture(g, call);
      break;
    case 33: draw_merged_nodes(g, call); break;

    // Boundary conditions, sets and model data.
    case 41: case 42: case 43: case 44: case 45: case 52:
      draw_marked_item_picture(g, call.item, call.marked_points, call.model);
      break;
    case 18: case 19: case 54: case 55: case 56: case 57: case 58: case 59: case 60: case 61: case 62: case 64:
    case 65: case 66: case 67: case 68: case 70: case 71:
      draw_set_item_picture(g, call);
      break;
    case 72: display_gluings(g, call); break;

    default:
      break;
  }
}

}  // namespace hf::graphics
