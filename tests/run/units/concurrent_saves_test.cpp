// Saves beside other saves: the hidden files a stopped save left are
// removed only when they can be nothing else (the user's, mode 0600, one
// link, no living save's lock) and only once the save goes ahead; a save
// keeps its new file locked until the rename is done; two copies into one
// file written in place take turns.
#include "run/units/unit_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// Saves "new grid" (and `lines` lines more) over target on unit 33: the
// first failing status, io_ok when none.
int save(unit_files& units, const std::string& target, int lines = 1) {
    if (const int opened = units.open_replacement(33, target, unit_form::formatted); opened != io_ok) return opened;
    for (int k = 0; k < lines; ++k) {
        if (const int status = units.write_line(33, "new grid"); status != io_ok) {
            (void)units.close(33, close_disposition::remove);
            return status;
        }
    }
    return units.close(33, close_disposition::keep);
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A file of the hidden name beside grid.geo: removed only where a stopped
// save of this user could have left it, and then told.
TEST(HiddenFilesLeft, OnlyAStoppedSavesFileIsRemoved) {
    struct left_case {
        const char* what;
        mode_t mode;
        bool second_name, locked, other_user, removed;
    };
    const left_case cases[] = {
        {"a stopped save's new file", 0600, false, false, false, true},
        {"the user's notes of that name", 0644, false, false, false, false},
        {"a second name of another file", 0600, true, false, false, false},
        {"a living save's file (locked)", 0600, false, true, false, false},
        {"another user's file", 0600, false, false, true, false},
    };
    for (const left_case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.other_user && ::geteuid() != 0) continue;  // no other user to own it
        test_folder folder;
        const std::string target = folder.file("grid.geo"), left = folder.file(".grid.geo.hf0123abcd");
        std::ofstream(target) << "old grid\n";
        std::ofstream(left) << "notes\n";
        ASSERT_EQ(::chmod(left.c_str(), c.mode), 0);
        if (c.second_name) {
            ASSERT_EQ(::link(left.c_str(), folder.file("notes").c_str()), 0);
        }
        if (c.other_user) {
            ASSERT_EQ(::chown(left.c_str(), 65534, 65534), 0);
        }
        const int lock = c.locked ? ::open(left.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (c.locked) {
            ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        }
        unit_files units;
        std::vector<std::string> told;
        units.set_notice([&told](std::string_view line) { told.emplace_back(line); });
        EXPECT_EQ(save(units, target), io_ok);
        if (lock >= 0) ::close(lock);
        EXPECT_EQ(contents(target), "new grid\n");
        EXPECT_EQ(std::filesystem::exists(left), !c.removed);
        const std::vector<std::string> expected =
            c.removed ? std::vector<std::string>{" removed " + left + ", left by a stopped save of " + target}
                      : std::vector<std::string>{};
        EXPECT_EQ(told, expected);
    }
}

// While a save's new file has a hidden name it is 0600 (known as left when
// the save is stopped); at the rename it takes the old file's mode, or for
// a new file the mode less the umask.
TEST(HiddenFilesLeft, TheNewFileTakesItsModeAtTheRename) {
    test_folder folder;
    const std::string old_file = folder.file("old.geo"), new_file = folder.file("new.geo");
    std::ofstream(old_file) << "old grid\n";
    ASSERT_EQ(::chmod(old_file.c_str(), 0640), 0);
    const mode_t mask = ::umask(022);
    unit_files units;
    EXPECT_EQ(save(units, old_file), io_ok);
    EXPECT_EQ(save(units, new_file), io_ok);
    ::umask(mask);
    EXPECT_EQ(mode_of(old_file), 0640u);
    EXPECT_EQ(mode_of(new_file), 0644u);
}

// Another save's removal of left files at the moment of the rename (raised
// there by the failing-calls library): the new file is still locked, so it
// stays and the rename is done. The old file's mode is 0600, so that only
// the lock tells the new file from one left behind.
std::string moment_target;
std::size_t removed_in_the_moment = 0;
void remove_left_files_now(int) { removed_in_the_moment = remove_left_hidden_files(moment_target).size(); }

TEST(HiddenFilesLeft, TheLockIsHeldUntilTheRename) {
    if (!failing_calls::in_child()) {
        const std::string usr1 = std::to_string(SIGUSR1);
        // The new file unnamed until the close, and one named from the start.
        EXPECT_EQ(failing_calls::run_child("none", "none",
                                           {{"HF_RAISE_CALL", "before_rename"},
                                            {"HF_RAISE_NAME", "grid.geo"},
                                            {"HF_RAISE_SIGNAL", usr1.c_str()}}),
                  "");
        EXPECT_EQ(failing_calls::run_child("none", "none",
                                           {{"HF_RAISE_CALL", "before_rename"},
                                            {"HF_RAISE_NAME", "grid.geo"},
                                            {"HF_RAISE_SIGNAL", usr1.c_str()},
                                            {"HF_NO_UNNAMED_FILES", "1"}}),
                  "");
        return;
    }
    test_folder folder;
    moment_target = folder.file("grid.geo");
    std::ofstream(moment_target) << "old grid\n";
    ASSERT_EQ(::chmod(moment_target.c_str(), 0600), 0);
    ASSERT_NE(std::signal(SIGUSR1, remove_left_files_now), SIG_ERR);
    unit_files units;
    EXPECT_EQ(save(units, moment_target), io_ok);
    EXPECT_EQ(removed_in_the_moment, 0u);
    EXPECT_EQ(contents(moment_target), "new grid\n");
    EXPECT_EQ(mode_of(moment_target), 0600u);
}

// A file of two names written in place while another save holds it locked
// for its copy: the save says that it waits, the file is untouched until
// the lock goes (here released as the wait is told), then it is whole new.
TEST(InPlaceCopyLock, ASecondCopyWaitsForTheFirst) {
    test_folder folder;
    const std::string target = folder.file("grid.geo");
    std::ofstream(target) << "old grid\n";
    ASSERT_EQ(::link(target.c_str(), folder.file("grid.second").c_str()), 0);
    int lock = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    unit_files units;
    std::vector<std::string> told;
    std::string content_at_wait;
    units.set_notice([&](std::string_view line) {
        told.emplace_back(line);
        content_at_wait = contents(target);
        ::close(std::exchange(lock, -1));
    });
    EXPECT_EQ(save(units, target, 3), io_ok);
    if (lock >= 0) ::close(lock);
    EXPECT_EQ(told, std::vector<std::string>{" waiting for another save of " + target + " to end"});
    EXPECT_EQ(content_at_wait, "old grid\n");
    EXPECT_EQ(contents(folder.file("grid.second")), "new grid\nnew grid\nnew grid\n");
}

// A pair is one save: while another save holds it (here the test, by the
// lock a save of it takes on its .grd's file), a second waits and says so,
// naming the file, both halves old until the first is done; then it puts
// both in. A lock on anything else (the folder, another pair's file of the
// folder) is no save of this pair's: the save goes ahead untold.
TEST(PairLocks, ASaveOfAPairWaitsOnlyForSavesOfItsOwnFiles) {
    struct held_case {
        const char* what;
        const char* locked;  // the file of the folder the test holds locked ("": the folder)
        bool waits;
    };
    const held_case cases[] = {
        {"its .grd", "a.grd", true},
        {"its .bcf", "a.bcf", true},
        {"the folder", "", false},
        {"another pair's file", "b.grd", false},
    };
    for (const held_case& c : cases) {
        SCOPED_TRACE(c.what);
        test_folder folder;
        const std::string grd = folder.file("a.grd"), bcf = folder.file("a.bcf");
        for (const std::string& path : {grd, bcf, folder.file("b.grd"), folder.file("b.bcf")}) {
            std::ofstream(path) << "old " << path.substr(path.size() - 3) << "\n";
        }
        const std::string locked = *c.locked ? folder.file(c.locked) : folder.file("");
        int lock = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        unit_files units;
        std::vector<std::string> told;
        std::string at_wait;
        units.set_notice([&](std::string_view line) {
            told.emplace_back(line);
            at_wait = contents(grd) + contents(bcf);
            ::close(std::exchange(lock, -1));
        });
        EXPECT_EQ(save_pair(units, grd, bcf, "new"), io_ok);
        if (lock >= 0) ::close(lock);
        const std::vector<std::string> expected =
            c.waits ? std::vector<std::string>{" waiting for another save of " + locked + " to end"}
                    : std::vector<std::string>{};
        EXPECT_EQ(told, expected);
        if (c.waits) {
            EXPECT_EQ(at_wait, "old grd\nold bcf\n");
        }
        EXPECT_EQ(contents(grd) + contents(bcf), "new grd\nnew bcf\n");
    }
}

// A file system that takes no flock (ENOLCK, as an NFS mount without its
// lock service): the pair is saved, and the half that could not be locked
// is told, so that no save of two runs at once is mixed untold.
TEST(PairLocks, AHalfThatCannotBeLockedIsTold) {
    if (!failing_calls::in_child()) {
        const std::string no_locks = std::to_string(ENOLCK);
        EXPECT_EQ(failing_calls::run_child("flock", "/a.bcf", {{"HF_FAIL_ERRNO", no_locks.c_str()}}), "");
        return;
    }
    test_folder folder;
    const std::string grd = folder.file("a.grd"), bcf = folder.file("a.bcf");
    std::ofstream(grd) << "old grd\n";
    std::ofstream(bcf) << "old bcf\n";
    unit_files units;
    std::vector<std::string> told;
    units.set_notice([&told](std::string_view line) { told.emplace_back(line); });
    EXPECT_EQ(save_pair(units, grd, bcf, "new"), io_ok);
    EXPECT_EQ(told, (std::vector<std::string>{" the pair of " + bcf + " could not be locked against another save",
                                              "   No locks available"}));
    EXPECT_EQ(contents(grd) + contents(bcf), "new grd\nnew bcf\n");
}

// The pair's locks are held from before its first rename until after its
// last: at the first rename (the library raises SIGURG once a.grd is
// renamed over) a.bcf, still old, is locked against another save of it.
volatile sig_atomic_t bcf_locked_at_rename = -1;
void probe_bcf_lock(int) {
    const char* path = std::getenv("HF_TEST_BCF");
    const int probe = ::open(path, O_RDONLY | O_CLOEXEC);
    bcf_locked_at_rename = probe >= 0 && ::flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (probe >= 0) ::close(probe);
}

TEST(PairLocks, TheLocksAreHeldThroughTheRenames) {
    if (!failing_calls::in_child()) {
        test_folder folder;
        const std::string bcf = folder.file("a.bcf");
        for (const char* system : {"HF_NONE", "HF_NO_RENAME_EXCHANGE"}) {
            SCOPED_TRACE(system);
            EXPECT_EQ(failing_calls::run_child("none", "none",
                                               {{"HF_RAISE_CALL", "rename"}, {"HF_RAISE_NAME", "/a.grd"},
                                                {"HF_RAISE_SIGNAL", "23"}, {"HF_TEST_BCF", bcf.c_str()}, {system, "1"}}),
                      "");
        }
        return;
    }
    const std::string bcf = std::getenv("HF_TEST_BCF");
    const std::string grd = bcf.substr(0, bcf.size() - 3) + "grd";
    std::ofstream(grd) << "old grd\n";
    std::ofstream(bcf) << "old bcf\n";
    struct sigaction probe {};
    probe.sa_handler = probe_bcf_lock;
    ASSERT_EQ(::sigaction(SIGURG, &probe, nullptr), 0);
    unit_files units;
    EXPECT_EQ(save_pair(units, grd, bcf, "new"), io_ok);
    EXPECT_EQ(bcf_locked_at_rename, 1);
    EXPECT_EQ(contents(grd) + contents(bcf), "new grd\nnew bcf\n");
}

// Pairs whose halves are cross-linked (a.grd is b.bcf, a.bcf is b.grd, so
// both are written in place) lock their files in one order, the lower
// device and inode first: a save that waits for the higher (held here by
// the test) already holds the lower, so that two such saves never wait on
// each other. Each pair in turn, whichever half is the lower.
TEST(PairLocks, CrossLinkedPairsLockTheirFilesInOneOrder) {
    test_folder folder;
    const std::string x = folder.file("a.grd"), y = folder.file("a.bcf");
    std::ofstream(x) << "old x\n";
    std::ofstream(y) << "old y\n";
    ASSERT_EQ(::link(x.c_str(), folder.file("b.bcf").c_str()), 0);
    ASSERT_EQ(::link(y.c_str(), folder.file("b.grd").c_str()), 0);
    struct stat sx {}, sy {};
    ASSERT_EQ(::stat(x.c_str(), &sx), 0);
    ASSERT_EQ(::stat(y.c_str(), &sy), 0);
    const bool x_lower = sx.st_ino < sy.st_ino;
    const std::string lower = x_lower ? x : y, higher = x_lower ? y : x;
    for (const char* pair : {"a", "b"}) {
        SCOPED_TRACE(pair);
        int lock = ::open(higher.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        unit_files units;
        bool lower_held_at_wait = false;
        units.set_notice([&](std::string_view) {
            const int probe = ::open(lower.c_str(), O_RDONLY | O_CLOEXEC);
            lower_held_at_wait = ::flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(probe);
            ::close(std::exchange(lock, -1));
        });
        const std::string p(pair);
        EXPECT_EQ(save_pair(units, folder.file(p + ".grd"), folder.file(p + ".bcf"), p), io_ok);
        if (lock >= 0) ::close(lock);
        EXPECT_TRUE(lower_held_at_wait);
        EXPECT_EQ(contents(folder.file(p + ".grd")) + contents(folder.file(p + ".bcf")), p + " grd\n" + p + " bcf\n");
    }
}

}  // namespace
}  // namespace hf::run
