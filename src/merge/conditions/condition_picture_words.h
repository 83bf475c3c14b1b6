// The words of the condition pictures: which boundary condition, load or
// model attribute the pictures mark and the number that narrows it, with
// the scratch that the free-face search keeps between its counting and its
// filling call. The co command writes them; the picture drivers read them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "run/command_io.h"

namespace hf::merge {

// Words of the condition pictures (merge_picture_code and the item counts
// live with the other picture words).
struct condition_picture_words {
  int32_t condition_direction = 0;         // 1 dx .. 6 rz; mom: 1, 2, 3 for x, y, z
  int32_t condition_plane_number = 0;      // sy
  int32_t condition_interface_number = 0;  // si
  std::string condition_side = std::string(run::keyword_length, ' ');  // si: m, s or b
  int32_t condition_parameter = 0;         // load curve, joint, plane, springs number
  // epb records of solids, shells and beams (unit-18 kinds 14, 13, 12).
  std::array<int32_t, 3> boundary_kind_counts{};
  std::string local_axis_option = std::string(run::keyword_length, ' ');  // or
  int32_t gluing_sequence_number = 0;      // grtol
  int32_t grtol_list_built = 0;            // 1 while ws_slot::grid_gluing_records is current
  int32_t grid_gluing_count = 0;           // records in ws_slot::grid_gluing_records when built
};

// Tables of other subsystems that co reads (the load-curve count and the
// boundary planes come with the nodal load services). Unset: no joint is
// defined.
struct condition_display_services {
  std::function<bool(int32_t joint)> joint_is_defined;
};

// The record numbers of the free faces the counting call of the free-face
// search found, handed to the filling call that follows it.
struct free_face_scratch {
  std::vector<int32_t> free_records;
  bool current = false;
};

struct condition_display_state {
  condition_picture_words words;
  // The items of the element-condition pictures (vhg, epb, mdep), 5 words an
  // item (condition_element_faces.h); picture_item_count of them are current.
  std::vector<int32_t> element_items;
  condition_display_services services;
  free_face_scratch free_faces;
};

}  // namespace hf::merge
