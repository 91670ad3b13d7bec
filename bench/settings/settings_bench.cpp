// settings_bench: the start-up reads and the exit save of the settings file
// against a plain read and a plain atomic write of the same file.
//
// On a generated settings file with 254 named library entries, five TAB
// sections and LAYOUT, measures
//   (a) the start-up reads of the five watermark pages, in one group: each page
//       runs ReadLibrary and reads its TAB section (ONLYPAGECHECK, LIST, the
//       seven values). As in the program, the file was parsed just before by
//       the Layout page's read of LAYOUT (outside the timing); nothing derived
//       from it is cached -- one disk check, no parse;
//   (a cold) the same with the cache dropped first, so that the file is read
//       and parsed inside the measurement (for information);
//   (b) the exit save in one group: LAYOUT (12 keys), TAB2 ... TAB5,
//       WriteLibrary with the new-entry values for all 254 entries, TAB1 --
//       one atomic file write (one LAYOUT value alternates so that every
//       iteration really has something to write);
//   (c) floor: one plain read of the whole file and one pass that splits it
//       into lines;
//   (d) floor: one plain write of the same bytes the way the store writes
//       (temporary file in the same folder, fsync, rename, fsync of the folder).
// and prints (a)/(c) and (b)/(d) (target: both at most 3), on wall time.
//
// The file lives in a fresh folder under $VARNEL_BENCH_DIR, else $TMPDIR,
// else /tmp; fsync costs depend on that file system.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "settings/file_io.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace {

std::string g_folder;
std::string g_path;        // the settings file the store works on
std::string g_floor_path;  // the file floor (d) replaces

std::string Name(int i) {
  // "워터마크 <i>" in code page 949, 9 to 12 bytes like a typed name.
  return std::string("\xBF\xF6\xC5\xCD\xB8\xB6\xC5\xA9 ") + std::to_string(i);
}

std::string GenerateFile() {
  std::string f;
  auto line = [&f](const std::string& s) { f += s + "\r\n"; };
  line("[LAYOUT]");
  for (const char* k :
       {"PAGECOUNT=2", "SOURCEPAPER=2", "BORDER=1", "LINE=0", "BINDCHK=1", "BINDSIZE=14",
        "BINDDIR=0", "WM1CHK=1", "WM2CHK=1", "WM3CHK=0", "WM4CHK=1", "WM5CHK=0"}) {
    line(k);
  }
  for (int i = 1; i <= settings::kLibraryCapacity; ++i) {
    line("");
    line("[WM" + std::to_string(i) + "]");
    line("MSG=" + Name(i));
    line("ANGLE=" + std::to_string(i % 181 - 90));
    line("XRELPOS=" + std::to_string(i % 301 - 150));
    line("YRELPOS=" + std::to_string(150 - i % 301));
    line("FONT=" + std::to_string(i % 66));
    line("FNTSZ=" + std::to_string(1 + i % 600));
    line("FNTSHD=" + std::to_string(10 * (i % 11)));
    line("OUTLINE=" + std::to_string(i % 2));
  }
  for (int k = 1; k <= settings::kTabCount; ++k) {
    line("");
    line("[TAB" + std::to_string(k) + "]");
    line("ONLYPAGECHECK=" + std::to_string(k % 2));
    line("LIST=" + std::to_string(k * 40));
    line("MSG=" + Name(k * 40));
    for (const char* v : {"ANGLE=-45", "XRELPOS=-150", "YRELPOS=20", "FONT=12", "FNTSZ=120",
                          "FNTSHD=40", "OUTLINE=1"}) {
      line(v);
    }
  }
  return f;
}

