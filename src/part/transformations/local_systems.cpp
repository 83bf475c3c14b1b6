// Local coordinate systems: the listing of the table, and the look-up and
// append by which an importer shares one number among equal systems.
#include "part/transformations/local_systems.h"

#include <algorithm>
#include <cstdint>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "run/messages/messages.h"

namespace hf::part {
namespace {

constexpr int field_columns = 12;

// A real rounded to 5 decimals, right-justified in 12 columns; a value that
// does not fit fills the field with '*'. A value that rounds to zero is
// written without a sign.
std::string fixed_field(float value) {
    if (!std::isfinite(value)) return std::string(field_columns, '*');
    double v = static_cast<double>(value);
    if (std::fabs(v) < 0.000005) v = 0.0;
    std::array<char, 64> text{};
    const int n = std::snprintf(text.data(), text.size(), "%*.5f", field_columns, v);
    if (n < 0 || n > field_columns) return std::string(field_columns, '*');
    return text.data();
}

float real_of(std::span<const int32_t> record, int word) {  // words from 1
    return std::bit_cast<float>(record[static_cast<std::size_t>(word - 1)]);
}

// " label = (a , b , c)" with the reals of the three words.
std::string vector_line(std::string_view label, std::span<const int32_t> record, std::array<int, 3> words) {
    std::string line = " " + std::string(label) + " = (";
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0) line += " , ";
        line += fixed_field(real_of(record, words[k]));
    }
    return line + ")";
}

}  // namespace

void list_local_systems(run::command_io& io, const run::work_space& ws, int32_t count) {
    const std::span<const int32_t> table = ws.array(run::ws_slot::local_systems);
    const int64_t held = std::min<int64_t>(count, static_cast<int64_t>(table.size()) / local_system_words);
    if (held < 1) {
        run::write_message(io, no_local_systems_message);
        return;
    }
    run::write_message(io, " LOCAL COORDINATE SYSTEMS");
    run::write_message(io, "   format - origin/first axis/second axis");
    for (int64_t n = 1; n <= held; ++n) {
        const std::span<const int32_t> record =
            table.subspan(static_cast<std::size_t>((n - 1) * local_system_words), local_system_words);
        run::write_message(io, "");
        run::write_message(io, vector_line("origin", record, {1, 2, 3}));
        run::write_message(io, vector_line("x-axis", record, {4, 7, 10}));
        run::write_message(io, vector_line("y-axis", record, {5, 8, 11}));
    }
}

std::array<float, 9> matrix_of_axes(const std::array<float, 3>& ex, const std::array<float, 3>& ey,
                                    const std::array<float, 3>& ez) {
    // Column by column: word 4 + 3c + r holds R(r, c), rows the axes.
    std::array<float, 9> m{};
    for (std::size_t c = 0; c < 3; ++c) {
        m[3 * c + 0] = ex[c];
        m[3 * c + 1] = ey[c];
        m[3 * c + 2] = ez[c];
    }
    return m;
}

namespace {

std::array<int32_t, 12> words_of(const local_system_definition& s) {
    std::array<int32_t, 12> w{};
    for (std::size_t k = 0; k < 3; ++k) w[k] = std::bit_cast<int32_t>(s.origin[k]);
    for (std::size_t k = 0; k < 9; ++k) w[3 + k] = std::bit_cast<int32_t>(s.matrix[k]);
    return w;
}

}  // namespace

int32_t find_local_system(const run::work_space& ws, int32_t count, const local_system_definition& s) {
    const std::span<const int32_t> table = ws.array(run::ws_slot::local_systems);
    const int64_t held = std::min<int64_t>(count, static_cast<int64_t>(table.size()) / local_system_words);
    const std::array<int32_t, 12> w = words_of(s);
    for (int64_t n = 1; n <= held; ++n) {
        const std::span<const int32_t> record =
            table.subspan(static_cast<std::size_t>((n - 1) * local_system_words), w.size());
        // Exact real equality, word by word: the bits of equal reals (a zero
        // of either sign aside) are equal, and -0.0 == 0.0 as a real.
        bool same = true;
        for (std::size_t k = 0; k < w.size() && same; ++k) {
            same = std::bit_cast<float>(record[k]) == std::bit_cast<float>(w[k]);
        }
        if (same) return static_cast<int32_t>(n);
    }
    return -1;
}

int32_t add_local_system(run::work_space& ws, int32_t& count, const local_system_definition& s) {
    const std::array<int32_t, 12> w = words_of(s);  // copied before the table may move
    const int64_t n = int64_t{count} + 1;
    if (n > INT32_MAX / local_system_words) return -1;
    if (!ws.resize_ws_array(run::ws_slot::local_systems, n * local_system_words)) return -1;
    const std::span<int32_t> record =
        ws.array(run::ws_slot::local_systems).subspan(static_cast<std::size_t>((n - 1) * local_system_words),
                                                      local_system_words);
    std::copy(w.begin(), w.end(), record.begin());
    record[12] = 0;
    count = static_cast<int32_t>(n);
    return count;
}

}  // namespace hf::part
