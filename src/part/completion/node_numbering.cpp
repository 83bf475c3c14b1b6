// Node numbering and output: the step that appends one node to the global
// point file, the block-structured numberings of the grid output formats and
// the vertex node records of ws_slot::part_node_records.
#include "part/completion/node_numbering.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <vector>

#include "part/node_arrays/region_containment.h"
#include "run/utilities/parallel_rows.h"

namespace hf::part {
namespace {

// Collects the three words as bits 1 to 3 and accepts only the full set: {2, 3, 1} gives 0b1110,
// while {1, 1, 2} gives 0b0110 and is refused. The range test comes first so that the shift count
// stays within 1 to 3.
bool is_axis_permutation(const std::array<int32_t, 3>& a) {
    int32_t seen = 0;
    for (int32_t w : a) {
        if (w < 1 || w > 3) return false;
        seen |= 1 << w;
    }
    return seen == 0b1110;
}

// The counter advances even when no save_comment is set, so block numbers do not depend on whether
// the text is kept. Without a counter the number handed on is 0.
void keep_block_comment(const block_comment_services& comments, int32_t i1, int32_t i2, int32_t j1, int32_t j2,
                        int32_t k1, int32_t k2) {
    int32_t number = 0;
    if (comments.block_comment_number != nullptr) number = ++*comments.block_comment_number;
    if (comments.save_comment) {
        comments.save_comment(block_bounds_comment_kind, number, format_block_bounds_comment(i1, i2, j1, j2, k1, k2));
    }
}

}  // namespace

point_numbering start_point_numbering(run::run_context& rc, const part_node_arrays& nodes) {
    point_numbering pn{.rc = rc, .nodes = nodes};
    pn.part_number = rc.state.get_state_word(run::state_word::parts_started);
    const std::array<int32_t, 3> axes{rc.state.get_state_word(run::state_word::first_axis),
                                      rc.state.get_state_word(run::state_word::second_axis),
                                      rc.state.get_state_word(run::state_word::third_axis)};
    // The axis words later index into a point record. A 0 would land on the word before the
    // record, and a repeated axis would leave one coordinate word unwritten, so anything but a
    // permutation leaves axis_words at its initial value.
    if (is_axis_permutation(axes)) pn.axis_words = axes;
    return pn;
}

// Works on the node whatever its status: a dead or already numbered node is appended too, and its
// status word is overwritten with the new number. An index outside the arrays returns before any
// counter or buffer changes.
int append_part_node(point_numbering& pn, int32_t i, int32_t j, int32_t k) {
    part_node_arrays& n = pn.nodes;
    if (i < 1 || j < 1 || k < 1 || i > n.ni || j > n.nj || k > n.nk) return point_node_outside_part;
    const std::size_t at = n.node_position(i, j, k);
    if (at >= n.status.size() || at >= n.boundary.size() || at >= n.x.size() || at >= n.y.size() ||
        at >= n.z.size()) {
        return point_node_outside_part;
    }
    // Coordinates travel as raw 32-bit words, so they reach the buffer bit for bit, and the status
    // word goes by reference to receive the number.
    return append_node_words(pn, {n.x.words()[at], n.y.words()[at], n.z.words()[at]}, n.boundary[at],
                             n.status[at]);
}

// Takes the next number from the run's node count, stores it in status, and puts the record into
// the buffer. The buffer is sent on only when this point fills it; otherwise the point waits there
// for later calls.
int append_node_words(point_numbering& pn, const std::array<int32_t, 3>& xyz, int32_t boundary,
                      int32_t& status) {
    run::point_buffer& b = pn.rc.points;
    // A count outside 0 to points_per_buffer - 1, such as one still standing at full, restarts at
    // 0 and keeps the slot inside the buffer.
    if (b.point_count < 0 || b.point_count >= run::points_per_buffer) b.point_count = 0;
    const std::size_t slot = static_cast<std::size_t>(b.point_count) * run::words_per_buffered_point;
    ++b.point_count;
    ++pn.rc.counts.node_count;
    // The number is stored before the buffer is sent, so the node that fills the buffer keeps its
    // number even when that write fails. The slab path follows the same rule.
    status = pn.rc.counts.node_count;
    for (std::size_t d = 0; d < 3; ++d) {
        // With axis_words {2, 3, 1}, x goes to word 1 of the record, y to word 2 and z to word 0.
        b.entries[slot + static_cast<std::size_t>(pn.axis_words[d] - 1)] = xyz[d];
    }
    b.entries[slot + 3] = boundary;
    if (b.point_count < run::points_per_buffer) return 0;
    return run::transform_buffered_points(pn.rc, pn.rc.ws.array(run::ws_slot::part_values), pn.part_number);
}

// Bulk form of append_node_words for records whose coordinates are already in axis order. It
// raises the node count but writes no status words: the caller must read node_count beforehand and
// set the numbers itself, using appended to see how far the call came.
int append_point_records(point_numbering& pn, std::span<const int32_t> records, std::size_t& appended) {
    constexpr auto words = static_cast<std::size_t>(run::words_per_buffered_point);
    run::point_buffer& b = pn.rc.points;
    const std::size_t total = records.size() / words;
    appended = 0;
    while (appended < total) {
        if (b.point_count < 0 || b.point_count >= run::points_per_buffer) b.point_count = 0;
        const auto held = static_cast<std::size_t>(b.point_count);
        // With room for 3 points and 10 records left, this takes 3, sends the buffer and goes
        // round again. Both operands are at least 1 here, so each round makes progress.
        const std::size_t take = std::min(static_cast<std::size_t>(run::points_per_buffer) - held, total - appended);
        std::copy_n(records.data() + appended * words, take * words, b.entries.data() + held * words);
        b.point_count += static_cast<int32_t>(take);
        pn.rc.counts.node_count += static_cast<int32_t>(take);
        // Raised before the write, so after a failure appended includes the batch that filled the
        // buffer, just as a single append numbers its node before sending.
        appended += take;
        // A buffer that is still not full means that the take was limited by the records left, so
        // nothing remains to append.
        if (b.point_count < run::points_per_buffer) return 0;
        const int status =
            run::transform_buffered_points(pn.rc, pn.rc.ws.array(run::ws_slot::part_values), pn.part_number);
        if (status != 0) return status;
    }
    return 0;
}

namespace box_slab_detail {

// The box sweep runs k fastest, a whole i-j plane apart in memory. So the box
// is taken a slab of up to 16 i planes at a time (a cache line of each array
// read at every j, k), in three passes that each split the slab's j rows over
// the workers: the first counts, per line (one i, one j, every k), the nodes
// that get a number; a prefix over the lines in sweep order then gives each
// line the place of its first record, so the second pass writes every point
// record where the plain sweep would put it. The records then go through the
// point buffer in order, and the third pass writes the numbers of the nodes
// that went out. A slab holds at most slab_most_nodes records (a big j-k
// plane is split into runs of j rows).
constexpr int32_t slab_most_planes = 16;
constexpr std::size_t slab_most_nodes = std::size_t{1} << 19;
constexpr std::size_t least_nodes_per_worker = std::size_t{1} << 13;
// Must be negative, because 0 is a real value: a line whose first missing node comes before any
// numbered one.
constexpr int32_t no_missing_node = -1;

// Passed over means already numbered or a quadratic centre, and has no effect. Missing nodes get
// no number but raise the missing-coordinate flag. Only numbered nodes produce a record.
enum class box_node_kind { passed_over, missing, numbered };

struct box_slab {
    const part_node_arrays& nodes;
    std::array<int32_t, 3> origin;  // where the quadratic centres are counted from
    int32_t element_order;
    int32_t i0, planes;  // i planes i0 .. i0 + planes - 1
    int32_t j1, j2;      // rows of the slab
    int32_t k1, k2;

