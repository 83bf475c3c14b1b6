// The jt records of a part copy.
#include "part/records/joint_nodes.h"

#include <span>
#include <string>

#include "part/elements/face_condition_records.h"
#include "part/records/point_masses_and_springs.h"
#include "run/messages/messages.h"
#include "run/scratch/scratch_record_files.h"
#include "run/text/number_text.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::word_at;

std::string index_text(std::span<const int32_t> r) {
    return run::format_integer(word_at(r, 9), 5) + run::format_integer(word_at(r, 10), 5) + run::format_integer(word_at(r, 11), 5);
}

}  // namespace

// Each record is handled through two independent switches: field 8 attaches an existing node of
// the part, and field 3 creates one at a free point. When both are set, the new node is written
// second and replaces the first in the entry. The joint_node_count reference is only added to
// here, never reset, so the caller sets its starting value.
bool create_joint_nodes(run::run_context& rc, region_list_context lists, const part_node_arrays& nodes,
                        joint_table& joints, int32_t copy, int32_t& joint_node_count) {
    return walk_region_list(lists, region_list::joint_nodes, [&] {
        const std::span<const int32_t> r(lists.space.current_region);
        // The sum is formed in 64 bits so that a large copy increment cannot wrap into the valid
        // range. With field 1 = 3, field 12 = 10 and copy 2, the joint is 23.
        const int64_t number = word_at(r, 1) + int64_t{copy} * word_at(r, 12);
        if (number < 1 || number > max_joints) {
            // The number may not fit 32 bits, so it is clamped for the message only. Returning
            // true afterwards keeps a skipped record from looking like a failed write.
            run::write_message(rc.io, " warning - cannot assign nodes to joint " +
                                          run::format_integer(static_cast<int32_t>(std::clamp<int64_t>(
                                                                  number, INT32_MIN, INT32_MAX)),
                                                              8));
            return true;
        }
        const auto joint = static_cast<int32_t>(number);
        const int32_t local = word_at(r, 2);
        // A local number outside the range is skipped without a message, before it can index the
        // entry.
        if (local < 1 || local > max_joint_local_nodes) return true;
        auto& entry = joints.entry(joint);
        if (word_at(r, 8) != 0) {
            const int32_t i = word_at(r, 9), j = word_at(r, 10), k = word_at(r, 11);
            const bool inside = i >= 1 && i <= nodes.ni && j >= 1 && j <= nodes.nj && k >= 1 && k <= nodes.nk;
            // The position is computed only for indices inside the part, and is then checked
            // against the size of status; otherwise n stays 0.
            const std::size_t at = inside ? nodes.node_position(i, j, k) : 0;
            const int32_t n = inside && at < nodes.status.size() ? nodes.status[at] : 0;
            if (is_numbered_node(n)) {
                entry[static_cast<std::size_t>(local)] = n;
                if (!joints.is_defined(joint)) {
                    run::write_message(rc.io, " warning - joint " + run::format_integer(joint, 8) +
                                                  " used but not defined");
                }
            } else {
                run::write_message(rc.io, " warning - joint " + run::format_integer(joint, 8) + " node" +
                                              index_text(r) + " is not a node of the mesh");
            }
        }
        if (word_at(r, 3) != 0) {
            if (!append_buffered_node(rc, nodes, {word_at(r, 4), word_at(r, 5), word_at(r, 6)}, word_at(r, 13))) return false;
            // Must follow the append directly: the node just added is identified by the running
            // node count.
            const int32_t node = rc.counts.node_count;
            entry[static_cast<std::size_t>(local)] = node;
            rc.counts.boundary_record_count += 1;
            joint_node_count += 1;
            if (rc.scratch.boundary_records.append({node, word_at(r, 7), 0, 0, 0, 0, joint_node_record_kind, 0, 0, 0}) != 0) {
                return false;
            }
        }
        return true;
    });
}

}  // namespace hf::part
