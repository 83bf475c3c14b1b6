// Directory and block access, transformations and the missing-object report
// of the IGES tables (see the header).
#include "geometry/nurbs/iges_entity_access.h"

#include <algorithm>
#include <cstdio>

namespace hf::geometry {

// Elements 3, 7 and 11 of the row-wise 3 x 4 matrix are the translation and are left out, so a
// direction does not pick up the shift a point gets.
void rotate_vector(const iges_transform& m, double& x, double& y, double& z) {
  // The copies are needed because x is overwritten before the rows for y and z use it.
  const double a = x, b = y, c = z;
  x = m[0] * a + m[1] * b + m[2] * c;
  y = m[4] * a + m[5] * b + m[6] * c;
  z = m[8] * a + m[9] * b + m[10] * c;
}

iges_transform iges_block::transform() const {
  iges_transform m{};
  // Double i sits in words 4 + 2i and 5 + 2i, so i = 11 ends at word 27. Words beyond a short
  // block read as 0.
  for (int32_t i = 0; i < 12; ++i) m[static_cast<std::size_t>(i)] = double_word(4 + 2 * i);
  return m;
}

void iges_block::set_transform(const iges_transform& m) const {
  for (int32_t i = 0; i < 12; ++i) set_double_word(4 + 2 * i, m[static_cast<std::size_t>(i)]);
}

int32_t iges_tables::directory_word(int32_t k, int32_t w) const {
  if (!has_entity(k) || w < 1 || w > iges_directory_words) return 0;
  const std::size_t at = static_cast<std::size_t>(iges_directory_words) * static_cast<std::size_t>(k - 1) +
                         static_cast<std::size_t>(w - 1);
  // The entity count comes from directory_length, not from the span, so the index is checked
  // again. For k = 3, w = 2 it is 28 + 1 = 29.
  return at < directory.size() ? directory[at] : 0;
}

void iges_tables::set_directory_word(int32_t k, int32_t w, int32_t v) const {
  if (!has_entity(k) || w < 1 || w > iges_directory_words) return;
  const std::size_t at = static_cast<std::size_t>(iges_directory_words) * static_cast<std::size_t>(k - 1) +
                         static_cast<std::size_t>(w - 1);
  if (at < directory.size()) directory[at] = v;
}

iges_block iges_tables::block_at(int32_t r) const {
  // Element r + 2 of slot 65 holds the block's length word.
  if (r < 0 || static_cast<std::size_t>(r) + 1 >= parameters.size()) return {};
  // Element r + 2 counted from 1 is index r + 1 counted from 0.
  const std::size_t first = static_cast<std::size_t>(r) + 1;
  const int32_t length = parameters[first];
  const std::size_t room = parameters.size() - first;
  // The stored length is cut to the words left in the slot. A length below 2 still gives up to two
  // words, so the type word stays readable.
  const std::size_t n = length < 2 ? std::min<std::size_t>(room, 2) : std::min(room, static_cast<std::size_t>(length));
  return iges_block{parameters.subspan(first, n)};
}

int32_t iges_tables::list_entry(std::span<const int32_t> list, int32_t n) {
  // The answer 0 is rejected by has_entity, so callers can pass it on without a test of their own.
  if (n < 1 || static_cast<std::size_t>(n) > list.size()) return 0;
  return list[static_cast<std::size_t>(n - 1)];
}

void report_missing_object(const iges_evaluation_context& ctx, int32_t n, std::string_view text) {
  char number[24];
  std::snprintf(number, sizeof number, "%3d", n);
  std::string message = "Could not find object number ";
  message += number;
  message += " of type ";
  message += text.substr(0, std::min<std::size_t>(text.size(), 39));
  if (ctx.report_missing) ctx.report_missing(message);
}

void transform_to_single(const iges_transform& m, int32_t matrix_option, std::array<float, 3>& t,
                         std::array<float, 9>& r) {
  t = {static_cast<float>(m[3]), static_cast<float>(m[7]), static_cast<float>(m[11])};
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t j = 0; j < 3; ++j) {
      const float v = static_cast<float>(m[static_cast<std::size_t>(4 * i + j)]);
      // The element in row 0, column 1 goes to r[1] under option 1 and to r[3] otherwise.
      if (matrix_option == 1) r[static_cast<std::size_t>(j + 3 * i)] = v;
      else r[static_cast<std::size_t>(i + 3 * j)] = v;
    }
  }
}

}  // namespace hf::geometry
