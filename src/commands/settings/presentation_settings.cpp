// Picture and presentation settings: the commands that store how pictures are
// made and presented, and the builders of the colour scale and the
// demonstration text they fill.
#include "commands/settings/presentation_settings.h"

#include <algorithm>
#include <cassert>

#include "commands/command_context.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::commands {
namespace {

// Copies length characters of text into a blank 80-column text.
void store_demo_text(demo_text& target, std::string_view text, int length) {
  // Blanks first, so a shorter text leaves no characters of an earlier one behind it.
  target.fill(' ');
  // The copy is bounded by the 80 columns, by the given length and by the text itself. A length of
  // 100 copies at most 80 characters, and a negative length copies none.
  const auto n = static_cast<std::size_t>(std::clamp(length, 0, demo_text_columns));
  std::copy_n(text.begin(), std::min(n, text.size()), target.begin());
}

// The rest of the input line as an 80-column text, and its length without
// trailing blanks.
int take_demo_text(run::command_io& io, std::string& text) {
  // The text is cut to 80 columns before it is measured. A line of blanks gives length 0, which
  // both callers treat as nothing given.
  text = run::take_rest_of_line(io, demo_text_columns);
  return run::trimmed_length(text);
}

// Reads a colour component; a value outside 0 to 1 is an input error.
// Returns 0, or 1 when the command ends.
int read_colour_component(run::command_io& io, std::string_view prompt, float& value) {
  int32_t integer = 0;
  if (run::read_number(io, prompt, value, integer) != 0) return 1;
  // Both ends of the range are accepted. The component is already in the caller's variable when it
  // is refused, so callers pass working storage and not the live scale.
  if (value < 0.0f || value > 1.0f) {
    run::report_input_error(io, " error - color components must between 0.0 and 1.0");
    return 1;
  }
  return 0;
}

}  // namespace

// Reorders the triplets from typed order to scale order: the second one typed, for values above
// the high bound, moves to the end. The size check comes before any write, which keeps a refused
// call from changing the scale.
bool set_vaz_colour_scale(vaz_colour_scale& scale, float low, float high, std::span<const rgb_colour> triplets) {
  const auto n = static_cast<int32_t>(triplets.size());
  if (n < 2 || n > max_vaz_colours) return false;
  scale.low_bound = low;
  scale.high_bound = high;
  scale.colours[0] = triplets[0];
  // With two triplets and a real interval there would be no colour for values between the bounds,
  // so a grey is put in the middle and the count becomes 3. With equal bounds there is no
  // interval, and the two colours are stored as they are.
  if (n == 2 && low < high) {
    scale.colours[1] = rgb_colour{0.5f, 0.5f, 0.5f};
    scale.colours[2] = triplets[1];
    scale.count = 3;
    return true;
  }
  // With five triplets, numbers 3, 4 and 5 go to elements 1 to 3 and number 2 goes to element 4.
  // With two triplets the copied range is empty and number 2 lands in element 1.
  std::copy(triplets.begin() + 2, triplets.end(), scale.colours.begin() + 1);
  scale.colours[static_cast<std::size_t>(n - 1)] = triplets[1];
  scale.count = n;
  return true;
}

bool add_demo_echo_line(demo_console_text& demo, std::string_view text, int length) {
  // Checked before the index is formed: with 20 lines held, line_count would point one past the
  // last element.
  if (demo.line_count >= max_demo_lines) return false;
  const auto line = static_cast<std::size_t>(demo.line_count);
  store_demo_text(demo.lines[line], text, length);
  // The length is clamped in the same way as in store_demo_text, so the recorded length cannot
  // exceed the 80 columns stored.
  demo.line_lengths[line] = std::clamp(length, 0, demo_text_columns);
  ++demo.line_count;
  return true;
}

void set_demo_options_text(demo_console_text& demo, std::string_view text, int length) {
  store_demo_text(demo.options_text, text, length);
  demo.options_length = std::clamp(length, 0, demo_text_columns);
}

void set_eps_preview_resolution(presentation_state& state, int32_t value) {
  // Values outside the range are moved to the nearest limit without a message: 5 becomes 16 and
  // 1000 becomes 512.
  state.eps_preview_resolution = std::clamp(value, min_eps_preview_resolution, max_eps_preview_resolution);
}

