// Attribute bits of the reduced index space: the layout of the eight packed
// sections in ws_slot::index_attributes, their accessors, the rebuild from the sub-blocks of
// region list 2, and the line tables of the index-space pictures.
//
// Field numbering of the sections (reduced indices from 1):
//   section  entity     width  field of (i, j, k)
//    1       corner       4    ((k-1) nj + j-1) ni + i-1
//    2       i-edge       4    ((k-1) nj + j-1) (ni-1) + i-1
//    3       j-edge       4    ((k-1) ni + i-1) (nj-1) + j-1
//    4       k-edge       4    ((i-1) nj + j-1) (nk-1) + k-1
//    5       i-face       2    ((i-1) (nk-1) + k-1) (nj-1) + j-1
//    6       j-face       2    ((j-1) (nk-1) + k-1) (ni-1) + i-1
//    7       k-face       2    ((k-1) (nj-1) + j-1) (ni-1) + i-1
//    8       sub-block    1    ((k-1) (nj-1) + j-1) (ni-1) + i-1
#include "part/node_arrays/attribute_bits.h"

#include <algorithm>
#include <cstdlib>

#include "part/index_space/region_readers.h"
#include "part/node_arrays/region_containment.h"
#include "run/utilities/bit_fields.h"

namespace hf::part {
namespace {

// Keeps small packed counts of how many live sub-blocks touch each corner, edge and face of a
// part's reduced grid, plus one bit for each solid sub-block. set_attribute_bases lays the eight
// sections end to end from the current reduced counts. mark_partition_attributes then clears them
// and walks the sub-block list, passing each surviving box to sub_block_counter. The
// attribute_reader methods look the same fields up again, singly or over whole regions, and build
// picture line tables from them. Writer and readers share field_of and the section table, so the
// table must be laid out before either runs, and laid out and refilled again whenever the reduced
// counts change.
enum section : int { corners = 0, i_edges, j_edges, k_edges, i_faces, j_faces, k_faces, sub_blocks };

// Indexed by the section enum, so the two orders must stay in step. In a grid of unit cells up to
// 8 solid cells meet at a corner, 4 at an edge and 2 at a face. Four bits hold counts to 15 and
// two bits to 3, which leaves some room for flat sub-blocks counted on the same entity.
constexpr std::array<int32_t, attribute_section_count> field_widths = {4, 4, 4, 4, 2, 2, 2, 1};
constexpr int32_t bits_per_word = 32;

// The reduced counts of a part.
struct lattice {
    // Held in 64 bits so that products of three counts, and those products times a field width,
    // are not formed in 32-bit arithmetic.
    int64_t ni = 0, nj = 0, nk = 0;
};

lattice lattice_of(const part_index_space& space) {
    return {space.reduced_index_counts[0], space.reduced_index_counts[1], space.reduced_index_counts[2]};
}

// A count of zero or less admits no index, so the range tests in field_of also reject directions
// with no cells.
bool in_range(int32_t v, int64_t n) { return v >= 1 && v <= n; }

// Field of the entity of section s at (i, j, k); -1 when an index lies
// outside the section's valid range.
int64_t field_of(const lattice& n, int s, int32_t i, int32_t j, int32_t k) {
    // An entity with extent in a direction has one position fewer there, hence the counts less
    // one. With ni, nj, nk = 3, 2, 2, the i-edge at (2, 1, 2) gives a, b, c = 1, 0, 1 and mi = 2,
    // so its field is (1*2 + 0)*2 + 1 = 5. The factors differ between sections, so a field number
    // means nothing without its section.
    const int64_t ni = n.ni, nj = n.nj, nk = n.nk;
    const int64_t mi = ni - 1, mj = nj - 1, mk = nk - 1;
    const int64_t a = i - 1, b = j - 1, c = k - 1;
    switch (s) {
        case corners:
            return in_range(i, ni) && in_range(j, nj) && in_range(k, nk) ? (c * nj + b) * ni + a : -1;
        case i_edges:
            return in_range(i, mi) && in_range(j, nj) && in_range(k, nk) ? (c * nj + b) * mi + a : -1;
        case j_edges:
            return in_range(i, ni) && in_range(j, mj) && in_range(k, nk) ? (c * ni + a) * mj + b : -1;
        case k_edges:
            return in_range(i, ni) && in_range(j, nj) && in_range(k, mk) ? (a * nj + b) * mk + c : -1;
        case i_faces:
            return in_range(i, ni) && in_range(j, mj) && in_range(k, mk) ? (a * mk + c) * mj + b : -1;
        case j_faces:
            return in_range(i, mi) && in_range(j, nj) && in_range(k, mk) ? (b * mk + c) * mi + a : -1;
        case k_faces:
            return in_range(i, mi) && in_range(j, mj) && in_range(k, nk) ? (c * mj + b) * mi + a : -1;
        case sub_blocks:
            return in_range(i, mi) && in_range(j, mj) && in_range(k, mk) ? (c * mj + b) * mi + a : -1;
        default:
            return -1;
    }
}

// Gives the number of valid fields of a section, one more than the largest number field_of can
// return for it. The counts are clamped at zero first, because two negative factors would
// otherwise multiply to a positive size.
int64_t field_count(const lattice& n, int s) {
    const int64_t ni = std::max<int64_t>(n.ni, 0), nj = std::max<int64_t>(n.nj, 0), nk = std::max<int64_t>(n.nk, 0);
    const int64_t mi = std::max<int64_t>(ni - 1, 0), mj = std::max<int64_t>(nj - 1, 0),
                  mk = std::max<int64_t>(nk - 1, 0);
    constexpr int64_t none = 0;
    switch (s) {
        case corners: return ni * nj * nk;
        case i_edges: return mi * nj * nk;
        case j_edges: return ni * mj * nk;
        case k_edges: return ni * nj * mk;
        case i_faces: return ni * mj * mk;
        case j_faces: return mi * nj * mk;
        case k_faces: return mi * mj * nk;
        case sub_blocks: return mi * mj * mk;
        default: return none;
    }
}

// Callers test is_direction first: a value other than 1 or 2 falls through to the k section here
// and in section_of_face.
int section_of_edge(int32_t direction) { return direction == 1 ? i_edges : direction == 2 ? j_edges : k_edges; }
int section_of_face(int32_t normal) { return normal == 1 ? i_faces : normal == 2 ? j_faces : k_faces; }
bool is_direction(int32_t d) { return d >= 1 && d <= 3; }

// The words of section s inside ws_slot::index_attributes; empty when the table puts any of
// them outside the slot.
template <typename Words>
Words section_words(Words slot, const attribute_section_table& table, int s) {
    const int64_t base = table.base[static_cast<std::size_t>(s)];
    const int64_t size = table.size[static_cast<std::size_t>(s)];
    // Tests the table entry against the actual slot length, so an unset or oversized entry yields
    // an empty view. Reads through that view give 0 and increments through it do nothing.
    if (base < 0 || size < 1 || base + size > static_cast<int64_t>(slot.size())) return {};
    return slot.subspan(static_cast<std::size_t>(base), static_cast<std::size_t>(size));
}

// True when field f of width w lies inside the words.
bool field_inside(std::size_t words, int64_t f, int32_t width) {
    // Also turns away the -1 that field_of and line_field return for a bad position. Testing the
    // word of the first bit is enough, since widths 1, 2 and 4 divide 32 and no field straddles
    // two words. With width 4, field 7 starts at bit 28 of word 0 and field 8 opens word 1.
    return f >= 0 && (f * width) / bits_per_word < static_cast<int64_t>(words);
}

// A field outside the words reads as 0, the same value as an entity that no sub-block touches.
int32_t read_field(std::span<const int32_t> words, int s, int64_t f) {
    const int32_t w = field_widths[static_cast<std::size_t>(s)];
    if (!field_inside(words.size(), f, w)) return 0;
    if (w == 4) return run::get_packed_4bit(words, f);
    if (w == 2) return run::get_packed_2bit(words, f);
    return run::get_packed_bit(words, f);
}

// Adds 1 to a count field, saturating at the largest value the field holds
// so that a repeated record cannot wrap a count to 0.
void increment_field(std::span<int32_t> words, int s, int64_t f) {
    const int32_t w = field_widths[static_cast<std::size_t>(s)];
    if (!field_inside(words.size(), f, w)) return;
    if (w == 4) {
        run::set_packed_4bit(words, f, std::min(run::get_packed_4bit(words, f) + 1, 15));
    } else if (w == 2) {
        run::set_packed_2bit(words, f, std::min(run::get_packed_2bit(words, f) + 1, 3));
    } else {
        // The sub-block section records presence only, so counting the same sub-block twice leaves
        // its bit at 1.
        run::set_packed_bit(words, f, 1);
    }
}

// Bit f of column c (from 1) of a table of columns of column_words words;
// a column or field outside the table reads 0.
std::span<const int32_t> table_column(std::span<const int32_t> table, int32_t column_words, int c) {
    if (column_words < 1) return {};
    // Columns lie one behind another. With 4 words per column, column 2 covers words 4 to 7, and a
    // table of 7 words gives an empty view for it instead of a short one.
    const int64_t first = int64_t{column_words} * (c - 1);
    if (first + column_words > static_cast<int64_t>(table.size())) return {};
    return table.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(column_words));
}

int32_t table_bit(std::span<const int32_t> column, int64_t f) {
    return field_inside(column.size(), f, 1) ? run::get_packed_bit(column, f) : 0;
}

// Line numbering of the picture line tables: an i-, j- or k-line at (i, j, k).
int64_t line_field(const lattice& n, int32_t direction, int32_t i, int32_t j, int32_t k) {
    // Line tables reserve a position for every grid node in each direction, including the last
    // index along the line where no edge starts. These numbers therefore differ from the edge
    // sections' fields. For counts 3, 2, 2 the i-line at (2, 1, 2) is (1*2 + 1)*2 + 0 = 6 here,
    // while the i-edge there is field 5.
    if (!in_range(i, n.ni) || !in_range(j, n.nj) || !in_range(k, n.nk)) return -1;
    const int64_t a = i - 1, b = j - 1, c = k - 1;
    if (direction == 1) return (a * n.nk + c) * n.nj + b;
    if (direction == 2) return (b * n.nk + c) * n.ni + a;
    return (c * n.nj + b) * n.ni + a;
}

// The reduced index whose map entry has the magnitude of full index f; 0 when none.
int32_t reduced_index_of_full(const part_index_space& space, std::size_t d, int32_t f) {
    // The search stays inside both the part's count and the fixed capacity of the map.
    const int32_t n = std::min(space.reduced_index_counts[d], max_indices_per_direction);
    const int32_t target = std::abs(f);
    // Zero is ruled out before the search because it would match a zero entry in the map. Signs
    // are dropped on both sides, so with a map of 1, 5, -9 the full index 9 gives reduced index 3.
    // Where a magnitude occurs twice, the lowest reduced index wins.
    if (target == 0) return 0;
    for (int32_t r = 1; r <= n; ++r) {
        if (std::abs(space.reduced_index_maps[d][static_cast<std::size_t>(r - 1)]) == target) return r;
    }
    return 0;
}

// Counts the corners, edges and faces of one live sub-block of list 2 with
// reduced bounds lo..hi (hi = lo where the sub-block is flat) and sets its
// bit when it has extent in all three directions.
class sub_block_counter {
 public:
    // Resolves the eight section views once. They point into the slot's own storage and are not
    // refreshed, so that storage must stay in place for the counter's lifetime.
    sub_block_counter(std::span<int32_t> slot, const attribute_section_table& table, const lattice& n)
        : n_(n) {
        for (int s = 0; s < attribute_section_count; ++s) {
            words_[static_cast<std::size_t>(s)] = section_words(slot, table, s);
        }
    }

