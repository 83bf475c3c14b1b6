// The dialogue definition parser: one pass reads the keyword line and every
// definition line of a name still pending; at the end of a pass, names
// referred to more than once receive copies of their first definition, and
// a new pass from the top of the file looks for the names still missing.
#include "ui/dialogue/definitions/definition_parser.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace hf::ui {

// Turns a dialogue definition, read line by line, into a tree kept in two flat arrays: node words
// in w and NUL-ended texts in text. Links are node numbers and texts are positions, with 0
// standing for none in both, so the two counters start at 1. parse_dialogue_definition finds the
// keyword's line, whose names become the first pending items, then hands lines to handle_line,
// which fills in a pending item and may add suboption names as new pending ones. end_of_pass
// settles what is left and decides whether the file is read again. The current line, its length
// and the status are shared by the steps, so a step that reads ahead must say whether the line in
// hand still has to be handled.
std::string_view definition_tree::text_at(int32_t pos) const {
  if (pos <= 0 || pos > definition_text_chars) return {};
  const char* start = text.data() + pos;
  const std::size_t room = static_cast<std::size_t>(definition_text_chars - pos + 1);
  // The search is bounded by the room left in the buffer, so a text without a NUL ends at the
  // buffer's last character.
  const void* nul = std::memchr(start, '\0', room);
  return {start, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : room};
}

// Returns 0 when the node does not fit, which callers can tell from a node because numbering
// starts at 1. The last word may lie on the limit itself: 3 words fit when next_node is limit - 2.
int32_t definition_tree::allocate_node(int32_t words) {
  if (next_node + words - 1 > definition_node_words_limit) return 0;
  const int32_t n = next_node;
  // The words may hold data of an earlier parse. Zeroing them makes links, titles and states read
  // as none until they are set.
  std::fill(w.begin() + n, w.begin() + n + words, 0);
  next_node += words;
  return n;
}

bool definition_tree::put_char(char c) {
  if (next_text >= text_limit()) return false;
  text[static_cast<std::size_t>(next_text++)] = c;
  return true;
}

// Stores the whole text with its NUL or nothing at all; 0 means it did not fit. An empty text
// still takes one character and gets a position of its own.
int32_t definition_tree::append_text(std::string_view s) {
  if (next_text + static_cast<int32_t>(s.size()) >= text_limit()) return 0;
  const int32_t pos = next_text;
  for (char c : s) text[static_cast<std::size_t>(next_text++)] = c;
  text[static_cast<std::size_t>(next_text++)] = '\0';
  return pos;
}

int32_t read_definition_line(definition_reader& reader, int32_t& line_count, parser_line& line) {
  definition_line raw;
  int32_t length = 0;
  const definition_read r = reader.read(raw, length);
  // Blanking the whole line before the outcome is looked at means that column tests after a failed
  // read, and those past a short line's end, find blanks.
  line.fill(' ');
  if (r == definition_read::error) return -1;
  if (r != definition_read::line) return 0;
  ++line_count;
  // Shifted by one so that an index into the line is its column number, counted from 1.
  std::copy(raw.begin(), raw.end(), line.begin() + 1);
  return length;
}

// The blank after the name is part of the test: for "AB" neither "ABC #" nor the suboption line
// "AB.1 X" counts. Case matters.
bool line_starts_with_name(std::string_view name, const parser_line& line) {
  if (name.empty() || name.size() > static_cast<std::size_t>(max_definition_name_chars)) return false;
  return std::string_view(line.data() + 1, name.size()) == name && line[name.size() + 1] == ' ';
}

// Walks the binary tree of names, whose links are positions counted from 1 so that 0 can mean no
// child. The nodes hold only item numbers; the names compared are looked up in the tree's text.
// Returns the item first entered under the name, or 0.
int32_t find_name_node(const definition_tree& tree, const definition_indexes& ix, std::string_view name) {
  int32_t k = ix.names.empty() ? 0 : 1;
  while (k != 0) {
    const name_tree_node& n = ix.names[static_cast<std::size_t>(k - 1)];
    const std::string_view here = tree.text_at(tree.w[static_cast<std::size_t>(n.item)]);
    const int c = name.compare(here);
    if (c == 0) return n.item;
    k = c < 0 ? n.lower : n.higher;
  }
  return 0;
}

