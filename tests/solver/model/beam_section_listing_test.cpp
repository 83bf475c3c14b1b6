// Beam section listings: lsbsd's type names and bsinfo of every section type
// code, the conditions of the common and LS-DYNA lines, and the curves and
// stress stations read from the block array. The records are built here
// directly, as the beam section command leaves them.
#include "solver/model/beam_section_listings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <sstream>
#include <string>
#include <vector>

#include "model_run_fixture.h"

namespace hf::solver::beam_section_listing_test {
namespace {

using testing_support::captured;
using testing_support::model_run;

constexpr float no_block = -1.51f;

// The store of a few sections: creation and the normalising of an edit as
// the beam section command does them, and words set one by one.
class section_store {
 public:
  explicit section_store(model_run& r) : r_(r) {}

  // Sections 1 to n: every word undefined, releases 0, word 57 no block.
  void create(int32_t n) {
    ASSERT_TRUE(r_.ws().resize_ws_array(run::ws_slot::beam_section_records, 100 * int64_t{n}));
    for (int32_t s = count + 1; s <= n; ++s) {
      for (int k = 1; k <= 100; ++k) set(s, k, run::undefined_real_marker);
      set_integer(s, 11, 0);
      set_integer(s, 12, 0);
      set(s, 57, no_block);
    }
    count = n;
  }
  // A completed edit that set the type code: no lists, no stations.
  void edit(int32_t s, float code, float abaqus_type = 0) {
    set(s, 20, 0);
    set(s, 21, no_block);
    set(s, 22, 0);
    set(s, 23, no_block);
    set(s, 57, code);
    for (int k : {70, 71, 72, 99}) {
      if (run::is_undefined_real(word(s, k))) set(s, k, 0);
    }
    set(s, 100, abaqus_type);
  }
  // Every REAL word k of the section given the value k, so that each line
  // shows the word it reads (the code, counts and block words kept).
  void fill_words(int32_t s) {
    for (int k = 1; k <= 100; ++k) {
      if (k == 11 || k == 12 || (k >= 20 && k <= 23) || k == 57 || k == 99 || k == 100) continue;
      set(s, k, static_cast<float>(k));
    }
  }
  void set(int32_t s, int k, float v) { words(s)[static_cast<std::size_t>(k - 1)] = std::bit_cast<int32_t>(v); }
  void set_integer(int32_t s, int k, int32_t v) { words(s)[static_cast<std::size_t>(k - 1)] = v; }
  float word(int32_t s, int k) { return std::bit_cast<float>(words(s)[static_cast<std::size_t>(k - 1)]); }

  // Block word j (from 0) of the block array, which grows to hold it.
  void set_block(int64_t j, float v) {
    if (j >= r_.ws().get_ws_array_length(run::ws_slot::beam_section_data)) {
      ASSERT_TRUE(r_.ws().resize_ws_array(run::ws_slot::beam_section_data, j + 1));
    }
    r_.ws().array(run::ws_slot::beam_section_data)[static_cast<std::size_t>(j)] = std::bit_cast<int32_t>(v);
  }
  // A curve block at start with the points given; each other word j of the
  // block holds (j - start) / 4, the divisions 0 (as a new block has them).
  void curve(int32_t s, int64_t start, int points) {
    for (int64_t j = 0; j < 350; ++j) set_block(start + j, static_cast<float>(j) / 4.0f);
    for (int64_t j = 275; j < 300; ++j) set_block(start + j, 0.0f);
    set(s, 20, static_cast<float>(points));
    set(s, 21, static_cast<float>(start));
  }

  std::string bsinfo(int32_t n) {
    return captured([&] { list_beam_section(r_.rc(), count, n); });
  }
  std::string lsbsd() {
    return captured([&] { list_all_beam_sections(r_.rc(), count); });
  }

  int32_t count = 0;