    // Counting only ever adds, so this must run before the first box or old counts would carry
    // over. It zeroes the words of the eight sections and leaves the rest of the slot alone.
    void clear() {
        for (std::span<int32_t> w : words_) std::fill(w.begin(), w.end(), 0);
    }

    // Edges, faces and the solid bit are recorded only at the low index of each extended
    // direction, so a box must be at most one reduced step thick. A solid box adds 8 corners, 12
    // edges, 6 faces and its bit. A box flat in k, from (1, 1, 1) to (2, 2, 1), adds 4 corners, 2
    // i-edges, 2 j-edges and one k-face, and sets no bit.
    void count(const std::array<int32_t, 3>& lo, const std::array<int32_t, 3>& hi) {
        const bool ei = hi[0] > lo[0], ej = hi[1] > lo[1], ek = hi[2] > lo[2];
        // Each corner once: a flat direction contributes its one index.
        for (int32_t i : ends(lo[0], hi[0])) {
            if (i == 0) continue;
            for (int32_t j : ends(lo[1], hi[1])) {
                if (j == 0) continue;
                for (int32_t k : ends(lo[2], hi[2])) {
                    if (k != 0) add(corners, i, j, k);
                }
            }
        }
        // A direction without extent has no edges of its own, and the flat directions contribute a
        // single end, so no edge of a flat box is counted twice.
        if (ei) add_edges(i_edges, lo[0], ends(lo[1], hi[1]), ends(lo[2], hi[2]), 0);
        if (ej) add_edges(j_edges, lo[1], ends(lo[0], hi[0]), ends(lo[2], hi[2]), 1);
        if (ek) add_edges(k_edges, lo[2], ends(lo[0], hi[0]), ends(lo[1], hi[1]), 2);
        if (ej && ek) {
            for (int32_t i : ends(lo[0], hi[0])) {
                if (i != 0) add(i_faces, i, lo[1], lo[2]);
            }
        }
        if (ei && ek) {
            for (int32_t j : ends(lo[1], hi[1])) {
                if (j != 0) add(j_faces, lo[0], j, lo[2]);
            }
        }
        if (ei && ej) {
            for (int32_t k : ends(lo[2], hi[2])) {
                if (k != 0) add(k_faces, lo[0], lo[1], k);
            }
        }
        if (ei && ej && ek) add(sub_blocks, lo[0], lo[1], lo[2]);
    }