namespace definition_parse_detail {

namespace st = definition_status;

// The first column of text from..to that is (not) blank; 0 when none.
int32_t find_nonblank_column(const parser_line& line, int32_t from, int32_t to) {
  for (int32_t c = std::max(from, 1); c <= std::min(to, parser_line_columns); ++c)
    if (line[static_cast<std::size_t>(c)] != ' ') return c;
  return 0;
}
int32_t find_blank_column(const parser_line& line, int32_t from, int32_t to) {
  for (int32_t c = std::max(from, 1); c <= std::min(to, parser_line_columns); ++c)
    if (line[static_cast<std::size_t>(c)] == ' ') return c;
  return 0;
}

// What the caller does after a definition line: next_line reads another; in_hand handles the line
// already read, which ended the previous item; end_pass stops because the reader gave no more
// lines; failed means that status is set.
enum class line_outcome { next_line, in_hand, end_pass, failed };

// The state of one parse. Methods that return false, 0 or failed on error have set status through
// fail first, so callers only pass the result up.
struct definition_parse {
  definition_reader& reader;
  definition_tree& tree;
  definition_indexes& ix;
  parser_line line{};
  int32_t len = 0;         // the line's text length
  int32_t line_count = 0;
  int32_t status = 0;

  // Columns outside the text read as blank, so looking one or two characters ahead at a line's end
  // needs no check by the caller.
  char at(int32_t col) const { return col >= 1 && col <= len ? line[static_cast<std::size_t>(col)] : ' '; }
  // Always returns false, so that it can end a bool method or follow || after a failed step. The
  // place recorded is the line number within the current pass.
  bool fail(int32_t code) {
    status = code;
    tree.failure_place = line_count;
    return false;
  }
  int32_t read() {
    len = read_definition_line(reader, line_count, line);
    return len;
  }
  // Reads a line; true when it is a continuation line (columns 1 and 2 blank, text after).
  bool read_continuation(int32_t& r) {
    r = read();
    return r > 0 && line[1] == ' ' && line[2] == ' ';
  }
  // The character at d, moving d on; at a line's end the text goes on at
  // column 3 of a continuation line. False, with status `unclosed`, when the
  // text ends first.
  bool next_continued_char(int32_t& d, int32_t unclosed, char& c) {
    // A loop, because a continuation line may have no text from column 3 on; the next line is then
    // tried.
    while (d > len) {
      int32_t r = 0;
      if (!read_continuation(r)) return fail(unclosed);
      d = 3;
    }
    c = at(d++);
    return true;
  }
  line_outcome failed(int32_t code) {
    fail(code);
    return line_outcome::failed;
  }
  bool put(char c) { return tree.put_char(c) || fail(st::over_capacity); }
  std::string_view name_of(int32_t item) const { return tree.text_at(tree.w[static_cast<std::size_t>(item)]); }

