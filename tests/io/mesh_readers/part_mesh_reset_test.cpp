/*
 * Checks the packing of a digit code into flag bits, and a reset that shortens the part's work
 * arrays while an array outside its list keeps its length.
 */
#include "io/mesh_readers/part_mesh_reset.h"

#include <gtest/gtest.h>

namespace hf::io {
namespace {

struct dof_case {
  int32_t code;
  bool valid;
  int32_t packed;  // when valid
};
// Digit d sets the flag 8 to the power d - 1, so 123 packs to 1 + 8 + 64 = 73, and the repeated
// digit of 11 sets its flag once. Zero alone means no flags; a zero after other digits, a digit
// above 6 and a negative code are refused.
constexpr dof_case dof_cases[] = {
    {0, true, 0},           {123, true, 73},         {456, true, 37376},
    {123456, true, 37449},  {654321, true, 37449},   {11, true, 1},
    {6, true, 32768},       {120, false, 0},         {7, false, 0},
    {-1, false, 0},         {1239, false, 0},
};

TEST(FreedomCodes, PacksEachDigitAsAnOctalFlag) {
  for (const dof_case& c : dof_cases) {
    SCOPED_TRACE(c.code);
    int32_t packed = -5;
    EXPECT_EQ(digits_to_dof_flags(c.code, packed), c.valid);
    EXPECT_EQ(packed, c.valid ? c.packed : -5);  // a refused code leaves the word alone
  }
}

TEST(PartMeshReset, EmptiesThePartArraysAndKeepsOneHistoryWord) {
  run::work_space ws;
  ASSERT_TRUE(ws.allocate(50'000));
  ws.set_claim_limit(ws.length());
  constexpr run::ws_slot emptied[] = {
      run::ws_slot::part_x,          run::ws_slot::part_y,           run::ws_slot::part_z,
      run::ws_slot::part_status,     run::ws_slot::part_boundary,    run::ws_slot::region_store,
      run::ws_slot::part_face_lines, run::ws_slot::line_work,        run::ws_slot::edge_ratios,
      run::ws_slot::node_value_pairs, run::ws_slot::picture_points,  run::ws_slot::index_attributes};
  for (run::ws_slot s : emptied) ASSERT_TRUE(ws.resize_ws_array(s, 40));
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 30));
  // Not in the emptied list: its 12 words must outlast the reset, which would fail here if it
  // cleared too much.
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_store, 12));
  ASSERT_TRUE(reset_part_mesh_arrays(ws));
  for (run::ws_slot s : emptied) EXPECT_EQ(ws.get_ws_array_length(s), 0) << static_cast<int>(s);
  EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::part_history), 1);
  EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::surface_store), 12);
}

}  // namespace
}  // namespace hf::io