 private:
    // The distinct ends of a direction: lo and hi, or lo alone (0 marks none).
    static std::array<int32_t, 2> ends(int32_t lo, int32_t hi) { return {lo, hi != lo ? hi : 0}; }

    void add(int s, int32_t i, int32_t j, int32_t k) {
        // A position outside the section becomes field -1, which increment_field drops without
        // writing.
        increment_field(words_[static_cast<std::size_t>(s)], s, field_of(n_, s, i, j, k));
    }

    // The edges of direction d starting at `start`, at every pair of ends of
    // the two other directions (a, b in i, j, k order without d).
    void add_edges(int s, int32_t start, const std::array<int32_t, 2>& a, const std::array<int32_t, 2>& b, int d) {
        for (int32_t u : a) {
            if (u == 0) continue;
            for (int32_t v : b) {
                if (v == 0) continue;
                if (d == 0) add(s, start, u, v);
                if (d == 1) add(s, u, start, v);
                if (d == 2) add(s, u, v, start);
            }
        }
    }

    std::array<std::span<int32_t>, attribute_section_count> words_{};
    lattice n_;
};

}  // namespace

// Sizes each section in whole words, places it directly behind the previous one and returns the
// total number of words. For counts 3, 2, 2 the corners take 12 * 4 = 48 bits, or 2 words, and
// each other section fits in one, giving bases 0, 2, 3, 4, 5, 6, 7, 8 and a total of 9.
int32_t set_attribute_bases(const part_index_space& space, attribute_section_table& table) {
    const lattice n = lattice_of(space);
    int64_t base = 0;
    for (int s = 0; s < attribute_section_count; ++s) {
        const int64_t bits = field_count(n, s) * field_widths[static_cast<std::size_t>(s)];
        // Relies on integer division truncating toward zero: for 0 bits, -1 / 32 is 0 and the size
        // becomes 1. Exactly 32 bits also give 1 word, and 33 give 2.
        const int64_t size = (bits - 1) / bits_per_word + 1;  // an empty section still takes a word
        table.base[static_cast<std::size_t>(s)] = static_cast<int32_t>(base);
        table.size[static_cast<std::size_t>(s)] = static_cast<int32_t>(size);
        base += size;
    }
    return static_cast<int32_t>(base);
}

