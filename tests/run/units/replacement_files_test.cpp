// Replacements: a save's new file put in place of its target only when
// whole, or written where the target stands where a rename would change it
// otherwise than in content.
#include "run/units/unit_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../../support/failing_calls_child.h"

namespace hf::run {
namespace {

// A private folder, so that a test sees every file a replacement leaves.
class scratch_folder {
public:
    scratch_folder() {
        std::string name = (std::filesystem::temp_directory_path() / "hf_units_XXXXXX").string();
        path_ = ::mkdtemp(name.data()) != nullptr ? name : std::string();
    }
    ~scratch_folder() {
        std::error_code e;
        std::filesystem::remove_all(path_, e);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                                      std::filesystem::directory_iterator()));
    }

private:
    std::string path_;
};

// Whether the folder makes unnamed files that can be linked later.
bool makes_unnamed_files(const std::string& folder) {
#if defined(O_TMPFILE)
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) return false;
    const bool linkable = ::access(("/proc/self/fd/" + std::to_string(fd)).c_str(), F_OK) == 0;
    ::close(fd);
    return linkable;
#else
    (void)folder;
    return false;
#endif
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(UnitFiles, AReplacementTakesThePlaceOfItsFileOnlyWhenComplete) {
    scratch_folder folder;
    const std::string target = folder.file("surface.node");
    std::ofstream(target) << "old\n";
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string link = folder.file("link.node");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    unit_files units;
    for (const close_disposition how : {close_disposition::keep, close_disposition::remove}) {
        SCOPED_TRACE(how == close_disposition::keep ? "kept" : "removed");
        ASSERT_EQ(units.open_replacement(33, link, unit_form::formatted), io_ok);
        ASSERT_EQ(units.write_line(33, "new"), io_ok);
        ASSERT_EQ(units.flush(33), io_ok);
        EXPECT_EQ(contents(target), "old\n");  // untouched while it is written
        // The new file has no name while it is written where the folder
        // makes unnamed files, else a hidden one.
        EXPECT_EQ(folder.entries(), makes_unnamed_files(folder.path()) ? 2u : 3u);
        EXPECT_EQ(units.close(33, how), io_ok);
        EXPECT_EQ(folder.entries(), 2u);
        EXPECT_TRUE(std::filesystem::is_symlink(link));  // the file it names was replaced
        EXPECT_EQ(contents(target), how == close_disposition::keep ? "new\n" : "old\n");
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        std::ofstream(target) << "old\n";
    }
    // A new file, and one left open when the units close: never in place.
    ASSERT_EQ(units.open_replacement(33, folder.file("new.node"), unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(33, "x"), io_ok);
    EXPECT_EQ(units.close(33, close_disposition::by_kind), io_ok);
    EXPECT_EQ(contents(folder.file("new.node")), "x\n");
    ASSERT_EQ(units.open_replacement(34, target, unit_form::unformatted), io_ok);
    const std::byte bytes[2] = {std::byte{1}, std::byte{2}};
    ASSERT_EQ(units.write_bytes(34, bytes), io_ok);
    units.close_all();
    EXPECT_EQ(contents(target), "old\n");
    EXPECT_EQ(folder.entries(), 3u);
    EXPECT_EQ(units.open_replacement(33, "/tmp", unit_form::formatted), EISDIR);
}

TEST(UnitFiles, AReplacementNeverWritesOverAFileTheRunReads) {
    scratch_folder folder;
    const std::string model = folder.file("model.hf");
    std::ofstream(model) << "dc 1\n";
    const std::string link = folder.file("link.hf");
    ASSERT_EQ(::symlink(model.c_str(), link.c_str()), 0);
    unit_files units;
    ASSERT_EQ(units.open_input(12, model), io_ok);
    for (const std::string& name : {model, link, folder.file("./model.hf")}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(units.is_read_by_run(name));
        EXPECT_EQ(units.open_replacement(33, name, unit_form::formatted), io_file_in_use);
        EXPECT_FALSE(units.is_open(33));
    }
    // The file of the model read stays the run's after its unit is closed.
    units.hold_as_read(12);
    ASSERT_EQ(units.close(12), io_ok);
    EXPECT_EQ(units.open_replacement(33, model, unit_form::formatted), io_file_in_use);
    units.release_held_inputs();
    ASSERT_EQ(units.open_replacement(33, model, unit_form::formatted), io_ok);
    EXPECT_EQ(units.close(33, close_disposition::remove), io_ok);
    EXPECT_EQ(contents(model), "dc 1\n");
    EXPECT_EQ(folder.entries(), 2u);
}

TEST(UnitFiles, AFileReadStaysTheRunsAfterItsUnitCloses) {
    scratch_folder folder;
    const std::string include = folder.file("inc.hf");
    const std::string data = folder.file("plate.stl");
    const std::string copy = folder.file("copy.hf");
    std::ofstream(include) << "dc 1\n";
    std::ofstream(data) << "solid plate\n";
    std::ofstream(copy) << "dc 1\n";
    const std::string linked = folder.file("linked.stl");
    ASSERT_EQ(::link(data.c_str(), linked.c_str()), 0);
    unit_files units;
    for (const std::string& name : {include, data}) {
        ASSERT_EQ(units.open_input(40, name), io_ok);
        ASSERT_EQ(units.close(40), io_ok);
    }
    // A temporary copy is gone once read: nothing of it is kept.
    ASSERT_EQ(units.open_input(41, copy, "copy", /*delete_on_close=*/true), io_ok);
    ASSERT_EQ(units.close(41), io_ok);
    std::ofstream(copy) << "dc 1\n";
    for (const std::string& name : {include, data, linked, folder.file("./inc.hf")}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(units.is_read_by_run(name));
        EXPECT_EQ(units.open_replacement(33, name, unit_form::formatted), io_file_in_use);
        EXPECT_FALSE(units.is_open(33));
    }
    EXPECT_FALSE(units.is_read_by_run(copy));
    EXPECT_EQ(contents(include), "dc 1\n");
    EXPECT_EQ(contents(data), "solid plate\n");
    // The end of the run forgets them.
    units.release_held_inputs();
    ASSERT_EQ(units.open_replacement(33, include, unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(33, "new"), io_ok);
    EXPECT_EQ(units.close(33, close_disposition::keep), io_ok);
    EXPECT_EQ(contents(include), "new\n");
}

// The user of a test run that may take no other user's files: root drops
// to nobody in a child, where a refusal is what an ordinary user meets.
constexpr uid_t ordinary_uid = 65534;
constexpr gid_t ordinary_gid = 65534;

bool become_ordinary_user() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(ordinary_gid, ordinary_gid, ordinary_gid) == 0 &&
           ::setresuid(ordinary_uid, ordinary_uid, ordinary_uid) == 0;
}

TEST(UnitFiles, AReplacementRefusesAFileTheUserMayNotWrite) {
    scratch_folder folder;
    const std::string own = folder.file("own.geo"), others = folder.file("others.geo");
    const std::string open_file = folder.file("open.geo");
    std::ofstream(own) << "old\n";
    std::ofstream(open_file) << "old\n";
    ASSERT_EQ(::chmod(own.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(open_file.c_str(), 0644), 0);
    const bool root = ::geteuid() == 0;
    const std::string place = own.substr(0, own.rfind('/'));
    if (root) {
        // The folder and two files become the ordinary user's; the third
        // stays root's, protected from the ordinary user.
        std::ofstream(others) << "old\n";
        ASSERT_EQ(::chmod(others.c_str(), 0444), 0);
        for (const std::string& name : {place, own, open_file}) {
            ASSERT_EQ(::chown(name.c_str(), ordinary_uid, ordinary_gid), 0) << name;
        }
    }
    const std::size_t before = folder.entries();
    const pid_t child = ::fork();
    if (child == 0) {
        if (!become_ordinary_user()) ::_exit(10);
        if (::access(place.c_str(), W_OK | X_OK) != 0) ::_exit(13);
        unit_files units;
        int code = 0;
        for (const std::string& name : root ? std::vector<std::string>{own, others} : std::vector<std::string>{own}) {
            errno = 0;
            if (units.open_replacement(33, name, unit_form::formatted) != EACCES || units.is_open(33)) code = 11;
        }
        // A file the user may write is replaced as before.
        if (units.open_replacement(33, open_file, unit_form::formatted) != io_ok ||
            units.write_line(33, "new") != io_ok || units.close(33, close_disposition::keep) != io_ok) {
            code = 12;
        }
        ::_exit(code);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no ordinary user, 11: not refused, 12: not replaced, 13: the folder out of reach";
    EXPECT_EQ(contents(own), "old\n");
    if (root) {
        EXPECT_EQ(contents(others), "old\n");
    }
    EXPECT_EQ(contents(open_file), "new\n");
    EXPECT_EQ(folder.entries(), before);  // nothing hidden left beside them
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// Where a new file renamed over the old would change it otherwise than in
// its content (a second name, a folder that takes no new file, an owner or a
// group the user may not give a new file, also in a sticky folder), the file
// is written where it stands: the same inode, cut where the writing ended,
// and untouched by a write left unfinished.
// Elsewhere a whole new file takes the old one's owner, group and mode.
struct kept_file_case {
    const char* what;
    const char* name;   // in the test's folder
    bool in_place;
    uid_t owner;        // as made by root (an ordinary user makes only his own)
    gid_t group;
    mode_t mode;
    bool root_only;     // needs another user's file
};
constexpr gid_t other_gid = 100;  // a group the ordinary user is not in
const kept_file_case kept_file_cases[] = {
    {"the user's own file", "own.geo", false, ordinary_uid, ordinary_gid, 0640, false},
    {"a file of two names", "linked.geo", true, ordinary_uid, ordinary_gid, 0644, false},
    {"a folder that takes no new file", "shut/f.geo", true, ordinary_uid, ordinary_gid, 0666, false},
    {"a group the user is not in", "group.geo", true, ordinary_uid, other_gid, 0664, true},
    {"another user's file", "root.geo", true, 0, 0, 0666, true},
    {"another user's file in a sticky folder", "sticky/root.geo", true, 0, 0, 0666, true},
};

TEST(UnitFiles, AReplacementKeepsWhatTheRenameWouldChange) {
    scratch_folder folder;
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::mkdir(folder.file("shut").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.file("sticky").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.file("sticky").c_str(), 01777), 0);
    std::vector<const kept_file_case*> rows;
    std::vector<struct stat> before;
    for (const kept_file_case& c : kept_file_cases) {
        if (c.root_only && !root) continue;
        const std::string name = folder.file(c.name);
        std::ofstream(name) << "old and longer\n";
        if (root) {
            ASSERT_EQ(::chown(name.c_str(), c.owner, c.group), 0) << c.what;
        }
        ASSERT_EQ(::chmod(name.c_str(), c.mode), 0) << c.what;
        struct stat st {};
        ASSERT_EQ(::stat(name.c_str(), &st), 0);
        rows.push_back(&c);
        before.push_back(st);
    }
    ASSERT_EQ(::link(folder.file("linked.geo").c_str(), folder.file("second-name.geo").c_str()), 0);
    if (root) {
        for (const char* name : {"", "shut"}) {
            ASSERT_EQ(::chown(folder.file(name).c_str(), ordinary_uid, ordinary_gid), 0) << name;
        }
    }
    ASSERT_EQ(::chmod(folder.file("shut").c_str(), 0555), 0);
    const std::size_t entries = folder.entries();
    const pid_t child = ::fork();
    if (child == 0) {
        if (!become_ordinary_user()) ::_exit(255);
        int failed = 0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            unit_files units;
            const std::string name = folder.file(rows[k]->name);
            // Written whole, then once more unfinished: that one never reaches the file.
            if (units.open_replacement(33, name, unit_form::formatted) != io_ok ||
                units.write_line(33, "new") != io_ok || units.close(33, close_disposition::keep) != io_ok ||
                units.open_replacement(33, name, unit_form::formatted) != io_ok ||
                units.write_line(33, "unfinished") != io_ok || units.close(33, close_disposition::remove) != io_ok) {
                failed |= 1 << k;
            }
        }
        ::_exit(failed);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 255) << "no ordinary user";
    ASSERT_EQ(::chmod(folder.file("shut").c_str(), 0755), 0);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const kept_file_case& c = *rows[k];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WEXITSTATUS(status) >> k & 1, 0) << "not written";
        EXPECT_EQ(contents(folder.file(c.name)), "new\n");
        struct stat st {};
        ASSERT_EQ(::stat(folder.file(c.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_ino == before[k].st_ino, c.in_place);
        EXPECT_EQ(st.st_uid, before[k].st_uid);
        EXPECT_EQ(st.st_gid, before[k].st_gid);
        EXPECT_EQ(st.st_mode & 07777, before[k].st_mode & 07777);
    }
    EXPECT_EQ(contents(folder.file("second-name.geo")), "new\n");
    EXPECT_EQ(folder.entries(), entries);  // nothing hidden left beside them
}

// A replacement by root keeps another user's owner and group; an ordinary
// user's keeps a group of his own other than his first.
TEST(UnitFiles, AWholeNewFileTakesTheOwnerAndGroupOfTheOld) {
    scratch_folder folder;
    const std::string target = folder.file("grid.geo");
    std::ofstream(target) << "old\n";
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    if (owner == 0) {
        owner = ordinary_uid;
        group = other_gid;
    } else {
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        const int found = ::getgroups(static_cast<int>(groups.size()), groups.data());
        groups.resize(static_cast<std::size_t>(std::max(found, 0)));
        for (const gid_t g : groups) {
            if (g != group) {
                group = g;
                break;
            }
        }
    }
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(target.c_str(), 02660), 0);
    struct stat old {};
    ASSERT_EQ(::stat(target.c_str(), &old), 0);
    unit_files units;
    ASSERT_EQ(units.open_replacement(33, target, unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(33, "new"), io_ok);
    ASSERT_EQ(units.close(33, close_disposition::keep), io_ok);
    EXPECT_EQ(contents(target), "new\n");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_NE(st.st_ino, old.st_ino);  // a whole new file
    EXPECT_EQ(st.st_uid, old.st_uid);
    EXPECT_EQ(st.st_gid, old.st_gid);
    EXPECT_EQ(st.st_mode & 07777, old.st_mode & 07777);
    EXPECT_EQ(folder.entries(), 1u);
}

// Names up to the longest a folder takes: the hidden name cuts NAME, never
// inside a UTF-8 character.
TEST(UnitFiles, AReplacementOfTheLongestNamesIsWritten) {
    scratch_folder folder;
    const std::string e_acute = "\xc3\xa9";
    std::string accented;
    for (int k = 0; k < 125; ++k) accented += e_acute;
    for (const std::string& base : {std::string(244, 'g'), std::string(NAME_MAX, 'g'), accented + "x",
                                    std::string(NAME_MAX - 12, 'h')}) {
        SCOPED_TRACE(base.size());
        const std::string target = folder.file(base);
        std::ofstream(target) << "old\n";
        unit_files units;
        ASSERT_EQ(units.open_replacement(33, target, unit_form::formatted), io_ok);
        ASSERT_EQ(units.write_line(33, "new"), io_ok);
        for (const auto& entry : std::filesystem::directory_iterator(folder.file(""))) {
            const std::string name = entry.path().filename().string();
            if (name == base) continue;
            EXPECT_LE(name.size(), static_cast<std::size_t>(NAME_MAX));
            EXPECT_EQ(name.substr(0, 1), ".");
            // The cut falls between characters: every two-byte character is whole.
            const std::size_t kept = name.size() - 12;
            EXPECT_EQ(name.substr(1, kept), base.substr(0, kept));
            if (base[0] != 'g' && base[0] != 'h') {
                EXPECT_EQ(kept % 2, 0u);
            }
        }
        ASSERT_EQ(units.close(33, close_disposition::keep), io_ok);
        EXPECT_EQ(contents(target), "new\n");
        EXPECT_EQ(folder.entries(), 1u);
        std::filesystem::remove(target);
    }
}

TEST(UnitFiles, AFailedWriteLeavesTheOldFileWhole) {
    // A file size limit makes the writes fail as a full disk would.
    scratch_folder folder;
    const std::string target = folder.file("surface.node");
    std::ofstream(target) << "old\n";
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    unit_files units;
    int status = units.open_replacement(33, target, unit_form::formatted);
    for (int k = 0; k < 1000 && status == io_ok; ++k) status = units.write_line(33, std::string(60, 'n'));
    const int closed = units.close(33, close_disposition::keep);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, handler);
    EXPECT_TRUE(status != io_ok || closed != io_ok);
    EXPECT_EQ(contents(target), "old\n");
    EXPECT_EQ(folder.entries(), 1u);
}


// A symbolic link is followed as the shell's ">" follows it: the file it
// names is made or replaced and the link stays; a loop, a missing folder and
// names the system refuses are refused before anything is made.
TEST(UnitFiles, AReplacementFollowsLinksAndRefusesWhatTheShellRefuses) {
    scratch_folder folder;
    ASSERT_EQ(::mkdir(folder.file("results").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("results/grid.g", folder.file("to-new").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere/grid.g", folder.file("to-missing").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b", folder.file("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", folder.file("loop-b").c_str()), 0);
    unit_files units;
    ASSERT_EQ(units.open_replacement(33, folder.file("to-new"), unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(33, "new"), io_ok);
    ASSERT_EQ(units.close(33, close_disposition::keep), io_ok);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("to-new")));
    EXPECT_EQ(contents(folder.file("results/grid.g")), "new\n");

    struct refusal_case {
        const char* what;
        std::string name;
        int status;
    };
    const std::string long_base(NAME_MAX + 1, 'n');
    const refusal_case cases[] = {
        {"a link into a missing folder", "to-missing", io_folder_missing},
        {"a loop of two links", "loop-a", ELOOP},
        {"a missing folder", "nowhere/grid.g", io_folder_missing},
        {"a name past the longest", long_base, ENAMETOOLONG},
        {"a folder name past the longest", long_base + "/g", ENAMETOOLONG},
        {"a path past the longest", std::string(PATH_MAX, '/') + "g", ENAMETOOLONG},
    };
    const std::size_t before = folder.entries();
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(units.open_replacement(33, c.name.front() == '/' ? c.name : folder.file(c.name),
                                         unit_form::formatted),
                  c.status);
        EXPECT_FALSE(units.is_open(33));
        EXPECT_EQ(folder.entries(), before);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("to-missing")));
}

