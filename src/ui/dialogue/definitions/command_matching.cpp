// Matching a command to its definition: a stack of (item, text position)
// holds the items in progress, each list item topped by the suboption chain
// of the choice being tried; lists that bring themselves back as their own
// suboption are expanded only while the text advances.
#include "ui/dialogue/definitions/command_matching.h"

#include <vector>

#include "ui/dialogue/definitions/definition_parser.h"

namespace hf::ui {

namespace command_token_detail {

bool is_blank_or_lf(char c) { return c == ' ' || c == '\n'; }
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Letters count only as lower-case e and d, so callers must lower an exponent letter before
// asking.
bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'd'; }

}  // namespace command_token_detail

// Skips blanks and line feeds from position from, then cuts one token of the given kind into out.
// Returns the position just after the token, or -1 when the text has ended or the token is
// malformed; out may then hold part of a token, so it counts only when the result is not -1.
int32_t scan_command_token(char kind, std::string_view text, int32_t from, std::string& out) {
  using namespace command_token_detail;
  // The text ends at its first NUL or at its size, whichever comes first; ch gives NUL beyond
  // that, so no branch reads past the view.
  const int32_t n = static_cast<int32_t>(std::min(text.find('\0'), text.size()));
  const auto ch = [&](int32_t i) { return i < n ? text[static_cast<std::size_t>(i)] : '\0'; };
  out.clear();
  int32_t i = std::max(from, 0);
  while (i < n && is_blank_or_lf(ch(i))) ++i;
  if (i >= n) return -1;
  switch (kind) {
    case 'n': {
      // A bracketed expression is one number token: blanks inside it are dropped, letters are
      // lowered, and an end of text before the "]" refuses it.
      if (ch(i) == '[') {
        for (; i < n; ++i) {
          const char c = ch(i);
          if (is_blank_or_lf(c)) continue;
          out += lowered(c);
          if (c == ']') return i + 1;
        }
        return -1;
      }
      // A plain number stops before a ";" without using it, so "1.5E3;" gives "1.5e3" and the
      // position of the ";". A ";" at once leaves out empty and is refused.
      for (; i < n && !is_blank_or_lf(ch(i)) && ch(i) != ';'; ++i) {
        const char c = ch(i) == 'E' ? 'e' : ch(i) == 'D' ? 'd' : ch(i);
        if (!is_number_char(c)) return -1;
        out += c;
      }
      return out.empty() ? -1 : i;
    }
    case 'l': {
      // A list runs to the first ";" outside brackets and uses it up; without that ";" it is
      // refused. Runs of blanks shrink to one and a blank before the ";" is dropped: "1  2:5 ;"
      // gives "1 2:5".
      int32_t depth = 0;
      for (; i < n; ++i) {
        const char c = ch(i);
        if (c == ';' && depth == 0) {
          if (!out.empty() && out.back() == ' ') out.pop_back();
          return i + 1;
        }
        if (c == '[') ++depth;
        if (c == ']' && depth > 0) --depth;
        // The "]" that closes the outermost bracket has already brought depth back to 0, so it is
        // tested by itself to be kept like the rest of the bracketed text.
        if (depth > 0 || c == ']') {
          if (!is_blank_or_lf(c)) out += lowered(c);
          continue;
        }
        if (is_blank_or_lf(c)) {
          if (!out.empty() && out.back() != ' ') out += ' ';
          continue;
        }
        const char l = lowered(c);
        if (!is_number_char(l) && l != ':') return -1;
        out += l;
      }
      return -1;
    }
    case 'o': {
      // ";" and "=" are words of their own and also end the word before them, so "X=5" is read as
      // "x", "=", "5" with or without blanks.
      if (ch(i) == ';' || ch(i) == '=') {
        out += ch(i);
        return i + 1;
      }
      for (; i < n && !is_blank_or_lf(ch(i)) && ch(i) != ';' && ch(i) != '='; ++i) out += lowered(ch(i));
      return i;
    }
    case 's': {
      if (ch(i) == ';') {
        out += ';';
        return i + 1;
      }
      // Strings keep their case, and "=" is an ordinary character here, unlike in option words.
      for (; i < n && !is_blank_or_lf(ch(i)) && ch(i) != ';'; ++i) out += ch(i);
      return i;
    }
    default:
      return -1;
  }
}