// The return value says only whether the count is above zero, while the count itself goes to code.
// A bad direction or position returns 0 with code untouched, so code has meaning only after a
// valid lookup. The face and corner lookups follow the same rule.
int32_t attribute_reader::edge_attribute_set(int32_t direction, int32_t i, int32_t j, int32_t k,
                                             int32_t& code) const {
    if (!is_direction(direction)) return 0;
    const int s = section_of_edge(direction);
    const int64_t f = field_of(lattice_of(space_), s, i, j, k);
    if (f < 0) return 0;
    code = read_field(section_words(ws_.array(run::ws_slot::index_attributes), table_, s), s, f);
    return code > 0 ? 1 : 0;
}

int32_t attribute_reader::face_attribute_code(int32_t normal, int32_t i, int32_t j, int32_t k, int32_t& code) const {
    if (!is_direction(normal)) return 0;
    const int s = section_of_face(normal);
    const int64_t f = field_of(lattice_of(space_), s, i, j, k);
    if (f < 0) return 0;
    code = read_field(section_words(ws_.array(run::ws_slot::index_attributes), table_, s), s, f);
    return code > 0 ? 1 : 0;
}

// Needs no separate code output, since the stored field is itself the 0 or 1 answer.
int32_t attribute_reader::block_attribute_bit(int32_t i, int32_t j, int32_t k) const {
    const int64_t f = field_of(lattice_of(space_), sub_blocks, i, j, k);
    if (f < 0) return 0;
    return read_field(section_words(ws_.array(run::ws_slot::index_attributes), table_, sub_blocks), sub_blocks, f);
}