// Closed in two steps (a pair put in place together): the whole file waits
// unnamed (where the folder makes unnamed files) until the rename, and the
// discarded one is gone.
TEST(UnitFiles, AReplacementClosedBeforeItsRenameWaitsUnnamed) {
    scratch_folder folder;
    const std::string grd = folder.file("g.grd"), bcf = folder.file("g.bcf");
    std::ofstream(grd) << "old grd\n";
    std::ofstream(bcf) << "old bcf\n";
    unit_files units;
    ASSERT_EQ(units.open_replacement(33, grd, unit_form::formatted), io_ok);
    ASSERT_EQ(units.open_replacement(34, bcf, unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(33, "new grd"), io_ok);
    ASSERT_EQ(units.write_line(34, "new bcf"), io_ok);
    replacement_stream first, second;
    ASSERT_EQ(units.close_unit_before_rename(33, first), io_ok);
    ASSERT_EQ(units.close_unit_before_rename(34, second), io_ok);
    EXPECT_FALSE(units.is_open(33));
    // Both old files, and the hidden ones where no unnamed file is made.
    EXPECT_EQ(folder.entries(), makes_unnamed_files(folder.path()) ? 2u : 4u);
    EXPECT_EQ(contents(grd), "old grd\n");
    EXPECT_EQ(unit_files::rename_into_place(first), io_ok);
    EXPECT_EQ(contents(grd), "new grd\n");
    unit_files::discard_closed_replacement(second);
    EXPECT_EQ(contents(bcf), "old bcf\n");
    EXPECT_EQ(folder.entries(), 2u);
}

// The pair's two new files, closed before their renames, for a test of
// rename_pair_into_place: "g.grd" and "g.bcf" over old files.
struct closed_pair {
    scratch_folder folder;
    unit_files units;
    replacement_stream grd, bcf;
    std::string grd_name = folder.file("g.grd"), bcf_name = folder.file("g.bcf");

    closed_pair() {
        std::ofstream(grd_name) << "old grd\n";
        std::ofstream(bcf_name) << "old bcf\n";
        EXPECT_EQ(units.open_replacement(33, grd_name, unit_form::formatted), io_ok);
        EXPECT_EQ(units.open_replacement(34, bcf_name, unit_form::formatted), io_ok);
        EXPECT_EQ(units.write_line(33, "new grd"), io_ok);
        EXPECT_EQ(units.write_line(34, "new bcf"), io_ok);
        EXPECT_EQ(units.close_unit_before_rename(33, grd), io_ok);
        EXPECT_EQ(units.close_unit_before_rename(34, bcf), io_ok);
    }
    // Both files old or both new, and nothing else in the folder (the .bcf
    // may have been made a folder).
    void expect_both(const char* age) const {
        const bool old = std::string(age) == "old";
        EXPECT_EQ(contents(grd_name), old ? "old grd\n" : "new grd\n");
        if (!std::filesystem::is_directory(bcf_name)) {
            EXPECT_EQ(contents(bcf_name), old ? "old bcf\n" : "new bcf\n");
        }
        EXPECT_EQ(folder.entries(), 2u);
    }
};

// Put in place together or not at all: a rename of the second that fails
// (its target made a folder meanwhile) puts the first's old file back, and
// nothing hidden is left.
TEST(UnitFiles, APairIsPutInPlaceTogetherOrNotAtAll) {
    {
        closed_pair p;
        int failed = -1;
        EXPECT_EQ(unit_files::rename_pair_into_place(p.grd, p.bcf, failed), io_ok);
        EXPECT_EQ(failed, 0);
        p.expect_both("new");
    }
    {
        closed_pair p;
        ASSERT_EQ(::unlink(p.bcf_name.c_str()), 0);
        ASSERT_EQ(::mkdir(p.bcf_name.c_str(), 0755), 0);
        std::ofstream(p.bcf_name + "/kept") << "x\n";
        int failed = -1;
        EXPECT_NE(unit_files::rename_pair_into_place(p.grd, p.bcf, failed), io_ok);
        EXPECT_EQ(failed, 2);
        p.expect_both("old");
        EXPECT_TRUE(std::filesystem::is_directory(p.bcf_name));
    }
    {
        // Without an old first file, the new one is taken away again.
        closed_pair p;
        ASSERT_EQ(::unlink(p.grd_name.c_str()), 0);
        ASSERT_EQ(::unlink(p.bcf_name.c_str()), 0);
        ASSERT_EQ(::mkdir(p.bcf_name.c_str(), 0755), 0);
        std::ofstream(p.bcf_name + "/kept") << "x\n";
        int failed = -1;
        EXPECT_NE(unit_files::rename_pair_into_place(p.grd, p.bcf, failed), io_ok);
        EXPECT_EQ(failed, 2);
        EXPECT_EQ(p.folder.entries(), 1u);
    }
}

// A failed rename deletes the new file: the old one stays whole and no
// hidden file is left beside it (the target made a folder meanwhile).
TEST(UnitFiles, AFailedRenameLeavesNoHiddenFile) {
    scratch_folder folder;
    const std::string target = folder.file("g.hf");
    std::ofstream(target) << "old\n";
    unit_files units;
    ASSERT_EQ(units.open_replacement(33, target, unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(33, "new"), io_ok);
    ASSERT_EQ(::unlink(target.c_str()), 0);
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    std::ofstream(target + "/kept") << "x\n";
    EXPECT_NE(units.close(33, close_disposition::keep), io_ok);
    EXPECT_FALSE(units.is_open(33));
    EXPECT_EQ(folder.entries(), 1u);
    EXPECT_EQ(contents(target + "/kept"), "x\n");
}

// A close that fails (as on a network file system) once the pair is whole:
// neither file is put in place, both new files are gone, and the failure
// names the second.
TEST(UnitFiles, AFailedCloseOfThePairsSecondLeavesBothOld) {
    if (!failing_calls::in_child()) {
        EXPECT_EQ(failing_calls::run_child("fclose", "g.bcf"), "");
        return;
    }
    closed_pair p;
    int failed = -1;
    EXPECT_EQ(unit_files::rename_pair_into_place(p.grd, p.bcf, failed), EIO);
    EXPECT_EQ(failed, 2);
    p.expect_both("old");
}

// A new file written in place: a FIFO, and standard output when it is a
// pipe or a socket, named through its links (/dev/stdout, /proc/self/fd/1,
// whose last link reads "pipe:[N]" or "socket:[N]").
TEST(UnitFiles, AFifoOrASocketThroughItsLinksIsWrittenInPlace) {
    scratch_folder folder;
    const std::string fifo = folder.file("grid.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = folder.file("to-fifo");
    ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);
    struct in_place_case {
        const char* what;
        int type;  // 0 a FIFO by a link, else the socket type of standard output
        const char* name;
    };
    const in_place_case cases[] = {
        {"a link to a FIFO", 0, ""},
        {"/dev/stdout a pipe", -1, "/dev/stdout"},
        {"/proc/self/fd/1 a pipe", -1, "/proc/self/fd/1"},
        {"/dev/stdout a socket", SOCK_STREAM, "/dev/stdout"},
        {"/dev/fd/1 a socket", SOCK_STREAM, "/dev/fd/1"},
    };
    for (const in_place_case& c : cases) {
        SCOPED_TRACE(c.what);
        int ends[2];
        if (c.type == 0) {
            ends[0] = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            ends[1] = -1;
        } else if (c.type < 0) {
            ASSERT_EQ(::pipe(ends), 0);
        } else {
            ASSERT_EQ(::socketpair(AF_UNIX, c.type, 0, ends), 0);
        }
        ASSERT_GE(ends[0], 0);
        const int saved_stdout = ::dup(STDOUT_FILENO);
        if (ends[1] >= 0) ::dup2(ends[1], STDOUT_FILENO);
        unit_files units;
        const int opened = units.open_replacement(33, c.type == 0 ? link : std::string(c.name), unit_form::formatted);
        int written = opened == io_ok ? units.write_line(33, "grid") : opened;
        if (opened == io_ok && written == io_ok) written = units.close(33, close_disposition::keep);
        ::dup2(saved_stdout, STDOUT_FILENO);
        ::close(saved_stdout);
        if (ends[1] >= 0) ::close(ends[1]);
        EXPECT_EQ(opened, io_ok);
        EXPECT_EQ(written, io_ok);
        char got[16] = {};
        EXPECT_EQ(::read(ends[0], got, sizeof got - 1), 5);
        EXPECT_STREQ(got, "grid\n");
        ::close(ends[0]);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(folder.entries(), 2u);  // nothing hidden beside the FIFO
    }
}

// A file the process holds open for writing (standard output or error
// redirected to a log, "> log" or ">> log", by any of its names, also once
// removed) is written through that descriptor where it stands: what the log
// held stays, what is written after the grid follows it, and nothing is made
// beside it (no replacement, no "log (deleted)").
TEST(UnitFiles, AFileHeldOpenForWritingIsWrittenThroughItsDescriptor) {
    scratch_folder folder;
    const std::string log = folder.file("log");
    struct held_case {
        const char* what;
        int fd;             // the descriptor redirected to the log
        const char* name;   // o= ("" the log's own name)
        int append;         // O_APPEND or 0
        bool removed;       // the log's name removed before the write
    };
    const held_case cases[] = {
        {"/dev/stdout, >> log", STDOUT_FILENO, "/dev/stdout", O_APPEND, false},
        {"/dev/fd/1, > log", STDOUT_FILENO, "/dev/fd/1", 0, false},
        {"/proc/self/fd/1, >> log", STDOUT_FILENO, "/proc/self/fd/1", O_APPEND, false},
        {"/dev/stderr, 2>> log", STDERR_FILENO, "/dev/stderr", O_APPEND, false},
        {"the log by its name, >> log", STDOUT_FILENO, "", O_APPEND, false},
        {"/dev/stdout into a removed log", STDOUT_FILENO, "/dev/stdout", 0, true},
    };
    for (const held_case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = ::open(log.c_str(), O_RDWR | O_CREAT | O_TRUNC | c.append, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "before\n", 7), 7);
        if (c.removed) ::unlink(log.c_str());
        std::fflush(stdout);
        const int saved = ::dup(c.fd);
        ::dup2(fd, c.fd);
        unit_files units;
        const int opened = units.open_replacement(33, *c.name != '\0' ? std::string(c.name) : log, unit_form::formatted);
        int written = opened == io_ok ? units.write_line(33, "grid") : opened;
        if (opened == io_ok && written == io_ok) written = units.close(33, close_disposition::keep);
        const bool after = ::write(c.fd, "after\n", 6) == 6;
        ::dup2(saved, c.fd);
        ::close(saved);
        EXPECT_EQ(opened, io_ok);
        EXPECT_EQ(written, io_ok);
        EXPECT_TRUE(after);
        char got[64] = {};
        EXPECT_EQ(::pread(fd, got, sizeof got - 1, 0), 18);
        EXPECT_STREQ(got, "before\ngrid\nafter\n");
        ::close(fd);
        EXPECT_EQ(folder.entries(), c.removed ? 0u : 1u);
        ::unlink(log.c_str());
    }
}

// A scratch file of the run, named by its descriptor, is refused as a file
// the run reads, and nothing is made under its "(deleted)" name.
TEST(UnitFiles, AScratchFileByItsDescriptorIsRefused) {
    scratch_folder folder;
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string saved_tmpdir = tmpdir != nullptr ? tmpdir : "";
    ::setenv("TMPDIR", folder.path().c_str(), 1);
    unit_files units;
    const int scratch = units.open_scratch(8, unit_form::unformatted, unit_access::direct, 40);
    const int sequential = units.open_scratch(9, unit_form::unformatted, unit_access::sequential);
    if (tmpdir != nullptr) {
        ::setenv("TMPDIR", saved_tmpdir.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    ASSERT_EQ(scratch, io_ok);
    ASSERT_EQ(sequential, io_ok);
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code e;
        const std::string target = std::filesystem::read_symlink(entry.path(), e).string();
        if (e || target.rfind(folder.file("hexforge"), 0) != 0) continue;
        ++found;
        SCOPED_TRACE(target);
        EXPECT_EQ(units.open_replacement(33, entry.path().string(), unit_form::formatted), io_file_in_use);
        EXPECT_FALSE(units.is_open(33));
    }
    EXPECT_EQ(found, 2);
    EXPECT_EQ(folder.entries(), 0u);
}

// A replacement being written (unnamed, or under its hidden name) is a file
// of the run's own units: another replacement named by its descriptor, or
// through a link to it, is refused, and the first is put in place whole.
TEST(UnitFiles, AnotherReplacementByItsDescriptorIsRefused) {
    scratch_folder folder;
    const std::string first = folder.file("first.g");
    unit_files units;
    ASSERT_EQ(units.open_replacement(13, first, unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(13, "first"), io_ok);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code e;
        const std::string target = std::filesystem::read_symlink(entry.path(), e).string();
        if (!e && target.rfind(folder.path(), 0) == 0) names.push_back(entry.path().string());
    }
    ASSERT_EQ(names.size(), 1u);
    const std::string link = folder.file("second.bcf");
    ASSERT_EQ(::symlink(names[0].c_str(), link.c_str()), 0);
    names.push_back(link);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(units.open_replacement(14, name, unit_form::formatted), io_file_in_use);
        EXPECT_FALSE(units.is_open(14));
        replacement_stream r;
        EXPECT_EQ(units.open_replacement_stream(name, r), io_file_in_use);
        EXPECT_EQ(r.file, nullptr);
    }
    ASSERT_EQ(units.close(13, close_disposition::keep), io_ok);
    EXPECT_EQ(contents(first), "first\n");
    EXPECT_EQ(folder.entries(), 2u);  // the file and the link
}

// A file named only when whole never takes an existing name, and one
// dropped leaves nothing.
TEST(UnitFiles, AFileNamedWhenWholeNeverTakesAnExistingName) {
    scratch_folder folder;
    const std::string taken = folder.file("p001"), free_name = folder.file("p002");
    std::ofstream(taken) << "old\n";
    pending_file p;
    ASSERT_EQ(create_named_when_whole(taken, p), io_ok);
    ASSERT_EQ(::write(p.fd, "new\n", 4), 4);
    EXPECT_EQ(give_name(p, taken), EEXIST);
    EXPECT_EQ(give_name(p, free_name), io_ok);
    ::close(p.fd);
    drop_pending_file(p);
    EXPECT_EQ(contents(taken), "old\n");
    EXPECT_EQ(contents(free_name), "new\n");
    EXPECT_EQ(folder.entries(), 2u);
    ASSERT_EQ(create_named_when_whole(folder.file("p003"), p), io_ok);
    ::close(p.fd);
    drop_pending_file(p);
    EXPECT_EQ(folder.entries(), 2u);
}

}  // namespace
}  // namespace hf::run
