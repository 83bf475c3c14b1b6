// The transition generator along the second face direction: the coarsening
// runs along the second subscript of the face arrays, rows along the first.
// The keys keep their place in the index space; the sign arguments keep
// their roles (end sign for the ends of the coarsening, row sign for the
// row sides).
#include "part/transitions/transition_generator_common.h"
#include "part/transitions/transition_patterns.h"

namespace hf::part {
namespace {

int32_t ratio_of(int32_t fine_count, int32_t coarse_count) {
    if (fine_count < 2 || coarse_count < 2) return 0;
    return (fine_count - 1) / (coarse_count - 1);
}

}  // namespace

bool transition_pattern_supported(const transition_face_group& fine, const transition_face_group& coarse,
                                  bool dir2) {
    const int32_t f = dir2 ? fine.n2 : fine.n1, c = dir2 ? coarse.n2 : coarse.n1;
    const int32_t ratio = ratio_of(f, c);
    if ((ratio != 2 && ratio != 3) || f - 1 != ratio * (c - 1)) return false;
    if (ratio == 2 && (c - 1) % 2 != 0) return false;
    const int32_t rows = dir2 ? fine.n1 : fine.n2;
    if ((dir2 ? coarse.n1 : coarse.n2) != rows) return false;
    // The second direction's hexahedra are not built: a shell strip only.
    return !dir2 || rows == 1;
}

int transition_elements_dir2(transition_output& out, transition_face_group& fine, transition_face_group& coarse,
                             const transition_layer_request& request) {
    const int32_t ratio = ratio_of(fine.n2, coarse.n2);
    if (ratio != 2 && ratio != 3) return 0;
    transition_face_group middle;
    middle.resize(coarse.n1, middle_layer_width(ratio, coarse.n2));
    transition_detail::place_middle_layer(fine, coarse, middle, ratio, true);
    if (const int s = transition_detail::number_new_nodes(out, fine, coarse, middle, request, true); s != 0) return s;
    if (fine.n1 != 1) return 0;
    if (ratio == 2) return transition_detail::ratio2_shells(out, fine, coarse, middle, request, true);
    return transition_detail::ratio3_shells(out, fine, coarse, middle, request, true);
}

}  // namespace hf::part
