// Packing of names into words, four characters a word, low byte first.
#include "part/region_commands/region_name_words.h"

#include <algorithm>

namespace hf::part {

// Converts names to and from integer words; unused bytes are zero and end the name on reading, and
// a name longer than the words is cut.
void pack_name_words(std::string_view name, std::span<int32_t> words) {
    std::fill(words.begin(), words.end(), 0);
    const std::size_t n = std::min(name.size(), 4 * words.size());
    for (std::size_t c = 0; c < n; ++c) {
        const auto byte = static_cast<uint32_t>(static_cast<unsigned char>(name[c]));
        auto& w = words[c / 4];
        // "AB" gives 65 + 66 * 256 = 16961 in the first word.
        w = static_cast<int32_t>(static_cast<uint32_t>(w) | (byte << (8 * (c % 4))));
    }
}

std::string unpack_name_words(std::span<const int32_t> words, std::size_t max_length) {
    std::string name;
    for (std::size_t c = 0; c < 4 * words.size() && name.size() < max_length; ++c) {
        const uint32_t byte = (static_cast<uint32_t>(words[c / 4]) >> (8 * (c % 4))) & 0xffU;
        // The remainder keeps the low seven bits, so only characters below 128 come back as
        // packed.
        const auto ch = static_cast<char>(byte % 128);
        if (ch == 0) break;
        name.push_back(ch);
    }
    return name;
}

}  // namespace hf::part
