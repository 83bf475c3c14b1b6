// Names packed into words: four characters a word, the first character in the
// least significant byte. The region records of namreg and flowint and the
// named patch records of the CFD grid files carry their names this way.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hf::part {

// Zeroes the words, then packs the first min(name size, 4 x words) characters
// of name into them; the bytes after the name stay 0.
void pack_name_words(std::string_view name, std::span<int32_t> words);

// The characters of the words, four a word from the low byte up, each byte
// taken modulo 128, up to the first zero byte or max_length characters.
[[nodiscard]] std::string unpack_name_words(std::span<const int32_t> words, std::size_t max_length = SIZE_MAX);

}  // namespace hf::part