// Compares the two texts word by word, so case and the amount of blank space do not matter.
// Returns the position after the last matched word, or -1. Template "a =" on "A=3" from 0 gives 2.
// A template without words matches anything and returns from unchanged, which test_choice relies
// on.
int32_t match_template_text(std::string_view template_text, std::string_view text, int32_t from) {
  std::string want, got;
  int32_t t = 0;
  for (;;) {
    const int32_t t_next = scan_command_token('o', template_text, t, want);
    if (t_next < 0) return from;
    const int32_t next = scan_command_token('o', text, from, got);
    if (next < 0 || want != got) return -1;
    t = t_next;
    from = next;
  }
}

namespace command_match_detail {

namespace st = definition_status;
// Bounds the search, since backtracking through nested lists can multiply the steps; passing the
// bound is reported as a mismatch.
inline constexpr int64_t max_match_steps = 5'000'000;

// An item in progress and the text position where it is evaluated. For a list the position moves
// on with each choice taken.
struct match_frame {
  int32_t item = 0;
  int32_t pos = 0;
};

// The search state is split between the stack and the choice states in the tree. State 0 is out of
// play, 3 is a candidate whose words match, 4 a candidate with empty words; taking one turns 3
// into 1 and 4 into 2. Once set, overflow stays set and fails the whole match.
struct command_matcher {
  definition_tree& t;
  definition_indexes& ix;
  std::string_view cmd;
  std::vector<match_frame> stack;
  bool overflow = false;
  std::string scratch;

  bool is_list(int32_t item) const { return definition_tree::is_list(t.kind_of(item)); }
  bool exclusive(int32_t item) const {
    const item_kind k = t.kind_of(item);
    return k == item_kind::exclusive_optional || k == item_kind::exclusive_required;
  }
  std::string_view words(int32_t choice) { return t.text_at(t.choice_words(choice)); }

  bool push(int32_t item, int32_t pos) {
    if (static_cast<int32_t>(stack.size()) >= max_match_stack_pairs) return !(overflow = true);
    stack.push_back({item, pos});
    return true;
  }
  // 0 no match, 4 empty command words, 3 words matched at p.
  int32_t test_choice(int32_t choice, int32_t p) {
    const int32_t r = match_template_text(words(choice), cmd, p);
    return r < 0 ? 0 : r == p ? 4 : 3;
  }
  // With after given, only the choices behind it are tested and the earlier ones keep their
  // states. As non-exclusive lists take their first candidate, their choices are accepted in
  // definition order only.
  void test_choices(int32_t list, int32_t p, int32_t after = 0) {
    int32_t c = t.item_child(list);
    if (after != 0) c = t.choice_next(after);
    for (; c != 0; c = t.choice_next(c)) t.choice_state(c) = test_choice(c, p);
  }

  // The item on top evaluated at p; p moves past the text it uses.
  bool evaluate(int32_t item, int32_t& p) {
    const item_kind k = t.kind_of(item);
    if (k == item_kind::comment) return true;
    if (definition_tree::is_field(k)) {
      const char kind = k == item_kind::number ? 'n' : k == item_kind::number_list ? 'l' : 's';
      // Each prompt takes one token; a single missing or malformed token fails the whole field
      // item.
      for (int32_t pr = t.item_child(item); pr != 0; pr = t.prompt_next(pr)) {
        const int32_t next = scan_command_token(kind, cmd, p, scratch);
        if (next < 0) return false;
        p = next;
      }
      return true;
    }
    if (k == item_kind::literal) {
      const int32_t r = match_template_text(t.text_at(t.item_title(item)), cmd, p);
      if (r < 0) return false;
      p = r;
      return true;
    }
    if (!is_list(item)) return false;
    int32_t a = 0, b = 0;
    for (int32_t c = t.item_child(item); c != 0; c = t.choice_next(c)) {
      const int32_t s = t.choice_state(c);
      // An open candidate is enough to go on, because advance_match will try it. Only when none is
      // left do the taken choices decide whether the list is satisfied.
      if (s == 3 || s == 4) return true;
      a += s == 1;
      b += s == 2;
    }
    const int32_t total = a + b;
    // Lets an empty choice give way to one with words: with one choice in state 1 and one in state
    // 2, only the first stays taken.
    const auto keep_taken_words = [&] {
      for (int32_t c = t.item_child(item); c != 0; c = t.choice_next(c))
        if (t.choice_state(c) != 1) t.choice_state(c) = 0;
      return true;
    };
    switch (k) {
      case item_kind::exclusive_optional:
        return total <= 1 || (b <= 1 && keep_taken_words());
      case item_kind::exclusive_required:
        return total == 1 || (total > 1 && b == 1 && keep_taken_words());
      case item_kind::multiple_optional:
        return true;
      default:
        return total >= 1;
    }
  }

