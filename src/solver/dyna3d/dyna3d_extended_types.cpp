// DYNA3D material types 18 to 35 (type 29 does not exist): power-law and
// rate-dependent plasticity, the rigid body, thermal orthotropic solids,
// the fibre composite and the laminate, piecewise linear plasticity, the cap
// model, honeycomb, rubbers, resultant and shell plasticity, Ramberg-Osgood,
// anisotropic plasticity and the forming limit model. The composite and the
// laminate keep their angles in ws_slot::material_extra; the laminate keeps
// its lamina properties in its block of ws_slot::lamina_blocks.
#include <algorithm>
#include <array>
#include <bit>

#include "run/input/list_readers.h"
#include "solver/dyna3d/dyna3d_material_types.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

constexpr int dyna3d_angle_capacity = 400;
constexpr int dyna3d_lamina_points = 48;
constexpr int dyna3d_lamina_count_word = 20;  // the largest lamina list so far

// ea | eb | ... | t  v1 v2 ... ;
//
// List k of the laminate's block (48 values, one a temperature point) goes
// straight into block words 48 (k - 1) + 1 on; record word 20 keeps the
// largest count. Any list status but a clean end ends the reader after what
// was stored.
row_outcome read_dyna3d_lamina_list(material_reader_context& ctx, const parameter_row& row, reader_state&) {
  std::array<float, dyna3d_lamina_points> points{};
  int32_t count = 0;
  const int status = run::read_list(ctx.rc.io, row.lists[0].name, points, count);
  count = std::clamp<int32_t>(count, 0, dyna3d_lamina_points);
  const int64_t first = int64_t{ctx.lamina_block_start} + int64_t{dyna3d_lamina_points} * (row.lists[0].first_word - 1);
  const std::span<int32_t> block = ctx.rc.ws.array(run::ws_slot::lamina_blocks);
  for (int32_t i = 0; i < count; ++i) {
    const int64_t at = first + i;  // from 0
    if (at >= 0 && at < static_cast<int64_t>(block.size())) {
      block[static_cast<std::size_t>(at)] = std::bit_cast<int32_t>(points[static_cast<std::size_t>(i)]);
    }
  }
  if (status != run::list_ok) return row_outcome::end_reader;
  run::material_record_view record = material_record(ctx);
  record.set_real(dyna3d_lamina_count_word, std::max(record.real(dyna3d_lamina_count_word), static_cast<float>(count)));
  return row_outcome::next_keyword;
}

constexpr parameter_row dyna3d_lamina(std::string_view keyword, std::string_view name, int list_number) {
  parameter_row r = handled(keyword, read_dyna3d_lamina_list);
  r.lists[0] = {name, static_cast<int16_t>(list_number), dyna3d_lamina_points};
  return r;
}

constexpr parameter_row dyna3d_type_18_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 22),
    value("k", " Yield stress coefficient:", 23),
    value("n", " Strain hardening exponent:", 24),
};

constexpr parameter_row dyna3d_type_19_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 22),
    value("lcs0", " Yield stress load curve number:", 23),
    value("etan", " Tangent modulus:", 24),
    value("lce", " Youngs modulus load curve number:", 25),
    value("lcet", " Tangent modulus load curve number:", 26),
    value("lcfs", " Effective stress at failure load curve number:", 27),
    value("tss", " Time step size for automatic element deletion:", 28),
};

constexpr parameter_row dyna3d_type_20_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    prompted_values(keyword_set("rbv"),
                    {" load curve number:", " amplitude:", " x-component of velocity:", " y-component of velocity:",
                     " z-component of velocity:"},
                    {121, 122, 123, 124, 125}),
};

constexpr parameter_row dyna3d_type_21_rows[] = {
    value("ea", " Ea:", 21),         value("eb", " Eb:", 22),         value("ec", " Ec:", 23),
    value("prba", " prba:", 29),     value("prca", " prca:", 30),     value("prcb", " prcb:", 31),
    value("alpa", " alpha-a:", 32),  value("alpb", " alpha-b:", 33),  value("alpc", " alpha-c:", 34),
    value("gab", " Gab:", 37),       value("gbc", " Gbc:", 38),       value("gca", " Gca:", 39),
    value("aopt", " material axis option:", 45),
    value("xp", " xp:", 53),         value("yp", " yp:", 54),         value("zp", " zp:", 55),
    value("ax", " ax:", 53),         value("ay", " ay:", 54),         value("az", " az:", 55),
    value("vx", " vx:", 53),         value("vy", " vy:", 54),         value("vz", " vz:", 55),
    value("dx", " dx:", 61),         value("dy", " dy:", 62),         value("dz", " dz:", 63),
    value("beta", " material angle:", 61),
};

