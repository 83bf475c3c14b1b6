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

// The names ".NAME.hfXXXXXXXX" beside a target, in turn, until try_name
// takes one (io_ok) or fails otherwise than with EEXIST; its status.
template <class Try>
int try_hidden_names(const std::string& target, std::string& hidden, Try try_name) {
    std::string folder, base;
    split_path(target, folder, base);
    base = hidden_base(base, folder_name_max(folder));
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(::getpid()) << 32);
    int status = EEXIST;
    for (int attempt = 0; attempt < 100 && status == EEXIST; ++attempt) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        char tag[17];
        std::snprintf(tag, sizeof tag, "%08llx", static_cast<unsigned long long>(seed >> 32));
        hidden = (folder == "/" ? "/" : folder + "/") + "." + base + ".hf" + tag;
        status = try_name(hidden);
    }
    if (status != io_ok) hidden.clear();
    return status;
}

// Removes the hidden names ".NAME.hfXXXXXXXX" beside target that an end no
// program can catch (SIGKILL, a crash) left: the new file of a save that
// had a name before it was whole, or the old file of a pair kept to be put
// back. Only a file the user's own save could have left goes: a regular
// file of the user, mode 0600, one link, that no living save holds locked
// (flock). The paths removed.
std::vector<std::string> remove_left_hidden_files(const std::string& target);

// The new file of a file that a name is given only when whole: unnamed in
// the folder of target where the system allows it (hidden empty), else under
// a hidden name beside it that a signal removes (hidden and entry set).
// With made_mode, the file is kept 0600 while pending, and *made_mode gets
// the mode it was made with (mode less the umask), for its rename.
[[nodiscard]] int create_pending(const std::string& target, int flags, int& fd, std::string& hidden, int& entry,
                                 mode_t mode = 0666, mode_t* made_mode = nullptr);

// Gives a whole unnamed file its hidden name beside target, armed for a
// signal's removal, and its lock; a named one keeps its name.
[[nodiscard]] int name_pending(int fd, const std::string& target, std::string& hidden, int& entry);

// Folds the failure to make a file in a folder into its cause.
inline int creation_refusal(int status) { return status == EACCES ? io_folder_not_writable : status; }

}  // namespace hf::run
