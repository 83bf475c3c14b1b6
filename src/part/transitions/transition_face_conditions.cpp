// Face conditions on transition faces, one read of unit 88 (and of unit 89
// for sliding interfaces) for every record of region list 16. The corner
// pressures are found through a table of the part's node numbers built
// once (indexed by number), not by walking the part's nodes for every face.
#include "part/transitions/transition_face_conditions.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>
#include <vector>

#include "part/elements/face_condition_records.h"
#include "part/index_space/region_readers.h"
#include "part/records/coordinate_expressions.h"
#include "part/records/region_programs.h"
#include "part/transitions/transition_records.h"
#include "run/messages/file_error_reports.h"
#include "run/units/unit_files.h"

namespace hf::part {
namespace {

// Marks a corner without a value. It is tested by exact equality, which works because the same
// constant is assigned and never computed with.
constexpr float no_nodal_pressure = -3.16e18F;

// Fields are counted from 1 and hold the bits of a real, so field 14 is read from f[13].
float real_field(std::span<const int32_t> f, int n) { return std::bit_cast<float>(f[static_cast<std::size_t>(n - 1)]); }

bool rewind_unit(run::command_io& io, int32_t unit) {
    const int s = io.units.rewind(unit);
    if (s != run::io_ok) run::report_rewind_error(io, unit, s, 0);
    return s == run::io_ok;
}

template <typename Record>
bool read_all(run::command_io& io, int32_t unit, int32_t count, std::vector<Record>& out) {
    // A negative count gives an empty list. The unit serves only for the rewind and the error
    // report, so the record type must be the one stored on that unit.
    out.assign(static_cast<std::size_t>(std::max(count, 0)), Record{});
    if (!rewind_unit(io, unit)) return true;
    for (Record& r : out) {
        if (const int s = read_transition_record(io, r); s != run::io_ok) {
            run::report_read_error(io, unit, s, 1);
            return false;
        }
    }
    return true;
}

bool key_in_face_region(const transition_key& key, std::span<const int32_t> r) {
    for (std::size_t d = 0; d < 3; ++d) {
        const int32_t lo = r[d], hi = r[d + 3];
        if (lo == hi) {
            if (key[d] != lo || key[d + 3] != lo) return false;
        } else if (std::max(key[d], lo) >= std::min(key[d + 3], hi)) {
            return false;
        }
    }
    return true;
}

bool key_inside_region(const transition_key& key, std::span<const int32_t> r) {
    for (std::size_t d = 0; d < 3; ++d) {
        // Both ends are inclusive, so a node whose key lies on the region's edge belongs to it.
        // This differs from the overlap test for faces.
        if (key[d] < r[d] || key[d + 3] > r[d + 3]) return false;
    }
    return true;
}

// The position of each numbered node of the part by its number: a table
// over the range of the numbers when they lie close together (a part's own
// numbers do), else the numbers sorted with their positions.
class node_positions {
 public:
    // Meant to be called once on an empty object: a first pass finds the range and count of the
    // numbers, and a second fills one of the two tables.
    void build(std::span<const int32_t> status) {
        int32_t lo = INT32_MAX, hi = 0;
        int64_t count = 0;
        for (const int32_t v : status) {
            if (!is_numbered_node(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            ++count;
        }
        // With no numbered node both tables stay empty and find answers -1 for every number.
        if (count == 0) return;
        // The range is computed in 64 bits so that it cannot overflow. With 1000 numbered nodes
        // the direct table may have up to 4 * 1000 + 1024 = 5024 entries; a wider range uses the
        // sorted pairs.
        if (int64_t{hi} - lo + 1 <= 4 * count + 1024) {
            first_ = lo;
            // Numbers inside the range that no node carries keep -1, which find passes on as "not
            // there".
            dense_.assign(static_cast<std::size_t>(hi - lo + 1), -1);
            for (std::size_t n = 0; n < status.size(); ++n) {
                if (!is_numbered_node(status[n])) continue;
                int64_t& at = dense_[static_cast<std::size_t>(status[n] - lo)];
                if (at < 0) at = static_cast<int64_t>(n);  // a number met twice keeps its first position
            }
            return;
        }
        for (std::size_t n = 0; n < status.size(); ++n) {
            if (is_numbered_node(status[n])) sorted_.push_back({status[n], static_cast<int64_t>(n)});
        }
        // A number met twice keeps its first position.
        std::stable_sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // The position of node number v, or -1.
    int64_t find(int32_t v) const {
        // A filled direct table is never empty, so this test tells which of the two forms build
        // chose.
        if (!dense_.empty()) {
            // The 64-bit difference is negative for a number below the range, and the bounds test
            // then rejects it.
            const int64_t d = int64_t{v} - first_;
            return d >= 0 && d < static_cast<int64_t>(dense_.size()) ? dense_[static_cast<std::size_t>(d)] : -1;
        }
        // The search lands on the first pair with this number, and the stable sort has kept equal
        // numbers in node order, so both forms give the same position for a repeated number.
        const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), v,
                                         [](const auto& e, int32_t key) { return e.first < key; });
        return it != sorted_.end() && it->first == v ? it->second : -1;
    }

 private:
    int32_t first_ = 0;
    std::vector<int64_t> dense_;
    std::vector<std::pair<int32_t, int64_t>> sorted_;
};

// The pramp formulas of the part, read once for the pass.
struct pramp_formula {
    expr::index_region bounds;
    region_program program;
};

std::vector<pramp_formula> pramp_formulas(region_list_context lists) {
    constexpr int32_t pramp_code = 7;
    std::vector<pramp_formula> out;
    // The formulas stay in the order of the walk, which matters because pramp_at lets the last one
    // that evaluates win.
    for_each_coordinate_expression(lists, [&](const expr::coordinate_expression_entry& e) {
        if (e.coordinate_code != pramp_code) return;
        pramp_formula p{e.bounds, {}};
        const auto n = static_cast<std::size_t>(e.program.count);
        // Codes and constants are copied into the formula's own arrays, so it can be evaluated
        // after the walk has moved on.
        std::copy_n(e.program.codes.begin(), n, p.program.codes.begin());
        std::copy_n(e.program.constants.begin(), n, p.program.constants.begin());
        p.program.count = e.program.count;
        out.push_back(p);
    });
    return out;
}

bool holds(const expr::index_region& b, const std::array<float, 3>& at) {
    // The comparison is made in reals because an index position may lie between grid nodes. Both
    // ends count, so a position of 5 lies in a box from 1 to 5 and in one from 5 to 9.
    return static_cast<float>(b.i1) <= at[0] && at[0] <= static_cast<float>(b.i2) &&
           static_cast<float>(b.j1) <= at[1] && at[1] <= static_cast<float>(b.j2) &&
           static_cast<float>(b.k1) <= at[2] && at[2] <= static_cast<float>(b.k2);
}

// The nodal pressure at a new transition node: the last formula whose box
// holds the node's index position that evaluates there; false when none.
bool pramp_at(run::command_io& io, expr::expression_state& st, const std::vector<pramp_formula>& formulas,
              const transition_node_record& n, float& value) {
    bool found = false;
    for (const pramp_formula& p : formulas) {
        if (!holds(p.bounds, n.index)) continue;
        // Each evaluation writes to its own variable, so a formula that does not evaluate leaves
        // the value of an earlier one in place.
        float v = 0.0F;
        if (expr::evaluate_expression(io, st, v, n.xyz[0], n.xyz[1], n.xyz[2], n.index[0], n.index[1], n.index[2],
                                      p.program.view())) {
            value = v;
            found = true;
        }
    }
    return found;
}

face_corner_coordinates cartesian_corners(const transition_link_record& l, part_coordinate_kind kind) {
    face_corner_coordinates p;
    for (std::size_t c = 0; c < 4; ++c) {
        // The four corners are packed as x, y, z triples, so corner c = 2 starts at word 6. The
        // conversion works on copies and leaves the link record unchanged.
        float x = l.xyz[3 * c], y = l.xyz[3 * c + 1], z = l.xyz[3 * c + 2];
        if (is_cylindrical(kind)) cylindrical_to_cartesian(x, y);
        if (is_spherical(kind)) spherical_to_cartesian(x, y, z);
        p.x[c] = x;
        p.y[c] = y;
        p.z[c] = z;
    }
    return p;
}

}  // namespace

bool apply_face_conditions_to_transition_faces(const transition_condition_pass& pass, int32_t link_count,
                                               int32_t node_count) {
    // Without transition faces nothing is read or written, and the slave node records are passed
    // over too.
    if (link_count <= 0) return true;
    run::run_context& rc = pass.rc;
    std::vector<transition_link_record> links;
    if (!read_all(rc.io, transition_link_unit, link_count, links)) return false;
    std::vector<transition_node_record> new_nodes;
    bool nodes_read = false;
    // Node number to the word of its nodal pressure, built on the first nodal-pressure face.
    node_positions pressure_at;
    bool pressure_table_built = false;
    // The new nodes sorted by number, and the part's pramp formulas.
    std::vector<std::pair<int32_t, std::size_t>> new_node_at;
    // Per new node: 0 not yet evaluated, 1 a value, 2 none (evaluated once).
    std::vector<uint8_t> pramp_state;
    std::vector<float> pramp_value;
    // The list stays empty unless pramp is used, an expression state exists and there are new
    // nodes. The new-node table is then not built either, and corners at new nodes find no value.
    const std::vector<pramp_formula> formulas =
        pass.pramp_used && pass.expressions != nullptr && node_count > 0 ? pramp_formulas(pass.lists)
                                                                          : std::vector<pramp_formula>{};

    region_list_context lists = pass.lists;
    return walk_region_list(lists, region_list::face_conditions, [&] {
        // Done before the fields are copied, so that f[0] to f[5] hold full indices, the form in
        // which the keys are compared.
        region_to_full_indices(lists.space);
        std::array<int32_t, face_condition_record_fields> f{};
        std::copy_n(lists.space.current_region.begin(), f.size(), f.begin());
        const int32_t kind = f[12];
        const bool pressure = kind == static_cast<int32_t>(face_condition_kind::pressure);
        const bool sliding = kind == static_cast<int32_t>(face_condition_kind::sliding_interface);
        // The offset is added to the local copy of the record. From there it reaches both the face
        // records and the slave node records, which therefore carry the same number.
        if (sliding) f[8] += pass.slide_interface_offset;
        const float orientation = real_field(f, 14);
        const std::array<float, 3> point{real_field(f, 15), real_field(f, 16), real_field(f, 17)};
        const float field8 = real_field(f, 8);
        // A pressure takes nodal values only when its magnitude is exactly 0; any other magnitude
        // applies to the face as it stands.
        const bool nodal = pressure && field8 == 0.0F && pass.pramp_used && node_count > 0;
        if (nodal && !pressure_table_built) {
            pressure_table_built = true;
            const std::span<const int32_t> status = pass.nodes.status;
            // The statuses are cut to the length of the pressure array, so each position the table
            // returns is also a valid index into the pressures.
            pressure_at.build(status.first(std::min(status.size(), pass.nodal_pressures.size())));
            if (!formulas.empty()) {
                if (!nodes_read) {
                    if (!read_all(rc.io, transition_node_unit, node_count, new_nodes)) return false;
                    nodes_read = true;
                }
                for (std::size_t n = 0; n < new_nodes.size(); ++n) {
                    // Records without a positive node number are left out of the lookup. The
                    // second member is the index into new_nodes, and into the state and value
                    // arrays beside it.
                    if (new_nodes[n].node > 0) new_node_at.push_back({new_nodes[n].node, n});
                }
                // A number met twice keeps its first record.
                std::stable_sort(new_node_at.begin(), new_node_at.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                pramp_state.assign(new_nodes.size(), 0);
                pramp_value.assign(new_nodes.size(), 0.0F);
            }
        }
        for (const transition_link_record& l : links) {
            if (!key_in_face_region(l.key, f)) continue;
            std::array<int32_t, 4> c = l.nodes;
            std::array<float, 4> q{no_nodal_pressure, no_nodal_pressure, no_nodal_pressure, no_nodal_pressure};
            float magnitude = field8;
            if (nodal) {
                bool any = false;
                for (std::size_t n = 0; n < 4; ++n) {
                    const int64_t at = pressure_at.find(c[n]);
                    // A number found among the part's nodes takes its stored pressure, and the new
                    // nodes are not searched for it.
                    if (at >= 0) {
                        q[n] = std::bit_cast<float>(pass.nodal_pressures[static_cast<std::size_t>(at)]);
                        any = true;
                        continue;
                    }
                    const auto it = std::lower_bound(new_node_at.begin(), new_node_at.end(), c[n],
                                                     [](const auto& e, int32_t key) { return e.first < key; });
                    if (it == new_node_at.end() || it->first != c[n]) continue;
                    const std::size_t t = it->second;
                    // Neighbouring faces share corners, and several condition records may meet the
                    // same face. The state outlives both loops, so each new node is evaluated at
                    // most once in the pass, whether it yields a value or not.
                    if (pramp_state[t] == 0) {
                        pramp_state[t] = pramp_at(rc.io, *pass.expressions, formulas, new_nodes[t], pramp_value[t])
                                             ? 1
                                             : 2;
                    }
                    if (pramp_state[t] == 1) {
                        q[n] = pramp_value[t];
                        any = true;
                    }
                }
                // One defined corner is enough to turn the missing ones into 0. Corners 8, 8, none
                // and 4 give a magnitude of 0.25 * (8 + 8 + 0 + 4) = 5. With no defined corner the
                // magnitude stays 0 and all four keep the mark.
                if (any) {
                    for (float& v : q) {
                        if (v == no_nodal_pressure) v = 0.0F;
                    }
                    magnitude = 0.25F * (q[0] + q[1] + q[2] + q[3]);
                }
            }
            // Code 2 reverses the face without a geometric test: corners 1 2 3 4 become 1 4 3 2.
            // The pressures are swapped with their nodes so that each value stays at its corner.
            if (orientation == 2.0F) {
                std::swap(c[1], c[3]);
                std::swap(q[1], q[3]);
            } else if (orientation != 0.0F &&
                       orient_face_by_point(cartesian_corners(l, pass.coordinate_kind), point, orientation,
                                            pass.handedness)) {
                // This swap also reverses the turning direction, 1 2 3 4 to 2 1 4 3, but the first
                // corner changes. It is done only when the point test asks for it.
                std::swap(c[0], c[1]);
                std::swap(c[2], c[3]);
                std::swap(q[0], q[1]);
                std::swap(q[2], q[3]);
            }
            run::shell_record record{};
            std::copy(c.begin(), c.end(), record.begin());
            record[4] = kind;
            // Words 5 to 10 are first filled from the condition record. For a pressure, words 6 to
            // 10 are then replaced by the magnitude and the four corner values, so this copy has
            // to come first.
            for (std::size_t n = 0; n < 6; ++n) record[5 + n] = f[6 + n];
            if (pressure) {
                record[6] = std::bit_cast<int32_t>(magnitude);
                for (std::size_t n = 0; n < 4; ++n) record[7 + n] = std::bit_cast<int32_t>(q[n]);
            }
            record[11] = f[17];
            record[12] = f[18];
            // The element and its face tie the condition to the solid it acts on. Words not set
            // here keep the 0 from the initialisation.
            record[15] = l.element;
            record[16] = l.hex_face;
            rc.counts.shell_record_count += 1;
            if (rc.scratch.shells.append(record) != 0) return false;
        }
        // The slave side's transition nodes carry its failure values.
        if (sliding && f[9] == 0 && node_count > 0) {
            // The node records may already have been read for nodal pressures; the flag keeps unit
            // 89 from being read again for this or a later record.
            if (!nodes_read) {
                if (!read_all(rc.io, transition_node_unit, node_count, new_nodes)) return false;
                nodes_read = true;
            }
            for (const transition_node_record& n : new_nodes) {
                // Records without a positive number are skipped, and the node's whole key must lie
                // within the region.
                if (n.node <= 0 || !key_inside_region(n.key, f)) continue;
                // f[8] already includes the interface offset added at the start of this record's
                // turn.
                const run::boundary_record record{n.node, f[8], f[10], f[11], f[7], f[6], slave_failure_node_kind,
                                                  0,      0,    0};
                rc.counts.boundary_record_count += 1;
                if (rc.scratch.boundary_records.append(record) != 0) return false;
            }
        }
        return true;
    });
}

}  // namespace hf::part