constexpr parameter_row dyna3d_type_22_rows[] = {
    value("ea", " Ea-longitudinal direction:", 21),
    value("eb", " Eb-transverse direction:", 22),
    value("ec", " Ec-normal direction:", 23),
    value("k", " bulk modulus of failed material:", 24),
    value("sn", " Normal tensile strength:", 25),
    value("sbc", " Tranverse shear strength:", 26),
    value("sca", " Tranverse shear strength:", 27),
    value("prba", " prba:", 29),     value("prca", " prca:", 30),     value("prcb", " prcb:", 31),
    value("gab", " Gab:", 37),       value("gbc", " Gbc:", 38),       value("gca", " Gca:", 39),
    value("aopt", " material axes option:", 45),
    value("axes", " Material axes change:", 46),
    value("xp", " xp:", 53),         value("yp", " yp:", 54),         value("zp", " zp:", 55),
    value("ax", " ax:", 53),         value("ay", " ay:", 54),         value("az", " az:", 55),
    value("vx", " vx:", 53),         value("vy", " vy:", 54),         value("vz", " vz:", 55),
    value("dx", " dx:", 61),         value("dy", " dy:", 62),         value("dz", " dz:", 63),
    value("sc", " Shear strength on a-b plane:", 64),
    value("xt", " Longitudinal tensile strength along a-axis:", 65),
    value("yt", " Longitudinal tensile strength along b-axis:", 66),
    value("yc", " Transverse compressive strength:", 67),
    value("alpha", " Nonlinear shear stress parameter:", 68),
    laminate_angles(dyna3d_angle_capacity),
};

constexpr parameter_row dyna3d_type_23_rows[] = {
    dyna3d_lamina("ea", "ea", 1),     dyna3d_lamina("eb", "eb", 2),     dyna3d_lamina("ec", "ec", 3),
    dyna3d_lamina("vba", "vba", 4),   dyna3d_lamina("vca", "vca", 5),   dyna3d_lamina("vcb", "vcb", 6),
    dyna3d_lamina("aa", "aa", 7),     dyna3d_lamina("ab", "ab", 8),     dyna3d_lamina("ac", "ac", 9),
    dyna3d_lamina("gab", "gab", 10),  dyna3d_lamina("gbc", "gbc", 11),  dyna3d_lamina("gca", "gca", 12),
    dyna3d_lamina("t", "temperature:", 13),
    value("aopt", " material axes option:", 45),
    value("xp", " xp:", 53),         value("yp", " yp:", 54),         value("zp", " zp:", 55),
    value(keyword_set("a1", "ax"), " a1:", 53),
    value(keyword_set("a2", "ay"), " a2:", 54),
    value(keyword_set("a3", "az"), " a3:", 55),
    value(keyword_set("v1", "vx"), " v1:", 53),
    value(keyword_set("v2", "vy"), " v2:", 54),
    value(keyword_set("v3", "vz"), " v3:", 55),
    value(keyword_set("d1", "dx"), " d1:", 61),
    value(keyword_set("d2", "dy"), " d2:", 62),
    value(keyword_set("d3", "dz"), " d3:", 63),
    laminate_angles(dyna3d_angle_capacity),
};

constexpr parameter_row dyna3d_type_24_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("et", " tangent modulus:", 45),
    value("efp", " plastic strain at failure:", 46),
    value("dtcrit", " time step size:", 47),
    value("lc", " yield stress scale load curve:", 48),
    list("eps", "effective plastic strain", 53, 8),
    list("es", "yield stress", 61, 8),
};

constexpr parameter_row dyna3d_type_25_rows[] = {
    value("k", " Initial bulk modulus, K:", 21),
    value("g", " Initial shear modulus, G:", 22),
    value("alpha", " Failure envelope parameters, alpha:", 29),
    value("theta", " Failure envelope linear coefficient, theta:", 30),
    value("gamma", " Failure envelope exponential coefficient, gamma:", 31),
    value("beta", " Failure envelope exponent, beta:", 32),
    value("r", " Cap surface axis ratio, R:", 33),
    value("d", " Hardening law exponent, D:", 37),
    value("w", " Hardening law coefficient, W:", 38),
    value("x0", " Hardening law parameter, X0:", 39),
    value("cbar", " Kinematic hardening coefficient, cbar:", 40),
    value("n", " Kinematic hardening parameter, N:", 41),
    value("nplot", " Plot data base flag:", 45),
    value("ltype", " Formulation flag:", 53),
    value("ivec", " Vectorization flag:", 54),
    value("t", " tension cutoff:", 61),
};

