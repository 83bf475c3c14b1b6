// Beam section listings: the type names of lsbsd and the line tables of
// bsinfo, one table a section type, read by one line writer.
#include "solver/model/beam_section_listings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "solver/model/beam_section_store.h"

namespace hf::solver {
namespace {
// The library builds as a unity build: this file's names live apart.
namespace section_listing {

using run::ws_slot;

// The words of the released components at ends 1 and 2.
constexpr int release_words[] = {section_words::releases_1, section_words::releases_2};
// A release word packs six components of three bits, 18 bits in all, with the first component
// lowest.
constexpr int released_components = 6;
constexpr int bits_per_component = 3;
constexpr int listing_name_columns = 37;
constexpr int abaqus_heading_columns = 20;
constexpr int abaqus_label_columns = 20;

// A count that no whole number of 32 bits holds (the undefined real).
constexpr int64_t no_whole_number = INT64_MIN;
// Bounds the value before it is converted, because converting a float that the integer type cannot
// hold is undefined behaviour.
constexpr float whole_number_limit = 2147483520.0f;  // the largest float below 2^31

// INT(x + 0.5), cut toward zero; no_whole_number beyond 32 bits.
int64_t whole_number(float x) {
  const float y = x + 0.5f;
  // Negated so that a NaN is refused as well as a value that is too large.
  if (!(std::fabs(y) < whole_number_limit)) return no_whole_number;
  return static_cast<int64_t>(y);
}
// The same for a count that is printed: 0 where there is no whole number.
int64_t printed_count(float x) {
  const int64_t n = whole_number(x);
  return n == no_whole_number ? 0 : n;
}

// One section: its record and the block array. Block words outside the
// array read as the undefined real.
struct section_view {
  // The record is cut to one section and its words count from 1. The data span is the whole block
  // array shared by the sections, with indexes from 0, because a section's block starts are
  // positions in that array.
  std::span<const int32_t> record;
  std::span<const int32_t> data;

