// The merge-phase loop: the keywords that leave the phase.
#include "merge/merge_loop.h"

#include <gtest/gtest.h>

#include <memory>

#include "../run/input/command_text_fixture.h"

namespace hf::merge {
namespace {

TEST(MergeLoop, LeavesOnWriteControlAndPartKeywordsAndEndsOnEnd) {
    struct row {
        const char* text;
        int back_to_control;
        bool run_ended;
    };
    const row rows[] = {{"write\n", 1, false}, {"control\n", 1, false}, {"block\n", 1, false}, {"end\n", 0, true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        auto rc = std::make_unique<run::run_context>();
        run::testing_support::temp_text_file file(r.text);
        ASSERT_EQ(rc->io.units.open_named(12, file.path(), run::open_status::old_file, "case.hf"), run::io_ok);
        rc->io.input_unit = 12;
        int restart = 0;
        int back = 0;
        std::string pending;
        run::testing_support::captured_output out;
        merge_phase(*rc, restart, back, pending);
        EXPECT_EQ(back, r.back_to_control);
        EXPECT_EQ(rc->io.run_ended, r.run_ended);
    }
}

}  // namespace
}  // namespace hf::merge
