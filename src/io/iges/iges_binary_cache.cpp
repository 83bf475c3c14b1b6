// Binary IGES cache: the writer of saveiges, the index of useiges and the
// reader of the surface and curve commands. Cache files are read from the
// demonstration store first, else from the named file; only a store copy is
// ever deleted.
#include "io/iges/iges_binary_cache.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/demo_file_store.h"
#include "run/messages/end_of_run.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"

namespace hf::io {
namespace {

// A set top bit in a segment's length word says that the segment carries on the record before it;
// the other 31 bits hold the byte count.
constexpr uint32_t continuation_bit = 0x8000'0000u;
constexpr int32_t output_unit = run::unit_number(run::run_unit::iges_cache_output);

// The word goes out low byte first whatever the machine's own order, so 0x80000004 is written as
// the bytes 04 00 00 80 and get_word rebuilds it by the same shifts.
int put_word(run::unit_files& units, int32_t unit, uint32_t w) {
  const std::byte b[4] = {static_cast<std::byte>(w), static_cast<std::byte>(w >> 8), static_cast<std::byte>(w >> 16),
                          static_cast<std::byte>(w >> 24)};
  return units.write_bytes(unit, b);
}

// 0, -1 at the end of the file, 1 a partial word.
int get_word(std::FILE* f, uint32_t& w) {
  unsigned char b[4];
  const std::size_t n = std::fread(b, 1, 4, f);
  // Only an end of file that falls exactly between two words counts as the end; a read error with
  // no bytes gives 1.
  if (n == 0) return std::feof(f) ? -1 : 1;
  if (n != 4) return 1;
  w = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  return 0;
}

// Each word takes four bytes, low byte first, the order bytes_word reads back, so a cache does not
// depend on the byte order of the machine that wrote it.
std::vector<std::byte> words_to_bytes(std::span<const int32_t> words) {
  std::vector<std::byte> bytes(words.size() * 4);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto u = static_cast<uint32_t>(words[i]);
    for (int k = 0; k < 4; ++k) bytes[4 * i + static_cast<std::size_t>(k)] = static_cast<std::byte>(u >> (8 * k));
  }
  return bytes;
}

// i counts words, not bytes, and is not checked: the caller makes sure that bytes holds at least 4
// * i + 4 entries.
int32_t bytes_word(const std::vector<std::byte>& bytes, std::size_t i) {
  uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= std::to_integer<uint32_t>(bytes[4 * i + static_cast<std::size_t>(k)]) << (8 * k);
  return static_cast<int32_t>(u);
}

// Can be called with nothing open. The stream is closed before its temporary copy is removed, and
// open_number goes back to 0, so that the next read_iges_cache_entity opens the file it needs
// again.
void close_input(iges_cache_state& c) {
  if (c.input) std::fclose(c.input);
  c.input = nullptr;
  if (!c.input_copy.empty()) std::remove(c.input_copy.c_str());
  c.input_copy.clear();
  c.open_number = 0;
}

// Opens the cache of that name: the store's copy first, else the named file.
bool open_input(iges_cache_state& c, const std::string& name) {
  close_input(c);
  std::string copy;
  if (platform::extract_demo_file(name, copy) > 0) {
    c.input = std::fopen(copy.c_str(), "rb");
    // A copy that was extracted but cannot be opened is removed at once, and the open fails
    // without trying the named file.
    if (!c.input) std::remove(copy.c_str());
    else c.input_copy = copy;
  } else if (!name.empty()) {
    // input_copy stays empty here, which keeps close_input from removing the user's own file and
    // tells open_checked_input to note the file as read.
    c.input = std::fopen(name.c_str(), "rb");
  }
  return c.input != nullptr;
}

// Reads from the current place, so the stream must stand at the start of the file; on a match it
// is left at the first entity. The sizes are compared first, so memcmp never runs past a short
// record.
bool header_matches(std::FILE* f) {
  std::vector<std::byte> bytes;
  if (read_iges_cache_record(f, bytes) != 0 || bytes.size() != iges_cache_header.size()) return false;
  return std::memcmp(bytes.data(), iges_cache_header.data(), bytes.size()) == 0;
}

// Position 1 is the first entity, just after the header, so the header has to be read again before
// position and stream agree.
bool rewind_to_first(iges_cache_state& c) {
  std::rewind(c.input);
  c.position = 1;
  return header_matches(c.input);
}

// Reads one integer record: 0, -1 end of file, 1 error.
int read_integer_record(std::FILE* f, int32_t& value) {
  std::vector<std::byte> bytes;
  const int s = read_iges_cache_record(f, bytes);
  if (s != 0) return s;
  // A record of any length but one word means that the reader is out of step with the file or the
  // file is damaged.
  if (bytes.size() != 4) return 1;
  value = bytes_word(bytes, 0);
  return 0;
}

void internal_read_error(run::command_io& io, int n) {
  run::write_message(io, " Hexforge internal read error " + std::to_string(n));
  run::report_input_error(io);
  if (!io.run_ended) run::end_run(io, run::end_error);
}

// A name of blanks only gives npos, and npos + 1 wraps to 0, so the result is empty; "ab  " gives
// 1 + 1 = 2 characters.
std::string trimmed_name(std::string_view name) { return std::string(name.substr(0, name.find_last_not_of(' ') + 1)); }

// Opens a cache file and checks its header; refused with the message when
// it cannot be opened or is not a cache file.
bool open_checked_input(run::command_io& io, iges_cache_state& c, const std::string& name) {
  if (!open_input(c, name)) {
    run::report_input_error(io, " error - cannot open binary IGES file");
    return false;
  }
  if (!header_matches(c.input)) {
    close_input(c);
    run::report_input_error(io, " error - file is not an IGES binary file");
    return false;
  }
  if (c.input_copy.empty()) io.units.note_file_read(::fileno(c.input));
  return true;
}

}  // namespace

