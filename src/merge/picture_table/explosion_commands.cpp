// Perspective, exploded pictures and surface interiors: the perspective angle
// is a view word of the picture layer (through the picture hooks); the
// explode scale, the picture code, the offsets in the part and material
// records and the surface-interior switch are the merge phase's own.
#include "merge/picture_table/explosion_commands.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "merge/commands/number_list_selection.h"
#include "merge/merge_state.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"
#include "run/utilities/word_arrays.h"

namespace hf::merge {
namespace {

// Carries out the commands that change the look of the next picture, returning taken_redraw where
// a new picture is wanted and taken otherwise. Values typed for the angle, the scale and the
// interiors switch are read and checked before anything is stored, so a failed read or a refused
// value leaves the old setting. The angle travels through the picture hooks, while the explode
// scale and picture code sit in the phase state. Setting the scale and both explode commands end
// in show_exploded, and switch_explosion_off undoes that choice by putting the code back to 0.
constexpr int32_t exploded_picture_code = 36;
constexpr float largest_angle_degrees = 180.0f;

// The angle in 12 columns, one digit before the point and five after.
std::string angle_text(float degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%12.5E", static_cast<double>(degrees));
  return text;
}

// Words first .. first + 2 of records 1 .. count of a slot become 0, as far
// as the slot holds them.
void clear_offsets(run::work_space& ws, run::ws_slot slot, int record_words, int first, int32_t count) {
  // Word numbers count from 1 and span indices from 0, hence the - 1 below. With records of 10
  // words and first = 4, the second record (r = 1) has indices 13, 14 and 15 cleared.
  std::span<int32_t> a = ws.array(slot);
  // The division drops an incomplete record at the end of the slot, so the three writes stay
  // inside the span as long as first + 2 does not exceed record_words. A count of 0 or less clears
  // nothing.
  const int64_t held = static_cast<int64_t>(a.size()) / record_words;
  const int64_t last = std::min<int64_t>(count, held);
  for (int64_t r = 0; r < last; ++r) {
    for (int w = first; w < first + 3; ++w) a[static_cast<std::size_t>(r * record_words + w - 1)] = 0;
  }
}

merge_command_result show_exploded(merge_context& mc) {
  mc.phase.picture.merge_picture_code = exploded_picture_code;
  return merge_command_result::taken_redraw;
}

int32_t part_count(const merge_context& mc) { return mc.rc.state.get_state_word(run::state_word::parts_started); }

}  // namespace

merge_command_result set_perspective_angle(merge_context& mc) {
  run::command_io& io = mc.rc.io;
  run::mark_picture_word(io);
  float degrees = 0.0f;
  // The angle is read and range-checked before the hooks are looked at, so a bad angle gets its
  // own message even where no picture layer is attached.
  if (!run::read_real_value(io, " perspective angle:", degrees)) return merge_command_result::taken;
  if (degrees < 0.0f) {
    run::write_message(io, " error - angle of perspective " + angle_text(degrees) + " must be non-negative");
    return merge_command_result::taken;
  }
  // Written as a negated comparison so that a NaN, which passes the test for negative values, is
  // refused here too.
  if (!(degrees < largest_angle_degrees)) {
    run::write_message(io, " error - angle of perspective " + angle_text(degrees) + " must be less than 180");
    return merge_command_result::taken;
  }
  const merge_picture_hooks* h = mc.hooks.pictures;
  if (h == nullptr || !h->get_view_words || !h->set_view_words) {
    run::refuse_not_available(io, "angle");
    return merge_command_result::taken;
  }
  // All view words are fetched and handed back with one changed, because the hook sets them as a
  // group. An angle of 90 is stored as about 1.5708.
  picture_view_words v = h->get_view_words();
  v.perspective = degrees * mc.rc.constants.degrees_to_radians;
  h->set_view_words(v);
  return merge_command_result::taken_redraw;
}

merge_command_result set_explode_scale(merge_context& mc) {
  run::mark_picture_word(mc.rc.io);
  float scale = 0.0f;
  if (!run::read_real_value(mc.rc.io, " explode scale factor:", scale)) return merge_command_result::taken;
  mc.phase.picture.explode_scale = scale;
  return show_exploded(mc);
}

merge_command_result switch_explosion_off(merge_context& mc) {
  run::mark_picture_word(mc.rc.io);
  // Only the code changes, so a later sclexp, pexp or mexp brings the exploded picture back with
  // the offsets still in the records.
  mc.phase.picture.merge_picture_code = 0;
  return merge_command_result::taken_redraw;
}

merge_command_result clear_explode_offsets(merge_context& mc) {
  run::mark_picture_word(mc.rc.io);
  run::work_space& ws = mc.rc.ws;
  clear_offsets(ws, run::ws_slot::part_values, run::part_value_words, run::part_explode_word, part_count(mc));
  clear_offsets(ws, run::ws_slot::material_properties, material_property_words, run::material_explode_word,
                mc.rc.counts.highest_material);
  return merge_command_result::taken;
}

merge_command_result explode_merged_parts(merge_context& mc) {
  // The part count passed here is the same one that bounds clear_explode_offsets; materials
  // likewise share highest_material.
  explode_parts(mc.rc, part_count(mc));
  return show_exploded(mc);
}

merge_command_result explode_merged_materials(merge_context& mc) {
  explode_materials(mc.rc, mc.rc.counts.highest_material);
  return show_exploded(mc);
}

merge_command_result set_surface_interiors(merge_context& mc) {
  run::command_io& io = mc.rc.io;
  run::mark_picture_word(io);
  std::string option;
  if (run::read_keyword(io, " surface interiors on or off:", option) != 0) return merge_command_result::taken;
  // The flag has the opposite sense of the typed word: on stores 0 and off stores 1. It is written
  // only after the word is recognised.
  int32_t& flag = mc.phase.picture_settings.surface_interiors_flag;
  if (run::keyword_is(option, "on")) {
    flag = 0;
  } else if (run::keyword_is(option, "off")) {
    flag = 1;
  } else {
    run::report_input_error(io, " error - illegal surface interiors option");
    return merge_command_result::taken;
  }
  return merge_command_result::taken_redraw;
}

}  // namespace hf::merge
