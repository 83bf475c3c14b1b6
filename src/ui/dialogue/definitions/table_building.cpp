// Building the dialogue tables from a definition tree. Entries follow the
// breadth-first item list (the dialogue's own items, then the items their
// chosen choices bring, level by level); lines follow the depth-first walk,
// each chosen choice's items right below its line.
#include "ui/dialogue/definitions/table_building.h"

#include <memory>
#include <utility>

#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/field_checkers.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace table_build_detail {

// Turns a matched definition tree into dialogue tables in passes that rely on each other: header,
// item list, template text with its entries, display lines, then values. Entry numbers are handed
// out while the template is written, and first_entry carries them to the line pass, which visits
// the items in another order. The value pass comes last because its number slots share the
// template store with the finished text. Any limit that would be passed makes a pass return false
// and leaves the tables half written, so build_dialogue_tables lays out into fresh tables and
// swaps them in only on success.
struct table_builder {
  table_builder(dialogue_item_tables& tables, definition_tree& parsed, std::vector<record_value>& out)
      : t(tables), tree(parsed), records(out) {}
  dialogue_item_tables& t;
  definition_tree& tree;
  std::vector<record_value>& records;
  std::vector<int32_t> items;                                            // the item list
  // Indexed by the item node's word number in the tree; lay_lines may read it only for items that
  // write_item has handled.
  std::vector<int32_t> first_entry = std::vector<int32_t>(definition_tree_words + 1, 0);  // by node
  // Entry e is at index e - 1 here and in entry_kind; new_entry pushes to both so that they stay
  // in step with t.entry_count.
  std::vector<int32_t> entry_value;  // tree text position of a prompt's value, -1 none, 0 not a field
  std::vector<int32_t> entry_kind;
  bool refused = false;

  // The result is always false, so a caller can set the flag and fail in one expression, as in
  // "return refuse()" or "fits || refuse()".
  bool refuse() { return !(refused = true); }
  std::string_view name(int32_t n) { return tree.text_at(tree.item_name(n)); }

  bool put(char c) {
    // template_fill is the next free position, counted from 1, so a span just written ends at
    // template_fill - 1.
    if (t.template_fill >= dialogue_template_limit) return refuse();
    t.at(t.template_fill++) = c;
    return true;
  }
  bool put(std::string_view s) {
    for (char c : s)
      if (!put(c)) return false;
    return true;
  }
  // Returns the new entry's number, or 0 when refused; 0 is free for this because entries count
  // from 1.
  int32_t new_entry(int32_t value, int32_t kind) {
    if (t.entry_count >= max_built_entries) {
      refuse();
      return 0;
    }
    ++t.entry_count;
    entry_value.push_back(value);
    entry_kind.push_back(kind);
    return t.entry_count;
  }
  // Puts `text` and makes it the text of a new entry.
  bool put_entry(std::string_view text, int32_t value, int32_t kind) {
    const int32_t start = t.template_fill;
    if (!put(text)) return false;
    const int32_t e = new_entry(value, kind);
    if (e == 0) return false;
    t.entry_text_start(e) = start;
    // The end is inclusive. A text of 3 characters put at position 10 gets start 10 and end 12; an
    // empty text gets an end one below its start.
    t.entry_text_end(e) = t.template_fill - 1;
    return true;
  }
  // False for an empty chain too. make_item_list and lay_lines must both use this test: a chain
  // shown by one and skipped by the other would have lines without entries.
  bool chain_defined(int32_t chain) {
    for (int32_t s = chain; s != 0; s = tree.item_next(s))
      if (tree.kind_of(s) == item_kind::undefined) return false;
    return chain != 0;
  }

  bool write_header();
  bool make_item_list();
  bool write_title(int32_t item);
  bool write_item(int32_t item);
  bool lay_lines(int32_t chain, int32_t depth);
  bool place_values();
};

