// Set from the button handler until the scheduler reports the last of its
// jobs completed: the main dialog on the program's own CUPS spooler, against
// a private scheduler, with five active watermarks (seven raw jobs: reset,
// layout, five watermarks). In the same run, with the bytes that one Set
// delivered: (a) seven runs of lp, the command a user would pick instead,
// (b) seven bare libcups submissions, and (c) the lean floor: one connection,
// Create-Job and Send-Document for each document. Each kind ends when the
// queue has no job left that is not completed (the click waits for that
// itself where Set waits for delivery; the wait after it then finds nothing).
//
// The scheduler runs as CUPS ships it, batching the writes of its state files
// (DirtyCleanInterval 30). --scheduler-immediate-writes keeps the test
// fixture's own setting instead, which writes and syncs them after every
// change of a job (DirtyCleanInterval 0) and so shows how much of every
// figure is the scheduler's bookkeeping.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/icon_loader.h"
#include "app/wizard_dlg.h"
#include "dialog/cp949.h"
#include "dialog/test_seam.h"
#include "private_cups.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "scheduler_state_writes.h"
#include "submit_floors.h"

namespace {

constexpr const char* kQueue = "bench";

CWizardDlg* g_dlg = nullptr;
std::vector<std::string> g_docs;                          // what one Set delivered
std::vector<std::string> g_files;                         // the same bytes for lp
std::map<std::string, std::vector<double>> g_ms;          // until completed
std::map<std::string, std::vector<double>> g_acceptedMs;  // until accepted

// lp with an argument vector, no shell.

using Clock = std::chrono::steady_clock;

varnel::fixture::PrivateCups* g_cups = nullptr;

// When the kind being timed had every job accepted (before its wait for
// completion), for the figures until then.
Clock::time_point g_accepted;
void Accepted() {
  g_accepted = Clock::now();
}

bool SevenLpRuns() {
  for (const std::string& f : g_files)
    if (!bench::RunLp(kQueue, f)) return false;
  Accepted();
  return bench::WaitForCompletion(kQueue);
}

bool SevenBareSubmissions() {
  for (const std::string& d : g_docs)
    if (!bench::BareSubmit(kQueue, d)) return false;
  Accepted();
  return bench::WaitForCompletion(kQueue);
}

bool Lean() {
  return bench::LeanSubmit(kQueue, g_docs, Accepted);
}

// The click runs OnSet: read-back, gathering, seven jobs through the CUPS
// spooler, the wait until the scheduler reports them delivered, then the
// confirmation (answered by the seam).
bool SetButton() {
  const std::size_t shown = dlg::TestSeam::Messages().size();
  g_dlg->GetPushButton(res::wizard::kSet)->click();
  Accepted();
  return dlg::TestSeam::Messages().size() == shown + 1 &&
         dlg::TestSeam::Messages().back().text ==
             QString::fromUtf8("프린터 설정이 변경되었습니다.") &&
         bench::WaitForCompletion(kQueue);
}

// Lets the scheduler finish (hand to the printer) every earlier job, so that
// no measurement shares it with the backends of the one before.
bool Drain() {
  const auto until = Clock::now() + std::chrono::seconds(30);
  while (g_cups->UnfinishedJobs() > 0) {
    if (Clock::now() > until) return false;
    usleep(5000);
  }
  return true;
}

// One iteration is a round of the four, in a rotating order, each on a
// drained scheduler; each kind's time per round goes to its counter, and the
// medians are printed at the end.
void BM_Rounds(benchmark::State& state) {
  struct Kind {
    const char* name;
    bool (*run)();
  };
  const Kind kinds[] = {
      {"lp", SevenLpRuns}, {"bare", SevenBareSubmissions}, {"lean", Lean}, {"set", SetButton}};
  constexpr int kKinds = sizeof kinds / sizeof *kinds;
  int round = 0;
  for (auto _ : state) {
    double roundSeconds = 0;
    for (int i = 0; i < kKinds; ++i) {
      const Kind& k = kinds[(round + i) % kKinds];
      if (!Drain()) return state.SkipWithError("the scheduler did not finish its jobs");
      const auto t0 = Clock::now();
      if (!k.run())
        return state.SkipWithError(
            (std::string(k.name) + ": a job was not accepted or did not complete").c_str());
      const double s = std::chrono::duration<double>(Clock::now() - t0).count();
      g_ms[k.name].push_back(s * 1000);
      g_acceptedMs[k.name].push_back(std::chrono::duration<double>(g_accepted - t0).count() * 1000);
      roundSeconds += s;
    }
    state.SetIterationTime(roundSeconds);
    ++round;
  }
}

std::string SettingsFile() {
  static const char* const kNames[] = {"대외비", "초안", "사본", "기밀", "DRAFT"};
  std::string ini =
      "[LAYOUT]\r\nPAGECOUNT=2\r\nSOURCEPAPER=2\r\nBORDER=1\r\nLINE=0\r\nBINDCHK=1\r\n"
      "BINDSIZE=10\r\nBINDDIR=0\r\nWM1CHK=1\r\nWM2CHK=1\r\nWM3CHK=1\r\nWM4CHK=1\r\nWM5CHK=1\r\n";
  for (int k = 1; k <= 5; ++k) {
    const std::string name = dlg::ToCp949(QString::fromUtf8(kNames[k - 1]));
    const std::string values = "ANGLE=" + std::to_string(15 * k - 45) +
                               "\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=" + std::to_string(k) +
                               "\r\nFNTSZ=100\r\nFNTSHD=30\r\nOUTLINE=0\r\n";
    ini += "[WM" + std::to_string(k) + "]\r\nMSG=" + name + "\r\n" + values;
    ini += "[TAB" + std::to_string(k) + "]\r\nONLYPAGECHECK=0\r\nLIST=" + std::to_string(k) +
           "\r\nMSG=" + name + "\r\n" + values;
  }
  return ini;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bool defaultWrites = true;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--scheduler-immediate-writes") {
      defaultWrites = false;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  }
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);

  varnel::fixture::PrivateCups cups;
  if (!cups.Start() || (defaultWrites && !bench::UseDefaultStateWrites(cups)) || !cups.AddQueue(kQueue) ||
      !cups.SetDefault(kQueue)) {
    std::fprintf(stderr, "private scheduler: %s\n", cups.error().c_str());
    return 1;
  }
  QTemporaryDir dir;
  const std::string ini = dir.filePath("varini").toStdString();
  std::ofstream(ini, std::ios::binary) << SettingsFile();
  settings::OverrideSettingsFilePath(ini);
  settings::DropProfileCache();
  app::InstallIconLoader();
  dlg::TestSeam::Enable();

  int status = 0;
  g_cups = &cups;
  CWizardDlg dlg;  // the program's own spooler: CUPS, here the private scheduler
  dlg::Dialog::SetMainWnd(&dlg);
  dlg::TestSeam::QueueModal(
      [&](dlg::Dialog&) {
        g_dlg = &dlg;
        dlg.m_printerList.WaitListed(varnel::Clock::now() + std::chrono::seconds(20));
        // One Set first: its delivered bytes are what lp and the floor send.
        dlg.GetPushButton(res::wizard::kSet)->click();
        g_docs = cups.WaitForJobs(kQueue, 7, std::chrono::seconds(20));
        if (g_docs.size() != 7) {
          std::fprintf(stderr, "one Set delivered %zu jobs, not 7\n", g_docs.size());
          status = 1;
          return;
        }
        for (size_t i = 0; i < g_docs.size(); ++i) {
          g_files.push_back(cups.dir() + "/doc-" + std::to_string(i));
          std::ofstream(g_files.back(), std::ios::binary) << g_docs[i];
        }
        // Interleaved, so that the scheduler's growing job history weighs on
        // all three alike.
        benchmark::RegisterBenchmark("BM_Rounds(lp,bare,lean,Set)", BM_Rounds)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(21);
        benchmark::RunSpecifiedBenchmarks();
      },
      2);
  dlg.DoModal();
  dlg::Dialog::SetMainWnd(nullptr);
  benchmark::Shutdown();
  if (status != 0) return status;

  const double lp = Median(g_ms["lp"]), bare = Median(g_ms["bare"]), lean = Median(g_ms["lean"]),
               set = Median(g_ms["set"]);
  std::printf("\nScheduler state writes: %s\n",
              defaultWrites
                  ? "batched (DirtyCleanInterval 30, the CUPS default)"
                  : "at once after every change (the private scheduler's DirtyCleanInterval 0)");
  std::printf(
      "Medians of %zu rounds, each until the last job completed: seven lp runs %.1f ms, seven"
      " bare submissions %.1f ms, lean %.1f ms, Set %.1f ms\n",
      g_ms["set"].size(), lp, bare, lean, set);
  // The scheduler keeps its job history: the first and the last rounds show
  // whether a longer history slows it down.
  for (const char* kind : {"lp", "bare", "lean", "set"}) {
    const std::vector<double>& v = g_ms[kind];
    if (v.size() < 6) continue;
    std::printf(
        "  %-4s first 3 rounds %.1f %.1f %.1f ms, last 3 %.1f %.1f %.1f ms, fastest %.1f ms\n",
        kind, v[0], v[1], v[2], v[v.size() - 3], v[v.size() - 2], v[v.size() - 1],
        *std::min_element(v.begin(), v.end()));
  }
  std::printf(
      "Until the last job was accepted, for Set until the click returned (for information):"
      " lp %.1f ms, bare %.1f ms, lean %.1f ms, Set %.1f ms\n",
      Median(g_acceptedMs["lp"]), Median(g_acceptedMs["bare"]), Median(g_acceptedMs["lean"]),
      Median(g_acceptedMs["set"]));
  if (lp > 0 && lean > 0) {
    std::printf("Set / lean = %.2f (target <= 1.5) %s\n", set / lean,
                set <= 1.5 * lean ? "met" : "MISSED");
    std::printf("Set / lp = %.2f (target <= 0.3) %s\n", set / lp,
                set <= 0.3 * lp ? "met" : "MISSED");
    std::printf("Set / bare = %.2f (for information)\n", set / bare);
  }
  return 0;
}
