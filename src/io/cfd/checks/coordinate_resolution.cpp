// Coordinate resolution of grid files: the spacing of the values a file's
// digits and the 32-bit node coordinates hold, the values the digits print,
// and the warnings of the write (the walk that counts what they lose is
// extent_walk.cpp's).
#include "io/cfd/checks/coordinate_resolution.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "run/messages/messages.h"

namespace hf::io {
namespace {

// Powers of ten over the 32-bit range and the digits below it: positive ones
// exact up to 1e22, the others within a rounding, which moves a decade's
// edge by no more than that.
constexpr int lowest_power = -64, highest_power = 40;
constexpr std::array<double, highest_power - lowest_power + 1> make_decimal_powers() {
  std::array<double, highest_power - lowest_power + 1> p{};
  double up = 1;
  for (int k = 0; k <= highest_power; ++k, up *= 10) p[static_cast<std::size_t>(k - lowest_power)] = up;
  double down = 1;
  for (int k = 1; k <= -lowest_power; ++k) {
    down *= 10;
    p[static_cast<std::size_t>(-k - lowest_power)] = 1 / down;
  }
  return p;
}
constexpr std::array<double, highest_power - lowest_power + 1> decimal_powers = make_decimal_powers();
constexpr double log10_of_2 = 0.30102999566398120;

double power_of_ten(int k) {
  return decimal_powers[static_cast<std::size_t>(std::clamp(k, lowest_power, highest_power) - lowest_power)];
}

// The decade of a finite a > 0 of binary exponent e (a = m 2^e, m in
// [0.5, 1)): that of 2^(e - 1) or the next, as far as the powers reach.
int decade_of(double a, int e) {
  int decade = static_cast<int>(std::floor((e - 1) * log10_of_2));
  while (decade < highest_power && a >= power_of_ten(decade + 1)) ++decade;
  while (decade > lowest_power && a < power_of_ten(decade)) --decade;
  return decade;
}

// The powers of ten that doubles hold exactly.
constexpr int highest_exact_power = 22;

// What a normal 32-bit real's biased exponent E tells of its value, which
// lies in [2^(E - 127), 2^(E - 126)): its spacing, and its decade, which is
// `decade` below `next` and the one after from `next` on, as decade_of
// finds it (the range's decades lie well within the powers, so decade_of
// takes one step from its start at most).
struct exponent_entry {
  double spacing = 0, next = 0;
  int decade = 0;
};
constexpr std::array<exponent_entry, 255> make_exponent_table() {
  std::array<exponent_entry, 255> table{};
  for (int biased = 1; biased < 255; ++biased) {
    const int e = biased - 126;
    const double estimate = (e - 1) * log10_of_2;
    int decade = static_cast<int>(estimate);
    if (decade > estimate) --decade;
    double spacing = 1;
    for (int k = 0; k < 24 - e; ++k) spacing /= 2;
    for (int k = 0; k < e - 24; ++k) spacing *= 2;
    const double next = decimal_powers[static_cast<std::size_t>(decade + 1 - lowest_power)];
    table[static_cast<std::size_t>(biased)] = {spacing, next, decade};
  }
  return table;
}
constexpr std::array<exponent_entry, 255> exponent_table = make_exponent_table();

// The biased exponent of a finite c, 0 for a subnormal (or 0).
int biased_exponent(float c) { return static_cast<int>((std::bit_cast<uint32_t>(c) >> 23) & 0xff); }

// The decade of a finite c != 0 of magnitude a.
int decade_of_real(float c, double a) {
  const int biased = biased_exponent(c);
  if (biased == 0) {
    int e = 0;
    (void)std::frexp(a, &e);
    return decade_of(a, e);
  }
  const exponent_entry& entry = exponent_table[static_cast<std::size_t>(biased)];
  return entry.decade + (a >= entry.next ? 1 : 0);
}

// The resolution in two significant digits, as 5.0E-01.
std::string format_resolution(double r) {
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, r, std::chars_format::scientific, 1).ptr;
  std::string s(text, end);
  for (char& c : s) {
    if (c == 'e') c = 'E';
  }
  return s;
}

}  // namespace