  int32_t find_candidate(int32_t list) {
    // In an exclusive list a choice with words goes before an empty one, wherever they stand;
    // otherwise an empty choice listed first would win although the command names another.
    const bool only_words = exclusive(list);
    for (int32_t c = t.item_child(list); only_words && c != 0; c = t.choice_next(c))
      if (t.choice_state(c) == 3) return c;
    for (int32_t c = t.item_child(list); c != 0; c = t.choice_next(c))
      if (t.choice_state(c) == 3 || t.choice_state(c) == 4) return c;
    return 0;
  }
  // Takes choice c of the list on top at p; exclusive lists drop the
  // others, non-exclusive ones test the later choices again at p.
  void take_choice(int32_t list, int32_t c, int32_t p) {
    int32_t& s = t.choice_state(c);
    s = s == 3 ? 1 : s == 4 ? 2 : s;
    // The list is evaluated next from here. Until a choice is taken the position stays put, so
    // after a failed choice the others are tried at the same place.
    stack.back().pos = p;
    if (exclusive(list)) {
      for (int32_t o = t.item_child(list); o != 0; o = t.choice_next(o))
        if (o != c) t.choice_state(o) = 0;
    } else {
      test_choices(list, p, c);
    }
  }
  // Pops the top item and the items before it in its chain; the chain's first item.
  int32_t pop_chain() {
    int32_t first = stack.back().item;
    stack.pop_back();
    // Items of one chain lie on the stack in order, each the successor of the one below. With list
    // L and its suboptions s1, s2, s3 on the stack, all three are popped, s1 is returned and L is
    // on top.
    while (!stack.empty() && t.item_next(stack.back().item) == first) {
      first = stack.back().item;
      stack.pop_back();
    }
    return first;
  }
  int32_t owner_choice(int32_t list, int32_t chain) {
    for (int32_t c = t.item_child(list); c != 0; c = t.choice_next(c))
      if (t.choice_suboptions(c) == chain) return c;
    return 0;
  }
  // Looks at the frames from index from up to the one below the top. State 3 counts as well as 1,
  // because a choice keeps it while its suboptions are being matched.
  bool text_advanced_since(std::size_t from) {
    for (std::size_t i = from; i + 1 < stack.size(); ++i) {
      const int32_t item = stack[i].item;
      if (definition_tree::is_field(t.kind_of(item)) || t.kind_of(item) == item_kind::literal) return true;
      if (!is_list(item)) continue;
      for (int32_t c = t.item_child(item); c != 0; c = t.choice_next(c))
        if (t.choice_state(c) == 1 || t.choice_state(c) == 3) return true;
    }
    return false;
  }
  // An undefined item on top takes its name's list definition: new choices,
  // and new suboption items (field items with their prompts, lists left
  // undefined until they are reached).
  bool expand_recursive_item(int32_t item) {
    // The item gets nodes of its own, since choice states and prompt values live in the nodes and
    // sharing them would overwrite those of the outer use. False without overflow means the name
    // has no list definition; false with overflow means the nodes ran out.
    const int32_t r = find_name_node(t, ix, t.text_at(t.item_name(item)));
    if (r == 0 || !is_list(r)) return false;
    const auto fail = [&] { return !(overflow = true); };
    t.item_kind_word(item) = t.item_kind_word(r);
    t.item_title(item) = t.item_title(r);
    // link, sub and pl are held across calls of allocate_node, so they depend on the node storage
    // staying in place.
    int32_t* link = &t.item_child(item);
    for (int32_t c = t.item_child(r); c != 0; c = t.choice_next(c)) {
      const int32_t q = t.allocate_node(choice_node_words);
      if (q == 0) return fail();
      t.choice_words(q) = t.choice_words(c);
      t.choice_description(q) = t.choice_description(c);
      *link = q;
      link = &t.choice_next(q);
      int32_t* sub = &t.choice_suboptions(q);
      for (int32_t s = t.choice_suboptions(c); s != 0; s = t.item_next(s)) {
        const int32_t n = t.allocate_node(item_node_words);
        if (n == 0) return fail();
        t.item_name(n) = t.item_name(s);
        t.item_title(n) = t.item_title(s);
        t.item_level(n) = t.item_level(item) + 1;
        const item_kind k = t.kind_of(s);
        // Copying nested lists in full would never end for a list that contains itself, so they
        // wait as undefined until they reach the top of the stack.
        t.item_kind_word(n) = static_cast<int32_t>(is_list(s) ? item_kind::undefined : k);
        *sub = n;
        sub = &t.item_next(n);
        if (!definition_tree::is_field(k)) continue;
        int32_t* pl = &t.item_child(n);
        for (int32_t pr = t.item_child(s); pr != 0; pr = t.prompt_next(pr)) {
          const int32_t np = t.allocate_node(prompt_node_words);
          if (np == 0) return fail();
          t.prompt_text(np) = t.prompt_text(pr);
          *pl = np;
          pl = &t.prompt_next(np);
        }
      }
    }
    return true;
  }

