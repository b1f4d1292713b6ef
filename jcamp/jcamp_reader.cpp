#include "jcamp/jcamp_reader.h"

#include <optional>
#include <string>
#include <utility>

#include "jcamp/block.h"
#include "jcamp/labels.h"
#include "jcamp/line_source.h"
#include "jcamp/tables.h"
#include "recio/file_statements.h"

namespace jcamp {
namespace {

// Deeper than any LINK file nests: a TITLE beyond it starts a block in the
// place of the innermost one, so that no input makes the stack grow without end.
constexpr std::size_t kMaxDepth = 64;
// The beginning of a line that a refusal shows.
constexpr std::size_t kShownText = 160;

// Whether a value opens with ND, or with a number other than 1 and a D, as a word of its own: "2D
// NMR" and "nD-NMR" do, "1D NMR" and "3DX" do not.
bool says_2d(std::string_view value) {
  const std::string u = upper(trimmed(value));
  std::size_t i = 0;
  if (u.size() >= 2 && u[0] == 'N' && u[1] == 'D') {
    i = 2;
  } else {
    while (i < u.size() && u[i] >= '0' && u[i] <= '9') ++i;
    if (i == 0 || i >= u.size() || u[i] != 'D' || u.substr(0, i) == "1") return false;
    ++i;
  }
  return i == u.size() || u[i] == ' ' || u[i] == '\t' || u[i] == '-' || u[i] == '_';
}

class Reader {
 public:
  Reader(recio::Runtime& rt, int unit, std::string_view name, spectrum::Selection which,
         std::vector<spectrum::Spectrum>& out)
      : refusal_{rt, name}, lines_(rt, unit, name), which_(which), profile_(rt.profile()), out_(out) {}

  std::int32_t run() {
    std::string_view line;
    while (lines_.next(line)) {
      last_text_.assign(line.substr(0, kShownText));
      const std::string_view body = without_comment(line);
      LabelLine ll;
      if (split_label_line(body, ll)) {
        end_table();
        record(ll, lines_.line_number(), line);
      } else if (table_) {
        table_->line(body, lines_.line_number(), line);
      } else if (in_table_) {
        // A table that is not taken: its lines are passed over.
      } else if (!stack_.empty()) {
        if (continued_ != Label::Other) values().append(continued_, trimmed(body));
        if (continued_record_) append_to_record(*continued_record_, trimmed(body));
      }
    }
    end_table();
    for (const Block& b : stack_)
      if (b.open_since)
        refusal_.fail("the file ends before the ##END= of the block begun at line " + std::to_string(b.open_since) +
                          ": it is cut",
                      lines_.line_number(), last_text_);
    if (count_ == 0) {
      if (two_d_line_) refusal_.fail("2-D data, which is no 1-D spectrum", two_d_line_, two_d_text_);
      // nD words and no table whose variables could tell otherwise.
      if (nd_line_) refusal_.fail("2-D data, which is no 1-D spectrum", nd_line_, nd_text_);
      refusal_.fail("no 1-D spectrum in the file");
    }
    if (!which_.all() && which_.index > count_)
      refusal_.fail("holds " + std::to_string(count_) + (count_ == 1 ? " spectrum" : " spectra") +
                    ": there is no spectrum " + std::to_string(which_.index));
    return count_;
  }

 private:
  Block& block() { return stack_.back(); }
  Values& values() { return block().in_page ? block().page : block().header; }

  void record(const LabelLine& ll, std::int64_t number, std::string_view raw) {
    continued_ = Label::Other;
    continued_record_.reset();
    if (ll.label == Label::Title) {
      if (stack_.size() == kMaxDepth) stack_.pop_back();
      stack_.emplace_back().open_since = number;
      last_closed_.reset();
    } else if (ll.label == Label::End) {
      if (!stack_.empty()) {
        last_closed_ = std::move(stack_.back());
        last_closed_->open_since = 0;
        stack_.pop_back();
      }
      return;
    } else if (stack_.empty()) {
      // Records after an END without a TITLE belong to the block closed
      // last; records before any TITLE make a block of their own.
      if (last_closed_) {
        stack_.push_back(std::move(*last_closed_));
        last_closed_.reset();
      } else {
        stack_.emplace_back();
      }
    }
    Block& b = block();
    switch (ll.label) {
      case Label::Page:
        b.in_page = true;
        b.page.clear();
        b.page_records.clear();
        break;
      case Label::EndNTuples:
        b.in_page = false;
        b.page.clear();
        b.page_records.clear();
        return;
      case Label::DataType:
      case Label::NTuples:
        if (says_2d(ll.value) && b.nd_line == 0) {
          b.nd_line = number;
          b.nd_text = std::string(raw);
          if (nd_line_ == 0) {
            nd_line_ = number;
            nd_text_ = b.nd_text;
          }
        }
        break;
      default: break;
    }
    if (!ll.name.empty() && !computed(ll.name)) {
      continued_record_ = (b.in_page ? b.page_records : b.records).set({std::string(ll.name), std::string(trimmed(ll.value))});
    }
    if (ll.label == Label::Other) return;
    if (is_table(ll.label)) return begin_table(ll, number, raw);
    values().set(ll.label, trimmed(ll.value), number);
    continued_ = ll.label;
  }

