// Beams along index lines: marking of the segment starts per group (direction
// and material), then one walk of the part per group writing the beams.
#include "part/records/index_line_beams.h"

#include <algorithm>
#include <array>
#include <bit>
#include <set>
#include <vector>

#include "part/completion/node_numbering.h"
#include "part/elements/face_condition_records.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/beam_line_commands.h"
#include "run/scratch/point_buffer.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::part {
namespace {

// Stride of the section table in words; section s starts at word (s - 1) * 100.
constexpr int32_t section_words = 100;
using beam_fields = std::array<int32_t, beam_line_record_fields>;
using index3 = std::array<int32_t, 3>;

// Fields count from 1 here, so f(r, 7) is r[6]. The box is also subscripted directly from 0, as in
// rec[a] and rec[a + 3].
int32_t f(const beam_fields& r, int n) { return r[static_cast<std::size_t>(n - 1)]; }
int32_t word(float v) { return std::bit_cast<int32_t>(v); }

// The tags of a segment start: section plus start fraction, orientation code
// plus half the end fraction, and the record that marked it (-1: none).
struct segment_tag {
    // Each float packs an integer and a fraction. For section 2, the second of four segments and
    // orientation code 1: t1 = 2 + 0.25 and t2 = 1 + 0.5 / 2 = 1.25. The end fraction is halved
    // because it reaches 1 on the last segment and would otherwise spill into the code. A t1 of 0
    // means unmarked.
    float t1 = 0.0f;
    float t2 = 0.0f;
    int32_t record = -1;
};

// Holds the state shared by the marking and the walk. run() reads the records once; then, for each
// direction and material, mark_group fills tags_ and generate_group turns the tags into beams.
// tags_ has one entry per node position and is reused by every group, so the two calls must
// alternate.
class beam_writer {
public:
    // The section count comes from whole blocks of section_words; a shorter remainder is ignored.
    // sections_ is declared before section_count_ and nodes_ before counts_, because members are
    // initialised in declaration order and the later ones read the earlier.
    explicit beam_writer(const index_line_beam_pass& pass)
        : pass_(pass), nodes_(pass.nodes), pn_(start_point_numbering(pass.rc, pass.nodes)),
          sections_(pass.rc.ws.array(run::ws_slot::beam_section_records)),
          section_count_(static_cast<int32_t>(sections_.size() / section_words)),
          counts_{nodes_.ni, nodes_.nj, nodes_.nk} {}

    bool run();

private:
    void read_records();
    void mark_group(int32_t d, int32_t m);
    void mark_record(std::size_t r);
    bool generate_group(int32_t d);
    bool segment(int32_t d, const index3& p, int32_t& chain, int32_t& line_counter);

    // Needs indices within the part; neighbours computed by offset have to pass inside() first.
    std::size_t at(const index3& p) const { return nodes_.node_position(p[0], p[1], p[2]); }
    bool inside(const index3& p) const {
        for (std::size_t a = 0; a < 3; ++a) if (p[a] < 1 || p[a] > counts_[a]) return false;
        return true;
    }
    // Numbers node p when it is still unnumbered; false when a write failed.
    bool number_on_demand(const index3& p, bool& usable);
    bool new_node(const index3& from, int32_t& number);
    bool slide_pair(int32_t part_node, int32_t beam_node, int32_t sid);
    // Both s and w count from 1 and are not checked, so callers first make sure that s lies in
    // 1..section_count_.
    float section_word(int32_t s, int w) const {
        return std::bit_cast<float>(sections_[static_cast<std::size_t>((s - 1) * section_words + w - 1)]);
    }
    // Linear between the section's words a and b: values 2 and 4 at t = 0.25 give 2.5. If either
    // end is undefined the result is undefined rather than a blend with the marker value; the
    // negated comparisons also send a NaN that way.
    float lerp(int32_t s, int a, int b, float t) const {
        const float sa = section_word(s, a), sb = section_word(s, b);
        if (!(sa > run::undefined_real) || !(sb > run::undefined_real)) return run::undefined_real;
        return (1.0f - t) * sa + t * sb;
    }

