// LS-DYNA3D material type 20, the rigid material: elastic constants for
// contact, a prescribed motion, the coupling to an occupant code, a merge
// option, an alias name, centre-of-mass constraints and the output system.
// Every error of this reader ends it; the words written before stay.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/text/text_utilities.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

// Property words of the rigid material.
constexpr int rigid_coupling_body_word = 26;  // 0, an ellipsoid number, or minus a plane number
constexpr int rigid_coupling_option_word = 27;
constexpr int rigid_constraint_kind_word = 37;  // 1.0 global, -1.0 in a local system
constexpr int rigid_translation_word = 45;      // translational flag, or the local system
constexpr int rigid_rotation_word = 53;         // rotational flag, or the six-digit code
constexpr int rigid_output_system_word = 61;    // 61-66
constexpr int rigid_motion_kind_word = 70;      // 1.0 velocity, 3.0 displacement
constexpr int rigid_motion_word = 121;          // 121-125
constexpr int rigid_alias_word = 126;           // 126-128, four characters a word
constexpr int rigid_alias_words = 3;
constexpr int rigid_alias_characters = 4 * rigid_alias_words;

constexpr float rigid_velocity_motion = 1.0f;
constexpr float rigid_displacement_motion = 3.0f;

constexpr std::string_view rigid_vector_prompts[] = {" x-component of vector:", " y-component of vector:",
                                                     " z-component of vector:"};

// The sub-keyword of a row, read into the command keyword.
bool read_rigid_choice(material_reader_context& ctx, std::string_view prompt) {
  return read_reader_keyword(ctx, prompt, ctx.rc.settings.current_command_keyword);
}

bool rigid_choice_is(material_reader_context& ctx, std::string_view word) {
  return run::keyword_is(ctx.rc.settings.current_command_keyword, word);
}

// Reads the prompts in turn into consecutive words from `first`; false at an
// abandoned read, the earlier values stored.
template <std::size_t N>
bool read_rigid_values(material_reader_context& ctx, const std::array<std::string_view, N>& prompts, int first) {
  for (std::size_t i = 0; i < N; ++i) {
    float real = 0;
    int32_t integer = 0;
    if (!read_reader_number(ctx, prompts[i], real, integer)) return false;
    material_record(ctx).set_real(first + static_cast<int>(i), real);
  }
  return true;
}

// rbv | rbd  curve amplitude x y z
//
// The prescribed motion into words 121 to 125, then its kind into word 70.
// The kind is stored once the fifth prompt was asked, also when that read
// was abandoned; an abandoned read ends the reader.
row_outcome read_prescribed_motion(material_reader_context& ctx, float kind) {
  constexpr std::array<std::string_view, 4> first_prompts = {" load curve number:", " amplitude:",
                                                             rigid_vector_prompts[0], rigid_vector_prompts[1]};
  if (!read_rigid_values(ctx, first_prompts, rigid_motion_word)) return row_outcome::end_reader;
  const bool read = read_rigid_values(ctx, std::array{rigid_vector_prompts[2]}, rigid_motion_word + 4);
  material_record(ctx).set_real(rigid_motion_kind_word, kind);
  return read ? row_outcome::next_keyword : row_outcome::end_reader;
}

row_outcome read_prescribed_velocity(material_reader_context& ctx, const parameter_row&, reader_state&) {
  return read_prescribed_motion(ctx, rigid_velocity_motion);
}
row_outcome read_prescribed_displacement(material_reader_context& ctx, const parameter_row&, reader_state&) {
  return read_prescribed_motion(ctx, rigid_displacement_motion);
}