// Closing here also removes a store copy that is still open when the state goes away.
iges_cache_state::~iges_cache_state() { close_input(*this); }

// Each segment is framed by its length word before and after the data, so four data bytes take
// twelve in the file. Longer records are split at iges_cache_segment_bytes, with the continuation
// bit set in both length words of every segment past the first.
int write_iges_cache_record(run::unit_files& units, int32_t unit, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  bool first = true;
  // The body runs once even for no bytes, so an empty record still leaves its two zero length
  // words and the reader's count of records holds.
  do {
    const std::size_t n = std::min(iges_cache_segment_bytes, bytes.size() - done);
    const uint32_t length = static_cast<uint32_t>(n) | (first ? 0u : continuation_bit);
    if (const int s = put_word(units, unit, length); s != run::io_ok) return s;
    if (const int s = units.write_bytes(unit, bytes.subspan(done, n)); s != run::io_ok) return s;
    if (const int s = put_word(units, unit, length); s != run::io_ok) return s;
    done += n;
    first = false;
  } while (done < bytes.size());
  return run::io_ok;
}

// Joins the segments of one record into bytes. A record does not say how many segments it has, so
// its end shows only when the next length word lacks the continuation bit or the file ends.
// Returns 0 for a record, -1 at the end of the file before one starts and 1 for damage.
int read_iges_cache_record(std::FILE* f, std::vector<std::byte>& bytes) {
  bytes.clear();
  bool first = true;
  while (true) {
    uint32_t length = 0;
    // Kept so that a length word belonging to the next record can be given back to the stream.
    const long at = std::ftell(f);
    const int s = get_word(f, length);
    // The end of the file after at least one whole segment completes the record; a partial word
    // there is still an error.
    if (s != 0) return first ? s : (s < 0 ? 0 : 1);
    const bool continued = (length & continuation_bit) != 0;
    // Either a record opens with a continuation segment, which is an error, or a segment without
    // the bit follows, which starts the next record.
    if (first == continued) {
      if (first) return 1;
      std::fseek(f, at, SEEK_SET);  // the next record's first segment
      return 0;
    }
    const std::size_t n = length & ~continuation_bit;
    // Checked before the resize, so a damaged length word cannot ask for a huge buffer.
    if (n > iges_cache_segment_bytes) return 1;
    const std::size_t old = bytes.size();
    bytes.resize(old + n);
    if (n > 0 && std::fread(bytes.data() + old, 1, n, f) != n) return 1;
    uint32_t trailer = 0;
    if (get_word(f, trailer) != 0 || trailer != length) return 1;
    first = false;
  }
}

