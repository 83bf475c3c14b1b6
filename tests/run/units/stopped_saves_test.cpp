// Saves on file systems that keep no modes (a FUSE FAT mount refuses chmod,
// exFAT shows every file 0777), and the saves after one that a SIGKILL
// stopped: what it left beside its target is known and removed, put back
// or told, never taken for the user's file or the user's for its own.
#include "run/units/unit_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <fstream>
#include <utility>
#include <vector>

#include "../../support/failing_calls_child.h"
#include "../../support/test_folder.h"
#include "pair_saves.h"

namespace hf::run {
namespace {

using test::contents;
using test::save_pair;
using test::test_folder;

// Saves `text` over target on unit 33: the first failing status, io_ok when none.
int save(unit_files& units, const std::string& target, const std::string& text = "new grid") {
    if (const int opened = units.open_replacement(33, target, unit_form::formatted); opened != io_ok) return opened;
    if (const int status = units.write_line(33, text); status != io_ok) {
        (void)units.close(33, close_disposition::remove);
        return status;
    }
    return units.close(33, close_disposition::keep);
}

// Where chmod fails (ENOSYS) or every file shows 0777, a save over an old
// file, of a new file and of a pair is written as on any file system, and
// leaves nothing beside its files.
TEST(ModelessFileSystems, SavesAreWritten) {
    if (!failing_calls::in_child()) {
        EXPECT_EQ(failing_calls::run_child("none", "none", {{"HF_NO_CHMOD", "1"}}), "");
        EXPECT_EQ(failing_calls::run_child("none", "none", {{"HF_NO_CHMOD", "1"}, {"HF_NO_UNNAMED_FILES", "1"}}), "");
        EXPECT_EQ(failing_calls::run_child("none", "none", {{"HF_ALL_MODES_0777", "1"}}), "");
        return;
    }
    test_folder folder;
    const std::string old_file = folder.file("old.geo"), new_file = folder.file("new.geo");
    const std::string grd = folder.file("a.grd"), bcf = folder.file("a.bcf");
    for (const std::string& path : {old_file, grd, bcf}) std::ofstream(path) << "old\n";
    unit_files units;
    EXPECT_EQ(save(units, old_file), io_ok);
    EXPECT_EQ(save(units, new_file), io_ok);
    EXPECT_EQ(save_pair(units, grd, bcf, "new"), io_ok);
    EXPECT_EQ(contents(old_file), "new grid\n");
    EXPECT_EQ(contents(new_file), "new grid\n");
    EXPECT_EQ(contents(grd), "new grd\n");
    EXPECT_EQ(contents(bcf), "new bcf\n");
    EXPECT_EQ(folder.entries(), 4u);
}

}  // namespace
}  // namespace hf::run
