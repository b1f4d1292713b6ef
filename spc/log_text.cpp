/*
 * Converts between log block text and description records. Reading cuts the text into lines,
 * parses them all, then lets each record either complete a header text already in the description
 * or join its record list, so the header fields must be filled before the call. Writing goes the
 * other way.
 */
#include "spc/log_text.h"

#include "recio/text_characters.h"

namespace spc {

void read_log_text(std::string_view text, spectrum::Description& d) {
  text = text.substr(0, text.find('\0'));
  spectrum::Records records;
  for (std::size_t b = 0; b < text.size();) {
    const std::size_t e = std::min(text.find_first_of("\r\n", b), text.size());
    spectrum::Record r;
    if (spectrum::record_of_log_line(text.substr(b, e - b), r)) records.push_back(std::move(r));
    b = e + 1;
  }
  // A record must be strictly longer than the field it extends, so a second copy of the same full
  // text stays an ordinary record.
  for (spectrum::Record& r : records) {
    bool taken = false;
    for (const HeaderText& h : kHeaderTexts) {
      std::string& field = d.*h.field;
      if (!taken && spectrum::same_label(r.label, h.label) && !field.empty() && field.size() < r.value.size() &&
          r.value.starts_with(field)) {
        field = r.value;
        taken = true;
      }
    }
    if (!taken) d.records.push_back(std::move(r));
  }
}

std::string log_text_of(const spectrum::Records& records) {
  std::string text;
  for (const spectrum::Record& r : records) text += recio::controls_as_blanks(spectrum::log_line_of(r)) + "\r\n";
  return text + '\0';
}

std::string_view cut_to(std::string_view text, std::size_t size) {
  std::size_t end = 0;
  // Whole characters are stepped over, so a two-byte character at offset 8 is dropped when size is
  // 9.
  while (end < text.size()) {
    const std::size_t next = end + recio::character_at(text, end).size;
    if (next > size) break;
    end = next;
  }
  return text.substr(0, end);
}

}  // namespace spc
