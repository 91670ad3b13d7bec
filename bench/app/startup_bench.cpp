// Start-up of the real program (the same varnel binary users run) to its
// first complete frame, and its peak memory, beside floors that are programs
// of their own and link only what they need.
//
// Every mode is a process started with exec, on the offscreen platform, with
// the first-frame library preloaded (first_frame_shim.cpp): at the first
// complete paint of the first top-level dialog it reports the time and the
// peak resident set (VmHWM) and closes the dialog, so that every program is
// seen the same way and the product carries no hook. Start-up is from just
// before fork to that frame; "to quit" until the process has ended.
//
// Modes:
// - "varnel": the program on a settings file with a 254-entry library, five
//   TAB sections and LAYOUT ("varnel-empty": on an empty file), on its own
//   CUPS spooler against a private scheduler with two raw queues;
// - "plain" (plain_floor): the same window content built directly with Qt
//   widgets and the program's preview widget (plain_dialog.h);
// - "qprintdialog" (print_dialog_floor): Qt's print dialog, on the same
//   scheduler;
// - for information "bare" and "label" (plain_floor): an empty QDialog of the
//   same size, and the same with one label in the dialog font.
//
// The children get this program's environment (its HOME, so the same font
// caches), XDG_RUNTIME_DIR on a tmpfs as a desktop session has it, the
// private scheduler (CUPS_SERVER, an empty client configuration folder) and
// the preloaded library. The program is started through a link in a scratch
// folder, so that its settings file (named after the name it was started by)
// is the bench's, not one beside the build's binary.
//
// --instructions [DIR]: instead of timing, runs each mode once under
// callgrind to its first frame (the preloaded library ends the process there)
// and prints the instruction counts; with DIR the callgrind files stay there
// for callgrind_annotate --inclusive=yes.
//
// --full-ini FILE writes the full settings file, for running one start-up by
// hand (see docs/DEVELOPING.md, "Benchmarks").
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/child_process.h"
#include "app/full_content.h"

