// Field output: coordinates (and scalars) handed to the library block by
// block or on the whole grid. The first field of a file opens it and writes
// what precedes the field records: for a GRD file of several blocks also the
// subgrid table and the padding of the global grid.
#include <algorithm>
#include <string>
#include <vector>

#include "io/tasclib/grd_records.h"
#include "io/tasclib/index_boxes.h"
#include "io/tasclib/library_internals.h"
#include "io/tasclib/tasclib.h"
#include "run/text/text_utilities.h"

namespace hf::io::tasclib {

namespace {

// Work arrays that open_field_file releases before the topology section. write_topology_section
// then finds none of them and takes their counts from the "_TOPOL_" parameters, or leaves the
// group out.
constexpr std::string_view interface_array_names[] = {"MINTRF", "INTREF", "MIFACE", "IFACE", "MICTFE", "ICTFFE"};

// The padding boxes of the global grid ("IJSTFE", three words a box): the
// cells that no block covers. 0, or 1 when the INTEGER work space is short,
// 2 when the global record is missing.
int build_padding_list(tasclib& t) {
  subgrid_record g{};
  if (GRDREG_fetch(t, "", g) != 0) return 2;
  // Words 0, 5 and 10 of a record hold node counts, and there is one cell fewer than nodes: 11 x 6
  // x 2 nodes give 10 x 5 x 1 cells. A direction of a single node has no cells, so no list is
  // built.
  const std::array<int32_t, 3> cells{g[0] - 1, g[5] - 1, g[10] - 1};
  if (cells[0] < 1 || cells[1] < 1 || cells[2] < 1) return 0;
  int32_t pos = 0;
  if (allocate_work_array(t.arrays, pos, {cells[0], cells[1], cells[2], 1, 1}, "IJSTFE_WORK", integer_list_kind) != 0) {
    return 1;
  }
  const std::span<int32_t> flags = integer_array(t.arrays, t.ws, "IJSTFE_WORK");
  // 1 marks a cell as uncovered, -1 as covered by a block. A block whose label or record cannot be
  // fetched is skipped, so its cells stay marked as padding.
  std::fill(flags.begin(), flags.end(), 1);
  for (int32_t b = 1; b <= registry_block_count(t); ++b) {
    std::string label;
    subgrid_record r{};
    if (get_subgrid_label(t, b, label) != 0 || GRDREG_fetch(t, label, r) != 0) continue;
    const auto a = global_index(r, 1, 1, 1);
    // The two opposite corners of the block in global nodes. They may come in either order, hence
    // the min and max below. Nodes 3 to 6 span cells 3, 4 and 5, so the upper node is left out.
    const auto z = global_index(r, r[0], r[5], r[10]);
    for (int32_t k = std::min(a[2], z[2]); k < std::max(a[2], z[2]); ++k)
      for (int32_t j = std::min(a[1], z[1]); j < std::max(a[1], z[1]); ++j) {
        // Offset of the first cell of row (j, k), with i running fastest. With 10 x 5 cells, j = 2
        // and k = 3 give 10 * (1 + 5 * 2) = 110.
        const int64_t row = int64_t{cells[0]} * ((j - 1) + int64_t{cells[1]} * (k - 1));
        std::fill(flags.begin() + row + std::min(a[0], z[0]) - 1, flags.begin() + row + std::max(a[0], z[0]) - 1, -1);
      }
  }
  std::vector<index_box_entry> boxes;
  // The flags are a view into the work space, so the boxes must be formed before IJSTFE_WORK is
  // released. The boxes live in their own vector and outlast it.
  form_boxes(flags, cells, boxes);
  (void)free_work_array(t.arrays, "IJSTFE_WORK", 0);
  merge_boxes(boxes, cells);
  merge_boxes(boxes, cells);
  (void)free_work_array(t.arrays, "IJSTFE", 0);
  // The list of an earlier call is already released here, so a grid without gaps leaves no IJSTFE
  // array behind.
  if (boxes.empty()) return 0;
  // The second extent is the number of boxes; write_topology_section reads the count from there,
  // so the order of the extents matters.
  if (allocate_work_array(t.arrays, pos, {3, static_cast<int32_t>(boxes.size()), 1, 1, 1}, "IJSTFE",
                          integer_list_kind) != 0) {
    return 1;
  }
  const std::span<int32_t> words = integer_array(t.arrays, t.ws, "IJSTFE");
  for (std::size_t x = 0; x < boxes.size(); ++x) {
    words[3 * x] = 1;
    words[3 * x + 1] = static_cast<int32_t>(boxes[x].first);
    words[3 * x + 2] = static_cast<int32_t>(boxes[x].last);
  }
  return 0;
}

// Opens the file of the type and writes what precedes its field records;
// routine is 100 x section + routine of the caller (306 TWSSCL, 302 TWSCAL).
int32_t open_field_file(tasclib& t, std::string_view type, int32_t n, int32_t routine, const subgrid_record& g) {
  library_file& f = type == "GRD" ? t.grd : t.rso;
  int32_t unit = 0, form = 1;
  std::string name;
  const int opened = open_library_file(t, type, unit, form, name);
  if (opened == 1) {
    return set_failure(t, 100 * routine + 2, {"Unable to find information for " + std::string(type) + " file."});
  }
  if (opened == 2) {
    return set_failure(t, 100 * routine + 3,
                       {"Unable to write " + std::string(type) + " file.", "Could not open file: " + name});
  }
  if (t.message_unit >= 0) report_grid_file_access(t, 'W', type, name);
  // Unit and form are kept in the library state because write_field_record builds a new writer
  // from them for each field.
  f = {true, unit, form};
  record_writer w(t.io->units, unit, form == 1);
  const int header = type == "GRD" ? write_grd_header(w) : write_restart_header(w, "ZAR", g[0], g[5], g[10]);
  if (header != 0) {
    return set_failure(t, 100 * routine + 3,
                       {"Unable to write " + std::string(type) + " file.",
                        routine == 302 ? std::string("Error writing file header.")
                                       : form == 1 ? std::string("ERROR writing header to formatted file.")
                                                   : std::string("ERROR writing header to unformatted file."),
                        write_failure_line(t, type)});
  }
  // A restart file, or a grid of one block, has nothing more before its fields.
  if (type != "GRD" || n <= 1) return 0;
  if (write_subgrid_table(t, w, type) != 0) {
    return set_failure(t, 100 * routine + 3,
                       {"Unable to write " + std::string(type) + " file.", "Error writing subgrid information to file.",
                        write_failure_line(t, type)});
  }
  // The padding must be in the work space before write_topology_section runs, since that function
  // looks up IJSTFE by name.
  if (const int padding = build_padding_list(t); padding != 0) {
    return padding == 1 ? set_failure(t, 100 * routine + 6, {"Not enough INTEGER workspace."})
                        : set_failure(t, 100 * routine, {"Error assembling global grid padding."});
  }
  for (const std::string_view a : interface_array_names) (void)free_work_array(t.arrays, a, 0);
  if (write_topology_section(t, w, type) != 0) {
    return set_failure(t, 100 * routine + 2, {"Error writing f.e. padding to file.", write_failure_line(t, type)});
  }
  return 0;
}

// The file must be open already. A catalogued variable is identified by its code alone; the name
// goes into the record only with unnamed_field_code. Callers check the length of the values first,
// because RFOUT fills missing ones with zeros.
int32_t write_field_record(tasclib& t, std::string_view vname, int32_t code, std::span<const float> values,
                           const subgrid_record& g) {
  library_file& f = vname == "X" || vname == "Y" || vname == "Z" ? t.grd : t.rso;
  record_writer w(t.io->units, f.unit, f.form == 1);
  return RFOUT(t, w, values, code == unnamed_field_code ? vname : std::string_view{}, code, 6,
               {1, g[0], 1, g[5], 1, g[10]}, {g[0], g[5], g[10]}, coordinate_record_length);
}

// Collects a field block by block in a work array named after the variable and writes it once the
// last block has arrived. With iblk 0, or a grid of one block, the values are the whole grid and
// are written at once.
int32_t twsscl(tasclib& t, std::string_view vname_in, std::span<const float> a, int32_t iblk) {
  if (!check_library_state(t, "INIT")) return 30601;
  if (!check_library_state(t, "DIMS")) {
    return set_failure(t, 30604, {"Grid dimension information incomplete.",
                                  "TWGDIM must be called once for each subgrid before TWSSCL can be called."});
  }
  std::string vname = trimmed(vname_in);
  run::uppercase_letters(vname);
  const bool to_grd = vname == "X" || vname == "Y" || vname == "Z";
  const std::string_view type = to_grd ? "GRD" : "RSO";
  // A registry without subgrids counts as one block, which leads to the whole-grid path below.
  const int32_t n = std::max(registry_block_count(t), 1);
  subgrid_record g{};
  if (GRDREG_fetch(t, "", g) != 0 || g[0] == 0 || g[5] == 0 || g[10] == 0) {
    return set_failure(t, 30600, {"Cannot retrieve grid dimensions.", "Ensure that TWGDIM was called before TWSSCL."});
  }
  if (iblk < 0 || iblk > n) {
    return set_failure(t, 30605, {"Invalid subgrid block index: " + std::to_string(iblk) + ".",
                                  "Must lie between 0 and " + std::to_string(n)});
  }
  // The first field of either file type opens it here, so the header is written even if this call
  // brings only one block of several.
  if (!(to_grd ? t.grd : t.rso).open) {
    if (const int32_t status = open_field_file(t, type, n, 306, g); status != 0) return status;
  }
  const extents5 global{g[0], g[5], g[10], 1, 1};
  const int64_t global_count = int64_t{g[0]} * g[5] * g[10];
  int32_t code = 0;
  bool fresh = false;
  // An entry found here comes from an earlier call, usually for another block, and is reused. Its
  // extents must match the global grid, or the offsets computed below would not fit it.
  if (const work_array_entry* e = find_work_array(t.arrays, vname); e != nullptr) {
    if (e->extents != global || e->code < 0) return set_failure(t, 30600, {"Bad workspace partition dimensions."});
    code = e->code;
  } else {
    code = catalogue_code(vname);
    // A name the catalogue does not give a code for is still accepted; its record then carries the
    // name.
    if (code == 0) code = unnamed_field_code;
    int32_t pos = 0;
    if (allocate_work_array(t.arrays, pos, global, vname, code) != 0) {
      return set_failure(t, 30607, {"Not enough REAL workspace."});
    }
    fresh = true;
  }
  const std::span<float> field = real_array(t.arrays, t.ws, vname);
  if (n == 1 || iblk == 0) {
    if (static_cast<int64_t>(a.size()) < global_count) return set_failure(t, 30600, {"Bad workspace partition dimensions."});
    std::copy_n(a.begin(), global_count, field.begin());
    if (write_field_record(t, vname, code, field, g) != 0) {
      return set_failure(t, 30603, {"Unable to write " + std::string(type) + " file.", write_failure_line(t, type)});
    }
    return 0;
  }
  // Only a new array is cleared. Clearing on later calls would wipe the blocks already stored.
  if (fresh) std::fill(field.begin(), field.end(), 0.0f);
  // Progress of the field in n + 1 integers: word 0 counts the blocks received, word b is 1 once
  // block b is in. With three blocks, after blocks 1 and 3 it holds 2, 1, 0, 1.
  const std::string ng_name = "_NG_" + vname;
  int32_t pos = 0;
  if (const work_array_entry* e = find_work_array(t.arrays, ng_name); e == nullptr) {
    if (allocate_work_array(t.arrays, pos, {n + 1, 1, 1, 1, 1}, ng_name, integer_list_kind) != 0) {
      return set_failure(t, 30606, {"Not enough INTEGER workspace."});
    }
    // Positions in the work space count from 1, hence the pos - 1.
    std::fill_n(t.ws.integers.begin() + (pos - 1), n + 1, 0);
  } else if (e->extents != extents5{n + 1, 1, 1, 1, 1}) {
    return set_failure(t, 30600, {"Bad integer workspace partition dimensions."});
  }
  std::span<int32_t> ng = integer_array(t.arrays, t.ws, ng_name);
  // A block can be given once per round; the flags go away when the complete field is written, and
  // a new round may start.
  if (ng[static_cast<std::size_t>(iblk)] != 0) {
    return set_failure(t, 30608, {"Scalar field \"" + vname + "\" already defined on subgrid block #" +
                                  std::to_string(iblk)});
  }
  std::string label;
  subgrid_record r{};
  if (get_subgrid_label(t, iblk, label) != 0) {
    return set_failure(t, 30600, {"Unable to get label of subgrid number " + std::to_string(iblk) + "."});
  }
  if (GRDREG_fetch(t, label, r) != 0) {
    return set_failure(t, 30600, {"Cannot retrieve dimensions of subgrid " + std::to_string(iblk) + ".",
                                  "Ensure that TWGDIM is called before TWSSCL."});
  }
  // The loop below reads the input without further checks, so this test must come before it.
  if (static_cast<int64_t>(a.size()) < int64_t{r[0]} * r[5] * r[10]) {
    return set_failure(t, 30600, {"Bad workspace partition dimensions."});
  }
  std::size_t p = 0;
  for (int32_t k = 1; k <= r[10]; ++k)
    for (int32_t j = 1; j <= r[5]; ++j)
      for (int32_t i = 1; i <= r[0]; ++i) {
        const auto gi = global_index(r, i, j, k);
        // The input is read in the block's own order, i fastest, and stored at its global node. In
        // a global grid 10 x 5 nodes wide, node (3, 2, 1) lands at offset 12. Where blocks share a
        // node, the later call wins.
        field[static_cast<std::size_t>((gi[0] - 1) + int64_t{g[0]} * ((gi[1] - 1) + int64_t{g[5]} * (gi[2] - 1)))] = a[p++];
      }
  // Set only after the copy, so a block refused by one of the checks above can be sent again.
  ng[static_cast<std::size_t>(iblk)] = 1;
  // With three blocks the first two calls end here and the third goes on to write.
  if (++ng[0] < n) return 0;
  // The field is a view into the work space and must be written before its array is released. The
  // result is tested after the release, so a failed write also ends the round.
  const int written = write_field_record(t, vname, code, field, g);
  (void)free_work_array(t.arrays, ng_name, 0);
  if (!to_grd) (void)free_work_array(t.arrays, vname, 0);
  if (written != 0) {
    return set_failure(t, 30603, {"Unable to write " + std::string(type) + " file.", write_failure_line(t, type)});
  }
  return 0;
}

// Writes a whole-grid field straight from the caller's values, without a work array and without
// touching the block counts kept by twsscl.
int32_t twscal(tasclib& t, std::string_view vname_in, std::span<const float> a) {
  if (!check_library_state(t, "INIT")) return 30201;
  if (!check_library_state(t, "DIMS")) {
    return set_failure(t, 30204, {"Grid dimension information incomplete.", "TWGDIM has not yet been called."});
  }
  std::string vname = trimmed(vname_in);
  run::uppercase_letters(vname);
  const bool to_grd = vname == "X" || vname == "Y" || vname == "Z";
  const std::string_view type = to_grd ? "GRD" : "RSO";
  subgrid_record g{};
  if (GRDREG_fetch(t, "", g) != 0 || g[0] == 0 || g[5] == 0 || g[10] == 0) {
    return set_failure(t, 30200, {"Cannot retrieve grid dimensions.", "Ensure that TWGDIM was called before TWSCAL."});
  }
  // A reference into the library state, so the form set by open_field_file is visible in the
  // message text built below.
  library_file& f = to_grd ? t.grd : t.rso;
  if (!f.open) {
    if (const int32_t status = open_field_file(t, type, std::max(registry_block_count(t), 1), 302, g); status != 0) {
      return status;
    }
  }
  int32_t code = catalogue_code(vname);
  if (code == 0) code = unnamed_field_code;
  const std::string said = "Error writing scalar \"" + vname + "\"" +
                           (f.form == 1 ? " to formatted " : " to unformatted ") + std::string(type) + " file.";
  if (static_cast<int64_t>(a.size()) < int64_t{g[0]} * g[5] * g[10]) return set_failure(t, 30203, {said});
  if (write_field_record(t, vname, code, a, g) != 0) return set_failure(t, 30203, {said, write_failure_line(t, type)});
  return 0;
}

}  // namespace

void TWSSCL(tasclib& t, std::string_view vname, std::span<const float> a, int32_t iblk, int32_t& ierr) {
  // The status goes to TGPERR on success as well as on failure.
  ierr = twsscl(t, vname, a, iblk);
  TGPERR(t, 0, ierr);
}

void TWSCAL(tasclib& t, std::string_view vname, std::span<const float> a, int32_t& ierr) {
  ierr = twscal(t, vname, a);
  TGPERR(t, 0, ierr);
}

}  // namespace hf::io::tasclib