  float word(int k) const { return run::real_word(record, k); }
  int32_t integer(int k) const { return record[static_cast<std::size_t>(k - 1)]; }
  int64_t count(int k) const { return whole_number(word(k)); }
  // Takes 64 bits so that a missing block start stays harmless: no_whole_number plus a small
  // offset is still negative and reads as the undefined real.
  float block(int64_t j) const {
    if (j < 0 || j >= static_cast<int64_t>(data.size())) return run::undefined_real_marker;
    return std::bit_cast<float>(data[static_cast<std::size_t>(j)]);
  }
  int64_t code() const { return count(section_words::type_code); }
};

// ---- Line tables ----
//
// A line is its label and up to three values joined by the separator, then
// the closing text. Values are 10 columns (format_real_text) except counts.
// Record terms name words of the record; block terms an offset from the base
// of the entry being written (a curve entry, a station).

enum class term_kind : uint8_t {
  none,
  word,            // word a
  mean,            // (word a + word b) / 2
  half,            // word a / 2; undefined stays undefined
  count,           // count of word a, 8 columns, then two blanks
  block,           // block word base + a
  block_mean,      // (block word base + a + block word base + b) / 2
  block_count,     // count of block word base + a in b columns
  block_material,  // count of block word base + a in 8 columns; 0 when undefined
};

// The kind decides what a and b mean: words of the record, offsets from the entry's base, or, in b
// for block_count, a column width. A default term is the end mark of a row.
struct term {
  term_kind kind = term_kind::none;
  int16_t a = 0;
  int16_t b = 0;
};

enum class shown : uint8_t { always, when_given };  // when_given: no record word is undefined

// Label, separator and closing text are views, so they must refer to text that outlives the row,
// as the string literals in these tables do.
struct line_row {
  std::string_view label;
  std::array<term, 3> terms{};
  std::string_view separator = ",";
  std::string_view close = "";
  shown when = shown::always;
};

// These small builders keep the tables below readable and let them be built at compile time. The
// casts are needed because braces do not allow an int parameter to narrow to int16_t.
constexpr term w(int k) { return {term_kind::word, static_cast<int16_t>(k), 0}; }
constexpr term mean(int a, int b) { return {term_kind::mean, static_cast<int16_t>(a), static_cast<int16_t>(b)}; }
constexpr term half(int k) { return {term_kind::half, static_cast<int16_t>(k), 0}; }
constexpr term count(int k) { return {term_kind::count, static_cast<int16_t>(k), 0}; }
constexpr term blk(int a) { return {term_kind::block, static_cast<int16_t>(a), 0}; }
constexpr term blk_mean(int a, int b) {
  return {term_kind::block_mean, static_cast<int16_t>(a), static_cast<int16_t>(b)};
}
// Here b carries the number of columns and not a second offset.
constexpr term blk_count(int a, int width) {
  return {term_kind::block_count, static_cast<int16_t>(a), static_cast<int16_t>(width)};
}
constexpr term blk_material(int a) { return {term_kind::block_material, static_cast<int16_t>(a), 0}; }

constexpr line_row line(std::string_view label, term t1, term t2 = {}, term t3 = {}) {
  return {label, {t1, t2, t3}};
}
// Builds a row that is dropped as a whole when one of its record words is undefined. Rows from the
// other builders are written in any case.
constexpr line_row given(std::string_view label, term t1, term t2 = {}) {
  return {label, {t1, t2, {}}, ",", "", shown::when_given};
}
// For pairs that read better with another separator, such as " To " between the two thicknesses of
// a segment.
constexpr line_row joined(std::string_view label, term t1, term t2, std::string_view separator) {
  return {label, {t1, t2, {}}, separator};
}
// For labels that end in an open parenthesis; the closing text supplies its partner after the
// second coordinate.
constexpr line_row axis(std::string_view label, term t1, term t2) { return {label, {t1, t2, {}}, ",", ")"}; }

// A mean needs both of its words. Unused terms count as given, so that a row with one value is not
// dropped for its two empty places. Block terms also count as given, so when_given has an effect
// for record words alone.
bool is_given(const section_view& s, const term& t) {
  switch (t.kind) {
    case term_kind::word:
    case term_kind::half:
    case term_kind::count:
      return !run::is_undefined_real(s.word(t.a));
    case term_kind::mean:
      return !run::is_undefined_real(s.word(t.a)) && !run::is_undefined_real(s.word(t.b));
    default:
      return true;
  }
}

std::string term_text(const section_view& s, const term& t, int64_t base) {
  switch (t.kind) {
    case term_kind::none:
      return {};
    case term_kind::word:
      return run::format_real_text(s.word(t.a));
    case term_kind::mean:
      return run::format_real_text((s.word(t.a) + s.word(t.b)) / 2.0f);
    case term_kind::half: {
      const float x = s.word(t.a);
      // Undefined is a marker value, and halving it would turn it into an ordinary-looking number,
      // so the marker is passed on untouched.
      return run::format_real_text(run::is_undefined_real(x) ? x : x / 2.0f);
    }
    case term_kind::count:
      // Eight columns and two blanks make the ten columns of a real value, which keeps counts and
      // reals aligned in one table.
      return run::format_integer(printed_count(s.word(t.a)), 8) + "  ";
    case term_kind::block:
      return run::format_real_text(s.block(base + t.a));
    case term_kind::block_mean:
      return run::format_real_text((s.block(base + t.a) + s.block(base + t.b)) / 2.0f);
    case term_kind::block_count:
      // The width comes from b: the divisions of a segment are written with blk_count(275, 6),
      // which gives 6 columns.
      return run::format_integer(printed_count(s.block(base + t.a)), t.b);
    case term_kind::block_material: {
      const float x = s.block(base + t.a);
      // An undefined material is tested for here and shown as 0, whatever number the marker would
      // round to.
      return run::format_integer(run::is_undefined_real(x) ? 0 : printed_count(x), 8);
    }
  }
  return {};
}

// The row's line, its label replaced by `label` when one is given.
std::string row_text(const section_view& s, const line_row& row, int64_t base, std::string_view label) {
  // Builds on the label passed in, not on row.label, so that the ABAQUS listing can indent and pad
  // its labels while the other tables pass theirs unchanged.
  std::string text(label);
  // Stops at the first unused term, so a row must fill its terms from the front; a value placed
  // after a gap would not be written. The separator goes between values, so two values give label,
  // value, separator, value.
  for (std::size_t i = 0; i < row.terms.size() && row.terms[i].kind != term_kind::none; ++i) {
    if (i > 0) text += row.separator;
    text += term_text(s, row.terms[i], base);
  }
  return text + std::string(row.close);
}

// Writes one message a row. base matters to block terms alone, which is why tables of record words
// leave it at 0.
void write_rows(run::command_io& io, const section_view& s, std::span<const line_row> rows, int64_t base = 0) {
  for (const line_row& row : rows) {
    // The row is skipped entirely, not written with a blank, if a record word that it shows is
    // undefined.
    if (row.when == shown::when_given &&
        !std::all_of(row.terms.begin(), row.terms.end(), [&s](const term& t) { return is_given(s, t); })) {
      continue;
    }
    run::write_message(io, row_text(s, row, base, row.label));
  }
}

// ---- Rows shared by several types ----

constexpr line_row area_row = line("  Cross Sectional Area=", mean(32, 33));
// Inertias, area and torsion are held in pairs of words. Types that show a single figure take the
// mean, so 2.0 and 4.0 are listed as 3.0; the tapered ANSYS beam lists both words of a pair
// instead.
constexpr line_row y_inertia_row = line("  y-Area Moment Of Inertia=", mean(24, 25));
constexpr line_row z_inertia_row = line("  z-Area Moment Of Inertia=", mean(26, 27));
constexpr line_row torsion_row = line("  Torsional Moment Of Inertia=", mean(28, 29));
constexpr line_row area_product_row = line("  Area Product Of Inertia=", w(39));
constexpr line_row mass_row = line("  Nonstructural Mass Per Unit Length=", w(56));
// Two separate words, shown side by side and not averaged like the paired properties above.
constexpr line_row shear_stiffness_row = line("  Shear Stiffness Factor=", w(40), w(41));
constexpr line_row bend_radius_row = line("  Bend Radius Of The Line Of Centroids=", w(58));
constexpr line_row arc_angle_row = line("  Arc Angle Of Element=", w(59));
constexpr line_row radial_offset_row = line("  Geometric Centroid Radial Offset=", w(60));
constexpr line_row perpendicular_offset_row = line("  Geometric Centroid Perpendicular Offset=", w(61));
// Word 65 also serves the ABAQUS shapes and the MARC defaults, so a change to its meaning touches
// several tables.
constexpr line_row wall_thickness_row = line("  Wall Thickness=", w(65));
constexpr line_row initial_strain_row = line("  Initial Strain=", w(34));
constexpr line_row y_shear_constant_row = line("  y-Shear Deflection Constant=", w(35));
constexpr line_row z_shear_constant_row = line("  z-Shear Deflection Constant=", w(36));

// ---- Common lines ----

constexpr line_row thickness_rows[] = {
    given("  First y-Thickness=", w(1)),
    given("  Second y-Thickness=", w(2)),
    given("  First z-Thickness=", w(3)),
    given("  Second z-Thickness=", w(4)),
};
// Stands in its own table because it is written after the release flags, while the thicknesses
// come before them.
constexpr line_row displacement_rows[] = {given("  Longitudinal Displacement=", w(19))};

// ---- Cross-section curves and stress stations ----

constexpr line_row point_row = axis("  Point=(", blk(0), blk(25));

// Lines of each segment of a thin-walled MARC section's curve.
constexpr line_row thin_walled_segment_rows[] = {
    joined("    Thicknesses=", blk(50), blk(75), " To "),
    line("    Length     =", blk(100)),
    joined("    First slope=", blk(200), blk(175), " / "),
    joined("    Last slope =", blk(250), blk(225), " / "),
    line("    # Divisions=", blk_count(275, 6)),
};
// Block columns start 25 words apart, and the base already includes the entry. With a block start
// of 400, segment 2 averages words 452 and 477.
constexpr line_row mean_thickness_segment_rows[] = {line("    Thicknesses=", blk_mean(50, 75))};
// The same first thickness column without the second one: ABAQUS arbitrary sections show one
// thickness a segment.
constexpr line_row first_thickness_segment_rows[] = {line("    Thickness=", blk(50))};
// These belong to points and not to segments, so they are written with the points walk. Columns
// 225 and 250 hold slopes in the thin-walled table, so the section type decides how they are read.
constexpr line_row lumped_area_point_rows[] = {
    line("    Lumped Area=", blk(225)),
    line("    Material   =", blk_material(250)),
};

// The lines of a station, from its first block word; the last four are the
// stress points.
constexpr line_row station_rows[] = {
    line("   Relative Position Along Beam=", blk(0)),
    line("    Cross Sectional Area=", blk(1)),
    line("    y,z Area Moments Of Inertia=", blk(2), blk(3)),
    line("    Area Product Of Inertia=", blk(4)),
    line("    Torsional Stiffness=", blk(5)),
    line("    Nonstructural Mass Per Unit Length=", blk(6)),
    line("    1st Stress Point=", blk(7), blk(8)),
    line("    2nd Stress Point=", blk(9), blk(10)),
    line("    3rd Stress Point=", blk(11), blk(12)),
    line("    4th Stress Point=", blk(13), blk(14)),
};
// Must equal the number of stress point lines at the end of station_rows, because the short
// listing takes that many rows from the back. A line added after them would shift the choice.
constexpr int stress_point_rows = 4;

// Segments: point 0, then each segment's lines and its last point. Points:
// each point's lines, then the point.
enum class curve_walk : uint8_t { segments, points };

// The caller chooses the rows and the walk together. In the segments walk, entry i describes the
// stretch from point i to point i + 1; in the points walk it describes point i itself.
void write_curve(run::command_io& io, const section_view& s, std::span<const line_row> entry_rows, curve_walk walk) {
  // The cap keeps the loops inside one column even if the stored count is too large. An undefined
  // count is the most negative number and so falls into the no-data case.
  const int64_t points = std::min<int64_t>(s.count(section_words::curve_point_count), curve_list_entries);
  if (points <= 0) {
    run::write_message(io, "  No Cross Section Data");
    return;
  }
  const int64_t start = s.count(section_words::curve_block_start);
  run::write_message(io, "  Cross Sectional Curve Data");
  // Wraps the single point row as a span, so that it goes through the same writer as the tables.
  const std::span<const line_row> point(&point_row, 1);
  if (walk == curve_walk::segments) {
    write_rows(io, s, point, start);
    // One segment fewer than points: three points give point 0, segment 0, point 1, segment 1,
    // point 2. A single point is written with no segment after it.
    for (int64_t i = 0; i + 1 < points; ++i) {
      write_rows(io, s, entry_rows, start + i);
      write_rows(io, s, point, start + i + 1);
    }
    return;
  }
  for (int64_t i = 0; i < points; ++i) {
    // The details of a point come before its coordinates, the same order in which a segment's
    // lines come before its last point.
    write_rows(io, s, entry_rows, start + i);
    write_rows(io, s, point, start + i);
  }
}

// Every station with its title, or only the stress points of station 0.
enum class station_part : uint8_t { all, first_stress_points };

// Curved beams and bars keep their stress points in station 0 and have no use for its other words,
// so first_stress_points writes four lines without a title.
void write_stations(run::command_io& io, const section_view& s, station_part part) {
  // Capped at the block's capacity; an undefined count is negative and is reported as no data.
  const int64_t stations = std::min<int64_t>(s.count(section_words::station_count), max_stress_stations);
  if (stations <= 0) {
    run::write_message(io, "  No Stress Data");
    return;
  }
  const int64_t start = s.count(section_words::station_block_start);
  if (part == station_part::first_stress_points) {
    // The offsets in the rows count from the first word of a station, so the block start is the
    // right base for station 0 even though its leading rows are left out.
    write_rows(io, s, std::span(station_rows).last(stress_point_rows), start);
    return;
  }
  run::write_message(io, "  Cross Sectional Stress Point Data");
  // Stations follow each other without gaps: at 15 words each, station 2 starts 30 words after the
  // block start.
  for (int64_t j = 0; j < stations; ++j) write_rows(io, s, station_rows, start + station_words * j);
}

// The cross-section type of an offset-rod section, by the count of word 100
// (its type + 1).
constexpr std::string_view offset_rod_cross_section_types[] = {
    "  Elliptic Cross Section Type",
    "  Symmetric About y and z Cross Section Type",
    "  Symmetric About y Cross Section Type",
    "  Symmetric About z Cross Section Type",
    "  Symmetric About y=z=0 Cross Section Type",
    "  No Symmetry Cross Section Type",
};

void write_offset_rod_type(run::command_io& io, const section_view& s) {
  // The count in word 100 is one above the type entered for offset rods, so 1 stands for the first
  // name and 6 for the last.
  const int64_t type = s.count(section_words::family_type);
  // Tested before the lookup, because an undefined or foreign value would index outside the names.
  const bool known = type >= 1 && type <= static_cast<int64_t>(std::size(offset_rod_cross_section_types));
  run::write_message(io, known ? offset_rod_cross_section_types[type - 1] : "  Unknown/Undefined Cross Section Type");
}

// ---- ABAQUS sections (codes 1 and 2; the type in word 100) ----

constexpr line_row abaqus_pipe_rows[] = {line("Radius", w(73)), line("Wall Thickness", w(65)),
                                         line("# Integration", count(70))};
// Shapes share words of the record. Word 74 is the width of a box or rectangle and the bottom
// width of a trapezoid, and words 70 to 72 hold integration counts of differing meaning, so these
// words can be read only once the shape is known.
constexpr line_row abaqus_box_rows[] = {
    line("Width Of The Beam", w(74)),     line("Height Of The Beam", w(75)), line("1st Wall Thickness", w(65)),
    line("2nd Wall Thickness", w(76)),    line("3rd Wall Thickness", w(77)), line("4th Wall Thickness", w(78)),
    line("Height Integration", count(70)), line("Width Integration", count(71)),
};
constexpr line_row abaqus_circle_rows[] = {line("Radius", w(73)), line("Radial Integration", count(70)),
                                           line("Circumferential In.", count(71))};
// Flange thicknesses come from words 82 and 83 and the web from 84. The L-section reuses 82 and 84
// for its two flanges.
constexpr line_row abaqus_i_beam_rows[] = {
    line("Depth Below Axis", w(79)),    line("Height", w(75)),
    line("Lower Flange Width", w(80)),  line("Upper Flange Width", w(81)),
    line("Lower Flange Thick", w(82)),  line("Upper Flange Thick", w(83)),
    line("Web Thickness", w(84)),       line("Lower Flange In.", count(70)),
    line("Upper Flange In.", count(71)), line("Web Integration", count(72)),
};
constexpr line_row abaqus_rectangle_rows[] = {
    line("Width Of The Beam", w(74)), line("Height Of The Beam", w(75)),
    line("Height Integration", count(70)), line("Width Integration", count(71)),
};
constexpr line_row abaqus_hexagon_rows[] = {line("Circumscribe Radius", w(85)), line("Wall Thickness", w(65)),
                                            line("Wall Integration", count(70))};
// The record holds the outside diameter in word 68, as the NASTRAN tube lists it, so the radius is
// half of it: 10.0 is shown as 5.0. Word 73 is a radius for pipes and circles but a count, the
// ovalization mode, here.
constexpr line_row abaqus_elbow_rows[] = {
    line("Outside Radius", half(68)),      line("Wall Thickness", w(65)),
    line("Elbow Torus Radius", w(86)),     line("Wall Integration", count(70)),
    line("Around Integration", count(71)), line("Ovalization Mode", count(73)),
};
constexpr line_row abaqus_trapezoid_rows[] = {
    line("Bottom Width", w(74)),           line("Height", w(75)),
    line("Top Width", w(87)),              line("Depth Below Axis", w(79)),
    line("Height Integration", count(70)), line("Width Integration", count(71)),
};
constexpr line_row abaqus_l_section_rows[] = {
    line("Width", w(74)),                  line("Height", w(75)),
    line("Base Flange", w(82)),            line("Verticle Flange", w(84)),
    line("Height Integration", count(70)), line("Width Integration", count(71)),
};

// One ABAQUS shape: the number kept in word 100, its two names, its rows, and whether a curve
// follows them.
struct abaqus_kind {
  int type;
  std::string_view listing_name;
  std::string_view heading;
  std::span<const line_row> rows;
  bool has_curve;
};

// The type numbers are those that the cstype option accepts, 7 to 16. The arbitrary shape has no
// rows because its curve describes it completely.
constexpr abaqus_kind abaqus_kinds[] = {
    {7, "ABAQUS Pipe", " ABAQUS Pipe", abaqus_pipe_rows, false},
    {8, "ABAQUS Box", " ABAQUS Box", abaqus_box_rows, false},
    {9, "ABAQUS Cirle", " ABAQUS Cirle", abaqus_circle_rows, false},
    {10, "ABAQUS I-Beam", " ABAQUS I-Beam", abaqus_i_beam_rows, false},
    {11, "ABAQUS Rectangle", " ABAQUS Rectangle", abaqus_rectangle_rows, false},
    {12, "ABAQUS Hexagon", " ABAQUS Hexagon", abaqus_hexagon_rows, false},
    {13, "ABAQUS Elbow", " ABAQUS Elbow", abaqus_elbow_rows, false},
    {14, "ABAQUS Trapezoid", " ABAQUS Trapezoid", abaqus_trapezoid_rows, false},
    {15, "ABAQUS L-Section", " ABAQUS L-Section", abaqus_l_section_rows, false},
    {16, "ABAQUS Arbitrary", " ABAQUS Arbitrary", {}, true},
};

constexpr line_row abaqus_shear_rows[] = {line("  Transverse Shear Stiffnesses=", w(97), w(98))};
// Indexed by the stored mode, so the order matters: 0 is VALUES and 1 is GRADIENTS.
constexpr std::string_view temperature_mode_names[] = {"VALUES", "GRADIENTS"};

// Gives null for a shape number outside the table, an undefined one included. Callers must test
// for it.
const abaqus_kind* find_abaqus_kind(const section_view& s) {
  const int64_t type = s.count(section_words::family_type);
  for (const abaqus_kind& k : abaqus_kinds) {
    if (k.type == type) return &k;
  }
  return nullptr;
}

void write_abaqus_section(run::command_io& io, const section_view& s) {
  // With an unknown shape the heading, rows and curve are left out, but the shear and temperature
  // lines below are still written.
  if (const abaqus_kind* kind = find_abaqus_kind(s)) {
    run::write_message(io, run::pad_right(kind->heading, abaqus_heading_columns) + " Beam Section");
    for (const line_row& row : kind->rows) {
      // Labels in the ABAQUS tables have no equals sign and no indent. Padding them to 20 columns
      // after two blanks lines the values up under each other.
      run::write_message(io, row_text(s, row, 0, "  " + run::pad_right(row.label, abaqus_label_columns)));
    }
    if (kind->has_curve) write_curve(io, s, first_thickness_segment_rows, curve_walk::segments);
  }
  write_rows(io, s, abaqus_shear_rows);
  // Word 99 holds 0 or 1; any other value has no name.
  const int64_t mode = s.count(section_words::temperature_mode);
  // The range is tested before the lookup. Another mode gives an empty name, which is padded to
  // the same 10 columns.
  const std::string_view name = mode == 0 || mode == 1 ? temperature_mode_names[mode] : std::string_view{};
  run::write_message(io, "  Temperature/Field Variable Mode=" + run::pad_right(name, 10));
}

// ---- MARC, NASTRAN, ANSYS and LS-DYNA sections (codes 3 to 30) ----

// MARC defaults and elastic lines: thin-walled 14, 25 and 76 take the first
// two, the curved pipe 31 all, the elastic 52 and 98 the last six.
constexpr line_row marc_rows[] = {
    given("  Default Thickness ", w(65)),
    given("  Default Radius ", w(73)),
    given("  Default bending radius ", w(86)),
    line("  Cross Sectional Area=             ", mean(32, 33)),
    line("  y-Area Moment Of Inertia=         ", mean(24, 25)),
    line("  z-Area Moment Of Inertia=         ", mean(26, 27)),
    line("  Torsional Moment Of Inertia=      ", mean(28, 29)),
    line("  Effective y-Transverse Shear Area=", w(37)),
    line("  Effective z-Transverse Shear Area=", w(38)),
};
// Both slices go by position in marc_rows: the first two are the thickness and radius defaults,
// the last six the elastic lines. A row inserted in between or at either end changes what the
// other MARC types show.
constexpr std::span<const line_row> marc_thin_walled_defaults = std::span(marc_rows).first(2);
constexpr std::span<const line_row> marc_elastic_rows = std::span(marc_rows).last(6);

constexpr line_row nastran_beam_rows[] = {
    shear_stiffness_row,
    line("  Shear Relief Coefficients=", w(42), w(43)),
    line("  Nonstruct Mass Moment Inertia=", w(44), w(45)),
    line("  Warping Coefficients=", w(46), w(47)),
    axis("  Center Of Gravity Axis From (", w(48), w(49)),
    axis("                         To   (", w(50), w(51)),
    axis("  Neutral Axis           From (", w(52), w(53)),
    axis("                         To   (", w(54), w(55)),
};
// An offset rod section shows one position for each axis, the mean of its two ends: words 48 and
// 49 belong to one end, 50 and 51 to the other. The beam table lists the same words end by end.
constexpr line_row nastran_offset_rod_rows[] = {
    area_row, y_inertia_row, z_inertia_row, area_product_row, torsion_row, mass_row, shear_stiffness_row,
    axis("  Center Of Gravity Axis (", mean(48, 50), mean(49, 51)),
    axis("  Neutral Axis           (", mean(52, 54), mean(53, 55)),
};
constexpr line_row nastran_curved_beam_rows[] = {
    area_row, y_inertia_row, z_inertia_row, torsion_row, bend_radius_row, arc_angle_row, shear_stiffness_row,
    mass_row, radial_offset_row, perpendicular_offset_row, line("  Neutral Axis Radial Offset=", w(62)),
};
// Words 64 and 66 hold radius and internal pressure; the rest of the table reuses the shared rows,
// partly those of the curved beam.
constexpr line_row nastran_elbow_rows[] = {
    line("  Flexibility & Stress Intensification=", w(63)),
    line("  Mean Cross Sectional Radius=", w(64)),
    wall_thickness_row,
    line("  Internal Pressure=", w(66)),
    bend_radius_row,
    arc_angle_row,
    mass_row,
    radial_offset_row,
    perpendicular_offset_row,
};
// The same leading rows as the offset rods, without the axis lines; its stress points come from
// the tail and not from this table.
constexpr line_row nastran_bar_rows[] = {
    area_row, y_inertia_row, z_inertia_row, area_product_row, torsion_row, mass_row, shear_stiffness_row,
};
constexpr line_row nastran_rod_rows[] = {
    area_row, torsion_row, line("  Torsional Stress Coefficient=", w(67)), mass_row,
};
// Both diameters are written as stored, without the halving that the ABAQUS elbow applies to word
// 68.
constexpr line_row nastran_tube_rows[] = {
    line("  Outside Diameter=", w(68)), wall_thickness_row, mass_row, line("  Second Outside Diameter=", w(69)),
};

constexpr line_row ansys_elastic_beam_rows[] = {
    area_row, torsion_row, y_inertia_row, z_inertia_row,
    line("  Height Of The Beam (z)=", w(75)),
    line("  Width Of The Beam (y)=", w(74)),
    line("  Orientation Angle=", w(88)),
    initial_strain_row, y_shear_constant_row, z_shear_constant_row,
};
// Serves codes 19 and 20, which differ in name but not in what they list.
constexpr line_row ansys_spar_rows[] = {area_row, initial_strain_row};
constexpr line_row ansys_plastic_beam_rows[] = {
    line("  First Relative x-Offset=", w(30)),
    line("  Last Relative x-Offset=", w(31)),
    y_shear_constant_row,
    z_shear_constant_row,
};
constexpr line_row ansys_thermal_bar_rows[] = {area_row};
// The taper is the point of this type, so it shows both words of a pair where others show the
// mean. With areas of 2.0 and 4.0 it lists the two figures, not 3.0. The offsets are the rows that
// use all three terms.
constexpr line_row ansys_tapered_beam_rows[] = {
    line("  Cross Section Areas=", w(32), w(33)),
    line("  Torsional Moments Of Inertia=", w(28), w(29)),
    line("  y-Moments Of Inertia=", w(24), w(25)),
    line("  z-Moments Of Inertia=", w(26), w(27)),
    line("  Widths (y) Before Center=", w(89), w(90)),
    line("  Widths (y) After Center=", w(91), w(92)),
    line("  Hieghts (z) Before Center=", w(93), w(94)),
    line("  Hieghts (z) After Center=", w(95), w(96)),
    line("  First Offset=", w(13), w(14), w(15)),
    line("  Last Offset=", w(16), w(17), w(18)),
    line("  y-Shear Deflection=", w(35)),
    line("  z-Shear Deflection=", w(36)),
};

// The seven LS-DYNA types share this table. Its rows are conditional, so a value that was not
// given, or half of a pair, leaves no line.
constexpr line_row lsdyna_rows[] = {
    given("  relative area of cross section=", mean(32, 33)),
    given("  Flange Width=", mean(80, 81)),
    given("  Flange Thickness=", mean(82, 83)),
    given("  Height=", w(75)),
    given("  Web Thickness=", w(84)),
    given("  s-Reference location=", mean(52, 54)),
    given("  t-Reference location=", mean(53, 55)),
};

// The header of a family: lead, the type's name in its columns, tail.
struct family_header {
  // The name is padded to name_columns, so the tail starts in the same column for every type of a
  // family.
  std::string_view lead;
  int name_columns;
  std::string_view tail;
};
constexpr family_header marc_header{" MARC Element Type ", 30, ""};
constexpr family_header nastran_header{" NASTRAN ", 17, " Cross Section "};
constexpr family_header ansys_header{" ANSYS Cross Section Of ", 26, ""};
constexpr family_header lsdyna_header{" LS-DYNA3D Beam Type with ", 19, ""};

// What follows the rows of a type.
enum class section_tail : uint8_t {
  none,
  thin_walled_curve,      // MARC thin-walled: the curve with the segment lines
  mean_thickness_curve,   // ANSYS 44: the curve with each segment's mean thickness
  all_stations,           // NASTRAN beam
  first_stress_points,    // NASTRAN curved beam and bar
  offset_rods,            // the cross-section type, then the lumped areas
};

// The header pointer is followed without a test, so an entry must name one of the family headers
// above.
struct section_kind {
  int code;
  std::string_view listing_name;  // lsbsd
  const family_header* header;
  std::string_view family_name;   // bsinfo's header
  std::span<const line_row> rows;
  section_tail tail;
};

// One entry a type code, 3 to 30. The code is searched for and not used as an index, so the order
// is free, but a repeated code would hide its second entry. A new type needs an entry here and, if
// its data call for it, rows and a tail.
constexpr section_kind section_kinds[] = {
    {3, "MARC 13 - Open Section Thin-Walled", &marc_header, "13 Open Section Thin-Walled", {}, section_tail::thin_walled_curve},
    {4, "MARC 14 - Thin-Walled w/o Warping", &marc_header, "14 Thin-Walled w/o Warping", marc_thin_walled_defaults, section_tail::thin_walled_curve},
    {5, "MARC 25 - Thin-Walled", &marc_header, "25 Thin-Walled", marc_thin_walled_defaults, section_tail::thin_walled_curve},
    {6, "MARC 31 - Elastic Curved Pipe", &marc_header, "31 Elastic Curved Pipe", marc_rows, section_tail::none},
    {7, "MARC 52 - Elastic", &marc_header, "52 Elastic", marc_elastic_rows, section_tail::none},
    {8, "MARC 76 - Thin-Walled w/o Warping", &marc_header, "76 Thin-Walled w/o Warping", marc_thin_walled_defaults, section_tail::thin_walled_curve},
    {9, "MARC 79 - Thin-Walled w/  Warping", &marc_header, "79 Thin-Walled w/  Warping", {}, section_tail::thin_walled_curve},
    {10, "MARC 98 - Elastic w/ Transverse Shear", &marc_header, "98 Elastic w/ Transverse Shear", marc_elastic_rows, section_tail::none},
    {11, "NASTRAN Beam", &nastran_header, "      Beam       ", nastran_beam_rows, section_tail::all_stations},
    {12, "NASTRAN Offset Rods", &nastran_header, "   Offset Rods   ", nastran_offset_rod_rows, section_tail::offset_rods},
    {13, "NASTRAN Curved Beam", &nastran_header, "   Curved Beam   ", nastran_curved_beam_rows, section_tail::first_stress_points},
    {14, "NASTRAN Elbow/Curved Pipe", &nastran_header, "Elbow/Curved Pipe", nastran_elbow_rows, section_tail::none},
    {15, "NASTRAN Simple Bar", &nastran_header, "   Simple   Bar  ", nastran_bar_rows, section_tail::first_stress_points},
    {16, "NASTRAN Rod", &nastran_header, "       Rod       ", nastran_rod_rows, section_tail::none},
    {17, "NASTRAN Tube", &nastran_header, "       Tube      ", nastran_tube_rows, section_tail::none},
    {18, "ANSYS Elastic Beam", &ansys_header, "Elastic Beam", ansys_elastic_beam_rows, section_tail::none},
    {19, "ANSYS Spar", &ansys_header, "Spar", ansys_spar_rows, section_tail::none},
    {20, "ANSYS Tension/Compression Spar", &ansys_header, "Tension/Compression Spar", ansys_spar_rows, section_tail::none},
    {21, "ANSYS Thin Walled Plastic Beam", &ansys_header, "Thin Walled Plastic Beam", ansys_plastic_beam_rows, section_tail::mean_thickness_curve},
    {22, "ANSYS Thermal Bar", &ansys_header, "Thermal Bar", ansys_thermal_bar_rows, section_tail::none},
    {23, "ANSYS Tapered Unsymmetrical Beam", &ansys_header, "Tapered Unsymmetrical Beam", ansys_tapered_beam_rows, section_tail::none},
    {24, "LS-DYNA3D W-section beam", &lsdyna_header, "W-section", lsdyna_rows, section_tail::none},
    {25, "LS-DYNA3D C-section beam", &lsdyna_header, "C-section", lsdyna_rows, section_tail::none},
    {26, "LS-DYNA3D angle section beam", &lsdyna_header, "angle section", lsdyna_rows, section_tail::none},
    {27, "LS-DYNA3D T-section beam", &lsdyna_header, "T-section", lsdyna_rows, section_tail::none},
    {28, "LS-DYNA3D rectangular tubing beam", &lsdyna_header, "rectangular tubing", lsdyna_rows, section_tail::none},
    {29, "LS-DYNA3D Z-section beam", &lsdyna_header, "Z-section", lsdyna_rows, section_tail::none},
    {30, "LS-DYNA3D trapezoidal section beam", &lsdyna_header, "trapezoidal section", lsdyna_rows, section_tail::none},
};

constexpr int64_t generic_code = 0;
constexpr int64_t abaqus_codes[] = {1, 2};

// Two codes mark an ABAQUS section; the shape itself is found in word 100.
bool is_abaqus(int64_t code) { return code == abaqus_codes[0] || code == abaqus_codes[1]; }

// Null for codes without an entry, among them 0 for generic and the two ABAQUS codes, which have
// their own paths.
const section_kind* find_section_kind(int64_t code) {
  for (const section_kind& k : section_kinds) {
    if (k.code == code) return &k;
  }
  return nullptr;
}

// Writes the header, then the rows of the record, then the tail, which reads the block array.
// Sections without a tail do not touch that array.
void write_family_section(run::command_io& io, const section_view& s, const section_kind& kind) {
  const family_header& h = *kind.header;
  run::write_message(io, std::string(h.lead) + run::pad_right(kind.family_name, static_cast<std::size_t>(h.name_columns)) +
                             std::string(h.tail));
  write_rows(io, s, kind.rows);
  switch (kind.tail) {
    case section_tail::none:
      break;
    case section_tail::thin_walled_curve:
      write_curve(io, s, thin_walled_segment_rows, curve_walk::segments);
      break;
    case section_tail::mean_thickness_curve:
      write_curve(io, s, mean_thickness_segment_rows, curve_walk::segments);
      break;
    case section_tail::all_stations:
      write_stations(io, s, station_part::all);
      break;
    case section_tail::first_stress_points:
      write_stations(io, s, station_part::first_stress_points);
      break;
    case section_tail::offset_rods:
      // The symmetry type comes before the lumped areas and is written even when the section has
      // no curve points.
      write_offset_rod_type(io, s);
      write_curve(io, s, lumped_area_point_rows, curve_walk::points);
      break;
  }
}

// The sections that the record array holds, at most the count.
int32_t held_sections(const run::work_space& ws, int32_t beam_section_count) {
  // The division drops an incomplete record at the end of the array, so a count that is ahead of
  // the storage cannot lead to a read past it.
  return std::min<int32_t>(beam_section_count, ws.get_ws_array_length(ws_slot::beam_section_records) / section_record_words);
}

// Requires 1 <= n <= held_sections, since the cut is not checked here. Section 1 starts at word 0
// and section 3 at twice the record length. The view points into the work space and must not
// outlive a change of its arrays.
section_view section_of(const run::work_space& ws, int32_t n) {
  return {ws.array(ws_slot::beam_section_records)
              .subspan(static_cast<std::size_t>(n - 1) * section_record_words, section_record_words),
          ws.array(ws_slot::beam_section_data)};
}

// The lsbsd name of a section's type; empty when it has none.
std::string_view listing_name(const section_view& s) {
  const int64_t code = s.code();
  // Tested first because code 0 has no table entry and would otherwise count as a section without
  // a name.
  if (code == generic_code) return "Generic";
  if (is_abaqus(code)) {
    const abaqus_kind* kind = find_abaqus_kind(s);
    // An ABAQUS section with an unknown shape has no name and is therefore left out of the overall
    // list.
    return kind ? kind->listing_name : std::string_view{};
  }
  const section_kind* kind = find_section_kind(code);
  return kind ? kind->listing_name : std::string_view{};
}

void write_release_flags(run::command_io& io, const section_view& s) {
  for (int end = 1; end <= 2; ++end) {
    // Read as an integer and not as a real, because the word is a packed set of flags.
    const int32_t code = s.integer(release_words[end - 1]);
    // An end without releases gets no line at all.
    if (code == 0) continue;
    std::string text = "  Release Flags For Endpoint " + std::to_string(end) + " Are ";
    for (int c = 0; c < released_components; ++c) {
      // Shifts the component down and keeps its three bits. Code 65 is 64 + 1, so components 0 and
      // 2 show 1 and the other four show 0. The unsigned type keeps the sign bit from being copied
      // into the result.
      const uint32_t flag = (static_cast<uint32_t>(code) >> (bits_per_component * c)) & 7u;
      text += run::format_integer(flag, 2);
    }
    run::write_message(io, text);
  }
}

}  // namespace section_listing
}  // namespace

// Lists one line a section under its own number, so a section without a name leaves a gap in the
// numbers and does not shift those after it.
void list_all_beam_sections(run::run_context& rc, int32_t beam_section_count) {
  using namespace section_listing;
  run::write_message(rc.io, " LIST Of BEAM SECTION DEFINITIONS");
  const int32_t held = held_sections(rc.ws, beam_section_count);
  for (int32_t k = 1; k <= held; ++k) {
    const std::string_view name = listing_name(section_of(rc.ws, k));
    if (name.empty()) continue;
    run::write_message(rc.io, "  " + run::format_integer(k, 6) + "  " + run::pad_right(name, listing_name_columns));
  }
}

// Writes the lines common to all types first, then those of the type. The two refusals come before
// the record is touched.
void list_beam_section(run::run_context& rc, int32_t beam_section_count, int32_t n) {
  using namespace section_listing;
  run::command_io& io = rc.io;
  if (beam_section_count <= 0) {
    run::write_message(io, " No Beam Cross Sections Have Been Defined");
    return;
  }
  // This test is what makes the cut in section_of valid. It uses the held sections, so a number
  // that is counted but not stored is reported as missing.
  if (n < 1 || n > held_sections(rc.ws, beam_section_count)) {
    run::write_message(io, " Specified Cross Section " + run::format_integer(n, 6) + " Does Not Exist");
    return;
  }
  const section_view s = section_of(rc.ws, n);
  run::write_message(io, " BEAM SECTION DEFINITION NUMBER " + run::format_integer(n, 8));
  write_rows(io, s, thickness_rows);
  write_release_flags(io, s);
  write_rows(io, s, displacement_rows);
  const int64_t code = s.code();
  // A generic section, or one with an unknown code, takes neither branch and ends with the common
  // lines.
  if (is_abaqus(code)) {
    write_abaqus_section(io, s);
  } else if (const section_kind* kind = find_section_kind(code)) {
    write_family_section(io, s, *kind);
  }
}

}  // namespace hf::solver
