// LS-DYNA3D elastic, viscoelastic and rubber types: the parameter tables of
// types 1 (elastic, structural or fluid), 2 (orthotropic or anisotropic
// elastic), 6 (viscoelastic), 7 (Blatz-Ko rubber), 21 (thermal orthotropic
// elastic) and 27 (compressible Mooney-Rivlin rubber).
#include <array>

#include "solver/dyna_family/axes_and_lamina_rows.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

// Type 1: the form is asked before the heading, so a wrong answer leaves the
// heading entry untouched. Form 1 structural, form 2 fluid (code 1001, the
// fluid flag in word 22, Poisson's ratio cleared).
constexpr form_question lsdyna_elastic_form_question{
    .prompt = " STRUCT or FLUID:",
    .after_heading = false,
    .answers = {{
        {"struct", 1, {preset_real(22, 0.0f)}},
        {"fluid", 2, {preset_real(22, 1.0f), preset_real(29, 0.0f), preset_header(7, 1001)}},
    }},
    .error = " error - illegal elastic type",
};

// Rows of one form only are not matched in the other: the common options
// then reject the word. In the fluid form k and e share word 21.
constexpr parameter_row lsdyna_elastic_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("da", " da:", 22).in_form(1),
    value("db", " db:", 23).in_form(1),
    value("k", " K:", 21).in_form(2),
    value("vc", " vc:", 23).in_form(2),
    value("cp", " cp:", 24).in_form(2),
};

constexpr parameter_table lsdyna_elastic_table{
    .heading = "material type # 1  (Elastic)",
    .question = &lsdyna_elastic_form_question,
    .rows = lsdyna_elastic_rows,
};

// Type 2: the heading comes first; "aniso" sets code 1002. Both forms take
// the same keywords.
constexpr form_question lsdyna_tropic_form_question{
    .prompt = " ORTHO or ANISO:",
    .after_heading = true,
    .answers = {{
        {"ortho", 1, {}},
        {"aniso", 2, {preset_header(7, 1002)}},
    }},
    .error = " error - illegal tropic type",
};

// The material axes triples share words 53 to 55 and 61 to 63; beta shares
// word 61 with the first component of d. The 21 anisotropic constants of
// cmat fill words 21 to 41 over the orthotropic words.
constexpr auto lsdyna_orthotropic_elastic_rows =
    joined(orthotropic_elastic_rows, axis_v_rows(spelling_order::swapped), axis_a_rows(spelling_order::swapped),
           std::to_array<parameter_row>({
               value(keyword_set("d1", "p1"), " d1:", 61),
               value(keyword_set("d2", "p2"), " d2:", 62),
               value(keyword_set("d3", "p3"), " d3:", 63),
               repeated_values("cmat", " next anisotropic constant:", 21, 21).first_header(7, 1002),
               value("beta", " Angle offset of material axis:", 61),
           }));

constexpr parameter_table lsdyna_orthotropic_elastic_table{
    .heading = "material type # 2  (Orthotropic Elastic)",
    .question = &lsdyna_tropic_form_question,
    .rows = lsdyna_orthotropic_elastic_rows,
};

constexpr parameter_row lsdyna_viscoelastic_rows[] = {
    value("k", " Bulk modulus:", 21),
    value(keyword_set("go", "g0"), " Short-time shear modulus:", 29),
    value("gi", " Long-time shear modulus:", 37),
    value("beta", " Decay constant:", 45),
    value("mflag", " Model formulation:", 53),
};

constexpr parameter_table lsdyna_viscoelastic_table{
    .heading = "material type # 6  (Viscoelastic)",
    .rows = lsdyna_viscoelastic_rows,
};

constexpr parameter_row lsdyna_blatz_ko_rubber_rows[] = {
    value("g", " Shear modulus:", 21),
};

constexpr parameter_table lsdyna_blatz_ko_rubber_table{
    .heading = "material type # 7 (Blatz - Ko Hyperelastic Rubber)",
    .rows = lsdyna_blatz_ko_rubber_rows,
};


constexpr parameter_table lsdyna_thermal_orthotropic_table{
    .heading = "material type # 21 (Thermal Orthotropic Elastic)",
    .rows = thermal_orthotropic_rows,
};

// Modes of type 27, chosen by m1 and m2 and applied at ";"; the last given
// wins, and no mode (0) changes nothing.
constexpr int lsdyna_rubber_constants_given = 1;  // m1: the constants A and B describe the rubber
constexpr int lsdyna_rubber_specimen_given = 2;   // m2: the specimen data describe it

// The action at ";" of type 27: the data the chosen mode does not use
// become 0 (mode 1 the specimen data, mode 2 the constants A and B).
void lsdyna_clear_unused_rubber_data(material_reader_context& ctx, const reader_state& state) {
  run::material_record_view record = material_record(ctx);
  if (state.mode == lsdyna_rubber_constants_given) {
    for (int w : {29, 30, 31}) record.set_real(w, 0.0f);
  } else if (state.mode == lsdyna_rubber_specimen_given) {
    for (int w : {21, 22}) record.set_real(w, 0.0f);
  }
}

constexpr parameter_row lsdyna_mooney_rivlin_rubber_rows[] = {
    value("a", " A:", 21),
    value("b", " B:", 22),
    value("pr", " Poissons ratio:", 23),
    value("sgl", " sgl:", 29),
    value("sw", " sw:", 30),
    value("st", " st:", 31),
    value("lcid", " lcid:", 32),
    mode_mark("m1", lsdyna_rubber_constants_given),
    mode_mark("m2", lsdyna_rubber_specimen_given),
};

constexpr parameter_table lsdyna_mooney_rivlin_rubber_table{
    .heading = "material type # 27 (Compressible Mooney-Rivlin Hyperelastic Rubber)",
    .rows = lsdyna_mooney_rivlin_rubber_rows,
    .at_end = lsdyna_clear_unused_rubber_data,
};

constexpr material_type_entry lsdyna_elastic_type_entries[] = {
    {1, &lsdyna_elastic_table},
    {2, &lsdyna_orthotropic_elastic_table},
    {6, &lsdyna_viscoelastic_table},
    {7, &lsdyna_blatz_ko_rubber_table},
    {21, &lsdyna_thermal_orthotropic_table},
    {27, &lsdyna_mooney_rivlin_rubber_table},
};

}  // namespace

std::span<const material_type_entry> lsdyna_elastic_types() { return lsdyna_elastic_type_entries; }

}  // namespace hf::solver
