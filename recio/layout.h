// The field-layout notation, such as (1X,F9.3,2X,E14.7) or
// ("   File ",A12,": ",I6," lines read"): parsed once, at compile time, into a
// list of elements that the layout scan walks for every write and read.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "recio/items.h"
#include "recio/status.h"

namespace recio {

struct LayoutElement {
  enum Kind : std::uint8_t { Literal, I, Z, F, E, G, A, X, Slash, Open, Close };
  Kind kind = Literal;
  std::int16_t repeat = 1;   // data fields and groups
  std::int16_t w = 0;        // field width (0: A without a width, and G0); X: the count
  std::int16_t d = 0;        // decimals of F, mantissa digits of E, least digits of Iw.m
  std::int16_t partner = -1; // Open and Close: the index of the other parenthesis
  std::string_view text;     // Literal

  constexpr bool is_data() const { return kind == I || kind == Z || kind == F || kind == E || kind == G || kind == A; }
};

// Whether an item of kind k may stand under the data field f.
constexpr bool kind_fits(const LayoutElement& f, ItemKind k) {
  switch (k) {
    case ItemKind::Text: return f.kind == LayoutElement::A;
    case ItemKind::Real: return f.kind == LayoutElement::F || f.kind == LayoutElement::E || f.kind == LayoutElement::G;
    case ItemKind::Integer: return f.kind == LayoutElement::I || f.kind == LayoutElement::Z || f.kind == LayoutElement::G;
  }
  return true;
}

// The condition of an item that meets a data field of another kind (or no
// field at all: nullptr), for writes and reads alike; kOk when they match.
constexpr Status kind_error(const LayoutElement* f, ItemKind k) {
  if (f && kind_fits(*f, k)) return kOk;
  switch (k) {
    case ItemKind::Text: return Condition::TextUnderNonA;
    case ItemKind::Real: return Condition::RealUnderNonFE;
    case ItemKind::Integer: return Condition::IntegerUnderNonI;
  }
  return kOk;
}

class Layout {
 public:
  static constexpr int kMaxElements = 40;

  // Every layout is parsed when the program is compiled: a bad notation is a
  // compile-time error whose notes show the reason (the text given to
  // layout_error).
  consteval explicit Layout(std::string_view notation) { parse(notation); }

  constexpr int size() const { return n_; }
  constexpr const LayoutElement& operator[](int i) const { return el_[i]; }
  // Where the scan resumes when items outlast the layout: the opening of the
  // last outermost group, or the first element.
  constexpr int reversion() const { return reversion_; }

 private:
  static constexpr bool digit(char c) { return c >= '0' && c <= '9'; }
  // Not constexpr: reaching it while a layout is parsed stops the compilation.
  [[noreturn]] static void layout_error(const char* /*why*/) { std::abort(); }

  constexpr int number(std::string_view s, std::size_t& i) {
    if (i >= s.size() || !digit(s[i])) layout_error("number expected in layout");
    int v = 0;
    while (i < s.size() && digit(s[i])) {
      v = v * 10 + (s[i++] - '0');
      if (v > 255) layout_error("number too large in layout");
    }
    return v;
  }

  constexpr void add(LayoutElement e) {
    if (n_ == kMaxElements) layout_error("layout too long");
    el_[n_++] = e;
  }

