// Plate parts read from command text and copied as the part start copies
// them: the nodes and shells each copy writes, under the output formats that
// cut block parts into super blocks as under the others.
#include "part/plate_parts/plate_parts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "../completion/part_end_fixture.h"
#include "solver/output_format.h"

namespace hf::part {
namespace {

// A plate part of the run: the text after the keyword ("plate"), the lists
// and the part commands up to "endpart".
class plate_part_run : public testing::mesh_run {
 public:
    explicit plate_part_run(std::string_view text) : file_(text) {
        EXPECT_EQ(rc().io.units.open_named(12, file_.path(), run::open_status::old_file, "case.hf"), run::io_ok);
        rc().io.input_unit = 12;
        rc().io.hooks.next_console_line = [](run::command_io&, std::string_view, std::string& line) {
            line = "end";
            return 0;
        };
    }
    // Reads the part and writes its first copy. False when either failed.
    bool read_and_copy() {
        run::testing_support::captured_output out;
        part_loop_context ctx{rc(), st(), 0, {}, {}};
        if (set_up_plate_part(ctx, "plate") != part_loop_result::part_ended) return false;
        return generate_plate_copy(rc(), st(), 0, plate_preview_request{}) &&
               run::transform_buffered_points(rc(), rc().ws.array(run::ws_slot::part_values), 1) == 0;
    }
    int64_t shell_count() { return rc().scratch.shells.size(); }

 private:
    run::testing_support::temp_text_file file_;
};

// A plate is never cut into super blocks, so it writes its shells under
// tascflow and cfx4 as under no format: the grid writers refuse the model
// and name it, and the merged model keeps the shells meanwhile.
TEST(PlateCopy, WritesItsShellsUnderEveryFormat) {
    using solver::output_format;
    struct format_case {
        output_format format;
        const char* name;
    };
    for (const format_case& f : {format_case{output_format::none, "none"},
                                 format_case{output_format::tascflow, "tascflow"},
                                 format_case{output_format::cfx4, "cfx4"}}) {
        SCOPED_TRACE(f.name);
        plate_part_run run(" 1 3 ; 1 3 ; 6 7 ; 0 1 ;\nendpart\n");
        run.rc().state.set_state_word(run::state_word::output_format, static_cast<int32_t>(f.format));
        ASSERT_TRUE(run.read_and_copy());
        EXPECT_EQ(run.shell_count(), 4);
        EXPECT_EQ(run.points().size(), 9u);
    }
}

}  // namespace
}  // namespace hf::part
