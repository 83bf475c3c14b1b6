// Material records: the one material table that every solver shares, kept in
// ws_slot::material_headers and ws_slot::material_properties, with the words
// that more than one command reads by name, the step that makes room for a
// material, and the headings of materials 1 to 200.
//
// material header: 10 integers a material; word w of material m lies at
// w + 10 (m - 1), counting from 1.
//   WORD  CONTENT
//    3    element kind: 0 brick, 1 thick shell, 2 beam, 3 shell
//    5    display word of the merge phase: 1 shown, 0 hidden
//    7    material type as read (a type reader may store a code of its own)
//    8    equation-of-state form
//
// material properties: 175 reals a material; word w of material m lies at
// w + 175 (m - 1), counting from 1.
//   WORD     CONTENT
//    4       density
//    21-68   the type's parameters: six cards of eight fields, card c field f
//            at 21 + 8 (c - 3) + (f - 1)
//    100     start of the material's lamina block (ws_slot::lamina_blocks)
//    101     position of the material's record in ws_slot::material_extra
//            (-1.0: none)
//    169     point count of the curves a type reads as lists
//    171     point count of a tabulated equation of state
//    172-174 explode offset x, y, z of the material's picture
//
// ws_slot::material_extra: a chain of records from word 1. A record of m
// values appended to a chain of length L: word L (the old end mark) := L+m+2,
// word L+1 := m, words L+2..L+m+1 the values, word L+m+2 := -1.0, the new end
// mark. The run set-up starts the chain as the one word -1.0.
//
// ws_slot::lamina_blocks: 624-word blocks, reserved by lengthening the slot
// before the laminate reader runs.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "run/work_space/work_space.h"

namespace hf::run {

constexpr int material_header_words = 10;
constexpr int material_property_words = 175;
constexpr int material_element_kind_word = 3;  // of a material header
constexpr int material_display_word = 5;       // of a material header: 1 shown
constexpr int material_type_word = 7;          // of a material header
constexpr int material_eos_form_word = 8;      // of a material header
constexpr int material_density_word = 4;       // of a material's property record
constexpr int material_lamina_block_word = 100;
constexpr int material_extra_position_word = 101;
constexpr int material_curve_points_word = 169;
constexpr int material_eos_points_word = 171;
constexpr int material_explode_word = 172;     // 172-174 of a material's property record
constexpr int lamina_block_words = 624;
constexpr int material_heading_count = 200;    // materials 1 to 200 have a heading
constexpr int material_heading_columns = 80;
// The highest material number whose record a work space could hold.
constexpr int64_t max_material_number = max_work_space_words / material_property_words;

// Position (from 1) of word w of material m (from 1) in a table of records of
// the given size.
[[nodiscard]] constexpr int64_t material_word_position(int record_words, int32_t m, int w) {
  return int64_t{record_words} * (m - 1) + w;
}

// The words of one material: its 10 header words and 175 property words, by
// word number from 1. Every access is checked: a word outside the record
// reads 0 and is not written. A view is valid until the next call that can
// move arrays; keep the material number across such a call, not the view.
class material_record_view {
 public:
  // An empty view when the tables do not reach material m or m is below 1.
  material_record_view(work_space& ws, int32_t m);

  [[nodiscard]] bool is_valid() const { return !header_.empty(); }
  [[nodiscard]] int32_t material() const { return material_; }

  [[nodiscard]] int32_t header(int w) const;
  void set_header(int w, int32_t value);
  [[nodiscard]] float real(int w) const;
  void set_real(int w, float value);
  [[nodiscard]] int32_t bits(int w) const;  // the property word's 32 bits
  void set_bits(int w, int32_t value);
  // Property words first to first + count - 1 (within the record).
  [[nodiscard]] std::span<int32_t> property_words(int first, int count);

 private:
  std::span<int32_t> header_;
  std::span<int32_t> properties_;
  int32_t material_ = 0;
};

// Makes room for material n: the highest material number is raised to n,
// both tables are sized to it and the work space grows. False when the work
// space ran out (reported). n must be at least 1.
[[nodiscard]] bool make_room_for_material(work_space& ws, int32_t& highest_material, int32_t n);
// Sets the lengths of both tables to cover materials 1 to highest_material;
// the next grow_ws_arrays gives them the room. False when the work space ran
// out.
[[nodiscard]] bool size_material_tables(work_space& ws, int32_t highest_material);

// Header words 1 to 10 of material n := 0, except the display word of the
// merge phase, which keeps its value; property words 1 to 175 :=
// undefined_real. Nothing for a material the tables do not reach.
void init_material_record(work_space& ws, int32_t n);

// Words 1 to n of the array := undefined_real; nothing for n below 1.
void fill_undefined_reals(std::span<float> values, int32_t n);
void fill_undefined_reals(std::span<int32_t> words, int32_t n);

// Appends a record of the values to ws_slot::material_extra (layout above),
// a record of count 0 for an empty span. False when the work space ran out.
[[nodiscard]] bool append_material_record(work_space& ws, std::span<const float> values);
// The same, but nothing for an empty span.
[[nodiscard]] inline bool append_material_extra(work_space& ws, std::span<const float> values) {
  return values.empty() || append_material_record(ws, values);
}

// The headings of materials 1 to 200 and of their equations of state: 80
// characters each, blank when the program starts, kept from run to run.
using material_heading = std::array<char, material_heading_columns>;
struct material_headings {
  material_headings();
  std::array<material_heading, material_heading_count> material;
  std::array<material_heading, material_heading_count> eos;
};

// Heading n (1 to 200) of the table; nullptr for other numbers.
[[nodiscard]] material_heading* heading_of(std::array<material_heading, material_heading_count>& table, int32_t n);

}  // namespace hf::run