// nmad  upno | upel n | uppl n
//
// The coupling body into word 26: none, an ellipsoid, or a plane stored
// negated.
row_outcome read_coupling_type(material_reader_context& ctx, const parameter_row&, reader_state&) {
  if (!read_rigid_choice(ctx, "MADYMO3D coupling type:")) return row_outcome::end_reader;
  float sign = 1.0f;
  std::string_view prompt;
  if (rigid_choice_is(ctx, "upno")) {
    material_record(ctx).set_real(rigid_coupling_body_word, 0.0f);
    return row_outcome::next_keyword;
  }
  if (rigid_choice_is(ctx, "upel")) {
    prompt = "MADYMO3D ellipsoid number:";
  } else if (rigid_choice_is(ctx, "uppl")) {
    prompt = "MADYMO3D plane number:";
    sign = -1.0f;
  } else {
    report_reader_error(ctx, " error - invalid MADYMO3D coupling type");
    return row_outcome::end_reader;
  }
  float real = 0;
  int32_t integer = 0;
  if (!read_reader_number(ctx, prompt, real, integer)) return row_outcome::end_reader;
  material_record(ctx).set_real(rigid_coupling_body_word, sign * real);
  return row_outcome::next_keyword;
}

// coup  code-word
//
// The row's choices store their code in the row's word; any other word is
// the row's error and ends the reader.
row_outcome read_coupling_option(material_reader_context& ctx, const parameter_row& row, reader_state&) {
  if (!read_rigid_choice(ctx, row.prompt)) return row_outcome::end_reader;
  for (const choice_code& c : row.choices) {
    if (!rigid_choice_is(ctx, c.word)) continue;
    material_record(ctx).set_real(row.words[0], c.code);
    return row_outcome::next_keyword;
  }
  report_reader_error(ctx, row.choice_error);
  return row_outcome::end_reader;
}

constexpr choice_code rigid_coupling_options[] = {
    {"vdacoup", -1.0f}, {"meshcoup", 0.0f}, {"undcoup", 1.0f},
    {"plncoup", 2.0f},  {"seatoup", 3.0f},  {"conoup", 4.0f},
};

// alias  name
//
// The first 12 characters of the name, packed into words 126 to 128 (the
// first of each four in the lowest byte, unused bytes 0).
row_outcome read_alias_name(material_reader_context& ctx, const parameter_row&, reader_state&) {
  std::string name;
  if (run::read_word(ctx.rc.io, " VDA surface name:", name) != 0) return row_outcome::end_reader;
  const std::string_view text = run::without_trailing_blanks(name);
  const int length = std::min(static_cast<int>(text.size()), rigid_alias_characters);
  run::pack_text_into_words(text, length, material_record(ctx).property_words(rigid_alias_word, rigid_alias_words),
                            rigid_alias_words);
  return row_outcome::next_keyword;
}

// The six-digit code of a local constraint: units, tens and hundreds flag
// the x, y and z translations, the next three digits the rotations. Flag 1
// to 3 one direction, 4 x and y, 5 y and z, 6 z and x, 7 all three.
constexpr int32_t rigid_translation_codes[] = {0, 1, 10, 100, 11, 110, 101, 111};
constexpr int32_t rigid_rotation_scale = 1000;

constexpr std::array<std::string_view, 2> rigid_flag_prompts = {" Translational constraint flag:",
                                                                " Rotational constraint flag:"};

// Constraint flag i (0 translational, 1 rotational), 0 to 7; false when the
// read was abandoned or the flag was refused (reported).
bool read_constraint_flag(material_reader_context& ctx, std::size_t i, int32_t& flag) {
  float real = 0;
  if (!read_reader_number(ctx, rigid_flag_prompts[i], real, flag)) return false;
  if (flag >= 0 && flag <= 7) return true;
  report_reader_error(ctx, " error - illegal constraint option");
  return false;
}