  // ---- name_tree and pending_name_index ----
  bool add_name(int32_t item) {
    const std::string_view name = name_of(item);
    if (ix.names.empty()) {
      ix.names.push_back({item, 0, 0});
      return true;
    }
    int32_t k = 1;
    for (;;) {
      name_tree_node& n = ix.names[static_cast<std::size_t>(k - 1)];
      const int c = name.compare(name_of(n.item));
      // A name already present keeps its first item. The copies made at the end of a pass rely on
      // this to find one definition for a name.
      if (c == 0) return true;
      int32_t& child = c < 0 ? n.lower : n.higher;
      if (child == 0) {
        if (static_cast<int32_t>(ix.names.size()) >= max_name_tree_nodes) return fail(st::over_capacity);
        // The link must be written before push_back, which may move the vector and leave child and
        // n dangling. With 3 nodes stored the link becomes 4, and the new node goes to index 3.
        child = static_cast<int32_t>(ix.names.size()) + 1;
        ix.names.push_back({item, 0, 0});
        return true;
      }
      k = child;
    }
  }
  bool insert_pending(int32_t item) {
    if (static_cast<int32_t>(ix.pending.size()) >= max_pending_names) return fail(st::over_capacity);
    const std::string_view name = name_of(item);
    // upper_bound puts an equal name after those already there, so that lower_bound in
    // find_pending meets the earliest of them first.
    const auto pos = std::upper_bound(ix.pending_by_name.begin(), ix.pending_by_name.end(), name,
                                      [&](std::string_view a, int32_t e) {
                                        return a < name_of(ix.pending[static_cast<std::size_t>(e)].item);
                                      });
    // pending_by_name holds indexes into pending, so the size before push_back is the new entry's
    // index.
    ix.pending_by_name.insert(pos, static_cast<int32_t>(ix.pending.size()));
    ix.pending.push_back({item, 0});
    return true;
  }
  // The earliest pending item named by the line's first word (at most 20
  // characters, ended at its first blank); 0 when none.
  int32_t find_pending(const parser_line& l) const {
    const std::string_view row(l.data() + 1, 20);
    const std::string_view word = row.substr(0, std::min(row.find(' '), row.size()));
    if (word.empty()) return 0;
    const auto pos = std::lower_bound(ix.pending_by_name.begin(), ix.pending_by_name.end(), word,
                                      [&](int32_t e, std::string_view a) {
                                        return name_of(ix.pending[static_cast<std::size_t>(e)].item) < a;
                                      });
    if (pos == ix.pending_by_name.end()) return 0;
    const int32_t item = ix.pending[static_cast<std::size_t>(*pos)].item;
    return name_of(item) == word ? item : 0;
  }
  void remove_pending(int32_t item) {
    const auto it = std::find_if(ix.pending.begin(), ix.pending.end(),
                                 [&](const pending_name_entry& e) { return e.item == item; });
    if (it == ix.pending.end()) return;
    const int32_t gone = static_cast<int32_t>(it - ix.pending.begin());
    ix.pending.erase(it);
    // Both lists must change together, as erasing from pending shifts the later entries down. With
    // pending_by_name 2, 0, 1, removing entry 1 leaves 2, 0, which is then renumbered to 1, 0.
    std::erase(ix.pending_by_name, gone);
    for (int32_t& e : ix.pending_by_name)
      if (e > gone) --e;
  }

  // ---- nodes ----
  int32_t new_item(int32_t name, int32_t level, int32_t kind, int32_t title) {
    const int32_t n = tree.allocate_node(item_node_words);
    if (n == 0) {
      fail(st::over_capacity);
      return 0;
    }
    tree.item_name(n) = name;
    tree.item_level(n) = level;
    tree.item_kind_word(n) = kind;
    tree.item_title(n) = title;
    return n;
  }
  int32_t new_node(int32_t words) {
    const int32_t n = tree.allocate_node(words);
    if (n == 0) fail(st::over_capacity);
    return n;
  }
  // An item node named by the NUL-free word, added to both indexes.
  int32_t new_named_item(std::string_view word, int32_t level) {
    // Each reference gets its own copy of the name, even when the word is already known.
    // copy_item_definition tells the "#" parts of an item from other references by comparing these
    // positions.
    const int32_t name = tree.append_text(word);
    if (name == 0) {
      fail(st::over_capacity);
      return 0;
    }
    const int32_t n = new_item(name, level, static_cast<int32_t>(item_kind::undefined), 0);
    if (n == 0) return 0;
    // Only the first item of a name enters the name tree, but each one becomes pending; later ones
    // either meet a definition line or are given a copy at the end of the pass.
    if (find_name_node(tree, ix, word) == 0 && !add_name(n)) return 0;
    return insert_pending(n) ? n : 0;
  }

