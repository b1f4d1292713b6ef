// The records of one block as the reader has met them so far: each value as
// the file writes it (comment cut off, lines of a value joined with a
// blank) and the line it began on. A block's values are its own; within an
// NTUPLES page, the page's records stand before the block's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "jcamp/labels.h"
#include "spectrum/records.h"

namespace jcamp {

class Values {
 public:
  void set(Label l, std::string_view v, std::int64_t line) {
    Entry& e = at(l);
    e.text.assign(v);
    e.line = line;
    e.given = true;
  }
  // A value goes on over its lines up to kMaxValue characters; what a file
  // writes beyond that (no record of a header is so long) is not kept.
  static constexpr std::size_t kMaxValue = 1 << 16;
  void append(Label l, std::string_view more) {
    Entry& e = at(l);
    if (e.text.size() + more.size() >= kMaxValue) return;
    if (!e.text.empty() && !more.empty()) e.text += ' ';
    e.text.append(more);
  }
  bool given(Label l) const { return at(l).given; }
  std::string_view text(Label l) const { return at(l).text; }
  std::int64_t line(Label l) const { return at(l).line; }
  void clear() { entries_ = {}; }

 private:
  struct Entry {
    std::string text;
    std::int64_t line = 0;
    bool given = false;
  };
  Entry& at(Label l) { return entries_[static_cast<std::size_t>(l)]; }
  const Entry& at(Label l) const { return entries_[static_cast<std::size_t>(l)]; }
  std::array<Entry, static_cast<std::size_t>(Label::kCount)> entries_{};
};

// Records in file order, a label given again replacing the value of its
// first, found through an index so that a file of many records is read in
// time that grows with their number.
class RecordList {
 public:
  // Where the record is now: at the end, or in the place of its label.
  std::size_t set(spectrum::Record r) {
    const auto [at, added] = index_.try_emplace(spectrum::label_key(r.label), records_.size());
    if (added) {
      records_.push_back(std::move(r));
    } else {
      records_[at->second].value = std::move(r.value);
    }
    return at->second;
  }
  spectrum::Record& at(std::size_t i) { return records_[i]; }
  const spectrum::Records& records() const { return records_; }
  void clear() {
    records_.clear();
    index_.clear();
  }

 private:
  spectrum::Records records_;
  std::unordered_map<std::string, std::size_t> index_;
};

struct Block {
  Values header;          // records outside NTUPLES pages
  Values page;            // records of the current page
  bool in_page = false;
  bool two_d = false;     // the block holds 2-D data: none of its tables is a 1-D spectrum
  // The first DATA TYPE or NTUPLES that says nD, which the variables decide
  // at the first table: its line and text.
  std::int64_t nd_line = 0;
  std::string nd_text;
  // The records a writer carries over (labels::computed says which are
  // not), in file order: the block's, and its current page's.
  RecordList records, page_records;
  // The line of the TITLE or the table that the block's ##END= is still to
  // close (0 when nothing is open): a file that ends first is cut.
  std::int64_t open_since = 0;

  // The value a table of the block sees: its page's, else the block's.
  const Values& of(Label l) const { return in_page && page.given(l) ? page : header; }
  bool given(Label l) const { return of(l).given(l); }
  std::string_view text(Label l) const { return of(l).text(l); }
  std::int64_t line(Label l) const { return of(l).line(l); }
};

// The items of a comma-separated NTUPLES list, each without its blanks.
std::vector<std::string_view> list_items(std::string_view list);

}  // namespace jcamp
