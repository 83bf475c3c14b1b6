// Drawing objects: the tables of pens, brushes, fonts, palettes and device
// contexts, the stock objects, and object creation and deletion.
#include <algorithm>
#include <array>

#include "platform/display/core_access.h"
#include "platform/display/gdi_state.h"

namespace hf::platform::display {
namespace gdi {
namespace {

constexpr std::uintptr_t slot_bits = 20;
constexpr std::uintptr_t slot_mask = (std::uintptr_t{1} << slot_bits) - 1;
constexpr std::uintptr_t generation_mask = 0xFF;
// A handle stores slot + 1 in 20 bits, so the table must stop before that sum could spill into the
// generation bits.
constexpr std::size_t max_slots = slot_mask - 1;

// The stock numbers index the array directly, so each number that is_stock_number accepts must be
// below this.
constexpr int stock_count = 16;

// Slots are reused but never removed, so a slot number stays valid while the tables grow. Growth
// can move the elements, though: a pointer from find_object or find_dc must not be kept across a
// call that adds to the same table.
struct engine_state {
  std::vector<gdi_object> objects;
  std::vector<device_context> dcs;
  std::array<object_handle, stock_count> stock{};
};

engine_state& state() {
  static engine_state st;
  return st;
}

// A pen (tag 1) of generation 2 in slot 0 becomes 0x10200001. Adding 1 to the slot keeps the low
// bits from being 0, which slot_of refuses.
std::uintptr_t make_handle(std::uintptr_t tag, std::uint32_t generation, std::size_t slot) {
  return (tag << 28) | ((generation & generation_mask) << slot_bits) | (slot + 1);
}

// Slot of a handle of the given tag, or -1.
long slot_of(std::uintptr_t h, std::uintptr_t tag, std::uint32_t& generation) {
  // Everything above bit 27 is compared, so a value with stray higher bits fails as well. The
  // generation is written only when the handle has a valid form; whether it is current is for the
  // caller to check.
  if ((h >> 28) != tag) return -1;
  const std::uintptr_t slot = h & slot_mask;
  if (slot == 0) return -1;
  generation = static_cast<std::uint32_t>((h >> slot_bits) & generation_mask);
  return static_cast<long>(slot - 1);
}

// The stock mark makes delete_object refuse the object. The other fields keep their defaults,
// which is why the black pen and black brush need no colour set.
gdi_object make_stock(object_kind kind) {
  gdi_object o;
  o.kind = kind;
  o.is_stock = true;
  return o;
}

// The twenty colours of the default palette, also the display's solid pens.
constexpr std::array<colour_value, 20> system_colours = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
    0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
    0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

void make_stock_objects() {
  engine_state& st = state();
  auto put = [&](int which, gdi_object o) { st.stock[which] = add_object(o); };
  gdi_object white_brush = make_stock(object_kind::brush);
  white_brush.colour = 0xFFFFFF;
  put(stock::white_brush, white_brush);
  put(stock::black_brush, make_stock(object_kind::brush));
  gdi_object null_brush = make_stock(object_kind::brush);
  null_brush.is_null_brush = true;
  put(stock::null_brush, null_brush);
  gdi_object white_pen = make_stock(object_kind::pen);
  white_pen.colour = 0xFFFFFF;
  put(stock::white_pen, white_pen);
  put(stock::black_pen, make_stock(object_kind::pen));
  gdi_object null_pen = make_stock(object_kind::pen);
  null_pen.pen_style = ps::null;
  put(stock::null_pen, null_pen);
  put(stock::system_font, make_stock(object_kind::font));
  gdi_object palette = make_stock(object_kind::palette);
  for (colour_value c : system_colours) {
    // The lowest byte of the colour goes first: 0xF0CAA6 becomes A6, CA, F0 and a final 0.
    palette.entries.push_back({static_cast<std::uint8_t>(c & 0xFF),
                               static_cast<std::uint8_t>((c >> 8) & 0xFF),
                               static_cast<std::uint8_t>((c >> 16) & 0xFF), 0});
  }
  palette.realised = true;
  put(stock::default_palette, palette);
}

// Numbers outside this list give 0 in stock_object before they can index the array.
bool is_stock_number(int which) {
  switch (which) {
    case stock::white_brush:
    case stock::black_brush:
    case stock::null_brush:
    case stock::white_pen:
    case stock::black_pen:
    case stock::null_pen:
    case stock::system_font:
    case stock::default_palette: return true;
    default: return false;
  }
}

}  // namespace

const std::array<colour_value, 20>& standard_colours() { return system_colours; }

gdi_object* find_any_object(object_handle h) {
  engine_state& st = state();
  // The tags tried are the values of object_kind from pen to palette. A device context has tag 5
  // and so is never found here.
  for (std::uintptr_t tag = 1; tag <= 4; ++tag) {
    std::uint32_t generation = 0;
    const long slot = slot_of(h, tag, generation);
    if (slot < 0) continue;
    if (static_cast<std::size_t>(slot) >= st.objects.size()) return nullptr;
    gdi_object& o = st.objects[static_cast<std::size_t>(slot)];
    // The slot may be free, hold another kind by now, or hold a later object of the same kind; the
    // generation tells the last case. It is masked because the stored count is wider than the
    // handle's eight bits: 256 is carried as 0.
    if (o.kind == object_kind::none || static_cast<std::uintptr_t>(o.kind) != tag ||
        (o.generation & generation_mask) != generation) {
      return nullptr;
    }
    return &o;
  }
  return nullptr;
}

gdi_object* find_object(object_handle h, object_kind kind) {
  gdi_object* o = find_any_object(h);
  return o != nullptr && o->kind == kind ? o : nullptr;
}

object_handle add_object(const gdi_object& o) {
  engine_state& st = state();
  // The first free slot is taken, and the table grows only when there is none.
  std::size_t slot = 0;
  while (slot < st.objects.size() && st.objects[slot].kind != object_kind::none) ++slot;
  if (slot == st.objects.size()) {
    if (slot >= max_slots) return 0;
    st.objects.emplace_back();
  }
  gdi_object& dest = st.objects[slot];
  // The slot's generation is put back after the copy, since the one in o says nothing about this
  // slot and would let old handles match. The selection count starts at 0 because no context holds
  // the new object yet.
  const std::uint32_t generation = dest.generation;
  dest = o;
  dest.generation = generation;
  dest.selections = 0;
  return make_handle(static_cast<std::uintptr_t>(o.kind), generation, slot);
}

object_handle stock_object(int which) {
  if (!is_stock_number(which)) return 0;
  engine_state& st = state();
  // The stock objects are made together on first use, and the black pen's entry stands for the
  // whole set. reset_all zeroes it, so the next request makes them anew.
  if (st.stock[stock::black_pen] == 0) make_stock_objects();
  return st.stock[static_cast<std::size_t>(which)];
}

device_context* find_dc(dc_handle h) {
  std::uint32_t generation = 0;
  const long slot = slot_of(h, dc_kind_tag, generation);
  engine_state& st = state();
  if (slot < 0 || static_cast<std::size_t>(slot) >= st.dcs.size()) return nullptr;
  device_context& dc = st.dcs[static_cast<std::size_t>(slot)];
  if (!dc.in_use || (dc.generation & generation_mask) != generation) return nullptr;
  return &dc;
}

namespace {

// Counts one more context holding the object, which keeps delete_object from freeing it. A handle
// that finds nothing is ignored, here and in release.
void hold(object_handle h) {
  if (gdi_object* o = find_any_object(h)) ++o->selections;
}
void release(object_handle h) {
  if (gdi_object* o = find_any_object(h); o != nullptr && o->selections > 0) --o->selections;
}

}  // namespace

dc_handle add_dc(dc_target target, window_handle window, raster* image) {
  engine_state& st = state();
  std::size_t slot = 0;
  while (slot < st.dcs.size() && st.dcs[slot].in_use) ++slot;
  if (slot == st.dcs.size()) {
    if (slot >= max_slots) return 0;
    st.dcs.emplace_back();
  }
  device_context& dc = st.dcs[slot];
  const std::uint32_t generation = dc.generation;
  dc = device_context{};
  dc.generation = generation;
  dc.in_use = true;
  dc.target = target;
  dc.window = window;
  dc.image = image;
  // Every context starts with four stock objects selected and held, which balances the four
  // releases in remove_dc. Making the stock objects here grows only the object table, so dc stays
  // a valid reference.
  dc.pen = stock_object(stock::black_pen);
  dc.brush = stock_object(stock::white_brush);
  dc.font = stock_object(stock::system_font);
  dc.palette = stock_object(stock::default_palette);
  hold(dc.pen);
  hold(dc.brush);
  hold(dc.font);
  hold(dc.palette);
  return make_handle(dc_kind_tag, generation, slot);
}

void remove_dc(device_context& dc) {
  // The objects must be released while the context still has their handles; the reset below clears
  // them.
  release(dc.pen);
  release(dc.brush);
  release(dc.font);
  release(dc.palette);
  // The raised generation makes handles to the removed context stale, and the reset marks the slot
  // free for add_dc.
  const std::uint32_t generation = dc.generation + 1;
  dc = device_context{};
  dc.generation = generation;
}

// Puts object into the context's slot for its kind; the previous one.
object_handle swap_selection(object_handle& slot, object_handle object) {
  const object_handle previous = slot;
  // Holding before releasing matters when the same object is selected again: its count goes from 1
  // to 2 and back, without touching 0.
  hold(object);
  release(previous);
  slot = object;
  return previous;
}

std::vector<dc_handle> contexts_of_window(window_handle w) {
  const engine_state& st = state();
  std::vector<dc_handle> out;
  for (std::size_t slot = 0; slot < st.dcs.size(); ++slot) {
    const device_context& dc = st.dcs[slot];
    // Screen and raster contexts are passed over. The handle is rebuilt from slot and generation,
    // so it equals the one add_dc returned.
    if (dc.in_use && dc.target == dc_target::window && dc.window == w)
      out.push_back(make_handle(dc_kind_tag, dc.generation, slot));
  }
  return out;
}

std::vector<object_handle> pens_and_brushes() {
  const engine_state& st = state();
  std::vector<object_handle> out;
  for (std::size_t slot = 0; slot < st.objects.size(); ++slot) {
    const gdi_object& o = st.objects[slot];
    // Free slots have kind none and so drop out along with fonts and palettes.
    if (!o.is_stock && (o.kind == object_kind::pen || o.kind == object_kind::brush))
      out.push_back(make_handle(static_cast<std::uintptr_t>(o.kind), o.generation, slot));
  }
  return out;
}

void reset_all() {
  engine_state& st = state();
  for (gdi_object& o : st.objects) {
    // The slots are kept and their generations raised. Emptying the tables would restart the
    // generations at 0, and handles from before the reset could match new objects.
    const std::uint32_t generation = o.generation + 1;
    o = gdi_object{};
    o.generation = generation;
  }
  for (device_context& dc : st.dcs) {
    const std::uint32_t generation = dc.generation + 1;
    dc = device_context{};
    dc.generation = generation;
  }
  st.stock.fill(0);
}

}  // namespace gdi

// ---------------------------------------------------------------------------

object_handle create_pen(int style, int width, colour_value colour) {
  // Only solid and null pens exist here; another style gives 0 and adds nothing.
  if (style != ps::solid && style != ps::null) return 0;
  gdi::gdi_object o;
  o.kind = gdi::object_kind::pen;
  o.pen_style = style;
  // A width of 0 or less becomes 1.
  o.pen_width = std::max(1, width);
  o.colour = colour;
  return gdi::add_object(o);
}

object_handle create_solid_brush(colour_value colour) {
  gdi::gdi_object o;
  o.kind = gdi::object_kind::brush;
  o.colour = colour;
  return gdi::add_object(o);
}

object_handle get_stock_object(int which) { return gdi::stock_object(which); }

bool delete_object(object_handle object) {
  gdi::gdi_object* o = gdi::find_any_object(object);
  // An object still selected into a context is refused, so a caller has to select another in its
  // place first. An unknown or already deleted handle also gives false.
  if (o == nullptr || o->is_stock || o->selections > 0) return false;
  // If the first pen in slot 0 was 0x10000001, the next pen there is 0x10100001, and the old
  // handle finds nothing.
  const std::uint32_t generation = o->generation + 1;
  *o = gdi::gdi_object{};
  o->generation = generation;
  return true;
}

object_handle create_font(const logical_font& font) {
  gdi::gdi_object o;
  o.kind = gdi::object_kind::font;
  o.font_cell = gdi::cell_for_logical_height(font.height);
  // Weight is reduced to two cases: 700 and above is bold, anything lower is regular.
  o.font_bold = font.weight >= 700;
  return gdi::add_object(o);
}

object_handle create_palette(const palette_entry* entries, int count) {
  // A palette has 1 to 256 entries. They are copied, so the caller's array is not needed after the
  // call.
  if (entries == nullptr || count < 1 || count > 256) return 0;
  gdi::gdi_object o;
  o.kind = gdi::object_kind::palette;
  o.entries.assign(entries, entries + count);
  return gdi::add_object(o);
}

bool enumerate_pen_colours(dc_handle dc, std::vector<colour_value>& out) {
  // The context is only checked for being valid, as the colours are the same for each one. On
  // failure out is left untouched; on success its old contents are replaced.
  if (gdi::find_dc(dc) == nullptr) return false;
  const auto& colours = gdi::standard_colours();
  out.assign(colours.begin(), colours.end());
  return true;
}

}  // namespace hf::platform::display
