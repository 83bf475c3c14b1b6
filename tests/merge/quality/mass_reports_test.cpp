// Tests of the element mass rules, the nodal masses and the mass reports over
// hand-made shell, brick and beam records.
#include "merge/quality/mass_reports.h"

#include <gtest/gtest.h>

#include <cmath>

#include <bit>

#include "../../run/input/command_text_fixture.h"
#include "../face_tables/merged_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::merged_model;

// Beam records held by the test, handed out as the beam record file does.
struct mass_report_beam_file {
  std::vector<std::array<int32_t, beam_record_words>> records;
  std::size_t cursor = 0;
  mass_beam_records reader() {
    return {.rewind = [this] { cursor = 0; },
            .read_next = [this](std::array<int32_t, beam_record_words>& r) {
              if (cursor >= records.size()) return false;
              r = records[cursor++];
              return true;
            }};
  }
  void add(int32_t a, int32_t b, int32_t material, std::array<float, 4> section) {
    std::array<int32_t, beam_record_words> r{};
    r[0] = a;
    r[1] = b;
    r[3] = material;
    for (std::size_t k = 0; k < 4; ++k) r[4 + k] = std::bit_cast<int32_t>(section[k]);
    records.push_back(r);
  }
};

class beams_of_one_part : public ::testing::Test {
 protected:
  void SetUp() override {
    model.set_nodes({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}});
    model.set_parts(1);
    model.set_materials(1);
    ASSERT_TRUE(model.rc().ws.resize_ws_array(run::ws_slot::material_properties, 175));
    ASSERT_TRUE(model.rc().ws.resize_ws_array(run::ws_slot::part_values, 25));
    model.set_part_range(1, 1, 1, 3);
  }
  mass_inputs inputs() { return {.rc = model.rc(), .integration_order = 2, .beams = file.reader()}; }
  void use_beams(int32_t count) {
    model.rc().counts.beam_count = count;
    model.set_part_range(1, 3, 1, count);
  }
  merged_model model;
  mass_report_beam_file file;
};

TEST_F(beams_of_one_part, UniformAndTaperedBeamsLumpOnTheirEnds) {
  file.add(1, 2, 1, {1, 1, 3, 3});  // A = 3, L = 2: 0.5 A L = 3 on each end
  use_beams(1);
  std::vector<float> m;
  ASSERT_TRUE(lump_nodal_masses(inputs(), m));
  EXPECT_FLOAT_EQ(m[1], 3.0f);
  EXPECT_FLOAT_EQ(m[2], 3.0f);
  EXPECT_FLOAT_EQ(std::bit_cast<float>(model.rc().ws.array(run::ws_slot::part_values)[9]), 6.0f);

  file.records.clear();
  file.add(1, 2, 1, {1, 2, 1, 1});  // A1 = 1, A2 = 2, L = 2
  ASSERT_TRUE(lump_nodal_masses(inputs(), m));
  EXPECT_FLOAT_EQ(m[1], 13.0f * 2.0f / 24.0f);
  EXPECT_FLOAT_EQ(m[2], 23.0f * 2.0f / 24.0f);
}

// A beam without section takes areas 1; a zero-length beam still makes its
// row but weighs nothing; a deleted beam (material below 1) is read past.
TEST_F(beams_of_one_part, MassTableRowsOfBeams) {
  file.add(1, 2, 1, {0, 0, 0, 0});
  file.add(1, 2, -19999, {5, 5, 5, 5});
  file.add(2, 3, 1, {1, 1, 1, 1});
  use_beams(2);
  run::testing_support::captured_output out;
  report_mass_table(inputs());
  EXPECT_EQ(out.text(),
            " \n  VOLUME, MASS, AND CENTER OF MASS TABLE\n"
            "part mat   volume       mass      x-center    y-center    z-center\n"
            "  1   1  2.0000E+00  2.0000E+00  1.0000E+00  0.0000E+00  0.0000E+00\n");
}