namespace {

struct Mode {
  const char* name;
  const char* program;   // its path
  const char* argument;  // or nullptr
  const char* ini;       // "full", "empty" or nullptr: no settings file
};

const Mode kModes[] = {
    {"bare", VARNEL_BENCH_PLAIN_FLOOR, "bare", nullptr},
    {"label", VARNEL_BENCH_PLAIN_FLOOR, "label", nullptr},
    {"plain", VARNEL_BENCH_PLAIN_FLOOR, "plain", nullptr},
    {"qprintdialog", VARNEL_BENCH_PRINT_DIALOG_FLOOR, nullptr, nullptr},
    {"varnel", VARNEL_BENCH_PROGRAM, nullptr, "full"},
    {"varnel-empty", VARNEL_BENCH_PROGRAM, nullptr, "empty"},
};

std::string g_scratch;     // settings file, the link to the program, logs
std::string g_runtime;     // XDG_RUNTIME_DIR of the children
std::string g_cupsServer;  // "host:port" of the private scheduler

std::vector<std::string> ChildEnvironment(bool exitAtFrame) {
  std::vector<std::string> add = {
      "QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + g_runtime,
      "CUPS_SERVER=" + g_cupsServer, "CUPS_SERVERROOT=" + g_scratch + "/cups-etc",
      std::string("LD_PRELOAD=") + VARNEL_BENCH_SHIM};
  if (exitAtFrame) add.push_back("FIRST_FRAME_EXIT=1");
  return bench::Environment({"QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "CUPS_SERVER",
                             "CUPS_SERVERROOT", "LPDEST", "PRINTER", "LD_PRELOAD",
                             "FIRST_FRAME_FD", "FIRST_FRAME_EXIT"},
                            add);
}

// The program and its arguments; the settings file written afresh (the
// program's shutdown rewrites it).
std::vector<std::string> PrepareArgv(const Mode& mode) {
  std::vector<std::string> argv{mode.program};
  if (mode.argument) argv.push_back(mode.argument);
  if (mode.ini) {
    argv[0] = g_scratch + "/varnel";  // the link; the settings file is g_scratch/varini
    static const std::string full = bench::FullLibraryIni();
    std::ofstream ini(g_scratch + "/varini", std::ios::binary | std::ios::trunc);
    if (std::strcmp(mode.ini, "full") == 0) ini << full;
  }
  return argv;
}

struct Sample {
  double frameMs = 0, quitMs = 0;
  double hwmMb = 0, rssMb = 0, maxrssMb = 0;  // at the frame; the child's ru_maxrss
};
std::map<std::string, std::vector<Sample>> g_samples;  // in round order

bool Measure(const Mode& mode, Sample* out) {
  const std::vector<std::string> argv = PrepareArgv(mode);
  const std::string log = g_scratch + "/" + mode.name + ".log";
  const bench::Run run = bench::RunProgram(argv, ChildEnvironment(false), log, true);
  long long paint = 0;
  long rss = 0, hwm = 0;
  std::istringstream in(run.report);
  for (std::string word; in >> word;) {
    if (word == "paint") in >> paint;
    if (word == "rss") in >> rss;
    if (word == "hwm") in >> hwm;
  }
  if (!run.exited0 || paint == 0 || hwm <= 0) {
    std::fprintf(stderr, "%s: no first frame or a failed exit; its output:\n%s\n", mode.name,
                 bench::ReadFile(log).c_str());
    return false;
  }
  *out = {(paint - run.startNs) / 1e6, (run.endNs - run.startNs) / 1e6, hwm / 1024.0, rss / 1024.0,
          run.maxrssKb / 1024.0};
  return true;
}

// One iteration is a round of every mode (bench::RunRound).
void BM_Rounds(benchmark::State& state) {
  const std::size_t count = sizeof kModes / sizeof *kModes;
  std::size_t round = 0;
  for (auto _ : state) {
    const bench::Round r = bench::RunRound(round++, count, [](std::size_t i) -> std::optional<double> {
      Sample s;
      if (!Measure(kModes[i], &s)) return std::nullopt;
      g_samples[kModes[i].name].push_back(s);
      return s.frameMs / 1000.0;
    });
    if (r.failed)
      return state.SkipWithError((std::string(kModes[*r.failed].name) + ": the child failed").c_str());
    state.SetIterationTime(r.seconds);
  }
}

template <typename F>
bench::Spread Of(const std::string& mode, F f) {
  std::vector<double> v;
  for (const Sample& s : g_samples[mode]) v.push_back(f(s));
  return bench::SpreadOf(v);
}
double Frame(const Sample& s) {
  return s.frameMs;
}
double Hwm(const Sample& s) {
  return s.hwmMb;
}

// A mode against its floor: the ratio of the medians, and the median and
// min-max of each round's own ratio (both ran in it under the same load).
// A target of 0: for information, no verdict.
template <typename F>
void PrintRatio(const char* what, const char* mode, const char* floor, F f, double target) {
  const std::vector<Sample>& a = g_samples[mode];
  const std::vector<Sample>& b = g_samples[floor];
  if (a.empty() || b.empty()) return;
  const double ratio = Of(mode, f).median / Of(floor, f).median;
  std::vector<double> perRound;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) perRound.push_back(f(a[i]) / f(b[i]));
  std::printf("%-12s / %-12s %-11s %.2f x  rounds %s x", mode, floor, what, ratio,
              bench::Figure(bench::SpreadOf(perRound), 2).c_str());
  if (target > 0) std::printf("  target <= %.2f: %s", target, ratio <= target ? "met" : "MISSED");
  std::printf("\n");
}

void PrintSummary() {
  std::printf("\nMedians (min-max) over all rounds; start-up = fork to first complete frame:\n");
  std::printf("%-13s %4s %-20s %-20s %-20s %-20s\n", "mode", "runs", "start-up ms", "to quit ms",
              "VmHWM@frame MB", "ru_maxrss MB");
  for (const Mode& m : kModes) {
    const auto& v = g_samples[m.name];
    if (v.empty()) continue;
    std::printf("%-13s %4zu %-20s %-20s %-20s %-20s\n", m.name, v.size(),
                bench::Figure(Of(m.name, Frame)).c_str(),
                bench::Figure(Of(m.name, [](const Sample& s) { return s.quitMs; })).c_str(),
                bench::Figure(Of(m.name, Hwm)).c_str(),
                bench::Figure(Of(m.name, [](const Sample& s) { return s.maxrssMb; })).c_str());
  }
  std::printf("\nAgainst the floors:\n");
  PrintRatio("start-up", "varnel", "plain", Frame, 0.9);
  PrintRatio("peak memory", "varnel", "plain", Hwm, 1.0);
  PrintRatio("start-up", "varnel", "qprintdialog", Frame, 0.8);
  std::printf("For information:\n");
  PrintRatio("start-up", "plain", "qprintdialog", Frame, 0);
  PrintRatio("start-up", "varnel-empty", "plain", Frame, 0);
  PrintRatio("start-up", "plain", "bare", Frame, 0);
  std::printf("Instructions to the first frame: startup_bench --instructions [DIR]\n");
}