void Setup() {
  std::string base = "/tmp";
  if (const char* t = std::getenv("TMPDIR"); t && *t) base = t;
  if (const char* d = std::getenv("VARNEL_BENCH_DIR"); d && *d) base = d;
  std::string tmpl = base + "/settings_bench.XXXXXX";
  if (!::mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  g_folder = tmpl;
  g_path = g_folder + "/varini";
  g_floor_path = g_folder + "/floor.ini";
  if (!settings::detail::ReplaceFileAtomically(g_path, GenerateFile(), nullptr)) {
    std::fprintf(stderr, "cannot write %s\n", g_path.c_str());
    std::exit(1);
  }
}

std::size_t FileSize(const std::string& p) {
  std::error_code ec;
  return static_cast<std::size_t>(std::filesystem::file_size(p, ec));
}

// (a)
void StartupReads() {
  settings::ProfileGroup group(g_path);
  for (int k = 1; k <= settings::kTabCount; ++k) {
    std::vector<settings::WatermarkSettings> library = settings::ReadLibrary(g_path);
    settings::TabSettings tab = settings::ReadTabSettings(g_path, k);
    benchmark::DoNotOptimize(library.data());
    benchmark::DoNotOptimize(tab);
  }
}

void BM_a_StartupReads(benchmark::State& state) {
  std::uint64_t checks = 0, loads = 0;
  for (auto _ : state) {
    // As in the program: the Layout page has read LAYOUT, so the file is parsed
    // and cached, but nothing derived from it (the library) is. Only the
    // page reads are timed (manual time: PauseTiming costs microseconds).
    settings::DropProfileCache();
    benchmark::DoNotOptimize(settings::ReadLayoutSettings(g_path));
    const auto before = settings::GetProfileStats();
    const auto t0 = std::chrono::steady_clock::now();
    StartupReads();
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    const auto after = settings::GetProfileStats();
    checks += after.disk_checks - before.disk_checks;
    loads += after.loads - before.loads;
  }
  state.counters["disk_checks/iter"] =
      benchmark::Counter(static_cast<double>(checks), benchmark::Counter::kAvgIterations);
  state.counters["loads/iter"] =
      benchmark::Counter(static_cast<double>(loads), benchmark::Counter::kAvgIterations);
}

void BM_a_cold_StartupReads(benchmark::State& state) {
  for (auto _ : state) {
    settings::DropProfileCache();
    StartupReads();
  }
}

// (b)
void ExitSave(int alternate) {
  settings::ProfileGroup group(g_path);
  settings::LayoutSettings layout;
  layout.PAGECOUNT = alternate;
  layout.SOURCEPAPER = 2;
  layout.BORDER = 1;
  layout.BINDCHK = 1;
  layout.BINDSIZE = 14;
  layout.WMCHK = {1, 1, 0, 1, 0};
  settings::WriteLayoutSettings(g_path, layout);
  auto tab = [](int k) {
    settings::TabSettings t;
    t.ONLYPAGECHECK = k % 2;
    t.LIST = k * 40;
    t.entry.MSG = Name(k * 40);
    t.entry.values.angle = -45;
    t.entry.values.x = -150;
    t.entry.values.y = 20;
    t.entry.values.font = 12;
    t.entry.values.size = 120;
    t.entry.values.shade = 40;
    t.entry.values.outline = 1;
    return t;
  };
  for (int k = 2; k <= 5; ++k) settings::WriteTabSettings(g_path, k, tab(k));
  std::vector<settings::WatermarkSettings> library;
  library.reserve(settings::kLibraryCapacity);
  for (int i = 1; i <= settings::kLibraryCapacity; ++i) {
    library.push_back(settings::NewLibraryEntry(Name(i)));
  }
  settings::WriteLibrary(g_path, library);
  settings::WriteTabSettings(g_path, 1, tab(1));
}

void BM_b_ExitSave(benchmark::State& state) {
  int alternate = 0;
  const auto before = settings::GetProfileStats();
  for (auto _ : state) ExitSave(alternate ^= 1);
  const auto after = settings::GetProfileStats();
  state.counters["file_writes/iter"] = benchmark::Counter(
      static_cast<double>(after.writes - before.writes), benchmark::Counter::kAvgIterations);
  state.counters["failed_writes"] = static_cast<double>(after.failed_writes - before.failed_writes);
  state.counters["bytes"] = static_cast<double>(FileSize(g_path));
}

// (c)
void BM_c_FloorReadSplit(benchmark::State& state) {
  for (auto _ : state) {
    std::string bytes;
    int fd = ::open(g_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      state.SkipWithError("open");
      break;
    }
    off_t size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    bytes.resize(static_cast<std::size_t>(size));
    ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    std::vector<std::string_view> lines;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
      const char* nl =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      const char* stop = nl ? nl : end;
      lines.emplace_back(p, static_cast<std::size_t>(stop - p));
      p = nl ? nl + 1 : end;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["bytes"] = static_cast<double>(FileSize(g_path));
}

// (d)
void BM_d_FloorAtomicWrite(benchmark::State& state) {
  std::string bytes;
  {
    int fd = ::open(g_path.c_str(), O_RDONLY | O_CLOEXEC);
    char buf[65536];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;)
      bytes.append(buf, static_cast<std::size_t>(n));
    if (fd >= 0) ::close(fd);
  }
  for (auto _ : state) {
    if (!settings::detail::ReplaceFileAtomically(g_floor_path, bytes, nullptr)) {
      state.SkipWithError("write");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// Collects wall time per iteration of each benchmark while printing as usual.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0) {
        seconds_[r.run_name.function_name] =
            r.real_accumulated_time / static_cast<double>(r.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Get(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

BENCHMARK(BM_a_StartupReads)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_a_cold_StartupReads)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_b_ExitSave)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_c_FloorReadSplit)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_d_FloorAtomicWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Setup();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double a = reporter.Get("BM_a_StartupReads");
  const double a_cold = reporter.Get("BM_a_cold_StartupReads");
  const double b = reporter.Get("BM_b_ExitSave");
  const double c = reporter.Get("BM_c_FloorReadSplit");
  const double d = reporter.Get("BM_d_FloorAtomicWrite");
  std::printf("\nfile: %s (%zu bytes)\n", g_path.c_str(), FileSize(g_path));
  if (a > 0 && c > 0) {
    std::printf("ratio (a)/(c) start-up reads / plain read+split = %.2f (target <= 3)%s\n", a / c,
                a / c <= 3.0 ? "" : "  OVER TARGET");
  }
  if (a_cold > 0 && c > 0) {
    std::printf("      (a cold)/(c), parse included (information) = %.2f\n", a_cold / c);
  }
  if (b > 0 && d > 0) {
    std::printf("ratio (b)/(d) exit save / plain atomic write    = %.2f (target <= 3)%s\n", b / d,
                b / d <= 3.0 ? "" : "  OVER TARGET");
  }
  std::error_code ec;
  std::filesystem::remove_all(g_folder, ec);
  return 0;
}