handled_code back_plane_command(command_context& cc, presentation_state& state, const std::string&) {
  run::command_io& io = cc.run.io;
  run::mark_picture_word(io);
  std::string option;
  if (run::read_keyword(io, " backplane removal on or off:", option) != 0) return handled_code::taken;
  if (run::keyword_is(option, "on")) {
    state.back_plane_switch = 0;
  } else if (run::keyword_is(option, "off")) {
    state.back_plane_switch = 1;
  } else {
    run::report_input_error(io, " error - illegal pack plane removal option");
  }
  // An illegal word also ends here, so picture_changed is returned although the switch kept its
  // value; a failed read returns taken.
  return handled_code::picture_changed;
}

handled_code slice_command(command_context& cc, presentation_state& state, const std::string&) {
  run::command_io& io = cc.run.io;
  float object_distance = 0.0f;
  float slice_distance = 0.0f;
  int32_t integer = 0;
  // Both distances are read into locals before anything is stored, so a missing second value
  // leaves the old pair intact.
  if (run::read_number(io, " relative distance from object to screen:", object_distance, integer) != 0 ||
      run::read_number(io, " relative distance from slice to screen:", slice_distance, integer) != 0) {
    return handled_code::taken;
  }
  // An object distance of 1.0 gives an eye offset of 1.5, the value at program start. A slice
  // distance of -0.3 is stored as 0.0.
  state.eye_offset = object_distance + 0.5f;
  state.slice_distance = slice_distance > 0.0f ? slice_distance : 0.0f;
  // Called after both values are stored and adjusted, so the view matrix receives the same numbers
  // the state keeps.
  if (state.set_view_distances) state.set_view_distances(state.eye_offset, state.slice_distance);
  return handled_code::picture_changed;
}

handled_code autodraw_command(command_context& cc, presentation_state& state, const std::string&) {
  run::command_io& io = cc.run.io;
  std::string option;
  if (run::read_keyword(io, " option on or off:", option) != 0) return handled_code::taken;
  if (run::keyword_is(option, "on")) {
    state.autodraw = 1;
  } else if (run::keyword_is(option, "off")) {
    state.autodraw = 0;
  } else {
    run::report_input_error(io, " error - illegal option");
  }
  // The switch affects later drawing and changes no picture now, hence taken and not
  // picture_changed.
  return handled_code::taken;
}

// Options take effect one by one as they are read, and a later one replaces an earlier one of the
// same kind: "lsb msb ;" leaves msb_first.
handled_code eps_options_command(command_context& cc, presentation_state& state, const std::string&) {
  run::command_io& io = cc.run.io;
  for (;;) {
    std::string option;
    if (run::read_keyword(io, " EPSF PostScript option:", option) != 0) return handled_code::taken;
    if (run::keyword_is(option, ";")) return handled_code::taken;
    if (run::keyword_is(option, "on")) {
      state.eps_binary_header = 1;
    } else if (run::keyword_is(option, "off")) {
      state.eps_binary_header = 0;
    } else if (run::keyword_is(option, "lsb")) {
      state.eps_order = eps_preview_order::lsb_first;
    } else if (run::keyword_is(option, "msb")) {
      state.eps_order = eps_preview_order::msb_first;
    } else if (run::keyword_is(option, "natord")) {
      state.eps_order = eps_preview_order::natural;
    } else if (run::keyword_is(option, "xyres")) {
      float real = 0.0f;
      int32_t value = 0;
      if (run::read_number(io, " Preview Resolution:", real, value) != 0) return handled_code::taken;
      // A negative resolution becomes 0 here and is then raised to the lower limit of 16 by the
      // setter.
      set_eps_preview_resolution(state, std::max(value, 0));
    } else {
      run::report_input_error(io, " error - illegal option");
      return handled_code::taken;
    }
  }
}