bool table_builder::write_header() {
  t.header.fill(' ');
  std::size_t col = 0;
  const auto add_word = [&](std::string_view w) {
    // The extra 1 reserves the blank after the word, so a word that would end in the header's last
    // column is refused.
    if (col + w.size() + 1 > t.header.size()) return false;
    for (char c : w) t.header[col++] = c;
    t.header[col++] = ' ';
    return true;
  };
  if (!add_word(tree.keyword())) return refuse();
  int32_t words = 0;
  // Columns count from 1, and word_starts[k] is where the word after the k-th begins. With keyword
  // LINE and items a and b, the starts are 6, 8 and 10, the last being the column after the final
  // blank.
  t.word_starts[1] = static_cast<int32_t>(col) + 1;
  for (int32_t n = 1, prev = 0; n != 0; prev = n, n = tree.item_next(n)) {
    // Parts of one item share the same name position in the tree's text, so comparing positions is
    // enough; they get one word in the header.
    if (prev != 0 && tree.item_name(prev) == tree.item_name(n)) continue;  // a "#" part of the same item
    // The start stored below goes to index words + 2, counted before the increment, hence this
    // bound.
    if (words + 2 >= static_cast<int32_t>(t.word_starts.size()) || !add_word(name(n))) return refuse();
    ++words;
    t.word_starts[static_cast<std::size_t>(words + 1)] = static_cast<int32_t>(col) + 1;
  }
  t.header_word_count = words + 1;
  return true;
}

bool table_builder::make_item_list() {
  for (int32_t n = 1; n != 0; n = tree.item_next(n)) items.push_back(n);
  // Each round scans only the items added by the round before, from "from" to "to", and appends
  // what their chosen choices bring. A round that adds nothing leaves from equal to items.size()
  // and ends the loop.
  for (std::size_t from = 0; from < items.size();) {
    const std::size_t to = items.size();
    for (std::size_t i = from; i < to; ++i) {
      const int32_t item = items[i];
      if (!definition_tree::is_list(tree.kind_of(item))) continue;
      for (int32_t c = tree.item_child(item); c != 0; c = tree.choice_next(c)) {
        if (tree.choice_state(c) == 0 || !chain_defined(tree.choice_suboptions(c))) continue;
        for (int32_t s = tree.choice_suboptions(c); s != 0; s = tree.item_next(s)) {
          if (static_cast<int32_t>(items.size()) >= max_dialogue_items) return refuse();
          items.push_back(s);
        }
      }
    }
    from = to;
  }
  // The dialogue's own items were pushed without a check, so the count is tested once more here.
  return static_cast<int32_t>(items.size()) <= max_dialogue_items || refuse();
}

bool table_builder::write_title(int32_t item) {
  if (tree.item_title(item) == 0) return true;
  // Value 0 marks the entry as no field, so place_values passes over it. The parentheses stay
  // outside the entry's span.
  return put('(') && put_entry(tree.text_at(tree.item_title(item)), 0, 0) && put(')');
}

