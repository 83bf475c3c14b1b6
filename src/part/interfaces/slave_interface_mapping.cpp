// The mapping of a slave face, edge or node onto the recorded master nodes.
#include "part/interfaces/slave_interface_mapping.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "part/region_commands/interface_commands.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/units/unit_files.h"

namespace hf::part {
namespace {

constexpr int32_t interface_records_unit = run::unit_number(run::run_unit::interface_records);
// The best sum must be no more than 0.9 of the runner-up to count as clear: 0.95 against 1.0 draws
// the warning, 0.5 against 1.0 does not.
constexpr float clarity_factor = 0.9F;

// The table holds reals as integer bit patterns; interface numbers and words both count from 1. A
// position past the end reads as 0.0, which the callers take as no entry.
float table_real(std::span<const int32_t> table, int32_t number, int word) {
    const std::size_t at = static_cast<std::size_t>(number - 1) * interface_table_words + static_cast<std::size_t>(word - 1);
    return at < table.size() ? std::bit_cast<float>(table[at]) : 0.0F;
}
// Counts are stored as reals; adding a half before truncation turns 4.9999 into 5 and leaves a
// missing entry at 0.
int32_t table_count(std::span<const int32_t> table, int32_t number, int word) {
    return static_cast<int32_t>(table_real(table, number, word) + 0.5F);
}

// Codes at or below -100 stay in that range: -100 and -120 both become -105, while 0 becomes
// fixed.
int32_t placed_status(int32_t old) { return old <= -100 ? -105 : node_status::fixed; }

// The mapping state of one call.
struct mapper {
    run::command_io& io;
    const coordinate_frame& frame;
    part_node_arrays& nodes;
    std::array<float, 9> inverse{};
    std::array<float, 3> t{};
    // Refers to the caller's counter, so the caller sees how far reading got. It must stand on the
    // interface's first record before next() is called, which then delivers the second.
    int64_t& records_read;  // the last record read
    // Tells a read failure from a finished mapping: the mapping functions return `mapped` in both
    // cases, and the entry function checks this flag afterwards.
    bool failed = false;

