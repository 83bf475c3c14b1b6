// NASTRAN import tables: property-table registration in the orders the two
// passes meet elements, properties and materials; the sorted look-up, which
// must say "absent" rather than hand back a node number; the pair and value
// lists; and the material fill by NASTRAN id.
#include "io/nastran/nastran_import_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "run/run_context.h"
#include "run/work_space/material_records.h"

namespace hf::io {
namespace {

using K = element_kind;

struct registration {
  element_kind kind;
  int32_t property, material;
  int32_t row;  // the row it must return
};
struct registration_case {
  const char* name;
  std::vector<registration> calls;
  std::vector<property_row> rows;  // the table afterwards
};

TEST(PropertyTable, RegistersCombinationsInTheOrderCardsAreMet) {
  const registration_case cases[] = {
      {"element before its property: the property completes the row",
       {{K::shell, 5, 0, 1}, {K::shell, 5, 3, 1}, {K::shell, 5, 0, 1}},
       {{5, 3, K::shell}}},
      {"material first: taken over by the first property, the second gets its own",
       {{K::material_only, 0, 3, 1}, {K::shell, 5, 3, 1}, {K::shell, 7, 3, 2}},
       {{5, 3, K::shell}, {7, 3, K::shell}}},
      {"one property, two element families: two materials",
       {{K::shell, 5, 0, 1}, {K::solid, 5, 0, 2}, {K::solid, 5, 4, 2}},
       {{5, 0, K::shell}, {5, 4, K::solid}}},
      {"a further material of a property finds any row with it",
       {{K::solid, 2, 1, 1}, {K::material_only, 0, 1, 1}, {K::material_only, 0, 9, 2}},
       {{2, 1, K::solid}, {0, 9, K::material_only}}},
      {"a property with another material than its row is a new row",
       {{K::shell, 5, 3, 1}, {K::shell, 5, 4, 2}, {K::shell, 5, 3, 1}},
       {{5, 3, K::shell}, {5, 4, K::shell}}},
  };
  for (const registration_case& c : cases) {
    SCOPED_TRACE(c.name);
    nastran_property_table table;
    for (const registration& r : c.calls) {
      EXPECT_EQ(register_property_material(table, r.kind, r.property, r.material), r.row);
    }
    EXPECT_EQ(table.rows, c.rows);
    EXPECT_EQ(table.row_count(), static_cast<int32_t>(c.rows.size()));
    EXPECT_EQ(table.row(0), nullptr);
    EXPECT_EQ(table.row(table.row_count() + 1), nullptr);
  }
}

TEST(SortedLookup, FindsEveryKeyAndNoAbsentOne) {
  // Sizes 1 to 9 exercise the first-row, last-row and bisection paths; grid
  // ids 10, 20, ... map to nodes 1, 2, ...
  for (int32_t n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    id_pair_table table;
    std::vector<int32_t> words;
    for (int32_t r = 1; r <= n; ++r) {
      table.push_back({10 * r, r});
      words.insert(words.end(), {10 * r, r});
    }
    for (int32_t r = 1; r <= n; ++r) {
      EXPECT_EQ(lookup_sorted_id(table, 10 * r), r);
      EXPECT_EQ(lookup_sorted_id(words, 10 * r), r);
    }
    for (int32_t absent : {0, 5, 10 * n + 5, 10 * n + 10, -3}) {
      EXPECT_FALSE(lookup_sorted_id(table, absent).has_value()) << absent;
      EXPECT_FALSE(lookup_sorted_id(words, absent).has_value()) << absent;
    }
    if (n > 1) {
      EXPECT_FALSE(lookup_sorted_id(table, 15).has_value());
    }
  }
  EXPECT_FALSE(lookup_sorted_id(id_pair_table{}, 1).has_value());
  // Duplicates are not refused: the first and last rows are tried first.
  const id_pair_table dup{{4, 1}, {4, 2}, {6, 3}, {6, 4}};
  EXPECT_EQ(lookup_sorted_id(dup, 4), 1);
  EXPECT_EQ(lookup_sorted_id(dup, 6), 4);
}

TEST(PairLists, FindPairAndUniqueValuesGrow) {
  const id_pair_table beams{{5, 1}, {5, 2}, {7, 2}};
  EXPECT_EQ(find_id_pair(beams, 5, 2), 2);
  EXPECT_EQ(find_id_pair(beams, 7, 2), 3);
  EXPECT_EQ(find_id_pair(beams, 7, 1), 0);

  std::vector<int32_t> sets;
  for (int32_t v : {7, 3, 7}) add_unique_value(sets, v);
  EXPECT_EQ(sets, (std::vector<int32_t>{7, 3}));
  // No fixed bound: far more ids than any fixed list would hold.
  for (int32_t v = 1; v <= 5000; ++v) add_unique_value(sets, v);
  EXPECT_EQ(sets.size(), 5000u);
}

TEST(NastranMaterials, FillsEveryMaterialOfTheIdAndNothingElse) {
  run::work_space ws;
  ASSERT_TRUE(ws.allocate(20'000));
  int32_t highest = 1;
  ASSERT_TRUE(run::make_room_for_material(ws, highest, 4));
  for (int32_t m = 1; m <= 4; ++m) run::init_material_record(ws, m);
  run::material_record_view(ws, 2).set_header(material_nastran_id_word, 7);
  run::material_record_view(ws, 4).set_header(material_nastran_id_word, 7);
  run::material_record_view(ws, 3).set_header(material_nastran_id_word, 8);

  const material_word_value values[] = {{21, 2.1e5f}, {23, 0.3f}};
  EXPECT_TRUE(set_nastran_material_values(ws, 2, 4, 7, 1, values));
  for (int32_t m : {2, 4}) {
    run::material_record_view v(ws, m);
    EXPECT_EQ(v.header(run::material_type_word), 1);
    EXPECT_EQ(v.real(21), 2.1e5f);
    EXPECT_EQ(v.real(23), 0.3f);
  }
  EXPECT_EQ(run::material_record_view(ws, 3).real(21), run::undefined_real);

  // A range without the id: not found, nothing changed; a range past the
  // tables is passed over.
  EXPECT_FALSE(set_nastran_material_values(ws, 3, 3, 7, 9, values));
  EXPECT_EQ(run::material_record_view(ws, 3).header(run::material_type_word), 0);
  EXPECT_FALSE(set_nastran_material_values(ws, 5, 100, 7, 9, values));
}

}  // namespace
}  // namespace hf::io
