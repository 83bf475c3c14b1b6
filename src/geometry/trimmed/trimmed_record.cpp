// The trimmed surface record: reading its layout, checking a cached record
// against its stored length, relocating it, and building it with its two
// bucket tables from a resolved trimmed grid.
#include "geometry/trimmed/trimmed_record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "geometry/surfaces/bucket_tables.h"
#include "geometry/surfaces/surface_grid_builder.h"
#include "geometry/trimmed/trim_grid.h"
#include "run/utilities/bit_fields.h"

namespace hf::geometry::trimmed {
namespace {

// Counts beyond this are taken for damage: no record is that large.
constexpr int64_t max_count = int64_t{1} << 30;

// Takes record words numbered from 1, as the layout does, and reinterprets the bits as a real.
float real_at(std::span<const int32_t> r, int word) { return std::bit_cast<float>(r[static_cast<std::size_t>(word - 1)]); }

// A count kept as a real, read to the nearest whole number; -1 when it is
// not a count at all.
int64_t count_at(std::span<const int32_t> r, int word) {
  const float v = real_at(r, word);
  // The comparisons are negated so that a NaN fails them too. The upper limit also keeps the cast
  // below in range.
  if (!(v >= -0.5f) || !(v < static_cast<float>(max_count))) return -1;
  return static_cast<int64_t>(v + 0.5f);
}

// Stores the bits of v at a word numbered from 1, the counterpart of real_at.
void put_real(std::vector<int32_t>& r, int64_t word, float v) {
  r[static_cast<std::size_t>(word - 1)] = std::bit_cast<int32_t>(v);
}

// Bounding box that starts reversed, so the first point added sets both limits on every axis.
struct extent_box {
  std::array<float, 3> low{3.16e18f, 3.16e18f, 3.16e18f}, high{-3.16e18f, -3.16e18f, -3.16e18f};
  void add(float x, float y, float z) {
    const std::array<float, 3> p{x, y, z};
    for (std::size_t k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], p[k]);
      high[k] = std::max(high[k], p[k]);
    }
  }
  // Each add touches all three axes together, so the first axis is enough to tell whether a point
  // has been added.
  bool is_empty() const { return !(low[0] <= high[0]); }
};

// Cells along each axis for the edge h; false when h gives no usable table.
bool cell_counts(const std::array<float, 3>& extent, float h, std::array<int32_t, 3>& cells) {
  // Written as a negation so that a NaN edge is refused along with zero and negative ones.
  if (!(h > 0.0f) || !std::isfinite(h)) return false;
  for (std::size_t k = 0; k < 3; ++k) {
    // The added 1 rounds past the far side: an extent of 10 with h = 4 gives 3.5, cut to 3 cells
    // that cover 12.
    const float n = extent[k] / h + 1.0f;
    // Checked before the cast, since a value outside the integer range, or a NaN, has no defined
    // conversion.
    if (!(n < 1.0e8f)) return false;
    cells[k] = static_cast<int32_t>(n);
  }
  return int64_t{cells[0]} * cells[1] * cells[2] <= max_count;
}

// Copies the bits of each real into a word, so that reals can be placed among the record's
// integers unchanged.
std::vector<int32_t> words_of(std::span<const float> v) {
  std::vector<int32_t> w(v.size());
  std::transform(v.begin(), v.end(), w.begin(), [](float x) { return std::bit_cast<int32_t>(x); });
  return w;
}

}  // namespace