    bool next(interface_node_record& r) {
        const int status = read_interface_node(io, records_read + 1, r);
        if (status != run::io_ok) {
            run::report_read_error(io, interface_records_unit, status, 1);
            failed = true;
            return false;
        }
        ++records_read;
        return true;
    }
    // Reads the records it passes over instead of jumping, so a file that ends too early is
    // noticed here as well. A count of 0 succeeds at once.
    bool skip(int64_t count) {
        interface_node_record r;
        for (int64_t n = 0; n < count; ++n) {
            if (!next(r)) return false;
        }
        return true;
    }
    std::size_t at(std::array<int32_t, 3> n) const { return nodes.node_position(n[0], n[1], n[2]); }
    point3 value(std::size_t n) const { return {nodes.x[n], nodes.y[n], nodes.z[n]}; }
    void set(std::size_t n, const point3& p) {
        nodes.x.set(n, p[0]);
        nodes.y.set(n, p[1]);
        nodes.z.set(n, p[2]);
    }
    // Places node n at the master point, its angles continued from reference.
    void place(std::size_t n, const interface_node_record& r, point3 reference) {
        if (frame.kind == part_coordinate_kind::cartesian) reference = value(n);
        set(n, global_to_part_point(frame, inverse, t, reference, {r.x, r.y, r.z}));
        nodes.status[n] = placed_status(nodes.status[n]);
    }
};

point3 blend(const point3& a, const point3& b, float w) {
    return {(1 - w) * a[0] + w * b[0], (1 - w) * a[1] + w * b[1], (1 - w) * a[2] + w * b[2]};
}

// The reference of the angles: the node's own values with its angle
// coordinates replaced by those of `blended`.
point3 angle_reference(const coordinate_frame& frame, point3 own, const point3& blended) {
    // A cylinder takes only its second coordinate from the blend, a sphere takes all three, and a
    // Cartesian point comes back unchanged.
    if (frame.kind == part_coordinate_kind::cylindrical) own[1] = blended[1];
    if (frame.kind == part_coordinate_kind::spherical) own = blended;
    return own;
}

// Maps an edge or a single node: finds which end meets master corner 1, then walks from there,
// placing one slave node per matching master record. The spacings must nest, and that is checked
// before any node is moved.
interface_failure map_edge(mapper& m, const slave_region& region, std::span<const int32_t> table, int32_t nu,
                           int32_t nv, const interface_node_record& first) {
    const std::array<int32_t, 6>& b = region.full;
    // The caller has matched the spans, so at least one of nu and nv is 1 and the larger is the
    // node count of the master edge.
    const int32_t nm = std::max(nu, nv);
    const int32_t ns = 1 + std::max({b[3] - b[0], b[4] - b[1], b[5] - b[2]});
    int32_t slave_step = 1, master_step = 1;
    if (nm > ns) {
        // Nine master nodes on five slave nodes give a step of 2, as 2 * 4 + 1 = 9. Eight on five
        // give 7 / 4 = 1, and 1 * 4 + 1 is not 8, so they are refused. Neither divisor can be
        // zero: with equal spans, both counts are 1 or both exceed 1.
        master_step = (nm - 1) / (ns - 1);
        if (master_step * (ns - 1) + 1 != nm) return interface_failure::incompatible;
    } else if (ns > nm) {
        slave_step = (ns - 1) / (nm - 1);
        if (slave_step * (nm - 1) + 1 != ns) return interface_failure::incompatible;
    }
    // One set of four corners starts at word 2 and the other at word 16, twelve reals each; the
    // two node counts lie between them in words 14 and 15.
    const int word = region.corner_set == 0 ? 2 : 16;
    const point3 c1{table_real(table, region.number, word), table_real(table, region.number, word + 1),
                    table_real(table, region.number, word + 2)};
    // Corner 3 lies diagonally opposite corner 1, so the two are taken as the ends of the edge
    // whichever of nu and nv is 1.
    const point3 c3{table_real(table, region.number, word + 6), table_real(table, region.number, word + 7),
                    table_real(table, region.number, word + 8)};
    const std::array<int32_t, 3> low{b[0], b[1], b[2]}, high{b[3], b[4], b[5]};
    const point3 q1 = region.transform.apply(to_cartesian(m.frame, m.value(m.at(low))));
    const point3 q2 = region.transform.apply(to_cartesian(m.frame, m.value(m.at(high))));
    const auto dist = [](const point3& a, const point3& c) {
        const float d2 = (a[0] - c[0]) * (a[0] - c[0]) + (a[1] - c[1]) * (a[1] - c[1]) + (a[2] - c[2]) * (a[2] - c[2]);
        return d2 > 0.0F ? std::sqrt(d2) : 0.0F;
    };
    // Compares the two ways to join the ends. A tie keeps the forward direction, which is also
    // what a single node gets, its two sums being equal.
    const bool reversed = dist(c1, q1) + dist(c3, q2) > dist(c3, q1) + dist(c1, q2);
    // Gives 1 along the edge and 0 elsewhere: bounds {3,1,1,3,9,1} yield (0,1,0).
    std::array<int32_t, 3> dir{std::min(b[3] - b[0], 1), std::min(b[4] - b[1], 1), std::min(b[5] - b[2], 1)};
    if (reversed) {
        for (int32_t& d : dir) d = -d;
    }
    const std::array<int32_t, 3> start = reversed ? high : low, end = reversed ? low : high;
    const std::size_t start_at = m.at(start), end_at = m.at(end);
    const auto node_at = [&](int32_t offset) {
        return std::array<int32_t, 3>{start[0] + dir[0] * offset, start[1] + dir[1] * offset,
                                      start[2] + dir[2] * offset};
    };
    const int32_t visits = (ns - 1) / slave_step + 1;
    for (int32_t v = 0; v < visits; ++v) {
        const int32_t offset = v * slave_step;
        const std::size_t n = m.at(node_at(offset));
        interface_node_record r = first;
        if (v > 0) {
            // Reads master_step records and keeps the last. With nine master and five slave nodes,
            // the visits use master nodes 1, 3, 5, 7 and 9; the first was already read by the
            // caller.
            for (int32_t s = 0; s < master_step; ++s) {
                if (!m.next(r)) return interface_failure::mapped;
            }
        }
        point3 reference = m.value(n);
        if (v > 0 && ns > 1) {
            // The start node was placed on the first visit, while the end node keeps its old value
            // until the last. Blending the two gives each node an angle near its neighbours', from
            // which the new angle is continued.
            const float f = static_cast<float>(offset) / static_cast<float>(ns - 1);
            reference = angle_reference(m.frame, reference, blend(m.value(start_at), m.value(end_at), f));
        }
        m.place(n, r, reference);
        if (slave_step > 1 && v > 0) {
            // Slave nodes with no master node of their own are spread evenly between the last two
            // placed ones, in part coordinates: a step of 4 uses weights 0.25, 0.5 and 0.75. Both
            // ends must be placed before this runs.
            const point3 p = m.value(m.at(node_at(offset - slave_step))), q = m.value(n);
            for (int32_t l = 1; l < slave_step; ++l) {
                const std::size_t between = m.at(node_at(offset - slave_step + l));
                m.set(between, blend(p, q, static_cast<float>(l) / static_cast<float>(slave_step)));
                m.nodes.status[between] = placed_status(m.nodes.status[between]);
            }
        }
    }
    return interface_failure::mapped;
}

// Maps a face in two passes. The first walks the slave face in the order of the master records, nu
// running fastest, and places the nodes that have a master; the second fills the nodes between
// them. Spacings that do not nest are refused before any node is moved.
interface_failure map_face(mapper& m, const slave_region& region, std::span<const int32_t> table, int32_t nu,
                           int32_t nv, const interface_node_record& first) {
    const std::array<int32_t, 6>& b = region.full;
    const int word = region.corner_set == 0 ? 2 : 16;
    std::array<float, 12> corners{};
    for (int w = 0; w < 12; ++w) corners[static_cast<std::size_t>(w)] = table_real(table, region.number, word + w);
    const orientation_result o =
        transform_part_point(corners, b, 2, m.frame, m.nodes, region.transform);
    // A second sum still at its unset value means that no runner-up was found. Either case only
    // warns; the mapping goes on with the orientation chosen.
    if (o.second * clarity_factor < o.best || o.second >= unset_real) {
        run::write_message(m.io, " warning - poor slave interface # " + run::format_integer(region.number, 4) +
                                     " initial coordinates");
        run::write_message(m.io, "     may result in incorrect mapping of slave to master");
    }
    // The in-face axes a, b and the fixed one.
    const std::size_t da = b[0] == b[3] ? 1 : 0, db = (b[0] == b[3] || b[1] == b[4]) ? 2 : 1;
    const int32_t ori = o.orientation;
    // The flags restate the rows of face_orientation_table. Row 3 is {2,3,4,1}: master corner 1
    // meets slave corner 2 (a high, b low), and going on to slave corner 3 moves along b. So a
    // runs backward, b forward, and the axes are exchanged. A change to the table's row order must
    // be repeated here.
    const bool a_forward = ori == 1 || ori == 2 || ori == 7 || ori == 8;
    const bool b_forward = ori <= 4;
    const bool exchanged = ori == 2 || ori == 3 || ori == 6 || ori == 7;
    // (a0, b0) is the slave corner that meets master corner 1, and (a1, b1) the one diagonally
    // opposite.
    const int32_t a0 = a_forward ? b[da] : b[da + 3], a1 = a_forward ? b[da + 3] : b[da];
    const int32_t b0 = b_forward ? b[db] : b[db + 3], b1 = b_forward ? b[db + 3] : b[db];
    // Inner axis: the one the master's first direction pairs with.
    struct axis {
        std::size_t d;
        // step is signed and counts slave nodes between visits; skip counts the master layers
        // passed over between two visits. At most one of them departs from its default size on an
        // axis.
        int32_t from, to, step, skip;
    };
    axis inner{exchanged ? db : da, exchanged ? b0 : a0, exchanged ? b1 : a1, 1, 0};
    axis outer{exchanged ? da : db, exchanged ? a0 : b0, exchanged ? a1 : b1, 1, 0};
    for (auto [ax, count] : {std::pair<axis*, int32_t>{&inner, nu}, std::pair<axis*, int32_t>{&outer, nv}}) {
        const int32_t n = std::abs(ax->to - ax->from) + 1;
        const int32_t sign = ax->to >= ax->from ? 1 : -1;
        if (n < count && n > 1) {
            // Three slave nodes against nine master nodes: ratio 4, so three master nodes are
            // passed over between visits.
            const int32_t ratio = (count - 1) / (n - 1);
            if (ratio * (n - 1) != count - 1) return interface_failure::incompatible;
            ax->skip = ratio - 1;
        } else if (n > count && count > 1) {
            // Nine slave nodes against three master nodes: every fourth slave node is visited and
            // the rest wait for the fill below.
            const int32_t s = (n - 1) / (count - 1);
            if (s * (count - 1) != n - 1) return interface_failure::incompatible;
            ax->step = s;
        }
        ax->step *= sign;
    }
    // The three axis indices add up to 3, so the remainder is the axis normal to the face.
    const std::size_t fixed = 3 - da - db;
    std::array<int32_t, 3> at{};
    at[fixed] = b[fixed];
    const auto node = [&](int32_t av, int32_t bv) {
        std::array<int32_t, 3> n = at;
        n[da] = av;
        n[db] = bv;
        return m.at(n);
    };
    // Positions, not values: the blends below read whatever these corners hold at that moment,
    // placed or not. The order is by rows, not round the face as in the orientation table.
    const std::array<std::size_t, 4> corner_nodes{node(a0, b0), node(a1, b0), node(a0, b1), node(a1, b1)};
    const int32_t rows = std::abs(outer.to - outer.from) / std::abs(outer.step) + 1;
    const int32_t cols = std::abs(inner.to - inner.from) / std::abs(inner.step) + 1;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
            std::array<int32_t, 3> pos{};
            pos[outer.d] = outer.from + r * outer.step;
            pos[inner.d] = inner.from + c * inner.step;
            const int32_t av = pos[da], bv = pos[db];
            // The first node visited is this corner. Its record is `first`, already read, so
            // reading another here would shift every later node by one record.
            if (!(av == a0 && bv == b0)) {
                interface_node_record rec;
                if (!m.next(rec)) return interface_failure::mapped;
                // Runs from 0 to 1 on a backward axis too: from 5 to 1, index 4 gives -1 / -4 =
                // 0.25.
                const float u = a1 == a0 ? 1.0F : static_cast<float>(av - a0) / static_cast<float>(a1 - a0);
                const float v = b1 == b0 ? 1.0F : static_cast<float>(bv - b0) / static_cast<float>(b1 - b0);
                const point3 lower = blend(m.value(corner_nodes[0]), m.value(corner_nodes[1]), u);
                const point3 upper = blend(m.value(corner_nodes[2]), m.value(corner_nodes[3]), u);
                const std::size_t n = node(av, bv);
                m.place(n, rec, angle_reference(m.frame, m.value(n), blend(lower, upper, v)));
            }
            // No skip after the last node of a row, which has already used the row's last record.
            // With nu = 9 and a skip of 3, records 1, 5 and 9 are taken and the next read starts
            // the following row.
            if (c + 1 < cols && !m.skip(inner.skip)) return interface_failure::mapped;
        }
        // Whole master rows of nu records are passed over, which holds because each visited row
        // consumes exactly nu.
        if (r + 1 < rows && !m.skip(int64_t{outer.skip} * nu)) return interface_failure::mapped;
    }
    // Placed last, so that the starting corner kept its original angles as a reference throughout
    // the loop.
    m.place(corner_nodes[0], first, m.value(corner_nodes[0]));

