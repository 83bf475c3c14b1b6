// Card field texts: the 16-character field of a split card image seen as a
// text, its blank and character masks, and the error a field step reports.
// Shared by the split, the conversion and the report of the card reader.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/nastran/card_record_store.h"

namespace hf::io::card_fields {

inline std::string_view field_view(const card_field_text& t) { return {t.data(), t.size()}; }

// Bit i set where character i of the field is c.
inline uint32_t char_mask(const card_field_text& t, char c) {
#if defined(__SSE2__)
  const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data()));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8(c))));
#else
  uint32_t mask = 0;
  for (std::size_t i = 0; i < t.size(); ++i) mask |= static_cast<uint32_t>(t[i] == c) << i;
  return mask;
#endif
}
inline uint32_t blank_mask(const card_field_text& t) { return char_mask(t, ' '); }
static_assert(card_field_text_length == 16, "blank_mask reads a field as 16 bytes");
inline constexpr uint32_t all_blank = (1u << card_field_text_length) - 1;

// The field without its trailing blanks.
inline std::string_view trimmed(const card_field_text& t) {
  const uint32_t text = ~blank_mask(t) & all_blank;
  return {t.data(), text == 0 ? 0 : static_cast<std::size_t>(std::bit_width(text))};
}

inline bool is_blank(const card_field_text& t) { return blank_mask(t) == all_blank; }

// Sets the error code and the field it names (0: none); returns -1.
inline int field_error(card_store_state& state, nastran_error code, int field) {
  state.error_code = code;
  state.error_field_number = field;
  return -1;
}

}  // namespace hf::io::card_fields
