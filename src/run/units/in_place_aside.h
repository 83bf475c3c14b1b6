// The file aside of a file written in place (replacement_stream::in_place_file):
// a stream over an unnamed file of the user's alone that takes the new
// content whole. It is made in the target's folder where that takes a new
// file, else in the scratch folder; when the target's disk has no room for
// it, it moves to the scratch folder, and when no folder has room it counts
// the rest of the content unwritten, so that the close can say how much
// room was missing and where.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hf::run {

// Why a regular file is written where it stands rather than replaced.
enum class in_place_reason : int { two_names, extended_attributes, folder_not_writable, owner_kept };

struct in_place_aside {
    int fd = -1;              // the unnamed file holding the content
    int64_t position = 0;     // the stream's position
    int64_t size = 0;         // the content's length, counted also where it was not written
    int64_t held = 0;         // the bytes the file holds (the extent written)
    bool beside = false;      // in the target's folder (else in the scratch folder)
    bool moved = false;       // moved to the scratch folder when the target's disk was full
    bool scratch_tried = false;  // a move to the scratch folder was tried and failed
    int room_failure = 0;     // ENOSPC or EDQUOT that no folder took: the content past it is only counted
    in_place_reason reason = in_place_reason::two_names;
    std::string target;       // the file written in place
    // Where a wait for another run's save of the target is told (empty: untold).
    std::function<void(std::string_view)> notice;
};

// Opens the stream of the file aside of target ("wb", its buffer of 64 KiB):
// the stream owns the aside, which its fclose frees. Its error, else io_ok.
[[nodiscard]] int open_in_place_aside(const std::string& target, in_place_reason reason, std::FILE*& file,
                                      in_place_aside*& aside);

// Moves the content aside to the scratch folder (a file system other than
// the target's), freeing the room it took beside the target: io_ok, else
// the error (the content stays where it was).
[[nodiscard]] int move_aside_to_scratch(in_place_aside& aside);

// Cuts the content at length (a sequential write after a rewind).
[[nodiscard]] int cut_aside(in_place_aside& aside, int64_t length);

// The lines that say why a save in place found no room: where the room
// was missing, for how many bytes, and why the file is written in place.
// reserving: the target's new length could not be reserved (old_length
// its length before), else the content aside found no room.
std::vector<std::string> in_place_room_notes(const in_place_aside& aside, bool reserving, int64_t old_length);

// An unnamed file of mode 0600 (read and write) in the folder of anchor,
// unnamed where the system allows it, else under a hidden name removed at
// once (pending_files.cpp).
[[nodiscard]] int create_unnamed_beside(const std::string& anchor, int& fd);

}  // namespace hf::run
