// Beam section options: the rows of every option list of bsd (generic and
// LS-DYNA, ABAQUS, ANSYS, NASTRAN, MARC), the lists' prompts and ends, and
// the reader of the rows that take plain values. A keyword is spelled once,
// in its row; a row serves every list named in its list set.
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "solver/model/beam_section_command.h"

namespace hf::solver {
namespace {

using L = section_list;
namespace w = section_words;
namespace cb = curve_block;
namespace sw = station_word;

// ---- Row builders ----------------------------------------------------------

constexpr option_row one(std::string_view kw, list_set lists, std::string_view prompt, int16_t word) {
  // With one prompt and one word, the loop in read_row_values asks once and stores once, so ldp
  // puts its number in w::longitudinal_displacement. Members not named here keep the defaults of
  // option_row until a modifier such as integer or of_station changes them.
  return {.keyword = kw, .lists = lists, .prompts = {prompt}, .prompt_count = 1, .words = {word}, .word_count = 1};
}
// One value into the words of both ends.
constexpr option_row both(std::string_view kw, list_set lists, std::string_view prompt, int16_t w1, int16_t w2) {
  // The second word is reached because read_row_values steps through words by prompt_count, which
  // is 1 here: the answer goes to words[0] and then to words[1]. Giving sthi 0.5 sets thickness_y1
  // and thickness_y2 to 0.5 and replaces what an earlier sthi1 or sthi2 stored.
  return {.keyword = kw, .lists = lists, .prompts = {prompt}, .prompt_count = 1, .words = {w1, w2}, .word_count = 2};
}
// Two questions, each with its own word: the step is 2, so the first answer goes to w1 alone and
// the second to w2 alone. The order of the prompts must match the order of the words, since
// position is all that ties them together.
constexpr option_row two(std::string_view kw, list_set lists, std::string_view p1, std::string_view p2, int16_t w1,
                         int16_t w2) {
  return {.keyword = kw, .lists = lists, .prompts = {p1, p2}, .prompt_count = 2, .words = {w1, w2}, .word_count = 2};
}
// Four questions for four separate words, used where the two ends of the beam get their own y and
// z. Compare spread, which fills the same four words from two answers.
constexpr option_row four(std::string_view kw, list_set lists, std::array<std::string_view, 4> prompts,
                          std::array<int16_t, 4> words) {
  return {.keyword = kw, .lists = lists, .prompts = prompts, .prompt_count = 4, .words = words, .word_count = 4};
}
// Two values each into the words of both ends: y to w1 and w3, z to w2 and w4.
constexpr option_row spread(std::string_view kw, list_set lists, std::string_view p1, std::string_view p2,
                            std::array<int16_t, 4> words) {
  // The words must come in the order y1, z1, y2, z2. With a step of 2, answer 0 goes to words 0
  // and 2 and answer 1 to words 1 and 3; listing both y words first would mix y with z. The word
  // count has to stay a multiple of the prompt count for both ends to be filled.
  return {.keyword = kw, .lists = lists, .prompts = {p1, p2}, .prompt_count = 2, .words = words, .word_count = 4};
}
// X1 or X2 of a pair: its own end, and the other while that is undefined.
constexpr option_row pair(std::string_view kw, list_set lists, std::string_view prompt, int16_t own, int16_t other) {
  // The order matters: read_row_values stores into words[0] without a condition and tests words[1]
  // for the undefined real. Swapping the two would make area1 overwrite the last end and treat its
  // own end as the optional one.
  return {.keyword = kw, .shape = row_shape::pair_end, .lists = lists, .prompts = {prompt}, .prompt_count = 1,
          .words = {own, other}, .word_count = 2};
}
// A list of entries: prompts of one entry, the block offsets of its values.
constexpr option_row points(std::string_view kw, list_set lists, std::array<std::string_view, 4> prompts,
                            uint8_t prompt_count, std::array<int16_t, 4> offsets, uint8_t offset_count) {
  // Here words holds offsets inside an entry of the curve block, not section words. Such a row
  // must be handled by its shape before read_row_values is reached, whose general loop would take
  // an offset for a section word number. One prompt with two offsets, as in cssth of ban24, means
  // one thickness for both the first and last value of an entry.
  return {.keyword = kw, .shape = row_shape::point_list, .lists = lists, .prompts = prompts,
          .prompt_count = prompt_count, .words = offsets, .word_count = offset_count};
}
// The flag is an index into cmd.edit.releases, 0 to 11 in the table: dx1 to rz1 take 0 to 5 and
// dx2 to rz2 take 6 to 11. There is no prompt, because the keyword by itself sets the release.
constexpr option_row release(std::string_view kw, list_set lists, int16_t flag) {
  return {.keyword = kw, .shape = row_shape::release, .lists = lists, .words = {flag}, .word_count = 1};
}
// A family row asks nothing. Its words carry the type code to give the section and the option list
// to go on with, so they are neither section words nor offsets, and the caller has to look at the
// shape before reading them. Both numbers are narrowed to int16_t by a cast, which would give no
// warning if a code grew past 32767.
constexpr option_row family(std::string_view kw, section_type_code code, section_list list) {
  return {.keyword = kw, .shape = row_shape::family, .lists = list_bit(L::main),
          .words = {static_cast<int16_t>(code), static_cast<int16_t>(list)}, .word_count = 2};
}
// For rows whose work is chosen by shape alone, so no words are given. The prompt of the lsd row
// has the same text as the literal that read_lsdyna_questions asks with; a change of wording has
// to be made in both places.
constexpr option_row special(std::string_view kw, row_shape shape, list_set lists, std::string_view prompt) {
  return {.keyword = kw, .shape = shape, .lists = lists, .prompts = {prompt}, .prompt_count = 1};
}

// The modifiers take the row by value, change one member of the copy and return that copy through
// the comma operator, so they can wrap a builder inside the constexpr table. The rule is a single
// member: of integer, thickness and doubled the outermost would win, while target and
// sets_point_count are separate members and combine with a rule.
constexpr option_row integer(option_row r) { return r.rule = value_rule::integer, r; }
// Makes read_value refuse a number below zero before it is stored; zero passes.
constexpr option_row thickness(option_row r) { return r.rule = value_rule::thickness, r; }
// For a word that holds a diameter while the user is asked for a radius: an elbow radius of 2.5 is
// stored as an outside_diameter of 5.0.
constexpr option_row doubled(option_row r) { return r.rule = value_rule::doubled, r; }
// Turns the row's words into indexes of the station being edited. The row then needs a
// station_edit when it is read, because store drops the value if the pointer is null.
constexpr option_row of_station(option_row r) { return r.target = section_word_target::station, r; }
// Carried by both cscrv rows and by no other point list, so the curve's coordinates are what sets
// the number of points; thicknesses, lengths, areas and materials leave the flag at its default.
constexpr option_row counted(option_row r) { return r.sets_point_count = true, r; }

// ---- List sets -------------------------------------------------------------

constexpr list_set generic = lists_of(L::main, L::lsdyna);
// The set behind trss and abtemp, the two options that all these shapes share. A new ABAQUS shape
// has to be added here as well as to the enumeration, or find_option_row will not find either
// keyword in its list.
constexpr list_set abaqus_all =
    lists_of(L::abaqus_pipe, L::abaqus_box, L::abaqus_circle, L::abaqus_i_beam, L::abaqus_rectangle,
             L::abaqus_hexagon, L::abaqus_elbow, L::abaqus_trapezoid, L::abaqus_l_section, L::abaqus_arbitrary);
// Used for the twelve release rows, and for mass with bna1 taken out. The bna1 beam gets its mass
// per length through the station list instead, where the mass row writes a station word.
constexpr list_set nastran_all = lists_of(L::bna1, L::bna2, L::bna3, L::bna4, L::bna5, L::bna6, L::bna7);
// These five lists share the curve, thickness, length, slope and division rows. The wall thickness
// and radius rows name marc14, marc25 and marc76 one by one, because marc13 and marc79 do not take
// them.
constexpr list_set marc_thin_walled = lists_of(L::marc13, L::marc14, L::marc25, L::marc76, L::marc79);
// The three beams given by area and inertias instead of a curve. The set is merged into the area,
// inertia and torsion lists below and also serves etsay and etsaz.
constexpr list_set marc_elastic = lists_of(L::marc31, L::marc52, L::marc98);
// Sections whose axial and bending properties are plain values.
constexpr list_set area_lists = lists_of(L::ban4, L::ban8, L::ban10, L::ban33, L::ban44, L::bna2, L::bna3,
                                         L::bna5, L::bna6) | marc_elastic;
// Narrower than area_lists: ban8, ban10, ban33 and bna6 take an area but neither iyy nor izz.
constexpr list_set inertia_lists = lists_of(L::ban4, L::ban44, L::bna2, L::bna3, L::bna5) | marc_elastic;
// The rod bna6 joins here because it takes a torsional moment though it has no bending inertias,
// so in its list area and ixx are found while iyy and izz are refused.
constexpr list_set torsion_lists = inertia_lists | list_bit(L::bna6);

// A keyword may stand in several rows as long as their list sets do not overlap, because
// find_option_row returns the first match and a second row for the same list would never be
// reached. For example, area is a section word in area_lists but a station word in the station
// list, and abcs1 has one row for each shape that uses it. The generic sthi1 and sthi2 are built
// with one, not pair, so giving one end leaves the other untouched.
constexpr option_row option_rows[] = {
    // Generic options: the main list and (but ldp) the LS-DYNA list.
    thickness(both("sthi", generic, " thickness in y-direction:", w::thickness_y1, w::thickness_y2)),
    thickness(one("sthi1", generic, " first thickness in y-direction:", w::thickness_y1)),
    thickness(one("sthi2", generic, " second thickness in y-direction:", w::thickness_y2)),
    thickness(both("tthi", generic, " thickness in z-direction:", w::thickness_z1, w::thickness_z2)),
    thickness(one("tthi1", generic, " first thickness in z-direction:", w::thickness_z1)),
    thickness(one("tthi2", generic, " second thickness in z-direction:", w::thickness_z2)),
    one("ldp", list_bit(L::main), " longitudinal displacement:", w::longitudinal_displacement),

    // The family keywords of the main list.
    special("lsd", row_shape::lsdyna, list_bit(L::main), " cross section type:"),
    special("cstype", row_shape::abaqus_shape, list_bit(L::main), " cross section type:"),
    family("ban4", section_type_code::ansys4, L::ban4),
    family("ban8", section_type_code::ansys8, L::ban8),
    family("ban10", section_type_code::ansys10, L::ban10),
    family("ban24", section_type_code::ansys24, L::ban24),
    family("ban33", section_type_code::ansys33, L::ban33),
    family("ban44", section_type_code::ansys44, L::ban44),
    family("bna1", section_type_code::nastran_beam, L::bna1),
    family("bna2", section_type_code::nastran_offset_rods, L::bna2),
    family("bna3", section_type_code::nastran_curved_beam, L::bna3),
    family("bna4", section_type_code::nastran_elbow, L::bna4),
    family("bna5", section_type_code::nastran_bar, L::bna5),
    family("bna6", section_type_code::nastran_rod, L::bna6),
    family("bna7", section_type_code::nastran_tube, L::bna7),
    family("marc13", section_type_code::marc13, L::marc13),
    family("marc14", section_type_code::marc14, L::marc14),
    family("marc25", section_type_code::marc25, L::marc25),
    family("marc76", section_type_code::marc76, L::marc76),
    family("marc79", section_type_code::marc79, L::marc79),
    family("marc31", section_type_code::marc31, L::marc31),
    family("marc52", section_type_code::marc52, L::marc52),
    family("marc98", section_type_code::marc98, L::marc98),

    // LS-DYNA option list.
    both("sref", list_bit(L::lsdyna), " s-reference location:", w::neutral_y1, w::neutral_y2),
    both("tref", list_bit(L::lsdyna), " t-reference location:", w::neutral_z1, w::neutral_z2),

    // Section properties shared by the ANSYS, NASTRAN and MARC elastic lists.
    both("area", area_lists, " cross sectional area:", w::area_1, w::area_2),
    both("ixx", torsion_lists, " Torsional Moment of inertia:", w::torsion_1, w::torsion_2),
    both("iyy", inertia_lists, " y-Moment of inertia:", w::inertia_y1, w::inertia_y2),
    both("izz", inertia_lists, " z-Moment of inertia:", w::inertia_z1, w::inertia_z2),
    // The curve of the ABAQUS arbitrary shape and the ANSYS thin-walled beam,
    // and of the offset rods and the MARC thin-walled beams.
    counted(points("cscrv", lists_of(L::abaqus_arbitrary, L::ban24),
                   {" next local y-coordinate:", " next local z-coordinate:"}, 2, {cb::y, cb::z}, 2)),
    counted(points("cscrv", list_bit(L::cross_section) | marc_thin_walled,
                   {" next y-coordinate:", " next z-coordinate:"}, 2, {cb::y, cb::z}, 2)),

    // ABAQUS shapes.
    one("abcs1", list_bit(L::abaqus_pipe), " radius:", w::radius),
    one("abcs2", list_bit(L::abaqus_pipe), " wall thickness:", w::wall_thickness),
    integer(one("nabip1", list_bit(L::abaqus_pipe), " number of integration points:", w::integration_1)),
    one("abcs1", list_bit(L::abaqus_box), " width of beam (y):", w::width),
    one("abcs2", list_bit(L::abaqus_box), " height of beam (z):", w::height),
    one("abcs3", list_bit(L::abaqus_box), " first wall thickness:", w::wall_thickness),
    one("abcs4", list_bit(L::abaqus_box), " second wall thickness:", w::wall_2),
    one("abcs5", list_bit(L::abaqus_box), " third wall thickness:", w::wall_3),
    one("abcs6", list_bit(L::abaqus_box), " fourth wall thickness:", w::wall_4),
    integer(one("nabip1", list_bit(L::abaqus_box), " number of integration points in height:", w::integration_1)),
    integer(one("nabip2", list_bit(L::abaqus_box), " number of integration points in width:", w::integration_2)),
    one("abcs1", list_bit(L::abaqus_circle), " radius:", w::radius),
    integer(one("nabip1", list_bit(L::abaqus_circle), " number of radial integration points:", w::integration_1)),
    integer(one("nabip2", list_bit(L::abaqus_circle), " num. Circumferential Integration points:",
                w::integration_2)),
    one("abcs1", list_bit(L::abaqus_i_beam), " depth below axis:", w::depth_below_axis),
    one("abcs2", list_bit(L::abaqus_i_beam), " height:", w::height),
    one("abcs3", list_bit(L::abaqus_i_beam), " lower flange width:", w::flange_width_lower),
    one("abcs4", list_bit(L::abaqus_i_beam), " upper flange width:", w::flange_width_upper),
    one("abcs5", list_bit(L::abaqus_i_beam), " lower flange thickness:", w::flange_thickness_lower),
    one("abcs6", list_bit(L::abaqus_i_beam), " upper flange thickness:", w::flange_thickness_upper),
    one("abcs7", list_bit(L::abaqus_i_beam), " web thickness:", w::web_thickness),
    integer(one("nabip1", list_bit(L::abaqus_i_beam), " lower flange integration:", w::integration_1)),
    integer(one("nabip2", list_bit(L::abaqus_i_beam), " upper flange integration:", w::integration_2)),
    integer(one("nabip3", list_bit(L::abaqus_i_beam), " num. web integration Points:", w::integration_3)),
    one("abcs1", list_bit(L::abaqus_rectangle), " width of the beam (y):", w::width),
    one("abcs2", list_bit(L::abaqus_rectangle), " Height Of The Beam (z):", w::height),
    integer(one("nabip1", list_bit(L::abaqus_rectangle), " num. height integration points:", w::integration_1)),
    integer(one("nabip2", list_bit(L::abaqus_rectangle), " num. width integration points:", w::integration_2)),
    one("abcs1", list_bit(L::abaqus_hexagon), " circumscribing radius:", w::circumscribing_radius),
    one("abcs2", list_bit(L::abaqus_hexagon), " wall thickness:", w::wall_thickness),
    integer(one("nabip1", list_bit(L::abaqus_hexagon), " num. wall integration points:", w::integration_1)),
    doubled(one("abcs1", list_bit(L::abaqus_elbow), " outside radius:", w::outside_diameter)),
    one("abcs2", list_bit(L::abaqus_elbow), " wall thickness:", w::wall_thickness),
    one("abcs3", list_bit(L::abaqus_elbow), " elbow torus radius:", w::torus_radius),
    integer(one("nabip1", list_bit(L::abaqus_elbow), " num. wall integration points:", w::integration_1)),
    integer(one("nabip2", list_bit(L::abaqus_elbow), " num. Around Integration points:", w::integration_2)),
    integer(one("nabip3", list_bit(L::abaqus_elbow), " ovalization mode:", w::radius)),
    one("abcs1", list_bit(L::abaqus_trapezoid), " bottom width:", w::width),
    one("abcs2", list_bit(L::abaqus_trapezoid), " height:", w::height),
    one("abcs3", list_bit(L::abaqus_trapezoid), " top width:", w::top_width),
    one("abcs4", list_bit(L::abaqus_trapezoid), " depth below axis:", w::depth_below_axis),
    integer(one("nabip1", list_bit(L::abaqus_trapezoid), " Height Integration:", w::integration_1)),
    integer(one("nabip2", list_bit(L::abaqus_trapezoid), " num. width integration points:", w::integration_2)),
    one("abcs1", list_bit(L::abaqus_l_section), " width:", w::width),
    one("abcs2", list_bit(L::abaqus_l_section), " height:", w::height),
    one("abcs3", list_bit(L::abaqus_l_section), " base flange thickness:", w::flange_thickness_lower),
    one("abcs4", list_bit(L::abaqus_l_section), " verticle flange thickness:", w::web_thickness),
    integer(one("nabip1", list_bit(L::abaqus_l_section), " num. height integration points:", w::integration_1)),
    integer(one("nabip2", list_bit(L::abaqus_l_section), " num. width integration points:", w::integration_2)),
    points("cssth", list_bit(L::abaqus_arbitrary), {" next thickness:"}, 1, {cb::first_thickness}, 1),
    two("trss", abaqus_all, " 1st Transverse Shear Stiffness:", " 2st Transverse Shear Stiffness:",
        w::shear_stiffness_1, w::shear_stiffness_2),
    special("abtemp", row_shape::temperature, abaqus_all, " Temperature Mode (V or G):"),

    // ANSYS elements.
    one("height", list_bit(L::ban4), " height of the beam (z):", w::height),
    one("width", list_bit(L::ban4), " width of the beam (y):", w::width),
    one("theta", list_bit(L::ban4), " orientation angle:", w::orientation_angle),
    one("instr", lists_of(L::ban4, L::ban8, L::ban10), " initial strain:", w::initial_strain),
    one("sheary", lists_of(L::ban4, L::ban24, L::ban44), " y-shear deflection:", w::shear_deflection_y),
    one("shearz", lists_of(L::ban4, L::ban24, L::ban44), " z-shear deflection:", w::shear_deflection_z),
    pair("rxoff1", list_bit(L::ban24), " first longitudinal offset:", w::longitudinal_offset_1,
         w::longitudinal_offset_2),
    pair("rxoff2", list_bit(L::ban24), " last longitudinal offset:", w::longitudinal_offset_2,
         w::longitudinal_offset_1),
    points("cssth", list_bit(L::ban24), {" next section thickness:"}, 1, {cb::first_thickness, cb::last_thickness}, 2),
    pair("area1", list_bit(L::ban44), " first cross sectional area:", w::area_1, w::area_2),
    pair("area2", list_bit(L::ban44), " last cross sectional area:", w::area_2, w::area_1),
    pair("ixx1", list_bit(L::ban44), " First Torsional Moment of inertia:", w::torsion_1, w::torsion_2),
    pair("ixx2", list_bit(L::ban44), " Last Torsional Moment of inertia:", w::torsion_2, w::torsion_1),
    pair("iyy1", list_bit(L::ban44), " first y-Moment of inertia:", w::inertia_y1, w::inertia_y2),
    pair("iyy2", list_bit(L::ban44), " last y-Moment of inertia:", w::inertia_y2, w::inertia_y1),
    pair("izz1", list_bit(L::ban44), " first z-Moment of inertia:", w::inertia_z1, w::inertia_z2),
    pair("izz2", list_bit(L::ban44), " last z-Moment of inertia:", w::inertia_z2, w::inertia_z1),
    both("yb", list_bit(L::ban44), " width (y) before center:", w::width_before_1, w::width_before_2),
    pair("yb1", list_bit(L::ban44), " first width (y) before center:", w::width_before_1, w::width_before_2),
    pair("yb2", list_bit(L::ban44), " last width (y) before center:", w::width_before_2, w::width_before_1),
    both("ya", list_bit(L::ban44), " width (y) after center:", w::width_after_1, w::width_after_2),
    pair("ya1", list_bit(L::ban44), " first width (y) after center:", w::width_after_1, w::width_after_2),
    pair("ya2", list_bit(L::ban44), " last width (y) after center:", w::width_after_2, w::width_after_1),
    both("zb", list_bit(L::ban44), " hieght (z) before center:", w::height_before_1, w::height_before_2),
    pair("zb1", list_bit(L::ban44), " first hieght (z) before center:", w::height_before_1, w::height_before_2),
    pair("zb2", list_bit(L::ban44), " last hieght (z) before center:", w::height_before_2, w::height_before_1),
    both("za", list_bit(L::ban44), " hieght (z) after center:", w::height_after_1, w::height_after_2),
    pair("za1", list_bit(L::ban44), " first hieght (z) after center:", w::height_after_1, w::height_after_2),
    pair("za2", list_bit(L::ban44), " last hieght (z) after center:", w::height_after_2, w::height_after_1),
    one("xoff1", list_bit(L::ban44), " x-component of first offset vector:", w::offset_x1),
    one("yoff1", list_bit(L::ban44), " y-component of first offset vector:", w::offset_y1),
    one("zoff1", list_bit(L::ban44), " z-component of first offset vector:", w::offset_z1),
    one("xoff2", list_bit(L::ban44), " x-component of last offset vector:", w::offset_x2),
    one("yoff2", list_bit(L::ban44), " y-component of last offset vector:", w::offset_y2),
    one("zoff2", list_bit(L::ban44), " z-component of last offset vector:", w::offset_z2),

    // NASTRAN properties.
    one("iyz", lists_of(L::bna2, L::bna5), " area product of inertia:", w::area_product),
    one("mass", nastran_all & ~list_bit(L::bna1), " nonstructural mass per unit length:", w::mass_per_length),
    two("shstf", lists_of(L::bna1, L::bna2, L::bna3, L::bna5), " y-shear stiffness factor:",
        " z-shear stiffness factor:", w::shear_stiffness_y, w::shear_stiffness_z),
    two("shrlf", list_bit(L::bna1), " y-shear relief coefficient:", " z-shear relief coefficient:", w::shear_relief_y,
        w::shear_relief_z),
    both("nsmmi", list_bit(L::bna1), " nonstructural mass moment:", w::mass_moment_1, w::mass_moment_2),
    pair("nsmmi1", list_bit(L::bna1), " first nonstructural mass moment:", w::mass_moment_1, w::mass_moment_2),
    pair("nsmmi2", list_bit(L::bna1), " last nonstructural mass moment:", w::mass_moment_2, w::mass_moment_1),
    both("warp", list_bit(L::bna1), " warpage coefficient:", w::warpage_1, w::warpage_2),
    pair("warp1", list_bit(L::bna1), " first warpage coefficient:", w::warpage_1, w::warpage_2),
    pair("warp2", list_bit(L::bna1), " last warpage coefficient:", w::warpage_2, w::warpage_1),
    four("cengrav", list_bit(L::bna1),
         {" first local y-coordinate:", " first local z-coordinate:", " last local y-coordinate:",
          " last local z-coordinate:"},
         {w::gravity_y1, w::gravity_z1, w::gravity_y2, w::gravity_z2}),
    spread("cengrav", list_bit(L::bna2), " first local y-coordinate:", " first local z-coordinate:",
           {w::gravity_y1, w::gravity_z1, w::gravity_y2, w::gravity_z2}),
    four("neuaxis", list_bit(L::bna1),
         {" first local y-coordinate:", " first local z-coordinate:", " last local y-coordinate:",
          " last local z-coordinate:"},
         {w::neutral_y1, w::neutral_z1, w::neutral_y2, w::neutral_z2}),
    spread("neuaxis", list_bit(L::bna2), " first local y-coordinate:", " first local z-coordinate:",
           {w::neutral_y1, w::neutral_z1, w::neutral_y2, w::neutral_z2}),
    one("rb", lists_of(L::bna3, L::bna4), " bend radius of the line of centroids:", w::bend_radius),
    one("thetab", lists_of(L::bna3, L::bna4), " arc angle of element:", w::arc_angle),
    one("rc", lists_of(L::bna3, L::bna4), " geometric centroid radial offset:", w::centroid_radial),
    one("zc", lists_of(L::bna3, L::bna4), " geometric centroid perpendicular offset:", w::centroid_perpendicular),
    one("deltan", list_bit(L::bna3), " neutral axis radial offset:", w::neutral_radial),
    one("fsi", list_bit(L::bna4), " flexibility & stress intensification:", w::flexibility),
    one("mcsr", list_bit(L::bna4), " mean cross sectional radius:", w::mean_radius),
    one("wth", lists_of(L::bna4, L::bna7), " wall thickness:", w::wall_thickness),
    one("ip", list_bit(L::bna4), " internal pressure:", w::internal_pressure),
    one("tsc", list_bit(L::bna6), " torsional stress coefficient:", w::torsional_stress),
    one("od", list_bit(L::bna7), " outside diameter:", w::outside_diameter),
    one("od2", list_bit(L::bna7), " second outside diameter:", w::outside_diameter_2),
    release("dx1", nastran_all, 0), release("dy1", nastran_all, 1), release("dz1", nastran_all, 2),
    release("rx1", nastran_all, 3), release("ry1", nastran_all, 4), release("rz1", nastran_all, 5),
    release("dx2", nastran_all, 6), release("dy2", nastran_all, 7), release("dz2", nastran_all, 8),
    release("rx2", nastran_all, 9), release("ry2", nastran_all, 10), release("rz2", nastran_all, 11),
    special("spcsd", row_shape::station, list_bit(L::bna1), " relative position along beam:"),
    special("cstype", row_shape::cross_section, list_bit(L::bna2), " cross section type:"),
    // The stress-recovery points: of the station edited (spcsd), or of
    // station 0 (bna3, bna5).
    of_station(two("sdr1", lists_of(L::bna3, L::bna5, L::station), " y-coordinate:", " z-coordinate:",
                   sw::recovery_first, sw::recovery_first + 1)),
    of_station(two("sdr2", lists_of(L::bna3, L::bna5, L::station), " y-coordinate:", " z-coordinate:",
                   sw::recovery_first + 2, sw::recovery_first + 3)),
    of_station(two("sdr3", lists_of(L::bna3, L::bna5, L::station), " y-coordinate:", " z-coordinate:",
                   sw::recovery_first + 4, sw::recovery_first + 5)),
    of_station(two("sdr4", lists_of(L::bna3, L::bna5, L::station), " y-coordinate:", " z-coordinate:",
                   sw::recovery_first + 6, sw::recovery_first + 7)),
    // The station list.
    of_station(one("area", list_bit(L::station), " area of beam cross section:", sw::area)),
    of_station(one("iyy", list_bit(L::station), " area y-moment of inertia:", sw::inertia_y)),
    of_station(one("izz", list_bit(L::station), " area z-moment of inertia:", sw::inertia_z)),
    of_station(one("iyz", list_bit(L::station), " area product of inertia:", sw::area_product)),
    of_station(one("ixx", list_bit(L::station), " torsional stiffness:", sw::torsion)),
    of_station(one("mass", list_bit(L::station), " nonstructural mass per unit length:", sw::mass_per_length)),
    // The offset rods' lumped-area list (cscrv above).
    points("cssar", list_bit(L::cross_section), {" next lumped area:"}, 1, {cb::lumped_area}, 1),
    integer(points("cssmat", list_bit(L::cross_section), {" next material:"}, 1, {cb::material}, 1)),

    // MARC thin-walled beams (cscrv above).
    points("cssth", marc_thin_walled, {" thickness:"}, 1, {cb::first_thickness, cb::last_thickness}, 2),
    points("vcssth", marc_thin_walled, {" first thickness:", " last thickness:"}, 2,
           {cb::first_thickness, cb::last_thickness}, 2),
    points("csslen", marc_thin_walled, {" section length:"}, 1, {cb::length}, 1),
    points("cssslp", marc_thin_walled,
           {" first y-differential:", " first z-differential:", " last y-differential:", " last z-differential:"}, 4,
           {cb::first_dy, cb::first_dz, cb::last_dy, cb::last_dz}, 4),
    integer(points("csdiv", marc_thin_walled, {" number of divisions:"}, 1, {cb::divisions}, 1)),
    // The wall of marc14, marc25, marc76 and marc31; the bend of marc31.
    one("thick", lists_of(L::marc14, L::marc25, L::marc76, L::marc31), " wall thickness:", w::wall_thickness),
    one("radius", lists_of(L::marc14, L::marc25, L::marc76, L::marc31), " radius:", w::radius),
    one("bend", list_bit(L::marc31), " bending radius:", w::torus_radius),
    one("etsay", marc_elastic, " effective transverse y-shear area:", w::shear_area_y),
    one("etsaz", marc_elastic, " effective transverse z-shear area:", w::shear_area_z),
};

// Copied into five neighbouring places of option_lists, for marc13, marc14, marc25, marc76 and
// marc79. Naming just the prompt leaves the refusal and the close at the defaults of option_list,
// as the ANSYS entries do.
constexpr option_list thin_walled_list{" thin-walled beam option:"};
// Copied into the last three places of option_lists, for marc31, marc52 and marc98, with the same
// default refusal and close.
constexpr option_list elastic_list{" elastic beam option:"};

// Indexed by section_list.
constexpr option_list option_lists[section_list_count] = {
    {" beam section option:", list_refusal::property_option, list_close::close_command},  // main
    {" Cross section option:", list_refusal::lsdyna, list_close::close_command},          // lsdyna
    {" pipe section option:", list_refusal::cross_section, list_close::abaqus_type},
    {" box section option:", list_refusal::cross_section, list_close::abaqus_type},
    {" circle section option:", list_refusal::cross_section, list_close::abaqus_type},
    {" I-Beam section option:", list_refusal::cross_section, list_close::abaqus_type},
    {" Rectangle section option:", list_refusal::cross_section, list_close::abaqus_type},
    {" Hexagon section option:", list_refusal::cross_section, list_close::abaqus_type},
    {" Elbow section option:", list_refusal::cross_section, list_close::abaqus_type},
    {" Trapezoid section option:", list_refusal::cross_section, list_close::abaqus_type},
    {" L-section option:", list_refusal::cross_section, list_close::abaqus_type},
    {" arbitrary section option:", list_refusal::cross_section, list_close::abaqus_type},
    {" elastic element options:"},                    // ban4
    {" spar element options:"},                       // ban8
    {" tension/compression spar element options:"},   // ban10
    {" thin walled plastic element options:"},        // ban24
    {" thermal bar element options:"},                // ban33
    {" tapered unsymmetrical element options:"},      // ban44
    {" beam option:"},                                // bna1
    {" offset rods option:"},                         // bna2
    {" curved beam option:", list_refusal::cross_section, list_close::station_zero},       // bna3
    {" elbow & curved pipe option:"},                                                      // bna4
    {" simple beam (bar) option:", list_refusal::cross_section, list_close::station_zero}, // bna5
    {" rod option:"},                                                                      // bna6
    {" tube option:"},                                                                     // bna7
    {" cross section option:", list_refusal::cross_section, list_close::cross_section_type},
    {" beam section option:", list_refusal::property_option, list_close::station},
    thin_walled_list, thin_walled_list, thin_walled_list, thin_walled_list, thin_walled_list,  // marc13 to marc79
    elastic_list, elastic_list, elastic_list,                                                   // marc31 to marc98
};

// ---- LS-DYNA cross section ---------------------------------------------------

inline constexpr int32_t lsdyna_type_count = 7;
// The trapezoid is also the highest type accepted, so the two constants are equal but mean
// different things: the count bounds the input, while this one picks the type that skips a
// question.
inline constexpr int32_t lsdyna_trapezoid = 7;

// One question of the LS-DYNA dialogue together with the section words its answer fills. A
// two-word question gives both ends of the beam the same value.
struct lsdyna_question {
  std::string_view prompt;
  std::array<int16_t, 2> words;
  // Limits how much of words is used. For Height and Web thickness the second element is just the
  // zero left by the initializer and must not be taken for a word number.
  uint8_t word_count;
  bool asked_for_trapezoid;  // false: type 7 stores 0.0 without asking
};
// The order here is the order in which the input must supply the answers, so moving a line changes
// how existing input is read. Types 1 to 6 answer five questions; type 7 answers four, since
// flange thickness is the one not asked.
constexpr lsdyna_question lsdyna_questions[] = {
    {" Relative area of cross section:", {w::area_1, w::area_2}, 2, true},
    {" Flange width, W:", {w::flange_width_lower, w::flange_width_upper}, 2, true},
    {" Flange thickness, Tf:", {w::flange_thickness_lower, w::flange_thickness_upper}, 2, false},
    {" Height, Tw:", {w::height}, 1, true},
    {" Web thickness, D:", {w::web_thickness}, 1, true},
};

// Where a value ends up depends on the row's target: the station being edited, held in memory by
// the caller, or the section's words in the store. The same word number means different things in
// the two, so the target must be tested first.
void store(section_command& cmd, const option_row& row, station_edit* station, int16_t word, float value) {
  if (row.target == section_word_target::station) {
    // A null station or an index outside 0 to station_words - 1 drops the value without a message.
    // The answer has been read from the input by then, so the reading position stays right, but
    // nothing is kept.
    if (station != nullptr && word >= 0 && word < station_words) station->words[static_cast<std::size_t>(word)] = value;
    return;
  }
  // Section words are written to the store at once. There is no undo here, so a command that fails
  // later keeps what it has stored so far.
  set_section_real(cmd.rc.ws, cmd.edit.section, word, value);
}

// Reads one value of the row by its rule. False when the command ends.
bool read_value(section_command& cmd, const option_row& row, std::string_view prompt, float& value) {
  run::command_io& io = cmd.rc.io;
  // Integers are asked for as integers, so the integer reader judges the input, and are then kept
  // as REAL like the other section words. A float holds whole numbers exactly up to 16777216, far
  // above any sensible count of integration points or divisions.
  if (row.rule == value_rule::integer) {
    int32_t n = 0;
    if (!run::read_integer_value(io, prompt, n)) return false;
    value = static_cast<float>(n);
    return true;
  }
  if (!run::read_real_value(io, prompt, value)) return false;
  // Applied after reading and before the value is handed back, so callers see just the stored form
  // and never the radius that was typed.
  if (row.rule == value_rule::doubled) value *= 2.0f;
  // The test comes before any store. With sthi -0.1 the error is reported, false is returned, and
  // thickness_y1 and thickness_y2 keep their old contents. The caller must not use value after
  // false, as it still holds the refused number.
  if (row.rule == value_rule::thickness && value < 0.0f) {
    run::report_input_error(io, " error - beam thickness must be positive");
    return false;
  }
  return true;
}

}  // namespace

// The span views a table with static storage, so it and pointers to its rows stay valid for the
// whole run and nobody has to free or copy them.
std::span<const option_row> section_option_rows() { return option_rows; }

// The list is used directly as an index with no range check, so l must be a real list and not
// section_list_count. The entries of option_lists have to follow the enumeration exactly: leaving
// one out would still compile, shift all later prompts and closes by one place, and leave an empty
// entry at the end.
const option_list& section_option_list(section_list l) { return option_lists[static_cast<int>(l)]; }

// Looks a keyword up within one option list. The result points into the static table; null means
// the keyword does not belong to list l, even if another list has it: area1 is found for ban44 but
// not for ban4.
const option_row* find_option_row(section_list l, std::string_view keyword) {
  for (const option_row& row : option_rows) {
    // The list bit is tested first, so rows of other lists are passed over without building the
    // string for keyword_is. It is also what keeps apart rows that spell the same keyword.
    if ((row.lists & list_bit(l)) != 0 && run::keyword_is(std::string(keyword), row.keyword)) return &row;
  }
  return nullptr;
}

// Reads what a row asks for and stores each answer as soon as it is read. On false the answers
// before the failing one stay stored: if the third question of neuaxis in bna1 fails, neutral_y1
// and neutral_z1 already hold their new values. A station is needed just for rows marked
// of_station; others may be read with null.
bool read_row_values(section_command& cmd, const option_row& row, station_edit* station) {
  switch (row.shape) {
    case row_shape::release:
      // Sets the flag in the edit and not in the store, and reads no input. Repeating the keyword
      // changes nothing, and this reader has no way to set a flag back to 0.
      cmd.edit.releases[static_cast<std::size_t>(row.words[0])] = 1;
      return true;
    case row_shape::pair_end: {
      float value = 0.0f;
      if (!read_value(cmd, row, row.prompts[0], value)) return false;
      store(cmd, row, station, row.words[0], value);
      // An end that was never given follows the first one that is. With both areas undefined,
      // area1 4.0 sets both to 4.0, and area2 6.0 then changes the last alone. Giving area1 5.0 in
      // place of area2 would leave the last at 4.0, since it is now defined. Zero counts as given
      // too. The test reads the section's words whatever the row's target is, so a pair row must
      // not be marked of_station.
      if (run::is_undefined_real(section_real(cmd.rc.ws, cmd.edit.section, row.words[1]))) {
        store(cmd, row, station, row.words[1], value);
      }
      return true;
    }
    // All other shapes fall through to the loop below, which takes words as places to store into.
    // Family and point list rows use words for something else, so the caller has to deal with
    // those before calling.
    default:
      break;
  }
  // One pass for each question. A row without prompts makes no pass and returns true with nothing
  // read.
  for (int k = 0; k < row.prompt_count; ++k) {
    float value = 0.0f;
    if (!read_value(cmd, row, row.prompts[static_cast<std::size_t>(k)], value)) return false;
    // Starting at the question's own index and stepping by the prompt count deals the answers out
    // in turn. For cengrav in bna2, with 2 prompts and 4 words, answers 1.5 and 2.0 give words 0
    // and 2 the value 1.5 and words 1 and 3 the value 2.0. When the counts are equal the loop runs
    // once, and with one prompt it visits all the words.
    for (int j = k; j < row.word_count; j += row.prompt_count) {
      store(cmd, row, station, row.words[static_cast<std::size_t>(j)], value);
    }
  }
  return true;
}

// Runs the fixed LS-DYNA dialogue: the type first, then the questions of the table in order. It
// does not go through option rows, because which questions are asked depends on the type.
bool read_lsdyna_questions(section_command& cmd) {
  run::command_io& io = cmd.rc.io;
  int32_t type = 0;
  if (!run::read_integer_value(io, " cross section type:", type)) return false;
  // The range is checked before anything is written, so an illegal type leaves the section as it
  // was.
  if (type < 1 || type > lsdyna_type_count) {
    run::report_input_error(io, " error - illegal LSDYNA3D beam cross section type");
    return false;
  }
  // The input types map onto consecutive type codes: type 1 gives lsdyna_first itself and type 7
  // gives lsdyna_first + 6. The seven codes must therefore stay adjacent and in this order. The
  // code is stored before the questions, so if one of them fails the section already has its new
  // type.
  set_section_real(cmd.rc.ws, cmd.edit.section, w::type_code,
                   static_cast<float>(static_cast<int32_t>(section_type_code::lsdyna_first) - 1 + type));
  for (const lsdyna_question& q : lsdyna_questions) {
    // Set to zero anew for each question, so a skipped one stores 0.0 and not the previous answer.
    // Declared outside the loop, type 7 would get its flange width as its flange thickness.
    float value = 0.0f;
    if (q.asked_for_trapezoid || type != lsdyna_trapezoid) {
      if (!run::read_real_value(io, q.prompt, value)) return false;
    }
    // Runs for a skipped question too. The flange thickness words of a type 7 section are thus
    // overwritten with 0.0, and values left from an earlier type do not survive.
    for (int j = 0; j < q.word_count; ++j) {
      set_section_real(cmd.rc.ws, cmd.edit.section, q.words[static_cast<std::size_t>(j)], value);
    }
  }
  return true;
}

}  // namespace hf::solver
