// The picture parameter table (dpic, rpic) and the saved views (sv, shv) of
// the merge phase. The view and lighting words belong to the picture layer;
// these commands read and write them through the picture hooks.
#include "merge/picture_table/picture_parameter_table.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "merge/merge_state.h"
#include "merge/picture_table/lighting_readers.h"
#include "run/input/input_line.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/settings/picture_setting_words.h"
#include "run/text/number_text.h"

namespace hf::merge {
namespace {

bool has_table_hooks(const merge_context& mc) {
  const merge_picture_hooks* h = mc.hooks.pictures;
  return h != nullptr && h->get_view_words && h->set_view_words && h->get_lighting && h->set_lighting;
}

// One blank, then the value in 13 columns with one digit before the point and
// six after: "  1.500000E+00".
std::string table_real(float value) {
  char text[32];
  std::snprintf(text, sizeof text, " %13.6E", static_cast<double>(value));
  return text;
}

std::string three_reals(const float* values) {
  return table_real(values[0]) + table_real(values[1]) + table_real(values[2]);
}

// ------------------------------------------------------------------ dpic

void write_table(run::command_io& io, const picture_view_words& v, const picture_lighting_words& l) {
  run::write_message(io, " Table Of Picture Parameters");
  for (std::size_t line = 0; line < 3; ++line) run::write_message(io, three_reals(&v.rotation[3 * line]));
  run::write_message(io, " " + run::format_integer(v.fix_flag, 1) + table_real(v.perspective) + table_real(v.zoom));
  run::write_message(io, three_reals(v.axis_scales.data()));
  run::write_message(io, three_reals(v.centre.data()));
  run::write_message(io, three_reals(v.fixed_centre.data()));
  for (const auto& d : l.light_direction) run::write_message(io, three_reals(d.data()));
  for (const auto& c : l.light_colour) run::write_message(io, three_reals(c.data()));
  run::write_message(io, three_reals(l.specular_colour.data()));
  run::write_message(io, table_real(l.specular_constant) + table_real(l.ambient_constant) +
                             table_real(l.diffusion_constant));
  run::write_message(io, " " + run::format_integer(l.specular_power, 8));
}

// ------------------------------------------------------------------ rpic

struct real_prompt {
  std::string_view prompt;
  float picture_view_words::*word = nullptr;             // a single word, or
  std::array<float, 3> picture_view_words::*triple = nullptr;  // an entry of a triple
  std::size_t entry = 0;
};

constexpr std::string_view rotation_prompts[9] = {
    " rotation matrix (1,1):", " rotation matrix (2,1):", " rotation matrix (3,1):",
    " rotation matrix (1,2):", " rotation matrix (2,2):", " rotation matrix (3,2):",
    " rotation matrix (1,3):", " rotation matrix (2,3):", " rotation matrix (3,3):"};

// The reals after the fix flag, in the order they are read.
constexpr real_prompt view_prompts[] = {
    {" angle of perspective:", &picture_view_words::perspective},
    {" dimension of object:", &picture_view_words::zoom},
    {" scale in x-direction:", nullptr, &picture_view_words::axis_scales, 0},
    {" scale in y-direction:", nullptr, &picture_view_words::axis_scales, 1},
    {" scale in z-direction:", nullptr, &picture_view_words::axis_scales, 2},
    {" x-center:", nullptr, &picture_view_words::centre, 0},
    {" y-center:", nullptr, &picture_view_words::centre, 1},
    {" z-center:", nullptr, &picture_view_words::centre, 2},
    {" fixed x-center:", nullptr, &picture_view_words::fixed_centre, 0},
    {" fixed y-center:", nullptr, &picture_view_words::fixed_centre, 1},
    {" fixed z-center:", nullptr, &picture_view_words::fixed_centre, 2},
};

// The view words in table order, each stored as it is read; false at the
// first read that failed. A zoom outside the limits of the zoom commands is
// refused where it is read (an input error), the zoom held kept: stored, it
// would make every later zf or zb factor look out of range.
bool read_view_words(run::command_io& io, picture_view_words& v) {
  for (std::size_t i = 0; i < 9; ++i) {
    if (!run::read_real_value(io, rotation_prompts[i], v.rotation[i])) return false;
  }
  if (!run::read_integer_value(io, " fix flag:", v.fix_flag)) return false;
  for (const real_prompt& p : view_prompts) {
    float& word = p.word != nullptr ? v.*p.word : (v.*p.triple)[p.entry];
    float value = word;
    if (!run::read_real_value(io, p.prompt, value)) return false;
    if (p.word == &picture_view_words::zoom && !run::is_zoom_within_limits(value)) {
      run::report_input_error(io, run::zoom_outside_limits_message(value));
      return false;
    }
    word = value;
  }
  return true;
}

struct lighting_step {
  lighting_setter setter;
  int32_t light;  // 0: not a light source
};

constexpr lighting_step lighting_steps[] = {
    {lighting_setter::light_direction, 1},  {lighting_setter::light_direction, 2},
    {lighting_setter::light_colour, 1},     {lighting_setter::light_colour, 2},
    {lighting_setter::specular_colour, 0},  {lighting_setter::specular_constant, 0},
    {lighting_setter::ambient_constant, 0}, {lighting_setter::light_intensity, 0},
    {lighting_setter::specular_power, 0},
};

// The lighting in table order, each setter called once its values are read;
// false at the first read that failed.
bool read_lighting(run::command_io& io, const merge_picture_hooks& h) {
  for (const lighting_step& step : lighting_steps) {
    std::array<float, 3> values{};
    int32_t number = step.light;
    if (!read_lighting_values(io, step.setter, values, number)) return false;
    h.set_lighting(step.setter, values, number);
  }
  return true;
}

// ------------------------------------------------------------- sv, shv

// The view number of sv and shv, 1 to 30; 0 after a failed read or a
// refused number (reported).
int32_t read_view_number(run::command_io& io) {
  run::mark_picture_word(io);
  int32_t n = 0;
  if (!run::read_integer_value(io, " view number:", n)) return 0;
  if (n < 1 || n > saved_view_slot_count) {
    run::report_input_error(io, " error - view number " + run::format_integer(n, 8) + " not between 1 and " +
                                    run::format_integer(saved_view_slot_count, 8));
    return 0;
  }
  return n;
}

merge_command_result refused(merge_context& mc, std::string_view keyword) {
  run::refuse_not_available(mc.rc.io, keyword);
  return merge_command_result::taken;
}

}  // namespace

merge_command_result print_picture_parameters(merge_context& mc) {
  if (!has_table_hooks(mc)) return refused(mc, "dpic");
  const merge_picture_hooks& h = *mc.hooks.pictures;
  write_table(mc.rc.io, h.get_view_words(), h.get_lighting());
  return merge_command_result::taken;
}

merge_command_result read_picture_parameters(merge_context& mc) {
  if (!has_table_hooks(mc)) return refused(mc, "rpic");
  const merge_picture_hooks& h = *mc.hooks.pictures;
  picture_view_words v = h.get_view_words();
  const bool view_complete = read_view_words(mc.rc.io, v);
  h.set_view_words(v);
  if (!view_complete || !read_lighting(mc.rc.io, h)) return merge_command_result::taken;
  return merge_command_result::taken_redraw;
}

merge_command_result save_view(merge_context& mc) {
  if (!has_table_hooks(mc)) return refused(mc, "sv");
  const int32_t n = read_view_number(mc.rc.io);
  if (n == 0) return merge_command_result::taken;
  const picture_view_words v = mc.hooks.pictures->get_view_words();
  saved_view& slot = mc.phase.picture.saved_view_slots[static_cast<std::size_t>(n - 1)];
  slot.rotation = v.rotation;
  slot.centre = v.centre;
  slot.zoom = v.zoom;
  slot.perspective = v.perspective;
  return merge_command_result::taken;
}

merge_command_result show_saved_view(merge_context& mc) {
  if (!has_table_hooks(mc)) return refused(mc, "shv");
  const int32_t n = read_view_number(mc.rc.io);
  if (n == 0) return merge_command_result::taken;
  const merge_picture_hooks& h = *mc.hooks.pictures;
  const saved_view& slot = mc.phase.picture.saved_view_slots[static_cast<std::size_t>(n - 1)];
  picture_view_words v = h.get_view_words();
  v.rotation = slot.rotation;
  v.centre = slot.centre;
  v.zoom = slot.zoom;
  v.perspective = slot.perspective;
  v.recentre_flag = 0;
  h.set_view_words(v);
  return merge_command_result::taken_redraw;
}

merge_command_result set_merge_picture_option(merge_context& mc) {
  const merge_picture_hooks* h = mc.hooks.pictures;
  if (h == nullptr || !h->set_picture_option) return refused(mc, "set");
  h->set_picture_option(mc);
  return merge_command_result::taken;
}

}  // namespace hf::merge
