// The dialogue record file (unit 46): 58-character records chaining the
// texts of long dialogue fields. Each record is two right-justified 4-digit
// integers and 50 characters of text:
//   COLUMNS  FIELD  CONTENT
//    1-4     next   the next record of the chain; 0 in the last
//    5-8     used   characters of text held, 1 to 50 (0 only in the first
//                   record of a field that was emptied)
//    9-58    text   50 characters; those after the used ones mean nothing
#pragma once

#include <array>
#include <cstdint>

namespace hf::ui {

inline constexpr int32_t dialogue_record_chars = 58;
inline constexpr int32_t dialogue_record_text_width = 50;

inline std::array<char, dialogue_record_text_width> blank_record_text() {
  std::array<char, dialogue_record_text_width> t{};
  t.fill(' ');
  return t;
}

struct dialogue_text_record {
  int32_t next = 0;
  int32_t used = 0;
  std::array<char, dialogue_record_text_width> text = blank_record_text();
};

struct dialogue_record_file {
  int32_t unit = 46;    // run_unit::dialogue_text
  int32_t is_open = 0;  // 1 once the window start-up opened it
};

}  // namespace hf::ui
