// BCF block-off file: the flags of each block (TWBLOF) become boxes kept in
// the INTEGER work space; once every block has been given, the BCF file is
// written with its region and object sections, the padding of the global
// grid added as embedded block-off.
#include <algorithm>
#include <string>
#include <vector>

#include "io/tasclib/grd_records.h"
#include "io/tasclib/index_boxes.h"
#include "io/tasclib/library_internals.h"
#include "io/tasclib/region_records.h"
#include "io/tasclib/tasclib.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::io::tasclib {

namespace {

// The five values stand for nothing the caller gave: the region section writes this same line
// after each region name, whatever the boxes are.
std::string zeros_line() {
  std::string text;
  for (int k = 0; k < 5; ++k) text += format_scientific(0.0f, 15, 7) + " ";
  return text;
}

// Callers pass the low corner in v[0] to v[2] and the high corner in v[3] to v[5]. Both corners
// belong to the box here, unlike the region lines, whose upper bounds lie one further.
std::string object_line(const std::array<int32_t, 6>& v) {
  std::string text;
  for (const int32_t x : v) text += fortran_integer(x, 5);
  for (int k = 0; k < 5; ++k) text += format_fixed(0.0f, 9, 3) + " ";
  return text;
}

// One block's boxes as the BCF file needs them.
struct block_boxes {
  // Counted from 1, as TWBLOF numbers its subgrids.
  int32_t block = 0;
  std::string label;  // trimmed
  subgrid_record record{};
  // Words 0, 5 and 10 of the record. box_corner needs them to turn a box's positions back into
  // three indices, so they must be the extents the boxes were formed with.
  std::array<int32_t, 3> extents{};
  std::vector<index_box_entry> boxes;  // type-1 boxes only
};

// Writes the header, then a region section and an object section, both built from the same boxes.
// With several blocks the regions are given in block indices under the block's label and the
// objects in global indices; with one block both use the block's own indices. Returns 0 or the
// code of the failure set.
int32_t write_bcf_file(tasclib& t, const std::vector<block_boxes>& blocks, bool several) {
  int32_t unit = 0, form = 1;
  std::string name;
  const int opened = open_library_file(t, "BCF", unit, form, name);
  if (opened == 1) return set_failure(t, 30502, {"Unable to find information for BCF file."});
  if (opened == 2) {
    return set_failure(t, 30503, {"Unable to write block-off information to file.", "Could not open file: " + name});
  }
  // Set before the first record is written, so the flag also stands when a later write fails.
  t.bcf_open = true;
  if (t.message_unit >= 0) report_grid_file_access(t, 'W', "BCF", name);
  record_writer w(t.io->units, unit, true);
  w.line("BOB3D_BCF");
  w.line("0");
  if (w.status() != 0) {
    return set_failure(t, 30503, {"Unable to write block-off information to file.", "Error writing BCF file header.",
                                  write_failure_line(t, "BCF")});
  }
  // Blocks without a type-1 box appear in neither section, and the counts written below must leave
  // them out too. The pointers refer into the caller's vector, which is not changed here.
  std::vector<const block_boxes*> with_boxes;
  for (const block_boxes& b : blocks) {
    if (!b.boxes.empty()) with_boxes.push_back(&b);
  }
  // Boxes of the global grid that no single block owns. They exist only with several blocks and go
  // to the object section alone, never to the regions.
  std::vector<index_box_entry> padding;
  std::array<int32_t, 3> cells{};
  if (several) {
    subgrid_record g{};
    if (GRDREG_fetch(t, "", g) == 0) cells = {g[0] - 1, g[5] - 1, g[10] - 1};
    // "IJSTFE" holds triples of value, first position and last position, the layout "_BLOCK_OFF"
    // uses as well. Only triples of value 1 are padding; an incomplete triple at the end is
    // ignored.
    const std::span<const int32_t> words = integer_array(t.arrays, t.ws, "IJSTFE");
    for (std::size_t p = 0; p + 2 < words.size(); p += 3) {
      if (words[p] == 1) padding.push_back({1, words[p + 1], words[p + 2]});
    }
  }
  // Shared by both sections, so that a region and its object carry the same name.
  auto object_name = [&](const block_boxes& b) { return several ? b.label + "_OBJ" : std::string("BLOCK_OFF"); };
  if (!with_boxes.empty()) {
    w.line("$$$BRS");
    w.line(several ? "$$$BOZ" : "$$$BOY");
    w.line(fortran_integer(static_cast<int64_t>(with_boxes.size()), 5));
    for (const block_boxes* b : with_boxes) {
      w.line(run::pad_right(object_name(*b), 40) + " " + fortran_integer(1, 5));
      w.line(zeros_line());
      if (several) w.line(run::pad_right(b->label, 40));
      w.line(fortran_integer(static_cast<int64_t>(b->boxes.size()), 5));
      for (const index_box_entry& x : b->boxes) {
        const auto lo = box_corner(x.first, b->extents);
        const auto hi = box_corner(x.last, b->extents);
        // The upper bounds are one past the last index: a box from 3 to 5 is written as 3 to 6.
        w.line(" " + region_text(several ? b->label : "", lo[0], hi[0] + 1, lo[1], hi[1] + 1, lo[2], hi[2] + 1));
      }
    }
    w.line("$$$BRE");
  }
  if (!with_boxes.empty() || !padding.empty()) {
    // All the padding makes up one object, however many boxes it has.
    int64_t objects = static_cast<int64_t>(with_boxes.size()) + (padding.empty() ? 0 : 1);
    int64_t box_total = static_cast<int64_t>(padding.size());
    for (const block_boxes* b : with_boxes) box_total += static_cast<int64_t>(b->boxes.size());
    w.line("$$$OBJ");
    // The second number is the total length of the list the positions below point into: one entry
    // an object and six a box. Two objects of 2 and 3 boxes give 2 + 6 * 5 = 32.
    w.line(fortran_integer(objects, 5) + fortran_integer(objects + 6 * box_total, 6));
    int64_t position = 1;
    for (const block_boxes* b : with_boxes) {
      w.line(run::pad_right(object_name(*b), 40) + fortran_integer(1, 5) + " " + fortran_integer(position, 5) + " " +
             fortran_integer(static_cast<int64_t>(b->boxes.size()), 5) + " ");
      // Moves past this object's own entry and its boxes. With 2 boxes in the first object, the
      // second starts at 1 + 1 + 12 = 14. The padding, written last, takes the position left after
      // the final block.
      position += 1 + 6 * static_cast<int64_t>(b->boxes.size());
      for (const index_box_entry& x : b->boxes) {
        const auto lo = box_corner(x.first, b->extents);
        const auto hi = box_corner(x.last, b->extents);
        if (!several) {
          w.line(object_line({lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]}));
          continue;
        }
        const auto a = global_index(b->record, lo[0], lo[1], lo[2]);
        // The far corner is converted one past the box, and the one is taken off after the ends
        // are put in order, because a block axis may run against the global one. If 3 and 6 map to
        // 8 and 5, the box 3 to 5 becomes 5 to 7; converting 5 itself and then ordering would need
        // another correction.
        const auto z = global_index(b->record, hi[0] + 1, hi[1] + 1, hi[2] + 1);
        w.line(object_line({std::min(a[0], z[0]), std::min(a[1], z[1]), std::min(a[2], z[2]),
                            std::max(a[0], z[0]) - 1, std::max(a[1], z[1]) - 1, std::max(a[2], z[2]) - 1}));
      }
    }
    if (!padding.empty()) {
      w.line(run::pad_right("EMBEDD_BLOCK_OFF", 40) + fortran_integer(1, 5) + " " + fortran_integer(position, 5) +
             " " + fortran_integer(static_cast<int64_t>(padding.size()), 5) + " ");
      for (const index_box_entry& x : padding) {
        const auto lo = box_corner(x.first, cells);
        const auto hi = box_corner(x.last, cells);
        w.line(object_line({lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]}));
      }
    }
  }
  if (w.status() != 0) {
    return set_failure(t, 30503, {"Unable to write block-off information to file.", write_failure_line(t, "BCF")});
  }
  return 0;
}

