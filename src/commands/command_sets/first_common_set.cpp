// The first common command set: the PostScript family and the picture
// settings (with the set options of the merge phase), the defaults of every
// new part, the merge tolerances, the coordinate permutations with the global
// scale and offset and densities; its keyword table with the routing of the
// solver commands between them.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string_view>

#include "commands/command_tables.h"
#include "commands/command_context.h"
#include "commands/command_sets/common_commands.h"
#include "commands/command_sets/solver_routing.h"
#include "commands/command_sets/expression_commands.h"
#include "merge/picture_table/lighting_readers.h"
#include "platform/draw/image_buffer.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/settings/picture_setting_words.h"
#include "run/settings/tolerance_commands.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/utilities/word_arrays.h"
#include "run/work_space/part_records.h"

namespace hf::commands {
namespace {

constexpr float max_line_thickness = 10.0f;
constexpr float negligible_square = 3.16e-18f;

// Blank-padded copies of the fixed texts.
template <std::size_t N>
void copy_text(std::array<char, N>& to, std::string_view from) {
  to.fill(' ');
  for (std::size_t i = 0; i < N && i < from.size(); ++i) to[i] = from[i];
}

// ---------------------------------------------------------------- pictures

// postscri  name | off | on
//
// Sets the PostScript family of the pictures ("none": no files). "off" keeps
// the family to be restored by "on". The used length is the part before the
// first blank, at most 77 columns so that the file number fits.
handled_code set_postscript_family(command_context& cc, const std::string&) {
  std::string word;
  if (run::read_word(cc.run.io, " PostScript family file name:", word) != 0) return handled_code::taken;
  run::set_postscript_family_name(cc.run.settings.postscript, word);
  return handled_code::taken;
}

constexpr const auto& picture_words = run::default_picture_words;
constexpr const auto& colour_names = run::picture_colour_names;

constexpr int32_t min_printer_resolution = 512;
constexpr int32_t light_one = 1;
constexpr int32_t light_two = 2;

int position_in(std::span<const std::string_view> words, const std::string& word) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (run::keyword_is(word, words[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

// What the options of set reach: the command context and, in the merge
// phase, its picture settings.
struct set_option_context {
  command_context& cc;
  merge::merge_picture_settings* merge_pictures = nullptr;  // null outside the merge phase
  bool in_merge_phase() const { return merge_pictures != nullptr; }
};
using set_option_row = run::keyword_row<set_option_context, void>;

// A warning of set: outside the merge phase issued like an error; in the
// merge phase an input error only when the command came from a command file,
// so a typed line keeps its remaining commands.
void warn_of_set(set_option_context& s, std::string_view text) {
  run::command_io& io = s.cc.run.io;
  if (s.in_merge_phase()) {
    run::write_message_checked(io, text, io.reads_from_file());
  } else {
    run::report_input_error(io, text);
  }
}

void refuse_option(set_option_context& s) { warn_of_set(s, " warning -  illegal set option - no action taken"); }

// An option of the merge phase only; elsewhere it is no set option.
template <void (*option)(set_option_context&, const std::string&, int32_t)>
void merge_only(set_option_context& s, const std::string& keyword, int32_t argument) {
  if (!s.in_merge_phase()) {
    refuse_option(s);
    return;
  }
  option(s, keyword, argument);
}

// pcolor  p  red green blue
//
// The colour of part p: all three 0..1 (a larger value becomes 1.0), or no
// colour of its own (-1.0 in all three) when any is below 0. The colour is
// stored only once all three are read.
void set_part_colour(set_option_context& s, const std::string&, int32_t) {
  run::run_context& rc = s.cc.run;
  int32_t p = 0;
  if (!run::read_integer_value(rc.io, " part number:", p)) return;
  if (p < 1) {
    run::report_input_error(rc.io, " error - part number must be positive");
    return;
  }
  if (p > rc.state.get_state_word(run::state_word::parts_started) || p > merge::part_colour_capacity) {
    run::report_input_error(rc.io, " warning - part number too large - no action taken");
    return;
  }
  static constexpr std::string_view prompts[3] = {" magnitude of the red:", " magnitude of the green:",
                                                  " magnitude of the blue:"};
  std::array<float, 3> colour{};
  for (std::size_t c = 0; c < 3; ++c) {
    if (!run::read_real_value(rc.io, prompts[c], colour[c])) return;
  }
  const bool none = std::any_of(colour.begin(), colour.end(), [](float v) { return v < 0.0f; });
  for (float& v : colour) v = none ? merge::no_part_colour : std::min(v, 1.0f);
  s.merge_pictures->part_colours[static_cast<std::size_t>(p - 1)] = colour;
}

// preso  n
//
// The size of the raster picture files: n truncated to a multiple of 4, at
// least 512, as width and height.
void set_printer_resolution(set_option_context& s, const std::string&, int32_t) {
  int32_t n = 0;
  if (!run::read_integer_value(s.cc.run.io, " printer resolution:", n)) return;
  int32_t side = std::max(n / 4 * 4, min_printer_resolution);
  int32_t height = side;
  platform::draw::set_image_size(side, height);
}

// spow | dcon | acon | scon | scol | lcol | ldir  values [light]
//
// The lighting of the shaded pictures through its setters (the row gives
// the setter), with the value rules of merge/picture_table/lighting_readers.h;
// lcol and ldir then read the light number.
void set_lighting_option(set_option_context& s, const std::string& keyword, int32_t argument) {
  run::command_io& io = s.cc.run.io;
  const auto setter = static_cast<merge::lighting_setter>(argument);
  std::array<float, 3> values{};
  int32_t number = 0;
  if (!merge::read_lighting_values(io, setter, values, number)) return;
  const bool of_a_light = setter == merge::lighting_setter::light_colour || setter == merge::lighting_setter::light_direction;
  if (of_a_light) {
    if (!run::read_integer_value(io, " light 1 or 2:", number)) return;
    if (number != light_one && number != light_two) {
      run::write_message(io, " warning - light number must be 1 or 2 - no action taken");
      return;
    }
    if (setter == merge::lighting_setter::light_direction && values == std::array<float, 3>{}) {
      run::write_message(io, " warning - zero lighting direction - no action taken");
      return;
    }
  }
  const merge::merge_picture_hooks* h = s.cc.picture_hooks;
  if (h == nullptr || !h->set_lighting) {
    run::refuse_not_available(io, keyword);
    return;
  }
  h->set_lighting(setter, values, number);
}

// tv  word
//
// The default picture word; a word outside the list stores "none".
void set_default_picture(set_option_context& s, const std::string&, int32_t) {
  run::command_io& io = s.cc.run.io;
  if (s.in_merge_phase() && io.windows_enabled != 0 && io.hooks.set_output_state) io.hooks.set_output_state(5);
  std::string word;
  if (run::read_keyword(io, " default tv:", word) != 0) return;
  copy_text(io.default_picture_word, word);
  if (position_in(picture_words, word) > 0) return;
  copy_text(io.default_picture_word, "none");
  run::report_input_error(io, " error - illegal default graphics option " + run::pad_right(word, run::keyword_length));
}

// grid | marker | mesh | rax | sax | tax  colour
//
// The colour of a picture part: the row gives its graphics parameter.
void set_picture_colour(set_option_context& s, const std::string&, int32_t parameter) {
  run::run_context& rc = s.cc.run;
  std::string word;
  if (run::read_keyword(rc.io, " color:", word) != 0) return;
  const int colour = position_in(colour_names, word);
  if (colour == 0) {
    warn_of_set(s, " warning - illegal color - no action taken");
    return;
  }
  rc.settings.set_graphics_parameter(parameter, colour);
}

// thick  t
//
// The line thickness of the pictures, 0 to 10.0; a refused value leaves the
// thickness as it was, so the pictures never see one outside that range.
void set_line_thickness(set_option_context& s, const std::string&, int32_t) {
  run::run_context& rc = s.cc.run;
  float thickness = 0.0f;
  if (!run::read_real_value(rc.io, " line thickness 0-10.0:", thickness)) return;
  if (thickness < 0.0f) {
    run::report_input_error(rc.io, " error - line thickness must be non-negative");
  } else if (thickness > max_line_thickness) {
    run::report_input_error(rc.io, " error - line thickness cannot exceed 10.0");
  } else {
    rc.settings.picture_line_thickness = thickness;
  }
}

constexpr auto setter_of(merge::lighting_setter s) { return static_cast<int32_t>(s); }

// The options of set in the order they are tried; the merge phase's own come
// first. The argument is the lighting setter or the graphics parameter.
constexpr set_option_row set_options[] = {
    // option   handler                              argument
    {"pcolor", merge_only<set_part_colour>},
    {"preso", merge_only<set_printer_resolution>},
    {"spow", merge_only<set_lighting_option>, setter_of(merge::lighting_setter::specular_power)},
    {"dcon", merge_only<set_lighting_option>, setter_of(merge::lighting_setter::light_intensity)},
    {"acon", merge_only<set_lighting_option>, setter_of(merge::lighting_setter::ambient_constant)},
    {"scon", merge_only<set_lighting_option>, setter_of(merge::lighting_setter::specular_constant)},
    {"scol", merge_only<set_lighting_option>, setter_of(merge::lighting_setter::specular_colour)},
    {"lcol", merge_only<set_lighting_option>, setter_of(merge::lighting_setter::light_colour)},
    {"ldir", merge_only<set_lighting_option>, setter_of(merge::lighting_setter::light_direction)},
    {"tv", set_default_picture},
    {"grid", set_picture_colour, 2},
    {"marker", set_picture_colour, 3},
    {"mesh", set_picture_colour, 1},
    {"rax", set_picture_colour, 4},
    {"sax", set_picture_colour, 5},
    {"tax", set_picture_colour, 6},
    {"thick", set_line_thickness},
};

void run_set_option(set_option_context& s) {
  std::string option;
  if (run::read_keyword(s.cc.run.io, " option:", option) != 0) return;
  if (const set_option_row* row = run::find_keyword_row(std::span<const set_option_row>(set_options), option)) {
    (*row)(s, option);
    return;
  }
  refuse_option(s);
}

// set  option values
//
// The default picture word, the colour of a picture part, or the line
// thickness of the pictures; the merge phase's options are refused here.
handled_code set_picture_option(command_context& cc, const std::string&) {
  set_option_context s{cc};
  run_set_option(s);
  return handled_code::taken;
}

// ------------------------------------------------------------ part defaults

// temp  t
handled_code set_global_temperature(command_context& cc, const std::string&) {
  run::common_settings& s = cc.run.settings;
  if (!run::read_real_value(cc.run.io, " global temperature:", s.global_temperature)) return handled_code::taken;
  s.global_temperature_given = 1;
  return handled_code::taken;
}

// partmode  s|standard|i|interval
//
// How the index lists of the next parts are read.
handled_code set_part_index_mode(command_context& cc, const std::string&) {
  run::run_context& rc = cc.run;
  std::string word;
  if (run::read_keyword(rc.io, " Standard or Interval mode:", word) != 0) return handled_code::taken;
  if (run::keyword_is(word, "s") || run::keyword_is(word, "standard")) {
    rc.settings.index_mode = run::part_index_mode::standard;
  } else if (run::keyword_is(word, "i") || run::keyword_is(word, "interval")) {
    rc.settings.index_mode = run::part_index_mode::interval;
  } else {
    run::report_input_error(rc.io, " error - illegal part mode");
  }
  return handled_code::taken;
}

// Reads three reals with the given prompts; false when a read failed.
bool read_vector(run::command_io& io, const std::string_view (&prompts)[3], std::array<float, 3>& v) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (!run::read_real_value(io, prompts[i], v[i])) return false;
  }
  return true;
}

// velo  vx vy vz
//
// The initial velocity of the next parts.
handled_code set_initial_velocity(command_context& cc, const std::string&) {
  static constexpr std::string_view prompts[3] = {
      " x-component of velocity:", " y-component of velocity:", " z-component of velocity:"};
  run::initial_velocity_block& b = cc.run.settings.initial_velocity;
  b.any_velocity = 1;
  std::array<float, 3> velocity{};
  if (!read_vector(cc.run.io, prompts, velocity)) return handled_code::taken;
  b.velocity = velocity;
  b.record_flag = 1;
  return handled_code::taken;
}

// rota  xc yc zc  ax ay az
//
// The initial rotation of the next parts about the axis (ax, ay, az) through
// the centre (xc, yc, zc); the axis is stored as a unit vector.
handled_code set_initial_rotation(command_context& cc, const std::string&) {
  static constexpr std::string_view centre_prompts[3] = {
      " x-coordinate of local system:", " y-coordinate of local system:", " z-coordinate of local system:"};
  static constexpr std::string_view axis_prompts[3] = {
      " x-component of rotation vector:", " y-component of rotation vector:", " z-component of rotation vector:"};
  run::command_io& io = cc.run.io;
  run::initial_velocity_block& b = cc.run.settings.initial_velocity;
  b.any_velocity = 1;
  std::array<float, 3> centre{};
  std::array<float, 3> axis{};
  if (!read_vector(io, centre_prompts, centre) || !read_vector(io, axis_prompts, axis)) {
    return handled_code::taken;
  }
  const float square = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
  if (square <= negligible_square) {
    run::report_input_error(io, " error - axis of rotation is zero");
    return handled_code::taken;
  }
  const float length = std::sqrt(square);
  b.rotation_centre = centre;
  for (std::size_t i = 0; i < 3; ++i) b.rotation_axis[i] = axis[i] / length;
  b.record_flag = 1;
  return handled_code::taken;
}

// mate  m
handled_code set_default_material(command_context& cc, const std::string&) {
  run::run_context& rc = cc.run;
  int32_t m = 0;
  if (!run::read_integer_value(rc.io, " default material number:", m)) return handled_code::taken;
  if (m < 1) {
    run::report_input_error(rc.io, " error - material number must be positive");
    return handled_code::taken;
  }
  rc.settings.default_material_number = m;
  return handled_code::taken;
}

// ---------------------------------------------------------------- tolerances

// ptol  p tolerance
//
// The merge tolerance of part p, word 9 of its value record; the part
// tables are lengthened to hold part p.
handled_code set_part_tolerance(command_context& cc, const std::string&) {
  run::run_context& rc = cc.run;
  (void)run::read_part_tolerance(rc.io, rc.ws, rc.state.get_state_word(run::state_word::parts_started),
                                 run::control_part_tolerance);
  return handled_code::taken;
}

// bptol  p1 p2 tolerance
//
// The merge tolerance between two parts, in either order. A pair given again
// replaces its earlier entry; at most 300 pairs.
handled_code set_part_pair_tolerance(command_context& cc, const std::string&) {
  (void)run::read_pair_tolerance(cc.run.io, cc.run.settings.pair_tolerances, run::control_pair_tolerance);
  return handled_code::taken;
}

// ztol  tolerance
handled_code set_zero_tolerance(command_context& cc, const std::string&) {
  float value = 0.0f;
  if (run::read_real_value(cc.run.io, " zero tolerance:", value)) cc.run.settings.zero_tolerance = value;
  return handled_code::taken;
}

// t | tp | st | stp  tolerance
//
// The merge tolerance and the way the merge phase applies it, chosen by the
// keyword; not taken for any other keyword.
handled_code set_merge_tolerance(command_context& cc, const std::string& keyword) {
  const run::tolerance_keyword* row = run::find_tolerance_keyword(keyword);
  if (row == nullptr) return handled_code::not_taken;
  float value = 0.0f;
  if (run::read_tolerance(cc.run.io, " tolerance:", value) != run::tolerance_read_status::read) {
    return handled_code::taken;
  }
  run::common_settings& s = cc.run.settings;
  s.merge_tolerance = value;
  s.tolerance_mode = row->mode;
  return handled_code::taken;
}

// ------------------------------------------------------ coordinate order

// Reads two different axis numbers 1 to 3 and gives the order i, j, 6-i-j;
// false after a failed read or a refused number (reported).
bool read_axis_order(run::command_io& io, std::array<int32_t, 3>& order) {
  int32_t i = 0;
  int32_t j = 0;
  if (!run::read_integer_value(io, " index of first coordinate (1,2,3):", i)) return false;
  if (i < 1 || i > 3) {
    run::report_input_error(io, " error - index must be 1, 2, or 3");
    return false;
  }
  if (!run::read_integer_value(io, " second index different from the first:", j)) return false;
  if (j < 1 || j > 3 || j == i) {
    run::report_input_error(io, " error - index must be 1, 2, or 3 but not equal to " + run::format_integer(i, 1));
    return false;
  }
  order = {i, j, 6 - i - j};
  return true;
}

// exch  i j
//
// The order of the coordinates written at the end of each part (state
// words 4 to 6).
handled_code exchange_coordinates(command_context& cc, const std::string&) {
  std::array<int32_t, 3> order{};
  if (!read_axis_order(cc.run.io, order)) return handled_code::taken;
  cc.run.state.set_state_word(run::state_word::first_axis, order[0]);
  cc.run.state.set_state_word(run::state_word::second_axis, order[1]);
  cc.run.state.set_state_word(run::state_word::third_axis, order[2]);
  return handled_code::taken;
}

// gexc  i j
//
// The axis order of the global scaling of every written point.
handled_code exchange_global_coordinates(command_context& cc, const std::string&) {
  std::array<int32_t, 3> order{};
  if (read_axis_order(cc.run.io, order)) cc.run.settings.scaling.axis_order = order;
  return handled_code::taken;
}

// csca  f
handled_code set_global_scale(command_context& cc, const std::string&) {
  float f = 0.0f;
  if (run::read_real_value(cc.run.io, " global scale factor:", f)) cc.run.settings.scaling.scale = {f, f, f};
  return handled_code::taken;
}

// xsca | ysca | zsca  f   and   xoff | yoff | zoff  o
//
// One scale factor or offset of the global scaling; the row gives the axis
// (0 x, 1 y, 2 z).
handled_code set_axis_scale(first_set_context& s, const std::string&, int32_t axis) {
  static constexpr std::string_view prompts[3] = {
      " scale factor for x-coordinte:", " scale factor for y-coordinte:", " scale factor for z-coordinte:"};
  assert(axis >= 0 && axis < 3 && "the table hands only the x, y and z axes here");
  const auto a = static_cast<std::size_t>(axis);
  float f = 0.0f;
  if (run::read_real_value(s.cc.run.io, prompts[a], f)) s.cc.run.settings.scaling.scale[a] = f;
  return handled_code::taken;
}

handled_code set_axis_offset(first_set_context& s, const std::string&, int32_t axis) {
  static constexpr std::string_view prompts[3] = {
      " offset in the x-direction:", " offset in the y-direction:", " offset in the z-direction:"};
  assert(axis >= 0 && axis < 3 && "the table hands only the x, y and z axes here");
  const auto a = static_cast<std::size_t>(axis);
  float o = 0.0f;
  if (run::read_real_value(s.cc.run.io, prompts[a], o)) s.cc.run.settings.scaling.offset[a] = o;
  return handled_code::taken;
}

// ------------------------------------------------------------- materials

// ro  m density
//
// The density of material m, word 4 of its property record; the material
// tables are lengthened to hold material m.
handled_code set_material_density(command_context& cc, const std::string&) {
  run::run_context& rc = cc.run;
  int32_t m = 0;
  if (!run::read_integer_value(rc.io, " material number:", m)) return handled_code::taken;
  if (m < 1) {
    run::report_input_error(rc.io, " error - material number must be positive");
    return handled_code::taken;
  }
  if (!run::make_room_for_material(rc.ws, rc.counts.highest_material, m)) {
    return handled_code::taken;  // the work space ran out: reported, the run has ended
  }
  float density = 0.0f;
  if (!run::read_real_value(rc.io, " density:", density)) return handled_code::taken;
  run::material_record_view(rc.ws, m).set_real(run::material_density_word, density);
  return handled_code::taken;
}

// A command of the set that takes the command context and the keyword.
template <handled_code (*command)(command_context&, const std::string&)>
handled_code in_set(first_set_context& s, const std::string& keyword, int32_t) {
  return command(s.cc, keyword);
}

// The two stretches where the solver readers are offered every keyword that
// reaches them (solver_routing.cpp).
handled_code route_materials(first_set_context& s, const std::string& keyword, int32_t) {
  return route_solver_materials(s.cc, keyword, s.readers);
}

handled_code route_options(first_set_context& s, const std::string& keyword, int32_t) {
  return route_solver_options(s.cc, keyword, s.readers);
}

// The commands in the order they are tried; the first row that takes a
// keyword wins. A row without a keyword is offered every keyword that
// reaches it.
constexpr first_set_row commands_a[] = {
    // keyword    handler                                   argument
    {"postscri", in_set<set_postscript_family>},
    {"temp", in_set<set_global_temperature>},
    {"partmode", in_set<set_part_index_mode>},
    {"set", in_set<set_picture_option>},
    {"dc", in_set<run_desk_calculator>},  // expression_commands.cpp
    {"velo", in_set<set_initial_velocity>},
    {"velocity", in_set<set_initial_velocity>},
    {"ptol", in_set<set_part_tolerance>},
    {"bpto", in_set<set_part_pair_tolerance>},
    {"bptol", in_set<set_part_pair_tolerance>},
    {"ztol", in_set<set_zero_tolerance>},
    {"rota", in_set<set_initial_rotation>},
    {"rotation", in_set<set_initial_rotation>},
    {{}, route_materials},
    {"mate", in_set<set_default_material>},
    {"material", in_set<set_default_material>},
    {{}, route_options},
    {{}, in_set<set_merge_tolerance>},  // the tolerance keywords (run/settings/tolerance_commands.h)
    {"exch", in_set<exchange_coordinates>},
    {"exchange", in_set<exchange_coordinates>},
    {"ro", in_set<set_material_density>},
    {"rho", in_set<set_material_density>},
    {"para", in_set<define_parameters>},  // expression_commands.cpp
    {"paramete", in_set<define_parameters>},
    {"csca", in_set<set_global_scale>},
    {"xsca", set_axis_scale, 0},
    {"ysca", set_axis_scale, 1},
    {"zsca", set_axis_scale, 2},
    {"xoff", set_axis_offset, 0},
    {"yoff", set_axis_offset, 1},
    {"zoff", set_axis_offset, 2},
    {"gexc", in_set<exchange_global_coordinates>},
    {"gexch", in_set<exchange_global_coordinates>},
};

}  // namespace

std::span<const first_set_row> common_commands_a_table() { return commands_a; }

handled_code run_common_commands_a(command_context& cc, const std::string& keyword,
                                   const solver_reader_set& readers) {
  first_set_context s{cc, readers};
  for (const first_set_row& row : commands_a) {
    if (!row.offered(keyword)) continue;
    const handled_code h = row(s, keyword);
    if (h != handled_code::not_taken) return h;
  }
  return handled_code::not_taken;
}

handled_code run_common_commands_a(command_context& cc, const std::string& keyword) {
  return run_common_commands_a(cc, keyword, standard_solver_readers());
}

void set_merge_picture_option(command_context& cc, merge::merge_picture_settings& pictures) {
  set_option_context s{cc, &pictures};
  run_set_option(s);
}

}  // namespace hf::commands
