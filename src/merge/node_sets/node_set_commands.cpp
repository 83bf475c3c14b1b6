// The node-set commands of every phase: the listing of the named sets with
// their descriptions, the description command and the deletion command.
#include "merge/node_sets/node_set_commands.h"

#include <array>
#include <string>

#include "merge/node_sets/node_set_store.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

// Lists, describes and deletes named node sets, with the descriptions held apart from the sets in
// a work-space array of fixed-size records. A record opens with the name packed into two words and
// continues with the text; the listing and the description command both find it by comparing those
// two words. The name is the only link between the two, so a description can be stored before its
// set exists.
constexpr int description_text_words = node_set_description_words - 2;

// The stored key and the search key both come from here, so a name is shaped in the same way on
// writing and on lookup and the word comparison can match.
std::array<int32_t, 2> packed_name(std::string_view name) {
  std::array<int32_t, 2> words{};
  run::pack_text_into_words(node_set_name_of(name), node_set_name_length, words, 2);
  return words;
}

// The 0-based word offset in ws_slot::node_set_descriptions of the first description record of the
// name, or -1 when there is none.
int64_t find_description(const run::work_space& ws, std::string_view name) {
  const std::array<int32_t, 2> key = packed_name(name);
  const std::span<const int32_t> records = ws.array(run::ws_slot::node_set_descriptions);
  // The division drops an incomplete record at the end of the array, so the loop never reads past
  // it.
  const std::size_t count = records.size() / node_set_description_words;
  for (std::size_t r = 0; r < count; ++r) {
    const std::size_t at = r * node_set_description_words;
    if (records[at] == key[0] && records[at + 1] == key[1]) return static_cast<int64_t>(at);
  }
  return -1;
}

// The offset must come from a successful find_description: -1 would wrap around in the cast. The
// two name words are skipped.
std::string description_text(const run::work_space& ws, int64_t at) {
  const std::span<const int32_t> words =
      ws.array(run::ws_slot::node_set_descriptions).subspan(static_cast<std::size_t>(at) + 2, description_text_words);
  std::array<char, node_set_description_length> text{};
  int count = node_set_description_length;
  run::unpack_words_to_text(words, description_text_words, text, count);
  return run::pad_right(std::string_view(text.data(), static_cast<std::size_t>(count)),
                        node_set_description_length);
}

}  // namespace

void list_node_sets(run::run_context& rc) {
  const int32_t count = node_set_count(rc.ws);
  bool listed = false;
  for (int32_t k = 2; k <= count; ++k) {
    const std::string name = node_set_name(rc.ws, k);
    // A skipped slot does not count as listed, so a table with nothing but blank names still ends
    // in the message that there are no sets.
    if (name.front() == ' ') continue;
    listed = true;
    run::write_message(rc.io, " Node Set " + name + " Has " + run::format_integer(count_nodes_in_set(rc.ws, k), 8) +
                                  " Nodes");
    const int64_t at = find_description(rc.ws, name);
    if (at >= 0) run::write_message(rc.io, description_text(rc.ws, at));
  }
  if (!listed) run::write_message(rc.io, " There Are No Node Sets");
}

int describe_node_set(run::run_context& rc) {
  std::string name;
  if (run::read_keyword(rc.io, " set name:", name) != 0) return 1;
  const std::string text = run::take_rest_of_line(rc.io, node_set_description_length);

  int64_t at = find_description(rc.ws, name);
  if (at < 0) {
    const int64_t length = rc.ws.get_ws_array_length(run::ws_slot::node_set_descriptions);
    // A new record starts at the last whole-record boundary: with records of R words, a length of
    // 2R + 3 gives 2R. This keeps every record at a multiple of R, where find_description looks.
    at = length - length % node_set_description_words;
    if (at + node_set_description_words > run::max_work_space_words) return 1;
    if (!rc.ws.resize_ws_array(run::ws_slot::node_set_descriptions, at + node_set_description_words)) return 1;
  }
  // Taken only after the resize, which may move the array; a span fetched earlier could point at
  // the old place.
  const std::span<int32_t> record =
      rc.ws.array(run::ws_slot::node_set_descriptions).subspan(static_cast<std::size_t>(at), node_set_description_words);
  const std::array<int32_t, 2> key = packed_name(name);
  record[0] = key[0];
  record[1] = key[1];
  run::pack_text_into_words(text, node_set_description_length, record.subspan(2), description_text_words);
  return 0;
}

int delete_node_set_command(run::run_context& rc) {
  std::string name;
  if (run::read_keyword(rc.io, " set name:", name) != 0) return 1;
  // The outcome is not looked at, so a return of 0 says that the name was read, not that a set was
  // removed.
  delete_node_set(rc.ws, name);
  return 0;
}

}  // namespace hf::merge
