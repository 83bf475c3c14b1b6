// IGES directory entries: two 80-column D lines become one 14-word
// iges_directory_entry appended to the directory; the file key of the
// binary IGES cache is computed here too.
#include "io/iges/iges_file_reader.h"

#include "io/iges/iges_table_room.h"
#include "run/messages/messages.h"

namespace hf::io {
namespace {

using geometry::iges_directory_words;

// Builds an entry in a local array from fixed columns and copies it to the work space after both
// lines have passed, so a refused entry adds no words to the directory. The scanner must already
// hold the first D line; the second is read here and replaces it, so the fields of the first are
// taken before that. A bad field goes through refuse_entry, which marks the scanner failed. The
// file key must be in the reader state beforehand, since the entity keys are built on it.
enum class field_status { ok, blank, bad };

// An eight-column field (from column first) as an integer.
field_status read_field(const iges_scanner& sc, int first, int width, int32_t& value) {
  // Zeroed first, so a blank field leaves 0 for the callers that accept blanks.
  value = 0;
  const std::string_view text(sc.line.data() + first - 1, static_cast<std::size_t>(width));
  if (text.find_first_not_of(' ') == std::string_view::npos) return field_status::blank;
  return parse_iges_integer(text, value) ? field_status::ok : field_status::bad;
}

bool refuse_entry(iges_scanner& sc, std::string_view message) {
  run::write_message(sc.io, message);
  sc.fail();
  return false;
}

// Blank allowed (0); false with the message when not convertible.
bool read_optional(iges_scanner& sc, int first, int32_t& value, std::string_view message) {
  if (read_field(sc, first, 8, value) == field_status::bad) return refuse_entry(sc, message);
  return true;
}

bool is_keyed_type(int32_t type) {
  switch (type) {
    case 100: case 102: case 104: case 106: case 108: case 110: case 112: case 114:
    case 118: case 120: case 122: case 126: case 128: case 140: case 144:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The characters after the last blank, slash or backslash are summed with weights 80, 79, 78 and
// so on, then multiplied by 100. "a.igs" gives 97*80 + 46*79 + 105*78 + 103*77 + 115*76 = 36255,
// hence 3625500, and "models/a.igs" gives the same. A blank name gives 0.
int32_t iges_file_key(std::string_view name) {
  const std::size_t end = name.find_last_not_of(' ');
  if (end == std::string_view::npos) return 0;
  std::size_t begin = 0;
  // The search starts one before the last character, so a separator at the very end does not cut
  // the name to nothing; with a single character, end - 1 would wrap around.
  if (end > 0) {
    const std::size_t cut = name.find_last_of(" /\\", end - 1);
    if (cut != std::string_view::npos) begin = cut + 1;
  }
  int64_t sum = 0;
  for (std::size_t i = begin; i <= end; ++i) {
    const int64_t position = static_cast<int64_t>(i - begin) + 1;
    sum += (81 - position) * static_cast<unsigned char>(name[i]);
  }
  return static_cast<int32_t>(100 * sum);
}

bool read_iges_directory_entry(run::run_context& run, iges_reader_state& st, iges_scanner& sc) {
  auto& p = st.model.positions;
  if (!ensure_iges_directory_room(run, p, iges_directory_words)) {
    return refuse_entry(sc, " error - no room in the work space for the IGES directory");
  }
  std::array<int32_t, iges_directory_words> e{};
  int32_t type = 0;
  switch (read_field(sc, 1, 8, type)) {
    case field_status::blank: return refuse_entry(sc, " error - default ENTITY TYPE NUMBER not allowed");
    case field_status::bad: return refuse_entry(sc, " error - illegal symbol for ENTITY TYPE NUMBER");
    case field_status::ok: break;
  }
  const bool trimming_off = run.state.get_state_word(run::state_word::trimming_off) == 1;
  // The entry is still stored, with type 0, so the entities after it keep their index in the
  // directory.
  if (trimming_off && type >= 141 && type <= 144) type = 0;
  e[0] = type;
  // The running number advances for keyed types alone, so a key depends on the order of such
  // entities. Type 128 with file key 3625500 and running number 1 gives 675968 + 3625500 + 1 =
  // 4301469.
  if (is_keyed_type(type)) e[10] = 5281 * type + st.file_key + ++st.running_number;
  int32_t pointer = 0;
  switch (read_field(sc, 9, 8, pointer)) {
    case field_status::blank: return refuse_entry(sc, " error - null PARAMETER DATA POINTER not allowed");
    case field_status::bad: return refuse_entry(sc, " error - illegal symbol for PARAMETER POINTER");
    case field_status::ok: break;
  }
  if (pointer < 1 && type != 0) return refuse_entry(sc, " error - PARAMETER DATA POINTER must be positive");
  e[1] = pointer;
  e[9] = pointer;
  if (type != 0) {
    int32_t v = 0;
    // -1 stands for no structure; type 422 replaces it, and a blank field there gives 0.
    e[2] = -1;
    if (type == 422) {
      if (!read_optional(sc, 17, v, " error - structure pointer invalid")) return false;
      e[2] = v;
    }
    if (!read_optional(sc, 25, v, " error - invalid line font pattern")) return false;
    int32_t level = 0;
    if (!read_optional(sc, 33, level, " error - invalid level number")) return false;
    // Levels above the set's 3200 are kept in the entry but not in the set.
    if (level > 0 && level <= geometry::iges_level_limit) {
      // Levels count from 1 and bits from 0: level 32 is bit 31 of word 0, level 33 is bit 0 of
      // word 1.
      st.level_set[static_cast<std::size_t>((level - 1) / 32)] |= 1u << ((level - 1) % 32);
      if (level > st.highest_level) st.highest_level = level;
    }
    e[11] = level;
    if (!read_optional(sc, 41, v, " error - invalid view pointer")) return false;
    if (!read_optional(sc, 49, v, " error - transformation matrix pointer invalid")) return false;
    e[3] = v < 0 ? -v : v;
    if (!read_optional(sc, 57, v, " error - invalid label display pointer")) return false;
    if (type != 124 && type != 136 && type != 406) {
      // Four two-column numbers from column 65. The second and third are kept, but a bad first or
      // fourth also refuses the entry.
      std::array<int32_t, 4> status{};
      for (int i = 0; i < 4; ++i) {
        if (read_field(sc, 65 + 2 * i, 2, status[static_cast<std::size_t>(i)]) == field_status::bad)
          return refuse_entry(sc, " error - status number is invalid");
      }
      e[4] = status[1];
      e[5] = status[2];
    }
    if (read_field(sc, 74, 7, v) == field_status::bad) return refuse_entry(sc, " error - sequence number is invalid");
    e[6] = v;
  }
  if (read_iges_line(sc) != 0) {
    if (!sc.stopped()) run::write_message(sc.io, " error - IGES file prematurely ended");
    sc.fail();
    return false;
  }
  if (type != 0) {
    if (sc.letter != 'd') return refuse_entry(sc, " error - invalid record type");
    int32_t second_type = 0;
    // A blank type on the second line reads as 0 and is refused too, as the type is not 0 here.
    if (read_field(sc, 1, 8, second_type) == field_status::bad || second_type != type)
      return refuse_entry(sc, " error - invalid entity type");
    int32_t v = 0;
    // Line weight and color are checked for syntax but not stored; v is overwritten by the next
    // field.
    if (!read_optional(sc, 9, v, " error - invalid line weight")) return false;
    if (!read_optional(sc, 17, v, " error - invalid color number")) return false;
    if (!read_optional(sc, 25, v, " error - invalid parameter count")) return false;
    e[7] = v;
    if (!read_optional(sc, 33, v, " error - invalid form number")) return false;
    e[8] = v;
  }
  const int32_t first = p.directory_start + p.used_directory_words;
  for (int w = 0; w < iges_directory_words; ++w) run.ws.word(first + w) = e[static_cast<std::size_t>(w)];
  p.used_directory_words += iges_directory_words;
  geometry::refresh_iges_pointers(run.ws, p);
  return true;
}

}  // namespace hf::io
