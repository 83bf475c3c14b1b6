// The close of a replacement: the whole new file put on the disk, named
// and renamed over its target (or copied into a file written in place),
// one file at a time or a pair together so that a failure leaves both old.
#include "run/units/unit_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <span>
#include <stdio_ext.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>
#include <vector>

#include "platform/program_entry.h"
#include "run/units/in_place_aside.h"
#include "run/units/in_place_copy.h"
#include "run/units/pending_files.h"

namespace hf::run {

int unit_files::close_before_rename(replacement_stream& r, bool complete, int write_error) {
    if (r.file == nullptr) return io_ok;
    errno = 0;
    int status = complete ? write_error : io_ok;
    const bool in_place = r.replaces.empty();
    if (complete && status == io_ok && r.in_place_file) {
        status = prepare_in_place_copy(r);
    } else if (complete && status == io_ok) {
        // On the disk before the rename, so that no crash leaves a cut file
        // under the target's name. A file system that cannot sync (EINVAL)
        // is taken as it is.
        if (std::fflush(r.file) != 0 || (!in_place && ::fsync(::fileno(r.file)) != 0 && errno != EINVAL)) {
            status = last_os_error();
        }
    }
    if (!complete || status != io_ok) {
        const int saved = errno;
        std::vector<std::string> notes = std::move(r.notes);
        discard_closed_replacement(r);
        r.notes = std::move(notes);
        errno = saved;
        return status;
    }
    if (in_place && !r.in_place_file) {
        if (std::fclose(r.file) != 0) status = last_os_error();
        r = replacement_stream{};
    }
    return status;
}

namespace {

// The last step before a rename: the whole file open on r is named beside
// its target (where it was unnamed) and closed, its lock held on past the
// close (replacement_stream::lock). A failure deletes it.
int name_and_close(replacement_stream& r) {
    if (r.file == nullptr || r.in_place_file) return io_ok;
    errno = 0;
    const int fd = ::fileno(r.file);
    int status = name_pending(fd, r.replaces, r.path, r.signal_removal);
    if (status == io_ok && (r.lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0) status = last_os_error();
    if (std::fclose(r.file) != 0 && status == io_ok) status = last_os_error();
    r.file = nullptr;
    if (status != io_ok) {
        unit_files::discard_closed_replacement(r);
        errno = status;
    }
    return status;
}

// Whether a mode change failed because the file system keeps no modes
// (FUSE FAT: ENOSYS; vfat: EPERM for a mode it cannot hold): the file is
// then saved with the mode the file system gives it.
bool keeps_no_modes(int e) { return e == ENOSYS || e == EOPNOTSUPP || e == EPERM; }

// Gives the closed new file of r the mode it keeps (0600 until now), where
// it has another.
int give_mode(const replacement_stream& r) {
    if (r.mode < 0 || r.lock < 0) return io_ok;
    struct stat st {};
    if (::fstat(r.lock, &st) == 0 && (st.st_mode & 07777) == static_cast<mode_t>(r.mode)) return io_ok;
    errno = 0;
    if (::fchmod(r.lock, static_cast<mode_t>(r.mode)) == 0) return io_ok;
    const int e = last_os_error();
    return keeps_no_modes(e) ? io_ok : e;
}

// Renames the closed new file of r over its target: io_ok, else the error
// (the new file then deleted).
int rename_over_target(replacement_stream& r) {
    int status = give_mode(r);
    errno = 0;
    if (status == io_ok && ::rename(r.path.c_str(), r.replaces.c_str()) != 0) status = last_os_error();
    if (status != io_ok) ::unlink(r.path.c_str());
    r.path.clear();
    errno = status;
    return status;
}

// Swaps the names of the closed new file of r and its target, where the
// file system can (renameat2): the old file then waits under the new one's
// hidden name, so that the replacement can be undone.
bool exchange_with_target(replacement_stream& r) {
    return give_mode(r) == io_ok &&
           ::renameat2(AT_FDCWD, r.path.c_str(), AT_FDCWD, r.replaces.c_str(), RENAME_EXCHANGE) == 0;
}

// Renames the closed new file of r to its target, which did not exist,
// never over a file that came meanwhile: io_ok; EEXIST with the new file
// kept under its hidden name; else the error (the new file then deleted).
int rename_to_missing_target(replacement_stream& r) {
    int status = give_mode(r);
    if (status == io_ok) status = rename_never_over(r.path, r.replaces);
    if (status == EEXIST) return status;
    if (status != io_ok) ::unlink(r.path.c_str());
    r.path.clear();
    errno = status;
    return status;
}

}  // namespace

int unit_files::rename_into_place(replacement_stream& r) {
    if (r.in_place_file) {
        const int status = copy_in_place(r);
        const int64_t cut_at = r.cut_at;
        discard_closed_replacement(r);
        r.cut_at = cut_at;
        errno = in_place_cause(status);
        return status;
    }
    int status = name_and_close(r);
    if (status == io_ok && !r.replaces.empty()) status = rename_over_target(r);
    const int saved = errno;
    discard_closed_replacement(r);
    errno = saved;
    return status;
}

namespace {

// The old file of a pair's target that a rename replaces while a later step
// may still fail: kept to be put back, under a hidden name beside it.
struct kept_old_file {
    enum class kept_by : int {
        nothing,      // not kept (none, or the file system keeps no second name)
        exchange,     // the names swapped: the old file has the new one's hidden name
        second_name,  // a hard link of it under a hidden name
        renamed,      // renamed to a hidden name (a file system without hard links)
    };
    kept_by by = kept_by::nothing;
    bool renamed_over = false;  // the new file is in place
    bool was_absent = false;    // the target did not exist
    std::string hidden;         // the old file's hidden name
    int lock = -1;              // the old file, locked while it has the hidden name
    mode_t mode = 0;            // its mode
    file_identity id;           // its identity, which marks the hidden name it takes
    bool hidden_by_mode = false;  // made 0600 while hidden (see hide)

