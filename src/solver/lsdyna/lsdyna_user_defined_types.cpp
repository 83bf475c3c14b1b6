// The LS-DYNA3D user-defined material types 41, 43 to 47, 49 and 50: one
// table for all eight. Up to ten cards of eight free parameters go to the
// extra buffer (card k in buffer words 9(k-1)+1 to 9(k-1)+8, its count in
// word 9k), which the material command appends, all 90 words, after every
// definition; then the material axes.
#include <algorithm>
#include <array>
#include <cstddef>

#include "solver/lsdyna/lsdyna_axes_rows.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {
// The library builds as a unity build: this file's names live apart.
namespace user_defined {

constexpr auto card_rows = std::to_array<parameter_row>({
    buffer_card("card1", 1), buffer_card("card2", 2), buffer_card("card3", 3), buffer_card("card4", 4),
    buffer_card("card5", 5), buffer_card("card6", 6), buffer_card("card7", 7), buffer_card("card8", 8),
    buffer_card("card9", 9), buffer_card("card10", 10),
});

// Option 3 leaves word 101 alone here: it names the card record.
constexpr auto user_axes = axes_block(value("aopt", " material axes option:", 45).integer().checked(option_between(0, 3)),
                                      53, 61, value("beta", " material angle:", 61));

constexpr auto change_flag_rows = std::to_array<parameter_row>({
    value("mopt", " material axes change flag:", 46).integer().checked(option_between(0, 2)),
});

constexpr auto user_defined_rows = joined(card_rows, user_axes, change_flag_rows);

constexpr parameter_table user_defined_table{.heading = "User-Defined Material Model",
                                             .rule = keyword_rule::own_keyword,
                                             .rows = user_defined_rows,
                                             .extra = extra_record::user_cards};

constexpr material_type_entry entries[] = {
    {41, &user_defined_table}, {43, &user_defined_table}, {44, &user_defined_table}, {45, &user_defined_table},
    {46, &user_defined_table}, {47, &user_defined_table}, {49, &user_defined_table}, {50, &user_defined_table},
};

}  // namespace user_defined
}  // namespace

std::span<const material_type_entry> lsdyna_user_defined_types() { return user_defined::entries; }

}  // namespace hf::solver