double coordinate_resolution(float c, int significant_digits) {
  const double a = std::fabs(static_cast<double>(c));
  if (!(a > 0) || !std::isfinite(a)) return 0;
  // The 32-bit real's spacing: a = m 2^e with m in [0.5, 1), 24 bits; the
  // subnormals share the spacing of the smallest normal exponent.
  const int biased = biased_exponent(c);
  const double real_spacing = biased > 0 ? exponent_table[static_cast<std::size_t>(biased)].spacing : 0x1p-149;
  if (significant_digits <= 0) return real_spacing;
  // A unit in the last written digit: d.ddd...E+xx rounds to the decade's
  // 10^(xx - digits + 1), half of it at most either way. The decade is
  // that of 2^(e - 1) or the next.
  const int decade = decade_of_real(c, a);
  return std::max(real_spacing, power_of_ten(decade - significant_digits + 1));
}

double written_coordinate(float c, int significant_digits) {
  if (significant_digits <= 0 || !std::isfinite(c) || c == 0) return c;
  // c scaled to an integer of significant_digits digits, q = |c| 10^shift,
  // is formed with one rounding by an exact power of ten, so it lies within
  // 2^-53 q of its exact value: away from a half the nearest integer n is
  // that of the exact value, and n 10^-shift, again one rounding by an exact
  // power, is the double nearest the printed value, as reading it gives. A
  // decade misjudged by the powers' rounding at its edge rounds to the
  // same power of ten. Halves, and scales no double holds, take the text.
  const double a = std::fabs(static_cast<double>(c));
  const int shift = significant_digits - 1 - decade_of_real(c, a);
  if (significant_digits <= 15 && std::abs(shift) <= highest_exact_power) {
    const double scale = power_of_ten(std::abs(shift));
    const double q = shift >= 0 ? a * scale : a / scale;
    // q < 2^52: adding 2^52 rounds it to an integer, to the nearest.
    const double n = (q + 0x1p52) - 0x1p52;
    if (std::fabs(std::fabs(q - n) - 0.5) > 0x1p-51 * q && n >= power_of_ten(significant_digits - 1) &&
        n <= power_of_ten(significant_digits)) {
      return std::copysign(shift >= 0 ? n / scale : n * scale, static_cast<double>(c));
    }
  }
  // d.ddd...E+xx as the grid files print it: to the nearest, ties to even,
  // from the binary value.
  char text[48];
  const char* end = std::to_chars(text, text + sizeof text, c, std::chars_format::scientific,
                                  std::min(significant_digits, 30) - 1)
                        .ptr;
  double value = c;
  (void)std::from_chars(text, end, value);
  return value;
}

int64_t find_node_not_finite(const cfd_model_nodes& nodes) {
  const std::size_t count = std::min({nodes.x_words.size(), nodes.y_words.size(), nodes.z_words.size()});
  for (std::size_t n = 0; n < count; ++n) {
    const auto v = static_cast<int64_t>(n);
    if (!std::isfinite(nodes.x(v)) || !std::isfinite(nodes.y(v)) || !std::isfinite(nodes.z(v))) return v;
  }
  return -1;
}

bool refuse_nodes_not_finite(run::command_io& io, const cfd_model_nodes& nodes) {
  const int64_t node = find_node_not_finite(nodes);
  if (node < 0) return false;
  constexpr std::array<std::string_view, 3> axis_names{"x", "y", "z"};
  const std::array<float, 3> p{nodes.x(node), nodes.y(node), nodes.z(node)};
  for (std::size_t a = 0; a < 3; ++a) {
    const float value = p[a];
    if (std::isfinite(value)) continue;
    const std::string text = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    run::write_message(io, " error - cannot write grid files: node " + std::to_string(node + 1) + " has " +
                               std::string(axis_names[a]) + " = " + text + ", not a finite number");
    break;
  }
  return true;
}

