// Field editing and free-form reading, each against the C library routine
// that does the nearest job on the same values, and the compiled layout and
// the plain-line path against the runtime statements they stand in for.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "recio/compiled_layout.h"
#include "recio/field_edit.h"
#include "recio/freeform_read.h"
#include "recio/record_reader.h"
#include "recio/runtime.h"
#include "recio/shortest.h"
#include "recio/write.h"

namespace {

// A fixed seed gives each benchmark that calls this the same values. The exponent is drawn evenly
// from -5 to 5, so magnitudes spread over ten decades, 0.00001 to 100000, and the low bit of
// another draw picks the sign.
std::vector<float> ordinates() {
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> e(-5.0f, 5.0f);
  std::vector<float> v(16384);
  for (float& x : v) x = std::pow(10.0f, e(rng)) * ((rng() & 1) ? 1.0f : -1.0f);
  return v;
}

// A falling axis from 4000 down to about 400.655 (4000 - 0.2197 * 16383). Each value is computed
// from its index, so rounding does not build up along the axis, and each fits nine columns with
// three decimals.
std::vector<float> abscissae() {
  std::vector<float> v(16384);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = 4000.0f - 0.2197f * static_cast<float>(i);
  return v;
}

void BM_EditE14_7(benchmark::State& st) {
  auto v = ordinates();
  char out[16];
  for (auto _ : st) {
    for (float x : v) {
      // The span's 14 characters are the field's width, and 7 is the count of digits; the value is
      // edited in place.
      recio::edit_exponent(std::span<char>(out, 14), 7, x);
      benchmark::DoNotOptimize(out);
    }
  }
  // Items are single values, not passes over the vector, so the rates of the field benchmarks can
  // be compared directly.
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(v.size()));
}

// One digit before the point and six after it make seven significant digits, the same precision as
// E14.7. The buffer also has room for the terminating null that snprintf adds.
void BM_SnprintfE14_6(benchmark::State& st) {
  auto v = ordinates();
  char out[32];
  for (auto _ : st) {
    for (float x : v) {
      std::snprintf(out, sizeof out, "%14.6E", static_cast<double>(x));
      benchmark::DoNotOptimize(out);
    }
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(v.size()));
}

void BM_EditF9_3(benchmark::State& st) {
  auto v = abscissae();
  char out[16];
  for (auto _ : st) {
    for (float x : v) {
      recio::edit_fixed(std::span<char>(out, 9), 3, x);
      benchmark::DoNotOptimize(out);
    }
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(v.size()));
}

void BM_SnprintfF9_3(benchmark::State& st) {
  auto v = abscissae();
  char out[32];
  for (auto _ : st) {
    for (float x : v) {
      // Nine is a minimum width to printf, which would widen the field for a larger number. These
      // values need at most eight characters, as in 4000.000, so the output stays at nine.
      std::snprintf(out, sizeof out, "%9.3f", static_cast<double>(x));
      benchmark::DoNotOptimize(out);
    }
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(v.size()));
}

// Whole numbers, as counts and channel numbers are.
std::vector<float> counts() {
  std::mt19937 rng(2);
  std::vector<float> v(16384);
  for (float& x : v) x = static_cast<float>(rng() % 65536);
  return v;
}

// The values of a csv file: the ordinates, an axis's abscissae and counts
// (argument 0, 1, 2), each through the G0 editor and through the standard
// library's shortest round trip, which writes the same text.
std::vector<float> csv_values(const benchmark::State& st) {
  return st.range(0) == 0 ? ordinates() : st.range(0) == 1 ? abscissae() : counts();
}

void BM_EditShortest(benchmark::State& st) {
  auto v = csv_values(st);
  char out[recio::kShortestMaxLength];
  for (auto _ : st) {
    for (float x : v) benchmark::DoNotOptimize(recio::edit_shortest(out, x));
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(v.size()));
}

void BM_ToCharsShortest(benchmark::State& st) {
  auto v = csv_values(st);
  char out[32];
  for (auto _ : st) {
    for (float x : v) benchmark::DoNotOptimize(std::to_chars(out, out + sizeof out, x).ptr);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(v.size()));
}

// A whole XY record through the layout editor, as the XY writer makes each
// line (into an internal record, so that no file is involved).
void BM_LayoutXYRecord(benchmark::State& st) {
  auto x = abscissae();
  auto y = ordinates();
  static constexpr recio::Layout kLine("(1X,F9.3,2X,E14.7)");
  recio::Runtime rt{recio::Profile::classic()};
  char line[26];
  for (auto _ : st) {
    for (std::size_t i = 0; i < x.size(); ++i) {
      recio::write_internal(rt, line, kLine, {x[i], y[i]});
      benchmark::DoNotOptimize(line);
    }
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(x.size()));
}

// The same record through the compiled layout, as the XY writer now makes it.
void BM_CompiledXYRecord(benchmark::State& st) {
  auto x = abscissae();
  auto y = ordinates();
  // Used below as a template argument, so it has to be a constant expression. The two item kinds
  // there match the two floats given to edit.
  static constexpr recio::Layout kLine("(1X,F9.3,2X,E14.7)");
  using Record = recio::compiled::Record<kLine, recio::ItemKind::Real, recio::ItemKind::Real>;
  char line[Record::kLongest + 1];
  for (auto _ : st) {
    for (std::size_t i = 0; i < x.size(); ++i) {
      benchmark::DoNotOptimize(Record::edit(line, x[i], y[i]));
      // DoNotOptimize sees just the returned value here; the clobber makes the compiler treat the
      // characters stored in line as read, so the stores are kept.
      benchmark::ClobberMemory();
    }
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(x.size()));
}