  // One step after the top item was evaluated (ok) and reached p. False
  // when the search has ended; `matched` then tells how.
  bool advance_match(bool ok, int32_t p, bool& matched);
  bool store_values(int32_t start);
};

// On success it takes candidates, enters suboptions or goes to the next item; on failure it gives
// up the whole chain and the choice that led to it. A false return with matched unset covers both
// a failed search and a full stack.
bool command_matcher::advance_match(bool ok, int32_t p, bool& matched) {
  bool pushed = false;
  if (ok) {
    bool chain_pushed = false;
    while (is_list(stack.back().item)) {
      const int32_t list = stack.back().item;
      const int32_t c = find_candidate(list);
      if (c == 0) break;
      p = match_template_text(words(c), cmd, p);
      if (p < 0) return matched = false;
      // The choice stays a candidate while its suboptions are matched and is taken only when their
      // chain is complete, so a failure inside can still strike it out.
      if (t.choice_suboptions(c) != 0) {
        if (!push(t.choice_suboptions(c), p)) return matched = false;
        chain_pushed = pushed = true;
        break;
      }
      take_choice(list, c, p);
    }
    if (!chain_pushed) {
      const int32_t x = stack.back().item;
      if (t.item_next(x) != 0) {
        if (!push(t.item_next(x), p)) return matched = false;
        pushed = true;
      } else {
        // The last item of the chain is done. An empty stack means the top-level chain is complete
        // and the command matches; otherwise the list below takes the choice owning the chain, its
        // position moved past the suboptions' text.
        const int32_t chain = pop_chain();
        if (stack.empty()) return !(matched = true);
        const int32_t list = stack.back().item;
        const int32_t owner = owner_choice(list, chain);
        if (owner != 0) take_choice(list, owner, p);
      }
    }
  }
  bool backtracking = !ok;
  for (;;) {
    if (backtracking) {
      pushed = false;
      const int32_t chain = pop_chain();
      if (stack.empty()) return matched = false;
      const int32_t list = stack.back().item;
      if (is_list(list)) {
        const int32_t owner = owner_choice(list, chain);
        // State 0 keeps the failed choice from being picked again at this position; the list's
        // remaining candidates are still open.
        if (owner != 0) t.choice_state(owner) = 0;
      }
      backtracking = false;
    }
    const int32_t item = stack.back().item;
    if (t.kind_of(item) != item_kind::undefined) break;
    // A list reached again through its own suboptions is expanded only
    // when text was used since its last expansion.
    const std::string_view name = t.text_at(t.item_name(item));
    // Finds the nearest frame below the top with the same name. When there is none, same wraps
    // around, so it may be used only if found is true.
    std::size_t same = stack.size() - 1;
    bool found = false;
    while (!found && same-- > 0) found = t.text_at(t.item_name(stack[same].item)) == name;
    if ((!found || text_advanced_since(same)) && expand_recursive_item(item)) break;
    if (overflow) return matched = false;
    backtracking = true;
  }
  // Only a newly pushed list is tested. Testing again after backtracking would make the failed
  // choice a candidate once more, and the search would repeat itself.
  if (pushed && is_list(stack.back().item)) test_choices(stack.back().item, stack.back().pos);
  return true;
}

// Walks the chosen path again, storing every field's token in the text
// buffer with its prompt; chosen choices end with state 3 or 4.
bool command_matcher::store_values(int32_t start) {
  // A frame is replaced by its successor once its choices are done, so this stack grows with
  // nesting depth, not with the length of a chain.
  struct walk_frame {
    int32_t item, next_choice;
  };
  std::vector<walk_frame> walk;
  int32_t p = start;
  const auto visit = [&](int32_t item) -> bool {
    const item_kind k = t.kind_of(item);
    if (definition_tree::is_field(k)) {
      const char kind = k == item_kind::number ? 'n' : k == item_kind::number_list ? 'l' : 's';
      for (int32_t pr = t.item_child(item); pr != 0; pr = t.prompt_next(pr)) {
        const int32_t next = scan_command_token(kind, cmd, p, scratch);
        if (next < 0) return false;
        const int32_t pos = t.append_text(scratch);
        if (pos == 0) return !(overflow = true);
        t.prompt_value(pr) = pos;
        p = next;
      }
    } else if (k == item_kind::literal) {
      p = match_template_text(t.text_at(t.item_title(item)), cmd, p);
      if (p < 0) return false;
    }
    if (static_cast<int32_t>(walk.size()) >= max_match_stack_pairs) return !(overflow = true);
    walk.push_back({item, is_list(item) ? t.item_child(item) : 0});
    return true;
  };
  if (!visit(1)) return false;
  while (!walk.empty()) {
    walk_frame& f = walk.back();
    int32_t c = f.next_choice;
    while (c != 0 && t.choice_state(c) != 1 && t.choice_state(c) != 2) c = t.choice_next(c);
    if (c != 0) {
      // Turns 1 into 3 and 2 into 4.
      t.choice_state(c) += 2;
      // Must be saved before visit, whose push_back may move the frames and leave f dangling.
      f.next_choice = t.choice_next(c);
      p = match_template_text(words(c), cmd, p);
      if (p < 0) return false;
      if (t.choice_suboptions(c) != 0 && !visit(t.choice_suboptions(c))) return false;
      continue;
    }
    // Read before pop_back, which ends the life of f.
    const int32_t next = t.item_next(f.item);
    walk.pop_back();
    if (next != 0 && !visit(next)) return false;
  }
  return true;
}

}  // namespace command_match_detail

