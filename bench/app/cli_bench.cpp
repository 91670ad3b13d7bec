// The command line of the real program (the same varnel binary users run),
// each run timed from exec to its exit, beside the commands and the client a
// user or a script could use instead, against one private scheduler:
// - `varnel --list-printers` beside `lpstat -e` (the destinations' names);
// - `varnel --set --printer bench --settings FILE` beside lean_submit, the
//   lean client as a program of its own (one connection, Create-Job and
//   Send-Document per document) sending the bytes that one `varnel --set`
//   delivered. Both end when the scheduler reports every job completed.
// Rounds of the four in rotating order, each job-sending run on a drained
// scheduler; medians, min-max and each round's own ratio.
//
// The scheduler runs as CUPS ships it (state writes batched); the children
// get XDG_RUNTIME_DIR on a tmpfs as in a desktop session.
//
// --instructions [DIR]: instead, each command once under callgrind to its
// exit; with DIR the callgrind files stay there (callgrind.out.KIND).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
#include "printer/private_cups.h"
#include "app/scheduler_state_writes.h"

namespace {

constexpr const char* kQueue = "bench";

varnel::fixture::PrivateCups* g_cups = nullptr;
std::string g_scratch, g_runtime, g_lpstat;
std::vector<std::string> g_docFiles;  // what one `varnel --set` delivered

struct Kind {
  const char* name;
  bool sendsJobs;
  std::vector<std::string> (*argv)();
  const char* expectedOutput;  // in its standard output, or nullptr
};

std::vector<std::string> ListPrinters() {
  return {VARNEL_BENCH_PROGRAM, "--list-printers"};
}
std::vector<std::string> Lpstat() {
  return {g_lpstat, "-e"};
}
std::vector<std::string> Set() {
  return {VARNEL_BENCH_PROGRAM, "--set", "--printer", kQueue, "--settings", g_scratch + "/varini"};
}
std::vector<std::string> Lean() {
  std::vector<std::string> argv{VARNEL_BENCH_LEAN_SUBMIT, kQueue};
  argv.insert(argv.end(), g_docFiles.begin(), g_docFiles.end());
  return argv;
}

const Kind kKinds[] = {{"list-printers", false, ListPrinters, "bench *\n"},
                       {"lpstat -e", false, Lpstat, "bench\n"},
                       {"set", true, Set, nullptr},
                       {"lean", true, Lean, nullptr}};

std::vector<std::string> ChildEnvironment() {
  return bench::Environment({"XDG_RUNTIME_DIR", "LD_PRELOAD"}, {"XDG_RUNTIME_DIR=" + g_runtime});
}

// Lets the scheduler finish every earlier job, so that no run shares it with
// the backends of the one before.
bool Drain() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (g_cups->UnfinishedJobs() > 0) {
    if (std::chrono::steady_clock::now() > until) return false;
    usleep(5000);
  }
  return true;
}

std::map<std::string, std::vector<double>> g_ms;  // exec to exit, in round order

bool RunOnce(const Kind& k) {
  if (k.sendsJobs && !Drain()) return false;
  const std::string log = g_scratch + "/out.log";
  const bench::Run run = bench::RunProgram(k.argv(), ChildEnvironment(), log);
  const std::string out = bench::ReadFile(log);
  if (!run.exited0 || (k.expectedOutput && out.find(k.expectedOutput) == std::string::npos)) {
    std::fprintf(stderr, "%s failed; its output:\n%s\n", k.name, out.c_str());
    return false;
  }
  g_ms[k.name].push_back((run.endNs - run.startNs) / 1e6);
  return true;
}

void BM_Rounds(benchmark::State& state) {
  const std::size_t count = sizeof kKinds / sizeof *kKinds;
  std::size_t round = 0;
  for (auto _ : state) {
    const bench::Round r = bench::RunRound(round++, count, [](std::size_t i) -> std::optional<double> {
      if (!RunOnce(kKinds[i])) return std::nullopt;
      return g_ms[kKinds[i].name].back() / 1000.0;
    });
    if (r.failed) return state.SkipWithError((std::string(kKinds[*r.failed].name) + " failed").c_str());
    state.SetIterationTime(r.seconds);
  }
}

void PrintRatio(const char* mode, const char* floor, double target) {
  const std::vector<double>& a = g_ms[mode];
  const std::vector<double>& b = g_ms[floor];
  if (a.empty() || b.empty()) return;
  const double ratio = bench::SpreadOf(a).median / bench::SpreadOf(b).median;
  std::vector<double> perRound;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) perRound.push_back(a[i] / b[i]);
  std::printf("%-14s / %-10s %.2f x  rounds %s x  target <= %.2f: %s\n", mode, floor, ratio,
              bench::Figure(bench::SpreadOf(perRound), 2).c_str(), target,
              ratio <= target ? "met" : "MISSED");
}

