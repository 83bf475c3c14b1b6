// NASTRAN element cards: the grid maps of the solids (a row a card), the
// shell and beam readers, and the warnings of elements without properties.
#include "io/nastran/nastran_elements.h"

#include <array>
#include <bit>
#include <optional>
#include <string>
#include <string_view>

#include "io/mesh_readers/part_mesh_reset.h"
#include "io/nastran/nastran_properties.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/work_space/material_records.h"
#include "solver/model/beam_section_store.h"

namespace hf::io {
namespace {

// The lines of a card: its first record and the continuations it reads.
struct card_lines {
  // Of each line only what the grid fields need: the kinds and integers.
  struct line_values {
    std::array<field_kind, card_line_fields> kinds;
    std::array<int32_t, card_line_fields> integers;
  };
  std::array<line_values, 3> lines;
  int count = 0;  // lines held
  int32_t first_line_number = 0;

  bool has(int line) const { return line < count; }
  const line_values& at(int line) const { return lines[static_cast<std::size_t>(line)]; }
  bool is_positive_integer(int line, int field) const {
    if (!has(line)) return false;
    const std::size_t f = static_cast<std::size_t>(field - 1);
    return at(line).kinds[f] == field_kind::integer && at(line).integers[f] > 0;
  }
  int32_t integer(int line, int field) const { return at(line).integers[static_cast<std::size_t>(field - 1)]; }
  void add(const card_line& line) { lines[static_cast<std::size_t>(count++)] = {line.field_kinds, line.field_integers}; }
};

card_lines read_card_lines(card_cursor& c, int continuations) {
  card_lines l;
  l.add(c.line());
  l.first_line_number = c.line_number();
  while (l.count <= continuations && c.next_continuation()) l.add(c.line());
  return l;
}

float real_or(const card_cursor& c, int field, float otherwise) { return c.is_real(field) ? c.real(field) : otherwise; }

// A grid field of the card and the record words it fills.
struct grid_field {
  int8_t line;  // 0 the first line, 1 and 2 the continuations
  int8_t field;
  int8_t word;
  int8_t second_word;  // 0: none
};

// A solid card: its corners (which must all be given), its mid-side nodes and
// the twenty-node words copied from others.
struct solid_row {
  std::string_view name;
  std::string_view warning_name;  // eight columns
  int continuations;
  std::array<grid_field, 8> corners;
  int mid_count;
  std::array<grid_field, 12> mids;
  int copy_count;
  std::array<std::array<int8_t, 2>, 6> copies;  // (word, from word)
};
constexpr solid_row solid_rows[] = {
    {"CHEXA",
     "  CHEXA ",
     2,
     {{{0, 4, 1, 0}, {0, 5, 2, 0}, {0, 6, 3, 0}, {0, 7, 4, 0}, {0, 8, 5, 0}, {0, 9, 6, 0}, {1, 2, 7, 0}, {1, 3, 8, 0}}},
     12,
     {{{1, 4, 9, 0}, {1, 5, 10, 0}, {1, 6, 11, 0}, {1, 7, 12, 0}, {1, 8, 17, 0}, {1, 9, 18, 0},
       {2, 2, 19, 0}, {2, 3, 20, 0}, {2, 4, 13, 0}, {2, 5, 14, 0}, {2, 6, 15, 0}, {2, 7, 16, 0}}},
     0,
     {}},
    {"CPENTA",
     " CPENTA ",
     2,
     {{{0, 4, 1, 0}, {0, 5, 2, 0}, {0, 8, 3, 0}, {0, 7, 4, 0}, {0, 6, 5, 6}, {0, 9, 7, 8}}},
     9,
     {{{1, 2, 9, 0}, {1, 6, 10, 0}, {1, 8, 11, 0}, {1, 5, 12, 0}, {1, 7, 14, 16}, {1, 4, 17, 0},
       {1, 3, 18, 0}, {1, 9, 19, 0}, {2, 2, 20, 0}}},
     2,
     {{{13, 5}, {15, 7}}}},
    {"CTETRA",
     " CTETRA ",
     1,
     {{{0, 4, 1, 5}, {0, 5, 2, 3}, {0, 6, 4, 8}, {0, 7, 6, 7}}},
     6,
     {{{0, 8, 9, 0}, {0, 9, 11, 0}, {1, 2, 12, 0}, {1, 3, 13, 0}, {1, 4, 18, 0}, {1, 5, 15, 0}}},
     6,
     {{{10, 2}, {14, 6}, {16, 12}, {17, 1}, {19, 18}, {20, 4}}}},
};


// The node of a grid field: nothing when the grid id names no GRID. The
// first missing id of a card is a warning condition of two lines, the id and
// then the element and its line, which is dropped.
struct node_finder {
  second_pass_state& pass;
  std::string_view card;
  int32_t eid = 0;
  int32_t line = 0;
  bool is_missing = false;