// Reads the counts from the head, refuses impossible ones, then finds each section by adding up
// the lengths of those before it. On false the layout may be partly filled and must not be used.
bool read_trimmed_record_layout(std::span<const int32_t> record, trimmed_record_layout& l) {
  if (record.size() < static_cast<std::size_t>(trimmed_record_word::arrays - 1)) return false;
  const int64_t n1 = count_at(record, trimmed_record_word::n1), n2 = count_at(record, trimmed_record_word::n2);
  const int64_t nx = count_at(record, trimmed_record_word::extra_vertices);
  const int64_t ntri = count_at(record, trimmed_record_word::triangles);
  const int64_t e1 = count_at(record, trimmed_record_word::entries1);
  // Each count is at most 2^30, so n1 * n2 stays within 2^60 and cannot overflow before it is
  // compared.
  if (n1 < 1 || n2 < 1 || nx < 0 || ntri < 0 || e1 < 0 || n1 * n2 > max_count) return false;
  int64_t c1 = 1, c2 = 1;
  for (int k = 0; k < 3; ++k) {
    const int64_t a = count_at(record, trimmed_record_word::cells1 + k);
    const int64_t b = count_at(record, trimmed_record_word::cells2 + k);
    if (a < 1 || b < 1) return false;
    l.cells1[static_cast<std::size_t>(k)] = static_cast<int32_t>(a);
    l.cells2[static_cast<std::size_t>(k)] = static_cast<int32_t>(b);
    c1 *= a;
    c2 *= b;
    // Testing after every factor keeps the next product within 2^60 as well.
    if (c1 > max_count || c2 > max_count) return false;
  }
  l.n1 = static_cast<int32_t>(n1);
  l.n2 = static_cast<int32_t>(n2);
  l.nx = static_cast<int32_t>(nx);
  l.ntri = static_cast<int32_t>(ntri);
  l.np = n1 * n2;
  l.nv = l.np + nx;
  // One bit for each grid point, rounded up to whole words: 32 points take 1 word, 33 take 2. The
  // cell mask fits because there are fewer cells than points.
  l.nw = (l.np - 1) / 32 + 1;
  l.e1 = e1;
  l.c1 = c1;
  l.c2 = c2;
  // Positions count from 1. Each axis holds the np grid points followed by the nx extra vertices,
  // and each bucket table has two words more than it has cells. append_trimmed_record writes its
  // sections in this same order, so a change here must be made there too.
  l.x = trimmed_record_word::arrays;
  l.y = l.x + l.nv;
  l.z = l.y + l.nv;
  l.mask = l.z + l.nv;
  l.triangles = l.mask + l.nw;
  l.heads = l.triangles + trimmed_triangle_words * ntri;
  l.entries1 = l.heads + nx;
  l.table1 = l.entries1 + e1;
  l.entries2 = l.table1 + c1 + 2;
  l.table2 = l.entries2 + nx;
  l.pieces = l.table2 + c2 + 2;
  // The piece lists have no stored length, so this covers the sections before them;
  // classify_cached_record walks the lists themselves.
  return l.fixed_length() <= static_cast<int64_t>(record.size());
}

// Tries the untrimmed form first, by an exact match of its length, and then the trimmed form by
// its layout, its table totals and its piece lists. Whatever fits neither is unusable.
cached_record_kind classify_cached_record(std::span<const int32_t> record) {
  const auto length = static_cast<int64_t>(record.size());
  if (length >= 14) {
    std::array<int64_t, 15> w{};
    bool counts = true;
    for (int k = 1; k <= 14; ++k) {
      w[static_cast<std::size_t>(k)] = count_at(record, k);
      counts = counts && w[static_cast<std::size_t>(k)] >= 0;
    }
    // The length must agree to the word: w[1] = 2, w[2] = 3, w[12] = 6 and a product of 1 for
    // words 9 to 11 ask for 18 + 29 + 6 + 1 + 5 = 59 words.
    if (counts && 3 * w[1] * w[2] + 29 + w[12] + w[9] * w[10] * w[11] + w[1] + w[2] == length) {
      return cached_record_kind::untrimmed_grid;
    }
  }
  trimmed_record_layout l;
  if (!read_trimmed_record_layout(record, l)) return cached_record_kind::unusable;
  // The tables' last words give the entries they hold.
  const int64_t used1 = record[static_cast<std::size_t>(l.table1 + l.c1)] - int64_t{1};
  // Index table2 + c2 from 0 is the last of the table's c2 + 2 words. It holds the position after
  // the last entry, so one less is the number of entries.
  const int64_t used2 = record[static_cast<std::size_t>(l.table2 + l.c2)] - int64_t{1};
  // Fewer entries than reserved is normal for table 1: its builder reserves a slot for every grid
  // point but enters just those in use.
  if (used1 < 0 || used1 > l.e1 || used2 < 0 || used2 > l.nx) return cached_record_kind::unusable;
  // The piece lists must end inside the stored words.
  for (int64_t at = l.pieces; at <= length;) {
    // A list is a count m followed by m words, and a count of 0 closes them all: with 2, a, b, 0
    // the walk moves 3 words and stops.
    const int32_t m = record[static_cast<std::size_t>(at - 1)];
    if (m == 0) return cached_record_kind::trimmed;
    // A negative count would hold the walk in place or send it backwards; with m = -1 it would
    // never end.
    if (m < 0) break;
    at += int64_t{m} + 1;
  }
  return cached_record_kind::unusable;
}