int32_t attribute_reader::corner_attribute_code(int32_t i, int32_t j, int32_t k, int32_t& code) const {
    const int64_t f = field_of(lattice_of(space_), corners, i, j, k);
    if (f < 0) return 0;
    code = read_field(section_words(ws_.array(run::ws_slot::index_attributes), table_, corners), corners, f);
    return code > 0 ? 1 : 0;
}

// Picks the section that matches the region's shape: corner, line, face or solid. It returns 0 at
// the first entity no live sub-block touches, and 1 when all are touched. Bounds are reduced
// indices with min not above max. The loops stop before max because each edge, face or cell is
// stored at its low index: i from 2 to 4 tests the edges at 2 and 3.
int32_t attribute_reader::region_is_live(int32_t imin, int32_t jmin, int32_t kmin, int32_t imax, int32_t jmax,
                                         int32_t kmax) const {
    const bool ei = imax != imin, ej = jmax != jmin, ek = kmax != kmin;
    int32_t code = 0;
    if (!ei && !ej && !ek) return corner_attribute_code(imin, jmin, kmin, code);
    if (ei && !ej && !ek) {
        for (int32_t i = imin; i < imax; ++i) {
            if (edge_attribute_set(1, i, jmin, kmin, code) == 0) return 0;
        }
        return 1;
    }
    if (!ei && ej && !ek) {
        for (int32_t j = jmin; j < jmax; ++j) {
            if (edge_attribute_set(2, imin, j, kmin, code) == 0) return 0;
        }
        return 1;
    }
    if (!ei && !ej && ek) {
        for (int32_t k = kmin; k < kmax; ++k) {
            if (edge_attribute_set(3, imin, jmin, k, code) == 0) return 0;
        }
        return 1;
    }
    // Corner and line regions have returned by now, so at least two directions have extent. One
    // flat direction is therefore enough to identify a face and its normal.
    if (!ei) {
        for (int32_t k = kmin; k < kmax; ++k) {
            for (int32_t j = jmin; j < jmax; ++j) {
                if (face_attribute_code(1, imin, j, k, code) == 0) return 0;
            }
        }
        return 1;
    }
    if (!ej) {
        for (int32_t k = kmin; k < kmax; ++k) {
            for (int32_t i = imin; i < imax; ++i) {
                if (face_attribute_code(2, i, jmin, k, code) == 0) return 0;
            }
        }
        return 1;
    }
    if (!ek) {
        for (int32_t j = jmin; j < jmax; ++j) {
            for (int32_t i = imin; i < imax; ++i) {
                if (face_attribute_code(3, i, j, kmin, code) == 0) return 0;
            }
        }
        return 1;
    }
    for (int32_t k = kmin; k < kmax; ++k) {
        for (int32_t j = jmin; j < jmax; ++j) {
            for (int32_t i = imin; i < imax; ++i) {
                if (block_attribute_bit(i, j, k) == 0) return 0;
            }
        }
    }
    return 1;
}

