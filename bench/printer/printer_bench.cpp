// One Set with five active watermarks (seven raw jobs) against a private
// scheduler, beside the same seven jobs sent (a) by seven runs of lp, the
// command a user would pick instead, and (b) by bare libcups calls, the floor.
// Each iteration ends when the scheduler has accepted the last job.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "printer/command_stream.h"
#include "printer/cups_spooler.h"
#include "printer/private_cups.h"
#include "printer/send_documents.h"
#include "printer/submit_floors.h"

namespace {

using varnel::fixture::PrivateCups;

constexpr const char* kQueue = "bench";

struct Setup {
  PrivateCups cups;
  std::vector<std::string> docs;
  std::vector<std::string> files;  // the same bytes for lp
  bool ok = false;

  Setup() {
    ok = cups.Start() && cups.AddQueue(kQueue) && cups.SetDefault(kQueue);
    if (!ok) std::fprintf(stderr, "private scheduler: %s\n", cups.error().c_str());
    varnel::SetInputs in;
    in.layout = {2, 1, 0, 2, 1, 0, 10};
    for (int k = 0; k < varnel::kSlotCount; ++k) {
      varnel::SlotValues& wm = in.watermarks[k];
      wm.m_nSelection = k + 1;
      wm.m_strText = "\xb0\xa1\xb3\xaa\xb4\xd9";
      wm.m_values.font = 0;  // printer font 20
      wm.m_values.angle = 15 * k - 30;
      wm.m_values.shade = 30;
      wm.m_bUse = 1;
    }
    docs = varnel::SetDocuments(in);
    for (size_t i = 0; i < docs.size(); ++i) {
      files.push_back(cups.dir() + "/doc-" + std::to_string(i));
      std::ofstream(files.back(), std::ios::binary) << docs[i];
    }
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

// lp with an argument vector, no shell.

void BM_SevenLpRuns(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.ok) return state.SkipWithError("no private scheduler");
  for (auto _ : state) {
    for (const std::string& f : s.files) {
      if (!bench::RunLp(kQueue, f)) return state.SkipWithError("lp failed");
    }
  }
}

void BM_SevenBareSubmissions(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.ok) return state.SkipWithError("no private scheduler");
  for (auto _ : state) {
    for (const std::string& d : s.docs) {
      if (!bench::BareSubmit(kQueue, d)) return state.SkipWithError("bare submission failed");
    }
  }
}

void BM_Set(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.ok) return state.SkipWithError("no private scheduler");
  varnel::CupsSpooler spooler;
  for (auto _ : state) {
    if (!varnel::SendDocuments(spooler, kQueue, s.docs)) return state.SkipWithError("Set failed");
  }
}

// Interleaved rounds so that the scheduler's growing job history weighs on
// all three alike.
BENCHMARK(BM_SevenLpRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_SevenBareSubmissions)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Set)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_SevenLpRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_SevenBareSubmissions)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Set)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