// The compiled editors of the XY line's fields, beside the runtime ones above.
template <class Edit>
void edit_each(benchmark::State& st, const std::vector<float>& v, Edit edit) {
  char out[16];
  for (auto _ : st) {
    for (float x : v) {
      edit(out, x);
      benchmark::DoNotOptimize(out);
    }
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(v.size()));
}
void BM_CompiledE14_7(benchmark::State& st) { edit_each(st, ordinates(), recio::edit_exponent<14, 7>); }
void BM_CompiledF9_3(benchmark::State& st) {
  edit_each(st, abscissae(), static_cast<void (*)(char*, float)>(recio::edit_fixed<9, 3>));
}

// The text of a 16384-line XY file as the XY writer makes it.
std::string xy_text() {
  auto x = abscissae();
  auto y = ordinates();
  std::string s;
  char a[10], b[15];
  for (std::size_t i = 0; i < x.size(); ++i) {
    recio::edit_fixed(std::span<char>(a, 9), 3, x[i]);
    recio::edit_exponent(std::span<char>(b, 14), 7, y[i]);
    // Each line is 1 + 9 + 2 + 14 + 2 = 28 bytes, 458752 for the whole text. The lengths are given
    // to append because the fields carry no terminating null.
    s.append(" ").append(a, 9).append("  ").append(b, 14).append("\r\n");
  }
  return s;
}

// The file's bytes in 64 KiB windows, as the file buffer hands them out.
class MemorySource : public recio::ByteSource {
 public:
  // Keeps a reference and copies nothing, so the string must outlive the source.
  explicit MemorySource(const std::string& s) : s_(s) {}
  recio::Status fill(const char*& begin, const char*& end) override {
    if (pos_ >= s_.size()) return recio::kEndOfFile;
    std::size_t n = std::min<std::size_t>(64 * 1024, s_.size() - pos_);
    begin = s_.data() + pos_;
    end = begin + n;
    pos_ += n;
    return recio::kOk;
  }
  void rewind() { pos_ = 0; }

 private:
  const std::string& s_;
  std::size_t pos_ = 0;
};

void BM_FreeFormReadXY(benchmark::State& st) {
  std::string text = xy_text();
  std::vector<float> x(16384), y(16384);
  for (auto _ : st) {
    // A new source and reader for each pass start again at the first byte; making them is part of
    // the measured time.
    MemorySource src(text);
    recio::RecordReader r(&src);
    for (std::size_t i = 0; i < x.size(); ++i) {
      recio::Target items[] = {x[i], y[i]};
      (void)recio::FreeFormReader(r).run(items);
      r.end_record();
    }
    benchmark::DoNotOptimize(x.data());
  }
  // Each line yields two values, so a pass counts 32768 items.
  st.SetItemsProcessed(st.iterations() * 2 * 16384);
  st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(text.size()));
}

// The same lines through the plain-line path of the reader, as the XY
// readers take them.
void BM_PlainLinesXY(benchmark::State& st) {
  std::string text = xy_text();
  // Abscissa and ordinate alternate: line k, counted from 0, fills elements 2k and 2k + 1.
  std::vector<float> v(2 * 16384);
  for (auto _ : st) {
    MemorySource src(text);
    recio::RecordReader r(&src);
    std::size_t lines = 0;
    while (lines < 16384) {
      // Offers the part of v not yet filled, two values a line. After 2340 lines, for example, the
      // span begins at element 4680.
      const std::int32_t n = recio::take_plain_lines(
          r, {2, std::span<float>(v).subspan(2 * lines), {}, recio::Rounding::Extended});
      // A positive n is a count of lines already stored, and the plain path is tried again after
      // them. Otherwise one line goes through the free-form reader below, so each turn of the loop
      // advances by at least one line.
      if (n > 0) {
        lines += static_cast<std::size_t>(n);
        continue;
      }
      recio::Target items[] = {v[2 * lines], v[2 * lines + 1]};  // a line the plain path leaves
      (void)recio::FreeFormReader(r).run(items);
      r.end_record();
      ++lines;
    }
    benchmark::DoNotOptimize(v.data());
  }
  st.SetItemsProcessed(st.iterations() * 2 * 16384);
  st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(text.size()));
}

// strtof skips leading white space, line ends included, so the text is read as one run of numbers
// with no step from record to record.
void BM_StrtofXY(benchmark::State& st) {
  std::string text = xy_text();
  std::vector<float> x(16384), y(16384);
  for (auto _ : st) {
    const char* p = text.c_str();
    char* end = nullptr;
    for (std::size_t i = 0; i < x.size(); ++i) {
      x[i] = std::strtof(p, &end);
      // Using end as both start and result is sound: its old value is passed before strtof stores
      // the new one.
      y[i] = std::strtof(end, &end);
      p = end;
    }
    benchmark::DoNotOptimize(x.data());
  }
  st.SetItemsProcessed(st.iterations() * 2 * 16384);
  st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_EditE14_7);
BENCHMARK(BM_CompiledE14_7);
BENCHMARK(BM_SnprintfE14_6);
BENCHMARK(BM_EditF9_3);
BENCHMARK(BM_CompiledF9_3);
BENCHMARK(BM_SnprintfF9_3);
BENCHMARK(BM_EditShortest)->ArgName("values")->DenseRange(0, 2);
BENCHMARK(BM_ToCharsShortest)->ArgName("values")->DenseRange(0, 2);
BENCHMARK(BM_LayoutXYRecord);
BENCHMARK(BM_CompiledXYRecord);
BENCHMARK(BM_FreeFormReadXY);
BENCHMARK(BM_PlainLinesXY);
BENCHMARK(BM_StrtofXY);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