    // Locks the old file at target and notes its mode and identity.
    void hold(const std::string& target, const struct stat& st) {
        mode = st.st_mode & 07777;
        id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
        lock = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (lock >= 0) (void)::flock(lock, LOCK_EX | LOCK_NB);
    }
    // Swapped into the new file's hidden name, whose mark tells it for the
    // save's own too, it is also made 0600: a stopped run's old file is
    // known as left by its mode as well.
    void hide() {
        hidden_by_mode = lock >= 0 && ::fchmod(lock, 0600) == 0;
    }
    void restore_mode() {
        if (hidden_by_mode) (void)::fchmod(lock, mode);
        hidden_by_mode = false;
    }
};

// Renames the new file of r over its target, the old one kept under a
// hidden name: swapped where the file system can, else a second name of it
// (a hard link), else renamed aside first (no moment without the target
// where a link is possible). io_ok, else the error with nothing changed.
int rename_keeping_old(replacement_stream& r, kept_old_file& kept) {
    using kept_by = kept_old_file::kept_by;
    if (exchange_with_target(r)) {
        kept.by = kept_by::exchange;
        kept.hidden = r.path;
        kept.hide();
        return io_ok;
    }
    // Its hidden name marks it as the target's kept old file, so that a
    // save after a stop knows it (settle_target_left).
    const std::string& target = r.replaces;
    const uint32_t mark = hidden_mark(kept.id, kept.id);
    if (try_hidden_names(
            target, kept.hidden,
            [&](const std::string& name) {
                errno = 0;
                return ::link(target.c_str(), name.c_str()) == 0 ? io_ok : last_os_error();
            },
            std::span<const uint32_t>(&mark, 1)) == io_ok) {
        kept.by = kept_by::second_name;
    } else if (try_hidden_names(
                   target, kept.hidden,
                   [&](const std::string& name) { return rename_never_over(target, name); },
                   std::span<const uint32_t>(&mark, 1)) == io_ok) {
        kept.by = kept_by::renamed;
    }
    const int status = rename_over_target(r);
    if (status != io_ok) {
        if (kept.by == kept_by::renamed) (void)::rename(kept.hidden.c_str(), target.c_str());
        if (kept.by == kept_by::second_name) ::unlink(kept.hidden.c_str());
        kept.by = kept_by::nothing;
        kept.hidden.clear();
        errno = status;
        return status;
    }
    return io_ok;
}

// Puts the old file kept for r back over the new one; false where there was
// an old file that could not be kept (the new one stays).
bool put_old_file_back(const replacement_stream& r, kept_old_file& kept) {
    using kept_by = kept_old_file::kept_by;
    kept.restore_mode();
    switch (kept.by) {
        case kept_by::exchange:
            // The new file then has the hidden name, removed with it.
            return ::renameat2(AT_FDCWD, r.path.c_str(), AT_FDCWD, r.replaces.c_str(), RENAME_EXCHANGE) == 0;
        case kept_by::second_name:
        case kept_by::renamed:
            if (::rename(kept.hidden.c_str(), r.replaces.c_str()) != 0) return false;
            kept.hidden.clear();
            return true;
        case kept_by::nothing:
            if (kept.was_absent) ::unlink(r.replaces.c_str());
            return kept.was_absent;
    }
    return false;
}

}  // namespace

namespace {

// The locks of a pair's save (see rename_pair_into_place): the flock of
// each half's file, by its identity, so that a save waits only for saves of
// its own files. For a half written in place the target's descriptor; for a
// half renamed over its target the file the target names, opened for the
// lock alone (no read access to the folder is needed); a half whose target
// does not exist locks nothing, its rename going never over a file. Taken
// in the order of device and inode, the same in every save, so that two
// saves that share files wait for each other in turn, never for ever. A
// target that another save renamed over while this one waited is locked
// anew (held() false).
class pair_locks {
public:
    pair_locks(const replacement_stream& first, const replacement_stream& second) {
        const replacement_stream* halves[2] = {&first, &second};
        for (int k = 0; k < 2; ++k) add(*halves[k], k);
        std::sort(locks_.begin(), locks_.end(), [](const lock& a, const lock& b) {
            return a.device != b.device ? a.device < b.device : a.inode < b.inode;
        });
        for (const lock& l : locks_) {
            if (const int status = lock_telling_wait(l.fd, l.name, *l.notice); status != io_ok) unlocked(l, status);
        }
        for (const lock& l : locks_) {
            struct stat now {};
            if (!l.target.empty() && (::stat(l.target.c_str(), &now) != 0 || now.st_dev != l.device ||
                                      now.st_ino != l.inode)) {
                held_ = false;
            }
        }
        for (int k = 0; k < 2; ++k) {
            struct stat now {};
            if (absent_[k] && ::lstat(halves[k]->replaces.c_str(), &now) == 0) held_ = false;
        }
    }
    ~pair_locks() {
        for (const lock& l : locks_) {
            if (l.owned) ::close(l.fd);
        }
    }
    pair_locks(const pair_locks&) = delete;
    pair_locks& operator=(const pair_locks&) = delete;

