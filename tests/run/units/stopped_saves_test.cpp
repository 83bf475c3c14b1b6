// Saves on file systems that keep no modes (a FUSE FAT mount refuses chmod,
// exFAT shows every file 0777), and the saves after one that a SIGKILL
// stopped: what it left beside its target is known and removed, put back
// or told, never taken for the user's file or the user's for its own.
#include "run/units/unit_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../../support/failing_calls_child.h"
#include "run/units/pending_files.h"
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

// Where every file shows 0777, a hidden file of the leftover pattern that
// no mark tells for a save's own (the user's notes) is kept and told, with
// what to do; the user's file of another mode where modes hold is kept
// untold.
TEST(ModelessFileSystems, AHiddenFileNothingTellsIsKeptAndTold) {
    if (!failing_calls::in_child()) {
        EXPECT_EQ(failing_calls::run_child("none", "none", {{"HF_ALL_MODES_0777", "1"}}), "");
        EXPECT_EQ(failing_calls::run_child("none", "none", {{"HF_NO_CHMOD", "1"}, {"HF_NO_UNNAMED_FILES", "1"}}), "");
        return;
    }
    test_folder folder;
    const std::string target = folder.file("g.geo"), left = folder.file(".g.geo.hf0123abcd");
    std::ofstream(target) << "old\n";
    std::ofstream(left) << "notes\n";
    unit_files units;
    std::vector<std::string> told;
    units.set_notice([&told](std::string_view line) { told.emplace_back(line); });
    EXPECT_EQ(save(units, target), io_ok);
    EXPECT_EQ(contents(left), "notes\n");
    const bool modeless = std::getenv("HF_ALL_MODES_0777") != nullptr;
    const std::vector<std::string> expected =
        modeless ? std::vector<std::string>{" kept " + left + ": a stopped save of " + target + " may have left it",
                                            "   this file system keeps no file modes to tell; remove it if it is not yours"}
                 : std::vector<std::string>{};
    EXPECT_EQ(told, expected);
}

