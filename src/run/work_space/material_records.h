// Material records: the sizes of the material header and property records in
// ws_slot::material_headers and ws_slot::material_properties, and the words
// that the control, part and merge phases read by name.
//
// material header: 10 integers a material; word w of material m lies at
// w + 10 (m - 1), counting from 1.
//   WORD  CONTENT
//    5    display word: 1 shown, 0 hidden
//
// material properties: 175 reals a material; word w of material m lies at
// w + 175 (m - 1), counting from 1.
//   WORD     CONTENT
//    4       density
//    172-174 explode offset x, y, z of the material's picture
#pragma once

#include <cstdint>

namespace hf::run {

constexpr int material_header_words = 10;
constexpr int material_property_words = 175;
constexpr int material_display_word = 5;   // of a material header: 1 shown
constexpr int material_density_word = 4;   // of a material's property record
constexpr int material_explode_word = 172;  // 172-174 of a material's property record

// Position (from 1) of word w of material m (from 1) in a table of records of
// the given size.
[[nodiscard]] constexpr int64_t material_word_position(int record_words, int32_t m, int w) {
  return int64_t{record_words} * (m - 1) + w;
}

}  // namespace hf::run
