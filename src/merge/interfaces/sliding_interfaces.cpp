// Sliding interfaces: the records of ws_slot::sliding_interfaces and their count, the material
// lists of ws_slot::slide_material_lists, the sid command's number and the siinfo listing. The
// options of sid are read in sliding_interface_options.cpp.
#include "merge/interfaces/sliding_interfaces.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

// Keeps the interface records as one flat array of reals stored by bit pattern; the number of
// interfaces is not stored but follows from the array's length. sliding_interface_command reads a
// number, grows the array to include it and hands over to define_sliding_interface, whose material
// options come back to append_slide_material_list. That function keeps the lists in a second array
// as a linked chain. Resizing may move work-space arrays, so spans are fetched after a resize and
// not kept across one. The listing reads the kind words and looks up their names.
struct kind_name {
  int32_t code;
  std::string_view name;
};

// The names siinfo prints, in the order it tries them.
constexpr kind_name slide_type_names[] = {
    {1, "sliding only"},
    {2, "tied"},
    {3, "sliding with voids"},
    {4, "single sided sliding"},
    {5, "discrete nodes impacting surface"},
    {6, "discrete nodes tied to surface"},
    {7, "shell edge tied to shell surface"},
    {8, "nodes spot welded"},
    {9, "tie-break interface"},
    {10, "one-way sliding with voids"},
    {11, "adaptive new definitions (SAND)"},
    {12, "ABAQUS Interface Elements"},
    {13, "TOPAZ3D sliding interface"},
    {14, "automatic contact"},
    {15, "1 dimensional slide line"},
    {16, "symmetric with pentalties"},
    {17, "impact, friction, no orientation"},
    {18, "nodes on surface, no orientation"},
    {19, "one way, no orientation"},
    {20, "automatic w/ beams, no orien."},
    {21, "automatic w/ beams, airbag"},
    {22, "surface to surface eroding"},
    {23, "single surface eroding"},
    {24, "node to surface eroding"},
    {25, "symmetric/asymmetric constraint"},
    {26, "node to surface constraint"},
    {27, "rigid body to rigid body"},
    {28, "rigid nodes to rigid body"},
    {29, "1 way rigid body to rigid body"},
    {30, "surface edge to edge"},
    {31, "simulated draw bead"},
    {100, "a dummy slide"},
};
// Width of the name column in the listing. The longest names, such as "impact, friction, no
// orientation", fill it exactly.
constexpr int slide_type_name_length = 32;

// The words of the work space's current block not yet in use. An interface
// number whose records need more than that is refused rather than left to
// enlarge the block by gigabytes.
int64_t free_block_words(const run::work_space& ws) { return ws.length() - ws.ws_used_end(); }

}  // namespace

// These are the codes of "dni", "dnt", "sets", "nsw" and "dummy". LS-DYNA3D types 5 to 8 store the
// same codes and so count as well; kind 18 does not, although its name speaks of nodes.
bool is_node_based_slide_kind(int32_t code) {
  return code == 5 || code == 6 || code == 7 || code == 8 || code == 100;
}

// Empty for a code without a name, such as the 0 of a record whose kind was never set.
std::string_view slide_type_name(int32_t code) {
  for (const kind_name& k : slide_type_names) {
    if (k.code == code) return k.name;
  }
  return {};
}

int32_t slide_interface_count(const run::work_space& ws) {
  // The division drops an incomplete record at the end, so each counted record can be read in
  // full.
  return ws.get_ws_array_length(run::ws_slot::sliding_interfaces) / slide_interface_record_words;
}

float slide_interface_word(const run::work_space& ws, int32_t n, int w) {
  // An n or w out of range reads as 0.0, which is also what an unset word of a new record holds; a
  // caller cannot tell the two apart.
  if (n < 1 || n > slide_interface_count(ws) || w < 1 || w > slide_interface_record_words) return 0.0f;
  const std::span<const int32_t> words = ws.array(run::ws_slot::sliding_interfaces);
  return std::bit_cast<float>(words[static_cast<std::size_t>(slide_interface_record_words * (n - 1) + w - 1)]);
}

// Gives 0 for anything that is not a usable code. The range test is written as a negation so that
// a NaN fails it too, and it must precede the cast, which is undefined for a real too large for
// the integer type.
int32_t slide_interface_kind(const run::work_space& ws, int32_t n) {
  const float code = slide_interface_word(ws, n, slide_kind_word);
  // Only a whole number within the table's range is a kind.
  if (!(code >= 0.0f && code <= 1000.0f)) return 0;
  const auto whole = static_cast<int32_t>(code);
  // Converting back exposes a fraction: 2.5 becomes 2, differs from 2.5 and gives 0.
  return static_cast<float>(whole) == code ? whole : 0;
}

