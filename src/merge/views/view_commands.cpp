// View rotation, scaling, fixing, restoring and centring commands: the
// arguments, their checks and the hand-over to the view.
#include "merge/views/view_commands.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "merge/merge_state.h"
#include "merge/picture_modes.h"
#include "run/input/input_line.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::merge {
namespace {

// Each command here reads its arguments, passes the change to a picture hook and answers whether
// the picture must be redrawn. The hook table may be absent and single hooks may be empty, so both
// are tested before a call. A command whose input stops early returns without asking for a redraw.
// Drawing itself is left to the caller, which acts on the returned result.
const merge_picture_hooks* view_hooks_of(const merge_context& mc) { return mc.hooks.pictures; }

// A factor in exponent form, 12 columns with five decimals (" 1.80000E+02").
std::string scale_factor_text(float f) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%12.5E", static_cast<double>(f));
  return text.data();
}

}  // namespace

merge_command_result scale_merge_view(merge_context& mc, view_scale_axis axis) {
  // Indexed by the axis value, so the order must stay all, x, y, z as in view_scale_axis.
  static constexpr std::string_view prompts[] = {" scale factor:", " x-scale factor:", " y-scale factor:",
                                                 " z-scale factor:"};
  run::command_io& io = mc.rc.io;
  run::mark_picture_word(io);
  // A reference to the stored input word: the reader writes there directly, ahead of the check
  // below, and a refusal does not put the former value back.
  float& f = mc.phase.picture.view_scale_input;
  if (!run::read_real_value(io, prompts[static_cast<int>(axis)], f)) return merge_command_result::taken;
  // The negated test also refuses a factor that is not a number.
  if (!(f > 0.0f)) {
    run::write_message(io, " error - scale factor " + scale_factor_text(f) + " must be positive");
    return merge_command_result::taken;
  }
  if (const auto* h = view_hooks_of(mc); h != nullptr && h->scale_view) h->scale_view(static_cast<int32_t>(axis), f);
  return merge_command_result::taken_redraw;
}

merge_command_result rotate_merge_view(merge_context& mc, int32_t axis) {
  run::command_io& io = mc.rc.io;
  run::mark_picture_word(io);
  float degrees = 0.0f;
  if (!run::read_real_value(io, " angle of rotation:", degrees)) return merge_command_result::taken;
  // The angle is passed on in degrees as typed, and the axis number without a range check, so
  // callers must give 1, 2 or 3.
  if (const auto* h = view_hooks_of(mc); h != nullptr && h->rotate_view) h->rotate_view(mc, axis, degrees);
  return merge_command_result::taken_redraw;
}

merge_command_result translate_merge_view_centre(merge_context& mc) {
  static constexpr std::string_view prompts[] = {" x-center of rotation:", " y-center of rotation:",
                                                 " z-center of rotation:"};
  run::command_io& io = mc.rc.io;
  run::mark_picture_word(io);
  const auto* h = view_hooks_of(mc);
  for (int32_t a = 0; a < 3; ++a) {
    float value = 0.0f;
    if (!run::read_real_value(io, prompts[a], value)) return merge_command_result::taken;
    // Coordinates are handed over one by one, with axes counted from 0. If input stops after the
    // second, x and y are already changed and no redraw is asked for.
    if (h != nullptr && h->set_rotation_centre) h->set_rotation_centre(a, value);
  }
  return merge_command_result::taken_redraw;
}

merge_command_result fix_merge_view(merge_context& mc) {
  run::mark_picture_word(mc.rc.io);
  if (const auto* h = view_hooks_of(mc); h != nullptr && h->fix_view) h->fix_view();
  return merge_command_result::taken;
}

merge_command_result unfix_merge_view(merge_context& mc) {
  run::mark_picture_word(mc.rc.io);
  if (const auto* h = view_hooks_of(mc); h != nullptr && h->unfix_view) h->unfix_view();
  return merge_command_result::taken;
}

merge_command_result restore_merge_view(merge_context& mc) {
  run::mark_picture_word(mc.rc.io);
  const auto* h = view_hooks_of(mc);
  // The model extent is computed again only when the hook reports true; the redraw is asked for in
  // either case, even without a hook.
  if (h != nullptr && h->restore_view && h->restore_view()) compute_model_extent(mc);
  return merge_command_result::taken_redraw;
}

merge_command_result centre_merge_picture(merge_context& mc) {
  run::mark_picture_word(mc.rc.io);
  const auto* h = view_hooks_of(mc);
  // Here the hook's answer decides: false means nothing was changed, so no redraw is requested.
  if (h == nullptr || !h->centre_picture || !h->centre_picture(mc)) return merge_command_result::taken;
  return merge_command_result::taken_redraw;
}

}  // namespace hf::merge
