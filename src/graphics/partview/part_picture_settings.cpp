// Settings of the part-phase pictures: each reads its word, stores it in the
// run's settings or the part picture state, and asks for a redraw where the
// picture's content changes.
#include "graphics/partview/part_picture_settings.h"

#include <string_view>
#include <utility>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/settings/picture_setting_words.h"
#include "run/text/text_utilities.h"

namespace hf::graphics {
namespace {

constexpr float part_thickest_line = 10.0f;
constexpr int32_t picture_drawn_notice = 5;

// The options of "set" that colour a part of the picture, with the graphics
// parameter each sets.
constexpr std::pair<std::string_view, int32_t> part_colour_options[] = {
    {"grid", 2}, {"marker", 3}, {"mesh", 1}, {"rax", 4}, {"sax", 5}, {"tax", 6},
};

// The label options of "labels" with the value of label_option.
constexpr std::pair<std::string_view, int32_t> part_label_options[] = {
    {"sd", 47}, {"sdpt", 48}, {"off", 0}, {"se", 49}, {"sdedge", 49}, {"crv", 51}, {"crvpt", 53}, {"parts", 57},
};

void post_picture_notice(run::command_io& io) {
  if (io.windows_enabled != 0 && io.hooks.set_output_state) io.hooks.set_output_state(picture_drawn_notice);
}

void store_default_picture(run::command_io& io, std::string_view word) {
  io.default_picture_word.fill(' ');
  for (std::size_t i = 0; i < io.default_picture_word.size() && i < word.size(); ++i) {
    io.default_picture_word[i] = word[i];
  }
}

// set  tv  word
part_command_exit set_part_default_picture(run::command_io& io) {
  post_picture_notice(io);
  std::string word;
  if (run::read_keyword(io, " default tv:", word) != 0) return part_command_exit::end_call;
  store_default_picture(io, word);
  if (run::picture_word_position(run::default_picture_words, word) > 0) return part_command_exit::redraw_check;
  run::write_message(io, " error - illegal default graphics option " + run::pad_right(word, run::keyword_length));
  store_default_picture(io, "none");
  return part_command_exit::redraw_check;
}

// set  option ...
part_command_exit run_part_set(part_picture_call& c) {
  run::command_io& io = c.rc.io;
  std::string option;
  if (run::read_keyword(io, " option:", option) != 0) return part_command_exit::redraw_check;
  if (run::keyword_is(option, "tv")) return set_part_default_picture(io);
  for (const auto& [name, parameter] : part_colour_options) {
    if (!run::keyword_is(option, name)) continue;
    (void)set_picture_colour_parameter(c.rc, parameter);
    return part_command_exit::redraw_check;
  }
  if (run::keyword_is(option, "thick")) {
    (void)set_picture_line_thickness(c.rc);
    return part_command_exit::redraw_check;
  }
  run::write_message(io, " warning - illegal set option - no action taken");
  return part_command_exit::redraw_check;
}

// sdint  on | off
part_command_exit set_part_surface_interiors(part_picture_call& c) {
  run::command_io& io = c.rc.io;
  std::string word;
  if (run::read_keyword(io, " surface interiors on or off:", word) != 0) return part_command_exit::end_call;
  if (run::keyword_is(word, "on") || run::keyword_is(word, "off")) {
    c.state.surface_interiors_off = run::keyword_is(word, "off") ? 1 : 0;
    c.rc.pictures.request_picture_update();
  } else {
    run::write_message(io, " error - illegal surface interiors option");
  }
  return part_command_exit::redraw_check;
}

// labels  sd | sdpt | off | se | sdedge | crv | crvpt | parts
//
// An option outside the list drops every redraw asked for on the line and
// is an input error: in a command file the run ends.
part_command_exit set_part_labels(part_picture_call& c) {
  run::command_io& io = c.rc.io;
  c.rc.pictures.request_picture_update();
  std::string word;
  if (run::read_keyword(io, " labels option:", word) != 0) return part_command_exit::redraw_check;
  for (const auto& [name, option] : part_label_options) {
    if (!run::keyword_is(word, name)) continue;
    c.state.label_option = option;
    return part_command_exit::redraw_check;
  }
  c.rc.pictures.picture_update_word = 0;
  run::write_message(io, " error - illegal label option");
  run::report_input_error(io);
  return part_command_exit::redraw_check;
}

// postscri  name | off | on
part_command_exit set_part_postscript_family(part_picture_call& c) {
  std::string word;
  if (run::read_word(c.rc.io, " PostScript family file name:", word) != 0) return part_command_exit::redraw_check;
  run::set_postscript_family_name(c.rc.settings.postscript, word);
  return part_command_exit::redraw_check;
}

}  // namespace

bool set_picture_colour_parameter(run::run_context& rc, int32_t parameter) {
  std::string word;
  if (run::read_keyword(rc.io, " color:", word) != 0) return false;
  const int32_t colour = run::picture_word_position(run::picture_colour_names, word);
  if (colour == 0) {
    run::write_message(rc.io, " warning - illegal color - no action taken");
    return true;
  }
  rc.settings.set_graphics_parameter(parameter, colour);
  return true;
}

bool set_picture_line_thickness(run::run_context& rc) {
  float thickness = 0.0f;
  int32_t whole = 0;
  if (run::read_number(rc.io, " line thicknes 0-10.0:", thickness, whole) != 0) return false;
  if (thickness < 0.0f) {
    run::write_message(rc.io, " error - line thickness must be non-negative");
  } else if (thickness > part_thickest_line) {
    run::write_message(rc.io, " error - line thickness cannot exceed 10.0");
  } else {
    rc.settings.picture_line_thickness = thickness;
  }
  return true;
}

part_command_exit run_part_picture_setting(part_picture_call& c, const std::string& keyword) {
  if (run::keyword_is(keyword, "set")) return run_part_set(c);
  if (run::keyword_is(keyword, "sdint")) return set_part_surface_interiors(c);
  if (run::keyword_is(keyword, "labels")) return set_part_labels(c);
  if (run::keyword_is(keyword, "postscri")) return set_part_postscript_family(c);
  return part_command_exit::not_mine;
}

}  // namespace hf::graphics
