// The one table of unit names: every name a writer puts reads back as its
// code, and words are stated as a code, a label, or both.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "spectrum/units.h"

namespace spcconv_test {
namespace {

using spectrum::Description;

struct Axis {
  const char* name;
  std::string_view (*unit_name)(std::uint8_t);
  std::string_view (*short_name)(std::uint8_t);
  std::string_view (*jcamp)(std::uint8_t);
  std::optional<std::uint8_t> (*code)(std::string_view);
  void (*state)(Description&, std::string_view);
  std::optional<std::uint8_t> Description::*code_of;
  std::string Description::*label_of;
  std::string (*title)(const Description&);
};

const Axis kAxes[] = {
    {"x", spectrum::x_unit_name, spectrum::x_unit_short_name, spectrum::x_unit_jcamp_words, spectrum::x_unit_code,
     spectrum::state_x_unit, &Description::x_code, &Description::x_label, spectrum::x_axis_title},
    {"y", spectrum::y_unit_name, spectrum::y_unit_short_name, spectrum::y_unit_jcamp_words, spectrum::y_unit_code,
     spectrum::state_y_unit, &Description::y_code, &Description::y_label, spectrum::y_axis_title},
};

// Every code with a name has a short name and JCAMP-DX words, and each of the
// three reads back as that code, but the JCAMP-DX words of a Raman shift,
// 1/CM, which are the wavenumbers' (the DATA TYPE tells them apart).
TEST(Units, EveryNameReadsBackAsItsCode) {
  for (const Axis& a : kAxes) {
    int named = 0;
    std::map<std::string, int> short_names;
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<std::uint8_t>(c);
      SCOPED_TRACE(std::string(a.name) + " code " + std::to_string(c));
      if (a.unit_name(code).empty()) {
        EXPECT_TRUE(a.short_name(code).empty());
        continue;
      }
      ++named;
      ASSERT_FALSE(a.short_name(code).empty());
      ASSERT_FALSE(a.jcamp(code).empty());
      EXPECT_TRUE(short_names.emplace(std::string(a.short_name(code)), c).second) << "a short name used twice";
      EXPECT_EQ(a.code(a.unit_name(code)), code);
      EXPECT_EQ(a.code(a.short_name(code)), code);
      const bool raman = std::string(a.name) == "x" && c == 13;
      EXPECT_EQ(a.code(a.jcamp(code)), raman ? 1 : code);
      // A csv header names a unit as its axis title: read back, it is the code alone.
      Description d;
      d.*a.code_of = code;
      Description back;
      a.state(back, a.title(d));
      EXPECT_EQ(back.*a.code_of, code);
      EXPECT_EQ(back.*a.label_of, "");
    }
    EXPECT_EQ(named, std::string(a.name) == "x" ? 31 : 28);
  }
}

TEST(Units, WordsAreStatedAsACodeALabelOrBoth) {
  struct Case {
    bool x;
    const char* words;
    std::optional<std::uint8_t> code;
    const char* label;
  };
  const Case cases[] = {
      {true, "cm-1", 1, ""},                         // a short name: the code alone
      {true, "NM", 3, ""},                           // in any case
      {true, " nanometres ", 3, ""},                 // a name, blanks around it
      {true, "wavenumber (cm-1)", 1, ""},            // as a csv header writes it
      {true, "1/CM", 1, "1/CM"},                     // JCAMP-DX words: kept beside their code
      {true, "Wavenumbers", 1, "Wavenumbers"},       // another spelling
      {true, "Arbitrary Units", 0, "Arbitrary Units"},
      {true, "Raman shift", 13, "Raman shift"},
      {true, "furlongs", std::nullopt, "furlongs"},  // words of no code: a label alone
      {true, "absorbance", std::nullopt, "absorbance"},  // a y unit on the x axis
      {false, "absorbance", 2, ""},
      {false, "transmittance", 128, ""},
      {false, "TRANSMISSION", 128, ""},              // the name, in capitals
      {false, "%", 11, "%"},
      {false, "relative abundance", 13, "relative abundance"},
      {false, "Abundance", std::nullopt, "Abundance"},
      {false, "cm-1", std::nullopt, "cm-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    Description d;
    d.x_code = d.y_code = 99;
    d.x_label = d.y_label = "before";
    (c.x ? spectrum::state_x_unit : spectrum::state_y_unit)(d, c.words);
    EXPECT_EQ(c.x ? d.x_code : d.y_code, c.code);
    EXPECT_EQ(c.x ? d.x_label : d.y_label, c.label);
    EXPECT_EQ(c.x ? d.y_code : d.x_code, 99) << "the other axis is left as it was";
  }
  // Words that are the label already: stated from themselves.
  Description d;
  d.x_label = "wavenumber (cm-1)";
  spectrum::state_x_unit(d, d.x_label);
  EXPECT_EQ(d.x_code, 1);
  EXPECT_EQ(d.x_label, "");
}

TEST(Units, ATitleIsTheLabelTheCodesNameOrArbitrary) {
  Description d;
  EXPECT_EQ(spectrum::x_axis_title(d), "arbitrary");
  EXPECT_EQ(spectrum::y_axis_title(d), "arbitrary");
  d.x_code = 3;
  d.y_code = 200;  // a code of no unit
  EXPECT_EQ(spectrum::x_axis_title(d), "nanometres");
  EXPECT_EQ(spectrum::y_axis_title(d), "arbitrary");
  d.x_label = "NM";
  EXPECT_EQ(spectrum::x_axis_title(d), "NM");
}

}  // namespace
}  // namespace spcconv_test
