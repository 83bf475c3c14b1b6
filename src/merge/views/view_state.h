// What the view commands of the merge phase keep between commands: the view
// animation's list of saved views, its frame counts and the rotation of the
// segment being played.
#pragma once

#include <array>
#include <cstdint>

namespace hf::merge {

enum class view_animation_mode : int32_t { even = 1, eased = 2 };  // av, avc

// The most views an animation passes through: one per saved view slot.
inline constexpr int max_animation_views = 30;

// The current segment number is merge_picture_words::animation_segment
// (0: no animation pending).
struct view_animation_state {
  view_animation_mode mode = view_animation_mode::even;
  int32_t view_count = 0;
  std::array<int32_t, max_animation_views> views{};   // slot numbers 1..30
  std::array<int32_t, max_animation_views> frames{};  // typed count + 1, per segment
  int32_t frame = 0;  // frames of the current segment shown so far
  float step = 0.0f;
  float parameter = 0.0f;
  std::array<float, 3> axis{0.0f, 0.0f, 1.0f};
  float angle = 0.0f;
  bool playing = false;  // frames are being drawn by the animation itself
};

struct merge_view_state {
  view_animation_state animation;
};

}  // namespace hf::merge