 private:
  std::span<int32_t> words(int32_t s) {
    return r_.ws().array(run::ws_slot::beam_section_records).subspan(static_cast<std::size_t>(s - 1) * 100, 100);
  }
  model_run& r_;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every type code with each REAL word k holding k: the lsbsd name, the
// header after the six common lines, the number of lines and one line that
// names the words it reads.
struct code_case {
  float code;
  float abaqus_type;
  std::string_view listed;  // lsbsd, without its trailing blanks
  std::string_view header;  // line 7 ("" when there is none)
  std::size_t lines;
  std::string_view probe;
};

const code_case code_cases[] = {
    {0, 0, "Generic", "", 6, "  Longitudinal Displacement=      19.0"},
    {1, 7, "ABAQUS Pipe", " ABAQUS Pipe         Beam Section", 12, "  # Integration             70"},
    {2, 13, "ABAQUS Elbow", " ABAQUS Elbow        Beam Section", 15, "  Outside Radius            34.0"},
    {3, 0, "MARC 13 - Open Section Thin-Walled", " MARC Element Type 13 Open Section Thin-Walled", 8,
     "  No Cross Section Data"},
    {4, 0, "MARC 14 - Thin-Walled w/o Warping", " MARC Element Type 14 Thin-Walled w/o Warping", 10,
     "  Default Radius       73.0"},
    {5, 0, "MARC 25 - Thin-Walled", " MARC Element Type 25 Thin-Walled", 10, "  Default Thickness       65.0"},
    {6, 0, "MARC 31 - Elastic Curved Pipe", " MARC Element Type 31 Elastic Curved Pipe", 16,
     "  Default bending radius       86.0"},
    {7, 0, "MARC 52 - Elastic", " MARC Element Type 52 Elastic", 13,
     "  Torsional Moment Of Inertia=            28.5"},
    {8, 0, "MARC 76 - Thin-Walled w/o Warping", " MARC Element Type 76 Thin-Walled w/o Warping", 10,
     "  Default Thickness       65.0"},
    {9, 0, "MARC 79 - Thin-Walled w/  Warping", " MARC Element Type 79 Thin-Walled w/  Warping", 8,
     "  No Cross Section Data"},
    {10, 0, "MARC 98 - Elastic w/ Transverse Shear", " MARC Element Type 98 Elastic w/ Transverse Shear", 13,
     "  Effective z-Transverse Shear Area=      38.0"},
    {11, 0, "NASTRAN Beam", " NASTRAN       Beam        Cross Section", 16,
     "                         To   (      54.0,      55.0)"},
    {12, 0, "NASTRAN Offset Rods", " NASTRAN    Offset Rods    Cross Section", 18,
     "  Center Of Gravity Axis (      49.0,      50.0)"},
    {13, 0, "NASTRAN Curved Beam", " NASTRAN    Curved Beam    Cross Section", 19,
     "  Neutral Axis Radial Offset=      62.0"},
    {14, 0, "NASTRAN Elbow/Curved Pipe", " NASTRAN Elbow/Curved Pipe Cross Section", 16,
     "  Flexibility & Stress Intensification=      63.0"},
    {15, 0, "NASTRAN Simple Bar", " NASTRAN    Simple   Bar   Cross Section", 15, "  Area Product Of Inertia=      39.0"},
    {16, 0, "NASTRAN Rod", " NASTRAN        Rod        Cross Section", 11,
     "  Torsional Stress Coefficient=      67.0"},
    {17, 0, "NASTRAN Tube", " NASTRAN        Tube       Cross Section", 11, "  Second Outside Diameter=      69.0"},
    {18, 0, "ANSYS Elastic Beam", " ANSYS Cross Section Of Elastic Beam", 17, "  Orientation Angle=      88.0"},
    {19, 0, "ANSYS Spar", " ANSYS Cross Section Of Spar", 9, "  Initial Strain=      34.0"},
    {20, 0, "ANSYS Tension/Compression Spar", " ANSYS Cross Section Of Tension/Compression Spar", 9,
     "  Cross Sectional Area=      32.5"},
    {21, 0, "ANSYS Thin Walled Plastic Beam", " ANSYS Cross Section Of Thin Walled Plastic Beam", 12,
     "  Last Relative x-Offset=      31.0"},
    {22, 0, "ANSYS Thermal Bar", " ANSYS Cross Section Of Thermal Bar", 8, "  Cross Sectional Area=      32.5"},
    {23, 0, "ANSYS Tapered Unsymmetrical Beam", " ANSYS Cross Section Of Tapered Unsymmetrical Beam", 19,
     "  First Offset=      13.0,      14.0,      15.0"},
    {24, 0, "LS-DYNA3D W-section beam", " LS-DYNA3D Beam Type with W-section", 14, "  Flange Width=      80.5"},
    {25, 0, "LS-DYNA3D C-section beam", " LS-DYNA3D Beam Type with C-section", 14, "  Flange Thickness=      82.5"},
    {26, 0, "LS-DYNA3D angle section beam", " LS-DYNA3D Beam Type with angle section", 14,
     "  relative area of cross section=      32.5"},
    {27, 0, "LS-DYNA3D T-section beam", " LS-DYNA3D Beam Type with T-section", 14, "  Height=      75.0"},
    {28, 0, "LS-DYNA3D rectangular tubing beam", " LS-DYNA3D Beam Type with rectangular tubing", 14,
     "  Web Thickness=      84.0"},
    {29, 0, "LS-DYNA3D Z-section beam", " LS-DYNA3D Beam Type with Z-section", 14,
     "  s-Reference location=      53.0"},
    {30, 0, "LS-DYNA3D trapezoidal section beam", " LS-DYNA3D Beam Type with trapezoidal section", 14,
     "  t-Reference location=      54.0"},
};

TEST(BeamSectionInfo, EveryTypeCode) {
  for (const code_case& c : code_cases) {
    SCOPED_TRACE(c.code);
    model_run r("");
    section_store s(r);
    s.create(2);
    s.edit(2, c.code, c.abaqus_type);
    s.fill_words(2);
    const std::vector<std::string> lines = lines_of(s.bsinfo(2));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], " BEAM SECTION DEFINITION NUMBER        2");
    EXPECT_EQ(lines[1], "  First y-Thickness=       1.0");
    EXPECT_EQ(lines[4], "  Second z-Thickness=       4.0");
    EXPECT_EQ(lines[5], "  Longitudinal Displacement=      19.0");
    EXPECT_EQ(lines.size() > 6 ? lines[6] : std::string(), c.header);
    EXPECT_EQ(lines.size(), c.lines) << s.bsinfo(2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.probe), lines.end()) << s.bsinfo(2);
    EXPECT_EQ(s.lsbsd(), " LIST Of BEAM SECTION DEFINITIONS\n       2  " + std::string(c.listed) + "\n");
  }
}

