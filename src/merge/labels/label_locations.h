// The location options of the labels command: one node or element of the
// merged model is found by its number, its position is printed and becomes
// the rotation centre of the view, and the label picture marks it.
#pragma once

#include <cstdint>

#include "merge/labels/label_picture_words.h"
#include "merge/merge_context.h"

namespace hf::merge {

// What a location option finds. Element numbers count the live elements of
// their kind; a node number is a merged node number.
enum class location_option : int {
  brick,            // loc3d,  code 41
  node,             // locnd,  code 42
  shell,            // loc2d,  code 43
  beam,             // loc1d,  code 44
  quadratic_shell,  // loc2dq, code 45
  quadratic_brick,  // loc3dq, code 52
};

// loc3d | locnd | loc2d | loc1d | loc2dq | loc3dq  number
//
// Reads the number with the option's prompt and locates it. Found: the
// located point (the mean of the element's corners, or the node) becomes the
// rotation centre, the line " 3d element" k " at (" x "," y "," z ")" is
// written (k in 8 columns, each coordinate 1P E12.5), the number goes to the
// option's word, the node points to element_node_coordinates, and the code
// is set. Not found: " error - <kind> " k " does not exist" with an input
// error, merge_redraw_flag cleared, and nothing else changed (the words, the
// centre and the code keep their values). An abandoned read changes nothing.
void locate_labelled_item(merge_context& mc, label_picture_words& words, location_option option);

}  // namespace hf::merge
