// Pending files and the hidden names beside a target: a new file is made
// unnamed in the target's folder where the system allows it (O_TMPFILE),
// else under a hidden name ".NAME.hfXXXXXXXX" beside it, locked while a
// save holds it; the names a save left when it was stopped are removed by
// the next save of NAME. Shared by the open and the close of replacements.
//
// The protocol of a save, in the order of its steps:
//  1. Open (unit_files::open_replacement_stream). What a stopped save left
//     of the target itself is settled first (settle_target_left): a hidden
//     second name of the target is removed, a target missing beside its own
//     kept old file is put back. The new file is made (create_pending):
//     unnamed, else under a hidden name that carries a making mark from its
//     making (making_mark); it is 0600 until its rename and flocked by its
//     save for as long as the save holds it. Then the hidden files a
//     stopped save left are removed (remove_left_hidden_files).
//  2. Close. A file made unnamed is named now (name_pending), under the
//     mark of its identity and its target's (hidden_mark, alone_mark). The
//     file takes its mode and is renamed over its target. A file written in
//     place (two names, an ACL, another owner, a folder that takes no new
//     file) is copied into its target under the target's own flock
//     (lock_telling_wait), which also guards it from a second copy.
//  3. A pair (rename_pair_into_place) is one save: its files' identities
//     are flocked, in the order of device and inode, from before its first
//     rename until after its last; a half whose target does not exist locks
//     nothing and is renamed never over a file (rename_never_over), so that
//     a save that made it meanwhile is waited for. The old file of a half
//     that a later step may undo is kept under a hidden name, marked
//     hidden_mark(f, f) where it is renamed aside; after the renames and
//     copies it is removed, or put back on a failure.
//  Locks: a pending hidden file's flock says "a living save holds me" (no
//  next save removes it); a target's flock says "a save of this file is
//  between its first rename (or copy) and its last".
//  Marks: a hidden name's 8 hex digits are a making mark (of the folder's
//  identity, the target's name and a turn), or a mark of the file's
//  identity; where modes hold, mode 0600 marks the file too. Only a file
//  so marked, of the user's, of one link and unlocked is removed by the
//  next save; any other hidden file is kept, told where the file system
//  keeps no modes.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include "run/units/unit_files.h"

namespace hf::run {

// Folder and last component of a path ("." for a bare name).
void split_path(const std::string& path, std::string& folder, std::string& base);

// The longest name the folder takes (NAME_MAX when the system does not say).
std::size_t folder_name_max(const std::string& folder);

// The hidden name's characters beyond NAME: ".", ".hf" and 8 hex digits.
inline constexpr std::size_t replacement_name_extra = 12;

// NAME as the hidden name holds it: cut, at the start of a UTF-8 character,
// where the whole name would pass the longest name the folder takes.
std::string hidden_base(const std::string& base, std::size_t name_max);

// The longest path the system takes (PATH_MAX when it does not say).
std::size_t path_max();

// The mark of a hidden name that a save gives a file it knows by its
// identity: 8 hex digits made of the identities of the file and of its target, alike
// whichever of the two holds which name (a swap of the names keeps it
// true). hidden_mark(f, f) marks the kept old file of its target, and
// alone_mark(f) a new file whose target did not exist. A hidden file of
// the user's whose digits are such a mark of its own identity is the
// save's own: for any other file the chance is 1 in 2^32.
uint32_t hidden_mark(const file_identity& a, const file_identity& b);
uint32_t alone_mark(const file_identity& f);

// The hidden names ".NAME.hfXXXXXXXX" beside a target: folder and NAME as
// the names hold them (hidden_base), and one name by its 8 hex digits.
struct hidden_names {
    std::string folder;  // "." for a bare name
    std::string prefix;  // ".NAME.hf"
    std::string path(uint32_t digits) const;
    std::string path_of(std::string_view name) const;  // a name of the folder as a path
};
hidden_names hidden_names_of(const std::string& target);

// The marks a save's new file has in its hidden name from its making, the
// k-th of making_marks tried in turn: made of the identity of the target's
// folder and the target's name, so that the next save of the target knows
// a file killed before anything else marked it.
inline constexpr int making_marks = 8;
uint32_t making_mark(const file_identity& folder, std::string_view base, int k);

// The names ".NAME.hfXXXXXXXX" beside a target, in turn, until try_name
// takes one (io_ok) or fails otherwise than with EEXIST; its status. The
// first are the marks given, the others random.
template <class Try>
int try_hidden_names(const std::string& target, std::string& hidden, Try try_name,
                     std::span<const uint32_t> marks = {}) {
    const hidden_names names = hidden_names_of(target);
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(::getpid()) << 32);
    int status = EEXIST;
    for (std::size_t attempt = 0; attempt < marks.size() + 100 && status == EEXIST; ++attempt) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        hidden = names.path(attempt < marks.size() ? marks[attempt] : static_cast<uint32_t>(seed >> 32));
        status = try_name(hidden);
    }
    if (status != io_ok) hidden.clear();
    return status;
}

