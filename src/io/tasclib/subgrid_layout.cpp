// Subgrids and dimensions: the announcement of the blocks, their dimensions
// and labels, the layout of several blocks side by side in one global index
// box, the registry of their records and the dimension query.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "io/tasclib/library_internals.h"
#include "io/tasclib/tasclib.h"
#include "run/text/text_utilities.h"

namespace hf::io::tasclib {

namespace {

// Collects the dimensions of the blocks, packs them, turned where that helps, into one global
// index box, and keeps for each a record that maps local to global indices. TWNGBL announces the
// number of blocks and TWGDIM is called once per block; without TWNGBL the first TWGDIM makes it a
// single grid. The call that completes the dimension table runs the layout and stores the records
// in the registry, whose entry 0 is the global grid. TRGDIM and block_record then read them back
// by label. GRDREG_reset has to create entry 0 before that, since block numbers are positions
// counted from it.
constexpr int64_t no_cost = 100'000'000;
constexpr int32_t max_block_extent = 10000;

std::string label_key(std::string_view label) { return run::pad_right(label, label_length); }
subgrid_record identity_record(int32_t n1, int32_t n2, int32_t n3) {
  return {n1, 0, 1, 0, 0, n2, 0, 0, 1, 0, n3, 0, 0, 0, 1};
}

struct index_box {
  std::array<int32_t, 3> lo{}, hi{};
};

using extents3 = std::array<int32_t, 3>;

// Lists the distinct ways to lay the extents along I, J, K: one for a cube, three when two extents
// agree, six otherwise. The order matters because find_place settles ties by it. An extent outside
// 1 to max_block_extent gives an empty list, which lay_out_subgrids takes as failure.
std::vector<extents3> orientation_candidates(const extents3& e) {
  for (const int32_t x : e) {
    if (x < 1 || x > max_block_extent) return {};
  }
  const int32_t e1 = e[0], e2 = e[1], e3 = e[2];
  if (e1 == e2 && e2 == e3) return {{e1, e1, e1}};
  if (e1 == e2 || e2 == e3 || e1 == e3) {
    // r is the repeated extent and x the odd one: 4 x 7 x 4 has r = 4 and x = 7, giving 7 4 4, 4 7
    // 4 and 4 4 7.
    const int32_t r = e1 == e2 ? e1 : e3;
    const int32_t x = e1 == e2 ? e3 : (e2 == e3 ? e1 : e2);
    return {{x, r, r}, {r, x, r}, {r, r, x}};
  }
  return {{e1, e2, e3}, {e2, e1, e3}, {e2, e3, e1}, {e1, e3, e2}, {e3, e1, e2}, {e3, e2, e1}};
}

// The placement search of one block. Positions run k, j, i (i innermost)
// and candidates in their order; the first box of least growth wins. Per
// row and candidate the growth does not fall as i rises, so the first free
// i of the row is the row's best for it; a row whose least possible growth
// is not below the best so far is passed over, and so are the rows after it
// in the same k (growth rises with j) and every later k when row (1, k) is.
bool find_place(const std::vector<index_box>& placed, const extents3& gn, const std::vector<extents3>& cands,
                index_box& best_box, std::size_t& best_cand) {
  const int64_t volume = int64_t{gn[0]} * gn[1] * gn[2];
  // Node positions the global box gains when a block of extents l has its low corner at (i, j, k).
  // A box of 10 x 5 x 5 that takes 3 x 4 x 3 at (11, 1, 1) becomes 13 x 5 x 5 and grows by 325 -
  // 250 = 75.
  auto growth = [&](int64_t i, int64_t j, int64_t k, const extents3& l) {
    const int64_t c = std::max<int64_t>(gn[0], i + l[0] - 1) * std::max<int64_t>(gn[1], j + l[1] - 1) *
                          std::max<int64_t>(gn[2], k + l[2] - 1) - volume;
    return std::max<int64_t>(c, 0);
  };
  auto row_bound = [&](int64_t j, int64_t k) {
    int64_t b = INT64_MAX;
    for (const extents3& l : cands) b = std::min(b, growth(1, j, k, l));
    return b;
  };
  // Starting at no_cost also makes it a limit: a place that adds 100,000,000 positions or more is
  // not accepted, and the search can end without a result.
  int64_t best = no_cost;
  bool found = false;
  std::vector<std::pair<int32_t, int32_t>> runs;
  // One step past the present box is far enough in each direction, because there the block already
  // lies clear of everything placed.
  const int32_t g1 = gn[0] + 1, g2 = gn[1] + 1, g3 = gn[2] + 1;
  for (int32_t k = 1; k <= g3; ++k) {
    if (row_bound(1, k) >= best) break;
    for (int32_t j = 1; j <= g2; ++j) {
      if (row_bound(j, k) >= best) break;
      int64_t row_best = no_cost;
      int32_t row_i = 0;
      std::size_t row_c = 0;
      for (std::size_t c = 0; c < cands.size(); ++c) {
        const extents3& l = cands[c];
        runs.clear();
        for (const index_box& b : placed) {
          if (b.lo[1] <= j + l[1] - 1 && b.hi[1] >= j && b.lo[2] <= k + l[2] - 1 && b.hi[2] >= k) {
            runs.emplace_back(b.lo[0], b.hi[0]);
          }
        }
        std::sort(runs.begin(), runs.end());
        int32_t i = 1;
        for (const auto& [lo, hi] : runs) {
          // Sorted by lower limit, the ranges are swept once. With 1-5 and 8-12 closed, a length
          // of 2 stops at i = 6 because 8 > 7, while a length of 3 moves on to i = 13.
          if (lo > i + l[0] - 1) break;
          i = std::max(i, hi + 1);
        }
        if (i > g1) continue;
        const int64_t cost = growth(i, j, k, l);
        // Equal growth goes to the smaller i, and with equal i to the earlier candidate, so the
        // result does not depend on anything but the input order.
        if (cost < row_best || (cost == row_best && i < row_i)) {
          row_best = cost;
          row_i = i;
          row_c = c;
        }
      }
      if (row_best < best) {
        best = row_best;
        found = true;
        const extents3& l = cands[row_c];
        best_box = {{row_i, j, k}, {row_i + l[0] - 1, j + l[1] - 1, k + l[2] - 1}};
        best_cand = row_c;
        if (best == 0) return true;
      }
    }
  }
  return found;
}

// The record of a block placed in box with extents l along I, J, K.
subgrid_record placed_record(const extents3& e, const extents3& l, const index_box& b) {
  // For each global direction: +1 with offset lo - 1, or -1 with hi + 1,
  // applied to the local direction given (0 IL, 1 JL, 2 KL).
  struct term {
    int local;
    bool reversed;
  };
  std::array<term, 3> t{};
  // Finds which local direction runs along each global one by comparing extents; with equal
  // extents the first match serves, as the lengths are the same. The three cyclic orders keep all
  // directions positive, and the three that swap two directions reverse all of them, so a
  // right-handed block stays right-handed.
  if (l[0] == e[0]) {
    t = l[1] == e[1] ? std::array<term, 3>{{{0, false}, {1, false}, {2, false}}}
                     : std::array<term, 3>{{{0, true}, {2, true}, {1, true}}};
  } else if (l[1] == e[0]) {
    t = l[2] == e[1] ? std::array<term, 3>{{{2, false}, {0, false}, {1, false}}}
                     : std::array<term, 3>{{{1, true}, {0, true}, {2, true}}};
  } else {
    t = l[0] == e[1] ? std::array<term, 3>{{{1, false}, {2, false}, {0, false}}}
                     : std::array<term, 3>{{{2, true}, {1, true}, {0, true}}};
  }
  subgrid_record r{};
  for (int d = 0; d < 3; ++d) {
    int32_t* v = &r[static_cast<std::size_t>(5 * d)];
    // The node count is that of local direction d, while the offset and coefficients of the same
    // group belong to global direction d. After a turn these differ, and trgdim relies on the
    // counts being local.
    v[0] = e[static_cast<std::size_t>(d)];
    const term& td = t[static_cast<std::size_t>(d)];
    // Local indices start at 1, hence the shift by one. Extents 5 x 3 x 4 laid as 3 x 5 x 4 in I
    // 6-8, J 1-5, K 1-4 give I = 9 - JL, J = 6 - IL and K = 5 - KL.
    v[1] = td.reversed ? b.hi[static_cast<std::size_t>(d)] + 1 : b.lo[static_cast<std::size_t>(d)] - 1;
    v[2 + td.local] = td.reversed ? -1 : 1;
  }
  return r;
}

// Lays out the blocks of the dimension table; false when a block finds no place.
bool lay_out_subgrids(const std::vector<dimension_entry>& dims, std::vector<subgrid_record>& records,
                      extents3& gn) {
  const std::size_t n = dims.size();
  records.assign(n, subgrid_record{});
  std::vector<int64_t> count(n);
  for (std::size_t b = 0; b < n; ++b) {
    count[b] = int64_t{dims[b].extents[0]} * dims[b].extents[1] * dims[b].extents[2];
  }
  // Blocks 2 .. N by decreasing node count: the Shell sort of the format.
  std::vector<std::size_t> order(n);
  // order[0] stays block 1, since the sort below touches positions 1 to m only; the first block is
  // the fixed corner of the layout.
  for (std::size_t b = 0; b < n; ++b) order[b] = b;
  const int64_t m = static_cast<int64_t>(n) - 1;
  if (m >= 1) {
    // The number of halvings that brings the gap down to 1: for m = 5 there are two passes, with
    // gaps 2 and 1. The small addend keeps an exact power of two from being rounded down. Blocks
    // of equal count may change their order, which affects where they are placed.
    const int passes = static_cast<int>(std::log2(static_cast<double>(m)) + 0.00001);
    int64_t gap = m;
    for (int pass = 0; pass < passes; ++pass) {
      gap /= 2;
      for (int64_t i = 1; i <= m - gap; ++i) {
        for (int64_t p = i; p >= 1; p -= gap) {
          std::size_t& a = order[static_cast<std::size_t>(p)];
          std::size_t& c = order[static_cast<std::size_t>(p + gap)];
          if (!(count[a] < count[c])) break;
          std::swap(a, c);
        }
      }
    }
  }
  const extents3& e0 = dims[0].extents;
  gn = e0;
  records[0] = identity_record(e0[0], e0[1], e0[2]);
  std::vector<index_box> placed{{{1, 1, 1}, e0}};
  for (std::size_t q = 1; q < n; ++q) {
    const std::size_t b = order[q];
    const extents3& e = dims[b].extents;
    const std::vector<extents3> cands = orientation_candidates(e);
    index_box box;
    std::size_t c = 0;
    if (cands.empty() || !find_place(placed, gn, cands, box, c)) return false;
    // The box has to grow before the next search, which measures growth from gn and takes its
    // search limits from it.
    for (int d = 0; d < 3; ++d) gn[static_cast<std::size_t>(d)] = std::max(gn[static_cast<std::size_t>(d)], box.hi[static_cast<std::size_t>(d)]);
    const subgrid_record r = placed_record(e, cands[c], box);
    const std::array<int32_t, 3> a = global_index(r, 1, 1, 1);
    const std::array<int32_t, 3> z = global_index(r, e[0], e[1], e[2]);
    for (std::size_t d = 0; d < 3; ++d) {
      // Checks the record against the box by mapping two opposite corners. A reversed direction
      // exchanges them, hence the minimum and maximum.
      if (std::min(a[d], z[d]) != box.lo[d] || std::max(a[d], z[d]) != box.hi[d]) return false;
    }
    records[b] = r;
    placed.push_back(box);
  }
  return true;
}

// Accepted once, and before any TWGDIM: a count of 0 means that TWGDIM has already opened a single
// grid, a positive one that blocks were announced. The table gets one empty entry per block, so
// that TWGDIM can fill them in any order.
int32_t twngbl(tasclib& t, int32_t ngbl) {
  if (!check_library_state(t, "INIT")) return 30301;
  if (t.subgrid_count == 0) return set_failure(t, 30302, {"Grid dimensions already initialized."});
  if (t.subgrid_count > 0) return set_failure(t, 30303, {"Number of subgrid blocks already initialized."});
  if (ngbl < 1) {
    return set_failure(t, 30304, {"Invalid number of subgrid blocks, must be positive.",
                                  "Number given was " + std::to_string(ngbl)});
  }
  if (ngbl > max_subgrids) {
    return set_failure(t, 30304, {"Invalid number of subgrid blocks, number given was " + std::to_string(ngbl),
                                  "Maximum number permitted is " + std::to_string(max_subgrids)});
  }
  t.subgrid_count = ngbl;
  t.blocks_dimensioned = 0;
  t.dimensions.assign(static_cast<std::size_t>(ngbl), dimension_entry{});
  return 0;
}

int32_t twgdim(tasclib& t, int32_t ni, int32_t nj, int32_t nk, std::string_view label, int32_t iblk) {
  if (!check_library_state(t, "INIT")) return 30101;
  // No announcement was made, so this call opens the table with one entry; from here on TWNGBL is
  // refused.
  if (t.subgrid_count == -1) {
    t.subgrid_count = 0;
    t.blocks_dimensioned = 0;
    t.dimensions.assign(1, dimension_entry{});
  }
  const bool single = t.subgrid_count <= 1;
  int32_t block = 0;
  std::string name;
  // The given label is not used for a single grid, whose name stays blank, nor for block 1 of
  // several, which is named MAIN.
  if ((iblk == 0 || iblk == 1) && single) {
    block = 1;
  } else if (iblk == 1) {
    block = 1;
    name = "MAIN";
  } else if (iblk > 1 && iblk <= t.subgrid_count) {
    block = iblk;
    name = trimmed(label);
    run::uppercase_letters(name);
    if (name.empty()) name = "GRID" + std::to_string(iblk);
  } else {
    return set_failure(t, 30104, {"Invalid subgrid block index: " + std::to_string(iblk) + ".",
                                  "Must lie between 0 and " + std::to_string(t.subgrid_count)});
  }
  dimension_entry& de = t.dimensions[static_cast<std::size_t>(block - 1)];
  if (de.given) {
    return set_failure(t, 30102,
                       {single ? std::string("Grid dimensions already initialized.")
                               : "Grid dimensions already initialized for subgrid block #" + std::to_string(block) + ".",
                        "Call TGCLOS before calling TWGDIM again."});
  }
  for (const dimension_entry& other : t.dimensions) {
    // Labels are kept trimmed: equal as trimmed texts is equal blank-padded.
    if (other.given && !name.empty() && other.label == name) {
      return set_failure(t, 30105, {"Subgrid block name already exists: \"" + name + "\".",
                                    "Call TGCLOS before calling TWGDIM again."});
    }
  }
  // One node in K is accepted for a single grid, but not when several blocks are announced. The
  // entry is still untouched here, so a refused block can be given again.
  if (ni < 2 || nj < 2 || nk < 1 || (nk < 2 && t.subgrid_count > 1)) {
    return set_failure(t, 30103,
                       {single || iblk == 0 ? std::string("Invalid grid dimensions.")
                                            : "Invalid grid dimensions for subgrid block #" + std::to_string(iblk) + ".",
                        "Dimensions given: " + std::to_string(ni) + " x" + std::to_string(nj) + " x" +
                            std::to_string(nk)});
  }
  de.extents = {ni, nj, nk};
  de.label = name;
  de.given = true;
  ++t.blocks_dimensioned;
  // Blocks are still missing. With a count of 0 or 1 the first accepted call goes straight on to
  // the layout.
  if (t.blocks_dimensioned < t.subgrid_count) return 0;

  std::vector<subgrid_record> records;
  extents3 gn{};
  if (!lay_out_subgrids(t.dimensions, records, gn)) {
    return set_failure(t, 30100, {"Internal consistency check error in TWGDIM.", "Could not assemble global grid."});
  }
  for (std::size_t b = 0; b < records.size(); ++b) {
    // Stored in block order, so that the registry position equals the block number. The blank name
    // of a single grid matches entry 0 and overwrites it, which leaves the registry with a block
    // count of 0.
    if (GRDREG_store(t, t.dimensions[b].label, records[b]) != 0) {
      return set_failure(t, 30100, {"Internal error in TWGDIM.", "Could not store local grid #" + std::to_string(b + 1)});
    }
  }
  if (records.size() > 1 && GRDREG_store(t, "", identity_record(gn[0], gn[1], gn[2])) != 0) {
    return set_failure(t, 30100, {"Internal error in TWGDIM.", "Could not store global grid."});
  }
  t.dimensions_complete = true;
  return 0;
}

int32_t trgdim(tasclib& t, int32_t& ni, int32_t& nj, int32_t& nk, std::string& label, int32_t iblk) {
  if (!check_library_state(t, "INIT")) return 20203;
  if (!check_library_state(t, "DIMS")) return 20201;
  std::string key;
  if (iblk > 0) {
    if (get_subgrid_label(t, iblk, key) != 0) {
      // A single grid has no entry 1, so block 1 falls back to the blank key and thus to the
      // global record. For iblk of 0 or less the key is blank from the start and label is left as
      // it was.
      if (iblk != 1) return set_failure(t, 20202, {"Unable to find subgrid " + std::to_string(iblk)});
      key.clear();
    }
    label = key;
  }
  subgrid_record r{};
  if (GRDREG_fetch(t, key, r) != 0) {
    return set_failure(t, 20200, {"Sanity error.  Please contact an DUD representative."});
  }
  ni = r[0];
  nj = r[5];
  nk = r[10];
  return 0;
}

}  // namespace

// Compares padded labels exactly, case included; record is left unchanged when the label is not
// found.
int GRDREG_fetch(const tasclib& t, std::string_view label, subgrid_record& record) {
  const std::string key = label_key(label);
  for (const registry_entry& e : t.registry) {
    if (e.label == key) {
      record = e.record;
      return 0;
    }
  }
  return 1;
}

// A known label has its record replaced, even when the registry is full; the limit concerns new
// labels and does not count entry 0.
int GRDREG_store(tasclib& t, std::string_view label, const subgrid_record& record) {
  const std::string key = label_key(label);
  for (registry_entry& e : t.registry) {
    if (e.label == key) {
      e.record = record;
      return 0;
    }
  }
  if (registry_block_count(t) >= max_subgrids) return 1;
  t.registry.push_back({key, record});
  return 0;
}

void GRDREG_reset(tasclib& t) {
  t.registry.resize(1);
  t.registry[0] = {label_key(""), identity_record(0, 0, 0)};
}

int get_subgrid_label(const tasclib& t, int32_t ib, std::string& label) {
  // Index 0 is valid and gives the blank label of the global grid. An empty registry has a count
  // of -1, so every index is refused.
  if (ib < 0 || ib > registry_block_count(t)) return 1;
  label = t.registry[static_cast<std::size_t>(ib)].label;
  return 0;
}

int32_t registry_block_count(const tasclib& t) { return static_cast<int32_t>(t.registry.size()) - 1; }

int block_record(const tasclib& t, int32_t iblk, std::string& label, subgrid_record& record) {
  label.clear();
  // With a single grid, or iblk below 1, the label stays blank and the global record is fetched
  // whatever the number. Status 1 means no such block, 2 no record under its label.
  if (registry_block_count(t) > 1 && iblk >= 1) {
    if (get_subgrid_label(t, iblk, label) != 0) return 1;
  }
  return GRDREG_fetch(t, label, record) == 0 ? 0 : 2;
}

void TWNGBL(tasclib& t, int32_t ngbl, int32_t& ierr) {
  ierr = twngbl(t, ngbl);
  TGPERR(t, 0, ierr);
}

void TWGDIM(tasclib& t, int32_t ni, int32_t nj, int32_t nk, std::string_view label, int32_t iblk, int32_t& ierr) {
  ierr = twgdim(t, ni, nj, nk, label, iblk);
  TGPERR(t, 0, ierr);
}

void TRGDIM(tasclib& t, int32_t& ni, int32_t& nj, int32_t& nk, std::string& label, int32_t iblk, int32_t& ierr) {
  ierr = trgdim(t, ni, nj, nk, label, iblk);
  TGPERR(t, 0, ierr);
}

}  // namespace hf::io::tasclib
