// A layout known when the program is compiled, turned into the code of its
// record: the layout scan runs once, in the compiler, for the items' count
// and kinds, and leaves the record as a list of parts (the layout's own
// text, the blanks of its position moves, each item's field). Writing one
// record then runs those parts straight, with constant widths: no scan, no
// dispatch on the kind of a field, and the editors of constant_fields.h.
//
//   static constexpr recio::Layout kLine("(1X,F9.3,2X,E14.7)");
//   recio::write_formatted<kLine>(rt, unit, x, y);  // as write_formatted(rt, unit, kLine, {x, y})
//
// The record is the one that the runtime statement writes, byte for byte
// (the tests compare the two). A compiled layout makes exactly one record of
// reals and integers under F, E, I, Z and G0 fields; anything else (a slash,
// a reversion, a text) is a compile-time error: such layouts are written by
// the runtime statement.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "recio/constant_fields.h"
#include "recio/field_edit.h"
#include "recio/items.h"
#include "recio/layout.h"
#include "recio/runtime.h"
#include "recio/shortest.h"

namespace recio {

// One part of a compiled record.
struct RecordPart {
  enum Kind : std::uint8_t { Text, Blanks, Field };
  Kind kind = Text;
  std::string_view text;  // Text
  int count = 0;          // Blanks
  LayoutElement field;    // Field: its kind, width and decimals
  int item = 0;           // Field: the item it edits
  ItemKind item_kind = ItemKind::Real;
};

// The parts of the one record a layout makes of items of the given kinds,
// and the most characters it can have.
struct RecordPlan {
  static constexpr int kMaxParts = 3 * Layout::kMaxElements;
  std::array<RecordPart, kMaxParts> part{};
  int size = 0;
  std::size_t longest = 0;
};

namespace compiled {

// Not constexpr: reaching it while a record is planned stops the compilation,
// and the compiler's notes show the reason.
[[noreturn]] inline void plan_error(const char* /*why*/) { std::abort(); }

// The layout scan's handler at compile time: it records the parts instead
// of writing them, with the position moves' blanks put in only before a
// later character of the record, as the record builder puts them.
struct Planner {
  RecordPlan plan;
  int pending = 0;
  bool more_records = false;  // a slash or a reversion

  constexpr void add(const RecordPart& p) {
    if (plan.size == RecordPlan::kMaxParts) plan_error("layout too long for a compiled record");
    plan.part[static_cast<std::size_t>(plan.size++)] = p;
  }
  constexpr void put_pending() {
    if (pending == 0) return;
    RecordPart p;
    p.kind = RecordPart::Blanks;
    p.count = pending;
    plan.longest += static_cast<std::size_t>(pending);
    pending = 0;
    add(p);
  }
  constexpr void control(const LayoutElement& e) {
    if (e.kind == LayoutElement::X) {
      pending += e.w;
    } else if (e.kind == LayoutElement::Literal) {
      put_pending();
      RecordPart p;
      p.text = e.text;
      plan.longest += e.text.size();
      add(p);
    } else {
      more_records = true;  // "/"
    }
  }
  constexpr void end_of_layout() { more_records = true; }

  constexpr void field(const LayoutElement& f, int item, ItemKind k) {
    if (f.kind == LayoutElement::A) plan_error("a compiled layout has no text fields");
    if (!kind_fits(f, k)) plan_error("an item under a field of another kind");
    put_pending();
    RecordPart p;
    p.kind = RecordPart::Field;
    p.field = f;
    p.item = item;
    p.item_kind = k;
    plan.longest += f.kind != LayoutElement::G ? static_cast<std::size_t>(f.w)
                    : k == ItemKind::Real      ? static_cast<std::size_t>(kShortestMaxLength)
                                               : static_cast<std::size_t>(kIntegerMaxLength);
    add(p);
  }
};

template <std::size_t N>
consteval RecordPlan plan_record(const Layout& layout, const std::array<ItemKind, N>& kinds) {
  Planner planner;
  LayoutScan scan(layout);
  for (std::size_t i = 0; i < N; ++i) {
    const int at = scan.next_field_at(planner, true);
    if (at < 0) plan_error("a layout without fields");
    planner.field(layout[at], static_cast<int>(i), kinds[i]);
  }
  scan.next_field_at(planner, false);  // the closing scan: texts up to the next field
  if (planner.more_records) plan_error("a compiled layout writes one record: no slash, no more items than fields");
  return planner.plan;
}

template <class T>
constexpr ItemKind item_kind() {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, ExactReal> || std::is_same_v<T, std::int32_t>,
                "a compiled record takes reals (float, or ExactReal under an F field) and integers (std::int32_t)");
  return std::is_same_v<T, std::int32_t> ? ItemKind::Integer : ItemKind::Real;
}

// One record from items of the kinds Kinds under the layout L.
template <const Layout& L, ItemKind... Kinds>
struct Record {
  static constexpr RecordPlan kPlan = plan_record(L, std::array<ItemKind, sizeof...(Kinds)>{Kinds...});
  static constexpr std::size_t kLongest = kPlan.longest;