TEST(BeamSectionListing, NamesOnlyTypesItKnows) {
  model_run r("");
  section_store s(r);
  EXPECT_EQ(s.lsbsd(), " LIST Of BEAM SECTION DEFINITIONS\n");
  s.create(14);
  // Sections 1 to 10 ABAQUS types 7 to 16 (code 1 or 2); 11 an ABAQUS type
  // without a name, 12 a code above 30, 13 never edited, 14 generic.
  for (int32_t n = 1; n <= 10; ++n) s.edit(n, static_cast<float>(1 + n % 2), static_cast<float>(n + 6));
  s.edit(11, 1, 17);
  s.edit(12, 31);
  s.edit(14, 0);
  EXPECT_EQ(s.lsbsd(),
            " LIST Of BEAM SECTION DEFINITIONS\n"
            "       1  ABAQUS Pipe\n"
            "       2  ABAQUS Box\n"
            "       3  ABAQUS Cirle\n"
            "       4  ABAQUS I-Beam\n"
            "       5  ABAQUS Rectangle\n"
            "       6  ABAQUS Hexagon\n"
            "       7  ABAQUS Elbow\n"
            "       8  ABAQUS Trapezoid\n"
            "       9  ABAQUS L-Section\n"
            "      10  ABAQUS Arbitrary\n"
            "      14  Generic\n");
  // An ABAQUS type without a name prints only the two closing lines.
  EXPECT_EQ(s.bsinfo(11),
            " BEAM SECTION DEFINITION NUMBER       11\n"
            "  Transverse Shear Stiffnesses=   NULL   ,   NULL\n"
            "  Temperature/Field Variable Mode=VALUES\n");
  EXPECT_EQ(s.bsinfo(13), " BEAM SECTION DEFINITION NUMBER       13\n");
}

TEST(BeamSectionInfo, NumbersOutsideTheStore) {
  model_run r("");
  section_store s(r);
  EXPECT_EQ(s.bsinfo(1), " No Beam Cross Sections Have Been Defined\n");
  s.create(3);
  EXPECT_EQ(s.bsinfo(0), " Specified Cross Section      0 Does Not Exist\n");
  EXPECT_EQ(s.bsinfo(4), " Specified Cross Section      4 Does Not Exist\n");
  EXPECT_EQ(s.bsinfo(-12), " Specified Cross Section    -12 Does Not Exist\n");
  // A count beyond the records held: only the records are sections.
  s.count = 9;
  EXPECT_EQ(s.bsinfo(5), " Specified Cross Section      5 Does Not Exist\n");
  EXPECT_FALSE(r.run_ended());
}

