// Super-block decomposition: the supblk seeds, the greedy growth of the
// remaining cells and the free test with its bucket index.
#include "io/cfd/super_blocks/super_block_decomposition.h"

#include <algorithm>
#include <cstdio>

#include "run/messages/messages.h"

namespace hf::io {
namespace {

// Reduced indices a bucket spans on each axis.
constexpr int32_t bucket_width = 8;

// Whether box [lo, hi] and entry [elo, ehi] overlap on one axis.
bool overlaps_on_axis(int32_t lo, int32_t hi, int32_t elo, int32_t ehi) {
  // The length the two ranges share. Box 3..5 against entry 5..9 gives 0, so they only touch and
  // are apart; a flat box 5..5 against the same entry also gives 0 but counts as inside. Only the
  // box's flatness is asked, so the order of the arguments matters: box 3..9 against a flat entry
  // 5..5 is no overlap.
  const int32_t d = std::min(hi, ehi) - std::max(lo, elo);
  if (d < 0) return false;
  if (d == 0) return lo == hi;
  return true;
}

bool overlaps(const reduced_box& b, const reduced_box& e) {
  for (std::size_t a = 0; a < 3; ++a) {
    if (!overlaps_on_axis(b[a], b[a + 3], e[a], e[a + 3])) return false;
  }
  return true;
}

std::string seed_warning(const reduced_box& b) {
  std::string text = " warning - bad superblock seed: ";
  char field[16];
  for (int32_t v : b) {
    std::snprintf(field, sizeof field, "%4d", static_cast<int>(v));
    text += field;
  }
  return text;
}

}  // namespace

float box_cell_volume(const reduced_box& b) {
  return static_cast<float>(std::max(b[3] - b[0], 1)) * static_cast<float>(std::max(b[4] - b[1], 1)) *
         static_cast<float>(std::max(b[5] - b[2], 1));
}

super_block_occupancy::super_block_occupancy(const part::attribute_reader& attributes,
                                             std::array<int32_t, 3> reduced_counts)
    : attributes_(attributes), counts_(reduced_counts) {
  for (std::size_t a = 0; a < 3; ++a) {
    counts_[a] = std::max(counts_[a], 1);
    // Rounds up: 17 indices give 16 / 8 + 1 = 3 buckets, for 1..8, 9..16 and 17. Raising the count
    // to at least 1 leaves one bucket on an empty axis, so the clamp in bucket_range has a valid
    // upper bound.
    buckets_[a] = (counts_[a] - 1) / bucket_width + 1;
  }
  members_.resize(static_cast<std::size_t>(buckets_[0]) * buckets_[1] * buckets_[2]);
}

std::array<int32_t, 6> super_block_occupancy::bucket_range(const reduced_box& b) const {
  std::array<int32_t, 6> r{};
  for (std::size_t a = 0; a < 3; ++a) {
    // Both bounds are inclusive, so box 3..9 lies in buckets 0 and 1. Two ranges that share even
    // one index therefore share a bucket, which lets box_in_use look at no others.
    r[a] = std::clamp((b[a] - 1) / bucket_width, 0, buckets_[a] - 1);
    r[a + 3] = std::clamp((b[a + 3] - 1) / bucket_width, 0, buckets_[a] - 1);
  }
  return r;
}

std::size_t super_block_occupancy::bucket_of(int32_t bi, int32_t bj, int32_t bk) const {
  return static_cast<std::size_t>((int64_t{bk} * buckets_[1] + bj) * buckets_[0] + bi);
}

bool super_block_occupancy::box_in_use(const reduced_box& b) const {
  if (attributes_.region_is_live(b[0], b[1], b[2], b[3], b[4], b[5]) == 0) return true;
  if (table_ == nullptr) return false;
  // An entry stands in each bucket it spans; the stamp of this query makes it tested once. At
  // wrap-around the old stamps are cleared and 0 is skipped, since 0 marks an entry not yet
  // tested. The stamps change inside a const method, so one object serves one query at a time.
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
  const std::array<int32_t, 6> r = bucket_range(b);
  for (int32_t bk = r[2]; bk <= r[5]; ++bk) {
    for (int32_t bj = r[1]; bj <= r[4]; ++bj) {
      for (int32_t bi = r[0]; bi <= r[3]; ++bi) {
        for (int32_t n : members_[bucket_of(bi, bj, bk)]) {
          const auto at = static_cast<std::size_t>(n);
          if (stamps_[at] == stamp_) continue;
          stamps_[at] = stamp_;
          if (overlaps(b, table_->boxes[at])) return true;
        }
      }
    }
  }
  return false;
}

void super_block_occupancy::add(super_block_table& table, const reduced_box& b) {
  // The pointer is kept for later queries, so the table must outlive this object. Buckets and
  // stamps go by table position, so the table must start empty and grow through this method alone.
  table_ = &table;
  const auto n = static_cast<int32_t>(table.boxes.size());
  table.append(b);
  stamps_.push_back(0);
  const std::array<int32_t, 6> r = bucket_range(b);
  for (int32_t bk = r[2]; bk <= r[5]; ++bk) {
    for (int32_t bj = r[1]; bj <= r[4]; ++bj) {
      for (int32_t bi = r[0]; bi <= r[3]; ++bi) members_[bucket_of(bi, bj, bk)].push_back(n);
    }
  }
}

float grow_super_block(reduced_box& b, std::array<int32_t, 3> reduced_counts,
                       const super_block_occupancy& occupancy) {
  if (occupancy.box_in_use(b)) return -1.0f;
  for (bool extended = true; extended;) {
    extended = false;
    for (std::size_t a = 0; a < 3; ++a) {
      // The low side, then the high side of axis a.
      if (b[a] > 1) {
        // The slab is one layer thick and takes the box's present bounds on the other axes, so
        // layers taken earlier in the pass widen it. With 4..5 on this axis the slab is 3..4; only
        // the new layer is tested, as the box itself is already known to be free.
        reduced_box slab = b;
        slab[a] = b[a] - 1;
        slab[a + 3] = b[a];
        if (!occupancy.box_in_use(slab)) {
          --b[a];
          extended = true;
        }
      }
      if (b[a + 3] < reduced_counts[a]) {
        reduced_box slab = b;
        slab[a] = b[a + 3];
        slab[a + 3] = b[a + 3] + 1;
        if (!occupancy.box_in_use(slab)) {
          ++b[a + 3];
          extended = true;
        }
      }
    }
  }
  return box_cell_volume(b);
}

int decompose_super_blocks(part::region_list_context lists, run::command_io& io,
                           const part::attribute_reader& attributes, super_block_table& table) {
  const int32_t saved_threshold = lists.lists.region_skip_threshold;
  lists.lists.region_skip_threshold = 0;
  table = super_block_table{};
  const std::array<int32_t, 3> counts = lists.space.reduced_index_counts;
  super_block_occupancy occupancy(attributes, counts);
  const auto region = [&lists] {
    reduced_box b{};
    std::copy_n(lists.space.current_region.begin(), b.size(), b.begin());
    return b;
  };
  (void)part::walk_region_list(lists, part::region_list::super_blocks, [&] {
    const reduced_box seed = region();
    if (occupancy.box_in_use(seed)) {
      run::write_message(io, seed_warning(seed));
      run::write_message(io, "         - part of block already used (or deleted)");
    } else {
      occupancy.add(table, seed);
    }
    return true;
  });
  (void)part::walk_region_list(lists, part::region_list::sub_blocks, [&] {
    reduced_box cell = region();
    // Cells covered by a seed or by an earlier grown box end here. The same test rules out the -1
    // return of grow_super_block below, so its result can be dropped.
    if (occupancy.box_in_use(cell)) return true;
    (void)grow_super_block(cell, counts, occupancy);
    occupancy.add(table, cell);
    return true;
  });
  lists.lists.region_skip_threshold = saved_threshold;
  return 0;
}

}  // namespace hf::io
