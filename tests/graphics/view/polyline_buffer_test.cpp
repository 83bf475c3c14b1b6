// The polyline buffer: pieces within the vertex limit, continuation across
// flushes, clipping of segments and runs against the box.
#include "graphics/view/polyline_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace hf::graphics::polyline_buffer_test {

using piece = std::vector<std::array<float, 2>>;

// Stands in for the display: open collects vertices from one start to the next, and each draw
// stores a copy of it in pieces.
struct recording {
  std::vector<piece> pieces;
  piece open;
};

// The sink keeps a reference to the recording, which must therefore outlive the buffer and stay
// where it is. The clip box is given as x low, y low, x high, y high: 100 wide and 50 high.
polyline_buffer recording_buffer(recording& r, int32_t capacity = 100) {
  polyline_buffer b;
  b.sink.vertex_capacity = [capacity] { return capacity; };
  b.sink.start = [&r] { r.open.clear(); };
  b.sink.add_vertex = [&r](float x, float y) { r.open.push_back({x, y}); };
  b.sink.draw = [&r] { r.pieces.push_back(r.open); };
  set_polyline_clip_box(b, 0.0f, 0.0f, 100.0f, 50.0f);
  return b;
}

recording draw_line(const piece& points) {
  recording r;
  polyline_buffer b = recording_buffer(r);
  begin_polyline(b);
  for (const auto& p : points) add_polyline_point(b, p);
  end_polyline(b);
  return r;
}

TEST(PolylineBuffer, LongLineIsDrawnInJoinedPiecesWithoutGaps) {
  piece line;
  // The line ends near (59.9, 26), inside the box, so clipping adds no vertices and the joined
  // pieces can be compared exactly with the input.
  for (int i = 0; i < 600; ++i) line.push_back({0.1f * static_cast<float>(i), 20.0f + 0.01f * static_cast<float>(i)});
  const recording r = draw_line(line);
  piece joined;
  for (const piece& p : r.pieces) {
    EXPECT_LE(p.size(), 99u);
    ASSERT_GE(p.size(), 2u);
    if (!joined.empty()) {
      EXPECT_EQ(joined.back(), p.front());  // pieces and batches share their joining point
      joined.insert(joined.end(), p.begin() + 1, p.end());
    } else {
      joined = p;
    }
  }
  EXPECT_EQ(joined, line);
}

// The limit is capped at 256 although the sink offers 1000. The second begin must not pick up the
// new capacity of 5, because the limit is already set.
TEST(PolylineBuffer, FirstBeginFixesTheVertexLimit) {
  recording r;
  polyline_buffer b = recording_buffer(r, 1000);
  begin_polyline(b);
  EXPECT_EQ(b.polyline_vertex_limit, 256);
  b.sink.vertex_capacity = [] { return 5; };
  begin_polyline(b);
  EXPECT_EQ(b.polyline_vertex_limit, 256);
}

struct clip_case {
  const char* name;
  piece line;
  std::vector<piece> drawn;
};

TEST(PolylineBuffer, SegmentsAndRunsAreClippedToTheBox) {
  // Expected points follow from the box edges. From (-10, 10) to (10, 20), x = 0 is reached
  // halfway, at y = 15. From (90, -10) to (120, 10), y = 0 is reached at x = 105, already past
  // 100, so nothing is drawn.
  const std::vector<clip_case> cases{
      {"enters from the left", {{-10, 10}, {10, 20}}, {{{0, 15}, {10, 20}}}},
      {"both ends left", {{-10, 10}, {-5, 20}}, {}},
      {"start clipped onto y low lands beyond x high", {{90, -10}, {120, 10}}, {}},
      {"leaves and returns", {{10, 10}, {10, 70}, {20, 70}, {20, 10}}, {{{10, 10}, {10, 50}}, {{20, 50}, {20, 10}}}},
      {"single point", {{10, 10}}, {}},
      {"empty", {}, {}},
      {"ends outside in x and y, then comes back from that point",
       {{90, 40}, {110, 60}, {90, 40}},
       {{{90, 40}, {100, 50}}, {{100, 50}, {90, 40}}}},
  };
  for (const clip_case& c : cases) {
    const recording r = draw_line(c.line);
    EXPECT_EQ(r.pieces, c.drawn) << c.name;
  }
}

TEST(PolylineBuffer, PointsThatAreNotNumbersAreLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The bad point also breaks the line: 20 and 30 are not joined across it, and the second piece
  // starts afresh at 30.
  const recording r = draw_line({{10, 10}, {20, 10}, {nan, 5}, {30, 10}, {40, 10}});
  EXPECT_EQ(r.pieces, (std::vector<piece>{{{10, 10}, {20, 10}}, {{30, 10}, {40, 10}}}));
}

}  // namespace hf::graphics::polyline_buffer_test
