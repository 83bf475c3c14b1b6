// End-of-part passes. The passes arrive with the subsystems that fill them;
// a part whose region lists hold nothing for a pass leaves it with nothing
// to do, which is what each of these does for now.
#include "part/completion/end_of_part.h"

namespace hf::part {

void finish_part(run::run_context&, part_phase_state&, const finish_part_arrays&, int32_t, int32_t&,
                 std::array<int32_t, 3>& results) {
    results = {0, 0, 0};
}

void count_point_mass_entries(const part_phase_state&, int32_t& pm_entries, int32_t& npm_entries) {
    pm_entries = 0;
    npm_entries = 0;
}

int32_t count_face_surface_words(const part_phase_state&) { return 0; }

void write_copy_sets(run::run_context&, part_phase_state&, int32_t) {}

void write_copy_springs(run::run_context&, part_phase_state&) {}

void write_line_beams(run::run_context&, part_phase_state&) {}

}  // namespace hf::part
