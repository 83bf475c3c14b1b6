// NASTRAN properties and materials: field maps of the property and MAT cards
// (a row a card), the station and lumped-area blocks of the beam sections,
// the composite plies and the material systems of solid properties.
#include "io/nastran/nastran_properties.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "run/text/number_text.h"
#include "run/work_space/material_records.h"
#include "solver/model/beam_section_store.h"

namespace hf::io {
namespace {

using solver::section_type_code;
namespace sw = solver::section_words;

// A field of the record at hand and the one or two words it fills when it
// holds a real; word_b 0: one word.
struct field_to_words {
  int8_t field;
  int8_t word_a;
  int8_t word_b;
};

// The mark by which the element scan knows a material system still to be
// turned into axes.
constexpr float solid_system_mark = -3.16e-18f;
constexpr int32_t max_lumped_areas = solver::curve_list_entries;
constexpr int32_t lumped_area_y = 1, lumped_area_z = 26, lumped_area_coefficient = 226, lumped_area_material = 251;
constexpr int32_t lumped_area_undefined_words = 325;
constexpr int32_t lumped_area_zero_first = 276, lumped_area_zero_last = 300;

// ---- Beam sections -----------------------------------------------------------

// The section of the beam property card being handled.
struct section_target {
  second_pass_state& pass;
  int32_t section;