// Collects the bounds and triplets in local storage and hands them to set_vaz_colour_scale once
// the list has ended properly, which is what keeps the scale whole when an error occurs halfway.
handled_code vaz_colour_command(command_context& cc, presentation_state& state, const std::string&) {
  run::command_io& io = cc.run.io;
  float low = 0.0f;
  float high = 0.0f;
  int32_t integer = 0;
  if (run::read_number(io, " bottom bound:", low, integer) != 0 ||
      run::read_number(io, " top bound:", high, integer) != 0) {
    return handled_code::taken;
  }
  // Equal bounds pass this check; they matter later, when two triplets are given.
  if (high < low) {
    run::report_input_error(io, " error - low bound exceeds high bound");
    return handled_code::taken;
  }
  std::array<rgb_colour, max_vaz_colours> triplets{};
  std::size_t n = 0;
  for (;;) {
    std::string word;
    float real = 0.0f;
    int kind = run::decode_look_ahead;
    // This call looks ahead without taking the word: the terminator, or the red component, is read
    // again below by its own reader.
    if (run::decode_number(io, " next red component or ; :", word, integer, real, kind) != 0) {
      return handled_code::taken;
    }
    // The end of the list can be signalled by a word other than ";", so the word is read and
    // compared before the list is accepted.
    if (kind == run::decode_list_end) {
      if (run::read_keyword(io, " ; :", word) != 0) return handled_code::taken;
      if (run::keyword_is(word, ";")) break;
      run::report_input_error(io, " error - " + run::pad_right(word, run::keyword_length) +
                                  " ia an illegal list terminator");
      return handled_code::taken;
    }
    // The scale holds max_vaz_colours entries: a further triplet is refused
    // before it is read, so nothing is written past the list.
    if (n == triplets.size()) {
      run::report_input_error(io, " error - more than 20 (r,g,b) triplets");
      return handled_code::taken;
    }
    // The slot is counted before its components are read. That does no harm on an error, because
    // the whole list is then dropped.
    rgb_colour& colour = triplets[n++];
    if (read_colour_component(io, " next red component:", colour[0]) != 0 ||
        read_colour_component(io, " next green component:", colour[1]) != 0 ||
        read_colour_component(io, " next blue component:", colour[2]) != 0) {
      return handled_code::taken;
    }
  }
  if (n < 2) {
    run::report_input_error(io, " error - requires at least 2 (r,g,b) triplets");
    return handled_code::taken;
  }
  // The loop limit and the check above keep n within 2 to 20, the range the builder accepts. The
  // result is tested by the assertion, which vanishes in builds with NDEBUG; hence the
  // maybe_unused mark.
  [[maybe_unused]] const bool stored =
      set_vaz_colour_scale(state.colour_scale, low, high, std::span(triplets.data(), n));
  assert(stored && "2 to 20 triplets are always stored");
  return handled_code::taken;
}

handled_code show_iges_groups_command(command_context& cc, presentation_state& state, const std::string&) {
  run::command_io& io = cc.run.io;
  run::mark_picture_word(io);
  // With no display function set, the rest of the line is still consumed, so the group numbers are
  // not left to be read as the next command.
  if (!state.show_iges_groups) {
    (void)run::take_rest_of_line(io);
    return handled_code::taken;
  }
  // A non-zero result means the list was refused, and the picture is then not reported as changed.
  if (state.show_iges_groups() != 0) return handled_code::taken;
  return handled_code::picture_changed;
}

handled_code demo_echo_command(command_context& cc, presentation_state& state, const std::string&) {
  run::command_io& io = cc.run.io;
  std::string text;
  const int length = take_demo_text(io, text);
  if (length == 0) return handled_code::taken;
  // The limit is tested after the text has been taken from the line, so a refused line leaves no
  // input behind.
  if (!add_demo_echo_line(state.demo, text, length)) {
    run::report_input_error(io, " error - more than 20 demonstration lines");
  }
  return handled_code::taken;
}

handled_code demo_options_command(command_context& cc, presentation_state& state, const std::string&) {
  std::string text;
  const int length = take_demo_text(cc.run.io, text);
  // A blank text keeps the options text already stored; the command cannot be used to clear it.
  if (length > 0) set_demo_options_text(state.demo, text, length);
  return handled_code::taken;
}

handled_code demo_time_command(command_context& cc, presentation_state& state, const std::string&) {
  run::command_io& io = cc.run.io;
  float real = 0.0f;
  int32_t seconds = 0;
  if (run::read_number(io, " time in seconds:", real, seconds) != 0) return handled_code::taken;
  state.demo.pause_seconds = seconds;
  // The time is kept in the state as well as passed to the hook, so it is recorded even when no
  // hook is set.
  if (io.hooks.set_pause_time) io.hooks.set_pause_time(seconds);
  return handled_code::taken;
}

}  // namespace hf::commands
