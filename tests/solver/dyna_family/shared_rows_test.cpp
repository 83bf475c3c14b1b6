// The material rows that DYNA3D, LS-DYNA3D and NIKE3D read from one table:
// each solver still sees its own order of a keyword's two spellings, its own
// keyword where the solvers name a word differently, and every shared table
// claims each keyword once in every solver that reads it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/text/text_utilities.h"
#include "solver/dyna3d/dyna3d_material_types.h"
#include "solver/lsdyna/lsdyna_material_types.h"
#include "solver/nike3d/nike3d_material_types.h"

namespace hf::solver::shared_rows_test {
namespace {

using keywords = std::array<std::string_view, 3>;

struct spelling_case {
  std::string_view name;  // solver and table
  std::function<const parameter_table*()> table;
  std::string_view keyword;  // any spelling the row takes
  keywords expected;         // the row's spellings in their order
};

const parameter_row* row_named(const parameter_table& table, std::string_view keyword) {
  for (const parameter_row& row : table.rows) {
    if (row_names(row, run::pad_right(std::string(keyword), run::keyword_length))) return &row;
  }
  return nullptr;
}

TEST(SharedRows, EachSolverKeepsItsOwnSpellingOrder) {
  const std::vector<spelling_case> cases = {
      {"DYNA3D form 2", [] { return find_dyna3d_eos_form(2); }, "omeg", {"omega", "omeg"}},
      {"LS-DYNA3D form 2", [] { return find_lsdyna_eos_form(2); }, "omeg", {"omeg", "omega"}},
      {"DYNA3D form 7", [] { return find_dyna3d_eos_form(7); }, "e0", {"eo", "e0"}},
      {"LS-DYNA3D form 7", [] { return find_lsdyna_eos_form(7); }, "e0", {"e0", "eo"}},
      {"DYNA3D form 9", [] { return find_dyna3d_eos_form(9); }, "gamm", {"gamma", "gamm"}},
      {"LS-DYNA3D form 9", [] { return find_lsdyna_eos_form(9); }, "gamm", {"gamm", "gamma"}},
      {"DYNA3D type 11", [] { return find_dyna3d_type(11); }, "sig0", {"sigo", "sig0"}},
      {"LS-DYNA3D type 11", [] { return find_lsdyna_type(11); }, "sig0", {"sig0", "sigo"}},
      {"DYNA3D type 11 cutoff", [] { return find_dyna3d_type(11); }, "pc", {"pc"}},
      {"LS-DYNA3D type 11 cutoff", [] { return find_lsdyna_type(11); }, "pcut", {"pcut"}},
      {"DYNA3D type 2 axis", [] { return find_dyna3d_type(2); }, "a1", {"ax", "a1"}},
      {"NIKE3D type 2 axis", [] { return find_nike3d_type(2); }, "a1", {"a1", "ax"}},
      {"LS-DYNA3D type 2 axis", [] { return find_lsdyna_type(2); }, "a1", {"a1", "ax"}},
      {"DYNA3D type 2 vector", [] { return find_dyna3d_type(2); }, "v1", {"vx", "v1"}},
      {"LS-DYNA3D type 2 vector", [] { return find_lsdyna_type(2); }, "v1", {"v1", "vx"}},
      {"DYNA3D type 2 direction", [] { return find_dyna3d_type(2); }, "d1", {"dx", "d1"}},
      {"NIKE3D type 2 direction", [] { return find_nike3d_type(2); }, "d1", {"d1", "dx"}},
      {"DYNA3D type 23 axis", [] { return find_dyna3d_type(23); }, "ax", {"a1", "ax"}},
      {"NIKE3D type 23 axis", [] { return find_nike3d_type(23); }, "ax", {"a1", "ax"}},
      {"LS-NIKE3D type 33 axis", [] { return find_lsnike3d_type(33); }, "ax", {"a1", "ax"}},
      {"LS-DYNA3D type 26 axis", [] { return find_lsdyna_type(26); }, "ax", {"a1", "ax"}},
  };
  for (const spelling_case& c : cases) {
    SCOPED_TRACE(c.name);
    const parameter_table* table = c.table();
    ASSERT_NE(table, nullptr);
    const parameter_row* row = row_named(*table, c.keyword);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->keywords, c.expected);
  }
}

TEST(SharedRows, ASolverDoesNotTakeTheOthersKeyword) {
  ASSERT_NE(find_dyna3d_type(11), nullptr);
  ASSERT_NE(find_lsdyna_type(11), nullptr);
  EXPECT_EQ(row_named(*find_dyna3d_type(11), "pcut"), nullptr);
  EXPECT_EQ(row_named(*find_lsdyna_type(11), "pc"), nullptr);
}

// The first row that names a keyword wins; a shared block joined to a
// solver's own rows must not hide one of them.
TEST(SharedRows, NoKeywordIsClaimedTwiceInATable) {
  std::vector<std::pair<std::string, std::span<const parameter_row>>> tables = {
      {"DYNA3D common options", dyna3d_common_option_rows()},
      {"NIKE3D common options", nike3d_common_option_rows()},
      {"LS-NIKE3D common options", lsnike3d_common_option_rows()},
  };
  for (int32_t n = 1; n <= 40; ++n) {
    if (const parameter_table* t = find_dyna3d_type(n)) tables.push_back({"DYNA3D type " + std::to_string(n), t->rows});
    if (const parameter_table* t = find_nike3d_type(n)) tables.push_back({"NIKE3D type " + std::to_string(n), t->rows});
    if (const parameter_table* t = find_lsnike3d_type(n)) {
      tables.push_back({"LS-NIKE3D type " + std::to_string(n), t->rows});
    }
  }
  for (int32_t n = 1; n <= 11; ++n) tables.push_back({"DYNA3D form " + std::to_string(n), find_dyna3d_eos_form(n)->rows});
  for (const auto& [name, rows] : tables) {
    for (const parameter_row& row : rows) {
      for (std::string_view k : row.keywords) {
        if (k.empty()) continue;
        const std::string padded = run::pad_right(std::string(k), run::keyword_length);
        for (const parameter_row& first : rows) {
          if (!row_names(first, padded)) continue;
          // Rows of different forms of a type may share a keyword.
          if (&first != &row && first.only_in_form == row.only_in_form) ADD_FAILURE() << name << ": " << k;
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace hf::solver::shared_rows_test