  void set(int word, float value) { solver::set_section_real(pass.rc.ws, section, word, value); }
  // Fills the words of the map from the record at hand.
  void apply(std::span<const field_to_words> map) {
    for (const field_to_words& f : map) {
      if (!pass.cards.is_real(f.field)) continue;
      set(f.word_a, pass.cards.real(f.field));
      if (f.word_b != 0) set(f.word_b, pass.cards.real(f.field));
    }
  }
};

// Appends a block of words to ws_slot::beam_section_data, all undefined;
// its position (the slot's length before it), or -1 when the work space ran out.
int32_t append_section_block(run::work_space& ws, int32_t words) {
  const int64_t position = ws.get_ws_array_length(run::ws_slot::beam_section_data);
  if (position + words > INT32_MAX || !ws.change_ws_array_length(run::ws_slot::beam_section_data, words)) return -1;
  for (int32_t j = 0; j < words; ++j) {
    solver::set_block_real(ws, static_cast<int32_t>(position) + j, run::undefined_real);
  }
  return static_cast<int32_t>(position);
}

// Station s (from 0) of a station block: the position and the six section
// values from fields 3 or 4 on, or the eight stress recovery points.
void set_station_values(second_pass_state& pass, int32_t block, int32_t s, int first_field) {
  for (int k = 0; k < 6; ++k) {
    if (pass.cards.is_real(first_field + k)) {
      solver::set_block_real(pass.rc.ws, block + solver::station_words * s + solver::station_word::area + k,
                             pass.cards.real(first_field + k));
    }
  }
}
void set_station_recovery(second_pass_state& pass, int32_t block, int32_t s) {
  for (int k = 0; k < 8; ++k) {
    if (pass.cards.is_real(2 + k)) {
      solver::set_block_real(pass.rc.ws,
                             block + solver::station_words * s + solver::station_word::recovery_first + k,
                             pass.cards.real(2 + k));
    }
  }
}
void set_station_position(second_pass_state& pass, int32_t block, int32_t s, float x) {
  solver::set_block_real(pass.rc.ws, block + solver::station_words * s + solver::station_word::position, x);
}

bool all_real_or_blank(const card_cursor& c, int first, int last) {
  for (int k = first; k <= last; ++k) {
    if (!c.is_real_or_blank(k)) return false;
  }
  return true;
}

// The warning of a property whose list is longer than its block holds.
void warn_list_cut(second_pass_state& pass, std::string_view card, int32_t pid, std::string_view what) {
  pass.warnings.report(pass.rc.io, " warning - NASTRAN " + std::string(card) + run::format_integer(pid, 8) +
                                       " keeps its first " + std::string(what));
}

// PBEAM stations after the main line: the record after every station line is
// its stress recovery line; a continuation whose field 2 is a text opens the
// next station; any other continuation holds the shear and mass words.
int32_t read_beam_stations(second_pass_state& pass, section_target& t, int32_t block, bool& cut) {
  card_cursor& c = pass.cards;
  int32_t stations = 0;
  for (;;) {
    if (!c.next_continuation()) return std::min(stations + 1, solver::max_stress_stations);
    if (stations < solver::max_stress_stations) set_station_recovery(pass, block, stations);
    ++stations;
    if (!c.next_continuation()) break;
    if (!c.is_text(2)) {
      constexpr field_to_words shear[] = {{2, 40, 0}, {3, 41, 0}, {4, 42, 0}, {5, 43, 0},
                                          {6, 44, 0}, {7, 45, 0}, {8, 46, 0}, {9, 47, 0}};
      constexpr field_to_words gravity[] = {{2, 48, 0}, {3, 49, 0}, {4, 50, 0}, {5, 51, 0},
                                            {6, 52, 0}, {7, 53, 0}, {8, 54, 0}, {9, 55, 0}};
      t.apply(shear);
      if (c.next_continuation()) t.apply(gravity);
      break;
    }
    if (stations >= solver::max_stress_stations) {
      cut = true;
      continue;
    }
    if (c.is_real(3)) set_station_position(pass, block, stations, c.real(3));
    set_station_values(pass, block, stations, 4);
  }
  return std::min(stations, solver::max_stress_stations);
}

enum class beam_card { pbeam, pbcomp, pbar, pbend, prod, ptube };

// Beam property cards: a row a card. Checks of the main line beyond fields 2
// and 3 (integers above 0): fields that must be real, and the last field that
// may be real or blank.
struct beam_property_row {
  std::string_view name;
  beam_card card;
  element_kind kind;
  int8_t real_first, real_last;  // fields that must be real (0: none)
  int8_t optional_last;          // fields after them up to this may be real or blank
};
constexpr beam_property_row beam_property_rows[] = {
    // name       card              kind                 real    real/blank to
    {"PBEAM", beam_card::pbeam, element_kind::cbeam, 0, 0, 9},
    {"PBCOMP", beam_card::pbcomp, element_kind::cbeam, 4, 4, 9},
    {"PBAR", beam_card::pbar, element_kind::cbar, 0, 0, 8},
    {"PBEND", beam_card::pbend, element_kind::cbend, 5, 7, 9},  // f4 real or integer
    {"PROD", beam_card::prod, element_kind::crod, 4, 4, 7},
    {"PTUBE", beam_card::ptube, element_kind::ctube, 4, 4, 7},  // T blank: a solid rod
};

// Main-line maps.
constexpr field_to_words pbcomp_main[] = {{4, 32, 33}, {5, 24, 25}, {6, 26, 27}, {7, 39, 0}, {8, 28, 29}, {9, 56, 0}};
constexpr field_to_words pbcomp_cont1_words[] = {{2, 40, 0}, {3, 41, 0}, {4, 48, 50}, {5, 49, 51}, {6, 52, 54}, {7, 53, 55}};
constexpr field_to_words pbar_main[] = {{4, 32, 33}, {5, 24, 25}, {6, 26, 27}, {7, 28, 29}, {8, 56, 0}};
constexpr field_to_words pbar_cont2_words[] = {{2, 40, 0}, {3, 41, 0}, {4, 39, 0}};
constexpr field_to_words pbend_area_main[] = {{4, 32, 33}, {5, 24, 25}, {6, 26, 27}, {7, 28, 29}, {8, 58, 0}, {9, 59, 0}};
constexpr field_to_words pbend_area_cont2[] = {{2, 40, 0}, {3, 41, 0}, {4, 56, 0}, {5, 60, 0}, {6, 61, 0}, {7, 62, 0}};
constexpr field_to_words pbend_pipe_main[] = {{5, 64, 0}, {6, 65, 0}, {7, 66, 0}, {8, 58, 0}, {9, 59, 0}};
constexpr field_to_words pbend_pipe_cont1[] = {{4, 56, 0}, {5, 60, 0}, {6, 61, 0}};
constexpr field_to_words prod_main[] = {{4, 32, 33}, {5, 28, 29}, {6, 67, 0}, {7, 56, 0}};
constexpr field_to_words ptube_main[] = {{4, 68, 0}, {5, 65, 0}, {6, 56, 0}, {7, 69, 0}};

// Station 0 of a PBAR or PBEND from its first continuation: position 0 and
// the stress recovery points. Returns the station count.
int32_t read_bar_station(second_pass_state& pass, int32_t block) {
  if (!pass.cards.next_continuation()) return 0;
  set_station_position(pass, block, 0, 0.0f);
  set_station_recovery(pass, block, 0);
  return 1;
}

void fill_beam_section(second_pass_state& pass, const beam_property_row& row, section_target& t) {
  card_cursor& c = pass.cards;
  run::work_space& ws = pass.rc.ws;
  const auto set_block_words = [&](int count_word, int start_word, int32_t count, int32_t block) {
    t.set(count_word, static_cast<float>(count));
    t.set(start_word, static_cast<float>(block));
  };
  switch (row.card) {
    case beam_card::pbeam: {
      const int32_t pid = c.integer(2);
      t.set(sw::type_code, static_cast<float>(section_type_code::nastran_beam));
      const int32_t block = append_section_block(ws, solver::station_block_words);
      if (block < 0) {
        pass.has_failed = true;
        return;
      }
      set_station_position(pass, block, 0, 0.0f);
      set_station_values(pass, block, 0, 4);
      bool cut = false;
      const int32_t stations = read_beam_stations(pass, t, block, cut);
      set_block_words(sw::station_count, sw::station_block_start, stations, block);
      if (cut) warn_list_cut(pass, "PBEAM  ", pid, "ten stations");
      return;
    }
    case beam_card::pbcomp: {
      t.set(sw::type_code, static_cast<float>(section_type_code::nastran_offset_rods));
      const int32_t block = append_section_block(ws, solver::curve_block_words);
      if (block < 0) {
        pass.has_failed = true;
        return;
      }
      for (int32_t j = lumped_area_zero_first; j <= lumped_area_zero_last; ++j) solver::set_block_real(ws, block + j - 1, 0.0f);
      // Words 326 to 350 are not used: zero, as the slot's growth makes them.
      for (int32_t j = lumped_area_undefined_words + 1; j <= solver::curve_block_words; ++j) {
        solver::set_block_real(ws, block + j - 1, 0.0f);
      }
      const int32_t pid = c.integer(2);
      t.apply(pbcomp_main);
      int32_t areas = 0;
      bool cut = false;
      if (c.next_continuation()) {
        t.apply(pbcomp_cont1_words);
        t.set(sw::family_type, 1.0f + (c.is_integer(8) ? static_cast<float>(c.integer(8)) : 0.0f));
        while (c.next_continuation()) {
          if (areas >= max_lumped_areas) {
            cut = true;
            continue;
          }
          const auto put = [&](int32_t word, float value) { solver::set_block_real(ws, block + word + areas - 1, value); };
          if (c.is_real(2)) put(lumped_area_y, c.real(2));
          if (c.is_real(3)) put(lumped_area_z, c.real(3));
          if (c.is_real(4)) put(lumped_area_coefficient, c.real(4));
          if (c.is_integer(5)) put(lumped_area_material, static_cast<float>(c.integer(5)));
          ++areas;
        }
      }
      set_block_words(sw::curve_point_count, sw::curve_block_start, areas, block);
      if (cut) warn_list_cut(pass, "PBCOMP ", pid, "25 lumped areas");
      return;
    }
    case beam_card::pbar: {
      t.set(sw::type_code, static_cast<float>(section_type_code::nastran_bar));
      const int32_t block = append_section_block(ws, solver::station_block_words);
      if (block < 0) {
        pass.has_failed = true;
        return;
      }
      t.apply(pbar_main);
      const int32_t stations = read_bar_station(pass, block);
      if (stations == 1 && c.next_continuation()) t.apply(pbar_cont2_words);
      set_block_words(sw::station_count, sw::station_block_start, stations, block);
      return;
    }
    case beam_card::pbend: {
      if (c.is_integer(4)) {
        t.set(sw::type_code, static_cast<float>(section_type_code::nastran_elbow));
        t.set(sw::flexibility, static_cast<float>(c.integer(4)));
        t.apply(pbend_pipe_main);
        if (c.next_continuation()) t.apply(pbend_pipe_cont1);
        return;
      }
      t.set(sw::type_code, static_cast<float>(section_type_code::nastran_curved_beam));
      const int32_t block = append_section_block(ws, solver::station_block_words);
      if (block < 0) {
        pass.has_failed = true;
        return;
      }
      t.apply(pbend_area_main);
      const int32_t stations = read_bar_station(pass, block);
      if (stations == 1 && c.next_continuation()) t.apply(pbend_area_cont2);
      set_block_words(sw::station_count, sw::station_block_start, stations, block);
      return;
    }
    case beam_card::prod:
      t.set(sw::type_code, static_cast<float>(section_type_code::nastran_rod));
      t.apply(prod_main);
      return;
    case beam_card::ptube:
      t.set(sw::type_code, static_cast<float>(section_type_code::nastran_tube));
      t.apply(ptube_main);
      // A blank thickness makes the tube a solid rod, as in NASTRAN.
      if (!c.is_real(5)) t.set(sw::wall_thickness, 0.5f * c.real(4));
      return;
  }
}

bool passes_beam_checks(const card_cursor& c, const beam_property_row& row) {
  if (!c.is_positive_integer(2) || !c.is_positive_integer(3)) return false;
  int first_optional = 4;
  if (row.card == beam_card::pbend) {
    if (!c.is_real(4) && !c.is_integer(4)) return false;
  }
  if (row.real_first != 0) {
    for (int k = row.real_first; k <= row.real_last; ++k) {
      if (!c.is_real(k)) return false;
    }
    first_optional = row.real_last + 1;
  }
  return all_real_or_blank(c, first_optional, row.optional_last);
}

// A beam property: its section and its material, set up as a property's
// material is, so that the MAT card of its id fills it.
void handle_beam_property(second_pass_state& pass, const beam_property_row& row) {
  card_cursor& c = pass.cards;
  if (!passes_beam_checks(c, row)) return;
  const int32_t pid = c.integer(2);
  const int32_t mid = c.integer(3);
  const int32_t m = pass.material_of(row.kind, pid, mid);
  if (m == 0) return;
  run::material_record_view material(pass.rc.ws, m);
  material.set_header(material_nastran_id_word, mid);
  material.set_header(run::material_type_word, 0);
  pass.beam_properties.push_back({pid, static_cast<int32_t>(row.kind)});
  section_target t{pass, pass.first_section + static_cast<int32_t>(pass.beam_properties.size())};
  fill_beam_section(pass, row, t);
}

// ---- Shell and solid properties --------------------------------------------

// The material of a shell or solid property card, with its id and kind set.
struct material_target {
  second_pass_state& pass;
  int32_t material;

