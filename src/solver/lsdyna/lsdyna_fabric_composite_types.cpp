// The LS-DYNA3D types with directional stiffness and strength: fabric (34),
// nonlinear elastic orthotropic material (40), composite damage with the
// Chang (54) and the Tsay-Wu (55) criteria, composite damage by damage
// mechanics (58) and plasticity based composite failure (59). All end with
// the material axes block; 34, 40, 54 and 55 read their material angles as a
// list that the material command appends to the extra record chain.
#include <algorithm>
#include <array>
#include <cstddef>

#include "solver/lsdyna/lsdyna_axes_rows.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {
// The library builds as a unity build: this file's names live apart.
namespace fabric_composite {

// Builds the aopt row that each axes block in this file starts from. It returns the row by value,
// so a caller can chain further rules onto it, as angle_list_axes does with then_set_if for option
// 3, while types 58 and 59 take it as it stands. Only the prompt is a parameter: the word, the
// integer form and the range stay the same for all six types.
constexpr parameter_row axes_option(std::string_view prompt) {
  // The range has to let 3 through, because the rule for option 3 in angle_list_axes acts on that
  // very answer. Word 45 belongs to aopt alone: the rows written out for these types use 46 and 48
  // to 51 around it, never 45.
  return value("aopt", prompt, 45).integer().checked(option_between(0, 3));
}
// Reads beta as one number kept in a property word, where types 34, 40, 54 and 55 take a list
// under angle_list(). Its word 61 is also the second start word handed to axes_block below, so the
// angle and the block's data that starts there share storage, and the two numbers have to move
// together.
constexpr parameter_row single_angle = value("beta", " material angle:", 61);

// Types 34, 40, 54 and 55: option 3 drops the extra record position until a
// material angle list sets it again.
constexpr auto angle_list_axes =
    axes_block(axes_option(" material axes option:").then_set_if(3, 101, -1.0f), 53, 61, angle_list());
// Unlike angle_list_axes, this block has no then_set_if rule: answering 3 here stores the option
// and leaves word 101 alone. That agrees with extra_record::none in the table of type 58. The rows
// of that type go round the block, using words 56 to 60 and 64 to 68 and leaving 53 to 55 and 61
// to 63 to the axes.
constexpr auto type_58_axes = axes_block(axes_option(" Material axes option:"), 53, 61, single_angle);
// Differs from type_58_axes only in the first letter of the prompt, which is text the user sees,
// so merging the two would change the dialogue of one type. Giving type 59 a list of angles would
// take two changes: angle_list_axes here and extra_record::angle_list in its table.
constexpr auto type_59_axes = axes_block(axes_option(" material axes option:"), 53, 61, single_angle);

// The moduli of types 34 and 59.
constexpr auto principal_moduli = std::to_array<parameter_row>({
    value("ea", " Ea:", 21),
    value("eb", " Eb:", 22),
    value("ec", " Ec:", 23),
});

// The words follow cards of eight starting at 21, 29 and 37, so rla in word 43 is the seventh
// field of the third card (43 - 37 + 1 = 7). The shear rows are written out because their order is
// particular to this type: word 38 holds gbc here but gca in shear_moduli, and word 39 holds gca
// here but gcb there. Putting the shared rows in their place would store two moduli in each
// other's words.
constexpr auto type_34_rows = joined(principal_moduli,
                                     std::to_array<parameter_row>({
                                         value("vba", " vba:", 29),
                                         value("vca", " vca:", 30),
                                         value("vcb", " vcb:", 31),
                                         value("csflg", " compressive stress option:", 32)
                                             .integer()
                                             .checked(option_between(0, 1)),
                                         value("gab", " Gab:", 37),
                                         value("gbc", " Gbc:", 38),
                                         value("gca", " Gca:", 39),
                                         value("e", " Young's modulus:", 40),
                                         value("pr", " Poisson's ratio:", 41),
                                         value("rlf", " ratio of thicknesses:", 42),
                                         value("rla", " damping coefficient:", 43),
                                     }),
                                     angle_list_axes);

// The Poisson's ratio rows use the same keywords and words as poissons_ratios below but show
// shorter prompts, so sharing them would alter the dialogue. The three shear rows equal
// shear_moduli in keyword, prompt and word. After word 39 the list jumps to 64, which keeps 45, 53
// to 55 and 61 to 63 free for the axes block joined at the end.
constexpr auto type_40_rows = joined(std::to_array<parameter_row>({
                                         value("ex0", " Ex0:", 21),
                                         value("ey0", " Ey0:", 22),
                                         value("ez0", " Ez0:", 23),
                                         value("vba", " nu-ba:", 29),
                                         value("vca", " nu-ca:", 30),
                                         value("vcb", " nu-cb:", 31),
                                         value("dtm", " delta-t:", 32),
                                         value("trmp", " time to ramp:", 33),
                                         value("alpha", " expansion coefficient:", 34),
                                         value("gba", " Shear modulus, Gba:", 37),
                                         value("gca", " Shear modulus, Gca:", 38),
                                         value("gcb", " Shear modulus, Gcb:", 39),
                                         value("ldnsa", " load curve:", 64),
                                         value("ldnsb", " load curve:", 65),
                                         value("efail", " Failure strain:", 66),
                                         value("dtfail", " time to ramp:", 67),
                                         value("cdamp", " Damping coefficient:", 68),
                                     }),
                                     angle_list_axes);

// The elastic constants of types 54, 55 and 58; type 59 reads the same
// Poisson's ratios and shear moduli after moduli of its own.
constexpr auto poissons_ratios = std::to_array<parameter_row>({
    value("vba", " Poisson's ratio, nu-ba:", 29),
    value("vca", " Poisson's ratio, nu-ca:", 30),
    value("vcb", " Poisson's ratio, nu-cb:", 31),
});
// Reaches types 54, 55 and 58 through elastic_constants and type 59 directly, so an edit here
// changes four types at once. Types 34 and 40 carry shear rows of their own and are not affected.
constexpr auto shear_moduli = std::to_array<parameter_row>({
    value("gba", " Shear modulus, Gba:", 37),
    value("gca", " Shear modulus, Gca:", 38),
    value("gcb", " Shear modulus, Gcb:", 39),
});
// Words 21 to 23 are the same ones principal_moduli fills, but under the keywords ex, ey and ez
// instead of ea, eb and ec. That is why type 59 cannot join this block and repeats the kf row for
// word 24 itself. Types that use the block must start their own rows outside 21 to 24, 29 to 31
// and 37 to 39; type 58 begins at 46, types 54 and 55 at 48.
constexpr auto elastic_constants = joined(std::to_array<parameter_row>({
                                              value("ex", " Young's modulus, Ex:", 21),
                                              value("ey", " Young's modulus, Ey:", 22),
                                              value("ez", " Young's modulus, Ez:", 23),
                                              value("kf", " bulk modulus:", 24),
                                          }),
                                          poissons_ratios, shear_moduli);

// Words 48 to 51 of types 58 and 59.
constexpr auto damage_softening = std::to_array<parameter_row>({
    value("tsize", " time step size:", 48),
    value("alp", " shear stress parameter:", 49),
    value("soft", " softening reduction factor:", 50),
    value("fbrt", " softening of strength:", 51),
});

// Types 54 and 55 read the same rows; only their headings differ.
constexpr auto composite_damage_rows = joined(elastic_constants,
                                              std::to_array<parameter_row>({
                                                  value("tfail", " tfail:", 48),
                                                  value("xc", " compressive strength:", 49),
                                                  value("soft", " reduction factor:", 50),
                                                  value("frbt", " fiber tensile strength:", 51),
                                                  value("sc", " shear strength:", 64),
                                                  value("xt", " long. tensile strength:", 65),
                                                  value("yt", " trans. tensile strength:", 66),
                                                  value("yc", " trans. compressive strength:", 67),
                                                  value("ns", " shear stress parameter:", 68),
                                              }),
                                              angle_list_axes);

// The axes change flag of type 58 only writes its message on a bad value:
// the word keeps its content and the reader goes on.
constexpr auto type_58_rows = joined(elastic_constants,
                                     std::to_array<parameter_row>({
                                         value("mopt", " Material axes change flag:", 46)
                                             .integer()
                                             .checked(message_only(option_between(0, 2))),
                                     }),
                                     damage_softening,
                                     std::to_array<parameter_row>({
                                         value("m11c", " Value of m11c:", 56),
                                         value("m11t", " Value of m11t:", 57),
                                         value("m22c", " Value of m22c:", 58),
                                         value("m22t", " Value of m22t:", 59),
                                         value("ms", " Value of ms:", 60),
                                         value("xc", " compressive strength:", 64),
                                         value("xt", " tensile strength:", 65),
                                         value("yc", " compressive strength:", 66),
                                         value("yt", " tensile strength:", 67),
                                         value("sc", " shear strength:", 68),
                                     }),
                                     type_58_axes);

// Words 64 to 67 take the tensile strengths of the solid form (xt, yt, zt)
// or the four strengths of the shell form (xcs, xts, ycs, yts).
constexpr auto type_59_rows = joined(principal_moduli,
                                     std::to_array<parameter_row>({
                                         value("kf", " bulk modulus:", 24),
                                         value("sr", " reduction factor:", 25),
                                         value("sf", " softening reduction factor:", 26),
                                     }),
                                     poissons_ratios,
                                     std::to_array<parameter_row>({
                                         value("sba", " In plane shear strength, Sba:", 32),
                                         value("sca", " Trans. shear strength, Sca:", 33),
                                         value("scb", " Trans. shear strength, Scb:", 34),
                                     }),
                                     shear_moduli,
                                     std::to_array<parameter_row>({
                                         value("xc", " Long. compressive strength:", 40),
                                         value("yc", " Trans. compressive strength:", 41),
                                         value("zc", " Normal compressive strength:", 42),
                                         value("mopt", " Material axes change flag:", 46)
                                             .integer()
                                             .checked(option_between(0, 2)),
                                     }),
                                     damage_softening,
                                     std::to_array<parameter_row>({
                                         value("xt", " Long. tensile strength:", 64),
                                         value("yt", " Trans. tensile strength:", 65),
                                         value("zt", " Normal tensile strength:", 66),
                                         value("xcs", " Long. compressive strength:", 64),
                                         value("xts", " Long. tensile strength:", 65),
                                         value("ycs", " Trans. compressive strength:", 66),
                                         value("yts", " Trans. tensile strength:", 67),
                                         value("sc", " shear strength:", 68),
                                     }),
                                     type_59_axes);

// The types read their own keyword; the first four append their angle list.
constexpr parameter_table own_keyword_table(std::string_view heading, std::span<const parameter_row> rows,
                                            extra_record extra) {
  // Members not named here, such as the form question and the action at the end, keep their
  // defaults. The designators have to stay in the order in which parameter_table declares its
  // members, or the initializer does not compile. The rows come in as a span, which owns nothing,
  // so callers pass arrays at namespace scope that last as long as the program.
  return {.heading = heading, .rule = keyword_rule::own_keyword, .rows = rows, .extra = extra};
}

// The position in this array matters, because the entries below refer to it by index: a table
// inserted in the middle would shift every later type to the wrong rows, so a new one goes at the
// end or the indices change with it. The last argument must agree with the rows: angle_list
// exactly where they end with angle_list_axes, none where they end with single_angle. The Chang
// and Tsay-Wu tables share one row set, so a row added for one appears in both.
constexpr parameter_table tables[] = {
    own_keyword_table("Fabric Model", type_34_rows, extra_record::angle_list),
    own_keyword_table("Nonlinear Elastic Orthotropic Material", type_40_rows, extra_record::angle_list),
    own_keyword_table("Composite Damage Model (Chang criterion)", composite_damage_rows, extra_record::angle_list),
    own_keyword_table("Composite Damage Model (Tsay-Wu criterion)", composite_damage_rows, extra_record::angle_list),
    own_keyword_table("Composite Damage Model - Damage Mechanics", type_58_rows, extra_record::none),
    own_keyword_table("Composite Failure Model - Plasticity Based", type_59_rows, extra_record::none),
};

// Ties each material type number to its table. The numbers have gaps, so they cannot serve as
// indices themselves: type 55 is the fourth table, tables[3], and type 58 the fifth, tables[4].
constexpr material_type_entry entries[] = {
    {34, &tables[0]}, {40, &tables[1]}, {54, &tables[2]}, {55, &tables[3]}, {58, &tables[4]}, {59, &tables[5]},
};

}  // namespace fabric_composite
}  // namespace

// The one name this code offers outside the unnamed namespace. The span views a constant array
// with static storage, so callers may keep it and the table pointers in it for the whole run, and
// nothing has to be freed. The qualified name is needed because the foam and glass sources call
// their arrays entries as well.
std::span<const material_type_entry> lsdyna_fabric_composite_types() { return fabric_composite::entries; }

}  // namespace hf::solver