// Where every file shows 0777, a file a save made under a hidden name and
// left at once (killed before it was written) is known by its making mark,
// of the target's folder and name, and removed; the same digits made for
// another name or another folder, or past the marks a save tries, tell
// nothing, and the file is kept and told.
TEST(ModelessFileSystems, AFileMarkedAtItsMakingIsRemoved) {
    if (!failing_calls::in_child()) {
        EXPECT_EQ(failing_calls::run_child("none", "none", {{"HF_ALL_MODES_0777", "1"}}), "");
        return;
    }
    struct making_case {
        const char* what;
        const char* base;  // the name the mark is made of
        bool other_folder;
        int k;
        bool removed;
    };
    const making_case cases[] = {
        {"the first mark", "g.geo", false, 0, true},
        {"the last mark", "g.geo", false, making_marks - 1, true},
        {"past the marks tried", "g.geo", false, making_marks, false},
        {"another name's mark", "h.geo", false, 0, false},
        {"another folder's mark", "g.geo", true, 0, false},
    };
    for (const making_case& c : cases) {
        SCOPED_TRACE(c.what);
        test_folder folder, other;
        const std::string target = folder.file("g.geo");
        std::ofstream(target) << "old\n";
        struct stat st {};
        ASSERT_EQ(::stat((c.other_folder ? other : folder).file("").c_str(), &st), 0);
        const file_identity id{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
        const std::string left = hidden_names_of(target).path(making_mark(id, c.base, c.k));
        std::ofstream{left};
        unit_files units;
        std::vector<std::string> told;
        units.set_notice([&told](std::string_view line) { told.emplace_back(line); });
        EXPECT_EQ(save(units, target), io_ok);
        EXPECT_EQ(::access(left.c_str(), F_OK) != 0, c.removed);
        const std::vector<std::string> expected =
            c.removed ? std::vector<std::string>{" removed " + left + ", left by a stopped save of " + target}
                      : std::vector<std::string>{" kept " + left + ": a stopped save of " + target + " may have left it",
                                                 "   this file system keeps no file modes to tell; remove it if it is not yours"};
        EXPECT_EQ(told, expected);
    }
}

// A pair's save killed (SIGKILL, raised by the failing-calls library) at a
// step between its renames, on a file system as named, then the next save
// of the pair on the same one: what the kill left is settled and told, the
// pair is the next save's whole and written by rename (one link), and only
// what cannot be told from the user's files stays, told.
struct stop_case {
    const char* what;
    const char* file_system[2];  // the library's switches for both runs ("HF_NONE": none)
    const char* call;            // the step: once the rename is done, or at its start
    const char* name;
    const char* told;  // what the next save says, in part
    std::size_t files_after;
};
const stop_case stop_cases[] = {
    {"hard links, before the rename over the .grd", {"HF_NO_RENAME_EXCHANGE", "HF_NONE"}, "before_rename", "/a.grd",
     ", a second name of ", 2},
    {"hard links, after the rename over the .grd", {"HF_NO_RENAME_EXCHANGE", "HF_NONE"}, "rename", "/a.grd",
     ", left by a stopped save of ", 2},
    {"no hard links, the old .grd renamed aside", {"HF_NO_RENAME_EXCHANGE", "HF_NO_HARD_LINKS"}, "rename", "/.a.grd.hf",
     " back from ", 2},
    {"every file 0777, the names swapped", {"HF_ALL_MODES_0777", "HF_NONE"}, "rename", "/a.grd",
     ", left by a stopped save of ", 2},
    {"every file 0777, new files named when made", {"HF_ALL_MODES_0777", "HF_NO_UNNAMED_FILES"}, "before_rename",
     "/a.grd", ", left by a stopped save of ", 2},
};

TEST(StoppedSaves, WhatAKilledPairLeftIsSettledByTheNextSave) {
    if (const char* step = std::getenv("HF_TEST_STEP"); step != nullptr && failing_calls::in_child()) {
        const std::string folder = std::getenv("HF_TEST_FOLDER");
        const std::string grd = folder + "/a.grd", bcf = folder + "/a.bcf";
        unit_files units;
        if (std::string(step) == "stop") {
            (void)save_pair(units, grd, bcf, "stopped");
            ADD_FAILURE() << "the save was not stopped";
            return;
        }
        std::vector<std::string> told;
        units.set_notice([&told](std::string_view line) { told.emplace_back(line); });
        EXPECT_EQ(save_pair(units, grd, bcf, "next"), io_ok);
        std::string all;
        for (const std::string& line : told) all += line + "\n";
        EXPECT_NE(all.find(std::getenv("HF_TEST_TOLD")), std::string::npos) << all;
        return;
    }
    for (const stop_case& c : stop_cases) {
        SCOPED_TRACE(c.what);
        test_folder folder;
        const std::string grd = folder.file("a.grd"), bcf = folder.file("a.bcf");
        std::ofstream(grd) << "old grd\n";
        std::ofstream(bcf) << "old bcf\n";
        const std::string stopped = failing_calls::run_child(
            "none", "none",
            {{"HF_TEST_STEP", "stop"}, {"HF_TEST_FOLDER", folder.file("").c_str()}, {c.file_system[0], "1"},
             {c.file_system[1], "1"}, {"HF_RAISE_CALL", c.call}, {"HF_RAISE_NAME", c.name}, {"HF_RAISE_SIGNAL", "9"}});
        EXPECT_NE(stopped.find("(child ended with wait status 9)"), std::string::npos) << stopped;
        EXPECT_EQ(failing_calls::run_child("none", "none",
                                           {{"HF_TEST_STEP", "next"}, {"HF_TEST_FOLDER", folder.file("").c_str()},
                                            {c.file_system[0], "1"}, {c.file_system[1], "1"}, {"HF_TEST_TOLD", c.told}}),
                  "");
        EXPECT_EQ(contents(grd) + contents(bcf), "next grd\nnext bcf\n");
        struct stat st {};
        EXPECT_EQ(::stat(grd.c_str(), &st) == 0 ? st.st_nlink : 0u, 1u);
        EXPECT_EQ(folder.entries(), c.files_after);
    }
}

}  // namespace
}  // namespace hf::run