TEST_F(beams_of_one_part, NoMassWithoutElements) {
  run::testing_support::captured_output out;
  report_mass_quantities(inputs(), "cent    ", {});
  report_mass_quantities(inputs(), "tmas    ", {});
  EXPECT_EQ(out.text(), " VOLUME =   0.00000E+00\n model has no mass\n VOLUME =   0.00000E+00\n model has no mass\n");
}

// The walk takes linear elements and beams alone: the quadratic elements of
// a model are said not to be measured, once a report, by kind and count.
TEST_F(beams_of_one_part, QuadraticElementsAreToldAsNotMeasured) {
  file.add(1, 2, 1, {1, 1, 1, 1});
  use_beams(1);
  const struct {
    int32_t solids, shells;
    const char* line;
  } rows[] = {
      {4, 0, " warning - not measured: 4 quadratic solids\n"},
      {0, 1, " warning - not measured: 1 quadratic shell\n"},
      {1, 3, " warning - not measured: 1 quadratic solid, 3 quadratic shells\n"},
      {0, 0, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    model.rc().counts.quadratic_brick_count = r.solids;
    model.rc().counts.quadratic_shell_count = r.shells;
    run::testing_support::captured_output out;
    report_mass_table(inputs());
    report_mass_quantities(inputs(), "tmas    ", {});
    const std::string text = out.text();
    const std::string table = " \n  VOLUME, MASS, AND CENTER OF MASS TABLE\n"
                              "part mat   volume       mass      x-center    y-center    z-center\n"
                              "  1   1  2.0000E+00  2.0000E+00  1.0000E+00  0.0000E+00  0.0000E+00\n";
    EXPECT_TRUE(text.starts_with(table + r.line)) << text;
    // tmas says it before its figures.
    EXPECT_NE(text.find(std::string(r.line) + " MASS QUANTITIES FOR THE TOTAL SYSTEM"), std::string::npos) << text;
    if (r.solids + r.shells == 0) {
      EXPECT_EQ(text.find("not measured"), std::string::npos) << text;
    }
  }
}

// A flat shell of side 1 without thickness is a unit-thick solid on its
// mid-surface: each corner carries a quarter.
// One part of material 1 (no properties set) holding the one shell given.
void one_shell_part(merged_model& model, const std::vector<testing_support::model_point>& nodes,
                    const std::array<int32_t, 4>& shell) {
  model.set_nodes(nodes);
  model.set_parts(1);
  model.set_materials(1);
  ASSERT_TRUE(model.rc().ws.resize_ws_array(run::ws_slot::material_properties, 175));
  ASSERT_TRUE(model.rc().ws.resize_ws_array(run::ws_slot::part_values, 25));
  model.set_part_range(1, 1, 1, static_cast<int32_t>(nodes.size()));
  model.add_shell(shell, 1, 0);
  model.set_part_range(1, 5, 1, 1);
}

TEST(ShellMasses, ThicknessFallsBackToOne) {
  merged_model model;
  one_shell_part(model, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, 2, 3, 4});
  std::vector<float> m;
  ASSERT_TRUE(lump_nodal_masses({.rc = model.rc(), .integration_order = 2, .beams = {}}, m));
  for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(m[static_cast<std::size_t>(k)], 0.25f);
}

// A triangle (its third node repeated) on a skewed plane is a slab of its
// full thickness: the repeated corner takes the element's normal.
TEST(ShellMasses, TriangleKeepsItsThicknessAtTheRepeatedCorner) {
  merged_model model;
  one_shell_part(model, {{0, 0, 0}, {2, 0.4f, 0.2f}, {0.3f, 1, -0.1f}}, {1, 2, 3, 3});
  std::vector<float> m;
  ASSERT_TRUE(lump_nodal_masses({.rc = model.rc(), .integration_order = 2, .beams = {}}, m));
  const double area = 0.5 * std::sqrt(0.24 * 0.24 + 0.26 * 0.26 + 1.88 * 1.88);
  EXPECT_NEAR(m[1] + m[2] + m[3], area, 1e-5 * area);
}

}  // namespace
}  // namespace hf::merge