    std::size_t line_count() const { return static_cast<std::size_t>(planes) * static_cast<std::size_t>(j2 - j1 + 1); }
    // Lines in sweep order: i outer, j inner.
    std::size_t line_of(int32_t plane, int32_t j) const {
        return static_cast<std::size_t>(plane) * static_cast<std::size_t>(j2 - j1 + 1) + static_cast<std::size_t>(j - j1);
    }
};

// The order of the tests matters. A positive status wins first, so a node numbered earlier, for
// example through a neighbouring box, keeps its number. The centre test precedes the missing test,
// so a dead centre does not raise the flag.
box_node_kind kind_of_box_node(const box_slab& s, int32_t status, int32_t i, int32_t j, int32_t k) {
    if (status > 0) return box_node_kind::passed_over;
    // Counts the directions with an odd offset from the origin: from origin (1, 1, 1), node (2, 1,
    // 1) has one and is kept, node (2, 2, 1) has two and is passed over. Offsets must not be
    // negative, since % would then give -1 for odd ones.
    if (s.element_order == 2 &&
        ((i - s.origin[0]) % 2) + ((j - s.origin[1]) % 2) + ((k - s.origin[2]) % 2) >= 2) {
        return box_node_kind::passed_over;
    }
    if (status == 0 || status_is_dead(status)) return box_node_kind::missing;
    return box_node_kind::numbered;
}

// Calls visit(plane, j, position, kind) for every node of rows jfirst ..
// jlast of the slab: j outer, then k, the planes innermost (memory order of
// the rows' words).
template <class visitor>
void walk_slab_rows(const box_slab& s, int32_t jfirst, int32_t jlast, visitor&& visit) {
    // Positions are not checked against the array sizes, so the box must lie inside the node
    // arrays. Stepping the position by p relies on i being the fastest index in memory.
    const int32_t* status = s.nodes.status.data();
    for (int32_t j = jfirst; j <= jlast; ++j) {
        for (int32_t k = s.k1; k <= s.k2; ++k) {
            const std::size_t at = s.nodes.node_position(s.i0, j, k);
            for (int32_t p = 0; p < s.planes; ++p) {
                const std::size_t position = at + static_cast<std::size_t>(p);
                visit(p, j, position, kind_of_box_node(s, status[position], s.i0 + p, j, k));
            }
        }
    }
}

// Per line of a slab: the nodes numbered, the place of its first record, and
// the numbered nodes before its first missing node (no_missing_node: none).
struct slab_lines {
    std::vector<int64_t> count, first_record, numbered_before_missing;