  run::material_record_view view() { return run::material_record_view(pass.rc.ws, material); }
  void set(int word, float value) { view().set_real(word, value); }
  void apply(std::span<const field_to_words> map) {
    for (const field_to_words& f : map) {
      if (pass.cards.is_real(f.field)) set(f.word_a, pass.cards.real(f.field));
    }
  }
  // An integer field stored as a real.
  void apply_integer(int field, int word) {
    if (pass.cards.is_integer(field)) set(word, static_cast<float>(pass.cards.integer(field)));
  }
  void finish(int32_t nastran_id, nastran_property_kind kind) {
    run::material_record_view v = view();
    v.set_header(material_nastran_id_word, nastran_id);
    v.set_header(run::material_type_word, 0);
    v.set_real(material_property_kind_word, static_cast<float>(kind));
  }
};

// A text field's value by the listed words; false when the text is not one.
struct text_value {
  std::string_view text;
  float value;
};
void apply_text(material_target& t, int field, int word, std::span<const text_value> texts) {
  if (!t.pass.cards.is_text(field)) return;
  for (const text_value& v : texts) {
    if (t.pass.cards.text(field) == v.text) {
      t.set(word, v.value);
      return;
    }
  }
}

void handle_pshell(second_pass_state& pass) {
  card_cursor& c = pass.cards;
  if (!c.is_integer(2) || !c.is_integer_or_blank(3) || !c.is_real_or_blank(4) || !c.is_integer_or_blank(5) ||
      !c.is_real_or_blank(6) || !c.is_integer_or_blank(7) || !all_real_or_blank(c, 8, 9)) {
    return;
  }
  int32_t mid = 0;
  for (int k : {3, 5, 7}) {
    if (mid == 0 && c.is_integer(k)) mid = c.integer(k);
  }
  material_target t{pass, pass.material_of(element_kind::shell, c.integer(2), mid)};
  if (t.material == 0) return;
  constexpr field_to_words main[] = {{4, 105, 0}, {6, 107, 0}, {8, 109, 0}, {9, 110, 0}};
  constexpr field_to_words cont1[] = {{2, 111, 0}, {3, 112, 0}};
  t.apply_integer(3, 116);
  t.apply_integer(5, 106);
  t.apply_integer(7, 108);
  t.apply(main);
  if (c.next_continuation()) {
    t.apply(cont1);
    t.apply_integer(4, 113);
    if (mid == 0 && c.is_integer(4)) mid = c.integer(4);
  }
  t.finish(mid, nastran_property_kind::shell);
}

void handle_pshear(second_pass_state& pass) {
  card_cursor& c = pass.cards;
  if (!c.is_integer(2) || !c.is_integer(3) || !all_real_or_blank(c, 4, 5)) return;
  material_target t{pass, pass.material_of(element_kind::shear_panel, c.integer(2), c.integer(3))};
  if (t.material == 0) return;
  constexpr field_to_words main[] = {{4, 105, 0}, {5, 110, 0}, {6, 114, 0}, {7, 115, 0}};
  t.apply(main);
  t.finish(c.integer(3), nastran_property_kind::shear);
}

void handle_psolid(second_pass_state& pass) {
  card_cursor& c = pass.cards;
  if (!c.is_integer(2) || !c.is_integer(3) || !c.is_integer_or_blank(4) || c.is_real(5) || c.is_real(6) ||
      c.is_real(7) || !(c.is_text(8) || c.is_blank(8))) {
    return;
  }
  material_target t{pass, pass.material_of(element_kind::solid, c.integer(2), c.integer(3))};
  if (t.material == 0) return;
  if (c.is_integer(4) && c.integer(4) > 0) {
    t.set(125, static_cast<float>(c.integer(4)));
    t.set(126, solid_system_mark);
  }
  constexpr text_value in[] = {{"BUBBLE", 0.0f}, {"TWO", 2.0f}, {"THREE", 3.0f}};
  constexpr text_value stress[] = {{"GAUSS", 1.0f}, {"GRID", 0.0f}};
  constexpr text_value isop[] = {{"FULL", 1.0f}, {"REDUCED", 0.0f}};
  constexpr text_value fctn[] = {{"PFLUID", 1.0f}, {"SMECH", 0.0f}};
  t.apply_integer(5, 101);
  apply_text(t, 5, 101, in);
  t.apply_integer(6, 102);
  apply_text(t, 6, 102, stress);
  t.apply_integer(7, 103);
  apply_text(t, 7, 103, isop);
  apply_text(t, 8, 104, fctn);
  t.finish(c.integer(3), nastran_property_kind::solid);
}

// PCOMP: the first ply goes into the material's words, every further ply
// into a chained record of four values (material, angle, thickness, stress
// output) in ws_slot::material_extra.
void handle_pcomp(second_pass_state& pass) {
  card_cursor& c = pass.cards;
  if (!c.is_integer(2) || !all_real_or_blank(c, 3, 5) || !(c.is_text(6) || c.is_blank(6)) ||
      !all_real_or_blank(c, 7, 8) || !(c.is_text(9) || c.is_blank(9))) {
    return;
  }
  const int32_t pid = c.integer(2);
  material_target t{pass, pass.material_of(element_kind::shell, pid, 0)};
  if (t.material == 0) return;
  constexpr field_to_words main[] = {{3, 118, 0}, {4, 110, 0}, {5, 119, 0}, {7, 121, 0}, {8, 122, 0}};
  constexpr text_value failure[] = {{"HILL", 0.0f}, {"HOFF", 1.0f}, {"TSAI", 2.0f}, {"STRN", 3.0f}};
  t.apply(main);
  apply_text(t, 6, 120, failure);
  t.set(123, c.is_text(9) && c.text(9) == "SYM" ? 1.0f : 0.0f);

  int32_t first_material = 0;
  bool has_first = false;
  std::vector<float> plies;  // four values a further ply; a field not given 0.0
  while (c.next_continuation()) {
    for (int half : {2, 6}) {
      const bool given = c.is_integer(half) || c.is_real(half + 1) || c.is_real(half + 2) || c.is_text(half + 3);
      if (!given) continue;
      const float stress_output = c.is_text(half + 3) && c.text(half + 3) == "YES" ? 1.0f : 0.0f;
      if (!has_first) {
        has_first = true;
        if (c.is_integer(half)) {
          t.set(116, static_cast<float>(c.integer(half)));
          first_material = c.integer(half);
        }
        if (c.is_real(half + 1)) t.set(105, c.real(half + 1));
        if (c.is_real(half + 2)) t.set(124, c.real(half + 2));
        if (c.is_text(half + 3)) t.set(131, stress_output);
        continue;
      }
      std::array<float, 4> ply{};
      if (c.is_integer(half)) {
        ply[0] = static_cast<float>(c.integer(half));
        if (first_material == 0) first_material = c.integer(half);
      }
      if (c.is_real(half + 2)) ply[1] = c.real(half + 2);
      if (c.is_real(half + 1)) ply[2] = c.real(half + 1);
      if (c.is_text(half + 3)) ply[3] = stress_output;
      plies.insert(plies.end(), ply.begin(), ply.end());
    }
  }
  float chain_position = -1.0f;
  if (!plies.empty()) {
    chain_position = static_cast<float>(pass.rc.ws.get_ws_array_length(run::ws_slot::material_extra));
    if (!run::append_material_extra(pass.rc.ws, plies)) {
      pass.has_failed = true;
      return;
    }
  }
  (void)register_property_material(pass.import.properties, element_kind::shell, pid, first_material);
  t.set(117, chain_position);
  t.finish(first_material, nastran_property_kind::composite);
}

struct property_card_row {
  std::string_view name;
  void (*handle)(second_pass_state&);
};
constexpr property_card_row shell_solid_rows[] = {
    {"PSHELL", handle_pshell},
    {"PCOMP", handle_pcomp},
    {"PSHEAR", handle_pshear},
    {"PSOLID", handle_psolid},
};

// ---- MAT cards -----------------------------------------------------------------

// A run of consecutive fields of a continuation into consecutive words.
struct continuation_run {
  int8_t continuation;  // 1, 2, 3
  int8_t first_field;
  int8_t field_count;
  int8_t first_word;
};
struct material_card_row {
  std::string_view name;
  int32_t type_value;
  int8_t last_field;  // first line: fields 3 to this, words 21 on
  std::array<continuation_run, 3> runs;
  int8_t system_continuation;  // MCSID: its continuation (0: none) and field
  int8_t system_field;
};
constexpr material_card_row material_card_rows[] = {
    // name   type last  continuations (cont, field, count, word)            MCSID
    {"MAT1", 1, 9, {{{1, 2, 3, 28}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, 1, 5},
    {"MAT2", 2, 9, {{{1, 2, 8, 28}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, 2, 2},
    {"MAT4", 4, 4, {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, 0, 0},
    {"MAT5", 5, 9, {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, 0, 0},
    {"MAT8", 8, 9, {{{1, 2, 8, 28}, {2, 2, 3, 36}, {0, 0, 0, 0}}}, 0, 0},
    {"MAT9", 9, 9, {{{1, 2, 8, 28}, {2, 2, 8, 36}, {3, 2, 7, 44}}}, 0, 0},
    {"MAT10", 10, 5, {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, 0, 0},
};
constexpr int first_material_value_word = 21;

// The pairs of a material system: 0 the single pair (2, 0.0); a system
// resolved into basic its origin, a point on its z axis and one on its x
// axis (words 1 to 9); any other id none.
void add_system_pairs(const second_pass_state& pass, int32_t mcsid, std::vector<material_word_value>& values) {
  if (mcsid == 0) {
    values.push_back({2, 0.0f});
    return;
  }
  const coordinate_system_record* s = mcsid > 0 ? pass.import.systems.find_basic(mcsid) : nullptr;
  if (s == nullptr) return;
  for (int k = 0; k < 3; ++k) {
    const auto a = static_cast<std::size_t>(k);
    values.push_back({1 + k, s->origin[a]});
    values.push_back({4 + k, s->origin[a] + s->ez[a]});
    values.push_back({7 + k, s->origin[a] + s->ex[a]});
  }
}

void handle_material(second_pass_state& pass, const material_card_row& row) {
  card_cursor& c = pass.cards;
  if (!c.is_integer(2) || !all_real_or_blank(c, 3, row.last_field)) return;
  const int32_t mid = c.integer(2);
  std::vector<material_word_value> values;
  for (int k = 3; k <= row.last_field; ++k) {
    if (c.is_real(k)) values.push_back({first_material_value_word + k - 3, c.real(k)});
  }
  int last_continuation = 0;
  for (const continuation_run& r : row.runs) last_continuation = std::max<int>(last_continuation, r.continuation);
  last_continuation = std::max<int>(last_continuation, row.system_continuation);
  for (int n = 1; n <= last_continuation; ++n) {
    if (!c.next_continuation()) break;
    for (const continuation_run& r : row.runs) {
      if (r.continuation != n) continue;
      for (int k = 0; k < r.field_count; ++k) {
        if (c.is_real(r.first_field + k)) values.push_back({r.first_word + k, c.real(r.first_field + k)});
      }
    }
    if (row.system_continuation == n && c.is_integer(row.system_field)) {
      add_system_pairs(pass, c.integer(row.system_field), values);
    }
  }
  run::work_space& ws = pass.rc.ws;
  if (set_nastran_material_values(ws, pass.existing_materials + 1, pass.highest_material, mid, row.type_value,
                                  values)) {
    return;
  }
  const int32_t m = pass.material_of(element_kind::material_only, 0, mid);
  if (m == 0) return;
  run::material_record_view material(ws, m);
  material.set_header(material_nastran_id_word, mid);
  material.set_header(run::material_type_word, 0);
  (void)set_nastran_material_values(ws, pass.existing_materials + 1, pass.highest_material, mid, row.type_value,
                                    values);
}

}  // namespace

bool handle_property_card(second_pass_state& pass) {
  const std::string_view name = pass.cards.text(1);
  for (const beam_property_row& row : beam_property_rows) {
    if (name == row.name) {
      handle_beam_property(pass, row);
      return true;
    }
  }
  for (const property_card_row& row : shell_solid_rows) {
    if (name == row.name) {
      row.handle(pass);
      return true;
    }
  }
  return false;
}

bool handle_material_card(second_pass_state& pass) {
  const std::string_view name = pass.cards.text(1);
  for (const material_card_row& row : material_card_rows) {
    if (name == row.name) {
      handle_material(pass, row);
      return true;
    }
  }
  return false;
}

// Words 125 to 130 of a solid property with a material system: a point on
// its z axis and one on its x axis (o + ez, o + ex in basic coordinates), the
// form the material system of MAT1 and MAT2 takes. A system that is not
// resolved into basic is the basic system.
void convert_solid_property_systems(second_pass_state& pass) {
  constexpr std::array<float, 3> basic_origin{0.0f, 0.0f, 0.0f};
  constexpr std::array<float, 3> basic_z{0.0f, 0.0f, 1.0f};
  constexpr std::array<float, 3> basic_x{1.0f, 0.0f, 0.0f};
  for (int32_t m = pass.existing_materials + 1; m <= pass.highest_material; ++m) {
    run::material_record_view v(pass.rc.ws, m);
    if (!v.is_valid() || v.real(material_property_kind_word) != 1.0f || !(v.real(125) > 0.0f) ||
        v.real(126) != solid_system_mark) {
      continue;
    }
    const auto s = static_cast<int32_t>(std::lround(v.real(125)));
    const coordinate_system_record* record = pass.import.systems.find_basic(s);
    const std::array<float, 3>& o = record != nullptr ? record->origin : basic_origin;
    const std::array<float, 3>& ez = record != nullptr ? record->ez : basic_z;
    const std::array<float, 3>& ex = record != nullptr ? record->ex : basic_x;
    for (int k = 0; k < 3; ++k) {
      const auto a = static_cast<std::size_t>(k);
      v.set_real(125 + k, o[a] + ez[a]);
      v.set_real(128 + k, o[a] + ex[a]);
    }
  }
}

}  // namespace hf::io