  constexpr void parse(std::string_view s) {
    std::size_t i = 0;
    auto skip = [&] {
      while (i < s.size() && s[i] == ' ') ++i;
    };
    skip();
    if (i >= s.size() || s[i] != '(') layout_error("layout must begin with (");
    ++i;
    int stack[kMaxElements] = {};
    int depth = 0;
    for (;;) {
      skip();
      if (i >= s.size()) layout_error("unclosed layout");
      char c = s[i];
      if (c == ',') {
        ++i;
        continue;
      }
      if (c == ')') {
        ++i;
        if (depth == 0) break;
        int open = stack[--depth];
        LayoutElement e;
        e.kind = LayoutElement::Close;
        e.partner = static_cast<std::int16_t>(open);
        el_[open].partner = static_cast<std::int16_t>(n_);
        if (depth == 0) reversion_ = open;
        add(e);
        continue;
      }
      LayoutElement e;
      if (c == '"' || c == '\'') {
        std::size_t end = s.find(c, i + 1);
        if (end == std::string_view::npos) layout_error("unclosed literal in layout");
        e.kind = LayoutElement::Literal;
        e.text = s.substr(i + 1, end - i - 1);
        i = end + 1;
        add(e);
        continue;
      }
      if (c == '/') {
        ++i;
        e.kind = LayoutElement::Slash;
        add(e);
        continue;
      }
      int count = -1;
      if (digit(c)) count = number(s, i);
      skip();
      if (i >= s.size()) layout_error("unclosed layout");
      c = s[i++];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (count == 0) layout_error("zero count in layout");
      switch (c) {
        case 'X':
          e.kind = LayoutElement::X;
          e.w = static_cast<std::int16_t>(count < 0 ? 1 : count);
          break;
        case '(':
          e.kind = LayoutElement::Open;
          e.repeat = static_cast<std::int16_t>(count < 0 ? 1 : count);
          if (depth == kMaxElements) layout_error("groups nested too deep");
          stack[depth++] = n_;
          break;
        case 'G':  // G0: the shortest decimal that reads back to the value, as wide as it is
          e.kind = LayoutElement::G;
          e.repeat = static_cast<std::int16_t>(count < 0 ? 1 : count);
          if (number(s, i) != 0) layout_error("a G field has no width: G0");
          break;
        case 'I':
        case 'Z':  // hexadecimal digits of an integer, Zw or Zw.m like Iw
        case 'F':
        case 'E':
        case 'A': {
          e.kind = c == 'I'   ? LayoutElement::I
                   : c == 'Z' ? LayoutElement::Z
                   : c == 'F' ? LayoutElement::F
                   : c == 'E' ? LayoutElement::E
                              : LayoutElement::A;
          e.repeat = static_cast<std::int16_t>(count < 0 ? 1 : count);
          if (c == 'A') {
            if (i < s.size() && digit(s[i])) e.w = static_cast<std::int16_t>(number(s, i));
          } else {
            e.w = static_cast<std::int16_t>(number(s, i));
            if (c != 'I' && c != 'Z') {
              if (i >= s.size() || s[i] != '.') layout_error("F and E fields need .d");
              ++i;
              e.d = static_cast<std::int16_t>(number(s, i));
              if (c == 'E' && e.d == 0) layout_error("an E field needs a mantissa digit");
            } else if (i < s.size() && s[i] == '.') {  // Iw.m: at least m digits, zeros in front
              ++i;
              e.d = static_cast<std::int16_t>(number(s, i));
              if (e.d > e.w) layout_error("an I field shows at most w digits");
            }
          }
          if (e.w == 0 && c != 'A') layout_error("zero field width");
          break;
        }
        default:
          layout_error("unknown layout element");
      }
      add(e);
    }
    if (depth != 0) layout_error("unclosed group");
    skip();
    if (i != s.size()) layout_error("text after the layout");
  }

  LayoutElement el_[kMaxElements] = {};
  int n_ = 0;
  int reversion_ = 0;
};

// Walks a layout: performs the control elements through a handler and stops at
// each data field. The handler has control(const LayoutElement&) for literals,
// X and "/", and end_of_layout() for the record end at a reversion. The
// statements scan their layout as they run; a compiled layout
// (compiled_layout.h) runs the same scan once, while the program is compiled.
class LayoutScan {
 public:
  constexpr explicit LayoutScan(const Layout& layout) : l_(layout) {}

  // The next data field, or nullptr at the end of the layout when `revert` is
  // false (the closing scan). With `revert` the scan starts over at the
  // reversion point; a layout without a field there yields nullptr.
  template <class Handler>
  constexpr const LayoutElement* next_field(Handler& h, bool revert) {
    const int at = next_field_at(h, revert);
    return at < 0 ? nullptr : &l_[at];
  }

  // The same as the element's index, or -1: a compiled layout's scan tests
  // no address (which GCC's sanitizers keep from being a constant).
  template <class Handler>
  constexpr int next_field_at(Handler& h, bool revert) {
    if (left_ > 0) {
      --left_;
      return cur_;
    }
    for (;;) {
      if (pos_ == l_.size()) {
        if (!revert || reverted_) return -1;  // reverted_: no field since the last reversion
        h.end_of_layout();
        pos_ = l_.reversion();
        reverted_ = true;
        continue;
      }
      const LayoutElement& e = l_[pos_];
      switch (e.kind) {
        case LayoutElement::Open:
          taken_[pos_] = 0;
          ++pos_;
          break;
        case LayoutElement::Close:
          if (++taken_[e.partner] < l_[e.partner].repeat) {
            pos_ = e.partner + 1;
          } else {
            ++pos_;
          }
          break;
        case LayoutElement::Literal:
        case LayoutElement::X:
        case LayoutElement::Slash:
          h.control(e);
          ++pos_;
          break;
        default:
          cur_ = pos_++;
          left_ = e.repeat - 1;
          reverted_ = false;
          return cur_;
      }
    }
  }

 private:
  const Layout& l_;
  int pos_ = 0;
  int cur_ = 0;
  int left_ = 0;
  bool reverted_ = false;
  int taken_[Layout::kMaxElements];  // set when the scan enters a group, read only inside it
};

}  // namespace recio