    void reset(std::size_t lines) {
        count.assign(lines, 0);
        first_record.assign(lines, 0);
        numbered_before_missing.assign(lines, no_missing_node);
    }
};

// A line has a single j and so belongs to one worker's rows, which lets the workers update the
// shared vectors without locks. Within a line k ascends: numbered, numbered, missing, numbered
// gives a count of 3 and 2 numbered before the first missing node.
void count_slab_rows(const box_slab& s, int32_t jfirst, int32_t jlast, slab_lines& lines) {
    walk_slab_rows(s, jfirst, jlast, [&](int32_t p, int32_t j, std::size_t, box_node_kind kind) {
        const std::size_t line = s.line_of(p, j);
        if (kind == box_node_kind::numbered) {
            ++lines.count[line];
        } else if (kind == box_node_kind::missing && lines.numbered_before_missing[line] == no_missing_node) {
            lines.numbered_before_missing[line] = lines.count[line];
        }
    });
}

// Calls visit(position, rank) for the numbered nodes of rows jfirst .. jlast;
// rank is the node's place among the slab's records.
template <class visitor>
void walk_numbered_slab_nodes(const box_slab& s, int32_t jfirst, int32_t jlast, const slab_lines& lines,
                              visitor&& visit) {
    // One cursor per plane, because the walk visits all planes at each k and so advances several
    // lines at once.
    std::array<int64_t, slab_most_planes> next{};
    // Differs from the first row visited, so the cursors are loaded on the first call.
    int32_t row = jfirst - 1;
    walk_slab_rows(s, jfirst, jlast, [&](int32_t p, int32_t j, std::size_t position, box_node_kind kind) {
        if (j != row) {
            row = j;
            for (int32_t q = 0; q < s.planes; ++q) next[static_cast<std::size_t>(q)] = lines.first_record[s.line_of(q, j)];
        }
        if (kind == box_node_kind::numbered) visit(position, next[static_cast<std::size_t>(p)]++);
    });
}

}  // namespace box_slab_detail

// Returns 0 or the status of the failed write. The flag is only ever raised here, so the caller
// must clear it beforehand. The box must lie within the node arrays, and the record order must
// stay that of the plain sweep: i outermost, then j, with k fastest.
int number_box_nodes_by_slabs(point_numbering& pn, const region_bound_block& bounds,
                              const std::array<int32_t, 3>& centre_origin, int32_t element_order,
                              int32_t& missing_coordinate_flag) {
    using namespace box_slab_detail;
    constexpr auto words = static_cast<std::size_t>(run::words_per_buffered_point);
    const part_node_arrays& n = pn.nodes;
    const int32_t i1 = bounds[0], j1 = bounds[1], k1 = bounds[2], i2 = bounds[3], j2 = bounds[4], k2 = bounds[5];
    // An empty box is done at once, which also keeps the divisors below from being zero.
    if (i1 > i2 || j1 > j2 || k1 > k2) return 0;
    const auto rows = static_cast<std::size_t>(k2 - k1 + 1);
    const std::size_t plane = static_cast<std::size_t>(j2 - j1 + 1) * rows;
    // A j-k plane of 200 x 300 = 60000 nodes gives 524288 / 60000 = 8 planes per slab. A plane of
    // 1000 x 1000 gives 0, which the clamp raises to 1.
    const auto planes = static_cast<int32_t>(
        std::clamp<std::size_t>(slab_most_nodes / plane, 1, std::min<std::size_t>(slab_most_planes, i2 - i1 + 1)));
    // One plane too big for a slab: runs of j rows, each a slab of its own.
    const int32_t run_rows =
        planes > 1 ? j2 - j1 + 1
                   : static_cast<int32_t>(std::clamp<std::size_t>(slab_most_nodes / rows, 1, j2 - j1 + 1));
    const auto most_records = static_cast<std::size_t>(planes) * static_cast<std::size_t>(run_rows) * rows;
    // Left uninitialised and reused by each slab: the second pass fills the first total records,
    // and only those are read.
    const auto records = std::make_unique_for_overwrite<int32_t[]>(most_records * words);
    const int32_t threads = run::resolve_thread_count(pn.rc.thread_count);
    const std::array<std::size_t, 3> axis_word{static_cast<std::size_t>(pn.axis_words[0] - 1),
                                               static_cast<std::size_t>(pn.axis_words[1] - 1),
                                               static_cast<std::size_t>(pn.axis_words[2] - 1)};
    const int32_t* x = n.x.words().data();
    const int32_t* y = n.y.words().data();
    const int32_t* z = n.z.words().data();
    const int32_t* boundary = n.boundary.data();
    int32_t* status = n.status.data();
    slab_lines lines;
    for (int32_t i0 = i1; i0 <= i2; i0 += planes) {
        // Rows are split only when a slab is one plane thick, so finishing all runs of a plane
        // before the next i keeps the sweep order.
        for (int32_t ja = j1; ja <= j2; ja += run_rows) {
            const box_slab s{n, centre_origin, element_order, i0, std::min(planes, i2 - i0 + 1), ja,
                             std::min(ja + run_rows - 1, j2), k1, k2};
            const int32_t slab_rows = s.j2 - s.j1 + 1;
            const auto nodes_per_row = static_cast<std::size_t>(s.planes) * rows;
            // Rounds up to whole rows: with 8 planes and 300 k nodes a row has 2400 nodes, so 8192
            // nodes need 4 rows. The cap keeps the minimum within the slab.
            const auto least_rows = static_cast<int32_t>(
                std::min<std::size_t>((least_nodes_per_worker + nodes_per_row - 1) / nodes_per_row, slab_rows));
            // Turns a zero-based half-open chunk into an inclusive range of j. Each pass needs the
            // complete results of the one before.
            const auto on_workers = [&](auto&& pass) {
                run::for_each_row_chunk(threads, slab_rows, least_rows, [&](int32_t first, int32_t last) {
                    pass(s.j1 + first, s.j1 + last - 1);
                });
            };
            lines.reset(s.line_count());
            on_workers([&](int32_t jf, int32_t jl) { count_slab_rows(s, jf, jl, lines); });
            // Line counts 3, 0, 5 give first records 0, 3, 3 and a total of 8.
            int64_t total = 0;
            for (std::size_t line = 0; line < s.line_count(); ++line) {
                lines.first_record[line] = total;
                total += lines.count[line];
            }
            // Ranks are unique within the slab, so no two workers write the same record. Status
            // words are still untouched, so this walk classifies the nodes exactly as the counting
            // pass did.
            on_workers([&](int32_t jf, int32_t jl) {
                walk_numbered_slab_nodes(s, jf, jl, lines, [&](std::size_t at, int64_t rank) {
                    int32_t* r = records.get() + static_cast<std::size_t>(rank) * words;
                    r[axis_word[0]] = x[at];
                    r[axis_word[1]] = y[at];
                    r[axis_word[2]] = z[at];
                    r[3] = boundary[at];
                });
            });
            // Must be read before append_point_records, which raises node_count.
            const int32_t first_number = pn.rc.counts.node_count + 1;
            std::size_t appended = 0;
            const int write_status = append_point_records(
                pn, std::span<const int32_t>(records.get(), static_cast<std::size_t>(total) * words), appended);
            // After a failed write, only the nodes that went out keep a number
            // and only the missing nodes the plain sweep reached set the flag.
            const auto sent = static_cast<int64_t>(appended);
            // Writes status while walking it. This is sound because each node is visited once and
            // classified before its own word changes. With first_number 101, rank 7 gets number
            // 108.
            on_workers([&](int32_t jf, int32_t jl) {
                walk_numbered_slab_nodes(s, jf, jl, lines, [&](std::size_t at, int64_t rank) {
                    if (rank < sent) status[at] = first_number + static_cast<int32_t>(rank);
                });
            });
            for (std::size_t line = 0; line < s.line_count(); ++line) {
                const int64_t before = lines.numbered_before_missing[line];
                if (before == no_missing_node) continue;
                // The sum is the number of slab records ahead of the missing node. With first
                // record 10 and 2 before it, 12 records precede it: if sent is 12, the write
                // failed on the last of those and the plain sweep would have stopped short of the
                // node, hence the strict comparison.
                if (write_status == 0 || lines.first_record[line] + before < sent) missing_coordinate_flag = 1;
            }
            if (write_status != 0) return write_status;
        }
    }
    return 0;
}

// Ten blanks and six right-aligned columns of ten make 70 characters, then the text is padded or
// cut to the fixed comment length.
std::string format_block_bounds_comment(int32_t i1, int32_t i2, int32_t j1, int32_t j2, int32_t k1, int32_t k2) {
    std::string text(10, ' ');
    char field[16];
    for (int32_t v : {i1, i2, j1, j2, k1, k2}) {
        std::snprintf(field, sizeof field, "%10d", static_cast<int>(v));
        text += field;
    }
    text.resize(block_bounds_comment_length, ' ');
    return text;
}

// Blocks include both end planes, and append_part_node ignores earlier numbers. With i indices 1,
// 5 and 9 the blocks are 1..5 and 5..9, so the nodes at i = 5 are written once for each block and
// their status keeps the later number.
int number_nodes_by_sub_block(point_numbering& pn, region_list_context lists,
                              const block_comment_services& comments) {
    const part_index_space& space = lists.space;
    const std::array<int32_t, 3>& counts = space.reduced_index_counts;
    const auto map = [&space](int d, int32_t r) {
        return space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(r - 1)];
    };
    const int32_t nri = std::min(counts[0], max_indices_per_direction);
    const int32_t nrj = std::min(counts[1], max_indices_per_direction);
    const int32_t nrk = std::min(counts[2], max_indices_per_direction);
    for (int32_t kk = 1; kk < nrk; ++kk) {
        for (int32_t jj = 1; jj < nrj; ++jj) {
            for (int32_t ii = 1; ii < nri; ++ii) {
                const region_bound_block box{map(0, ii), map(1, jj), map(2, kk), map(0, ii + 1), map(1, jj + 1),
                                             map(2, kk + 1)};
                // Skips negative map entries as well as null partitions, unlike
                // record_part_vertex_nodes, which uses their magnitude.
                if (std::any_of(box.begin(), box.end(), [](int32_t v) { return v < 1; })) continue;
                if (inside_deleted_region(lists, box) == 1) continue;
                for (int32_t k = box[2]; k <= box[5]; ++k) {
                    for (int32_t j = box[1]; j <= box[4]; ++j) {
                        for (int32_t i = box[0]; i <= box[3]; ++i) {
                            if (const int s = append_part_node(pn, i, j, k); s != 0) return s;
                        }
                    }
                }
                // Kept only after the whole block went through, so a failed write leaves no
                // comment for its block.
                keep_block_comment(comments, box[0], box[3], box[1], box[4], box[2], box[5]);
            }
        }
    }
    return 0;
}