// The boxes of the blocks given so far, from "_BLOCK_OFF" and "_BLOCK_OFF_NG".
std::vector<block_boxes> gather_blocks(tasclib& t, int32_t n) {
  // Called once every block has an entry in "_BLOCK_OFF_NG". The blocks come out in the order of
  // their numbers, although their boxes lie in the list in the order of the calls.
  std::vector<block_boxes> blocks;
  const std::span<const int32_t> list = integer_array(t.arrays, t.ws, "_BLOCK_OFF");
  const std::span<const int32_t> ng = integer_array(t.arrays, t.ws, "_BLOCK_OFF_NG");
  for (int32_t b = 1; b <= n; ++b) {
    block_boxes bb;
    bb.block = b;
    std::string label;
    if (block_record(t, b, label, bb.record) != 0) continue;
    bb.label = trimmed(label);
    bb.extents = {bb.record[0], bb.record[5], bb.record[10]};
    // Each block has two words: the start of its boxes, counted from 1 in words and not in boxes,
    // and the number of boxes. A start of 7 with 2 boxes reads the triples at offsets 6 and 9.
    const int32_t start = ng[static_cast<std::size_t>(2 * (b - 1))];
    const int32_t count = ng[static_cast<std::size_t>(2 * (b - 1) + 1)];
    for (int32_t x = 0; x < count; ++x) {
      const std::size_t p = static_cast<std::size_t>(start - 1 + 3 * x);
      // The list also keeps boxes of other values; they are counted in the block's number of boxes
      // but dropped here.
      if (p + 2 < list.size() && list[p] == 1) bb.boxes.push_back({1, list[p + 1], list[p + 2]});
    }
    blocks.push_back(std::move(bb));
  }
  return blocks;
}