// The stored position counts from the start of the whole index array, so it has to be set again
// whenever the record lands elsewhere. With start = 100 and the lists at word 501 of the record it
// becomes 600, the number of words before them.
void relocate_trimmed_record(std::span<int32_t> record, int64_t start) {
  trimmed_record_layout l;
  if (!read_trimmed_record_layout(record, l)) return;
  record[trimmed_record_word::piece_list_position - 1] = static_cast<int32_t>(start + l.pieces - 1);
}

// Classifies the record before touching the work space, then grows the surface index, copies the
// record to its end and adjusts its position word. On failure start keeps its value.
cached_record_kind append_cached_record(run::work_space& ws, std::span<const int32_t> record, int64_t& start) {
  const cached_record_kind kind = classify_cached_record(record);
  if (kind == cached_record_kind::unusable) return kind;
  const int64_t before = ws.get_ws_array_length(run::ws_slot::surface_index);
  const auto length = static_cast<int64_t>(record.size());
  // The call is given the number of words to add, not the new total. The limit is tested first,
  // which also keeps the relocated position within 32 bits.
  if (before + length > max_count || !ws.change_ws_array_length(run::ws_slot::surface_index, length)) {
    return cached_record_kind::unusable;
  }
  // The array is fetched after the growth so that the span covers the new words.
  const std::span<int32_t> placed = ws.array(run::ws_slot::surface_index).subspan(static_cast<std::size_t>(before));
  std::copy(record.begin(), record.end(), placed.begin());
  // Done on the copy, because the caller's record is read-only.
  if (kind == cached_record_kind::trimmed) relocate_trimmed_record(placed.first(record.size()), before);
  start = before;
  return kind;
}