    // Held by reference, so the pass must outlive the writer.
    const index_line_beam_pass& pass_;
    part_node_arrays nodes_;
    point_numbering pn_;
    std::span<const int32_t> sections_;
    int32_t section_count_;
    index3 counts_;
    std::vector<beam_fields> records_;
    std::vector<float> shares_;  // the displacement share of each record's beams
    std::vector<segment_tag> tags_;
};

// The records are copied out because every group goes through them again. Their order is kept, and
// mark_group depends on it.
void beam_writer::read_records() {
    region_list_context lists = pass_.lists;
    walk_region_list(lists, region_list::beam_lines, [&] {
        region_to_full_indices(lists.space);
        beam_fields r{};
        std::copy_n(lists.space.current_region.begin(), beam_line_record_fields, r.begin());
        records_.push_back(r);
        return true;
    });
}

void beam_writer::mark_group(int32_t d, int32_t m) {
    // Tags of the previous group are wiped first; leftovers would be written again under this
    // group's walk. Records are then marked in list order, so where two of them claim the same
    // segment start the later one wins.
    std::fill(tags_.begin(), tags_.end(), segment_tag{});
    for (std::size_t r = 0; r < records_.size(); ++r) {
        if (f(records_[r], 7) == d && f(records_[r], 10) == m) mark_record(r);
    }
}

void beam_writer::mark_record(std::size_t r) {
    const beam_fields& rec = records_[r];
    const int32_t d = f(rec, 7);
    // Section 0 stands for section 1; segment() applies the same rule and the two must agree.
    const int32_t s = f(rec, 12) == 0 ? 1 : f(rec, 12);
    const std::size_t a = static_cast<std::size_t>(d - 1);
    const std::array<std::size_t, 2> cross = d == 1 ? std::array<std::size_t, 2>{1, 2}
                                           : d == 2 ? std::array<std::size_t, 2>{0, 2}
                                                    : std::array<std::size_t, 2>{0, 1};
    const int32_t n_d = rec[a + 3] - rec[a];
    const float displacement = s >= 1 && s <= section_count_ ? section_word(s, 19) : 0.0f;
    // A record flat or reversed in the beam direction has no segments. Leaving here also protects
    // the divisions by n_d below.
    if (n_d <= 0) return;
    std::array<int32_t, 2> n{}, start{};
    std::array<float, 2> step{};
    for (int c = 0; c < 2; ++c) {
        const std::size_t x = cross[static_cast<std::size_t>(c)];
        const int32_t span = rec[x + 3] - rec[x];
        // Fields 8 and 9 give the number of lines in each cross direction, so n is the number of
        // gaps, capped at the index span: 6 lines over a span of 3 become 4, one per index.
        n[c] = std::min(f(rec, 8 + c) - 1, span);
        start[c] = rec[x];
        // A single line goes to the middle of the span, rounded down: indices 2..7 have span 5 and
        // put it at 2 + 2 = 4.
        if (n[c] == 0) {
            start[c] += span / 2;
            step[c] = 0.0f;
        } else if (n[c] > 0) {
            step[c] = static_cast<float>(span) / static_cast<float>(n[c]);
        }
    }
    // A line count below 1 or a reversed cross range ends up negative and marks nothing.
    if (n[0] < 0 || n[1] < 0) return;
    const float du = 1.0f / static_cast<float>(n_d);
    // The section's displacement is shared equally among the segments of a line; segment() writes
    // the share into every beam of this record.
    shares_[r] = displacement / static_cast<float>(n_d);
    const int32_t o = f(rec, 11);
    // Codes 1 and 2 are kept and every other value becomes 4, which segment() reads as direction
    // k.
    const float code = o == 1 ? 1.0f : o == 2 ? 2.0f : 4.0f;
    for (int32_t q = 0; q < n_d; ++q) {
        const float u = static_cast<float>(q) / static_cast<float>(n_d);  // from the index, not a running sum
        for (int32_t p = 0; p <= n[0]; ++p) {
            for (int32_t t = 0; t <= n[1]; ++t) {
                index3 node{};
                node[a] = rec[a] + q;
                // Lines are spread evenly and truncated to an index. Span 10 with 3 gaps has step
                // 3.33 and gives offsets 0, 3, 6, 10. The 0.001 keeps a product just under a whole
                // number, such as 9.9999, from dropping to the index below.
                node[cross[0]] = start[0] + static_cast<int32_t>(static_cast<float>(p) * step[0] + 0.001f);
                node[cross[1]] = start[1] + static_cast<int32_t>(static_cast<float>(t) * step[1] + 0.001f);
                if (!inside(node)) continue;
                tags_[at(node)] = {static_cast<float>(s) + u, code + (u + du) / 2.0f, static_cast<int32_t>(r)};
            }
        }
    }
}

bool beam_writer::number_on_demand(const index3& p, bool& usable) {
    int32_t& w = nodes_.status[at(p)];
    // A negative status word that is neither dead nor at or below the deleted offset is a node
    // still waiting for its number. Dead and deleted nodes are left as they are and reported
    // through usable.
    if (w < 0 && !status_is_dead(w) && w > node_status::deleted_offset) {
        if (append_part_node(pn_, p[0], p[1], p[2]) != 0) return false;
    }
    // w is a reference, so this test sees the status word as it stands after the append. A node
    // that is not usable is no failure; the return value stays true.
    usable = is_numbered_node(w);
    return true;
}

// A node of its own at the coordinates of part node `from`, fourth word 0.
bool beam_writer::new_node(const index3& from, int32_t& number) {
    run::run_context& rc = pass_.rc;
    run::point_buffer& b = rc.points;
    // A count out of range, including one still at capacity, restarts the buffer at its first
    // slot.
    if (b.point_count < 0 || b.point_count >= run::points_per_buffer) b.point_count = 0;
    const std::size_t slot = static_cast<std::size_t>(b.point_count) * run::words_per_buffered_point;
    ++b.point_count;
    number = ++rc.counts.node_count;
    const std::size_t k = at(from);
    // Coordinates are moved as raw words, so the duplicate has exactly the bits of the part node.
    // axis_words then gives, counted from 1, the buffer word that takes each of the part's
    // directions.
    const std::array<int32_t, 3> xyz{nodes_.x.words()[k], nodes_.y.words()[k], nodes_.z.words()[k]};
    for (std::size_t d = 0; d < 3; ++d) b.entries[slot + static_cast<std::size_t>(pn_.axis_words[d] - 1)] = xyz[d];
    b.entries[slot + 3] = 0;
    // A partly filled buffer stays as it is for later points; the transform runs here once the
    // last slot is taken.
    if (b.point_count < run::points_per_buffer) return true;
    return run::transform_buffered_points(rc, rc.ws.array(run::ws_slot::part_values), pn_.part_number) == 0;
}

bool beam_writer::slide_pair(int32_t part_node, int32_t beam_node, int32_t sid) {
    run::run_context& rc = pass_.rc;
    // These records go straight to the scratch file, so the count is raised by hand, by both at
    // once and before the writes. If the first append fails the second is not tried.
    rc.counts.boundary_record_count += 2;
    return rc.scratch.boundary_records.append({part_node, sid, 0, 0, 0, 0, beam_master_node_kind, 0, 0, 0}) == 0 &&
           rc.scratch.boundary_records.append({beam_node, sid, 0, 0, 0, 0, beam_slave_node_kind, 0, 0, 0}) == 0;
}

// The beam whose first node is p, when p starts a segment. chain: the
// duplicated end node of the line's last beam (0: none).
bool beam_writer::segment(int32_t d, const index3& p, int32_t& chain, int32_t& line_counter) {
    const segment_tag tag = tags_[at(p)];
    // A gap in the marks ends the chain, so the next marked segment on this line starts with a
    // fresh duplicate node and a new interface number.
    if (tag.t1 == 0.0f || tag.record < 0) {
        chain = 0;
        return true;
    }
    const std::size_t a = static_cast<std::size_t>(d - 1);
    index3 q = p;
    q[a] += 1;
    bool usable = false;
    if (!number_on_demand(p, usable)) return false;
    // The far node is looked at only if the near one is usable, so no number is spent on it for a
    // segment that cannot exist.
    if (usable && !number_on_demand(q, usable)) return false;
    if (!usable) {
        chain = 0;
        return true;
    }
    const beam_fields& rec = records_[static_cast<std::size_t>(tag.record)];
    const int32_t s = f(rec, 12) == 0 ? 1 : f(rec, 12);
    const bool has_section = s >= 1 && s <= section_count_;
    const int32_t r1 = has_section ? std::bit_cast<int32_t>(section_word(s, 11)) : 0;
    const int32_t r2 = has_section ? std::bit_cast<int32_t>(section_word(s, 12)) : 0;
    int32_t node1 = nodes_.status[at(p)], node2 = nodes_.status[at(q)];
    // With a positive field 13 the beam gets nodes of its own, tied to the part nodes by slide
    // pairs. Within an unbroken line the end node of one beam is the start node of the next, so
    // four segments create five nodes, not eight.
    if (f(rec, 13) > 0) {
        int32_t d1 = chain;
        if (chain == 0) {
            ++line_counter;
            if (!new_node(p, d1)) return false;
        }
        // line_counter starts at -1 and rises with each new chain, so the first chain gets field
        // 13 plus the offset: 5 and 10 give 15, the next chain 16.
        const int32_t sid = f(rec, 13) + line_counter + pass_.slide_interface_offset;
        // The start node needs a pair just at the head of a chain; further along, d1 is the
        // previous d2 and its pair is already written.
        if (chain == 0 && !slide_pair(node1, d1, sid)) return false;
        int32_t d2 = 0;
        if (!new_node(q, d2) || !slide_pair(node2, d2, sid)) return false;
        node1 = d1;
        node2 = d2;
        chain = d2;
    }
    const int32_t code = static_cast<int32_t>(tag.t2);
    index3 o{0, 0, 0};
    o[code == 1 ? 0 : code == 2 ? 1 : 2] = 1;
    int32_t node3 = 0;
    // Looks for the orientation node along o, nearest first and the positive side before the
    // negative: +1, -1, +2, -2, +3, -3. Candidates outside the part are skipped, unnumbered ones
    // are numbered on the way, and the first usable one is taken.
    for (int32_t step = 1; step <= 3 && node3 == 0; ++step) {
        for (const int32_t sign : {1, -1}) {
            const index3 c{p[0] + sign * step * o[0], p[1] + sign * step * o[1], p[2] + sign * step * o[2]};
            if (!inside(c)) continue;
            bool ok = false;
            if (!number_on_demand(c, ok)) return false;
            if (ok) {
                node3 = nodes_.status[at(c)];
                break;
            }
        }
    }
    if (node3 == 0) return true;

    // Undoes the packing of mark_record: t1 = 2.25 gives section 2 and start fraction 0.25; t2 =
    // 1.25 with code 1 gives end fraction 2 * 0.25 = 0.5.
    const int32_t isec = static_cast<int32_t>(tag.t1);
    const float t0 = tag.t1 - static_cast<float>(isec);
    const float t1 = 2.0f * (tag.t2 - static_cast<float>(code));
    run::beam_record b{};
    b[0] = node1;
    b[1] = node2;
    b[2] = node3;
    b[3] = f(rec, 10);
    if (isec >= 1 && isec <= section_count_) {
        // Each triple is a beam word and the two section words it is interpolated between. Words
        // 6, 8 and 14 to 16 belong to the beam's second end and use t1, the others t0. With
        // section words 1 and 2 at 2 and 4 and fractions 0.25 and 0.5, word 5 becomes 2.5 and word
        // 6 becomes 3.
        const std::array<std::array<int, 3>, 10> values{{{5, 1, 2}, {6, 1, 2}, {7, 3, 4}, {8, 3, 4}, {11, 13, 16},
                                                         {12, 14, 17}, {13, 15, 18}, {14, 13, 16}, {15, 14, 17},
                                                         {16, 15, 18}}};
        for (const auto& v : values) {
            const bool at_end = v[0] == 6 || v[0] == 8 || v[0] >= 14;
            b[static_cast<std::size_t>(v[0] - 1)] = word(lerp(isec, v[1], v[2], at_end ? t1 : t0));
        }
    } else {
        for (int w : {5, 6, 7, 8, 11, 12, 13, 14, 15, 16}) b[static_cast<std::size_t>(w - 1)] = word(0.0f);
    }
    b[8] = r1;
    // r2 goes to the last segment of the part in this direction, with 9 indices the one starting
    // at 8; elsewhere both ends carry r1.
    b[9] = p[a] == counts_[a] - 1 ? r2 : r1;
    b[16] = word(shares_[static_cast<std::size_t>(tag.record)]);
    for (std::size_t w = 17; w < 20; ++w) b[w] = word(run::undefined_real);
    b[20] = word(0.0f);
    b[21] = isec;
    // Words 26 to 30 are copied unchanged from fields 14 to 18 of the record.
    for (int w = 0; w < 5; ++w) b[static_cast<std::size_t>(25 + w)] = f(rec, 14 + w);
    pass_.rc.counts.beam_count += 1;
    return pass_.rc.scratch.beams.append(b) == 0;
}

// The beam direction is the innermost loop, so successive segments of a line follow each other and
// can hand on the chain node. The chain is cleared for each line, while line_counter runs through
// the whole group.
bool beam_writer::generate_group(int32_t d) {
    // Outer, middle and inner (beam) directions of the walk.
    const std::array<std::size_t, 3> order = d == 1 ? std::array<std::size_t, 3>{2, 1, 0}
                                           : d == 2 ? std::array<std::size_t, 3>{2, 0, 1}
                                                    : std::array<std::size_t, 3>{1, 0, 2};
    int32_t line_counter = -1;
    index3 p{};
    for (p[order[0]] = 1; p[order[0]] <= counts_[order[0]]; ++p[order[0]]) {
        for (p[order[1]] = 1; p[order[1]] <= counts_[order[1]]; ++p[order[1]]) {
            int32_t chain = 0;
            // Stops one short of the last index because a segment also needs the node at p + 1.
            for (p[order[2]] = 1; p[order[2]] <= counts_[order[2]] - 1; ++p[order[2]]) {
                if (!segment(d, p, chain, line_counter)) return false;
            }
        }
    }
    return true;
}

bool beam_writer::run() {
    read_records();
    if (records_.empty()) return true;
    // Formed in 64 bits, as the product of three index counts can exceed 32. Arrays that do not
    // cover the whole part mean no beams, reported as success.
    const int64_t n = int64_t{counts_[0]} * counts_[1] * counts_[2];
    if (n <= 0 || static_cast<int64_t>(nodes_.status.size()) < n || static_cast<int64_t>(nodes_.x.size()) < n ||
        static_cast<int64_t>(nodes_.y.size()) < n || static_cast<int64_t>(nodes_.z.size()) < n) {
        return true;
    }
    tags_.assign(static_cast<std::size_t>(n), segment_tag{});
    shares_.assign(records_.size(), 0.0f);
    for (int32_t d = 1; d <= 3; ++d) {
        // The set makes each material one group however many records name it, and fixes the order
        // as ascending. Records with material 0 join no group and produce no beams.
        std::set<int32_t> materials;
        for (const beam_fields& r : records_) {
            if (f(r, 10) != 0 && f(r, 7) == d) materials.insert(f(r, 10));
        }
        for (const int32_t m : materials) {
            mark_group(d, m);
            if (!generate_group(d)) return false;
        }
    }
    return true;
}

}  // namespace

// The writer lives for this one call; what remains are the appended records, the raised counts and
// the status words of nodes numbered on the way.
bool generate_index_line_beams(const index_line_beam_pass& pass) {
    beam_writer writer(pass);
    return writer.run();
}

}  // namespace hf::part
