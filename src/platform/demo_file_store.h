// Demonstration file store: named files appended to an executable image behind
// a directory and a trailer, copied out on request into safe temporary files.
//
// Layout (every number 32-bit unsigned little-endian):
//   entry data   anywhere before the directory
//   directory    count x 40 bytes just before the trailer
//   trailer      the last 8 bytes: count, then the magic number 0x09245903
// Directory entry (40 bytes):
//   OFFSET  WIDTH  FIELD
//      0     32    name, padded with NUL bytes (no NUL when 32 long)
//     32      4    absolute position of the entry's data in the file
//     36      4    length of the data in bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hf::platform {

inline constexpr uint32_t demo_store_magic = 0x09245903;
inline constexpr uint32_t demo_store_max_entries = 100;
inline constexpr std::size_t demo_store_entry_bytes = 40;
inline constexpr std::size_t demo_store_name_bytes = 32;
inline constexpr std::size_t demo_store_trailer_bytes = 8;
inline constexpr std::size_t demo_store_copy_chunk_bytes = 16'384;

// The environment variable that names a store file searched before the
// running executable.
inline constexpr const char* demo_store_variable = "HEXFORGE_STORE";

// Looks the name up (trailing blanks cut, the first character always kept,
// case counts) in the store file named by HEXFORGE_STORE when that is set, then
// in the running executable. When found with a length above 0, copies the entry
// into a new temporary file (mode 0600, a name no other file has), puts its
// path into temp_path and returns the length. Returns 0, creating no file and
// leaving temp_path empty, when no store can be read, the name is not held, the
// entry is empty or damaged, or the copy fails. Removing the temporary file is
// the caller's task.
[[nodiscard]] int64_t extract_demo_file(std::string_view name, std::string& temp_path);
// The same on one given store file.
[[nodiscard]] int64_t extract_demo_file_from(const std::string& store_path, std::string_view name,
                                             std::string& temp_path);

// One file to put in a store: its name in the store and where it is read from.
struct demo_store_input {
  std::string name;
  std::string path;
};

enum class store_write_status : int {
  ok = 0,
  bad_name,             // empty, longer than 32 bytes, a NUL, a trailing blank, or twice
  too_many_entries,     // more than 100
  cannot_read_input,    // the executable or an entry file cannot be read
  cannot_write_output,  // the output cannot be created or written
  too_large,            // the result would not fit 32-bit offsets
};

// Writes output_path: a copy of image_path followed by the entries' bytes, the
// directory and the trailer. The output is made executable (0755 less umask).
// On any failure no output file is left behind. When problem is given it
// receives the name or path at fault.
[[nodiscard]] store_write_status write_demo_store(const std::string& image_path, const std::string& output_path,
                                                  std::span<const demo_store_input> entries,
                                                  std::string* problem = nullptr);

}  // namespace hf::platform
