// DYNA3D deck reader: the dialogue, the card-by-card read of the deck with
// its fixed-column layouts, and the writing of the part once the deck is read.
#include "io/mesh_readers/dyna3d_deck_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/mesh_readers/fixed_field_cards.h"
#include "io/mesh_readers/part_mesh_reset.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/material_records.h"

namespace hf::io {
namespace dyna3d_detail {

constexpr int32_t brick_flag_word = 255;
constexpr std::size_t title_flag_column = 75;  // columns 76-80 of the title card
constexpr int32_t words_per_staged_node = 4;   // x, y, z and the code, as the part arrays hold them

// One field of a card decoded in its layout: I an integer, G (or E) a real,
// A characters; X columns produce no field.
struct card_field {
  char kind = 'I';
  int32_t integer = 0;
  float real = 0.0f;
  std::string text;
};

// A field whose digits stood apart with blanks between them: its columns
// (from 1) and the number as read.
struct spread_field {
  int32_t first_column = 0, last_column = 0;
  std::string text;
};

// Columns first_column to first_column + width - 1 (from 1) of card as
// typed, the blanks around them left out: "1 x" where the field reads "1x".
std::string typed_field_text(std::string_view card, std::size_t first_column, int width) {
  std::string_view text = card.substr(std::min(first_column - 1, card.size()), static_cast<std::size_t>(width));
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

// Decodes a card in a layout written as its fields separated by blanks, each
// an optional repeat count, a letter (I, G, E, A or X) and a width:
// "I5 6I10 G10 E5". False when a field does not decode, refused then holding
// its columns and its text as typed (kind I or G); fields holds the fields
// before it. The number fields whose digits stood apart are added to spread.
bool decode_card(std::string_view card, std::string_view layout, std::vector<card_field>& fields,
                 std::vector<spread_field>& spread, spread_field& refused, char& refused_kind) {
  fields.clear();
  spread.clear();
  std::size_t column = 0;
  std::size_t at = 0;
  while (at < layout.size()) {
    if (layout[at] == ' ') {
      ++at;
      continue;
    }
    int repeat = 0;
    while (at < layout.size() && layout[at] >= '0' && layout[at] <= '9') repeat = repeat * 10 + (layout[at++] - '0');
    const char kind = layout[at++];
    int width = 0;
    while (at < layout.size() && layout[at] >= '0' && layout[at] <= '9') width = width * 10 + (layout[at++] - '0');
    if (kind == 'X') {  // nX: n columns skipped
      column += static_cast<std::size_t>(repeat);
      continue;
    }
    for (int r = 0; r < std::max(repeat, 1); ++r, column += static_cast<std::size_t>(width)) {
      card_field f;
      f.kind = kind == 'E' ? 'G' : kind;
      if (kind == 'A') {
        f.text = std::string(card.substr(std::min(column, card.size()), static_cast<std::size_t>(width)));
        f.text.resize(static_cast<std::size_t>(width), ' ');
      } else {
        // A G (or E) field has no implied decimals: a mantissa without a point is whole.
        const std::string text = packed_field_text(card, column + 1, width);
        if (kind == 'I' ? !decode_integer_field(text, f.integer) : !decode_real_field(text, 0, f.real)) {
          refused = {static_cast<int32_t>(column + 1), static_cast<int32_t>(column) + width,
                     typed_field_text(card, column + 1, width)};
          refused_kind = f.kind;
          return false;
        }
        if (has_blanks_between_digits(card, column + 1, width)) {
          spread.push_back({static_cast<int32_t>(column + 1), static_cast<int32_t>(column) + width, text});
        }
      }
      fields.push_back(std::move(f));
    }
  }
  return true;
}

// The cards of the deck, comment cards skipped and counted with the others,
// so that a fault names the card's line in the file.
class deck_cards {
 public:
  explicit deck_cards(run::line_source& in) : in_(in) {}
  // The next card padded to 80 columns: io_ok, or the status of the read
  // (io_end_of_file at the end of the file).
  int next(std::string& card) {
    for (;;) {
      const int status = in_.next(card);
      ++line_;
      if (status != run::io_ok) return status;
      if (card.size() > deck_card_columns) card.resize(deck_card_columns);
      card.resize(deck_card_columns, ' ');
      if (card[0] != '*') return run::io_ok;
    }
  }
  int32_t line() const { return line_; }

 private:
  run::line_source& in_;
  int32_t line_ = 0;
};

// The card-set codes of the materials: the cards that follow a material's
// seven cards. Each group is a count of cards of one layout ("" read and
// not decoded).
struct card_group {
  int32_t count;
  std::string_view layout;
};
struct material_card_set {
  int32_t code;
  std::array<card_group, 4> groups;
};
constexpr material_card_set material_card_sets[] = {
    // code  cards in order
    {1, {{{1, ""}, {1, "8G10"}, {1, "G10"}}}},
    {2, {{{1, ""}, {1, "7G10"}}}},
    {3, {{{1, ""}, {1, "7G10"}}}},
    {4, {{{1, ""}, {1, "8G10"}}}},
    {5, {{{1, ""}, {8, "4G16"}, {1, "2G16"}}}},
    {6, {{{1, ""}, {1, "8G10"}, {1, "2G10"}}}},
    {7, {{{1, ""}, {3, "5G10"}, {1, "4G10"}, {1, "3G10"}}}},  // then a blank card
    {8, {{{1, ""}, {8, "5G16"}, {1, "3G16"}}}},
    {9, {{{1, ""}, {6, "5G16"}, {1, "3G16"}}}},
    {11, {{{1, ""}}}},  // then a count card and its cards
};
constexpr int32_t blank_card_set = 7;
constexpr int32_t refused_card_set = 10;
constexpr int32_t counted_card_set = 11;
constexpr int32_t tabulated_material_type = 23;
constexpr int32_t max_told_spread_fields = 10;

// The counts of control card 1: the word each is stored in, its columns and
// what it counts.
struct counted_field {
  int word;
  std::size_t first_column;
  int width;
  std::string_view singular, plural;
};
constexpr counted_field control_counts[] = {
    {2, 1, 5, "material", "materials"},
    {3, 6, 10, "node", "nodes"},
    {4, 16, 10, "eight-node element", "eight-node elements"},
    {5, 26, 10, "beam", "beams"},
    {6, 36, 10, "shell", "shells"},
    {7, 46, 10, "eight-node element of the second group", "eight-node elements of the second group"},
};

// "1 node", "8 nodes": a count and what it counts.
std::string counted(int64_t n, std::string_view singular, std::string_view plural) {
  return std::to_string(n) + " " + std::string(n == 1 ? singular : plural);
}

// Whether text is an optional sign and one digit or more.
bool is_signed_digits(std::string_view text) {
  const std::size_t digits = !text.empty() && (text.front() == '-' || text.front() == '+') ? 1 : 0;
  return digits < text.size() && text.find_first_not_of("0123456789", digits) == std::string_view::npos;
}

// A count field that does not decode only because its number is beyond 32
// bits: an optional sign and digits. Its value, else nullopt.
std::optional<int64_t> count_beyond_32_bits(std::string_view card, const counted_field& f) {
  const std::string text = packed_field_text(card, f.first_column, f.width);
  int32_t fits = 0;
  if (text.empty() || decode_integer_field(text, fits)) return std::nullopt;
  const std::size_t digits = text.front() == '-' || text.front() == '+' ? 1 : 0;
  if (!is_signed_digits(text) || text.size() - digits > 18) return std::nullopt;
  const int64_t magnitude = std::stoll(text.substr(digits));
  return text.front() == '-' ? -magnitude : magnitude;
}

// The constraint flags a code sets (x, y, z); a code outside 0 to 7 keeps them.
constexpr std::array<std::array<int32_t, 3>, 8> constraint_code_flags{{
    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1},
}};

void set_flags(std::array<int32_t, 6>& flags, std::size_t first, int32_t code) {
  if (code < 0 || code > 7) return;
  for (std::size_t c = 0; c < 3; ++c) flags[first + c] = constraint_code_flags[static_cast<std::size_t>(code)][c];
}

// A count of cards from a real: the integer part, none when not positive; a
// value beyond any file is bounded (the file ends first).
int64_t card_count_of(double value) {
  if (!(value > 0.0)) return 0;
  return value >= 2.0e9 ? int64_t{2'000'000'000} : static_cast<int64_t>(value);
}

class deck_reader {
 public:
  deck_reader(run::run_context& rc, run::line_source& in, int32_t material_offset, dyna3d_deck& deck)
      : rc_(rc), cards_(in), material_offset_(material_offset), deck_(deck) {}

  int read();

 private:
  // The next card; false when it could not be read (status_ set).
  bool need() {
    const int status = cards_.next(card_);
    if (status == run::io_ok) return true;
    status_ = status;
    return false;
  }
  // The next card decoded in its layout; false on a read or decode fault
  // (a field that does not decode is told under the refusal). Its fields
  // whose digits stood apart are told when tell_spread, else left in spread_.
  bool need(std::string_view layout, bool tell_spread = true) {
    if (!need()) return false;
    spread_field refused;
    char kind = 'I';
    if (decode_card(card_, layout, fields_, spread_, refused, kind)) {
      if (tell_spread) note_spread_fields();
      return true;
    }
    fault_reason_ = "columns " + std::to_string(refused.first_column) + "-" + std::to_string(refused.last_column) +
                    " read \"" + refused.text + "\": " +
                    (kind == 'G' ? "a real field holds a number"
                     : is_signed_digits(packed_field_text(card_, static_cast<std::size_t>(refused.first_column),
                                                          refused.last_column - refused.first_column + 1))
                         ? "an integer must fit in 32 bits"
                         : "an integer is written in digits alone");
    refused_field_ = refused;
    return refuse();
  }
  // Fields whose digits stood apart are read closed up, as the layout reads
  // them, and told with their card's line (the first ten; all counted).
  void note_spread_fields() {
    for (const spread_field& f : spread_) {
      if (spread_count_ < INT32_MAX) ++spread_count_;
      if (spread_count_ > max_told_spread_fields) continue;
      run::write_message(rc_.io, " warning - DYNA3D card at line " + std::to_string(cards_.line()) + ", columns " +
                                     std::to_string(f.first_column) + "-" + std::to_string(f.last_column) +
                                     ": blanks between digits");
      run::write_message(rc_.io, "           read as " + f.text);
    }
  }
  bool skip(int64_t count, std::string_view layout = "") {
    for (int64_t c = 0; c < count; ++c) {
      if (layout.empty() ? !need() : !need(layout)) return false;
    }
    return true;
  }
  bool refuse() {
    status_ = dyna3d_card_refused;
    return false;
  }
  // A refusal named after an earlier card: the one that holds the value,
  // with the reason when the card alone does not show it.
  bool refuse_at(int32_t card, std::string reason = {}) {
    fault_card_ = card;
    fault_reason_ = std::move(reason);
    return refuse();
  }
  int32_t word(int n) const { return deck_.control[static_cast<std::size_t>(n - 1)]; }
  // A count word of the control cards; a negative count reads no cards.
  int32_t count(int n) const { return std::max(word(n), 0); }
  // Stores the decoded fields as control words first, first + 1, ...: an
  // integer as it is, a real as its raw word, characters as the number form.
  void store_words(int first) {
    int n = first;
    for (const card_field& f : fields_) {
      if (n > deck_control_word_count) break;
      if (f.kind == 'A') deck_.number_form = f.text;
      deck_.control[static_cast<std::size_t>(n - 1)] =
          f.kind == 'I' ? f.integer : f.kind == 'G' ? std::bit_cast<int32_t>(f.real) : 0;
      ++n;
    }
  }
  bool control_cards();
  bool material();
  bool groups();
  bool nodes();
  bool element_node(int32_t node) const { return node >= 1 && node <= static_cast<int32_t>(deck_.x.size()); }
  bool element_material(int32_t material) {
    if (int64_t{material} + material_offset_ < 1 || int64_t{material} + material_offset_ > run::max_material_number) {
      return false;
    }
    deck_.highest_material = std::max(deck_.highest_material, material);
    return true;
  }
  bool bricks(int32_t n, std::vector<dyna3d_deck::brick>& out);
  bool beams();
  bool shells();
  // An element card naming a node outside the deck's nodes: refused with
  // the node and the count.
  bool refuse_element_node(int32_t node) {
    std::string reason = "it names node " + std::to_string(node) + ", where control card 1, at line " +
                         std::to_string(counts_card_) + ", counts " +
                         (deck_.x.empty() ? std::string("no nodes") : counted(std::ssize(deck_.x), "node", "nodes"));
    fault_reason_ = std::move(reason);
    return refuse();
  }
  void note_node_number(int32_t k);
  void tell_cards_left();
  void tell_nothing_made();
  void write_reason(std::string_view reason);
  // Control card 1 read, but a count kept it from decoding: the refusal
  // tells the count, beyond 32 bits or not written in digits.
  void tell_count_not_decoded() {
    for (const counted_field& f : control_counts) {
      if (refused_field_.first_column != static_cast<int32_t>(f.first_column)) continue;
      if (const std::optional<int64_t> n = count_beyond_32_bits(card_, f)) {
        fault_reason_ = "           it counts " + counted(*n, f.singular, f.plural) + ": a count can be at most " +
                        std::to_string(std::numeric_limits<int32_t>::max());
      } else {
        fault_reason_ = "           its count of " + std::string(f.plural) + ", in columns " +
                        std::to_string(f.first_column) + "-" + std::to_string(refused_field_.last_column) +
                        ", reads \"" + refused_field_.text + "\": a count is written in digits alone";
      }
      return;
    }
  }
  // Where the deck's end leaves the read, said with the count it cuts short.
  void ends_where(int card, int64_t n, std::string_view singular, std::string_view plural) {
    ends_where_ = "where control card " + std::to_string(card) + " counts " + counted(n, singular, plural);
  }

  run::run_context& rc_;
  deck_cards cards_;
  int32_t material_offset_;
  dyna3d_deck& deck_;
  std::string card_;
  std::vector<card_field> fields_;
  std::vector<spread_field> spread_;
  int32_t spread_count_ = 0;
  int status_ = run::io_ok;
  int32_t fault_card_ = 0;   // 0: the card read last
  std::string fault_reason_;  // told under the refusal; empty: none
  std::string ends_where_;    // what the cards read then belong to, told when the deck ends there
  spread_field refused_field_;  // the field of the last card that did not decode
  bool node_count_blank_ = false;
  bool elements_reached_ = false;  // the node cards are read
  int32_t nodes_in_order_ = 0;  // node cards from the first numbered 1, 2, ... in turn
  // A node card numbered again after the nodes numbered in turn: the cards
  // from it on are most likely element cards read as nodes, since control
  // card 1 counts more nodes than the deck holds. Empty: none seen.
  std::string misread_nodes_, misread_cause_;
  int32_t counts_card_ = 0;  // control card 1
  bool large_ = false;
  int32_t card_set_ = 0;  // of the last material whose type chose one
};

bool deck_reader::control_cards() {
  ends_where_ = "before its title card";
  if (!need()) return false;
  large_ = card_.compare(title_flag_column, 5, "large") == 0;
  deck_.control[0] = large_ ? 1 : 0;
  struct control_card {
    int first_word;
    std::string_view layout;
  };
  // Word 9 of control 1 and word 93 of control 9 are integers read from G10
  // fields, as I10 reads them.
  constexpr control_card control_layouts[] = {
      {2, "I5 6I10 I10 E5"},
      {11, "9I5"},
      {20, "5X 5I5 A5 I5 G10 2I5"},
      {30, "16I5"},
      {46, "3G10 2I5 2G10 2I5 G10"},
      {56, "13I5"},
      {69, "2I5 G10 5I5 3G10 I5"},
      {81, "4I5 G10 3I5"},
  };
  for (const control_card& c : control_layouts) {
    ends_where_ = "among the control cards";
    if (!need(c.layout)) {
      if (c.first_word == 2 && status_ == dyna3d_card_refused) tell_count_not_decoded();
      return false;
    }
    store_words(c.first_word);
    if (c.first_word == 2) {
      counts_card_ = cards_.line();
      node_count_blank_ = packed_field_text(card_, control_counts[1].first_column, control_counts[1].width).empty();
      // Materials, nodes, bricks, beams, shells and second bricks: a count
      // below 0 is no count, and would leave the cards it counts unread.
      for (const counted_field& f : control_counts) {
        if (word(f.word) < 0) {
          return refuse_at(counts_card_, "           it counts " + counted(word(f.word), f.singular, f.plural) +
                                             ": a count cannot be below 0");
        }
      }
    }
  }
  if (word(54) == 1) {
    if (!need("I5 G10 I5 G10 I10")) return false;
    store_words(89);
  }
  return true;
}

bool deck_reader::material() {
  if (!need("I5 I5 G10 I5 I5 G10 I5 G10 G10 I5 I5 I5")) return false;
  const int32_t type = fields_[1].integer;
  if (type >= 1 && type <= 41) card_set_ = fields_[3].integer;
  if (card_set_ == refused_card_set) return refuse_at(cards_.line());
  const int32_t a = fields_[9].integer, b = fields_[11].integer;
  int64_t nt = 0;
  for (int c = 1; c <= 7; ++c) {
    if (c == 2 && type == tabulated_material_type) {
      if (!need("G10 10X 10X G10")) return false;
      nt = static_cast<int64_t>(std::clamp(std::trunc(double{fields_[0].real} + 0.5), -2.0e9, 2.0e9));
    } else if (!need()) {
      return false;
    }
  }
  for (const material_card_set& set : material_card_sets) {
    if (set.code != card_set_) continue;
    for (const card_group& g : set.groups) {
      if (!skip(g.count, g.layout)) return false;
    }
    if (set.code == blank_card_set) {
      if (!need()) return false;
      if (card_.find_first_not_of(' ') != std::string::npos) return refuse();
    }
    if (set.code == counted_card_set) {
      if (!need("2I5 4G10")) return false;
      const int64_t p = std::max(fields_[0].integer, 0), q = std::max(fields_[1].integer, 0);
      if (!skip(p + q, "2G15")) return false;
    }
  }
  float r = 0.0f;
  if (a == 1) {
    if (!skip(1)) return false;
    if (b == 3) {
      if (!skip(1, "G10")) return false;
    } else if (b == 2) {
      if (!skip(1, "G10") || !skip(1, "5G10")) return false;
    } else if (!skip(1, "3G10") || !skip(1, "6G10")) {
      return false;
    }
  } else if (a == 2) {
    if (!skip(1) || !need("4G10")) return false;
    r = fields_[1].real;
    if (!skip(1, "5G10")) return false;
  } else if (a == 3) {
    if (!skip(1) || !skip(1, "3G10") || !skip(1)) return false;
  }
  if (type == tabulated_material_type && !skip(13 * std::max<int64_t>((nt + 7) / 8, 0))) return false;
  if (a == 2 && (type == 22 || type == tabulated_material_type) &&
      !skip(card_count_of((double{r} + 7.0) * 0.125))) {
    return false;
  }
  return true;
}

bool deck_reader::groups() {
  ends_where(7, count(72), "curve group", "curve groups");
  for (int32_t g = 0; g < count(72); ++g) {
    if (!need("I5 G10") || !skip(std::max(fields_[0].integer, 0), "3G10")) return false;
  }
  ends_where(7, count(74), "list group", "list groups");
  for (int32_t g = 0; g < count(74); ++g) {
    if (!need("2I5") || !skip(std::max(fields_[0].integer, 0), "2G10 I5")) return false;
  }
  return true;
}

bool deck_reader::nodes() {
  const int32_t n = count(3);
  // The nodes are staged as the part's node arrays would hold them, and
  // their numbers must stay 32-bit in the model. Nothing is claimed for a
  // count before its cards are read.
  const std::string told = "           it counts " + counted(n, "node", "nodes") + ": ";
  if (!rc_.ws.has_room_for(int64_t{words_per_staged_node} * n)) {
    return refuse_at(counts_card_, told + "more than the work space holds");
  }
  if (int64_t{rc_.counts.node_count} + n > std::numeric_limits<int32_t>::max()) {
    return refuse_at(counts_card_, told + "more than node numbers reach after the " +
                                       std::to_string(rc_.counts.node_count) + " of the model");
  }
  const bool short_form = !large_ && (deck_.number_form.compare(0, 3, "e10") == 0 ||
                                      deck_.number_form.compare(0, 3, "E10") == 0);
  ends_where(1, n, "node", "nodes");
  const std::string_view layout = large_       ? "I8 I5 G20 G20 G20 I5"
                                  : short_form ? "I5 I5 G10 G10 G10 I5 I5"
                                               : "I5 I5 G20 G20 G20 I5 I5";
  const std::size_t rotation_field = large_ ? 5 : 6;
  std::array<int32_t, 6> flags{};
  for (int32_t k = 0; k < n; ++k) {
    const bool decoded = need(layout, false);
    if (status_ == dyna3d_card_refused) note_node_number(k);
    if (!decoded) return false;
    note_node_number(k);
    if (misread_nodes_.empty()) note_spread_fields();
    set_flags(flags, 0, fields_[1].integer);
    set_flags(flags, 3, fields_[rotation_field].integer);
    deck_.x.push_back(fields_[2].real);
    deck_.y.push_back(fields_[3].real);
    deck_.z.push_back(fields_[4].real);
    deck_.codes.push_back(run::pack_dof_code(flags));
  }
  elements_reached_ = true;
  return true;
}

bool deck_reader::bricks(int32_t n, std::vector<dyna3d_deck::brick>& out) {
  const std::string_view layout = large_ ? "I8 I5 8I8" : "I5 I5 I5 8I5";
  const std::size_t first = large_ ? 2 : 3;
  for (int32_t e = 0; e < n; ++e) {
    if (!need(layout)) return false;
    dyna3d_deck::brick b;
    b.material = fields_[1].integer;
    for (std::size_t c = 0; c < 8; ++c) {
      b.nodes[c] = fields_[first + c].integer;
      if (!element_node(b.nodes[c])) return refuse_element_node(b.nodes[c]);
    }
    if (!element_material(b.material)) return refuse();
    out.push_back(b);
  }
  return true;
}

bool deck_reader::beams() {
  const std::string_view layout = large_ ? "I8 I5 3I8" : "I5 I5 I5 3I5";
  const std::size_t first = large_ ? 2 : 3;
  ends_where(1, count(5), "beam", "beams");
  for (int32_t e = 0; e < count(5); ++e) {
    if (!need(layout)) return false;
    dyna3d_deck::beam b;
    b.material = fields_[1].integer;
    for (std::size_t c = 0; c < 3; ++c) {
      b.nodes[c] = fields_[first + c].integer;
      if (!element_node(b.nodes[c]) && (c < 2 || b.nodes[c] != 0)) return refuse_element_node(b.nodes[c]);
    }
    if (!element_material(b.material)) return refuse();
    deck_.beams.push_back(b);
  }
  return true;
}

bool deck_reader::shells() {
  const std::size_t first_node = large_ ? 2 : 3;
  ends_where(1, count(6), "shell", "shells");
  for (int32_t e = 0; e < count(6); ++e) {
    if (!need(large_ ? "I8 I5 4I8" : "I5 I5 I5 4I5 4G10 G5")) return false;
    dyna3d_deck::shell s;
    s.material = fields_[1].integer;
    for (std::size_t c = 0; c < 4; ++c) {
      s.nodes[c] = fields_[first_node + c].integer;
      if (!element_node(s.nodes[c])) return refuse_element_node(s.nodes[c]);
    }
    if (!element_material(s.material)) return refuse();
    if (large_ && !need("5G10")) return false;
    const std::size_t first_thickness = large_ ? 0 : 7;
    for (std::size_t c = 0; c < 4; ++c) s.thickness[c] = fields_[first_thickness + c].real;
    deck_.shells.push_back(s);
  }
  return true;
}

// Node card k (from 0) read, or refused after its number was decoded: a
// card numbered at or below the nodes numbered 1, 2, ... before it starts
// the misread. Its fields with blanks between digits, and those of the cards
// after it, are not told: they are element cards' fields.
void deck_reader::note_node_number(int32_t k) {
  if (fields_.empty() || !misread_nodes_.empty()) return;
  const int32_t number = fields_[0].integer;
  if (nodes_in_order_ == k && number == k + 1) {
    ++nodes_in_order_;
  } else if (nodes_in_order_ == k && k > 0 && number >= 1 && number <= k) {
    misread_nodes_ = "node card " + std::to_string(k + 1) + ", at line " + std::to_string(cards_.line()) +
                     ", is numbered " + std::to_string(number) + " after node " + std::to_string(k);
    misread_cause_ = "control card 1 counts " + counted(count(3), "node", "nodes") +
                     ", and the cards read as nodes from there on are most likely element cards";
    spread_.clear();
  }
}

// A reason told under the refusal (indented by 11 blanks): on as many lines
// as it needs to stay within the message's columns, broken between words.
void deck_reader::write_reason(std::string_view reason) {
  const std::string indent(11, ' ');
  reason.remove_prefix(std::min(reason.find_first_not_of(' '), reason.size()));
  std::string line = indent;
  while (!reason.empty()) {
    const std::size_t end = std::min(reason.find(' '), reason.size());
    const std::string_view word = reason.substr(0, end);
    if (line.size() > indent.size() && line.size() + 1 + word.size() > static_cast<std::size_t>(run::message_columns)) {
      run::write_message(rc_.io, line);
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += word;
    reason.remove_prefix(std::min(end + 1, reason.size()));
  }
  run::write_message(rc_.io, line);
}

// The cards after the last element group are not read: their count and the
// line of the first are said, since a count on the control cards that is too
// small leaves them out without another sign. Blank lines there are no cards.
void deck_reader::tell_cards_left() {
  int64_t left = 0;
  int32_t first_line = 0;
  std::string card;
  while (cards_.next(card) == run::io_ok) {
    if (card.find_first_not_of(" \t") == std::string::npos) continue;
    if (left++ == 0) first_line = cards_.line();
  }
  if (left == 0) return;
  run::write_message(rc_.io, " warning - DYNA3D cards after the last element group not read:" +
                                 run::format_integer(left, 8));
  run::write_message(rc_.io, "           the first at line " + std::to_string(first_line));
}

// A deck that makes no element does not pass without a word: its counts on
// control card 1 are most often not those of its cards (a deck of blank
// cards counts nothing at all).
void deck_reader::tell_nothing_made() {
  if (!deck_.first_bricks.empty() || !deck_.beams.empty() || !deck_.shells.empty() || !deck_.second_bricks.empty()) {
    return;
  }
  const bool has_nodes = !deck_.x.empty();
  run::write_message(rc_.io, has_nodes ? " warning - no element made from the DYNA3D deck: the part holds its nodes only"
                                       : " warning - nothing made from the DYNA3D deck: the part is empty");
  run::write_message(rc_.io, "           control card 1, at line " + std::to_string(counts_card_) + ", counts " +
                                 (has_nodes ? "no elements" : "no nodes and no elements"));
}

int deck_reader::read() {
  const bool whole = control_cards() && [&] {
    ends_where(1, count(2), "material", "materials");
    for (int32_t m = 0; m < count(2); ++m) {
      if (!material()) return false;
    }
    return true;
  }() && groups() && nodes() && (ends_where(1, count(4), "eight-node element", "eight-node elements"), true) &&
                     bricks(count(4), deck_.first_bricks) && beams() && shells() &&
                     (ends_where(1, count(7), "eight-node element of the second group",
                                 "eight-node elements of the second group"),
                      true) &&
                     bricks(count(7), deck_.second_bricks);
  if (spread_count_ > max_told_spread_fields) {
    run::write_message(rc_.io, " warning - DYNA3D fields with blanks between digits:" +
                                   run::format_integer(spread_count_, 8));
  }
  if (whole) {
    if (!misread_nodes_.empty()) {
      run::write_message(rc_.io, " warning - DYNA3D " + misread_nodes_);
      write_reason(misread_cause_);
    }
    tell_cards_left();
    tell_nothing_made();
    return run::io_ok;
  }
  const int32_t card = fault_card_ != 0 ? fault_card_ : cards_.line();
  run::write_message(rc_.io, " error - cannot read DYNA3D deck at card " + run::format_integer(card, 8));
  // A count that fits but whose cards are not all there: the deck ends
  // among them, which the card alone does not show.
  // Element cards read as nodes leave every later card out of place: that
  // is the cause, whatever the card refused shows.
  if (!misread_nodes_.empty()) fault_reason_ = misread_nodes_ + ": " + misread_cause_;
  // So too a blank node count, which reads no nodes: the node cards are
  // read as elements.
  if (node_count_blank_ && elements_reached_) {
    fault_reason_ = "control card 1, at line " + std::to_string(counts_card_) +
                    ", counts no nodes: its node count, columns 6-15, is blank, and the cards read as elements "
                    "from there on are most likely node cards";
  }
  if (fault_reason_.empty() && status_ == run::io_end_of_file && !ends_where_.empty()) {
    fault_reason_ = "           the deck ends at card " + std::to_string(card) + " " + ends_where_;
  }
  if (!fault_reason_.empty()) write_reason(fault_reason_);
  run::report_input_error(rc_.io);
  return status_ == run::io_ok ? dyna3d_card_refused : status_;
}

int32_t word_bits(float v) { return std::bit_cast<int32_t>(v); }

}  // namespace dyna3d_detail

int32_t dyna3d_material_offset(const run::run_context& rc) {
  if (rc.counts.highest_material > 1) return rc.counts.highest_material;
  const std::span<const int32_t> headers = rc.ws.array(run::ws_slot::material_headers);
  if (headers.size() >= static_cast<std::size_t>(run::material_header_words) &&
      std::any_of(headers.begin(), headers.begin() + run::material_header_words, [](int32_t w) { return w != 0; })) {
    return 1;
  }
  return 0;
}

int read_dyna3d_deck(run::run_context& rc, run::line_source& in, int32_t material_offset, dyna3d_deck& deck) {
  return dyna3d_detail::deck_reader(rc, in, material_offset, deck).read();
}

int write_dyna3d_deck(run::run_context& rc, const dyna3d_deck& deck, int32_t material_offset) {
  using dyna3d_detail::word_bits;
  const int32_t part = rc.state.get_state_word(run::state_word::parts_started);
  const int32_t first_node = rc.counts.node_count;
  for (std::size_t k = 0; k < deck.x.size(); ++k) {
    const std::array<float, 3> p = run::exchanged_point(rc, {deck.x[k], deck.y[k], deck.z[k]});
    const int status =
        run::append_buffered_point(rc, p[0], p[1], p[2], deck.codes[k], rc.ws.array(run::ws_slot::part_values), part);
    if (status != run::io_ok) return status;
  }
  const auto write_bricks = [&](const std::vector<dyna3d_deck::brick>& bricks) {
    for (const dyna3d_deck::brick& b : bricks) {
      run::element_record r{};
      for (std::size_t c = 0; c < 8; ++c) r[c] = first_node + b.nodes[c];
      r[8] = b.material + material_offset;
      r[9] = dyna3d_detail::brick_flag_word;
      rc.counts.brick_count += 1;
      rc.counts.face_count += 6;
      if (const int status = rc.scratch.bricks.append(r); status != run::io_ok) return status;
    }
    return run::io_ok;
  };
  if (const int status = write_bricks(deck.first_bricks); status != run::io_ok) return status;
  for (const dyna3d_deck::beam& b : deck.beams) {
    run::beam_record r{};
    for (std::size_t c = 0; c < 3; ++c) r[c] = b.nodes[c] == 0 ? 0 : first_node + b.nodes[c];
    r[3] = b.material + material_offset;
    for (std::size_t w = 4; w < r.size(); ++w) r[w] = 0;  // 0 and 0.0 alike
    rc.counts.beam_count += 1;
    rc.counts.face_count += 1;
    if (const int status = rc.scratch.beams.append(r); status != run::io_ok) return status;
  }
  for (const dyna3d_deck::shell& s : deck.shells) {
    run::shell_record r{};
    for (std::size_t c = 0; c < 4; ++c) {
      r[c] = first_node + s.nodes[c];
      r[6 + c] = word_bits(s.thickness[c]);
    }
    r[4] = s.material + material_offset;
    r[5] = 1;
    rc.counts.shell_count += 1;
    rc.counts.shell_record_count += 1;
    rc.counts.face_count += 1;
    if (const int status = rc.scratch.shells.append(r); status != run::io_ok) return status;
  }
  if (const int status = write_bricks(deck.second_bricks); status != run::io_ok) return status;
  rc.counts.node_count += static_cast<int32_t>(deck.x.size());
  rc.counts.highest_material = deck.highest_material + material_offset;
  return run::io_ok;
}

int read_dyna3d_part(run::run_context& rc) {
  run::command_io& io = rc.io;
  std::string name;
  if (!read_mesh_part_file(io, " DYAN3D file name:", " DYNA3D part:", " error - illegal DYNA3D part command", name)) return dyna3d_dropped;
  const auto unit = static_cast<int32_t>(dyna3d_unit::deck_file);
  const int opened = name.empty() ? run::io_file_missing : io.units.open_input(unit, name);
  if (opened != run::io_ok) {
    run::write_message(io, " error - cannot open DYNA3D file");
    run::write_open_failure(io, name, opened);
    run::report_input_error(io);
    return dyna3d_dropped;
  }
  const int32_t material_offset = dyna3d_material_offset(rc);
  dyna3d_deck deck;
  run::unit_lines in(io.units, unit, deck_card_columns);
  int status = read_dyna3d_deck(rc, in, material_offset, deck);
  if (const int closed = io.units.close(unit); closed != run::io_ok) run::report_close_error(io, unit, closed, 0);
  if (status == run::io_ok) status = write_dyna3d_deck(rc, deck, material_offset);
  return status;
}

}  // namespace hf::io
