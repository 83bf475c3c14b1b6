// Nodal constraint codes from the b and bi records of region list 3.
#include "part/records/nodal_constraint_codes.h"

#include <algorithm>

#include "part/index_space/region_readers.h"
#include "part/region_commands/boundary_constraint_commands.h"

namespace hf::part {
namespace {

// Walks the global records of list 3, handing each its full-index box and flags.
template <typename Visit>
void for_each_global_record(region_list_context lists, Visit&& visit) {
    // The index conversion rewrites the first six fields of current_region in place, so the box is
    // copied after it. Field 13 (r[12]) tells the frame; records in another frame are passed over,
    // and returning true keeps the walk going.
    walk_region_list(lists, region_list::boundary_conditions, [&] {
        region_to_full_indices(lists.space);
        const std::span<const int32_t> r(lists.space.current_region);
        if (r[12] != static_cast<int32_t>(constraint_frame::global)) return true;
        region_bound_block box{};
        std::copy_n(r.begin(), box.size(), box.begin());
        visit(box, r.subspan<6, 6>());
        return true;
    });
}

}  // namespace

int32_t combine_constraint_flags(int32_t code, std::span<const int32_t, 6> flags) {
    for (int c = 0; c < 6; ++c) {
        const int32_t f = flags[static_cast<std::size_t>(c)];
        // The two range tests keep a flag inside its own three bits: a negative value would set
        // bits in the fields above it, and a flag not given must add nothing. A 1 at c = 3 becomes
        // 1 << 9 = 512, and ORing it in twice changes nothing.
        if (f >= 0 && f < flag_not_given) code |= f << (3 * c);
    }
    return code;
}

void set_nodal_constraint_codes(region_list_context lists, std::span<int32_t> codes, int32_t ni, int32_t nj,
                                int32_t nk) {
    for_each_global_record(lists, [&](const region_bound_block& box, std::span<const int32_t, 6> flags) {
        // A record that adds no bits cannot change a code, so its node loops are spared.
        if (combine_constraint_flags(0, flags) == 0) return;
        const int32_t i1 = std::max(box[0], 1), j1 = std::max(box[1], 1), k1 = std::max(box[2], 1);
        // A box wholly outside the part ends up with its low bound above its high one and its
        // loops do not run: with ni = 5, the range 7..9 becomes 7..5.
        const int32_t i2 = std::min(box[3], ni), j2 = std::min(box[4], nj), k2 = std::min(box[5], nk);
        for (int32_t k = k1; k <= k2; ++k) {
            for (int32_t j = j1; j <= j2; ++j) {
                // The product is formed in 64 bits before it becomes a position. For ni = 4 and nj
                // = 3, the row j = 2, k = 3 starts at 4 * (1 + 3 * 2) = 28.
                const std::size_t row = static_cast<std::size_t>(int64_t{ni} * ((j - 1) + int64_t{nj} * (k - 1)));
                for (int32_t i = i1; i <= i2; ++i) {
                    const std::size_t at = row + static_cast<std::size_t>(i - 1);
                    if (at < codes.size()) codes[at] = combine_constraint_flags(codes[at], flags);
                }
            }
        }
    });
}

int32_t constraint_code_of_box(region_list_context lists, const region_bound_block& box) {
    int32_t code = 0;
    for_each_global_record(lists, [&](const region_bound_block& r, std::span<const int32_t, 6> flags) {
        for (std::size_t d = 0; d < 3; ++d) {
            // Partial overlap is not enough: a record over 1..5 gives nothing to a box over 3..6.
            // The return leaves this record only, and the walk goes on to the next.
            if (box[d] < r[d] || box[d + 3] > r[d + 3]) return;
        }
        code = combine_constraint_flags(code, flags);
    });
    return code;
}

void fill_transition_constraint_table(region_list_context lists, int32_t order_code, int32_t direction,
                                      const region_bound_block& box, std::array<int32_t, 27>& out) {
    // End e of a direction: 1 the low bound only, 2 the whole range, 3 the high bound only.
    const auto range = [&](std::size_t d, int e, int32_t& lo, int32_t& hi) {
        lo = e == 3 ? box[d + 3] : box[d];
        hi = e == 1 ? box[d] : box[d + 3];
    };
    for (int a = 1; a <= 3; ++a) {
        for (int b = 1; b <= 3; ++b) {
            for (int c = 1; c <= 3; ++c) {
                region_bound_block q{};
                range(0, a, q[0], q[3]);
                range(1, b, q[1], q[4]);
                range(2, c, q[2], q[5]);
                // A record that contains the whole box also contains its faces, edges and corners,
                // so each of their codes includes the bits of the interior. The reverse does not
                // hold.
                const int32_t t = constraint_code_of_box(lists, q);
                int x = 0, y = 0, z = 0;
                switch (order_code) {
                    case 1: x = a, y = b, z = c; break;
                    case 2: x = a, y = c, z = b; break;
                    case 3: x = b, y = a, z = c; break;
                    case 4: x = b, y = c, z = a; break;
                    case 5: x = c, y = a, z = b; break;
                    // Any order code outside 1 to 5 is handled as 6.
                    default: x = c, y = b, z = a; break;
                }
                // 4 - x swaps the two ends, 1 and 3, and leaves the middle, 2, in place.
                if (direction != 1) x = 4 - x;
                // For x = 1, y = 2, z = 3 the index is 0 + 3 + 18 = 21.
                out[static_cast<std::size_t>((x - 1) + 3 * (y - 1) + 9 * (z - 1))] = t;
            }
        }
    }
}

}  // namespace hf::part