namespace {

// Writes one record of the cache being written; the first failure is
// reported and marks the file, which is then not written further.
void write_output_record(run::command_io& io, iges_cache_state& c, std::span<const std::byte> bytes) {
  if (c.write_failed) return;
  if (const int s = write_iges_cache_record(io.units, output_unit, bytes); s != run::io_ok) {
    run::report_write_error(io, output_unit, s, 0);
    c.write_failed = true;
  }
}

// Does nothing to the unit unless a cache is being written. Clearing write_failed matters, as the
// next cache would otherwise drop all its records.
void abandon_output(run::command_io& io, iges_cache_state& c) {
  if (c.writing) (void)io.units.close(output_unit, run::close_disposition::remove);
  c.writing = false;
  c.write_failed = false;
  c.output_name.clear();
}

}  // namespace

int create_iges_cache_file(run::command_io& io, iges_cache_state& c, std::string_view name) {
  // Every cache is written on the same unit, so one left unfinished is dropped before the next is
  // opened.
  abandon_output(io, c);
  const std::string path = trimmed_name(name);
  const int status = path.empty() ? run::io_file_missing
                                  : io.units.open_replacement(output_unit, path, run::unit_form::unformatted);
  if (status == run::io_file_in_use) {
    run::report_file_in_use(io, path);
    return 1;
  }
  if (status != run::io_ok) {
    run::write_message(io, " error - cannot create IGES binary file");
    run::write_open_failure_reason(io, status);
    run::report_input_error(io);
    return 1;
  }
  c.writing = true;
  c.output_name = path;
  // Positions count from 1 after the header, the same numbering that open_iges_cache_file and
  // read_iges_cache_entity follow.
  c.output_position = 1;
  write_output_record(io, c, std::as_bytes(std::span(iges_cache_header.data(), iges_cache_header.size())));
  return 0;
}

// An entity is three records: the position of the next entity, the key and the data. A failed
// write does not change the result; it is kept in write_failed and settled when the cache is
// closed.
int write_iges_cache_entity(run::command_io& io, iges_cache_state& c, int32_t key, std::span<const int32_t> data) {
  if (!c.writing) {
    run::report_input_error(io, " error - must create IGES binary output file first");
    return 1;
  }
  // Advanced before the head is built, because the head names the entity that follows. With ten
  // data words the first entity, at 1, stores 1 + 10 + 2 = 13.
  c.output_position += static_cast<int32_t>(data.size()) + 2;
  const int32_t head[2] = {c.output_position, key};
  write_output_record(io, c, words_to_bytes(std::span(head, 1)));
  write_output_record(io, c, words_to_bytes(std::span(head + 1, 1)));
  write_output_record(io, c, words_to_bytes(data));
  return 0;
}