// Appends the full arrays with i fastest, dead nodes included, so the point count always matches
// the bounds in the comment.
int number_nodes_as_one_block(point_numbering& pn, const block_comment_services& comments) {
    const part_node_arrays& n = pn.nodes;
    for (int32_t k = 1; k <= n.nk; ++k) {
        for (int32_t j = 1; j <= n.nj; ++j) {
            for (int32_t i = 1; i <= n.ni; ++i) {
                if (const int s = append_part_node(pn, i, j, k); s != 0) return s;
            }
        }
    }
    keep_block_comment(comments, 1, n.ni, 1, n.nj, 1, n.nk);
    return 0;
}

// Word 0 of the array holds the record count and the records follow from word 1; new ones go after
// those already held. Node words must already carry their numbers, so this belongs after the
// numbering. An empty array or a negative count is left untouched.
void record_part_vertex_nodes(run::work_space& ws, std::span<const int32_t> node_words, int32_t ni, int32_t nj,
                              int32_t nk, const part_index_space& space, int32_t part) {
    std::span<int32_t> records = ws.array(run::ws_slot::part_node_records);
    if (records.empty()) return;
    const int64_t held = records[0];
    if (held < 0) return;
    int64_t c = 0;
    const std::array<int32_t, 3>& counts = space.reduced_index_counts;
    const auto& maps = space.reduced_index_maps;
    const int32_t nri = std::min(counts[0], max_indices_per_direction);
    const int32_t nrj = std::min(counts[1], max_indices_per_direction);
    const int32_t nrk = std::min(counts[2], max_indices_per_direction);
    for (int32_t ii = 1; ii <= nri; ++ii) {
        const int32_t i = maps[0][static_cast<std::size_t>(ii - 1)];
        if (i == 0) continue;
        for (int32_t jj = 1; jj <= nrj; ++jj) {
            const int32_t j = maps[1][static_cast<std::size_t>(jj - 1)];
            if (j == 0) continue;
            for (int32_t kk = 1; kk <= nrk; ++kk) {
                const int32_t k = maps[2][static_cast<std::size_t>(kk - 1)];
                if (k == 0) continue;
                // A negative map entry still names a node by its magnitude; only 0 marks a null
                // partition.
                const int32_t ai = std::abs(i), aj = std::abs(j), ak = std::abs(k);
                if (ai > ni || aj > nj || ak > nk) continue;
                // Computed in 64 bits, since the product of the three extents can exceed the
                // 32-bit range.
                const int64_t position = (ai - 1) + int64_t{ni} * ((aj - 1) + int64_t{nj} * (ak - 1));
                const auto at = static_cast<std::size_t>(position);
                if (at >= node_words.size()) continue;
                const int32_t n = node_words[at];
                // Only positive words other than the interpolation marker count as node numbers.
                if (n < 1 || n == node_status::interpolation_marker) continue;
                const int64_t first = 1 + vertex_node_record_words * (held + c);
                // When the next record would not fit whole, the count is stored for those already
                // written and the walk ends, so word 0 never covers a partial record.
                if (first + vertex_node_record_words > static_cast<int64_t>(records.size())) {
                    records[0] = static_cast<int32_t>(held + c);
                    return;
                }
                // Stores the reduced indices ii, jj, kk rather than the full ones, together with
                // the part and the node number.
                const std::array<int32_t, vertex_node_record_words> r{part, ii, jj, kk, n};
                std::copy(r.begin(), r.end(), records.begin() + first);
                ++c;
            }
        }
    }
    records[0] = static_cast<int32_t>(held + c);
}

}  // namespace hf::part