// Only ever grows the array. Going from 2 interfaces to 5 also creates records 3 and 4, all zero,
// so a gap in the numbering reads as kind 0.
bool raise_slide_interface_count(run::work_space& ws, int32_t n) {
  const int32_t count = slide_interface_count(ws);
  if (n <= count) return true;
  // Computed in 64 bits, because a large n typed by the user could overflow a 32-bit product
  // before the limits below are tested.
  const int64_t length = int64_t{slide_interface_record_words} * n;
  const int64_t old_length = int64_t{slide_interface_record_words} * count;
  if (length > run::max_work_space_words) return false;
  // Only the added words are compared with the free ones, as the existing records already have
  // their place.
  if (length - old_length > free_block_words(ws)) return false;
  if (!ws.resize_ws_array(run::ws_slot::sliding_interfaces, length)) return false;
  const std::span<int32_t> words = ws.array(run::ws_slot::sliding_interfaces);
  // Starts at the old length so that the records already defined are not cleared.
  std::fill(words.begin() + old_length, words.begin() + length, 0);
  return true;
}

int sliding_interface_command(run::run_context& rc) {
  float real = 0.0f;
  int32_t n = 0;
  if (run::read_number(rc.io, " slide surface number:", real, n) != 0) return 1;
  if (n <= 0) {
    run::write_message(rc.io, " error - sliding interface number must be positive");
    run::report_input_error(rc.io);
    return 1;
  }
  // Fails in two ways, told apart by run_ended: a number refused for its size leaves the run going
  // and gets the message below.
  if (!raise_slide_interface_count(rc.ws, n)) {
    if (rc.io.run_ended) return 1;  // the work space ran out and has ended the run
    run::write_message(rc.io, " error - sliding interface number too large for the work space");
    run::report_input_error(rc.io);
    return 1;
  }
  return define_sliding_interface(rc, n);
}

// Appends one entry: link, interface, side, count, then the materials. The link is the 1-based
// position of the next link, and -1.0 ends the chain. On an empty array, two materials for side 1
// of interface 3 give the words 7, 3, 1, 2, the two materials and -1.0, with position 1; the next
// list starts at position 7.
bool append_slide_material_list(run::work_space& ws, int32_t n, int32_t side, std::span<const float> materials,
                                int32_t& position) {
  // The chain starts as the single final link word -1.0.
  if (ws.get_ws_array_length(run::ws_slot::slide_material_lists) == 0) {
    if (!ws.resize_ws_array(run::ws_slot::slide_material_lists, 1)) return false;
    ws.array(run::ws_slot::slide_material_lists)[0] = std::bit_cast<int32_t>(-1.0f);
  }
  // The length is also the position of the final link, because that link is always the last word.
  const int64_t last = ws.get_ws_array_length(run::ws_slot::slide_material_lists);
  const auto c = static_cast<int64_t>(materials.size());
  // The new entry starts on the old final link, so the 4 added words are interface, side, count
  // and the new final link.
  const int64_t length = last + c + 4;
  if (length > run::max_work_space_words) return false;
  if (!ws.resize_ws_array(run::ws_slot::slide_material_lists, length)) return false;
  const std::span<int32_t> words = ws.array(run::ws_slot::slide_material_lists);
  const auto put = [&](int64_t word, float value) {
    words[static_cast<std::size_t>(word - 1)] = std::bit_cast<int32_t>(value);
  };
  // Overwrites the -1.0 with the position of the new final link, which joins the entry to the
  // chain.
  put(last, static_cast<float>(length));
  put(last + 1, static_cast<float>(n));
  put(last + 2, static_cast<float>(side));
  put(last + 3, static_cast<float>(c));
  for (int64_t i = 0; i < c; ++i) put(last + 4 + i, materials[static_cast<std::size_t>(i)]);
  put(length, -1.0f);
  position = static_cast<int32_t>(last);
  return true;
}

void list_sliding_interfaces(run::run_context& rc) {
  const int32_t count = slide_interface_count(rc.ws);
  if (count <= 0) {
    run::write_message(rc.io, " There Are No Defined Sliding Interfaces");
    return;
  }
  for (int32_t k = 1; k <= count; ++k) {
    const float code = slide_interface_word(rc.ws, k, slide_kind_word);
    for (const kind_name& kind : slide_type_names) {
      // Compares the stored real itself, so a fractional code matches nothing. An interface
      // without a matching name, such as an unused number in a gap, gets no line.
      if (static_cast<float>(kind.code) != code) continue;
      run::write_message(rc.io, "    slide surface " + run::format_integer(k, 4) + " is " +
                                    run::pad_right(kind.name, slide_type_name_length));
      break;
    }
  }
}

}  // namespace hf::merge