  // ---- one definition line ----
  bool copy_title(int32_t& d);
  line_outcome field_item(int32_t pending, int32_t item, int32_t d);
  line_outcome list_item(int32_t pending, int32_t item, int32_t d);
  line_outcome handle_line();
  bool keyword_line(std::string_view keyword);
  // ---- end of a pass ----
  bool name_in_own_suboptions(int32_t root, std::string_view name);
  bool copy_item_definition(int32_t m, int32_t r);
  bool copy_children(int32_t src, int32_t dst, std::vector<std::pair<int32_t, int32_t>>& work);
  int32_t end_of_pass();  // 1 another pass, 0 done, -1 failed
};

// A "(" at d: copies the title up to its balancing ")" (stored as the NUL),
// over continuation lines; d ends after the ")".
bool definition_parse::copy_title(int32_t& d) {
  ++d;
  int32_t depth = 1;
  for (;;) {
    char c = 0;
    if (!next_continued_char(d, st::title_unclosed, c)) return false;
    if (c == '(') ++depth;
    // Inner brackets are kept and only the balancing one is dropped: "(a(b)c)" is stored as
    // "a(b)c".
    if (c == ')' && --depth == 0) return put('\0');
    if (!put(c)) return false;
  }
}

// Number, number list and string items: prompts ended by "|", and further
// items of the same name after a "#".
line_outcome definition_parse::field_item(int32_t pending, int32_t item, int32_t d) {
  bool after_bar = false;
  for (;;) {
    if (d > len) {
      int32_t r = 0;
      if (read_continuation(r)) {
        d = 3;
        continue;
      }
      // The item ends here: right after its title it is a comment.
      if (!after_bar) tree.item_kind_word(item) = static_cast<int32_t>(item_kind::comment);
      // The entry to remove is the item the line was found for; item may by now be a later "#"
      // part, which was never pending.
      remove_pending(pending);
      return r > 0 ? line_outcome::in_hand : line_outcome::end_pass;
    }
    if (at(d) == '#') {
      ++d;
      // A part with no prompt before the "#" is only a title, so it becomes a comment, just as at
      // the end of the text.
      if (tree.item_child(item) == 0) tree.item_kind_word(item) = static_cast<int32_t>(item_kind::comment);
      const char flag = at(d);
      const item_kind kind = flag == '%' ? item_kind::string : flag == '#' ? item_kind::number_list : item_kind::number;
      if (flag == '%' || flag == '#') ++d;
      const int32_t n = new_item(tree.item_name(item), tree.item_level(item), static_cast<int32_t>(kind), 0);
      if (n == 0) return line_outcome::failed;
      // The new part goes directly behind the current one and takes over its successor, so the
      // item's parts stay together ahead of the next sibling. "#(T)A|#%B|" gives a number item
      // with prompt A, then a string item of the same name with prompt B.
      tree.item_next(n) = tree.item_next(item);
      tree.item_next(item) = n;
      item = n;
      after_bar = false;
      if (at(d) == '(') {
        tree.item_title(item) = tree.next_text;
        if (!copy_title(d)) return line_outcome::failed;
      }
      continue;
    }
    // A prompt up to its bar.
    const int32_t p = new_node(prompt_node_words);
    if (p == 0) return line_outcome::failed;
    tree.prompt_text(p) = tree.next_text;
    // Prompts are appended at the chain's end to keep the order of the text. The pointer stays
    // good because allocate_node hands out words of w without resizing it.
    int32_t* link = &tree.item_child(item);
    while (*link != 0) link = &tree.prompt_next(*link);
    *link = p;
    for (;;) {
      char c = 0;
      if (!next_continued_char(d, st::prompt_unclosed, c)) return line_outcome::failed;
      if (c == '|') break;
      if (!put(c)) return line_outcome::failed;
    }
    if (!put('\0')) return line_outcome::failed;
    after_bar = true;
  }
}

// Lists: choices "[command words]description", then suboption lines.
line_outcome definition_parse::list_item(int32_t pending, int32_t item, int32_t d) {
  int32_t choice = new_node(choice_node_words);
  if (choice == 0) return line_outcome::failed;
  tree.item_child(item) = choice;
  for (;;) {  // blanks, also across a continuation line, then "["
    if (d > len) {
      int32_t r = 0;
      if (!read_continuation(r)) return failed(st::list_without_choice);
      d = 3;
    }
    d = find_nonblank_column(line, d, len);
    if (d != 0) break;
    // Only blanks were left, so d is moved past the end to make the next round ask for a
    // continuation line.
    d = len + 1;
  }
  if (at(d) != '[') return failed(st::list_bad_start);
  int32_t r = 0;
  for (;;) {
    // Command words up to the balancing "]".
    tree.choice_words(choice) = tree.next_text;
    // Steps over the "[" that either the search above or the previous choice's description stopped
    // at.
    ++d;
    for (int32_t depth = 1;;) {
      char c = 0;
      if (!next_continued_char(d, st::choice_unclosed, c)) return line_outcome::failed;
      if (c == '[') ++depth;
      // Only the balancing bracket ends the words: "[a[b]]" gives "a[b]".
      if (c == ']' && --depth == 0) break;
      if (!put(c)) return line_outcome::failed;
    }
    if (!put('\0')) return line_outcome::failed;
    // Description up to the next "[" or the end of the item's text.
    tree.choice_description(choice) = tree.next_text;
    bool next_choice = false;
    for (;;) {
      if (d > len) {
        // When this fails, the line that ended the item is already in hand and r holds its result.
        // The suboption loop below starts from that line without reading again.
        if (read_continuation(r)) {
          d = 3;
          continue;
        }
        break;
      }
      if (at(d) == '[') {
        next_choice = true;
        break;
      }
      if (!put(at(d++))) return line_outcome::failed;
    }
    if (!put('\0')) return line_outcome::failed;
    if (!next_choice) break;
    const int32_t c = new_node(choice_node_words);
    if (c == 0) return line_outcome::failed;
    tree.choice_next(choice) = c;
    choice = c;
  }
  // Suboption lines "name.N names" of this item.
  const std::string_view name = name_of(item);
  const std::size_t n = name.size();
  while (r > 0) {
    // Suboption lines count only directly after the item or after one another; the first line of
    // another form is given back to be handled as a definition line.
    if (std::string_view(line.data() + 1, n) != name || line[n + 1] != '.') {
      remove_pending(pending);
      return line_outcome::in_hand;
    }
    int32_t col = static_cast<int32_t>(n) + 2;
    int32_t number = at(col) - '0';
    // The number has one or two digits. For "AB.12 X" col starts at 4 and number at 1; column 5 is
    // not blank, so number becomes 12 and col 5, and the names are searched from column 6.
    if (at(col + 1) != ' ') number = 10 * number + (at(++col) - '0');
    int32_t target = number >= 1 ? tree.item_child(item) : 0;
    // Choices are counted from 1 in the order they were written; running off the chain leaves
    // target 0, which is reported as no such choice.
    for (int32_t k = 1; target != 0 && k < number; ++k) target = tree.choice_next(target);
    if (target == 0) return failed(st::no_such_choice);
    int32_t from = find_nonblank_column(line, col + 1, len);
    if (from == 0) return failed(st::no_suboption_names);
    // The chain is started anew, so a further line with the same number replaces the suboptions
    // linked before. Holding link while items are added relies on w staying in place.
    int32_t* link = &tree.choice_suboptions(target);
    *link = 0;
    while (from != 0) {
      const int32_t end = find_blank_column(line, from, parser_line_columns);
      const std::string_view word(line.data() + from, static_cast<std::size_t>(end - from));
      const int32_t s = new_named_item(word, tree.item_level(item) + 1);
      if (s == 0) return line_outcome::failed;
      *link = s;
      link = &tree.item_next(s);
      from = find_nonblank_column(line, end, len);
    }
    r = read();
  }
  remove_pending(pending);
  return line_outcome::end_pass;
}

line_outcome definition_parse::handle_line() {
  const int32_t pending = find_pending(line);
  if (pending == 0) return line_outcome::next_line;
  const std::string_view name = name_of(pending);
  // find_pending looks at no more than 20 characters, so a longer word that begins with a pending
  // name of that length gets this far and is turned away here.
  if (!line_starts_with_name(name, line)) return line_outcome::next_line;
  int32_t d = find_nonblank_column(line, static_cast<int32_t>(name.size()) + 1, parser_line_columns);
  if (d == 0) return line_outcome::next_line;
  const char c0 = at(d), c1 = at(d + 1);
  item_kind kind;
  // Doubling the mark does not mean the same for both list kinds: "%%" is the required form of
  // "%", while "$$" is the optional form of "$".
  if (c0 == '%') kind = c1 == '%' ? item_kind::multiple_required : item_kind::multiple_optional;
  else if (c0 == '$') kind = c1 == '$' ? item_kind::exclusive_optional : item_kind::exclusive_required;
  else if (c0 == '#') kind = c1 == '#' ? item_kind::number_list : c1 == '%' ? item_kind::string : item_kind::number;
  else if (c0 == '!') kind = item_kind::literal;
  else return line_outcome::next_line;  // no marker: the item stays pending
  const bool two_marks = (c0 == '%' && c1 == '%') || (c0 == '$' && c1 == '$') || (c0 == '#' && (c1 == '#' || c1 == '%'));
  d += two_marks ? 2 : 1;
  const int32_t item = pending;
  tree.item_kind_word(item) = static_cast<int32_t>(kind);
  if (kind == item_kind::literal) {
    // A literal must close on its own line with the line's last character. The second test catches
    // a lone "!", where d is already past len. In "NAME !ABC!" d is 7 and len is 10, so columns 7
    // to 9 are stored.
    if (at(len) != '!' || len < d) return failed(st::literal_unclosed);
    tree.item_title(item) = tree.next_text;
    for (int32_t c = d; c < len; ++c)
      if (!put(at(c))) return line_outcome::failed;
    if (!put('\0')) return line_outcome::failed;
    remove_pending(pending);
    // Nothing was read ahead here, unlike for fields and lists, so the next line has to be
    // fetched.
    return line_outcome::next_line;
  }
  if (at(d) == '(') {
    tree.item_title(item) = tree.next_text;
    if (!copy_title(d)) return line_outcome::failed;
  }
  return definition_tree::is_list(kind) ? list_item(pending, item, d) : field_item(pending, item, d);
}

// Chains the names on the keyword's line as the items of level 1. As the first nodes of the parse,
// they start at node 1. A line without names gives an empty tree and still succeeds.
bool definition_parse::keyword_line(std::string_view keyword) {
  int32_t from = find_nonblank_column(line, static_cast<int32_t>(keyword.size()) + 1, parser_line_columns);
  int32_t prev = 0;
  while (from != 0) {
    const int32_t end = find_blank_column(line, from, parser_line_columns);
    const std::string_view word(line.data() + from, static_cast<std::size_t>(end - from));
    const int32_t n = new_named_item(word, 1);
    if (n == 0) return false;
    if (prev != 0) tree.item_next(prev) = n;
    prev = n;
    from = find_nonblank_column(line, end, parser_line_columns);
  }
  return true;
}

// True when a list or undefined item among the suboption items below root
// (level by level) carries name.
bool definition_parse::name_in_own_suboptions(int32_t root, std::string_view name) {
  std::vector<int32_t> level{root};
  std::size_t seen = 1;
  while (!level.empty()) {
    std::vector<int32_t> next;
    for (int32_t item : level) {
      if (!definition_tree::is_list(tree.kind_of(item))) continue;
      for (int32_t c = tree.item_child(item); c != 0; c = tree.choice_next(c)) {
        for (int32_t s = tree.choice_suboptions(c); s != 0; s = tree.item_next(s)) {
          const item_kind k = tree.kind_of(s);
          // Other kinds are passed over even when the name is the same, as they have no suboptions
          // through which a copy could repeat itself. Undefined ones count because a later copy
          // could give them some.
          if (!definition_tree::is_list(k) && k != item_kind::undefined) continue;
          if (name_of(s) == name) return true;
          // This returns false, the same as "not found", so the caller has to look at status as
          // well.
          if (++seen > static_cast<std::size_t>(definition_scratch_words)) return fail(st::over_capacity);
          next.push_back(s);
        }
      }
    }
    level = std::move(next);
  }
  return false;
}

// Prompts and choices of src copied under dst; suboption chains are copied
// as new items whose own children wait in work.
bool definition_parse::copy_children(int32_t src, int32_t dst, std::vector<std::pair<int32_t, int32_t>>& work) {
  // Only texts and structure are carried over; the other words of the new nodes stay 0 from
  // allocate_node.
  int32_t* link = &tree.item_child(dst);
  if (definition_tree::is_field(tree.kind_of(src))) {
    for (int32_t p = tree.item_child(src); p != 0; p = tree.prompt_next(p)) {
      const int32_t q = new_node(prompt_node_words);
      if (q == 0) return false;
      tree.prompt_text(q) = tree.prompt_text(p);
      *link = q;
      link = &tree.prompt_next(q);
    }
    return true;
  }
  if (!definition_tree::is_list(tree.kind_of(src))) return true;
  for (int32_t c = tree.item_child(src); c != 0; c = tree.choice_next(c)) {
    const int32_t q = new_node(choice_node_words);
    if (q == 0) return false;
    tree.choice_words(q) = tree.choice_words(c);
    tree.choice_description(q) = tree.choice_description(c);
    *link = q;
    link = &tree.choice_next(q);
    int32_t* sub_link = &tree.choice_suboptions(q);
    for (int32_t s = tree.choice_suboptions(c); s != 0; s = tree.item_next(s)) {
      // The level is counted from the copy's parent, since the reference may stand at another
      // depth than the definition it takes.
      const int32_t t = new_item(tree.item_name(s), tree.item_level(dst) + 1, tree.item_kind_word(s), tree.item_title(s));
      if (t == 0) return false;
      *sub_link = t;
      sub_link = &tree.item_next(t);
      if (tree.kind_of(s) == item_kind::undefined) {
        // A suboption not yet defined cannot be copied further, so its copy waits as a pending
        // item of its own.
        if (!insert_pending(t)) return false;
      } else {
        if (static_cast<int32_t>(work.size()) * 2 >= definition_scratch_words) return fail(st::over_capacity);
        work.emplace_back(s, t);
      }
    }
  }
  return true;
}

// The pending item m takes the definition of r: kind, title, the further
// items of r's name that follow it, prompts, choices and suboption items
// (new nodes sharing the texts).
bool definition_parse::copy_item_definition(int32_t m, int32_t r) {
  std::vector<std::pair<int32_t, int32_t>> work{{r, m}};
  tree.item_kind_word(m) = tree.item_kind_word(r);
  tree.item_title(m) = tree.item_title(r);
  int32_t prev = m;
  // The "#" parts of r share its name's text position; other references
  // of the name have their own.
  for (int32_t s = tree.item_next(r); s != 0 && s != m && tree.item_name(s) == tree.item_name(r);
       s = tree.item_next(s)) {
    const int32_t t = new_item(tree.item_name(m), tree.item_level(m), tree.item_kind_word(s), tree.item_title(s));
    if (t == 0) return false;
    // Inserting after prev keeps both the parts' order and m's former successor: with m followed
    // by x and r followed by part r2, the result is m, the copy of r2, x.
    tree.item_next(t) = tree.item_next(prev);
    tree.item_next(prev) = t;
    prev = t;
    work.emplace_back(s, t);
  }
  while (!work.empty()) {
    const auto [src, dst] = work.back();
    work.pop_back();
    if (!copy_children(src, dst, work)) return false;
  }
  return true;
}

int32_t definition_parse::end_of_pass() {
  // The loop goes by index and asks for the size each time because copying may append to pending,
  // which would invalidate iterators. Items added this way are tried in the same loop.
  for (std::size_t i = 0; i < ix.pending.size(); ++i) {
    if (ix.pending[i].pass_flag == -1) continue;
    const int32_t m = ix.pending[i].item;
    const std::string_view name = name_of(m);
    const int32_t r = find_name_node(tree, ix, name);
    // Nothing to copy yet: the name's first item is this one, or is itself still undefined. The
    // entry is kept for another pass.
    if (r == 0 || r == m || tree.kind_of(r) == item_kind::undefined) continue;
    const bool cycle = name_in_own_suboptions(r, name);
    if (status != 0) return -1;
    // A definition that holds its own name below it is not copied, since each copy would bring a
    // new pending item of that name without end. The item leaves the list undefined instead.
    if (!cycle && !copy_item_definition(m, r)) return -1;
    ix.pending[i].pass_flag = -1;
  }
  std::vector<int32_t> renumber(ix.pending.size(), -1);
  std::vector<pending_name_entry> kept;
  for (std::size_t k = ix.pending.size(); k-- > 0;) {
    pending_name_entry& e = ix.pending[k];
    // The flag goes from 0 to 1 at the end of the first pass an entry outlives. That pass may have
    // begun below the definition, so only after a further pass, from the top of the file, is the
    // name given up. The failure place is then the name's text position, not a line number.
    if (e.pass_flag == 1) {
      status = st::undefined_name;
      tree.failure_place = tree.item_name(e.item);
      return -1;
    }
    if (e.pass_flag == 0) e.pass_flag = 1;
  }
  // Dropped entries map to -1 and the rest close up: flags -1, 1, -1, 1 give -1, 0, -1, 1.
  // pending_by_name is only renumbered, as leaving entries out does not disturb its order.
  for (std::size_t k = 0; k < ix.pending.size(); ++k) {
    if (ix.pending[k].pass_flag == -1) continue;
    renumber[k] = static_cast<int32_t>(kept.size());
    kept.push_back(ix.pending[k]);
  }
  std::vector<int32_t> order;
  for (int32_t e : ix.pending_by_name)
    if (renumber[static_cast<std::size_t>(e)] >= 0) order.push_back(renumber[static_cast<std::size_t>(e)]);
  ix.pending = std::move(kept);
  ix.pending_by_name = std::move(order);
  return ix.pending.empty() ? 0 : 1;
}

}  // namespace definition_parse_detail