// cmo  con t r | spc lsys t r
//
// Global constraints store the flags in words 45 and 53; constraints in a
// local system store the system in word 45 and the six-digit code in word
// 53. Word 37 tells which. Another sub-keyword is ignored.
row_outcome read_constraints(material_reader_context& ctx, const parameter_row&, reader_state&) {
  if (!read_rigid_choice(ctx, " Constraint option:")) return row_outcome::end_reader;
  int32_t translation = 0;
  int32_t rotation = 0;
  if (rigid_choice_is(ctx, "con")) {
    material_record(ctx).set_real(rigid_constraint_kind_word, 1.0f);
    if (!read_constraint_flag(ctx, 0, translation)) return row_outcome::end_reader;
    material_record(ctx).set_real(rigid_translation_word, static_cast<float>(translation));
    if (!read_constraint_flag(ctx, 1, rotation)) return row_outcome::end_reader;
    material_record(ctx).set_real(rigid_rotation_word, static_cast<float>(rotation));
    return row_outcome::next_keyword;
  }
  if (!rigid_choice_is(ctx, "spc")) return row_outcome::next_keyword;

  material_record(ctx).set_real(rigid_constraint_kind_word, -1.0f);
  float real = 0;
  int32_t system = 0;
  if (!read_reader_number(ctx, " LSYS definition number:", real, system)) return row_outcome::end_reader;
  if (system < 1) {
    report_reader_error(ctx, " error - illegal lsys identifier");
    return row_outcome::end_reader;
  }
  material_record(ctx).set_real(rigid_translation_word, static_cast<float>(system));
  if (!read_constraint_flag(ctx, 0, translation) || !read_constraint_flag(ctx, 1, rotation)) {
    return row_outcome::end_reader;
  }
  const int32_t code =
      rigid_translation_codes[translation] + rigid_rotation_scale * rigid_translation_codes[rotation];
  material_record(ctx).set_real(rigid_rotation_word, static_cast<float>(code));
  return row_outcome::next_keyword;
}

// lco  id n | df x1 y1 z1 x2 y2 z2
//
// The output coordinate system: its id into word 61, or two vectors into
// words 61 to 66. Another sub-keyword is ignored.
row_outcome read_output_system(material_reader_context& ctx, const parameter_row&, reader_state&) {
  if (!read_rigid_choice(ctx, " output coordinate system type:")) return row_outcome::end_reader;
  bool read = true;
  if (rigid_choice_is(ctx, "id")) {
    read = read_rigid_values(ctx, std::array{std::string_view(" Local coordinate system id:")}, rigid_output_system_word);
  } else if (rigid_choice_is(ctx, "df")) {
    const std::array<std::string_view, 6> prompts = {rigid_vector_prompts[0], rigid_vector_prompts[1],
                                                     rigid_vector_prompts[2], rigid_vector_prompts[0],
                                                     rigid_vector_prompts[1], rigid_vector_prompts[2]};
    read = read_rigid_values(ctx, prompts, rigid_output_system_word);
  }
  return read ? row_outcome::next_keyword : row_outcome::end_reader;
}

constexpr parameter_row rigid_coupling_option_row() {
  parameter_row r = handled("coup", read_coupling_option, "MADYMO/CAL3D coupling option:");
  r.words = {rigid_coupling_option_word};
  r.choices = rigid_coupling_options;
  r.choice_error = " error - invalid MADYMO/CAL3D coupling option";
  return r;
}

constexpr parameter_row rigid_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    handled("rbv", read_prescribed_velocity),
    handled("rbd", read_prescribed_displacement),
    handled("nmad", read_coupling_type),
    rigid_coupling_option_row(),
    value("mopt", " 0 or rigid body number:", 28).integer(),
    handled("alias", read_alias_name),
    handled("cmo", read_constraints),
    handled("lco", read_output_system),
};

// Twelve blanks in the alias words.
constexpr int32_t rigid_four_blanks = 0x20202020;
constexpr preset rigid_presets[] = {
    preset_bits(rigid_alias_word, rigid_four_blanks),
    preset_bits(rigid_alias_word + 1, rigid_four_blanks),
    preset_bits(rigid_alias_word + 2, rigid_four_blanks),
};

constexpr parameter_table rigid_table = {
    .heading = "material type # 20 (Rigid)",
    .rule = keyword_rule::shared_keyword,
    .headings = heading_table::material,
    .presets = rigid_presets,
    .rows = rigid_rows,
};

constexpr material_type_entry rigid_entries[] = {{20, &rigid_table}};

}  // namespace

std::span<const material_type_entry> lsdyna_rigid_types() { return rigid_entries; }

}  // namespace hf::solver