int close_iges_cache_file(run::command_io& io, iges_cache_state& c) {
  if (!c.writing) return 0;
  // Zero marks the end of the entities: real positions start at 1, so it cannot be taken for one.
  const int32_t end = 0;
  write_output_record(io, c, words_to_bytes(std::span(&end, 1)));
  // The buffered rest is written (and may fail) while the unit is open.
  if (const int s = c.write_failed ? run::io_ok : io.units.flush(output_unit); s != run::io_ok) {
    run::report_write_error(io, output_unit, s, 0);
    c.write_failed = true;
  }
  if (c.write_failed) {
    // A cut cache never takes the place of a file of that name.
    abandon_output(io, c);
    run::write_message(io, " error - cannot write IGES binary file");
    return 0;
  }
  const int status = io.units.close(output_unit, run::close_disposition::keep);
  c.writing = false;
  c.output_name.clear();
  if (status != run::io_ok) {
    run::report_input_error(io, " error - cannot close IGES binary file");
    return 1;
  }
  return 0;
}

int open_iges_cache_file(run::run_context& run, iges_cache_state& c, std::string_view name) {
  const std::string path = trimmed_name(name);
  if (!open_checked_input(run.io, c, path)) return 1;
  int number = 0;
  for (int i = 0; i < c.name_count; ++i) {
    // A file opened before keeps its number, so index entries that already name it stay valid.
    if (c.names[static_cast<std::size_t>(i)] == path) number = i + 1;
  }
  if (number == 0) {
    if (c.name_count >= max_iges_cache_files) {
      close_input(c);
      run::report_input_error(run.io, " error - too many IGES binary files");
      return 1;
    }
    c.names[static_cast<std::size_t>(c.name_count++)] = path;
    number = c.name_count;
  }
  c.open_number = number;
  // Index the file: (key, file, start position, data words + 2) an entity,
  // appended to the index 100 entries at a time.
  std::vector<int32_t> batch;
  // Appends the batch at the present end of the index array. The offset is fetched after the
  // resize, so that it is the offset of the array as enlarged; entry_count grows only once the
  // words are in place.
  auto flush = [&]() {
    if (batch.empty()) return true;
    const int32_t at = run.ws.get_ws_array_length(run::ws_slot::iges_cache_index);
    if (!run.ws.resize_ws_array(run::ws_slot::iges_cache_index, int64_t{at} + static_cast<int64_t>(batch.size())))
      return false;
    const int32_t offset = run.ws.get_ws_array_offset(run::ws_slot::iges_cache_index);
    for (std::size_t i = 0; i < batch.size(); ++i) run.ws.word(offset + at + static_cast<int32_t>(i)) = batch[i];
    c.entry_count += static_cast<int32_t>(batch.size()) / iges_cache_index_words;
    batch.clear();
    return true;
  };
  int32_t p = 1;
  std::vector<std::byte> data;
  while (true) {
    int32_t next = 0, key = 0;
    int s = read_integer_record(c.input, next);
    if (s == 0 && next <= 0) break;
    // An entity advances the position by its data words plus 2, so a smaller step means damage;
    // the test also makes p grow on every turn.
    if (s == 0 && next - p < 2) s = 1;
    if (s == 0) s = read_integer_record(c.input, key);
    // The data is read only to step over it; the index keeps its place and size.
    if (s == 0) s = read_iges_cache_record(c.input, data);
    if (s != 0) {
      (void)flush();
      close_input(c);
      // The end of the file before the zero marker is treated as an internal read error, which
      // ends the run; other damage is an input error.
      if (s < 0) {
        internal_read_error(run.io, 24);
      } else {
        run::report_input_error(run.io, " error - cannot read IGES binary file");
      }
      return 1;
    }
    // For the first entity with ten data words, p is 1 and next is 13, so the entry is key,
    // number, 1, 12.
    batch.insert(batch.end(), {key, number, p, next - p});
    if (batch.size() >= 100 * iges_cache_index_words && !flush()) break;
    p = next;
  }
  if (!flush()) {
    close_input(c);
    run::report_input_error(run.io, " error - cannot read IGES binary file");
    return 1;
  }
  // Indexing has read through to the end marker, so the stream goes back to the first entity for
  // the reads to come.
  if (!rewind_to_first(c)) {
    close_input(c);
    run::report_input_error(run.io, " error - cannot read IGES binary file");
    return 1;
  }
  return 0;
}