void PrintSummary() {
  std::printf("\nMedians (min-max) over all rounds, exec to exit:\n");
  for (const Kind& k : kKinds)
    std::printf("  %-14s %4zu runs %s ms\n", k.name, g_ms[k.name].size(),
                bench::Figure(bench::SpreadOf(g_ms[k.name]), 2).c_str());
  std::printf("\nAgainst the floors:\n");
  PrintRatio("list-printers", "lpstat -e", 1.5);
  PrintRatio("set", "lean", 1.1);
  std::printf("Instructions: cli_bench --instructions [DIR]\n");
}

int CountInstructions(const std::string& keepDir) {
  std::map<std::string, long long> counts;
  for (const Kind& k : kKinds) {
    if (k.sendsJobs && !Drain()) return 1;
    std::string file = k.name;
    std::replace(file.begin(), file.end(), ' ', '_');
    const std::string out = (keepDir.empty() ? g_scratch : keepDir) + "/callgrind.out." + file;
    std::vector<std::string> argv{VARNEL_BENCH_VALGRIND, "--tool=callgrind", "-q",
                                  "--callgrind-out-file=" + out};
    for (const std::string& a : k.argv()) argv.push_back(a);
    const bench::Run run = bench::RunProgram(argv, ChildEnvironment(), g_scratch + "/out.log");
    counts[k.name] = run.exited0 ? bench::CallgrindTotal(out) : -1;
    if (counts[k.name] < 0) {
      std::fprintf(stderr, "%s: did not end well under callgrind:\n%s\n", k.name,
                   bench::ReadFile(g_scratch + "/out.log").c_str());
      return 1;
    }
    std::printf("  %-14s %8.1f M instructions to its exit\n", k.name, counts[k.name] / 1e6);
    if (keepDir.empty()) std::remove(out.c_str());
  }
  std::printf("list-printers / lpstat -e %.2f x, set / lean %.2f x\n",
              double(counts["list-printers"]) / double(counts["lpstat -e"]),
              double(counts["set"]) / double(counts["lean"]));
  return 0;
}

std::string FindOnPath(const char* name) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
  for (std::string dir; std::getline(path, dir, ':');)
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const bool instructions = argc >= 2 && std::strcmp(argv[1], "--instructions") == 0;
  const std::string keepDir =
      instructions && argc >= 3 ? std::filesystem::absolute(argv[2]).string() : std::string();
  std::error_code made;
  if (!keepDir.empty()) std::filesystem::create_directories(keepDir, made);
  g_lpstat = FindOnPath("lpstat");
  if (g_lpstat.empty()) {
    std::fprintf(stderr, "no lpstat on PATH\n");
    return 1;
  }
  std::string where;
  g_runtime = bench::MakeRuntimeDir(&where);
  if (g_runtime.empty()) return 1;
  std::printf("Runtime folder (XDG_RUNTIME_DIR) of the children: %s\n", where.c_str());
  std::printf("Program: %s\n", VARNEL_BENCH_PROGRAM);

  varnel::fixture::PrivateCups cups;  // points this process (and its children) at it
  if (!cups.Start() || !bench::UseDefaultStateWrites(cups) || !cups.AddQueue(kQueue) ||
      !cups.AddQueue("alpha") || !cups.SetDefault(kQueue)) {
    std::fprintf(stderr, "private scheduler: %s\n", cups.error().c_str());
    return 1;
  }
  g_cups = &cups;
  g_scratch = cups.dir() + "/cli-bench";
  std::filesystem::create_directories(g_scratch);
  std::ofstream(g_scratch + "/varini", std::ios::binary) << bench::FullLibraryIni();

  // One Set first: what it delivered is what the lean client sends.
  if (!RunOnce(kKinds[2])) return 1;
  const std::vector<std::string> docs = cups.WaitForJobs(kQueue, 64, std::chrono::seconds(3));
  if (docs.empty()) {
    std::fprintf(stderr, "varnel --set delivered nothing\n");
    return 1;
  }
  for (std::size_t i = 0; i < docs.size(); ++i) {
    g_docFiles.push_back(g_scratch + "/doc-" + std::to_string(i));
    std::ofstream(g_docFiles.back(), std::ios::binary) << docs[i];
  }
  std::printf("varnel --set delivers %zu documents\n", docs.size());
  g_ms.clear();

  int status = 0;
  if (instructions) {
    status = CountInstructions(keepDir);
  } else {
    benchmark::RegisterBenchmark("BM_Rounds(list-printers,lpstat,set,lean)", BM_Rounds)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(21);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
  }
  std::filesystem::remove_all(g_runtime);
  return status;
}