  // Writes the record at o (at most kLongest characters); returns its end.
  template <class... Items>
  static char* edit(char* o, const Items&... items) {
    const std::tuple<const Items&...> t(items...);
    return edit_parts(o, t, std::make_index_sequence<static_cast<std::size_t>(kPlan.size)>{});
  }

 private:
  template <class Tuple, std::size_t... I>
  static char* edit_parts(char* o, const Tuple& items, std::index_sequence<I...>) {
    ((o = edit_part<I>(o, items)), ...);
    return o;
  }

  // The characters of part I at o; returns the position after them.
  template <std::size_t I, class Tuple>
  static char* edit_part(char* o, const Tuple& items) {
    static constexpr RecordPart p = kPlan.part[I];
    if constexpr (p.kind == RecordPart::Text) {
      for (std::size_t i = 0; i < p.text.size(); ++i) o[i] = p.text[i];
      return o + p.text.size();
    } else if constexpr (p.kind == RecordPart::Blanks) {
      return put_blanks(o, static_cast<std::size_t>(p.count));
    } else {
      constexpr int w = p.field.w, d = p.field.d;
      const auto& v = std::get<static_cast<std::size_t>(p.item)>(items);
      using Item = std::decay_t<decltype(v)>;
      static_assert(!std::is_same_v<Item, ExactReal> || p.field.kind == LayoutElement::F,
                    "an exact real stands under an F field");
      if constexpr (std::is_same_v<Item, ExactReal>) {
        edit_fixed<w, d>(o, v);
      } else if constexpr (p.field.kind == LayoutElement::G) {
        if constexpr (p.item_kind == ItemKind::Real) return edit_shortest(o, v);
        else return edit_integer_digits(o, v);
      } else if constexpr (p.field.kind == LayoutElement::F) {
        edit_fixed<w, d>(o, v);
      } else if constexpr (p.field.kind == LayoutElement::E) {
        edit_exponent<w, d>(o, v);
      } else if constexpr (p.field.kind == LayoutElement::I) {
        edit_integer(std::span<char>(o, w), v, d);
      } else {
        edit_hex(std::span<char>(o, w), v, d);
      }
      return o + w;
    }
  }
};

// The rest of a write when the record could not go straight into its
// file's buffer (a device, the console, the first write of a file, a
// buffer near its end): the statement of the runtime path.
void write_record_statement(Runtime& rt, int unit, std::string_view record);
// A record that went into the buffer, whose block the system refused: the
// write statement's report.
[[noreturn, gnu::cold]] void write_failed(Runtime& rt, int unit, Status status);

}  // namespace compiled

// The record that the constant layout L makes of the items, written to a
// unit (or kConsole): the statement write_formatted(rt, unit, L, {items...}),
// compiled. The items are reals (float, and ExactReal under F fields) and
// 32-bit integers.
template <const Layout& L, class... Items>
void write_formatted(Runtime& rt, int unit, Items... items) {
  using Record = compiled::Record<L, compiled::item_kind<Items>()...>;
  if (FileStream* f = rt.units().writing_file(unit)) {
    if (char* at = f->record_room(Record::kLongest)) {
      if (Status e = f->end_record(Record::edit(at, items...))) compiled::write_failed(rt, unit, e);
      return;
    }
  }
  char record[Record::kLongest + 1];
  const char* end = Record::edit(record, items...);
  compiled::write_record_statement(rt, unit, std::string_view(record, static_cast<std::size_t>(end - record)));
}

}  // namespace recio