    // False where a target is no longer the file locked (or a missing one
    // came): the locks are then to be taken anew.
    bool held() const { return held_; }
    // Whether half k (0 or 1) is renamed to a target that did not exist.
    bool absent(int k) const { return absent_[k]; }

private:
    struct lock {
        int fd = -1;
        bool owned = false;  // opened here, else the target's own descriptor
        dev_t device = 0;
        ino_t inode = 0;
        std::string name;    // the half's target, as a wait tells it
        std::string target;  // a renamed half's target, which must still name the file locked
        const std::function<void(std::string_view)>* notice = nullptr;
    };

    void add(const replacement_stream& r, int k) {
        lock l;
        l.notice = &r.notice;
        if (r.in_place_file && r.target_fd >= 0) {
            l.fd = r.target_fd;
            l.name = r.aside != nullptr ? r.aside->target : std::string();
        } else if (!r.replaces.empty()) {
            l.name = l.target = r.replaces;
            l.owned = true;
            constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
            errno = 0;
            l.fd = ::open(r.replaces.c_str(), O_RDONLY | flags);
            // A file the user may write but not read.
            if (l.fd < 0 && errno == EACCES) l.fd = ::open(r.replaces.c_str(), O_WRONLY | flags);
            if (l.fd < 0) {
                const int e = errno;
                struct stat st {};
                absent_[k] = ::lstat(r.replaces.c_str(), &st) != 0 && errno == ENOENT;
                if (!absent_[k]) unlocked(l, e);
                return;
            }
        } else {
            return;
        }
        struct stat st {};
        if (::fstat(l.fd, &st) != 0) {
            unlocked(l, last_os_error());
            if (l.owned) ::close(l.fd);
            return;
        }
        l.device = st.st_dev;
        l.inode = st.st_ino;
        for (const lock& taken : locks_) {
            if (taken.device == l.device && taken.inode == l.inode) {
                if (l.owned) ::close(l.fd);
                return;
            }
        }
        locks_.push_back(std::move(l));
    }

    // A half that could not be locked is told: a pair is never mixed untold.
    static void unlocked(const lock& l, int error) {
        if (*l.notice) {
            (*l.notice)(" the pair of " + l.name + " could not be locked against another save");
            (*l.notice)("   " + std::string(std::strerror(error)));
        }
    }

