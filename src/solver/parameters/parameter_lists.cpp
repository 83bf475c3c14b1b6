// The experimental and the elastic material types shared by the DYNA3D,
// NIKE3D and LS-NIKE3D material commands.
#include "solver/parameters/parameter_lists.h"

#include <array>

namespace hf::solver {
namespace {

constexpr int card_count = 6;   // cards 3 to 8
constexpr int field_count = 8;
// 6 cards of 8 fields give 48 rows. All the arrays and loops below are sized from this product.
constexpr int experimental_fields = card_count * field_count;

// "p31" ... "p88" and their prompts " p31:" ... " p88:".
struct field_names {
  // The character arrays carry no terminating zero, so a view of them needs an explicit length.
  std::array<std::array<char, 3>, experimental_fields> keywords{};
  std::array<std::array<char, 5>, experimental_fields> prompts{};
};

constexpr field_names make_field_names() {
  field_names n;
  for (int i = 0; i < experimental_fields; ++i) {
    // Index 0 gives card '3' and field '1'. Index 47 gives 47 / 8 = 5 and 47 % 8 = 7, which makes
    // "p88".
    const char card = static_cast<char>('3' + i / field_count);
    const char field = static_cast<char>('1' + i % field_count);
    n.keywords[static_cast<std::size_t>(i)] = {'p', card, field};
    n.prompts[static_cast<std::size_t>(i)] = {' ', 'p', card, field, ':'};
  }
  return n;
}

// The rows hold views into this object, so it must have static storage. Names built in a local
// variable would leave the views dangling.
constexpr field_names names = make_field_names();

constexpr std::array<parameter_row, experimental_fields> make_experimental_rows() {
  std::array<parameter_row, experimental_fields> rows{};
  for (int i = 0; i < experimental_fields; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Index 10 is card 4, field 3: "p43" with property word 21 + 8 + 2 = 31. The 48 rows cover
    // words 21 to 68 without gaps.
    rows[k] = value(std::string_view(names.keywords[k].data(), 3), std::string_view(names.prompts[k].data(), 5),
                    parameter_card_word(3 + i / field_count, 1 + i % field_count));
  }
  return rows;
}

constexpr std::array<parameter_row, experimental_fields> experimental_rows = make_experimental_rows();

// Words 21 and 29 are the first fields of cards 3 and 4, the same words that "p31" and "p41" fill
// in the experimental material.
constexpr parameter_row elastic_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
};

}  // namespace

const parameter_table experimental_material_table{
    .heading = "experimental material type",
    .rows = experimental_rows,
};

const parameter_table elastic_material_table{
    .heading = "material type # 1  (Elastic)",
    .rows = elastic_rows,
};

}  // namespace hf::solver