// Checks the input, boxes the geometry in use, sizes and fills the two bucket tables, and
// assembles the record in a local vector. The work space is changed last, so bad input leaves both
// it and start as they were.
trimmed_record_status append_trimmed_record(run::work_space& ws, const trimmed_cell_sizer& sizer,
                                            const trimmed_record_input& in, int64_t& start) {
  using status = trimmed_record_status;
  const int64_t np = int64_t{in.n1} * in.n2;
  const auto nx = static_cast<int64_t>(in.vx.size());
  const int64_t nw = (np - 1) / 32 + 1;
  if (in.n1 < 2 || in.n2 < 2 || np > max_count || !sizer) return status::bad_input;
  // The mask may be longer than nw words, as just the first nw are copied. The piece lists must
  // end in 0, since that closing count is what stops a reader's walk.
  if (static_cast<int64_t>(in.x.size()) != np || static_cast<int64_t>(in.y.size()) != np ||
      static_cast<int64_t>(in.z.size()) != np || static_cast<int64_t>(in.cell_mask.size()) < nw ||
      static_cast<int64_t>(in.vy.size()) != nx || static_cast<int64_t>(in.vz.size()) != nx ||
      static_cast<int64_t>(in.vertex_heads.size()) != nx || in.triangles.size() % trimmed_triangle_words != 0 ||
      in.piece_lists.empty() || in.piece_lists.back() != 0) {
    return status::bad_input;
  }
  const auto ntri = static_cast<int64_t>(in.triangles.size() / trimmed_triangle_words);
  for (int64_t t = 0; t < ntri; ++t) {
    for (std::size_t k = 0; k < 3; ++k) {
      // Vertex numbers count from 1 into the extra vertices. The edge measurement further down
      // indexes with them unchecked and relies on this test.
      const int32_t v = in.triangles[static_cast<std::size_t>(t * trimmed_triangle_words) + k];
      if (v < 1 || v > nx) return status::bad_input;
    }
  }

  // Grid points in use: the corners of the masked cells.
  std::vector<int32_t> point_mask(static_cast<std::size_t>(nw), 0);
  const auto masked = [&](int32_t i, int32_t j) { return run::get_packed_bit(in.cell_mask, trimmed_cell_bit(i, j, in.n2)) != 0; };
  for (int32_t i = 1; i < in.n1; ++i) {
    for (int32_t j = 1; j < in.n2; ++j) {
      if (!masked(i, j)) continue;
      // With n1 = 4, cell (2, 1) marks points 2, 3, 7 and 6. Neighbouring cells mark shared
      // corners again, which changes nothing.
      for (const int64_t p : {int64_t{j - 1} * in.n1 + i, int64_t{j - 1} * in.n1 + i + 1, int64_t{j} * in.n1 + i + 1,
                              int64_t{j} * in.n1 + i}) {
        run::set_packed_bit(point_mask, p - 1, 1);
      }
    }
  }
  extent_box box;
  // Every extra vertex enters the box, whether or not a triangle uses it.
  for (int64_t k = 0; k < nx; ++k) {
    const auto i = static_cast<std::size_t>(k);
    box.add(in.vx[i], in.vy[i], in.vz[i]);
  }
  for (int64_t p = 0; p < np; ++p) {
    const auto i = static_cast<std::size_t>(p);
    // Grid points outside the masked cells are left out, so parts trimmed away do not stretch the
    // box and with it the tables.
    if (run::get_packed_bit(point_mask, p) != 0) box.add(in.x[i], in.y[i], in.z[i]);
  }
  // Reached with neither a masked cell nor an extra vertex, when there is nothing to put in a
  // table.
  if (box.is_empty()) return status::bad_input;
  const std::array<float, 3> extent = widen_table_box(box.low, box.high);
  // The first edge is sized for all np grid points, not just those in use; the second for the
  // extra vertices, counted as at least 1.
  const float h1 = sizer(np, extent[0], extent[1], extent[2]);
  const float h2 = sizer(std::max<int64_t>(nx, 1), extent[0], extent[1], extent[2]);
  bucket_box table1_box, table2_box;
  table1_box.low = table2_box.low = box.low;
  // Must pass before the divisions below, as it refuses an edge that is zero, negative or not
  // finite.
  if (!cell_counts(extent, h1, table1_box.cells) || !cell_counts(extent, h2, table2_box.cells)) {
    return status::bad_input;
  }
  table1_box.scale = 1.0f / h1;
  table2_box.scale = 1.0f / h2;
  const int64_t c1 = table1_box.cell_count(), c2 = table2_box.cell_count();

  // Table 1: the points in use, then the masked quads in the cells they
  // cross beyond their corners' cells; counted first, then filled.
  const std::vector<int32_t> xw = words_of(in.x), yw = words_of(in.y), zw = words_of(in.z);
  const grid_point_blocks grid{xw, yw, zw, in.n1, in.n2};
  std::vector<int32_t> scratch(64);
  cell_set listed;
  // Reports every entry of table 1 with its cell counted from 0. It runs twice, and both runs must
  // report the same entries, because the first sets the room that the second fills.
  const auto visit = [&](auto&& on_entry) {
    for (int64_t p = 1; p <= np; ++p) {
      if (run::get_packed_bit(point_mask, p - 1) != 0) on_entry(table1_box.cell_of(grid.point(p)), static_cast<int32_t>(p));
    }
    for (int32_t b = 1; b < in.n2; ++b) {
      for (int32_t a = 1; a < in.n1; ++a) {
        if (!masked(a, b)) continue;
        // The grid point at the quad's lowest corner names the quad. It is entered as -q, so the
        // sign tells quads from points.
        const int64_t q = int64_t{b - 1} * in.n1 + a;
        const std::array<std::array<float, 3>, 4> corners{grid.point(q), grid.point(q + 1), grid.point(q + in.n1 + 1),
                                                          grid.point(q + in.n1)};
        int32_t count = 0;
        // Any status but done doubles the scratch and repeats the quad. The larger scratch is kept
        // for later quads and for the second run.
        while (list_quad_cells(corners, table1_box, scratch, count, listed) != bucket_status::done) {
          scratch.resize(2 * scratch.size());
        }
        for (int32_t i = 0; i < count; ++i) {
          // The listed cells count from 1, while on_entry takes them from 0.
          on_entry(int64_t{scratch[static_cast<std::size_t>(i)]} - 1, -static_cast<int32_t>(q));
        }
      }
    }
  };
  // The count of cell c goes to slot c + 2, so after the running sum slot c + 1 holds the cell's
  // first position, from 1. Filling moves that slot on to the start of the next cell. Counts 2 and
  // 1 give 1, 1, 2, 1, then 1, 1, 3, 4, and after filling 1, 3, 4, 4: cell 0 has positions 1 to 2,
  // cell 1 position 3.
  std::vector<int32_t> table1(static_cast<std::size_t>(c1 + 2), 0);
  table1[0] = 1;
  table1[1] = 1;
  int64_t quad_entries = 0;
  visit([&](int64_t cell, int32_t entry) {
    ++table1[static_cast<std::size_t>(cell + 2)];
    if (entry < 0) ++quad_entries;
  });
  for (std::size_t k = 2; k < table1.size(); ++k) table1[k] += table1[k - 1];
  // Room for all np points although unused ones are not entered; the slots left over at the end
  // stay 0.
  const int64_t e1 = np + quad_entries;
  std::vector<int32_t> entries1(static_cast<std::size_t>(e1), 0);
  visit([&](int64_t cell, int32_t entry) {
    // A reference, so that the increment below advances the table itself.
    int32_t& next = table1[static_cast<std::size_t>(cell + 1)];
    entries1[static_cast<std::size_t>(next - 1)] = entry;
    ++next;
  });

  // The record, assembled whole.
  trimmed_record_layout l;
  l.np = np;
  l.nv = np + nx;
  // The sum must match the sections put below, because put copies into r without checking the room
  // left.
  const int64_t fixed = trimmed_record_word::arrays - 1 + 3 * l.nv + nw + trimmed_triangle_words * ntri + nx + e1 +
                        c1 + 2 + nx + c2 + 2;
  const int64_t length = fixed + static_cast<int64_t>(in.piece_lists.size());
  if (length > max_count) return status::bad_input;
  std::vector<int32_t> r(static_cast<std::size_t>(length), 0);
  int64_t at = trimmed_record_word::arrays - 1;  // words before the next section
  const auto put = [&](std::span<const int32_t> words) {
    std::copy(words.begin(), words.end(), r.begin() + at);
    at += static_cast<int64_t>(words.size());
  };
  const std::vector<int32_t> vxw = words_of(in.vx), vyw = words_of(in.vy), vzw = words_of(in.vz);
  const int64_t x_at = at;
  // Each axis gets its grid points and then its extra vertices, which makes extra vertex k point
  // np + k.
  put(xw);
  put(vxw);
  put(yw);
  put(vyw);
  put(zw);
  put(vzw);
  put(in.cell_mask.first(static_cast<std::size_t>(nw)));
  put(in.triangles);
  put(in.vertex_heads);
  put(entries1);
  put(table1);
  std::vector<int32_t> table2(static_cast<std::size_t>(c2 + 2), 0);
  std::vector<int32_t> entries2(static_cast<std::size_t>(nx), 0);
  // The extra vertices are passed as a grid of nx by 1 points. The table and its entries have to
  // be filled before they are put into the record.
  init_bucket_table(grid_point_blocks{vxw, vyw, vzw, static_cast<int32_t>(nx), 1}, table2_box, table2, entries2);
  put(entries2);
  put(table2);
  put(in.piece_lists);

  const std::span<const int32_t> all(r);
  const auto nvs = static_cast<std::size_t>(l.nv);
  float dmin = 0.0f, dmax = 0.0f;
  // The spans also take in the extra vertices, but the routine addresses just the grid points at
  // their front. Of its two results the record keeps dmax.
  masked_grid_diagonal_range(in.n1, in.n2, all.subspan(static_cast<std::size_t>(x_at), nvs),
                             all.subspan(static_cast<std::size_t>(x_at) + nvs, nvs),
                             all.subspan(static_cast<std::size_t>(x_at) + 2 * nvs, nvs), in.cell_mask, dmin, dmax);
  // The start is just below zero, so any measured edge replaces it, even one of length 0. Without
  // triangles it is stored as it stands, since the root is taken of positive values only.
  float longest = -3.16e-18f;
  for (int64_t t = 0; t < ntri; ++t) {
    const auto v = [&](std::size_t k) {
      const auto n = static_cast<std::size_t>(in.triangles[static_cast<std::size_t>(t * trimmed_triangle_words) + k] - 1);
      return std::array<float, 3>{in.vx[n], in.vy[n], in.vz[n]};
    };
    for (std::size_t k = 0; k < 3; ++k) {
      // The remainder closes the triangle: the pairs are 0-1, 1-2 and 2-0.
      const auto a = v(k), b = v((k + 1) % 3);
      const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
      longest = std::max(longest, dx * dx + dy * dy + dz * dz);
    }
  }
  if (longest > 0.0f) longest = std::sqrt(longest);

  // Counts are stored as reals because read_trimmed_record_layout reads them back that way.
  put_real(r, trimmed_record_word::n1, static_cast<float>(in.n1));
  put_real(r, trimmed_record_word::n2, static_cast<float>(in.n2));
  for (std::size_t k = 0; k < 3; ++k) {
    // Low and high alternate axis by axis from the first box word.
    put_real(r, trimmed_record_word::box + 2 * static_cast<int64_t>(k), box.low[k]);
    put_real(r, trimmed_record_word::box + 2 * static_cast<int64_t>(k) + 1, box.high[k]);
    put_real(r, trimmed_record_word::cells1 + static_cast<int64_t>(k), static_cast<float>(table1_box.cells[k]));
    put_real(r, trimmed_record_word::cells2 + static_cast<int64_t>(k), static_cast<float>(table2_box.cells[k]));
  }
  put_real(r, trimmed_record_word::entries1, static_cast<float>(e1));
  put_real(r, trimmed_record_word::cell_count2, static_cast<float>(c2));
  put_real(r, trimmed_record_word::edge1, h1);
  put_real(r, trimmed_record_word::edge2, h2);
  put_real(r, trimmed_record_word::longest_diagonal, dmax);
  put_real(r, trimmed_record_word::longest_triangle_edge, longest);
  put_real(r, trimmed_record_word::extra_vertices, static_cast<float>(nx));
  put_real(r, trimmed_record_word::triangles, static_cast<float>(ntri));
  for (std::size_t k = 0; k < in.parameters.size(); ++k) {
    put_real(r, trimmed_record_word::parameters + static_cast<int64_t>(k), in.parameters[k]);
  }

  const int64_t before = ws.get_ws_array_length(run::ws_slot::surface_index);
  if (before + length > max_count) return status::no_room;
  // Needs the head words written above, as it finds the piece lists by reading the layout back
  // from r. It runs before the growth, while before is already the place the record will take.
  relocate_trimmed_record(r, before);
  if (!ws.change_ws_array_length(run::ws_slot::surface_index, length)) return status::no_room;
  // Fetched after the growth, so that the new words at the end are included.
  const std::span<int32_t> index = ws.array(run::ws_slot::surface_index);
  std::copy(r.begin(), r.end(), index.begin() + before);
  start = before;
  return status::done;
}

}  // namespace hf::geometry::trimmed