bool table_builder::write_item(int32_t item) {
  const item_kind kind = tree.kind_of(item);
  // Taken before anything is written, so it is the title's entry when the item has a title, else
  // that of the first prompt or choice.
  first_entry[static_cast<std::size_t>(item)] = t.entry_count + 1;
  if (kind == item_kind::literal) {
    return put('!') && put_entry(tree.text_at(tree.item_title(item)), 0, 0) && put('!');
  }
  if (!definition_tree::is_list(kind)) {
    const std::string_view marker = kind == item_kind::number_list ? "##" : kind == item_kind::string ? "#%" : "#";
    if (!put(marker) || !write_title(item)) return false;
    // The items named "1" and "2" take the index-space picks.
    const std::string_view nm = name(item);
    int32_t* marker_entry = nm == "1" ? &t.marker_one_entry : nm == "2" ? &t.marker_two_entry : nullptr;
    // The title is already written at this point, so entry_count + 1 is the first prompt's entry.
    // Only the first item that qualifies is recorded.
    if (marker_entry && *marker_entry == 0 && definition_tree::is_field(kind) && tree.item_child(item) != 0)
      *marker_entry = t.entry_count + 1;
    if (!definition_tree::is_field(kind)) return true;
    for (int32_t p = tree.item_child(item); p != 0; p = tree.prompt_next(p)) {
      // -1 keeps a prompt without a value apart from 0, so place_values still gives it an
      // empty-field locator.
      const int32_t value = tree.prompt_value(p) != 0 ? tree.prompt_value(p) : -1;
      if (!put_entry(tree.text_at(tree.prompt_text(p)), value, static_cast<int32_t>(kind)) || !put('|')) return false;
    }
    return true;
  }
  ++t.list_counter;
  const int32_t list_kind = kind == item_kind::exclusive_optional   ? 3
                            : kind == item_kind::exclusive_required ? 1
                            : kind == item_kind::multiple_optional  ? 2
                                                                    : 4;
  const std::string_view marker = list_kind == 3 ? "$$" : list_kind == 1 ? "$" : list_kind == 2 ? "%" : "%%";
  if (!put(marker) || !write_title(item)) return false;
  // The odd list kinds, 1 and 3, are the ones that allow a single choice.
  const bool exclusive = list_kind % 2 == 1;
  int32_t chosen = 0;
  for (int32_t c = tree.item_child(item); c != 0; c = tree.choice_next(c)) chosen += tree.choice_state(c) != 0;
  for (int32_t c = tree.item_child(item); c != 0; c = tree.choice_next(c)) {
    const int32_t at_bracket = t.template_fill;
    if (!put('[') || !put(tree.text_at(tree.choice_words(c))) || !put(']') ||
        !put(tree.text_at(tree.choice_description(c))))
      return false;
    const int32_t e = new_entry(0, 0);
    if (e == 0) return false;
    // The -1 is a temporary mark for the unchosen choices of an exclusive list in which one is
    // chosen. lay_lines reads it to hide their lines and sets it back to 0.
    t.field_value_length(e) = tree.choice_state(c) != 0 ? 1 : exclusive && chosen > 0 ? -1 : 0;
    t.entry_text_start(e) = at_bracket;
    // One word holds the list's kind, its running number and the end position. The start is a
    // plain position, at the opening bracket.
    t.entry_text_end(e) = list_kind * choice_kind_factor + t.list_counter * choice_list_factor + t.template_fill - 1;
  }
  // The suboption names follow after all the choices, as "@2 d e@" for choice 2 with items d and
  // e. They are written whether or not the choice is chosen; neighbouring parts with the same name
  // appear once.
  int32_t ordinal = 0;
  for (int32_t c = tree.item_child(item); c != 0; c = tree.choice_next(c)) {
    ++ordinal;
    if (tree.choice_suboptions(c) == 0) continue;
    if (!put('@') || !put(std::to_string(ordinal))) return false;
    std::string_view prev;
    for (int32_t s = tree.choice_suboptions(c); s != 0; s = tree.item_next(s)) {
      if (name(s) == prev) continue;
      prev = name(s);
      if (!put(' ') || !put(prev)) return false;
    }
    if (!put('@')) return false;
  }
  return true;
}