  std::optional<int32_t> node(int32_t grid_id);
};

// The two lines of a warning condition of an element without properties;
// every condition is counted, and written while the count before it is at
// most ten (so the first eleven are written).
void warn_no_properties(second_pass_state& pass, std::string_view first, std::string_view second) {
  const bool written = pass.warnings.count <= max_counted_messages;
  if (pass.warnings.count < INT32_MAX) ++pass.warnings.count;
  if (!written) return;
  run::write_message(pass.rc.io, first);
  run::write_message(pass.rc.io, second);
}
std::optional<int32_t> node_finder::node(int32_t grid_id) {
  const std::optional<int32_t> n = pass.node_of(grid_id);
  if (!n && !is_missing) {
    is_missing = true;
    pass.dropped_element_count += 1;
    pass.warnings.report(pass.rc.io,
                       " warning - node " + run::format_integer(grid_id, 8) + " in " + run::pad_right(card, 7) +
                           " card does not exist",
                       "           NASTRAN " + run::pad_right(card, 7) + " element " + run::format_integer(eid, 10) +
                           ", line " + run::format_integer(line, 10) + ", dropped");
  }
  return n;
}

void warn_element(second_pass_state& pass, std::string_view name8, int32_t eid, int32_t line,
                  std::string_view shape7, int32_t number) {
  warn_no_properties(pass,
                     " warning - NASTRAN " + std::string(name8) + " element " + run::format_integer(eid, 10) +
                         ", line " + run::format_integer(line, 10),
                     "           Hexforge " + std::string(shape7) + " element number " +
                         run::format_integer(number, 10) + " has no properties");
}

float property_kind_of(second_pass_state& pass, int32_t m) {
  const run::material_record_view v(pass.rc.ws, m);
  return v.is_valid() ? v.real(material_property_kind_word) : run::undefined_real;
}
bool is_shell_property(float kind) {
  return kind == static_cast<float>(nastran_property_kind::shell) ||
         kind == static_cast<float>(nastran_property_kind::composite);
}

// The element's property id: field 3 when it is an integer, else the EID.
int32_t property_id(const card_cursor& c) { return c.is_integer(3) ? c.integer(3) : c.integer(2); }

void handle_solid(second_pass_state& pass, const solid_row& row) {
  card_cursor& c = pass.cards;
  const int32_t eid = c.integer(2);
  const int32_t m = pass.material_of(element_kind::solid, property_id(c), 0);
  const card_lines l = read_card_lines(c, row.continuations);
  if (m == 0) return;
  if (row.name == "CHEXA" && !l.has(1)) {
    // Six corners on one line: the two of the continuation are missing.
    pass.dropped_element_count += 1;
    pass.warnings.report(pass.rc.io,
                       " warning - NASTRAN " + std::string(row.warning_name) + " element " +
                           run::format_integer(eid, 10) + ", line " + run::format_integer(l.first_line_number, 10),
                       "           has no continuation line with corners 7 and 8: dropped");
    return;
  }
  node_finder nodes{pass, row.name, eid, l.first_line_number};
  std::array<int32_t, 20> words{};
  for (const grid_field& g : row.corners) {
    if (g.field == 0) continue;
    if (!l.is_positive_integer(g.line, g.field)) return;
    const std::optional<int32_t> n = nodes.node(l.integer(g.line, g.field));
    if (!n) return;
    words[static_cast<std::size_t>(g.word - 1)] = *n;
    if (g.second_word != 0) words[static_cast<std::size_t>(g.second_word - 1)] = *n;
  }
  int given = 0;
  for (int k = 0; k < row.mid_count; ++k) {
    const grid_field& g = row.mids[static_cast<std::size_t>(k)];
    if (!l.is_positive_integer(g.line, g.field)) continue;
    ++given;
    const std::optional<int32_t> n = nodes.node(l.integer(g.line, g.field));
    if (!n) return;
    words[static_cast<std::size_t>(g.word - 1)] = *n;
    if (g.second_word != 0) words[static_cast<std::size_t>(g.second_word - 1)] = *n;
  }
  run::mesh_counts& counts = pass.rc.counts;
  const bool has_properties = property_kind_of(pass, m) == static_cast<float>(nastran_property_kind::solid);
  if (given == row.mid_count) {
    for (int k = 0; k < row.copy_count; ++k) {
      const auto& [to, from] = row.copies[static_cast<std::size_t>(k)];
      words[static_cast<std::size_t>(to - 1)] = words[static_cast<std::size_t>(from - 1)];
    }
    run::quadratic_element_record r{};
    std::copy(words.begin(), words.end(), r.begin());
    r[20] = m;
    r[21] = imported_brick_flags;
    pass.output.quadratic_bricks.push_back(r);
    counts.quadratic_brick_count += 1;
    pass.model.quadratic_face_count += 6;
    if (!has_properties) {
      warn_element(pass, row.warning_name, eid, l.first_line_number, "qbrick ", counts.quadratic_brick_count);
    }
    return;
  }
  run::element_record r{};
  std::copy(words.begin(), words.begin() + 8, r.begin());
  r[8] = m;
  r[9] = imported_brick_flags;
  pass.output.bricks.push_back(r);
  counts.brick_count += 1;
  counts.face_count += 6;
  if (!has_properties) warn_element(pass, row.warning_name, eid, l.first_line_number, " brick ", counts.brick_count);
}

// The material system of a shell from its THETA/MCID field: an integer
// naming a system resolved into basic gives that system's local number (the
// angle 0); a real is the angle (system 0); anything else 0 and 0.
void read_angle_or_system(second_pass_state& pass, const card_cursor& c, int field, float& theta, int32_t& system) {
  theta = 0.0f;
  system = 0;
  if (c.is_real(field)) {
    theta = c.real(field);
    return;
  }
  if (!c.is_integer(field)) return;
  if (const coordinate_system_record* s = pass.import.systems.find_basic(c.integer(field))) {
    system = std::max(pass.local_system_of(*s), 0);
  }
}

// Shell checks of fields 2 and 3: EID above 0 (checked by the caller), the
// property field not real and not text, above 0 when an integer.
bool passes_property_field(const card_cursor& c) {
  return !c.is_real(3) && !c.is_text(3) && (!c.is_integer(3) || c.integer(3) > 0);
}

struct four_node_shell {
  std::array<int32_t, 4> nodes{};
  std::array<float, 4> thickness{};
  float theta = 0.0f;
  float offset = 0.0f;
  int32_t system = 0;
};

void write_shell(second_pass_state& pass, const four_node_shell& s, int32_t m, std::string_view warning_name,
                 int32_t eid, int32_t line, bool has_properties) {
  run::shell_record r{};
  std::copy(s.nodes.begin(), s.nodes.end(), r.begin());
  r[4] = m;
  r[5] = pass.model.part_shell_word;
  for (std::size_t k = 0; k < 4; ++k) r[6 + k] = std::bit_cast<int32_t>(s.thickness[k]);
  r[10] = std::bit_cast<int32_t>(s.theta);
  r[11] = std::bit_cast<int32_t>(s.offset);
  r[12] = s.system;
  pass.output.shells.push_back(r);
  run::mesh_counts& counts = pass.rc.counts;
  counts.shell_count += 1;
  counts.shell_record_count += 1;
  counts.face_count += 1;
  if (!has_properties) warn_element(pass, warning_name, eid, line, " shell ", counts.shell_record_count);
}

// CQUAD4, CQUADR, CTRIA3, CTRIAR, CSHEAR.
struct linear_shell_row {
  std::string_view name;
  std::string_view warning_name;
  int corners;        // 4, or 3 for a triangle (its corner 4 repeats corner 3)
  int angle_field;    // THETA/MCID; 0 none (CSHEAR)
  int offset_field;   // ZOFFS; 0 none
  bool is_shear;
};
constexpr linear_shell_row linear_shell_rows[] = {
    {"CQUAD4", " CQUAD4 ", 4, 8, 9, false}, {"CQUADR", " CQUADR ", 4, 8, 0, false},
    {"CTRIA3", " CTRIA3 ", 3, 7, 8, false}, {"CTRIAR", " CTRIAR ", 3, 7, 0, false},
    {"CSHEAR", " CSHEAR ", 4, 0, 0, true},
};

void handle_linear_shell(second_pass_state& pass, const linear_shell_row& row) {
  card_cursor& c = pass.cards;
  if (row.is_shear ? !c.is_positive_integer(3) : !passes_property_field(c)) return;
  for (int k = 0; k < row.corners; ++k) {
    if (!c.is_positive_integer(4 + k)) return;
  }
  const int32_t eid = c.integer(2);
  const int32_t line = c.line_number();
  const element_kind kind = row.is_shear ? element_kind::shear_panel : element_kind::shell;
  const int32_t m = pass.material_of(kind, property_id(c), 0);
  if (m == 0) return;
  node_finder nodes{pass, row.name, eid, line};
  four_node_shell s;
  for (int k = 0; k < row.corners; ++k) {
    const std::optional<int32_t> n = nodes.node(c.integer(4 + k));
    if (!n) return;
    s.nodes[static_cast<std::size_t>(k)] = *n;
  }
  if (row.corners == 3) s.nodes[3] = s.nodes[2];
  if (row.angle_field != 0) read_angle_or_system(pass, c, row.angle_field, s.theta, s.system);
  if (row.offset_field != 0) s.offset = real_or(c, row.offset_field, 0.0f);
  if (!row.is_shear && c.next_continuation()) {
    for (int k = 0; k < row.corners; ++k) s.thickness[static_cast<std::size_t>(k)] = real_or(c, 4 + k, 0.0f);
    if (row.corners == 3) s.thickness[3] = s.thickness[2];
  }
  const float kind_word = property_kind_of(pass, m);
  const bool has_properties = row.is_shear ? kind_word == static_cast<float>(nastran_property_kind::shear)
                                           : is_shell_property(kind_word);
  write_shell(pass, s, m, row.warning_name, eid, line, has_properties);
}

// CQUAD8 and CTRIA6: eight-node shells, a mid-side node not given replaced
// by the corner at the start of its edge.
void handle_quadratic_shell(second_pass_state& pass, bool is_triangle) {
  card_cursor& c = pass.cards;
  const std::string_view name = is_triangle ? "CTRIA6" : "CQUAD8";
  if (!passes_property_field(c)) return;
  const int corners = is_triangle ? 3 : 4;
  for (int k = 0; k < corners; ++k) {
    if (!c.is_positive_integer(4 + k)) return;
  }
  const int32_t eid = c.integer(2);
  const int32_t line = c.line_number();
  const int32_t m = pass.material_of(element_kind::shell, property_id(c), 0);
  if (m == 0) return;
  node_finder nodes{pass, name, eid, line};
  run::quadratic_shell_fields s;
  const auto node_at = [&](int field, std::size_t word) {
    if (!c.is_positive_integer(field)) return true;  // not given: the copy stays
    const std::optional<int32_t> n = nodes.node(c.integer(field));
    if (n) s.nodes[word] = *n;
    return n.has_value();
  };
  for (int k = 0; k < corners; ++k) {
    const std::optional<int32_t> n = nodes.node(c.integer(4 + k));
    if (!n) return;
    s.nodes[static_cast<std::size_t>(k)] = *n;
  }
  if (is_triangle) s.nodes[3] = s.nodes[2];
  for (std::size_t k = 0; k < 4; ++k) s.nodes[4 + k] = s.nodes[k];
  float theta = 0.0f;
  int32_t system = 0;
  if (is_triangle) {
    if (!node_at(7, 4) || !node_at(8, 5) || !node_at(9, 6)) return;
    s.nodes[7] = s.nodes[6];
    if (c.next_continuation()) {
      read_angle_or_system(pass, c, 2, theta, system);
      s.real5 = real_or(c, 3, 0.0f);
      for (std::size_t k = 0; k < 4; ++k) s.reals4[k] = real_or(c, 4 + static_cast<int>(k), 0.0f);
    }
  } else {
    if (!node_at(8, 4) || !node_at(9, 5)) return;
    if (c.next_continuation()) {
      if (!node_at(2, 6) || !node_at(3, 7)) return;
      for (std::size_t k = 0; k < 4; ++k) s.reals4[k] = real_or(c, 4 + static_cast<int>(k), 0.0f);
      read_angle_or_system(pass, c, 8, theta, system);
      s.real5 = real_or(c, 9, 0.0f);
    }
  }
  s.material = m;
  s.real6 = theta;
  s.last = system;
  pass.output.quadratic_shells.push_back(s);
  pass.rc.counts.quadratic_shell_count += 1;
  pass.model.quadratic_face_count += 1;
  if (!is_shell_property(property_kind_of(pass, m))) {
    warn_element(pass, is_triangle ? " CTRIA6 " : " CQUAD8 ", eid, line, "q-shell",
                 pass.rc.counts.quadratic_shell_count);
  }
}

// Beams: a row a line element, with the section codes its property may give.
enum class line_card { cbeam, cbar, cbend, ctube, crod };
struct line_row {
  std::string_view name;
  std::string_view warning_name;  // eight columns
  line_card card;
  element_kind kind;
  std::array<solver::section_type_code, 2> codes;
};
using solver::section_type_code;
constexpr line_row line_rows[] = {
    {"CBEAM", " CBEAM  ", line_card::cbeam, element_kind::cbeam,
     {section_type_code::nastran_beam, section_type_code::nastran_offset_rods}},
    {"CBAR", "  CBAR  ", line_card::cbar, element_kind::cbar,
     {section_type_code::nastran_bar, section_type_code::nastran_bar}},
    {"CBEND", " CBEND  ", line_card::cbend, element_kind::cbend,
     {section_type_code::nastran_curved_beam, section_type_code::nastran_elbow}},
    {"CTUBE", " CTUBE  ", line_card::ctube, element_kind::ctube,
     {section_type_code::nastran_tube, section_type_code::nastran_tube}},
    {"CROD", "  CROD  ", line_card::crod, element_kind::crod,
     {section_type_code::nastran_rod, section_type_code::nastran_rod}},
};

void set_real(run::beam_record& r, int word, float value) { r[static_cast<std::size_t>(word - 1)] = std::bit_cast<int32_t>(value); }

// A pin code of a CBEAM or CBAR: its digits packed, 0 when refused.
int32_t pin_code(const card_cursor& c, int field) {
  int32_t packed = 0;
  if (c.is_integer(field) && !digits_to_dof_flags(c.integer(field), packed)) packed = 0;
  return packed;
}

void handle_line_element(second_pass_state& pass, const line_row& row) {
  card_cursor& c = pass.cards;
  const bool is_oriented = row.card == line_card::cbeam || row.card == line_card::cbar || row.card == line_card::cbend;
  if (is_oriented && !c.is_integer(6) && !(c.is_real_or_blank(6) && c.is_real_or_blank(7) && c.is_real_or_blank(8))) {
    return;
  }
  if (!c.is_integer_or_blank(3) || (c.is_integer(3) && c.integer(3) <= 0) || !c.is_positive_integer(4) ||
      !c.is_positive_integer(5)) {
    return;
  }
  const int32_t eid = c.integer(2);
  const int32_t line = c.line_number();
  const int32_t pid = property_id(c);
  const int32_t m = pass.material_of(row.kind, pid, 0);
  if (m == 0) return;
  node_finder nodes{pass, row.name, eid, line};
  const std::optional<int32_t> a = nodes.node(c.integer(4));
  const std::optional<int32_t> b = a ? nodes.node(c.integer(5)) : std::nullopt;
  if (!b) return;
  run::beam_record r{};
  r[0] = *a;
  r[1] = *b;
  r[3] = m;
  for (int w = 11; w <= 16; ++w) set_real(r, w, run::undefined_real);
  for (int w = 18; w <= 21; ++w) set_real(r, w, run::undefined_real);
  if (is_oriented) {
    if (c.is_integer(6)) {
      const std::optional<int32_t> g = nodes.node(c.integer(6));
      if (!g) return;
      r[2] = *g;
    } else {
      for (int k = 0; k < 3; ++k) set_real(r, 18 + k, real_or(c, 6 + k, 0.0f));
    }
  }
  if (row.card == line_card::cbend && c.is_integer(9)) r[24] = c.integer(9);
  if (row.card == line_card::cbeam || row.card == line_card::cbar) {
    if (c.next_continuation()) {
      r[8] = pin_code(c, 2);
      r[9] = pin_code(c, 3);
      for (int k = 0; k < 6; ++k) {
        if (c.is_real(4 + k)) set_real(r, 11 + k, c.real(4 + k));
      }
      if (row.card == line_card::cbeam && c.next_continuation()) {
        if (c.is_integer(2)) r[22] = c.integer(2);
        if (c.is_integer(3)) r[23] = c.integer(3);
      }
    }
  }
  run::mesh_counts& counts = pass.rc.counts;
  counts.beam_count += 1;
  pass.model.part_material = m;
  const int32_t k = find_id_pair(pass.beam_properties, pid, static_cast<int32_t>(row.kind));
  int32_t section = 0;
  if (k >= 1) {
    const float code = solver::section_real(pass.rc.ws, pass.first_section + k, solver::section_words::type_code);
    for (section_type_code allowed : row.codes) {
      if (code == static_cast<float>(allowed)) section = pass.first_section + k;
    }
  }
  r[21] = section;
  pass.output.beams.push_back(r);
  if (section == 0) {
    warn_no_properties(pass,
                       " warning - NASTRAN " + std::string(row.warning_name) + " " + run::format_integer(eid, 10) +
                           ", line " + run::format_integer(line, 10),
                       "           Hexforge beam element number " + run::format_integer(counts.beam_count, 10) +
                           " has no properties");
  }
}

}  // namespace

namespace {

int64_t element_records_held(const nastran_part_output& o) {
  return static_cast<int64_t>(o.bricks.size() + o.quadratic_bricks.size() + o.shells.size() +
                              o.quadratic_shells.size() + o.beams.size());
}

bool handle_element_card_of_its_kind(second_pass_state& pass);

}  // namespace

// An element card that makes no element is dropped: the handlers count the
// drops they warn of, and a card refused by its field checks (the first
// pass has told its error) is counted here, so that the summary's count of
// dropped cards holds every element card that made nothing. A refused card
// is not read further, whatever its fields would give.
bool handle_element_card(second_pass_state& pass) {
  card_cursor& c = pass.cards;
  if (pass.import.is_refused_element_card(c.card_record())) {
    while (c.next_continuation()) {
    }
    pass.dropped_element_count += 1;
    return true;
  }
  const int64_t held_before = element_records_held(pass.output);
  const int32_t dropped_before = pass.dropped_element_count;
  if (!handle_element_card_of_its_kind(pass)) return false;
  if (element_records_held(pass.output) == held_before && pass.dropped_element_count == dropped_before) {
    pass.dropped_element_count += 1;
  }
  return true;
}

namespace {

bool handle_element_card_of_its_kind(second_pass_state& pass) {
  card_cursor& c = pass.cards;
  const std::string_view name = c.text(1);
  const auto accepted = [&] { return c.is_positive_integer(2); };
  for (const solid_row& row : solid_rows) {
    if (name != row.name) continue;
    if (accepted()) handle_solid(pass, row);
    return true;
  }
  for (const linear_shell_row& row : linear_shell_rows) {
    if (name != row.name) continue;
    if (accepted()) handle_linear_shell(pass, row);
    return true;
  }
  if (name == "CQUAD8" || name == "CTRIA6") {
    if (accepted()) handle_quadratic_shell(pass, name == "CTRIA6");
    return true;
  }
  for (const line_row& row : line_rows) {
    if (name != row.name) continue;
    if (accepted()) handle_line_element(pass, row);
    return true;
  }
  return false;
}

}  // namespace

}  // namespace hf::io
