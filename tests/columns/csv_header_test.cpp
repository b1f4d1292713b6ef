// The csv header: two quoted titles that read back as the writer wrote them
// (control characters as blanks), with the apostrophe that keeps a
// spreadsheet from taking a title for a formula taken away; any other line
// is no header of the writer's.
#include <gtest/gtest.h>

#include <string>

#include "columns/csv_format.h"

namespace columns {
namespace {

TEST(CsvHeader, TitlesReadBackAsWritten) {
  struct Case {
    std::string x, y;        // the titles written
    std::string header;      // the line
    std::string x_back, y_back;
  } cases[] = {
      {"wavenumber (cm-1)", "1/CM", "\"wavenumber (cm-1)\",\"1/CM\"", "wavenumber (cm-1)", "1/CM"},
      {"a,b", "say \"hi\"", "\"a,b\",\"say \"\"hi\"\"\"", "a,b", "say \"hi\""},
      {"a\r\nb", "\x1B]0;t\a\xC2\x85", "\"a  b\",\" ]0;t  \"", "a  b", " ]0;t  "},
      {"=1", "+1", "\"'=1\",\"'+1\"", "=1", "+1"},
      {"-1", "@A1", "\"'-1\",\"'@A1\"", "-1", "@A1"},
      {"\t=1", "\r+1", "\" =1\",\" +1\"", " =1", " +1"},
      {"'=1", "'", "\"''=1\",\"'\"", "'=1", "'"},
      {"'''-x", "'a", "\"''''-x\",\"'a\"", "'''-x", "'a"},
      {"", "caf\xE9", "\"\",\"caf\xE9\"", "", "caf\xE9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(csv_header(c.x, c.y), c.header);
    const auto titles = titles_of_header(c.header);
    ASSERT_TRUE(titles) << c.header;
    EXPECT_EQ(titles->first, c.x_back) << c.header;
    EXPECT_EQ(titles->second, c.y_back) << c.header;
  }
}

TEST(CsvHeader, OtherLinesAreNoHeader) {
  for (const char* line : {"1600,0.125", "x,y,z", "X,Y", "\"a\"", "\"a\",\"b\",", "\"a\",\"b\" ", "\"a\";\"b\"",
                           "\"a\",b", "\"a,\"b\"", "\"a\",\"b", "wavenumber,absorbance", ""})
    EXPECT_FALSE(titles_of_header(line)) << line;
  EXPECT_EQ(titles_of_header("x,y"), (std::pair<std::string, std::string>{})) << "the header of no units";
  EXPECT_EQ(titles_of_header("\xEF\xBB\xBF\"a\",\"b\""), (std::pair<std::string, std::string>{"a", "b"}))
      << "after a byte-order mark";
}

}  // namespace
}  // namespace columns