// Works in two passes. First, each live face whose bit is not set in face_mask marks the four grid
// lines around it; then live edges selected in edge_mask are added, whatever the faces decided.
// Columns 1 to 3 of lines and of both masks belong to directions or normals i, j and k, and
// edge_mask must use the same column width as lines.
void attribute_reader::mark_visible_lines(std::span<const int32_t> face_mask, int32_t face_column_words,
                                          std::span<const int32_t> edge_mask, std::span<int32_t> lines,
                                          int32_t line_column_words) const {
    const lattice n = lattice_of(space_);
    // Clears the three direction columns but no further than the span reaches, so a short table is
    // cleared to its end and a negative column width clears nothing.
    const int64_t cleared = std::clamp<int64_t>(3 * int64_t{std::max(line_column_words, 0)}, 0,
                                                static_cast<int64_t>(lines.size()));
    std::fill_n(lines.begin(), cleared, 0);
    const auto set_line = [&](int32_t d, int32_t i, int32_t j, int32_t k) {
        // An out-of-range position yields -1 here and is turned away by the field_inside test
        // before the bit is written.
        const int64_t f = line_field(n, d, i, j, k);
        if (line_column_words < 1) return;
        const int64_t first = int64_t{line_column_words} * (d - 1);
        if (first + line_column_words > static_cast<int64_t>(lines.size())) return;
        const std::span<int32_t> column =
            lines.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(line_column_words));
        if (field_inside(column.size(), f, 1)) run::set_packed_bit(column, f, 1);
    };
    const auto face_hidden = [&](int normal, int32_t i, int32_t j, int32_t k) {
        const int s = section_of_face(normal);
        return table_bit(table_column(face_mask, face_column_words, normal), field_of(n, s, i, j, k)) != 0;
    };
    // Receives the counts from the lookups below but is not used; only their return values matter.
    int32_t code = 0;
    // A face needs extent in both in-plane directions, so a part with a single j or k index has no
    // i-faces to visit.
    if (n.nj > 1 && n.nk > 1) {
        for (int32_t i = 1; i <= n.ni; ++i) {
            for (int32_t k = 1; k < n.nk; ++k) {
                for (int32_t j = 1; j < n.nj; ++j) {
                    if (face_attribute_code(1, i, j, k, code) == 0 || face_hidden(1, i, j, k)) continue;
                    // The i-face at (i, j, k) spans j to j+1 and k to k+1. Its sides are the
                    // j-lines at k and k+1 and the k-lines at j and j+1. Neighbouring faces set
                    // shared sides again, which does no harm to a bit.
                    set_line(2, i, j, k);
                    set_line(2, i, j, k + 1);
                    set_line(3, i, j, k);
                    set_line(3, i, j + 1, k);
                }
            }
        }
    }
    if (n.ni > 1 && n.nk > 1) {
        for (int32_t j = 1; j <= n.nj; ++j) {
            for (int32_t k = 1; k < n.nk; ++k) {
                for (int32_t i = 1; i < n.ni; ++i) {
                    if (face_attribute_code(2, i, j, k, code) == 0 || face_hidden(2, i, j, k)) continue;
                    set_line(1, i, j, k);
                    set_line(1, i, j, k + 1);
                    set_line(3, i, j, k);
                    set_line(3, i + 1, j, k);
                }
            }
        }
    }
    if (n.ni > 1 && n.nj > 1) {
        for (int32_t k = 1; k <= n.nk; ++k) {
            for (int32_t j = 1; j < n.nj; ++j) {
                for (int32_t i = 1; i < n.ni; ++i) {
                    if (face_attribute_code(3, i, j, k, code) == 0 || face_hidden(3, i, j, k)) continue;
                    set_line(1, i, j, k);
                    set_line(1, i, j + 1, k);
                    set_line(2, i, j, k);
                    set_line(2, i + 1, j, k);
                }
            }
        }
    }
    const std::array<int64_t, 3> counts = {n.ni, n.nj, n.nk};
    for (int32_t d = 1; d <= 3; ++d) {
        // With one index along d there are no edges in that direction.
        if (counts[static_cast<std::size_t>(d - 1)] <= 1) continue;
        const std::span<const int32_t> column = table_column(edge_mask, line_column_words, d);
        for (int32_t k = 1; k <= n.nk; ++k) {
            for (int32_t j = 1; j <= n.nj; ++j) {
                for (int32_t i = 1; i <= n.ni; ++i) {
                    // The loops run to the last index in every direction, and the lookup itself
                    // returns 0 at the last index along d, where no edge starts.
                    if (edge_attribute_set(d, i, j, k, code) == 0) continue;
                    if (table_bit(column, line_field(n, d, i, j, k)) != 0) set_line(d, i, j, k);
                }
            }
        }
    }
}