// The common lines print only what was given; releases only when set.
TEST(BeamSectionInfo, CommonLinesOfAGenericSection) {
  model_run r("");
  section_store s(r);
  s.create(2);
  s.edit(2, 0);
  s.set(2, 1, 0.1f);
  s.set(2, 2, 0.25f);
  s.set_integer(2, 11, 1 + 64 + 32768);  // released: x, z translation and z rotation
  s.set_integer(2, 12, 8 + 4096);
  EXPECT_EQ(s.bsinfo(2),
            " BEAM SECTION DEFINITION NUMBER        2\n"
            "  First y-Thickness=       0.1\n"
            "  Second y-Thickness=      0.25\n"
            "  Release Flags For Endpoint 1 Are  1 0 1 0 0 1\n"
            "  Release Flags For Endpoint 2 Are  0 1 0 0 1 0\n");
}

TEST(BeamSectionInfo, AbaqusDetailsShowWhatWasNeverGiven) {
  model_run r("");
  section_store s(r);
  s.create(3);
  s.edit(1, 1, 7);
  s.set(1, 73, 2.5f);
  s.set(1, 97, 0.5f);
  s.set(1, 99, 1);
  EXPECT_EQ(s.bsinfo(1),
            " BEAM SECTION DEFINITION NUMBER        1\n"
            " ABAQUS Pipe         Beam Section\n"
            "  Radius                     2.5\n"
            "  Wall Thickness         NULL\n"
            "  # Integration              0\n"
            "  Transverse Shear Stiffnesses=       0.5,   NULL\n"
            "  Temperature/Field Variable Mode=GRADIENTS\n");
  // The elbow's radius is half the stored diameter; not given, it stays
  // undefined.
  s.edit(2, 2, 13);
  EXPECT_NE(s.bsinfo(2).find("  Outside Radius         NULL\n"), std::string::npos);
  s.set(2, 68, 3.0f);
  EXPECT_NE(s.bsinfo(2).find("  Outside Radius             1.5\n"), std::string::npos);
  // An arbitrary section with one point: the curve title and the point.
  s.edit(3, 1, 16);
  s.curve(3, 0, 1);
  EXPECT_EQ(s.bsinfo(3),
            " BEAM SECTION DEFINITION NUMBER        3\n"
            " ABAQUS Arbitrary    Beam Section\n"
            "  Cross Sectional Curve Data\n"
            "  Point=(       0.0,      6.25)\n"
            "  Transverse Shear Stiffnesses=   NULL   ,   NULL\n"
            "  Temperature/Field Variable Mode=VALUES\n");
}

// A thin-walled MARC curve of three points in a block that does not start
// at 0: point 0, then each segment's five lines and its last point.
TEST(BeamSectionInfo, ThinWalledCurveSegments) {
  model_run r("");
  section_store s(r);
  s.create(1);
  s.edit(1, 8);
  s.curve(1, 350, 3);
  s.set_block(350 + 276, 4.0f);  // segment 1: 4 divisions
  EXPECT_EQ(s.bsinfo(1),
            " BEAM SECTION DEFINITION NUMBER        1\n"
            " MARC Element Type 76 Thin-Walled w/o Warping\n"
            "  Cross Sectional Curve Data\n"
            "  Point=(       0.0,      6.25)\n"
            "    Thicknesses=      12.5 To      18.75\n"
            "    Length     =      25.0\n"
            "    First slope=      50.0 /      43.75\n"
            "    Last slope =      62.5 /      56.25\n"
            "    # Divisions=     0\n"
            "  Point=(      0.25,       6.5)\n"
            "    Thicknesses=     12.75 To       19.0\n"
            "    Length     =     25.25\n"
            "    First slope=     50.25 /       44.0\n"
            "    Last slope =     62.75 /       56.5\n"
            "    # Divisions=     4\n"
            "  Point=(       0.5,      6.75)\n");
}