constexpr parameter_row dyna3d_type_26_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 22),
    value("sigy", " compacted yield stress:", 23),
    value("sigaa", " sig-aa vs rel. vol. load curve:", 24),
    value("sigbb", " sig-bb vs rel. vol. load curve:", 25),
    value("sigcc", " sig-cc vs rel. vol. load curve:", 26),
    value("ssrv", " shear stress vs rel. vol. load curve:", 27),
    value("crv", " compacted rel. vol.:", 28),
    value("ea", " Initial elastic modulus Ea:", 29),
    value("eb", " Initial elastic modulus Eb:", 30),
    value("ec", " Initial elastic modulus Ec:", 31),
    value("gab", " Initial elastic shear modulus Gab:", 32),
    value("gbc", " Initial elastic shear modulus Gbc:", 33),
    value("gca", " Initial elastic shear modulus Gca:", 34),
};

constexpr parameter_row dyna3d_type_27_rows[] = {
    value("a", " A:", 21),
    value("b", " B:", 22),
    value("pr", " Poissons ratio:", 23),
};

// Types 28 and 30: the same four words.
constexpr parameter_row dyna3d_type_28_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("etan", " hardening modulus:", 45),
};
constexpr parameter_row dyna3d_type_30_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("etan", " Tangent modulus:", 45),
};

constexpr parameter_row dyna3d_type_31_rows[] = {
    value("g001", " g001:", 21),  value("g010", " g010:", 22),  value("g020", " g020:", 23),
    value("g100", " g100:", 24),  value("g101", " g101:", 25),  value("g110", " g110:", 29),
    value("g200", " g200:", 30),  value("g210", " g210:", 31),  value("g300", " g300:", 32),
    value("g400", " g400:", 33),
    value("ilimit", " Strain limit option:", 37),
    value("stmx", " maximum strain:", 45),
    value("stmn", " minimum strain:", 46),
};

constexpr parameter_row dyna3d_type_32_rows[] = {
    value("gammay", " Reference shear strain:", 21),
    value("tauy", " Reference shear stress:", 29),
    value("alpha", " Stress coefficient:", 37),
    value("r", " Stress expnent:", 45),
    value("k", " Bulk modulus:", 53),
};

constexpr parameter_row dyna3d_type_33_rows[] = {
    value("ea", " Elastic modulus, Ea:", 21),
    value("eb", " Elastic modulus, Eb:", 22),
    value("ec", " Elastic modulus, Ec:", 23),
    value("r", " Anisotropic coefficient, R:", 24),
    value("acp", " Anisotropic coefficient, P:", 25),
    value("qbc", " Anisotropic coefficient, Qbc:", 26),
    value("qab", " Anisotropic coefficient, Qab:", 27),
    value("qac", " Anisotropic coefficient, Qac:", 28),
    value("prba", " Poissons ratio, vba:", 29),
    value("prca", " Poissons ratio, vca:", 30),
    value("prcb", " Poissons ratio, vcb:", 31),
    value("aopt", " Material axes option:", 32),
    value("sigya", " Yeld stress:", 37),
    value("beta", " Material angle:", 38),
    value("xp", " xp:", 39),  value("yp", " yp:", 40),  value("zp", " zp:", 41),
    value("ax", " ax:", 39),  value("ay", " ay:", 40),  value("az", " az:", 41),
    value("dx", " dx:", 42),  value("dy", " dy:", 43),  value("dz", " dz:", 44),
    value("vx", " vx:", 42),  value("vy", " vy:", 43),  value("vz", " vz:", 44),
    value("eap", " Hardening modulus:", 45),
    value("gbc", " Shear modulus, Gbc:", 46),
    value("gab", " Shear modulus, Gab:", 47),
    value("gac", " Shear modulus, Gac:", 48),
    value("npss", " Number of plasticity substeps:", 51).integer(),
    list("epsap", "plastic strain", 53, 8),
    list("sigmaya", "yield stress", 61, 8),
};