// The results are ignored because an array may already be gone: twblof releases the copy itself
// once the boxes are formed.
void free_block_off_arrays(tasclib& t) {
  for (const std::string_view name : {"_BLOCK_OFF", "_BLOCK_OFF_NG", "_BLOCK_OFF_COPY"}) {
    (void)free_work_array(t.arrays, name, 0);
  }
}

// Takes the flags of one block and returns 0 or a failure code. Blocks may come in any order, each
// once; the call that supplies the last one also writes the file and releases the arrays. Until
// then the work space carries the boxes from call to call.
int32_t twblof(tasclib& t, std::span<const int32_t> ibo, int32_t iblk) {
  if (!check_library_state(t, "INIT")) return 30501;
  if (!check_library_state(t, "DIMS")) {
    return set_failure(t, 30504, {"Grid dimension information incomplete.",
                                  "TWGDIM must be called once for each subgrid before TWBLOF can be called."});
  }
  // The empty label fetches the record of the whole grid, not of a subgrid.
  subgrid_record g{};
  if (GRDREG_fetch(t, "", g) != 0 || g[0] == 0 || g[5] == 0 || g[10] == 0) {
    return set_failure(t, 30500, {"Cannot retrieve grid dimensions.", "Ensure that TWGDIM is called before TWBLOF."});
  }
  if (g[10] == 1) return set_failure(t, 30505, {"Cannot write block-off for a 2-D problem."});
  const int32_t count = registry_block_count(t);
  // At least one block is assumed, so a single grid goes through the same tables as a set of
  // subgrids.
  const int32_t n = std::max(count, 1);
  const bool several = count > 1;
  // Index 0 is accepted only for a single grid, where it means block 1. With three blocks, just 1
  // to 3 pass.
  if (iblk < 0 || iblk > n || (several && iblk == 0)) {
    return set_failure(t, 30505, {"Input error: bad subgrid index " + std::to_string(iblk) + ".",
                                  "Must lie between 0 and " + std::to_string(n)});
  }
  const int32_t block = std::max(iblk, 1);
  std::string label;
  subgrid_record r{};
  if (const int found = block_record(t, block, label, r); found != 0) {
    return set_failure(t, 30500, {found == 1 ? "Unable to get label of subgrid number " + std::to_string(block) + "."
                                             : "Cannot retrieve dimensions of subgrid " + trimmed(label) + "."});
  }
  int32_t pos = 0;
  const work_array_entry* ng_entry = find_work_array(t.arrays, "_BLOCK_OFF_NG");
  if (ng_entry == nullptr) {
    if (allocate_work_array(t.arrays, pos, {2, n, 1, 1, 1}, "_BLOCK_OFF_NG", integer_list_kind) != 0) {
      return set_failure(t, 30506, {"Not enough INTEGER workspace.",
                                    "Could not allocate an additional " + std::to_string(2 * n) + " words."});
    }
    // A start of 0 marks a block not yet given, so the new table must be cleared. Positions from
    // the allocator count from 1, hence pos - 1.
    std::fill_n(t.ws.integers.begin() + (pos - 1), 2 * n, 0);
  } else if (ng_entry->extents[0] != 2 || ng_entry->extents[1] != n) {
    return set_failure(t, 30500, {"Bad integer workspace dimensions."});
  }
  {
    const std::span<int32_t> ng = integer_array(t.arrays, t.ws, "_BLOCK_OFF_NG");
    if (ng[static_cast<std::size_t>(2 * (block - 1))] != 0) {
      return set_failure(t, 30507, {"Block-off is already defined on subgrid #" + std::to_string(block)});
    }
  }
  const std::array<int32_t, 3> e{r[0], r[5], r[10]};
  // Widened before the first multiplication, so that the product of three 32-bit extents is formed
  // in 64 bits.
  const int64_t positions = int64_t{e[0]} * e[1] * e[2];
  if (static_cast<int64_t>(ibo.size()) < positions) return set_failure(t, 30500, {"Bad integer workspace dimensions."});
  if (allocate_work_array(t.arrays, pos, {e[0], e[1], e[2], 1, 1}, "_BLOCK_OFF_COPY", integer_list_kind) != 0) {
    return set_failure(t, 30506, {"Not enough INTEGER workspace.",
                                  "Could not allocate an additional " + std::to_string(positions) + " words."});
  }
  const std::span<int32_t> copy = integer_array(t.arrays, t.ws, "_BLOCK_OFF_COPY");
  for (int64_t p = 0; p < positions; ++p) {
    const int32_t v = ibo[static_cast<std::size_t>(p)];
    if (v != 0 && v != 1) {
      const auto c = box_corner(p + 1, e);
      return set_failure(t, 30505, {"Input error: bad IBO value at " + region_text("", c[0], c[0], c[1], c[1], c[2], c[2]),
                                    "Value must be either 0 or 1.  Value given was " + std::to_string(v)});
    }
    // Free positions become -1, so no word of the copy is 0 and the caller's flags stay untouched.
    copy[static_cast<std::size_t>(p)] = v == 0 ? -1 : 1;
  }
  std::vector<index_box_entry> boxes;
  form_boxes(copy, e, boxes);
  merge_boxes(boxes, e);
  merge_boxes(boxes, e);
  (void)free_work_array(t.arrays, "_BLOCK_OFF_COPY", 0);

  // The list grows by the larger of a fifth and ten words as often as needed.
  const work_array_entry* list = find_work_array(t.arrays, "_BLOCK_OFF");
  // The boxes lie packed from the start of the list, so the counts alone give the end of the used
  // part; blocks not yet given add 0.
  int64_t used = 0;
  {
    const std::span<const int32_t> ng = integer_array(t.arrays, t.ws, "_BLOCK_OFF_NG");
    for (int32_t b = 0; b < n; ++b) used += 3 * int64_t{ng[static_cast<std::size_t>(2 * b + 1)]};
  }
  const int64_t need = used + 3 * static_cast<int64_t>(boxes.size());
  if (list == nullptr && allocate_work_array(t.arrays, pos, {300, 1, 1, 1, 1}, "_BLOCK_OFF", integer_list_kind) != 0) {
    return set_failure(t, 30506, {"Not enough INTEGER workspace.", "Could not allocate an additional 300 words."});
  }
  // The entry is looked up again because the list may just have been made. A need of 400 words
  // takes the initial 300 to 360 and then to 432.
  for (int64_t length = find_work_array(t.arrays, "_BLOCK_OFF")->length(); length < need;) {
    const int64_t grown = std::max<int64_t>(static_cast<int64_t>(1.2 * static_cast<double>(length) + 0.5), length + 10);
    // The range test must come first, since the length is narrowed to 32 bits in the call.
    if (grown > INT32_MAX ||
        grow_work_array(t.arrays, pos, {static_cast<int32_t>(grown), 1, 1, 1, 1}, "_BLOCK_OFF", integer_list_kind,
                        t.ws) != 0) {
      return set_failure(t, 30506, {"Not enough INTEGER workspace.",
                                    "Could not allocate an additional " + std::to_string(grown - length) + " words."});
    }
    length = grown;
  }
  const std::span<int32_t> words = integer_array(t.arrays, t.ws, "_BLOCK_OFF");
  for (std::size_t x = 0; x < boxes.size(); ++x) {
    const std::size_t p = static_cast<std::size_t>(used) + 3 * x;
    words[p] = boxes[x].value;
    words[p + 1] = static_cast<int32_t>(boxes[x].first);
    words[p + 2] = static_cast<int32_t>(boxes[x].last);
  }
  const std::span<int32_t> ng = integer_array(t.arrays, t.ws, "_BLOCK_OFF_NG");
  // Written last, so a call that fails earlier leaves the block marked as not given. The start is
  // at least 1 even for a block without boxes, which keeps it distinct from the 0 of a missing
  // block.
  ng[static_cast<std::size_t>(2 * (block - 1))] = static_cast<int32_t>(used + 1);
  ng[static_cast<std::size_t>(2 * (block - 1) + 1)] = static_cast<int32_t>(boxes.size());

  // Any start still 0 means another call is to come, and this one ends successfully without a
  // file.
  for (int32_t b = 0; b < n; ++b) {
    if (ng[static_cast<std::size_t>(2 * b)] == 0) return 0;
  }
  const int32_t status = write_bcf_file(t, gather_blocks(t, n), several);
  // Done whether or not the file was written; the next call then finds no table and begins a new
  // round.
  free_block_off_arrays(t);
  return status;
}

}  // namespace

void TWBLOF(tasclib& t, std::span<const int32_t> ibo, int32_t iblk, int32_t& ierr) {
  // The outcome goes to TGPERR on success as well as on failure, after ierr is set.
  ierr = twblof(t, ibo, iblk);
  TGPERR(t, 0, ierr);
}

}  // namespace hf::io::tasclib