    std::vector<lock> locks_;
    bool absent_[2] = {false, false};
    bool held_ = true;
};

}  // namespace

int unit_files::rename_pair_into_place(replacement_stream& first, replacement_stream& second, int& failed) {
    // The renames first, then the copies into files written in place: a
    // failure after a rename and before a copy has put new content in
    // puts the old files back (or removes the new where there was none),
    // so that the pair is both old. Only a rename that a later step may
    // have to undo keeps the old file.
    replacement_stream* const files[2] = {&first, &second};
    kept_old_file kept[2];
    const bool copies_follow = first.in_place_file || second.in_place_file;
    std::optional<pair_locks> locks;
    std::optional<platform::ending_signals_held> held;
    int status = io_ok;
    for (bool again = true; again;) {
        again = false;
        failed = 0;
        // Before the ending signals are held: a wait can be given up.
        held.reset();
        do {
            locks.emplace(first, second);
        } while (!locks->held());
        // Neither file is parted from the other by a signal's end.
        held.emplace();
        status = name_and_close(first);
        if (status != io_ok) failed = 1;
        if (status == io_ok && (status = name_and_close(second)) != io_ok) failed = 2;
        for (int k = 0; k < 2 && status == io_ok; ++k) {
            replacement_stream& r = *files[k];
            if (r.replaces.empty()) continue;
            struct stat st {};
            kept[k].was_absent = locks->absent(k);
            const bool later_step = copies_follow || (k == 0 && !second.replaces.empty());
            if (kept[k].was_absent) {
                status = rename_to_missing_target(r);
                // Made by another save since the locks were taken: before
                // any rename the pair is locked anew, after one it fails.
                if (status == EEXIST && k == 0) {
                    again = true;
                    break;
                }
                if (status == EEXIST) r.notes.push_back("   " + r.replaces + " was made by another save meanwhile");
            } else if (later_step && ::lstat(r.replaces.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                kept[k].hold(r.replaces, st);
                status = rename_keeping_old(r, kept[k]);
            } else {
                status = rename_over_target(r);
            }
            if (status != io_ok) {
                failed = k + 1;
            } else {
                kept[k].renamed_over = true;
            }
        }
    }
    bool copied = false;
    for (int k = 0; k < 2 && status == io_ok; ++k) {
        replacement_stream& r = *files[k];
        if (!r.in_place_file) continue;
        status = rename_into_place(r);
        // A copy whose sync alone failed has put its new content in.
        if (status == io_ok || in_place_code(status) == io_content_not_synced) copied = true;
        if (status != io_ok) failed = k + 1;
    }
    const int saved = errno;
    for (int k = 1; k >= 0; --k) {
        replacement_stream& r = *files[k];
        const bool undone = kept[k].renamed_over && status != io_ok && !copied;
        if (undone && !put_old_file_back(r, kept[k])) {
            // The half that is new is named, and where its old file waits
            // when there is one: that one stays.
            std::vector<std::string>& notes = files[failed - 1]->notes;
            notes.push_back("   " + r.replaces + " is new: it was put in place before the failure");
            const std::string& old = kept[k].by == kept_old_file::kept_by::exchange ? r.path : kept[k].hidden;
            if (kept[k].by != kept_old_file::kept_by::nothing) notes.push_back("   its old file is kept as " + old);
            kept[k].restore_mode();
            kept[k].hidden.clear();
            r.path.clear();
        }
        // What is left under a hidden name: the old file, or the new one put back.
        if (kept[k].by == kept_old_file::kept_by::exchange && !r.path.empty()) {
            ::unlink(r.path.c_str());
            r.path.clear();
        } else if (!kept[k].hidden.empty()) {
            ::unlink(kept[k].hidden.c_str());
        }
        if (kept[k].lock >= 0) ::close(kept[k].lock);
    }
    const int64_t first_cut = first.cut_at, second_cut = second.cut_at;
    std::vector<std::string> first_notes = std::move(first.notes), second_notes = std::move(second.notes);
    discard_closed_replacement(first);
    discard_closed_replacement(second);
    first.cut_at = first_cut;
    second.cut_at = second_cut;
    first.notes = std::move(first_notes);
    second.notes = std::move(second_notes);
    errno = saved;
    return status;
}

void unit_files::discard_closed_replacement(replacement_stream& r) {
    // The content aside of a file written in place is dropped unwritten.
    if (r.file != nullptr && r.in_place_file) ::__fpurge(r.file);
    if (r.file != nullptr) std::fclose(r.file);
    if (r.target_fd >= 0) ::close(r.target_fd);
    if (!r.path.empty()) ::unlink(r.path.c_str());
    if (r.lock >= 0) ::close(r.lock);
    platform::release_signal_removal(r.signal_removal);
    r = replacement_stream{};
}

replacement_stream unit_files::take_replacement(open_unit& u) {
    replacement_stream r;
    r.file = u.file;
    r.path = std::move(u.path);
    r.replaces = std::move(u.replaces);
    r.signal_removal = u.signal_removal;
    r.in_place_file = u.in_place_file;
    r.target_fd = u.in_place_target;
    r.aside = u.aside;
    r.mode = u.replacement_mode;
    return r;
}

int unit_files::close_replacement_stream(replacement_stream& r, bool complete, int write_error) {
    if (r.file == nullptr) return io_ok;
    const int status = close_before_rename(r, complete, write_error);
    if (!complete || status != io_ok) return status;
    return rename_into_place(r);
}

int unit_files::close_unit_before_rename(int32_t unit, replacement_stream& r) {
    r = replacement_stream{};
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    if (u->replaces.empty() && !u->in_place_file) return close(unit, close_disposition::keep);
    r = take_replacement(*u);
    r.pair_half = true;
    r.notice = notice_;
    const int status = close_before_rename(r, true, u->write_error);
    *u = open_unit{};
    return status;
}

}  // namespace hf::run