int CountInstructions(const std::string& keepDir) {
  const std::string dir = keepDir.empty() ? g_scratch : keepDir;
  std::map<std::string, long long> counts;
  for (const Mode& mode : kModes) {
    const std::string out = dir + "/callgrind.out." + mode.name;
    std::vector<std::string> argv{VARNEL_BENCH_VALGRIND, "--tool=callgrind", "-q",
                                  "--callgrind-out-file=" + out};
    for (const std::string& a : PrepareArgv(mode)) argv.push_back(a);
    const std::string log = g_scratch + "/" + mode.name + ".log";
    const bench::Run run = bench::RunProgram(argv, ChildEnvironment(true), log, true);
    counts[mode.name] = run.report.find("paint") != std::string::npos ? bench::CallgrindTotal(out) : -1;
    if (counts[mode.name] < 0)
      std::fprintf(stderr, "%s: no first frame under callgrind:\n%s\n", mode.name,
                   bench::ReadFile(log).c_str());
    std::printf("%-13s %8.1f M instructions to the first frame\n", mode.name,
                counts[mode.name] / 1e6);
    if (keepDir.empty()) std::remove(out.c_str());
  }
  if (counts["varnel"] > 0 && counts["plain"] > 0) {
    const double r = double(counts["varnel"]) / double(counts["plain"]);
    std::printf("varnel / plain instructions %.2f x  target <= 0.80: %s\n", r,
                r <= 0.8 ? "met" : "MISSED");
  }
  if (counts["varnel"] > 0 && counts["qprintdialog"] > 0)
    std::printf("varnel / qprintdialog instructions %.2f x (for information)\n",
                double(counts["varnel"]) / double(counts["qprintdialog"]));
  if (!keepDir.empty())
    std::printf("Profiles: callgrind_annotate --inclusive=yes %s/callgrind.out.varnel | head -60\n",
                keepDir.c_str());
  return 0;
}

// Starts the helper with the private scheduler; its address, or "" when it
// did not start. The helper ends (and its scheduler with it) when `*keepAlive`
// is closed.
std::string StartScheduler(int* keepAlive, pid_t* helper) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(VARNEL_BENCH_SCHEDULER, VARNEL_BENCH_SCHEDULER, nullptr);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  *keepAlive = in[1];
  *helper = pid;
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  // For running one start-up by hand: the full mode's settings file.
  if (argc == 3 && std::strcmp(argv[1], "--full-ini") == 0) {
    std::ofstream(argv[2], std::ios::binary | std::ios::trunc) << bench::FullLibraryIni();
    return 0;
  }
  bool instructions = false;
  std::string keepDir;
  if (argc >= 2 && std::strcmp(argv[1], "--instructions") == 0) {
    instructions = true;
    if (argc >= 3) keepDir = std::filesystem::absolute(argv[2]).string();
    std::error_code made;
    if (!keepDir.empty()) std::filesystem::create_directories(keepDir, made);
  }
  char tmpl[] = "/tmp/startup-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  g_scratch = tmpl;
  std::string where;
  g_runtime = bench::MakeRuntimeDir(&where);
  if (g_runtime.empty()) return 1;
  std::printf("Runtime folder (XDG_RUNTIME_DIR) of the children: %s\n", where.c_str());
  std::printf("Program: %s\n", VARNEL_BENCH_PROGRAM);
  mkdir((g_scratch + "/cups-etc").c_str(), 0700);
  if (symlink(VARNEL_BENCH_PROGRAM, (g_scratch + "/varnel").c_str()) != 0) return 1;

  int keepAlive = -1;
  pid_t helper = -1;
  g_cupsServer = StartScheduler(&keepAlive, &helper);
  int status = 0;
  if (g_cupsServer.empty()) {
    std::fprintf(stderr, "the private scheduler did not start\n");
    status = 1;
  } else if (instructions) {
    status = CountInstructions(keepDir);
  } else {
    benchmark::RegisterBenchmark("BM_Rounds(all modes)", BM_Rounds)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(21);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
  }
  if (keepAlive >= 0) close(keepAlive);
  if (helper > 0) waitpid(helper, nullptr, 0);
  std::filesystem::remove_all(g_scratch);
  std::filesystem::remove_all(g_runtime);
  return status;
}