constexpr parameter_row dyna3d_type_34_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("etan", " Tangent modulus:", 45),
    value("r", " Anisotropic parameter:", 53),
};

constexpr parameter_row dyna3d_type_35_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("ifld", " Failure option:", 22),
    value("pr", " Poissons ratio:", 29),
    value("lclh", " Left side load curve:", 30),
    value("lcrh", " Right side load curve:", 31),
    value("lcpx", " Pressure dependence load curve:", 32),
    value("lcedf", " Rate dependence load curve:", 33),
    value("lcedm", " Yield stress load curve:", 34),
    value("sigy", " yield stress:", 37),
    value("scldev", " Failure scale factor:", 38),
    value("etan", " Tangent modulus:", 45),
    value("beta", " Hardening parameter:", 46),
    list("ep", "plastic strain", 53, 8),
    list("sigmay", "yield stress", 61, 8),
};

constexpr preset dyna3d_angle_presets[] = {preset_real(run::material_extra_position_word, -1.0f)};

constexpr parameter_table dyna3d_type_table(std::string_view heading, std::span<const parameter_row> rows) {
  parameter_table t;
  t.heading = heading;
  t.rows = rows;
  return t;
}

constexpr parameter_table dyna3d_angle_table(std::string_view heading, std::span<const parameter_row> rows,
                                             bool lamina_block) {
  parameter_table t = dyna3d_type_table(heading, rows);
  t.presets = dyna3d_angle_presets;
  t.reserves_lamina_block = lamina_block;
  return t;
}

struct dyna3d_type_entry {
  int32_t type;
  parameter_table table;
};

constexpr dyna3d_type_entry dyna3d_extended_tables[] = {
    {18, dyna3d_type_table("material type # 18 (Power  Law Isotropic Elastic-Plastic)", dyna3d_type_18_rows)},
    {19, dyna3d_type_table("material type # 19 (Strain Rate Dependent Isotropic Plasticity)", dyna3d_type_19_rows)},
    {20, dyna3d_type_table("material type # 20 (Rigid)", dyna3d_type_20_rows)},
    {21, dyna3d_type_table("material type # 21 (Thermal Orthotropic Elastic)", dyna3d_type_21_rows)},
    {22, dyna3d_angle_table("material type # 22 (Fiber Composite with Damage)", dyna3d_type_22_rows, false)},
    {23, dyna3d_angle_table("material type # 23 (Thermal Orthotropic Elastic Laminate)", dyna3d_type_23_rows, true)},
    {24, dyna3d_type_table("material type # 24 (Piecewise Linear Isotropic Plasticity)", dyna3d_type_24_rows)},
    {25, dyna3d_type_table("material type # 25 (Invicid Two Invariant Geologic Cap Model)", dyna3d_type_25_rows)},
    {26, dyna3d_type_table("material type # 26 (Metaic HoneyComb)", dyna3d_type_26_rows)},
    {27, dyna3d_type_table("material type # 27 (CompressibleMooney-Rivlin Hyperelastic Rubber)", dyna3d_type_27_rows)},
    {28, dyna3d_type_table("material type # 28 (Resultant Plasticity)", dyna3d_type_28_rows)},
    {30, dyna3d_type_table("material type # 30 (Closed-Form Update Elastic-Plastic for Shells)", dyna3d_type_30_rows)},
    {31, dyna3d_type_table("material type # 31 (Frazer-Nash Hyperelastic Rubber Model)", dyna3d_type_31_rows)},
    {32, dyna3d_type_table("material type # 32 (Ramberg-Osgood Elastic-Plastic)", dyna3d_type_32_rows)},
    {33, dyna3d_type_table("material type # 33 (General Anisotropic Elastic-Plastic)", dyna3d_type_33_rows)},
    {34, dyna3d_type_table("material type # 34 (Normal Anisotropic Elastic-Plastic for Shells)", dyna3d_type_34_rows)},
    {35, dyna3d_type_table("material type # 35 (Elastic-Plastic with Forming Limit Diagram)", dyna3d_type_35_rows)},
};

}  // namespace

const parameter_table* find_dyna3d_extended_type(int32_t type) {
  for (const dyna3d_type_entry& e : dyna3d_extended_tables) {
    if (e.type == type) return &e.table;
  }
  return nullptr;
}

}  // namespace hf::solver