    const int32_t sa = std::abs(inner.d == da ? inner.step : outer.step);
    const int32_t sb = std::abs(inner.d == db ? inner.step : outer.step);
    if (sa == 1 && sb == 1) return interface_failure::mapped;
    // The fill can run upward whatever the orientation, because the step divides the extent: nodes
    // 1, 5 and 9 are placed from either end.
    const int32_t a_lo = b[da], a_hi = b[da + 3], b_lo = b[db], b_hi = b[db + 3];
    for (int32_t bc = b_lo; bc < b_hi; bc += sb) {
        for (int32_t ac = a_lo; ac < a_hi; ac += sa) {
            const point3 p00 = m.value(node(ac, bc)), p10 = m.value(node(ac + sa, bc));
            const point3 p01 = m.value(node(ac, bc + sb)), p11 = m.value(node(ac + sa, bc + sb));
            // Filled nodes take the status of the cell's low corner, which has been placed, not
            // one derived from their own old status as on an edge.
            const int32_t code = m.nodes.status[node(ac, bc)];
            for (int32_t q = 0; q <= sb; ++q) {
                for (int32_t p = 0; p <= sa; ++p) {
                    // The corners hold master points and must stay. Nodes on a side shared by two
                    // cells are written by both, with the same position since it depends only on
                    // the two shared corners; the later cell's status remains.
                    if ((p == 0 || p == sa) && (q == 0 || q == sb)) continue;
                    const float u = static_cast<float>(p) / static_cast<float>(sa);
                    const float w = static_cast<float>(q) / static_cast<float>(sb);
                    const std::size_t n = node(ac + p, bc + q);
                    m.set(n, blend(blend(p00, p10, u), blend(p01, p11, u), w));
                    m.nodes.status[n] = code;
                }
            }
        }
    }
    return interface_failure::mapped;
}

}  // namespace

