// Regions of the GRD file and the region text with which the library names
// index boxes in its messages and in the BCF file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hf::io::tasclib {

// "[i1:i2,j1:j2,k1:k2]" with an upper limit only where it differs from the
// lower one, then ":" and the label when it is not blank.
[[nodiscard]] std::string region_text(std::string_view label, int32_t i1, int32_t i2, int32_t j1, int32_t j2,
                                      int32_t k1, int32_t k2);

// Token classes of next_token.
struct token_options {
  bool letters = false, digits = false, extra = false, skip_blanks = false, any_other = false;
};
// From column col (from 1): the characters that belong to a class switched
// on; col becomes the column after them. too_long when the token did not fit
// in max_length characters (token keeps the first ones).
void next_token(std::string_view text, int& col, std::string& token, const token_options& options,
                std::string_view extra, std::size_t max_length, bool& too_long);
// Letters, digits and "_", blanks and tabs skipped first.
void next_label_token(std::string_view text, int& col, std::string& token);

}  // namespace hf::io::tasclib