// Renames from to to, never over a file that is there (EEXIST): in one
// call where the file system takes RENAME_NOREPLACE; else by a hard link
// and the removal of the old name; else, where it makes no links, by a
// rename once to is seen free. io_ok, else the error.
[[nodiscard]] int rename_never_over(const std::string& from, const std::string& to);

// Takes an exclusive flock on fd. Where another save holds it, the wait is
// told first (" waiting for another save of NAME to end") and flushed, so
// that it is seen while it lasts, also in a log. io_ok, else the error
// (a file system that takes no flock).
[[nodiscard]] int lock_telling_wait(int fd, const std::string& name,
                                    const std::function<void(std::string_view)>& notice);

// Removes the hidden names ".NAME.hfXXXXXXXX" beside target that an end no
// program can catch (SIGKILL, a crash) left: the new file of a save that
// had a name before it was whole, or the old file of a pair kept to be put
// back. Only a file the user's own save left goes: a regular file of the
// user, of one link, that no living save holds locked (flock), marked as
// the save's own by its name (making_mark, hidden_mark) or by its mode 0600. The paths
// removed. modes_hold: whether the folder keeps the modes it is given
// (exFAT shows every file 0777); where it does not, the files that only
// their mode could have told the save's own are kept, their paths in
// *unproven.
std::vector<std::string> remove_left_hidden_files(const std::string& target, bool modes_hold = true,
                                                  std::vector<std::string>* unproven = nullptr);

// What a save stopped between its steps left of target itself, settled
// before a new save of it begins: a hidden second name of the target (a
// hard link made to keep it) is removed; a target that is missing beside
// its own kept file (renamed aside, marked hidden_mark(f, f)) is put back.
// One line for each, as a save tells it.
std::vector<std::string> settle_target_left(const std::string& target);

// The new file of a file that a name is given only when whole: unnamed in
// the folder of target where the system allows it (hidden empty), else under
// a hidden name beside it that a signal removes (hidden and entry set).
// A hidden name is a making mark where one is free (making_mark). With
// made_mode (a save's new file), the file is kept 0600 while pending and
// *made_mode gets the mode it was made with (mode less the umask), for its
// rename.
[[nodiscard]] int create_pending(const std::string& target, int flags, int& fd, std::string& hidden, int& entry,
                                 mode_t mode = 0666, mode_t* made_mode = nullptr);

// Gives a whole unnamed file its hidden name beside target, the one its
// identity marks where free, armed for a signal's removal, and its lock; a
// named one keeps its name.
[[nodiscard]] int name_pending(int fd, const std::string& target, std::string& hidden, int& entry);

// Folds the failure to make a file in a folder into its cause.
inline int creation_refusal(int status) { return status == EACCES ? io_folder_not_writable : status; }

}  // namespace hf::run