TEST(BeamSectionInfo, CurvesOfOffsetRodsAndPlasticBeams) {
  model_run r("");
  section_store s(r);
  s.create(2);
  s.edit(1, 12);
  s.curve(1, 0, 2);
  s.set_block(250, 3.0f);                         // material of point 0
  s.set_block(251, run::undefined_real_marker);  // point 1: none
  const std::vector<std::string> rods = lines_of(s.bsinfo(1));
  const std::vector<std::string> rod_tail(rods.end() - 8, rods.end());
  EXPECT_EQ(rod_tail, (std::vector<std::string>{"  Unknown/Undefined Cross Section Type", "  Cross Sectional Curve Data",
                                                "    Lumped Area=     56.25", "    Material   =       3",
                                                "  Point=(       0.0,      6.25)", "    Lumped Area=      56.5",
                                                "    Material   =       0", "  Point=(      0.25,       6.5)"}));
  // The cross-section type word holds the type + 1.
  constexpr std::string_view types[] = {"  Unknown/Undefined Cross Section Type",
                                        "  Elliptic Cross Section Type",
                                        "  Symmetric About y and z Cross Section Type",
                                        "  Symmetric About y Cross Section Type",
                                        "  Symmetric About z Cross Section Type",
                                        "  Symmetric About y=z=0 Cross Section Type",
                                        "  No Symmetry Cross Section Type",
                                        "  Unknown/Undefined Cross Section Type"};
  for (int type = 0; type <= 7; ++type) {
    SCOPED_TRACE(type);
    s.set(1, 100, static_cast<float>(type));
    EXPECT_NE(s.bsinfo(1).find(std::string(types[type]) + "\n"), std::string::npos);
  }

  s.edit(2, 21);
  s.curve(2, 0, 2);
  const std::vector<std::string> beam = lines_of(s.bsinfo(2));
  EXPECT_EQ(std::vector<std::string>(beam.end() - 4, beam.end()),
            (std::vector<std::string>{"  Cross Sectional Curve Data", "  Point=(       0.0,      6.25)",
                                      "    Thicknesses=    15.625", "  Point=(      0.25,       6.5)"}));
}

TEST(BeamSectionInfo, StressStations) {
  model_run r("");
  section_store s(r);
  s.create(2);
  s.edit(1, 11);
  s.set(1, 22, 2);
  s.set(1, 23, 150);
  for (int64_t j = 0; j < 30; ++j) s.set_block(150 + j, static_cast<float>(j + 1));
  const std::vector<std::string> beam = lines_of(s.bsinfo(1));
  ASSERT_EQ(beam.size(), 2u + 8u + 1u + 20u);
  EXPECT_EQ(beam[10], "  Cross Sectional Stress Point Data");
  EXPECT_EQ(beam[11], "   Relative Position Along Beam=       1.0");
  EXPECT_EQ(beam[13], "    y,z Area Moments Of Inertia=       3.0,       4.0");
  EXPECT_EQ(beam[20], "    4th Stress Point=      14.0,      15.0");
  EXPECT_EQ(beam[21], "   Relative Position Along Beam=      16.0");
  EXPECT_EQ(beam[30], "    4th Stress Point=      29.0,      30.0");

  // Curved beam and bar: only the stress points of station 0.
  s.edit(2, 13);
  const std::vector<std::string> bare = lines_of(s.bsinfo(2));
  EXPECT_EQ(bare.back(), "  No Stress Data");
  s.set(2, 22, 2);
  s.set(2, 23, 150);
  const std::vector<std::string> curved = lines_of(s.bsinfo(2));
  EXPECT_EQ(curved.size(), bare.size() + 3);
  EXPECT_EQ(std::vector<std::string>(curved.end() - 4, curved.end()),
            (std::vector<std::string>{"    1st Stress Point=       8.0,       9.0",
                                      "    2nd Stress Point=      10.0,      11.0",
                                      "    3rd Stress Point=      12.0,      13.0",
                                      "    4th Stress Point=      14.0,      15.0"}));
}

// LS-DYNA and MARC default lines print only when their words were given;
// a mean needs both ends.
TEST(BeamSectionInfo, LinesOnlyOfGivenWords) {
  model_run r("");
  section_store s(r);
  s.create(2);
  s.edit(1, 26);
  s.set(1, 32, 1.0f);
  s.set(1, 33, 1.0f);
  s.set(1, 80, 0.2f);  // word 81 not given
  EXPECT_EQ(s.bsinfo(1),
            " BEAM SECTION DEFINITION NUMBER        1\n"
            " LS-DYNA3D Beam Type with angle section\n"
            "  relative area of cross section=       1.0\n");
  s.edit(2, 6);
  s.set(2, 86, 7.0f);
  const std::vector<std::string> pipe = lines_of(s.bsinfo(2));
  ASSERT_EQ(pipe.size(), 9u);
  EXPECT_EQ(pipe[2], "  Default bending radius        7.0");
  EXPECT_EQ(pipe[3], "  Cross Sectional Area=                NULL");
}

}  // namespace
}  // namespace hf::solver::beam_section_listing_test