// Expects write_item to have run for every item it reaches, since it takes entry numbers from
// first_entry and the hidden marks from the value lengths. Depth starts at 1 and is packed into
// the line's first entry.
bool table_builder::lay_lines(int32_t chain, int32_t depth) {
  const auto line = [&](int32_t first, int32_t last) {
    if (t.line_count >= max_dialogue_lines) return refuse();
    ++t.line_count;
    t.line_first_entry(t.line_count) = first + line_depth_step * (depth - 1);
    t.line_last_entry(t.line_count) = last;
    return true;
  };
  for (int32_t n = chain; n != 0; n = tree.item_next(n)) {
    int32_t e = first_entry[static_cast<std::size_t>(n)];
    const item_kind kind = tree.kind_of(n);
    if (kind == item_kind::literal) {
      // A last entry one below the first sets a literal's line apart from a title's, where both
      // are equal.
      if (!line(e, e - 1)) return false;
      continue;
    }
    if (tree.item_title(n) != 0 && !line(e, e)) return false;
    if (tree.item_title(n) != 0) ++e;
    if (definition_tree::is_field(kind)) {
      int32_t prompts = 0;
      for (int32_t p = tree.item_child(n); p != 0; p = tree.prompt_next(p)) ++prompts;
      if (prompts == 0) continue;
      if (!line(e, e + prompts - 1)) return false;
      // The first field met in display order becomes the current one, which need not be the field
      // with the lowest entry number.
      if (t.edit.current_field == 0) {
        t.edit.current_field = e;
        t.edit.current_line = t.line_count;
      }
      continue;
    }
    if (!definition_tree::is_list(kind)) continue;
    for (int32_t c = tree.item_child(n); c != 0; c = tree.choice_next(c), ++e) {
      const bool hidden = t.field_value_length(e) == -1;
      if (hidden) t.field_value_length(e) = 0;
      // A hidden choice keeps its line; the negated last entry marks it.
      if (!line(e, hidden ? -e : e)) return false;
      // The brought items get their lines before the loop goes on to the next choice, which puts
      // them directly below this one.
      if (tree.choice_state(c) != 0 && chain_defined(tree.choice_suboptions(c)) &&
          !lay_lines(tree.choice_suboptions(c), depth + 1))
        return false;
    }
  }
  return true;
}

bool table_builder::place_values() {
  int32_t records_needed = 0;
  for (int32_t e = 1; e <= t.entry_count; ++e) {
    const int32_t v = entry_value[static_cast<std::size_t>(e - 1)];
    const int32_t kind = entry_kind[static_cast<std::size_t>(e - 1)];
    if (v == 0) continue;
    const std::string_view text = v > 0 ? tree.text_at(v) : std::string_view{};
    if (text.empty()) {
      t.field_value_locator(e) = kind == 1 ? empty_number_locator : kind == 2 ? empty_list_locator : empty_text_locator;
      t.field_value_length(e) = 0;
      continue;
    }
    const int32_t n = static_cast<int32_t>(text.size());
    // A number that begins with "[" does not go to a slot but to the records, with form -3.
    if (kind == 1 && text[0] != '[') {
      // Slots are taken downward from first_number_slot while the template grew upward, so a slot
      // starting below template_fill would overwrite text.
      if (n > number_slot_chars || t.free_slot < t.template_fill) return refuse();
      for (int32_t i = 0; i < n; ++i) t.at(t.free_slot + i) = text[static_cast<std::size_t>(i)];
      t.field_value_locator(e) = t.free_slot + locator_filled_step;
      t.field_value_length(e) = n;
      t.free_slot -= number_slot_chars;
      continue;
    }
    // Rounds up: a text one character longer than a record's width needs two records.
    records_needed += (n + dialogue_record_text_width - 1) / dialogue_record_text_width;
    if (records_needed > max_dialogue_records) return refuse();
    // The locator cannot be set yet, because the first record's number is known only once
    // build_dialogue_tables has written the text.
    records.push_back({e, kind == 1 ? -3 : kind == 2 ? -1 : -5, std::string(text)});
    t.field_value_length(e) = n;
  }
  return true;
}

}  // namespace table_build_detail

