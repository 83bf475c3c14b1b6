// The material table: making room, clearing a record, the undefined marker,
// the chain of extra records and the heading entries.
#include "run/work_space/material_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "run/run_context.h"

namespace hf::run {
namespace {

// Builds the state the tests start from: a work space whose three material arrays have one word
// each. It checks with EXPECT because a constructor cannot use the ASSERT macros, which return
// from the function.
struct material_tables {
  material_tables() {
    EXPECT_TRUE(ws.allocate(50'000, 500'000));
    ws.set_claim_limit(ws.length());
    for (ws_slot s : {ws_slot::material_headers, ws_slot::material_properties, ws_slot::material_extra}) {
      EXPECT_TRUE(ws.resize_ws_array(s, 1));
    }
    // -1 in the first word marks an empty chain; append_material_extra replaces it with the place
    // of the next record.
    ws.set_real_word(ws.get_ws_array_offset(ws_slot::material_extra), -1.0f);
  }
  std::vector<float> chain() {
    std::vector<float> v;
    for (int32_t w : ws.array(ws_slot::material_extra)) v.push_back(std::bit_cast<float>(w));
    return v;
  }
  work_space ws;
  // Handed to make_room_for_material, which raises it to the highest number asked for and leaves
  // it alone for a lower one.
  int32_t highest = 1;
};

TEST(MaterialRecords, MakingRoomSizesBothTablesToTheHighestNumber) {
  material_tables t;
  EXPECT_FALSE(material_record_view(t.ws, 1).is_valid());  // one word each after the run set-up
  ASSERT_TRUE(make_room_for_material(t.ws, t.highest, 5));
  EXPECT_EQ(t.highest, 5);
  // Five records of 10 header words and of 175 property words: 50 and 875.
  EXPECT_EQ(t.ws.get_ws_array_length(ws_slot::material_headers), 50);
  EXPECT_EQ(t.ws.get_ws_array_length(ws_slot::material_properties), 875);
  for (int32_t m = 1; m <= 5; ++m) {
    material_record_view r(t.ws, m);
    ASSERT_TRUE(r.is_valid());
    EXPECT_EQ(r.header(7), 0);
    EXPECT_EQ(r.bits(175), 0);
  }
  // A lower number keeps the highest; the tables stay as they are.
  ASSERT_TRUE(make_room_for_material(t.ws, t.highest, 2));
  EXPECT_EQ(t.highest, 5);
  EXPECT_EQ(t.ws.get_ws_array_length(ws_slot::material_properties), 875);
  EXPECT_FALSE(material_record_view(t.ws, 6).is_valid());
  EXPECT_FALSE(material_record_view(t.ws, 0).is_valid());
}

TEST(MaterialRecords, TheViewReadsAndWritesOnlyItsOwnWords) {
  material_tables t;
  ASSERT_TRUE(make_room_for_material(t.ws, t.highest, 3));
  material_record_view r(t.ws, 2);
  r.set_header(7, 24);
  r.set_real(4, 7.8f);
  r.set_real(176, 1.0f);  // outside the record: not written
  r.set_header(11, 9);
  r.set_header(0, 9);
  EXPECT_EQ(r.real(176), 0.0f);
  // Property word 176 and header word 11 of material 2 would be word 1 of material 3, so the zeros
  // there show that the writes were dropped, not carried into the next record.
  EXPECT_EQ(material_record_view(t.ws, 3).bits(1), 0);
  EXPECT_EQ(material_record_view(t.ws, 3).header(1), 0);
  const std::span<const int32_t> headers = t.ws.array(ws_slot::material_headers);
  EXPECT_EQ(headers[10 + 6], 24);
  EXPECT_EQ(std::bit_cast<float>(t.ws.array(ws_slot::material_properties)[175 + 3]), 7.8f);
  // Words 170 to 175 end exactly with the record. Starting at 171, the sixth word would be 176,
  // and the view then returns nothing rather than a shorter piece.
  EXPECT_TRUE(r.property_words(170, 6).size() == 6);
  EXPECT_TRUE(r.property_words(171, 6).empty());
}

TEST(MaterialRecords, InitialisingARecordLeavesItsNeighboursAndTheDisplayWord) {
  material_tables t;
  ASSERT_TRUE(make_room_for_material(t.ws, t.highest, 4));
  for (int32_t m = 2; m <= 4; ++m) {
    material_record_view r(t.ws, m);
    // Header words become 101 to 110, so a word that survives the reset is known by its number:
    // the display word still reads 105.
    for (int w = 1; w <= 10; ++w) r.set_header(w, 100 + w);
    r.set_real(21, 2.0f);
  }
  init_material_record(t.ws, 3);
  material_record_view r(t.ws, 3);
  for (int w = 1; w <= 10; ++w) EXPECT_EQ(r.header(w), w == material_display_word ? 105 : 0) << w;
  for (int w = 1; w <= 175; ++w) EXPECT_EQ(r.real(w), undefined_real) << w;
  // Pins the marker by its bits rather than by a float comparison, so its stored form cannot
  // change unnoticed.
  EXPECT_EQ(std::bit_cast<uint32_t>(r.real(1)), 0xDE2F6A4Du);
  for (int32_t m : {2, 4}) {
    EXPECT_EQ(material_record_view(t.ws, m).real(21), 2.0f);
    EXPECT_EQ(material_record_view(t.ws, m).header(1), 101);
  }
  init_material_record(t.ws, 5);  // beyond the table: nothing
}

TEST(MaterialRecords, FillUndefinedRealsStopsAtTheCountAndTheArray) {
  std::vector<float> values(4, 1.0f);
  fill_undefined_reals(values, 0);
  fill_undefined_reals(values, -3);
  EXPECT_EQ(values, std::vector<float>(4, 1.0f));
  fill_undefined_reals(values, 2);
  EXPECT_EQ(values, (std::vector<float>{undefined_real, undefined_real, 1.0f, 1.0f}));
  // A count beyond the array fills up to its end only.
  fill_undefined_reals(values, 9);
  EXPECT_EQ(values, std::vector<float>(4, undefined_real));
}

TEST(MaterialRecords, ExtraRecordsChainFromTheFirstWord) {
  material_tables t;
  const std::vector<float> two{30.0f, 45.0f};
  const std::vector<float> one{60.0f};
  ASSERT_TRUE(append_material_extra(t.ws, two));
  ASSERT_TRUE(append_material_extra(t.ws, {}));  // nothing for no values
  ASSERT_TRUE(append_material_extra(t.ws, one));
  // Each record starts with the place, counted from 1, of the next one, then its number of values.
  // Word 1 points to 5, past the count 2 and the values 30 and 45; word 5 points to 8, past the
  // count 1 and the value 60; the -1 there ends the chain.
  EXPECT_EQ(t.chain(), (std::vector<float>{5.0f, 2.0f, 30.0f, 45.0f, 8.0f, 1.0f, 60.0f, -1.0f}));
}

TEST(MaterialRecords, HeadingsCoverMaterialsOneToTwoHundred) {
  material_headings h;
  EXPECT_EQ(heading_of(h.material, 0), nullptr);
  EXPECT_EQ(heading_of(h.material, 201), nullptr);
  ASSERT_NE(heading_of(h.eos, 200), nullptr);
  EXPECT_EQ(std::string(heading_of(h.material, 1)->begin(), heading_of(h.material, 1)->end()), std::string(80, ' '));
}

}  // namespace
}  // namespace hf::run
