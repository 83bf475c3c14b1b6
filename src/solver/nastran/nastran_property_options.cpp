// The element-property and ply options of the NASTRAN materials: the keywords
// every material type hands on, which fill the property-card words of the
// record and the ply lists of the command.
//
// Property words (REAL; integers as REAL):
//   100 property kind: 1 psolid 2 pshell 3 pshear 4 pbeam 5 pcomp
//   101 in   102 stress   103 isop   104 fctn   105 t   106 mid2   107 t3
//   108 mid3   109 tst   110 nsm   111 z1   112 z2   113 mid4   114 f1
//   115 f2   116 mid1 (the material's own number for pshell and pcomp)
//   117 start of the ply block in ws_slot::material_extra
//   118 pczo   119 pcsb   120 pcft (0-3)   121 pctref   122 pcge
//   123 pclam (0, 1)   124 pc1ang   125-127 row 3 and 128-130 row 1 of the
//   rotation of "cordm"   131 sout
#include <algorithm>
#include <array>

#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "solver/nastran/nastran_material_state.h"

namespace hf::solver {
namespace {

nastran_material_context& nastran_context_of(property_context& ctx) {
  return static_cast<nastran_material_context&>(ctx);  // the NASTRAN rows run only with their own context
}

// cordm  transformation ;
property_outcome read_nastran_coordinate_rotation(property_context& ctx, const property_row&) {
  std::array<float, 9> r{};
  std::array<float, 3> t{};
  if (!read_nastran_transformation(nastran_context_of(ctx), r, t)) return property_outcome::refused;
  for (int j = 0; j < 3; ++j) {
    set_record_real(ctx, 125 + j, r[static_cast<std::size_t>(3 * j + 2)]);  // R(3, j)
    set_record_real(ctx, 128 + j, r[static_cast<std::size_t>(3 * j)]);      // R(1, j)
  }
  return property_outcome::done;
}

// mapp  k: which role of a shell property this material plays.
property_outcome read_nastran_application(property_context& ctx, const property_row&) {
  float real = 0;
  int32_t k = 0;
  if (run::read_number(ctx.rc.io, " application of this material (1,2,3, or 4):", real, k) != 0) {
    return property_outcome::abandoned;
  }
  const float n = static_cast<float>(nastran_context_of(ctx).material_number);
  constexpr std::array<int, 5> words = {116, 116, 106, 108, 113};
  if (k < 0 || k > 4) {
    run::report_input_error(ctx.rc.io, " error - illegal shell material application");
    return property_outcome::refused;
  }
  set_record_real(ctx, words[static_cast<std::size_t>(k)], k == 0 ? 0.0f : n);
  return property_outcome::done;
}

// An integer in [low, high] (row.first_word's range in row.capacity) into
// handler_word, else the row's message.
property_outcome read_nastran_ranged_integer(property_context& ctx, const property_row& row) {
  float real = 0;
  int32_t v = 0;
  if (run::read_number(ctx.rc.io, row.prompts[0], real, v) != 0) return property_outcome::abandoned;
  if (v < 0 || v > row.capacity) {
    run::report_input_error(ctx.rc.io, row.check.head);
    return property_outcome::refused;
  }
  set_record_real(ctx, row.handler_word, static_cast<float>(v));
  return property_outcome::done;
}

constexpr property_row nastran_ranged(std::string_view keyword, std::span<const std::string_view> prompt, int w,
                                      int high, std::string_view message) {
  property_row r = property_handled(keyword, read_nastran_ranged_integer, w, prompt);
  r.capacity = static_cast<int16_t>(high);
  r.check.head = message;
  return r;
}

// The ply lists: reals into the angles or thicknesses; integers (with
// ranges) into the materials or output flags, whose status becomes the flag.
property_outcome read_nastran_ply_list(property_context& base, const property_row& row) {
  nastran_material_context& ctx = nastran_context_of(base);
  nastran_ply_lists& p = ctx.plies;
  switch (row.handler_word) {
    case 1: (void)run::read_list(ctx.rc.io, row.list_name, p.angles, p.angle_count); break;
    case 2: (void)run::read_list(ctx.rc.io, row.list_name, p.thicknesses, p.thickness_count); break;
    case 3: ctx.illegal_option_flag = run::read_keyword_list(ctx.rc.io, row.list_name, p.materials, p.material_count); break;
    default:
      ctx.illegal_option_flag = run::read_keyword_list(ctx.rc.io, row.list_name, p.output_flags, p.output_flag_count);
      break;
  }
  return property_outcome::done;
}

constexpr property_row nastran_ply_list(std::string_view keyword, std::string_view name, int which) {
  property_row r = property_handled(keyword, read_nastran_ply_list, which);
  r.list_name = name;
  return r;
}

template <std::size_t n>
using np_prompts = std::array<std::string_view, n>;
template <std::size_t n>
using np_words = std::array<int16_t, n>;

constexpr np_prompts<1> np_in{" Integration Network:"}, np_stress{" Stress Output Location:"};
constexpr np_prompts<1> np_isop{" Integration Scheme:"}, np_fctn{" Element Flag:"};
constexpr np_prompts<1> np_mid1{" Membrane Material Number:"}, np_t{" Default Membrane Thickness:"};
constexpr np_prompts<1> np_mid2{" Bending Material Number:"}, np_t3{" Bending Stiffness:"};
constexpr np_prompts<1> np_mid3{" Transverse Shear Material Number:"}, np_tst{" Transverse Shear T/Membrane T:"};
constexpr np_prompts<1> np_nsm{" Nonstructural Mass/Area:"}, np_z1{" First Fiber Distance:"};
constexpr np_prompts<1> np_z2{" Second Fiber Distance:"}, np_mid4{" Membrane-Bending Coupling Material:"};
constexpr np_prompts<1> np_f1{" 1st Effectiveness Factor:"}, np_f2{" 2nd Effectiveness Factor:"};
constexpr np_prompts<1> np_pczo{" Distance:"}, np_pcsb{" shear stress:"}, np_pcft{" Failure theory:"};
constexpr np_prompts<1> np_pctref{" Refence temperature:"}, np_pcge{" Damping coefficient:"};
constexpr np_prompts<1> np_pclam{" lamination option:"}, np_pc1ang{" orientation angle:"};
constexpr np_prompts<1> np_sout{" stress/strain output, 0 - no, 1 - yes:"};
constexpr np_words<1> nw101{101}, nw102{102}, nw103{103}, nw104{104}, nw105{105}, nw106{106}, nw107{107};
constexpr np_words<1> nw108{108}, nw109{109}, nw110{110}, nw111{111}, nw112{112}, nw113{113}, nw114{114};
constexpr np_words<1> nw115{115}, nw116{116}, nw118{118}, nw119{119}, nw121{121}, nw122{122}, nw124{124};
constexpr np_words<1> nw131{131};

constexpr std::array nastran_property_rows = {
    property_constant("psolid", 100, 1.0f),
    property_constant("pshell", 100, 2.0f),
    property_constant("pshear", 100, 3.0f),
    property_constant("pbeam", 100, 4.0f),
    property_constant("pcomp", 100, 5.0f),
    property_handled("cordm", read_nastran_coordinate_rotation),
    property_values("in", np_in, nw101),
    property_values("stress", np_stress, nw102),
    property_values("isop", np_isop, nw103),
    property_values("fctn", np_fctn, nw104),
    nastran_ply_list("pcbeta", "ply material angle", 1),
    nastran_ply_list("pcthck", "ply thickness", 2),
    nastran_ply_list("pcmat", "ply material number", 3),
    nastran_ply_list("pcsout", "ply tress/strain output", 4),
    property_handled("mapp", read_nastran_application),
    property_values("mid1", np_mid1, nw116).as_integers(),
    property_values("t", np_t, nw105),
    property_values("mid2", np_mid2, nw106).as_integers(),
    property_values("t3", np_t3, nw107),
    property_values("mid3", np_mid3, nw108).as_integers(),
    property_values("tst", np_tst, nw109),
    property_values("nsm", np_nsm, nw110),
    property_values("z1", np_z1, nw111),
    property_values("z2", np_z2, nw112),
    property_values("mid4", np_mid4, nw113).as_integers(),
    property_values("f1", np_f1, nw114),
    property_values("f2", np_f2, nw115),
    property_values("pczo", np_pczo, nw118),
    property_values("pcsb", np_pcsb, nw119),
    nastran_ranged("pcft", np_pcft, 120, 3, " error - illegal failure theory option"),
    property_values("pctref", np_pctref, nw121),
    property_values("pcge", np_pcge, nw122),
    nastran_ranged("pclam", np_pclam, 123, 1, " error - illegal symmetric lamination option"),
    property_values("pc1ang", np_pc1ang, nw124),
    property_values("sout", np_sout, nw131),
};

// Entry k of a list of count entries (count 0: the entry 0); beyond the
// count the last entry repeats.
template <typename T>
float ply_entry(const std::array<T, nastran_max_plies>& list, int32_t count, int32_t k) {
  if (count <= 0) return 0.0f;
  return static_cast<float>(list[static_cast<std::size_t>(std::min(k, count - 1))]);
}

}  // namespace

void read_nastran_property_option(nastran_material_context& ctx, const std::string& keyword) {
  ctx.illegal_option_flag = 0;
  const property_row* row = find_property_row(nastran_property_rows, keyword);
  if (row == nullptr) {
    ctx.illegal_option_flag = 1;
    return;
  }
  if (run_property_row(ctx, *row) == property_outcome::refused) ctx.illegal_option_flag = 1;
}

std::vector<float> nastran_ply_block(const nastran_ply_lists& p) {
  const int32_t plies = std::max({p.material_count, p.angle_count, p.thickness_count, p.output_flag_count});
  std::vector<float> block;
  block.reserve(static_cast<std::size_t>(4 * std::max(plies, 0)));
  for (int32_t k = 0; k < plies; ++k) {
    block.push_back(ply_entry(p.materials, p.material_count, k));
    block.push_back(ply_entry(p.angles, p.angle_count, k));
    block.push_back(ply_entry(p.thicknesses, p.thickness_count, k));
    block.push_back(ply_entry(p.output_flags, p.output_flag_count, k));
  }
  return block;
}

bool read_nastran_transformation(nastran_material_context& ctx, std::array<float, 9>& r, std::array<float, 3>& t) {
  r = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  t = {};
  return ctx.services != nullptr && ctx.services->read_transformation &&
         ctx.services->read_transformation(ctx.rc.io, r, t);
}

}  // namespace hf::solver