int32_t lay_out_dialogue_tables(dialogue_item_tables& t, definition_tree& tree, std::vector<record_value>& records) {
  using table_build_detail::table_builder;
  records.clear();
  std::fill(t.value_locator.begin(), t.value_locator.end(), 0);
  std::fill(t.value_length.begin(), t.value_length.end(), 0);
  t.template_fill = 1;
  t.entry_count = 0;
  t.line_count = 0;
  t.header_word_count = 0;
  t.word_starts.fill(0);
  t.item_text_start.fill(0);
  t.item_text_end.fill(0);
  t.scroll_offset = 0;
  t.list_counter = 0;
  t.marker_one_entry = t.marker_two_entry = 0;
  t.list_to_flag = t.field_to_flag = 0;
  t.free_slot = first_number_slot;
  t.next_free_record = 1;
  t.open_bracket = '[';
  t.close_bracket = ']';
  t.edit = field_edit_state{};
  t.edit.current_field = 0;
  // Stays at this value when the dialogue has no field; current_field 0 tells that case.
  t.edit.current_line = max_dialogue_lines;

  auto b = std::make_unique<table_builder>(t, tree, records);
  // The first node is at word 1, so next_node is still 1 when the keyword has no items; then the
  // header holds the keyword alone.
  if (tree.next_node > 1) {
    if (!b->write_header() || !b->make_item_list()) return build_refused;
    // Top-level items (their "#" parts with them) keep their template's span.
    std::size_t top_chain = 0;
    // The item list begins with exactly these nodes, so an index below top_chain means a top-level
    // item.
    for (int32_t n = 1; n != 0; n = tree.item_next(n)) ++top_chain;
    int32_t top = 0;
    for (std::size_t i = 0; i < b->items.size(); ++i) {
      const int32_t n = b->items[i];
      const int32_t start = t.template_fill;
      if (!b->write_item(n)) return build_refused;
      if (i >= top_chain) continue;
      // A part with its predecessor's name only extends the span. Nodes a, a, b give span 1 over
      // both parts of a and span 2 for b.
      if (i == 0 || tree.item_name(b->items[i - 1]) != tree.item_name(n)) {
        if (++top >= static_cast<int32_t>(t.item_text_start.size())) return build_refused;
        t.item_text_start[static_cast<std::size_t>(top)] = start;
      }
      t.item_text_end[static_cast<std::size_t>(top)] = t.template_fill - 1;
    }
  } else {
    t.header.fill(' ');
    const std::string_view k = tree.keyword();
    if (k.size() + 1 > t.header.size()) return build_refused;
    std::copy(k.begin(), k.end(), t.header.begin());
    t.word_starts[1] = static_cast<int32_t>(k.size()) + 2;
    t.header_word_count = 1;
  }
  // Must precede place_values, which checks the number slots against the final template_fill.
  if (!b->put(' ')) return build_refused;
  if (tree.next_node > 1 && !b->lay_lines(1, 1)) return build_refused;
  if (!b->place_values()) return build_refused;
  return build_ok;
}

int32_t build_dialogue_tables(window_interface& wi, definition_tree& tree) {
  dialogue_session& s = wi.dialogue_box;
  auto fresh = std::make_unique<dialogue_item_tables>();
  const dialogue_item_tables& old = s.tables;
  fresh->rows = old.rows;
  fresh->left = old.left;
  fresh->top = old.top;
  fresh->height = old.height;
  fresh->margin = old.margin;
  fresh->width = s.window.x1 - s.window.x0 - s.window.bx;
  // A character width of 0 or less cannot be divided by, so the old column count is kept.
  fresh->cols = s.window.cw > 0 ? static_cast<int32_t>(fresh->width / s.window.cw) - 1 : old.cols;
  std::vector<record_value> records;
  if (lay_out_dialogue_tables(*fresh, tree, records) != build_ok) return build_refused;

  s.window.bracket_display = 0;
  restart_dialogue_checkers(s.checkers);
  s.selection.active = 0;
  // From here the session holds the new tables, and the old ones are freed with fresh on return.
  // The record writes below work on the session, so they have to follow the swap.
  std::swap(s.tables, *fresh);
  for (const record_value& r : records) {
    int32_t first = 0;
    if (write_new_text_chain(s, r.text, first) != record_ok) return build_refused;
    // Makes a negative locator that holds both form and record: form -3 with first record 1 gives
    // -3 * locator_filled_step - 2.
    s.tables.field_value_locator(r.entry) = r.form * locator_filled_step - (first + 1);
  }
  field_edit_state& edit = s.tables.edit;
  if (edit.current_field != 0) {
    edit.typing_closed = 1;
    edit.setup_pending = 1;
    // Loaded after the record loop, because the first field's value may itself be in a record
    // whose locator was just set.
    load_field_text(wi, edit.current_field, s.tables.field_value_length(edit.current_field) + 1, 1);
  }
  return build_ok;
}

}  // namespace hf::ui