int32_t parse_dialogue_definition(definition_reader& reader, std::string_view keyword, definition_tree& tree,
                                  definition_indexes& indexes) {
  using namespace definition_parse_detail;
  namespace st = definition_status;
  reader.rewind();
  indexes.clear();
  // These resets are enough to reuse a tree, because allocate_node clears words as it hands them
  // out.
  tree.next_node = 1;
  tree.next_text = 1;
  tree.failure_place = 0;
  tree.status = 0;
  keyword = keyword.substr(0, std::min(keyword.find('\0'), keyword.size()));
  // For a keyword of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so upper
  // is empty and is refused below.
  std::string upper(keyword.substr(0, keyword.find_last_not_of(' ') + 1));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper.empty() || upper.size() > static_cast<std::size_t>(max_definition_name_chars)) {
    tree.status = st::no_dialogue;
    tree.failure_place = 1;
    return tree.status;
  }
  tree.keyword_length = static_cast<int32_t>(upper.size());
  std::copy(upper.begin(), upper.end(), tree.text.begin() + tree.keyword_position());
  tree.text[static_cast<std::size_t>(tree.keyword_position() + tree.keyword_length)] = '\0';

  definition_parse p{reader, tree, indexes};
  const auto finish = [&](int32_t status) {
    tree.status = status;
    // On success the field holds the first unused node number instead of a place.
    if (status == st::ok) tree.failure_place = tree.next_node;
    return status;
  };
  for (;;) {
    if (p.read() <= 0) {
      // The keyword is stored as the only text, at position 1, and the failure place points to it
      // there.
      tree.failure_place = 1;
      tree.next_text = 1;
      tree.append_text(upper);
      tree.next_text = 0;
      tree.status = st::no_dialogue;
      return tree.status;
    }
    if (line_starts_with_name(upper, p.line)) break;
  }
  if (!p.keyword_line(upper)) return finish(p.status);
  // The first pass goes on from the line after the keyword's, so definitions above it are met only
  // in the second pass.
  for (;;) {
    bool in_hand = false;
    for (;;) {
      // A line that ended the previous item is handled without reading, or a definition that
      // directly follows another would be lost.
      if (!in_hand && p.read() <= 0) break;
      const line_outcome o = p.handle_line();
      if (o == line_outcome::failed) return finish(p.status);
      if (o == line_outcome::end_pass) break;
      in_hand = o == line_outcome::in_hand;
    }
    const int32_t more = p.end_of_pass();
    if (more < 0) return finish(p.status);
    if (more == 0) return finish(st::ok);
    // The count restarts with the file, so that a failure in a later pass still gives a line
    // number counted from the top.
    p.line_count = 0;
    reader.rewind();
  }
}

}  // namespace hf::ui