void warn_of_unresolved_extents(run::command_io& io, const run::saved_comments& comments,
                                const unresolved_extents& found) {
  static_assert(resolved_edge_share == 0.1, "the warnings say 10 x");
  // Where an extent is: its first vertex (from 1) in its super block, by the
  // part that made the block. A block holds too few vertices for its three
  // indices to run past a dozen digits together, so each line stays within
  // the 80 columns of a message.
  const auto place_of = [&comments](const unresolved_count& c) {
    const run::saved_comments::user_part_place origin =
        comments.user_part_of_record(static_cast<int32_t>(std::min<int64_t>(c.block + 1, INT32_MAX)));
    return std::to_string(c.vertex[0] + 1) + " " + std::to_string(c.vertex[1] + 1) + " " +
           std::to_string(c.vertex[2] + 1) + " of super block " + std::to_string(origin.place) + " of part " +
           std::to_string(origin.part);
  };
  constexpr std::array<std::string_view, 3> direction_names{"i", "j", "k"};
  const auto direction_of = [&direction_names](const unresolved_count& c) {
    return std::string(direction_names[static_cast<std::size_t>(c.direction)]);
  };

  const unresolved_count& edges = found.edges;
  if (edges.count > 0) {
    const std::string counted = " warning - " + std::to_string(edges.count) +
                                (edges.count == 1 ? " edge" : " edges") + " under 10 x resolution " +
                                format_resolution(edges.resolution);
    if (edges.moving_helps) {
      run::write_message(io, counted + ": move model near origin");
    } else {
      run::write_message(io, counted + ": shortest " + format_resolution(edges.shortest));
      run::write_message(io, "   along " + direction_of(edges) + " from vertex " + place_of(edges));
    }
  }
  // A cell thinner than the resolution while its edges across are long is
  // thin in the file, and folded only where the written values fold it:
  // said as cells with their thickness, not as short edges.
  const unresolved_count& cells = found.thin_cells;
  if (cells.count > 0) {
    run::write_message(io, " warning - " + std::to_string(cells.count) + (cells.count == 1 ? " cell" : " cells") +
                               " thinner than 10 x resolution " + format_resolution(cells.resolution) +
                               ": thinnest " + format_resolution(cells.shortest));
    // Moving mends all, or the count it mends (a count of ten digits still
    // within 80 columns), and the thinnest of those it leaves is named, as
    // the moved model is told it.
    const std::string held = std::string("   the file holds ") + (cells.count == 1 ? "its" : "their") +
                             " thickness to less than a tenth: ";
    if (cells.moving_helps && cells.mended >= cells.count) {
      run::write_message(io, held + "move model near origin");
    } else if (cells.moving_helps) {
      run::write_message(io, "   far from the origin the file thins " + std::to_string(cells.mended) +
                                 " of them: move model near origin");
      const int64_t left = cells.count - cells.mended;
      run::write_message(io, "   moved, the file still thins " + std::to_string(left) +
                                 (left == 1 ? ", across " : ", the thinnest across ") + direction_of(cells) + " at");
      run::write_message(io, "   cell " + place_of(cells));
    } else {
      run::write_message(io, held + "thinnest across " + direction_of(cells));
      run::write_message(io, "   at cell " + place_of(cells));
    }
  }
  const unresolved_count& folded = found.folded_cells;
  if (folded.count > 0) {
    // A cell whose mean edges span no volume has no thickness to tell.
    run::write_message(io, " warning - " + std::to_string(folded.count) + (folded.count == 1 ? " cell" : " cells") +
                               " folded by the file's digits" +
                               (folded.shortest > 0 ? ": thinnest " + format_resolution(folded.shortest) : ""));
    // As for thin cells.
    if (folded.moving_helps && folded.mended >= folded.count) {
      run::write_message(io, std::string("   so far from the origin the file folds ") +
                                 (folded.count == 1 ? "it" : "them") + ": move model near origin");
    } else if (folded.moving_helps) {
      run::write_message(io, "   far from the origin the file folds " + std::to_string(folded.mended) +
                                 " of them: move model near origin");
      const int64_t left = folded.count - folded.mended;
      run::write_message(io, "   moved, the file still folds " + std::to_string(left) +
                                 (left == 1 ? ": a corner turned inside out at" : ", the thinnest turned inside out at"));
      run::write_message(io, "   cell " + place_of(folded));
    } else {
      run::write_message(io, "   a corner turned inside out at cell " + place_of(folded));
    }
  }
  // Cells the nodes hold inside out against their block's hand: a solver
  // finds them of negative volume however the file writes them, and no
  // move of the model mends them; blocks that follow the surface do. Told
  // as those inside out at every corner, and those at some corners; said
  // by the thinnest of the first where there are some.
  const unresolved_count& whole = found.inverted_cells;
  const unresolved_count& partly = found.partly_inverted_cells;
  if (whole.count > 0 || partly.count > 0) {
    const unresolved_count& said = whole.count > 0 ? whole : partly;
    run::write_message(io, " warning - " + std::to_string(said.count) + (said.count == 1 ? " cell" : " cells") +
                               " inside out at " + (whole.count > 0 ? "every corner" : "some corners") +
                               (said.shortest > 0 ? ": thinnest " + format_resolution(said.shortest) : ""));
    if (whole.count > 0 && partly.count > 0) {
      run::write_message(io, "   and " + std::to_string(partly.count) + " more inside out at some corners");
    }
    const bool one = whole.count + partly.count == 1;
    run::write_message(io, std::string("   the nodes fold ") + (one ? "it" : "them") +
                               ", not the digits: use blocks that follow the surface");
    run::write_message(io, "   at cell " + place_of(said));
  }
}

}  // namespace hf::io