// A record is four words: three reals as bit patterns, then an integer number. r is left untouched
// when the read fails.
int read_interface_node(run::command_io& io, int64_t record, interface_node_record& r) {
    std::array<int32_t, 4> words{};
    const int status = io.units.read_record_words(interface_records_unit, record, words);
    if (status != run::io_ok) return status;
    r = {std::bit_cast<float>(words[0]), std::bit_cast<float>(words[1]), std::bit_cast<float>(words[2]), words[3]};
    return run::io_ok;
}

int write_interface_node(run::command_io& io, int64_t record, const interface_node_record& r) {
    const std::array<int32_t, 4> words{std::bit_cast<int32_t>(r.x), std::bit_cast<int32_t>(r.y),
                                       std::bit_cast<int32_t>(r.z), r.number};
    return io.units.write_record_words(interface_records_unit, record, words);
}

namespace {

// The first record of the interface after the one whose first record is
// `record`: its count in the table, or the next record when the table has
// no count for it.
int64_t next_interface_record(std::span<const int32_t> table, int64_t record, int32_t number) {
    const int32_t count = number >= 1 ? table_count(table, number, 1) : 0;
    // At least one record forward, so a walk over the file advances even where the table holds no
    // count. An interface at record 1 with 45 nodes leads to record 46.
    return record + std::max(count, 1);
}

}  // namespace