  // A line that goes on with the value of the record before.
  void append_to_record(std::size_t at, std::string_view more) {
    spectrum::Record& r = (block().in_page ? block().page_records : block().records).at(at);
    if (more.empty() || r.value.size() + more.size() >= Values::kMaxValue) return;
    if (!r.value.empty()) r.value += ' ';
    r.value.append(more);
  }

  void mark_2d(Block& b, std::int64_t number, std::string_view raw) {
    // The mark holds for the rest of the block. Only the first such line of the file is kept, for
    // the refusal when no 1-D table turns up.
    b.two_d = true;
    if (two_d_line_ == 0) {
      two_d_line_ = number;
      two_d_text_ = std::string(raw);
    }
  }

  void begin_table(const LabelLine& ll, std::int64_t number, std::string_view raw) {
    Block& b = block();
    in_table_ = true;
    if (!b.open_since) b.open_since = number;  // a table after an END: the block's END is to come again
    const TableForm form = table_form(ll.value);
    // A block that says nD is 2-D unless its variables hold one independent
    // one, the table's abscissa: a 1-D NMR spectrum written with nD words.
    if (!b.two_d && b.nd_line != 0 && !one_independent_variable(b, form)) mark_2d(b, b.nd_line, b.nd_text);
    if (!b.two_d && grid_row(b, form)) mark_2d(b, number, raw);
    if (b.two_d || form.kind == TableForm::Unknown) return;
    ++count_;
    if (!which_.takes(count_)) return;
    TableSetup setup = table_setup(b, form, number, raw, refusal_);
    if (std::string part = complex_part(b, form); !part.empty()) notes_.push_back(part);
    // A PEAK TABLE, a DATA TABLE of PEAKS and a mass spectrum hold peaks, not a curve.
    setup.description.peaks = ll.label == Label::PeakTable || squeezed_upper(ll.value).ends_with(",PEAKS") ||
                              spectrum::mass_spectrum(setup.description);
    table_.emplace(std::move(setup), profile_, held_, refusal_);
  }

  void end_table() {
    in_table_ = false;
    if (!table_) return;
    out_.push_back(table_->finish());
    held_ += out_.back().NPTS;
    table_.reset();
    spectrum::Spectrum& s = out_.back();
    s.notes.insert(s.notes.begin(), notes_.begin(), notes_.end());
    notes_.clear();
  }

  Refusal refusal_;
  LineSource lines_;
  spectrum::Selection which_;
  recio::Profile profile_;
  std::vector<spectrum::Spectrum>& out_;

  std::vector<Block> stack_;
  std::optional<Block> last_closed_;
  Label continued_ = Label::Other;  // the record that a line without ## goes on with
  std::optional<std::size_t> continued_record_;  // ... and the record carried over it goes on with
  std::vector<std::string> notes_;  // for the table being read
  bool in_table_ = false;
  std::optional<TableReader> table_;
  std::int32_t count_ = 0;
  std::int64_t held_ = 0;  // the points of the spectra taken so far
  std::int64_t two_d_line_ = 0;
  std::string two_d_text_;
  std::int64_t nd_line_ = 0;  // the first record that says nD
  std::string nd_text_;
  std::string last_text_;  // the beginning of the line read last, for a cut file's refusal
};

}  // namespace

std::int32_t read_jcamp(recio::Runtime& rt, int unit, const recio::Endpoint& file, spectrum::Selection which,
                        std::vector<spectrum::Spectrum>& out) {
  // A text file: its lines end where its data does (LineSource).
  recio::open(rt, unit, file, {.status = recio::OpenStatus::Old, .form = recio::Form::Text, .use = recio::Use::Read});
  // A refusal leaves the unit to whoever catches it, as every failure does.
  const std::int32_t count = Reader(rt, unit, file.name(), which, out).run();
  recio::close(rt, unit);
  return count;
}

}  // namespace jcamp
