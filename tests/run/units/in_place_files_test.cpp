// Files written in place (a file of two names, one with an ACL): the new
// content goes whole to a file aside, the target's new length is reserved,
// and only then is it copied in, with the ending signals held. A failure
// before the copy leaves the old file whole; one in the copy cuts the file
// where it stopped. Outputs of one command that reach one file are told.
#include "run/units/unit_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "../../support/failing_calls_child.h"
#include "../../support/file_size_limit.h"
#include "../../support/test_folder.h"

namespace hf::run {
namespace {

using test::contents;
using test::test_folder;

const std::string old_content = std::string(20000, 'o');

// The old file at folder/name, of two names (a rename would part them).
std::string linked_target(const test_folder& folder, const std::string& name) {
    const std::string target = folder.file(name);
    std::ofstream(target, std::ios::binary) << old_content;
    // linkat, which a test of a file system without hard links leaves working.
    EXPECT_EQ(::linkat(AT_FDCWD, target.c_str(), AT_FDCWD, folder.file(name + ".second").c_str(), 0), 0);
    return target;
}

// The new content: 4000 numbered lines of 25 bytes, 100000 bytes in all,
// longer than one block of the copy.
constexpr int new_line_count = 4000;
std::string new_line(int k) {
    std::string line = "new line " + std::to_string(k);
    line.resize(24, '.');
    return line;
}
std::string new_content(int lines = new_line_count) {
    std::string all;
    for (int k = 1; k <= lines; ++k) all += new_line(k) + "\n";
    return all;
}

// Writes the new content (of `lines` lines) to unit 33 over target and
// closes it (kept): the first failing status, io_ok when none.
int write_new_content(unit_files& units, const std::string& target, int lines = new_line_count) {
    if (const int opened = units.open_replacement(33, target, unit_form::formatted); opened != io_ok) return opened;
    for (int k = 1; k <= lines; ++k) {
        if (const int status = units.write_line(33, new_line(k)); status != io_ok) {
            (void)units.close(33, close_disposition::remove);
            return status;
        }
    }
    if (const int status = units.flush(33); status != io_ok) {
        (void)units.close(33, close_disposition::remove);
        return status;
    }
    return units.close(33, close_disposition::keep);
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A write left unfinished, or stopped by the file size limit (here also the
// limit of the file aside), never reaches the old file: both its names keep
// it whole, and nothing is left beside it.
TEST(InPlaceFiles, AFailedWriteLeavesTheOldFileWhole) {
    struct failure_case {
        const char* what;
        bool unfinished;  // else past the file size limit
    };
    for (const failure_case c : {failure_case{"unfinished", true}, failure_case{"past the file size limit", false}}) {
        SCOPED_TRACE(c.what);
        test_folder folder;
        const std::string target = linked_target(folder, "grid.geo");
        const std::size_t entries = folder.entries();
        unit_files units;
        if (c.unfinished) {
            ASSERT_EQ(units.open_replacement(33, target, unit_form::formatted), io_ok);
            ASSERT_EQ(units.write_line(33, "new"), io_ok);
            ASSERT_EQ(units.flush(33), io_ok);
            EXPECT_TRUE(units.inquire(33).written_in_place);
            ASSERT_EQ(units.write_line(33, "still buffered"), io_ok);
            EXPECT_EQ(units.close(33, close_disposition::remove), io_ok);
        } else {
            const test::file_size_limit limit(40960);
            EXPECT_EQ(write_new_content(units, target), EFBIG);
        }
        EXPECT_EQ(contents(target), old_content);
        EXPECT_EQ(contents(target + ".second"), old_content);
        EXPECT_EQ(folder.entries(), entries);
    }
}

// The copy's reservation refused (a full disk, a quota): the old file is
// whole and the status says so, with the cause. Where the file system
// reserves nothing, the free space stands in and the file is written.
TEST(InPlaceFiles, AReservationRefusedLeavesTheOldFileWhole) {
    struct reservation_case {
        const char* errno_text;
        int status;
    };
    static const std::array cases{reservation_case{"28", io_old_file_whole + ENOSPC},
                                  reservation_case{"122", io_old_file_whole + EDQUOT},
                                  reservation_case{"95", io_ok}};
    const char* which = std::getenv("HF_FAIL_ERRNO");
    if (!failing_calls::in_child()) {
        for (const reservation_case& c : cases) {
            EXPECT_EQ(failing_calls::run_child("fallocate", "grid.geo", {{"HF_FAIL_ERRNO", c.errno_text}}), "")
                << c.errno_text;
        }
        return;
    }
    const reservation_case& c = *std::find_if(cases.begin(), cases.end(), [&](const reservation_case& r) {
        return std::strcmp(r.errno_text, which) == 0;
    });
    test_folder folder;
    const std::string target = linked_target(folder, "grid.geo");
    unit_files units;
    EXPECT_EQ(write_new_content(units, target), c.status);
    const std::string expected = c.status == io_ok ? new_content() : old_content;
    EXPECT_EQ(contents(target), expected);
    EXPECT_EQ(contents(target + ".second"), expected);
    EXPECT_EQ(folder.entries(), 2u);
}

// A write that fails in the copy (the second block, past 64 KiB) over an
// old file longer than the new: the file holds the new content up to where
// the copy stopped and no old tail, and the status says it is cut.
TEST(InPlaceFiles, AFailedCopyCutsTheFileWhereItStopped) {
    if (!failing_calls::in_child()) {
        EXPECT_EQ(failing_calls::run_child("pwrite", "grid.geo", {{"HF_FAIL_AFTER", "1"}}), "");
        return;
    }
    test_folder folder;
    const std::string target = linked_target(folder, "grid.geo");
    std::ofstream(target, std::ios::binary) << std::string(150000, 'o');
    unit_files units;
    EXPECT_EQ(write_new_content(units, target), io_file_cut + EIO);
    EXPECT_EQ(contents(target), new_content().substr(0, 65536));
    EXPECT_EQ(units.last_cut_at(), 65536);
    EXPECT_EQ(in_place_cause(io_file_cut + EIO), EIO);
}

// A signal that comes during the copy (after its first block) is taken only
// when the file is whole.
volatile std::sig_atomic_t size_at_signal = -1;
const char* signalled_target = nullptr;
void note_size_at_signal(int) {
    struct stat st {};
    size_at_signal = ::stat(signalled_target, &st) == 0 ? static_cast<std::sig_atomic_t>(st.st_size) : -2;
}

// The ending requests and the time limits' signals alike (a batch queue's
// SIGXCPU among them), and SIGSYS.
TEST(InPlaceFiles, ASignalDuringTheCopyWaitsForItsEnd) {
    if (!failing_calls::in_child()) {
        for (const int signal : {SIGUSR1, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS}) {
            const std::string number = std::to_string(signal);
            EXPECT_EQ(failing_calls::run_child("none", "none",
                                               {{"HF_RAISE_CALL", "pwrite"},
                                                {"HF_RAISE_NAME", "grid.geo"},
                                                {"HF_RAISE_SIGNAL", number.c_str()}}),
                      "")
                << "signal " << signal;
        }
        return;
    }
    test_folder folder;
    const std::string target = linked_target(folder, "grid.geo");
    signalled_target = target.c_str();
    struct sigaction action {};
    action.sa_handler = note_size_at_signal;
    ASSERT_EQ(::sigaction(std::atoi(std::getenv("HF_RAISE_SIGNAL")), &action, nullptr), 0);
    unit_files units;
    EXPECT_EQ(write_new_content(units, target), io_ok);
    EXPECT_EQ(size_at_signal, static_cast<std::sig_atomic_t>(new_content().size()));
    EXPECT_EQ(contents(target), new_content());
}

// The sync after a whole copy failing: the new content is in place under
// both names, and the status says only that it may not be on the disk.
TEST(InPlaceFiles, AFailedSyncAfterAWholeCopyKeepsTheNewContent) {
    if (!failing_calls::in_child()) {
        EXPECT_EQ(failing_calls::run_child("fsync", "grid.geo"), "");
        return;
    }
    test_folder folder;
    const std::string target = linked_target(folder, "grid.geo");
    unit_files units;
    EXPECT_EQ(write_new_content(units, target), io_content_not_synced + EIO);
    EXPECT_EQ(in_place_cause(io_content_not_synced + EIO), EIO);
    EXPECT_EQ(contents(target + ".second"), new_content());
    EXPECT_EQ(units.last_cut_at(), -1);
}

// A file with extended attributes (an ACL of another user, a user
// attribute) is written where it stands: its inode and attributes stay.
TEST(InPlaceFiles, AFileWithExtendedAttributesKeepsThem) {
    // u:1000:rw beside the owner's rw, the group's r and the others' r.
    struct acl_entry {
        uint16_t tag, permissions;
        uint32_t id;
    };
    struct {
        uint32_t version = 2;
        std::array<acl_entry, 5> entries{{{0x01, 6, UINT32_MAX},
                                          {0x02, 6, 1000},
                                          {0x04, 4, UINT32_MAX},
                                          {0x10, 6, UINT32_MAX},
                                          {0x20, 4, UINT32_MAX}}};
    } acl;
    struct attribute_case {
        const char* name;
        const void* value;
        std::size_t size;
    };
    const char user_value[] = "kept";
    std::string unsupported;  // the attributes this file system does not take
    for (const attribute_case c : {attribute_case{"system.posix_acl_access", &acl, sizeof acl},
                                   attribute_case{"user.hexforge", user_value, sizeof user_value}}) {
        SCOPED_TRACE(c.name);
        test_folder folder;
        const std::string target = folder.file("grid.geo");
        std::ofstream(target, std::ios::binary) << old_content;
        ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
        if (::setxattr(target.c_str(), c.name, c.value, c.size, 0) != 0) {
            ASSERT_TRUE(errno == ENOTSUP && std::getenv("CI") == nullptr)
                << "the attribute cannot be set here: " << std::strerror(errno);
            unsupported += std::string(unsupported.empty() ? "" : ", ") + c.name;
            continue;
        }
        const ino_t before = inode_of(target);
        unit_files units;
        EXPECT_EQ(write_new_content(units, target), io_ok);
        EXPECT_EQ(contents(target), new_content());
        EXPECT_EQ(inode_of(target), before);
        std::array<char, 256> kept{};
        const ssize_t size = ::getxattr(target.c_str(), c.name, kept.data(), kept.size());
        ASSERT_EQ(size, static_cast<ssize_t>(c.size));
        EXPECT_EQ(std::memcmp(kept.data(), c.value, c.size), 0);
        EXPECT_EQ(folder.entries(), 1u);
    }
    if (!unsupported.empty()) GTEST_SKIP() << "the temporary folder's file system does not take " << unsupported;
}

// Two names reach one file: two names of one file (a hard link, a symbolic
// link to the other), or one name not made yet, by any path to its folder.
TEST(InPlaceFiles, OutputsThatShareAFileAreTold) {
    test_folder folder;
    std::ofstream(folder.file("a.grd")) << "grd\n";
    std::ofstream(folder.file("b.grd")) << "grd\n";
    ASSERT_EQ(::link(folder.file("a.grd").c_str(), folder.file("hard.bcf").c_str()), 0);
    ASSERT_EQ(::symlink("a.grd", folder.file("soft.bcf").c_str()), 0);
    ASSERT_EQ(::symlink("new.grd", folder.file("ahead.bcf").c_str()), 0);
    ASSERT_EQ(::mkdir(folder.file("sub").c_str(), 0755), 0);
    struct share_case {
        const char* first;
        const char* second;
        shared_file shared;
    };
    const share_case cases[] = {
        {"a.grd", "hard.bcf", shared_file::same_file},
        {"a.grd", "soft.bcf", shared_file::same_file},
        {"hard.bcf", "soft.bcf", shared_file::same_file},
        {"a.grd", "sub/../a.grd", shared_file::same_file},
        {"new.grd", "ahead.bcf", shared_file::same_name},
        {"new.grd", "sub/../new.grd", shared_file::same_name},
        {"a.grd", "b.grd", shared_file::none},
        {"a.grd", "new.grd", shared_file::none},
        {"new.grd", "new.bcf", shared_file::none},
        {"new.grd", "sub/new.grd", shared_file::none},
    };
    for (const share_case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        EXPECT_EQ(outputs_share_file(folder.file(c.first), folder.file(c.second)), c.shared);
        EXPECT_EQ(outputs_share_file(folder.file(c.second), folder.file(c.first)), c.shared);
    }
    // A device takes both: nothing is written over.
    ASSERT_EQ(::symlink("/dev/null", folder.file("null.grd").c_str()), 0);
    EXPECT_EQ(outputs_share_file("/dev/null", "/dev/null"), shared_file::none);
    EXPECT_EQ(outputs_share_file(folder.file("null.grd"), "/dev/null"), shared_file::none);
}

// A pair written in place: both reserved before either is copied, so that a
// refusal of the second's reservation leaves both old; else both are new.
TEST(InPlaceFiles, APairInPlaceIsPutInTogether) {
    const bool child = failing_calls::in_child();
    if (!child) {
        EXPECT_EQ(failing_calls::run_child("fallocate", "b.bcf", {{"HF_FAIL_ERRNO", "28"}}), "");
    }
    test_folder folder;
    const std::string grd = linked_target(folder, "b.grd"), bcf = linked_target(folder, "b.bcf");
    unit_files units;
    ASSERT_EQ(units.open_replacement(33, grd, unit_form::formatted), io_ok);
    ASSERT_EQ(units.open_replacement(34, bcf, unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(33, "new grd"), io_ok);
    ASSERT_EQ(units.write_line(34, "new bcf"), io_ok);
    replacement_stream r_grd, r_bcf;
    ASSERT_EQ(units.close_unit_before_rename(33, r_grd), io_ok);
    EXPECT_EQ(units.close_unit_before_rename(34, r_bcf), child ? io_old_file_whole + ENOSPC : io_ok);
    if (!child) {
        int failed = -1;
        EXPECT_EQ(unit_files::rename_pair_into_place(r_grd, r_bcf, failed), io_ok);
        EXPECT_EQ(failed, 0);
    }
    unit_files::discard_closed_replacement(r_grd);
    unit_files::discard_closed_replacement(r_bcf);
    EXPECT_EQ(contents(grd), child ? old_content : "new grd\n");
    EXPECT_EQ(contents(bcf + ".second"), child ? old_content : "new bcf\n");
    EXPECT_EQ(folder.entries(), 4u);
}

// The copy into the pair's first file (in place, two names) failing at its
// first write after the plain second was renamed over: the second gets its
// old file back, so that the pair is both old, and nothing is left beside.
TEST(InPlaceFiles, AFailedCopyPutsTheRenamedPartnerBack) {
    if (!failing_calls::in_child()) {
        EXPECT_EQ(failing_calls::run_child("pwrite", "b.grd"), "");
        return;
    }
    test_folder folder;
    const std::string grd = linked_target(folder, "b.grd"), bcf = folder.file("b.bcf");
    std::ofstream(bcf, std::ios::binary) << "old bcf\n";
    unit_files units;
    ASSERT_EQ(units.open_replacement(33, grd, unit_form::formatted), io_ok);
    ASSERT_EQ(units.open_replacement(34, bcf, unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(33, "new grd"), io_ok);
    ASSERT_EQ(units.write_line(34, "new bcf"), io_ok);
    replacement_stream r_grd, r_bcf;
    ASSERT_EQ(units.close_unit_before_rename(33, r_grd), io_ok);
    ASSERT_EQ(units.close_unit_before_rename(34, r_bcf), io_ok);
    int failed = -1;
    EXPECT_EQ(unit_files::rename_pair_into_place(r_grd, r_bcf, failed), io_old_file_whole + EIO);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(contents(grd), old_content);
    EXPECT_EQ(contents(bcf), "old bcf\n");
    EXPECT_EQ(folder.entries(), 3u);
}

// The copy into the pair's first file failing after the plain second was
// renamed over, where the file system swaps no names (vfat, NFS, CIFS):
// the second's old file waits under a hidden second name (a hard link, else
// renamed aside, also where no rename takes flags: exFAT) and is put back
// with its mode.
TEST(InPlaceFiles, APairWithoutNameSwapsStaysOld) {
    struct file_system_case {
        const char* what;
        bool links, rename_flags, kept;
    };
    static const file_system_case cases[] = {
        {"no name swaps", true, true, true},
        {"no name swaps, no hard links", false, true, true},
        {"no rename flags, no hard links", false, false, true},
    };
    if (!failing_calls::in_child()) {
        for (const file_system_case& c : cases) {
            EXPECT_EQ(failing_calls::run_child("pwrite", "b.grd",
                                               {{"HF_NO_RENAME_EXCHANGE", "1"},
                                                {"HF_CASE", c.what},
                                                {c.links ? "HF_KEEPS_HARD_LINKS" : "HF_NO_HARD_LINKS", "1"},
                                                {c.rename_flags ? "HF_KEEPS_RENAME_FLAGS" : "HF_NO_RENAME_FLAGS", "1"}}),
                      "")
                << c.what;
        }
        return;
    }
    const file_system_case& c = *std::find_if(std::begin(cases), std::end(cases), [](const file_system_case& r) {
        return std::strcmp(r.what, std::getenv("HF_CASE")) == 0;
    });
    test_folder folder;
    const std::string grd = linked_target(folder, "b.grd"), bcf = folder.file("b.bcf");
    std::ofstream(bcf, std::ios::binary) << "old bcf\n";
    ASSERT_EQ(::chmod(bcf.c_str(), 0640), 0);
    unit_files units;
    ASSERT_EQ(units.open_replacement(33, grd, unit_form::formatted), io_ok);
    ASSERT_EQ(units.open_replacement(34, bcf, unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(33, "new grd"), io_ok);
    ASSERT_EQ(units.write_line(34, "new bcf"), io_ok);
    replacement_stream r_grd, r_bcf;
    ASSERT_EQ(units.close_unit_before_rename(33, r_grd), io_ok);
    ASSERT_EQ(units.close_unit_before_rename(34, r_bcf), io_ok);
    int failed = -1;
    EXPECT_EQ(unit_files::rename_pair_into_place(r_grd, r_bcf, failed), io_old_file_whole + EIO);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(contents(grd), old_content);
    EXPECT_EQ(contents(bcf), c.kept ? "old bcf\n" : "new bcf\n");
    struct stat st {};
    ASSERT_EQ(::stat(bcf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    const std::vector<std::string> notes =
        c.kept ? std::vector<std::string>{} : std::vector<std::string>{"   " + bcf + " is new: it was put in place before the failure"};
    EXPECT_EQ(r_grd.notes, notes);
    EXPECT_EQ(folder.entries(), 3u);
}

// A file system that tells no size (ramfs: statvfs reports no blocks) and
// reserves none: a save in place that grows the file is tried, not refused.
TEST(InPlaceFiles, AFileSystemOfNoSizeIsTried) {
    if (!failing_calls::in_child()) {
        EXPECT_EQ(failing_calls::run_child("fallocate", "grid.geo",
                                           {{"HF_FAIL_ERRNO", "95"}, {"HF_NO_FILE_SYSTEM_SIZE", "1"}}),
                  "");
        return;
    }
    test_folder folder;
    const std::string target = linked_target(folder, "grid.geo");
    unit_files units;
    EXPECT_EQ(write_new_content(units, target), io_ok);
    EXPECT_EQ(contents(target + ".second"), new_content());
}

// A 64 KiB tmpfs (16 pages) mounted at a folder for the life of the object
// (root only: mounted() false otherwise).
class small_disk {
public:
    explicit small_disk(std::string path) : path_(std::move(path)) {
        mounted_ = ::mkdir(path_.c_str(), 0755) == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~small_disk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    small_disk(const small_disk&) = delete;
    small_disk& operator=(const small_disk&) = delete;
    bool mounted() const { return mounted_; }
    // Fills what room is left.
    void fill() const { std::ofstream(path_ + "/filler", std::ios::binary) << std::string(65536, 'f'); }

private:
    std::string path_;
    bool mounted_ = false;
};

// TMPDIR set for the life of the object.
class scratch_folder_set {
public:
    explicit scratch_folder_set(const std::string& folder) {
        const char* old = std::getenv("TMPDIR");
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~scratch_folder_set() {
        if (had_) {
            ::setenv("TMPDIR", old_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    scratch_folder_set(const scratch_folder_set&) = delete;
    scratch_folder_set& operator=(const scratch_folder_set&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

// A file of two names on a full disk: the content aside goes to the
// scratch folder when the disk has no room for it (50000 old bytes, 24000
// new) or when it takes the room the new length needs (4000 old, 46000
// new). Where the scratch folder has no room either, or shares the full
// disk, the old file is whole, and the failed close tells the unit as it
// was open and where room was missing.
TEST(InPlaceFiles, AFullDiskPutsTheContentAsideInTheScratchFolder) {
    if (::geteuid() != 0) {
        ASSERT_EQ(std::getenv("CI"), nullptr) << "a full disk needs root to mount a tmpfs";
        GTEST_SKIP() << "a full disk needs root to mount a tmpfs";
    }
    enum class scratch_kind { roomy, full, on_the_disk };
    struct full_disk_case {
        int64_t old_bytes;
        int new_lines;  // of 25 bytes
        scratch_kind scratch;
        int status;
        const char* note;  // the first note's start, "" when none
    };
    const full_disk_case cases[] = {
        {50000, 960, scratch_kind::roomy, io_ok, ""},
        {4000, 1840, scratch_kind::roomy, io_ok, ""},
        {50000, 960, scratch_kind::full, io_old_file_whole + ENOSPC,
         "   no room for the new content (24000 bytes) beside the old file in"},
        {4000, 1840, scratch_kind::on_the_disk, io_old_file_whole + ENOSPC,
         "   no room for the new content (46000 bytes) over the old (4000 bytes) in"},
    };
    for (const full_disk_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.old_bytes) + " old bytes, scratch " + std::to_string(static_cast<int>(c.scratch)));
        test_folder folder;
        const small_disk disk(folder.file("full")), scratch_disk(folder.file("scratch"));
        ASSERT_TRUE(disk.mounted() && scratch_disk.mounted()) << std::strerror(errno);
        if (c.scratch == scratch_kind::full) scratch_disk.fill();
        const std::string scratch = c.scratch == scratch_kind::on_the_disk ? folder.file("full/tmp") : folder.file("scratch");
        if (c.scratch == scratch_kind::on_the_disk) {
            ASSERT_EQ(::mkdir(scratch.c_str(), 0700), 0);
        }
        const scratch_folder_set scratch_set(scratch);
        const std::string target = folder.file("full/grid.geo"), old(static_cast<std::size_t>(c.old_bytes), 'o');
        std::ofstream(target, std::ios::binary) << old;
        ASSERT_EQ(::link(target.c_str(), (target + ".second").c_str()), 0);
        unit_files units;
        EXPECT_EQ(write_new_content(units, target, c.new_lines), c.status);
        const std::string expected = c.status == io_ok ? new_content(c.new_lines) : old;
        EXPECT_EQ(contents(target), expected);
        EXPECT_EQ(contents(target + ".second"), expected);
        const failed_close& closed = units.last_failed_close();
        if (c.status == io_ok) {
            EXPECT_EQ(closed.unit, 0);
        } else {
            EXPECT_EQ(closed.unit, 33);
            EXPECT_TRUE(closed.unit_as_open.opened);
            EXPECT_EQ(closed.unit_as_open.name, target);
            ASSERT_FALSE(closed.notes.empty());
            EXPECT_EQ(closed.notes.front(), c.note);
            EXPECT_EQ(closed.notes.back(), "   it is written in place, as it has two names (a hard link)");
        }
    }
}

// Hidden names beside a target that a SIGKILL left are removed by its next
// save; one a living save holds (locked) and other names stay.
TEST(InPlaceFiles, ASaveRemovesTheHiddenFilesLeftBesideIt) {
    test_folder folder;
    const std::string left = folder.file(".grid.geo.hf0123abcd"), held = folder.file(".grid.geo.hf0123abce");
    const std::string others[] = {folder.file(".grid.geo.hf0123abc"), folder.file(".other.geo.hf0123abcd")};
    for (const std::string& name : {left, held, others[0], others[1]}) {
        std::ofstream(name) << "old\n";
        ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
    }
    const int lock = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    unit_files units;
    ASSERT_EQ(units.open_replacement(33, folder.file("grid.geo"), unit_form::formatted), io_ok);
    ASSERT_EQ(units.write_line(33, "new"), io_ok);
    EXPECT_EQ(units.close(33, close_disposition::keep), io_ok);
    ::close(lock);
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(held));
    for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(name)) << name;
}

}  // namespace
}  // namespace hf::run
