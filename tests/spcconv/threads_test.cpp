// Many conversions on several threads at once, each thread in a rounding
// mode of its own, give what one thread gives: the calls share nothing and
// set the floating-point environment they need.
#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "spcconv/spcconv.h"
#include "tests/support/conversion.h"
#include "tests/support/folder.h"

namespace spcconv_test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> inputs() {
  std::vector<std::string> files;
  std::vector<fs::path> folders = {fs::path(SPCCONV_SOURCE_DIR) / "examples"};
  if (const std::string dir = realdata_dir(); !dir.empty()) folders.insert(folders.end(), {dir, fs::path(dir) / "jcamp"});
  for (const fs::path& folder : folders)
    for (const auto& e : fs::directory_iterator(folder))
      if (spcconv::format_of_path(e.path().string()) && spcconv::facts(*spcconv::format_of_path(e.path().string())).reads)
        files.push_back(e.path().string());
  return files;
}

// Everything a conversion of the file gives, as one text: each spectrum as
// csv and the new SPC file of all of them, written to bytes and to a file,
// read back from bytes, and the --info lines; or the failure.
std::string convert(const std::string& path, const std::string& scratch) {
  std::string all;
  try {
    const spcconv::Reading r = spcconv::read(path, {}, spcconv::Which::all());
    for (const spcconv::Spectrum& s : r.spectra) all += spcconv::write(spcconv::Format::Csv, std::span(&s, 1)).bytes;
    const spcconv::Written spc = spcconv::write(spcconv::Format::Spc, r.spectra);
    (void)spcconv::write(scratch, spcconv::Format::Spc, r.spectra);
    all += spc.bytes + slurp(scratch);
    const spcconv::Reading back = spcconv::read(spcconv::Source::bytes(spc.bytes, "back.spc"), {}, spcconv::Which::all());
    for (const spcconv::Spectrum& s : back.spectra) all += spcconv::write(spcconv::Format::Csv, std::span(&s, 1)).bytes;
    for (const auto& [key, value] : spcconv::info(path)) all += key + ": " + value + "\n";
  } catch (const spcconv::Error& e) {
    all += e.what();
  }
  return all;
}

TEST(Threads, ManyConversionsAtOnceGiveWhatOneThreadGives) {
  const std::vector<std::string> files = inputs();
  Folder dir;
  std::vector<std::string> want;
  for (const std::string& f : files) want.push_back(convert(f, dir.file("one.spc")));
  constexpr int kThreads = 8, kRounds = 3;
  constexpr int kModes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  std::atomic<int> wrong{0}, done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      const int mode = kModes[t % 4];
      std::fesetround(mode);  // the thread's own environment: each call sets the one it needs
      const std::string scratch = dir.file("thread-" + std::to_string(t) + ".spc");
      for (int round = 0; round < kRounds; ++round)
        for (std::size_t i = 0; i < files.size(); ++i) {
          const std::size_t k = (i + static_cast<std::size_t>(t)) % files.size();  // each thread in its own order
          if (convert(files[k], scratch) != want[k]) ++wrong;
          ++done;
        }
      if (std::fegetround() != mode) ++wrong;
    });
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(done.load(), kThreads * kRounds * static_cast<int>(files.size()));
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace spcconv_test
