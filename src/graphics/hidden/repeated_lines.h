// The visible stretches of the lines that the part picture's line pass has
// walked. Each inner side of a face is a side of two cells and comes once
// from each, between the same two nodes; the line pass reads the raster and
// writes nothing into it, so a line walked again has the same stretches, and
// they are drawn again without the walk. The cache is direct-mapped by the
// pair of nodes and answers only for a line whose ends are the same to the
// bit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_scan.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// Slots of lines by the lower node and the step between the two nodes, so
// that the lines of a row of cells take neighbouring slots and those of the
// next row the same ones.
class node_pair_slots {
 public:
  // The slot (below 2^bits) of the line between nodes a and b, either way round.
  std::size_t slot(int64_t a, int64_t b, std::size_t bits);

 private:
  std::array<uint64_t, 3> steps_{};  // the first node steps met (0: none yet)
};

class stretch_cache {
 public:
  static constexpr std::size_t stretches_per_line = 3;
  struct stretch {
    float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
  };
  // A line as it was given (the end of its lower node first) and the
  // stretches its walk drew.
  struct line {
    int64_t low = -1, high = -1;
    scan_end low_end, high_end;
    bool from_low = true;  // walked from the lower node to the higher
    int32_t scan_case = 1;
    int32_t count = 0;
    std::array<stretch, stretches_per_line> stretches{};
  };

  stretch_cache();
  // The slot of the line from node a to node b, either way round.
  line& slot_of(int64_t a, int64_t b);
  // True when c holds the line from node a (end ea) to node b (end eb) with
  // the same stretches. setup_segment_scan orders the ends of every case but
  // the one-pixel case along its stepped axis, so the walk of such a line
  // is the same from either end; a one-pixel line draws its ends as given
  // and is taken from the cache only in its own direction.
  static bool holds(const line& c, int64_t a, const scan_end& ea, int64_t b, const scan_end& eb);
  // Keeps in c the line (ea, eb as given, before their set-up) walked in
  // scan case scan_case and count stretches that its walk drew into
  // c.stretches; a line with more stretches than a slot holds empties it.
  static void keep(line& c, int64_t a, const scan_end& ea, int64_t b, const scan_end& eb, int32_t scan_case,
                   std::size_t count);

 private:
  std::vector<line> slots_;
  node_pair_slots index_;
};

// The visible stretches of lines between numbered nodes, drawn through pen
// with draw_surface_edge's walk over d: a line met again with the same ends
// to the bit gives its kept stretches to the pen's redrawn entry (its line
// entry when redrawn is empty) without a walk. The raster must not change
// while the drawer is in use; the drawer keeps the pen and the raster by
// reference.
class repeated_line_drawer {
 public:
  repeated_line_drawer(const display_raster& d, const stretch_pen& pen);
  repeated_line_drawer(const repeated_line_drawer&) = delete;
  repeated_line_drawer& operator=(const repeated_line_drawer&) = delete;
  // The line from node a (end ea) to node b (end eb).
  void draw(int64_t a, const scan_end& ea, int64_t b, const scan_end& eb);

 private:
  const display_raster& d_;
  const stretch_pen& pen_;
  stretch_cache cache_;
  stretch_pen recording_;
  stretch_cache::line* record_ = nullptr;
  std::size_t recorded_ = 0;
};

}  // namespace hf::graphics
