// NIKE3D material types 14 to 35: brittle damage, rubber, thermo-plastic
// melt, foundation springs, fibre-reinforced hyperelastic, rate-sensitive
// plastic, rigid bodies, the thermal orthotropic laminate and the forming-
// limit plastic. Besides plain values they have switches with range tests,
// flags, a stiffness triangle, the Lagrangian tolerance that is also an
// analysis option, and the laminate's per-layer lists in its lamina block.
#include <array>

#include "solver/dyna_family/axes_and_lamina_rows.h"
#include "solver/nike3d/nike3d_material_types.h"

namespace hf::solver {
namespace {

// Parameter rows and tables that drive the shared material reader for these types: a row ties a
// keyword and its prompt to words of the material record, and a table adds the heading, presets,
// element check and any lamina block. find_nike3d_extended_type picks the table by type number,
// and the material command passes it to read_material_parameters. Two kinds of input need handlers
// of their own: the Lagrangian tolerance, which also writes an analysis option, and the stiffness
// triangle, which fills many words from one keyword. The word numbers are the record's layout, so
// changing one moves the stored value. The tables are constants; what is read goes into the record
// and the options.
constexpr int layer_count_word = 21;
// The NIKE3D option command altol writes this same word, so the value read last wins, whether it
// came from a material or from the option.
constexpr int global_lagrangian_tolerance_word = 85;  // of analysis_option_block
// Passed with the layer count word to the shared laminate row builder; both type 23 tables use the
// rows built from it.
constexpr int nike3d_angle_capacity = 400;

// altol t: the value into the row's word and the global augmented Lagrangian
// tolerance of the analysis options.
row_outcome read_lagrangian_tolerance(material_reader_context& ctx, const parameter_row& row, reader_state&) {
  float real = 0;
  // Filled by the number reader along with the real value but not used here; the tolerance is
  // stored as a real.
  int32_t integer = 0;
  // The read comes before both writes, so a failed read leaves the record and the global tolerance
  // as they were.
  if (!read_reader_number(ctx, row.prompt, real, integer)) return row_outcome::end_reader;
  material_record(ctx).set_real(row.words[0], real);
  // There is one global word for all materials. With altol 0.01 in one material and 0.05 in a
  // later one, each record keeps its own value and the global word ends at 0.05. Without analysis
  // options in the context, just the record is written.
  if (ctx.options != nullptr) ctx.options->set_real(option_block::analysis, global_lagrangian_tolerance_word, real);
  return row_outcome::next_keyword;
}

constexpr parameter_row lagrangian_tolerance(std::string_view prompt, int w) {
  // A handled row carries no target word of its own, so the word is added here; the handler finds
  // it as row.words[0]. This lets types 15 and 18 share one handler with different words, 62 and
  // 40.
  parameter_row r = handled("altol", read_lagrangian_tolerance, prompt);
  r.words = {static_cast<int16_t>(w)};
  return r;
}

// matrix  k11 k12 ... k16  k22 ... k66
//
// The upper triangle of the symmetric 6 x 6 stiffness, row by row; term
// (i, j) into card i + 2, field j. An abandoned term ends the reader; terms
// read before stay.
row_outcome read_stiffness_triangle(material_reader_context& ctx, const parameter_row& row, reader_state&) {
  // Starting j at i gives 6 + 5 + 4 + 3 + 2 + 1 = 21 terms. The input must keep this order,
  // because a term is known by its position alone.
  for (int i = 1; i <= 6; ++i) {
    for (int j = i; j <= 6; ++j) {
      float real = 0;
      int32_t integer = 0;
      if (!read_reader_number(ctx, row.prompt, real, integer)) return row_outcome::end_reader;
      // Cards are eight words apart and card 3 starts at word 21. Term (1,1) goes to 8 + 1 + 12 =
      // 21, (1,6) to 26, (2,2) to 30 and (6,6) to 66. The places of the lower triangle, such as
      // word 29 for (2,1), are not written.
      material_record(ctx).set_real(8 * i + j + 12, real);
    }
  }
  return row_outcome::next_keyword;
}

// A switch: a value outside low..high is refused and ends the reader.
constexpr value_check nike3d_switch(int low, int high, std::string_view message) {
  value_check c = integer_between(low, high, message);
  // With the range 0 to 3 of fsm, a 3 is accepted, while a 4 gives the message and stops the
  // reading of this material, so later keywords are not taken as its parameters.
  c.ends_reader = true;
  return c;
}

// Words 21, 29, 37, 45, 53 and 61 are the first fields of successive eight-word cards, which is
// why the numbers jump between properties.
constexpr parameter_row nike3d_type_14_rows[] = {
    value("e", " Young's modulus:", 21),
    value("pr", " Poisson's ratio:", 29),
    value("ft", " Tensile strength:", 37),
    value("fs", " Cracked shear strength:", 38),
    value("sigy", " Compressive yield strength:", 39),
    value("gc", " Fracture toughness:", 45),
    value("beta", " Shear retention factor:", 53),
    value("eta", " Viscosity:", 61),
};

// Poisson's ratio is in word 23 here, not in word 29 as for types 14, 20 and 35, so rows cannot be
// copied between types without checking their words. aflg takes a number from the input, whereas
// type 18 gives its aflg another word, 39.
constexpr parameter_row nike3d_type_15_rows[] = {
    value("ai", " Coef of 1st invariant term:", 21),
    value("bi", " Coef. of 2nd invariant term:", 22),
    value("pr", " Poisson's ratio:", 23),
    value("aflg", " Augmented Lagrangian flag:", 61),
    lagrangian_tolerance(" Lagrangian method tolerance:", 62),
};

// Keywords paired in a keyword_set, such as lcyst and lcist, are two spellings for one word. The
// model choices are read as integers with a range test that ends the reader; the load curve
// numbers have no test here, so a wrong curve number is stored as typed.
constexpr parameter_row nike3d_type_16_rows[] = {
    value("lcyt", " Load curve:", 21),
    value("lypt", " Load curve:", 22),
    value("lyet", " Load curve:", 23),
    value("fsm", " Flow strength model:", 24).integer().checked(nike3d_switch(0, 3, " error - invalid flow strength model")),
    value("ffm", " Fluid flow model:", 25).integer().checked(nike3d_switch(0, 3, " error - invalid fluid flow model")),
    value("vgm", " Void growth model:", 26).integer().checked(nike3d_switch(0, 2, " error - invalid void growth model")),
    value("lsm", " Liquid-Solid Model:", 27).with_form(value_form::flag),
    value("vardb", " Variable for Database:", 28)
        .integer()
        .checked(nike3d_switch(0, 3, " error - invalid liquid-solid transition model")),
    value("bulk", " Bulk Modulus:", 29),
    value(keyword_set("lcyst", "lcist"), " Load curve:", 30),
    value(keyword_set("lcptt", "lcfst"), " Load curve:", 31),
    value("lcsrt", " Load curve:", 32),
    value("lcscbt", " Load curve:", 33),
    value("lcsent", " Load curve:", 34),
    value("lcsck1t", " Load curve:", 37),
    value("lcsen1t", " Load curve:", 38),
    value("lcrck2t", " Load curve:", 39),
    value("lcfren2t", " Load curve:", 40),
    value("lcsren3t", " Load curve:", 41),
    value("lcfvt", " Load curve:", 45),
    value("ivs", " Initial void strain:", 53),
    value("lctpt", " Load curve:", 54),
    value("lccpt", " Load curve:", 55),
    value("g1", " First Gurson parameter:", 54),
    value("g2", " Second Gurson parameter:", 55),
    value("cemf", " Consistent elastic moduli flag:", 60).with_form(value_form::flag),
    value("lcfsft", " Load curve:", 61),
};

// A single keyword brings in the whole matrix, so the row has a handler in place of a target word.
constexpr parameter_row nike3d_type_17_rows[] = {
    handled("matrix", read_stiffness_triangle, " next stiffness matrix term:"),
};

// nodes, pt and avec all fill words 53 to 55, so the last one given replaces the others. None of
// them sets aopt in word 45, which must be given by its own keyword. dvec has words 61 to 63 and
// can stand beside avec.
constexpr parameter_row nike3d_type_18_rows[] = {
    value("c1", " Mooney-Rivlin Coefficient, C1:", 21),
    value("c2", " Mooney-Rivlin Coefficient, C2:", 22),
    value("c3", " Exponential Stress Coefficient:", 23),
    value("c4", " Fiber Uncrimping Coefficient:", 24),
    value("c5", " Modulus of Straightened Fibers:", 25),
    value("k", " Bulk Modulus:", 29),
    value("lambda", " Fiber stretch for fibers:", 30),
    value("isf", " Initial stretch flag:", 37).with_form(value_form::flag),
    value("lcis", " Load curve for initial stretch:", 38),
    value("aflg", " Augmented Lagrangian flag:", 39),
    lagrangian_tolerance(" Lagrangian tolerance:", 40),
    value("aopt", " Material axes option:", 45).integer().checked(nike3d_switch(0, 2, " error - invalid material axes option")),
    prompted_values(keyword_set("nodes"), {" node1:", " node2:", " node3:"}, {53, 54, 55}),
    prompted_values(keyword_set("pt"), {" xp:", " yp:", " zp:"}, {53, 54, 55}),
    prompted_values(keyword_set("avec"), {" a1:", " a2:", " a3:"}, {53, 54, 55}),
    prompted_values(keyword_set("dvec"), {" d1:", " d2:", " d3:"}, {61, 62, 63}),
};

// The six values fill consecutive words 21 to 26, so Poisson's ratio is in word 22 here.
constexpr parameter_row nike3d_type_19_rows[] = {
    value("e", " Young's Modulus:", 21),
    value("pr", " Poisson's Ratio:", 22),
    value("sck", " Strength coefficient:", 23),
    value("hen", " Hardening exponent:", 24),
    value("srsem", " Strain rate sensitivity exponent:", 25),
    value("isr", " Initial strain rate:", 26),
};

// The six boundary condition codes take words 37 to 42 without a range test. Giving xcom, ycom or
// zcom does not set comflg; the flag in word 45 is a keyword of its own.
constexpr parameter_row nike3d_type_20_rows[] = {
    value("e", " Young's Modulus:", 21),
    value("pr", " Poisson's Ratio:", 29),
    value("xtrans", " X-trans. bound. cond. code:", 37),
    value("ytrans", " Y-trans. bound. cond. code:", 38),
    value("ztrans", " Z-trans. bound. cond. code:", 39),
    value("xrot", " X-rot. bound. cond. code:", 40),
    value("yrot", " Y-rot. bound. cond. code:", 41),
    value("zrot", " Z-rot. bound. cond. code:", 42),
    value("comflg", " Center of mass input flag:", 45).with_form(value_form::flag),
    value("xcom", " Center of mass x-coordinate:", 46),
    value("ycom", " Center of mass y-coordinate:", 47),
    value("zcom", " Center of mass z-coordinate:", 48),
};

// Built once at compile time and used by both the NIKE3D and the LS-NIKE3D laminate, so a change
// to these rows reaches both solvers.
constexpr auto nike3d_type_23_rows = thermal_laminate_rows(layer_count_word, nike3d_angle_capacity);

// The curve numbers in words 46 to 50 are stored as given, with no test that such a curve exists.
// scldev in word 53 already belongs to the next card.
constexpr parameter_row nike3d_type_35_rows[] = {
    value("e", " Young's Modulus:", 21),
    value("pr", " Poisson's Ratio:", 29),
    value("sg0", " Yield stress:", 37),
    value("lcxe", " Tangent modulus or load curve:", 45),
    value("lclh", " Left load curve:", 46),
    value("lcrh", " Right load curve:", 47),
    value("lcrx", " Pressure load curve:", 48),
    value("lcedf", " FLD load curve:", 49),
    value("lcedm", " Yield stress load curve:", 50),
    value("eptr", " Transient strain:", 51),
    value("epf", " Scalar effective strain to fail:", 52),
    value("scldev", " Scale factor for dev. stress:", 53),
};

// The laminate starts as a shell without material angles.
constexpr preset nike3d_laminate_presets[] = {
    preset_header(run::material_element_kind_word, 3),
    preset_real(run::material_extra_position_word, -1.0f),
};

using kc = element_kind_check;

// kind_type repeats the type number and must agree with the case that returns this table.
constexpr parameter_table nike3d_type_14 = {.heading = "material type # 14 (Oriented Brittle Damage)",
                                            .rows = nike3d_type_14_rows, .kind_check = kc::bricks, .kind_type = 14};
constexpr parameter_table nike3d_type_15 = {.heading = "material type # 15 (Mooney-Rivlin Rubber)",
                                            .rows = nike3d_type_15_rows, .kind_check = kc::bricks_else_brick, .kind_type = 15};
constexpr parameter_table nike3d_type_16 = {.heading = "material type # 16 (Thermo-Plastic Melt)",
                                            .rows = nike3d_type_16_rows, .kind_check = kc::bricks, .kind_type = 16};
// Sets no element kind check, as type 20 does not either; the other tables here name one.
constexpr parameter_table nike3d_type_17 = {.heading = "material type # 17 (Foundation Boundary Spring)",
                                            .rows = nike3d_type_17_rows};
constexpr parameter_table nike3d_type_18 = {.heading = "material type # 18 (Transv. Isotropic Hyperelasticity)",
                                            .rows = nike3d_type_18_rows, .kind_check = kc::bricks_else_brick, .kind_type = 18};
constexpr parameter_table nike3d_type_19 = {.heading = "material type # 19 (Strain Rate Sens. Power Law Plastic)",
                                            .rows = nike3d_type_19_rows, .kind_check = kc::shells, .kind_type = 19};
constexpr parameter_table nike3d_type_20 = {.heading = "material type # 20 (Rigid Body)", .rows = nike3d_type_20_rows};
// reserves_lamina_block makes the material command lengthen the lamina array by one block before
// the reader starts, and the per-layer lists go there. If the array cannot grow, the command
// returns without reading any parameters. The presets are shared with LS-NIKE3D.
constexpr parameter_table nike3d_type_23 = {.heading = "material type # 23 (Thermal Orthotropic Elastic Laminate)",
                                            .presets = nike3d_laminate_presets,
                                            .rows = nike3d_type_23_rows,
                                            .reserves_lamina_block = true,
                                            .kind_check = kc::shells,
                                            .kind_type = 23};
constexpr parameter_table nike3d_type_35 = {.heading = "material type # 35 (Elastic-Plastic w. Forming Diagram)",
                                            .rows = nike3d_type_35_rows, .kind_check = kc::shells, .kind_type = 35};

// LS-NIKE3D's laminate: NIKE3D's with its own title and one warning line.
constexpr parameter_table lsnike3d_type_23 = {
    .heading = "material type # 23 (Thermal Orthotropic Elastic with 12 curves)",
    .presets = nike3d_laminate_presets,
    .rows = nike3d_type_23_rows,
    .reserves_lamina_block = true,
    .kind_check = kc::shells_one_line,
    .kind_type = 23};

}  // namespace

// The table has internal linkage, so the LS-NIKE3D type lookup reaches it through this function.
// The result is never null.
const parameter_table* find_lsnike3d_laminate() { return &lsnike3d_type_23; }

// The last step of find_nike3d_type, after type 1 and the classic types. The pointers refer to
// constants with static lifetime, so the caller neither frees nor copies them.
const parameter_table* find_nike3d_extended_type(int32_t type) {
  switch (type) {
    case 14: return &nike3d_type_14;
    case 15: return &nike3d_type_15;
    case 16: return &nike3d_type_16;
    case 17: return &nike3d_type_17;
    case 18: return &nike3d_type_18;
    case 19: return &nike3d_type_19;
    case 20: return &nike3d_type_20;
    case 23: return &nike3d_type_23;
    case 35: return &nike3d_type_35;
    // Covers the gaps as well: type 21 ends here, and the material command then reports an illegal
    // material type number.
    default: return nullptr;
  }
}

}  // namespace hf::solver