// Searches in a circle from the entry after the last hit, so repeated calls with one key step
// through its duplicates. With three entries, the key at 0 and 2 and last_search 0, the search
// starts at 1 and finds 2; the next starts at 0 and finds 0. Returns the entry, or -1 with n as 0.
int32_t find_cached_iges_record(run::run_context& run, iges_cache_state& c, int32_t key, int32_t& n) {
  n = 0;
  const int32_t count = c.entry_count;
  if (count <= 0) return -1;
  const int32_t offset = run.ws.get_ws_array_offset(run::ws_slot::iges_cache_index);
  const int32_t start = (c.last_search + 1) % count;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t e = (start + i) % count;
    if (run.ws.word(offset + iges_cache_index_words * e) == key) {
      c.last_search = e;
      // The stored size counts the two head words as well, so 12 gives 10 data words.
      n = run.ws.word(offset + iges_cache_index_words * e + 3) - 2;
      return e;
    }
  }
  c.last_search = start;
  return -1;
}

// Takes the first entry with the key, whatever find_cached_iges_record last found. A key that is
// not indexed gives 1 with no message.
int read_iges_cache_entity(run::run_context& run, iges_cache_state& c, int32_t key, std::vector<int32_t>& data) {
  data.clear();
  const int32_t offset = run.ws.get_ws_array_offset(run::ws_slot::iges_cache_index);
  int32_t entry = -1;
  for (int32_t e = 0; e < c.entry_count; ++e) {
    if (run.ws.word(offset + iges_cache_index_words * e) == key) {
      entry = e;
      break;
    }
  }
  if (entry < 0) return 1;
  const int32_t file = run.ws.word(offset + iges_cache_index_words * entry + 1);
  const int32_t start = run.ws.word(offset + iges_cache_index_words * entry + 2);
  // The index may span several files but one is open at a time, so an entity from another file, or
  // a closed one, opens its file by the stored number.
  if (file != c.open_number || !c.input) {
    if (file < 1 || file > c.name_count) {
      run::report_input_error(run.io, " error - cannot open binary IGES file");
      return 1;
    }
    if (!open_checked_input(run.io, c, c.names[static_cast<std::size_t>(file - 1)])) return 1;
    c.open_number = file;
    c.position = 1;
  }
  // The stream is only read forwards. With entities at 1, 13 and 20 and the position at 20, asking
  // for 13 rewinds and passes over the first, while asking for 20 reads straight on.
  if (start < c.position && !rewind_to_first(c)) {
    close_input(c);
    run::report_input_error(run.io, " error - cannot read IGES binary file");
    return 1;
  }
  std::vector<std::byte> bytes;
  while (true) {
    int32_t next = 0, k = 0;
    int s = read_integer_record(c.input, next);
    if (s == 0) s = read_integer_record(c.input, k);
    if (s == 0) s = read_iges_cache_record(c.input, bytes);
    // Positions must rise, or the search for start might never end.
    if (s == 0 && next <= c.position) s = 1;
    if (s != 0) {
      close_input(c);
      if (s < 0) internal_read_error(run.io, 25);
      else run::report_input_error(run.io, " error - cannot read IGES binary file");
      return 1;
    }
    // Compared before position moves on, as position still names the entity just read.
    const bool wanted = c.position == start;
    c.position = next;
    if (wanted) break;
  }
  data.resize(bytes.size() / 4);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = bytes_word(bytes, i);
  return 0;
}

// Forgets the files and the entry count of the reading side; a cache being written is left as it
// is.
void reset_iges_cache_reading(iges_cache_state& c) {
  close_input(c);
  c.names = {};
  c.name_count = 0;
  c.position = 1;
  c.entry_count = 0;
  c.last_search = 0;
}

}  // namespace hf::io