int32_t match_command_to_definition(definition_reader& reader, std::string_view command, definition_tree& tree,
                                    definition_indexes& indexes) {
  using namespace command_match_detail;
  command = command.substr(0, std::min({command.find('\0'), command.size(),
                                        static_cast<std::size_t>(max_command_text_chars)}));
  std::string keyword;
  const int32_t start = scan_command_token('o', command, 0, keyword);
  if (start < 0) return st::no_command_word;
  const int32_t status = parse_dialogue_definition(reader, keyword, tree, indexes);
  if (status != st::ok) return status;
  if (tree.next_node == 1) return st::ok;  // a dialogue without items

  command_matcher m{tree, indexes, command, {}, false, {}};
  m.push(1, start);
  // advance_match tests only the lists it pushes itself, so a list as first item needs its choices
  // tested here.
  if (m.is_list(1)) m.test_choices(1, start);
  bool matched = false;
  for (int64_t steps = 0; !m.stack.empty(); ++steps) {
    if (steps > max_match_steps) return st::mismatch;
    int32_t p = m.stack.back().pos;
    const bool ok = m.evaluate(m.stack.back().item, p);
    if (!m.advance_match(ok, p, matched)) break;
  }
  // Running out of stack, nodes or text buffer is reported like a command that does not fit.
  if (!matched || m.overflow) return st::mismatch;
  if (!m.store_values(start) || m.overflow) return st::mismatch;
  return st::ok;
}

}  // namespace hf::ui