// Returns 1 when the edge's own line is marked or when one of the up to four faces meeting at the
// edge is. Unlike mark_visible_lines it reads columns 4 to 6 of both tables, through the offset 3
// + direction or 3 + normal, so the tables need six columns for every direction to be found. It
// tests marks only, not whether the edge or face is live.
int32_t attribute_reader::edge_or_adjacent_face_marked(int32_t direction, int32_t i, int32_t j, int32_t k,
                                                       std::span<const int32_t> face_table,
                                                       int32_t face_column_words,
                                                       std::span<const int32_t> line_table,
                                                       int32_t line_column_words) const {
    if (!is_direction(direction)) return 0;
    const lattice n = lattice_of(space_);
    const std::span<const int32_t> own = table_column(line_table, line_column_words, 3 + direction);
    if (table_bit(own, line_field(n, direction, i, j, k)) != 0) return 1;
    const auto face_marked = [&](int normal, int32_t fi, int32_t fj, int32_t fk) {
        const int s = section_of_face(normal);
        return table_bit(table_column(face_table, face_column_words, 3 + normal), field_of(n, s, fi, fj, fk)) != 0;
    };
    // Faces are stored at their low corner, so the two on the far side of the edge are found one
    // index lower. For an i-edge at k = 3 the adjoining j-faces are those at k = 3 and k = 2. At
    // the part's boundary the missing neighbour is skipped.
    if (direction == 1) {
        if (k < n.nk && face_marked(2, i, j, k)) return 1;
        if (k > 1 && face_marked(2, i, j, k - 1)) return 1;
        if (j < n.nj && face_marked(3, i, j, k)) return 1;
        if (j > 1 && face_marked(3, i, j - 1, k)) return 1;
    } else if (direction == 2) {
        if (i < n.ni && face_marked(3, i, j, k)) return 1;
        if (i > 1 && face_marked(3, i - 1, j, k)) return 1;
        if (k < n.nk && face_marked(1, i, j, k)) return 1;
        if (k > 1 && face_marked(1, i, j, k - 1)) return 1;
    } else {
        if (j < n.nj && face_marked(1, i, j, k)) return 1;
        if (j > 1 && face_marked(1, i, j - 1, k)) return 1;
        if (i < n.ni && face_marked(2, i, j, k)) return 1;
        if (i > 1 && face_marked(2, i - 1, j, k)) return 1;
    }
    return 0;
}

// Rebuilds all eight sections from nothing, leaving out sub-blocks inside a deleted region and,
// when material_two_flag is 1, those inside a material-two region. The walk moves the list
// position and overwrites the space's current region, so a caller must not rely on either
// afterwards.
void mark_partition_attributes(region_list_context ctx, const attribute_section_table& table,
                               int32_t material_two_flag) {
    part_index_space& space = ctx.space;
    const lattice n = lattice_of(space);
    sub_block_counter counter(ctx.ws.array(run::ws_slot::index_attributes), table, n);
    counter.clear();

    rewind_region_list(ctx.lists, region_list::sub_blocks);
    for (;;) {
        // Preset to the end value, so the loop goes on only if next_region reports ok and has set
        // the flag to something else.
        int32_t end_flag = 1;
        if (next_region(ctx, region_list::sub_blocks, end_flag) != region_list_status::ok || end_flag == 1) break;
        // Must come before the box is copied, because the containment tests and the search in the
        // index maps both work on full indices.
        region_to_full_indices(space);
        region_bound_block box{};
        std::copy_n(space.current_region.begin(), region_bound_count, box.begin());
        // The containment walks fetch into current_region; the box is kept.
        if (inside_deleted_region(ctx, box) == 1) continue;
        if (material_two_flag == 1 && inside_material_two_region(ctx, box) == 1) continue;

        std::array<int32_t, 3> lo{}, hi{};
        bool found = true;
        for (std::size_t d = 0; d < 3 && found; ++d) {
            lo[d] = reduced_index_of_full(space, d, box[d]);
            // Each listed sub-block is taken to span one reduced step where its full bounds
            // differ, so the upper bound is not looked up. With a map of 1, 5, 9, bounds 5 to 9
            // give lo 2 and hi 3, while bounds 9 to 9 give lo and hi 3.
            hi[d] = std::abs(box[d]) < std::abs(box[d + 3]) ? lo[d] + 1 : lo[d];
            // A sub-block whose lower bound is not in the map, or whose one-step extent would pass
            // the last reduced index, is left out entirely instead of being counted in part.
            found = lo[d] != 0 && hi[d] <= space.reduced_index_counts[d];
        }
        if (found) counter.count(lo, hi);
    }
}

}  // namespace hf::part
