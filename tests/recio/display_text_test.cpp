// Text from a file or a name as the terminal and --info show it: one line,
// every escape unmistakable, UTF-8 throughout; and the reading of bytes as
// characters that the writers' texts share.
#include <gtest/gtest.h>

#include <string>

#include "recio/display_text.h"
#include "recio/text_characters.h"

namespace recio {
namespace {

TEST(DisplayText, EachKindOfCharacter) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"printable ASCII and blanks", "Polystyrene film, 1600 cm-1  ", "Polystyrene film, 1600 cm-1  "},
      {"tab, LF and CR by their letters", "a\tb\nc\r\n", "a\\tb\\nc\\r\\n"},
      {"the other C0 controls and DEL in hexadecimal", std::string("\0\a\x1B[2J\x7F", 7), "\\x00\\x07\\x1B[2J\\x7F"},
      {"a terminal's title sequence", "ok\npoints: 999\n\x1B]0;PWNED\a", "ok\\npoints: 999\\n\\x1B]0;PWNED\\x07"},
      {"a backslash, so that no text passes for an escape", "C:\\x1B\\n", "C:\\\\x1B\\\\n"},
      {"C1 controls as Latin-1 bytes", "\x85\x9B" "31m\x80", "\\x85\\x9B31m\\x80"},
      {"C1 controls in UTF-8, each byte", "\xC2\x85\xC2\x9B", "\\xC2\\x85\\xC2\\x9B"},
      {"UTF-8 stays as it is", "caf\xC3\xA9 \xCE\xBC" "m \xE2\x82\xAC \xF0\x9F\x94\xAC", "caf\xC3\xA9 \xCE\xBCm \xE2\x82\xAC \xF0\x9F\x94\xAC"},
      {"a Latin-1 letter in UTF-8", "caf\xE9 \xB5m \xFF", "caf\xC3\xA9 \xC2\xB5m \xC3\xBF"},
      {"no UTF-8: an overlong form, a surrogate, a cut sequence", "\xC0\xAF \xED\xA0\x80 \xE2\x82",
       "\xC3\x80\xC2\xAF \xC3\xAD\xC2\xA0\\x80 \xC3\xA2\\x82"},
      {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9"},
      {"bidirectional overrides and isolates", "\xE2\x80\xAE" "fdp.exe\xE2\x81\xA6", "\\xE2\\x80\\xAEfdp.exe\\xE2\\x81\\xA6"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(display_text(c.bytes), c.shown) << c.what;
}

TEST(DisplayText, CutAfterWholeCharacters) {
  EXPECT_EQ(display_text("abcdef", 3), "abc...");
  EXPECT_EQ(display_text("abc", 3), "abc");
  EXPECT_EQ(display_text("\x1B\x1B\x1B\x1B", 2), "\\x1B\\x1B...") << "an escape counts as the one character it shows";
  EXPECT_EQ(display_text("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...") << "never inside a UTF-8 sequence";
  EXPECT_EQ(display_text("ab", 0), "...");
}

// Whatever the bytes, what is shown is one line of UTF-8 that holds no control
// character, and no backslash but those of escapes.
TEST(DisplayText, EveryByteGivesOneLineOfUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  all += all;  // and each byte after every other one, once at least
  const std::string shown = display_text(all);
  for (std::size_t i = 0; i < shown.size();) {
    const Character c = character_at(shown, i);
    ASSERT_FALSE(c.latin1) << "not UTF-8 at " << i;
    ASSERT_FALSE(is_control(c.code)) << "a control character at " << i;
    if (c.code == '\\') {
      ASSERT_LT(i + 1, shown.size());
      const char e = shown[i + 1];
      ASSERT_TRUE(e == '\\' || e == 'n' || e == 'r' || e == 't' || e == 'x') << "a lone backslash at " << i;
    }
    i += c.code == '\\' ? 2 : c.size;
  }
}

TEST(TextCharacters, UnitsOfAText) {
  struct Case {
    std::string bytes;
    char32_t code;
    std::size_t size;
    bool latin1;
  } cases[] = {
      {"A", 'A', 1, false},
      {"\xC3\xA9", 0xE9, 2, false},
      {"\xE2\x82\xAC", 0x20AC, 3, false},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, false},
      {"\xE9", 0xE9, 1, true},
      {"\xC3(", 0xC3, 1, true},            // a lead byte without its continuation
      {"\xE0\x80\x80", 0xE0, 1, true},     // overlong
      {"\xF4\x90\x80\x80", 0xF4, 1, true}, // beyond U+10FFFF
      {"\xBF", 0xBF, 1, true},             // a lone continuation byte
  };
  for (const Case& c : cases) {
    const Character got = character_at(c.bytes, 0);
    EXPECT_EQ(got.code, c.code) << c.bytes;
    EXPECT_EQ(got.size, c.size) << c.bytes;
    EXPECT_EQ(got.latin1, c.latin1) << c.bytes;
  }
  EXPECT_EQ(controls_as_blanks("a\r\nb\x1B\xC2\x85" "c\x85\xC3\xA9\xE9"), "a  b  c \xC3\xA9\xE9")
      << "each control, in whatever form, one blank; letters as they are";
}

}  // namespace
}  // namespace recio