// Finds the first record after the last interface by hopping from one interface's first record to
// the next; an empty file gives 1. After a read error the record that failed is returned.
int64_t interface_file_end(run::command_io& io, std::span<const int32_t> table) {
    int64_t record = 1;
    for (;;) {
        interface_node_record r;
        const int status = read_interface_node(io, record, r);
        if (status == run::io_no_such_record || status == run::io_end_of_file) return record;
        if (status != run::io_ok) {
            run::report_read_error(io, interface_records_unit, status, 1);
            return record;
        }
        record = next_interface_record(table, record, r.number);
    }
}

interface_failure map_slave_interface_faces(run::command_io& io, std::span<const int32_t> table,
                                            const slave_region& region, const coordinate_frame& frame,
                                            part_node_arrays& nodes, int64_t& records_read) {
    records_read = 0;
    mapper m{io, frame, nodes, {}, region.transform.t, records_read};
    interface_node_record first;
    // Only the first record of each interface is examined, so the counts in the table must agree
    // with the file for the search to land on first records.
    for (int64_t record = 1;; record = next_interface_record(table, record, first.number)) {
        const int status = read_interface_node(io, record, first);
        if (status == run::io_no_such_record || status == run::io_end_of_file) {
            run::write_message(io, " error - block interface" + run::format_integer(region.number, 8) +
                                       " does not exist");
            run::report_input_error(io);
            return interface_failure::missing_master;
        }
        if (status != run::io_ok) {
            run::report_read_error(io, interface_records_unit, status, 1);
            return interface_failure::incompatible;
        }
        // Leaves the counter on the record just read, so that after the break the mapper continues
        // with the interface's second node.
        records_read = record;
        if (first.number == region.number) break;
    }
    const int32_t nu = table_count(table, region.number, 14), nv = table_count(table, region.number, 15);
    const std::array<int32_t, 6>& b = region.full;
    // Counts the directions with any extent: 2 for a face, 1 for an edge, 0 for a node. A 5 x 1 x
    // 3 slave fits a 9 x 5 master but not a 9 x 1 one. Counts below 1, as from a missing table
    // entry, are refused separately.
    const int32_t slave_span = std::min(b[3] - b[0], 1) + std::min(b[4] - b[1], 1) + std::min(b[5] - b[2], 1);
    const int32_t master_span = std::min(nu - 1, 1) + std::min(nv - 1, 1);
    if (slave_span != master_span || nu < 1 || nv < 1) return interface_failure::incompatible;
    // A singular matrix cannot carry master points back: refuse at once.
    if (!invert_matrix(region.transform.m, m.inverse)) return interface_failure::incompatible;
    const interface_failure result = slave_span == 2 ? map_face(m, region, table, nu, nv, first)
                                                     : map_edge(m, region, table, nu, nv, first);
    // A failed read overrides the result; nodes placed before it keep their new positions.
    return m.failed ? interface_failure::incompatible : result;
}

}  // namespace hf::part
