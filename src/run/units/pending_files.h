// Pending files and the hidden names beside a target: a new file is made
// unnamed in the target's folder where the system allows it (O_TMPFILE),
// else under a hidden name ".NAME.hfXXXXXXXX" beside it, locked while a
// save holds it; the names a save left when it was stopped are removed by
// the next save of NAME. Shared by the open and the close of replacements.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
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

// The mark of a hidden name that a save gives a file it knows: 8 hex
// digits made of the identities of the file and of its target, alike
// whichever of the two holds which name (a swap of the names keeps it
// true). hidden_mark(f, f) marks the kept old file of its target, and
// alone_mark(f) a new file whose target did not exist. A hidden file of
// the user's whose digits are such a mark of its own identity is the
// save's own: for any other file the chance is 1 in 2^32.
uint32_t hidden_mark(const file_identity& a, const file_identity& b);
uint32_t alone_mark(const file_identity& f);

// The names ".NAME.hfXXXXXXXX" beside a target, in turn, until try_name
// takes one (io_ok) or fails otherwise than with EEXIST; its status. The
// first is the mark (where given), the others random.
template <class Try>
int try_hidden_names(const std::string& target, std::string& hidden, Try try_name, const uint32_t* mark = nullptr) {
    std::string folder, base;
    split_path(target, folder, base);
    base = hidden_base(base, folder_name_max(folder));
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(::getpid()) << 32);
    int status = EEXIST;
    for (int attempt = 0; attempt < 100 && status == EEXIST; ++attempt) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const uint64_t digits = attempt == 0 && mark != nullptr ? *mark : seed >> 32;
        char tag[17];
        std::snprintf(tag, sizeof tag, "%08llx", static_cast<unsigned long long>(digits));
        hidden = (folder == "/" ? "/" : folder + "/") + "." + base + ".hf" + tag;
        status = try_name(hidden);
    }
    if (status != io_ok) hidden.clear();
    return status;
}

// Removes the hidden names ".NAME.hfXXXXXXXX" beside target that an end no
// program can catch (SIGKILL, a crash) left: the new file of a save that
// had a name before it was whole, or the old file of a pair kept to be put
// back. Only a file the user's own save left goes: a regular file of the
// user, of one link, that no living save holds locked (flock), marked as
// the save's own by its name (hidden_mark) or by its mode 0600. The paths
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
// With made_mode (a save's new file), the file is kept 0600 while pending,
// a hidden name is traded at once for the one its identity marks
// (hidden_mark), and *made_mode gets the mode it was made with (mode less
// the umask), for its rename.
[[nodiscard]] int create_pending(const std::string& target, int flags, int& fd, std::string& hidden, int& entry,
                                 mode_t mode = 0666, mode_t* made_mode = nullptr);

// Gives a whole unnamed file its hidden name beside target, the one its
// identity marks where free, armed for a signal's removal, and its lock; a
// named one keeps its name.
[[nodiscard]] int name_pending(int fd, const std::string& target, std::string& hidden, int& entry);

// Folds the failure to make a file in a folder into its cause.
inline int creation_refusal(int status) { return status == EACCES ? io_folder_not_writable : status; }

}  // namespace hf::run
