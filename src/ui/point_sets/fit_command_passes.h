// The refresh passes of the fit results' command text: each pass has the
// writer produce its next lines and hands them to the command input, and
// asks for another pass (bit 32 the curves, bit 64 the surface) while the
// writer has more to say.
#pragma once

#include <cstdint>

namespace hf::ui {

struct pick_context;

// One pass of the "curd" text of the four boundary curves; number starts a
// new text (ignored while a text is under way; 0 continues it).
void fitted_curve_request(pick_context& pc, int32_t number);

// One pass of the "sd ... bsps" text of the fitted surface, as above.
void fitted_surface_request(pick_context& pc, int32_t number);

}  // namespace hf::ui
