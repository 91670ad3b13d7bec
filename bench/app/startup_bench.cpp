// Start-up of the main dialog to its first painted frame, and the process's
// peak memory, beside a bare Qt dialog of the same size (331 x 263 dialog
// units = 497 x 395 pixels) as the floor.
//
// Each measurement is a child process (this program again, with a mode
// argument) on the offscreen platform: it builds the QApplication, then runs
// what main.cpp runs (CWizardApp::InitInstance, a real modal run) or a bare
// QDialog's exec(); an application-wide event filter sees the window's first
// paint, and once that frame is complete the child notes the time, closes the
// window (the main dialog then shuts down and writes its settings as the
// program does) and exits. The parent times from just before fork to that
// first frame, and to the child's end. Memory: the child's VmHWM (peak
// resident set of its own image) and getrusage's ru_maxrss.
//
// Modes: "bare" (a QDialog without children), "empty" (the main dialog on an
// empty settings file), "full" (on a file with a 254-entry library, five TAB
// sections and LAYOUT); the main dialog lists two printers of an in-memory
// spooler so that the machine's printing does not weigh in. "full-cups" is
// "full" on the program's own CUPS spooler, as shipped, for information.
// "label" is the bare dialog with one label in the dialog font (the Korean
// face through the same substitutions): a floor that pays for the font stack
// (fontconfig, the font files) as any dialog with text must, for information.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/wizard_app.h"
#include "dialog/cp949.h"
#include "dialog/face_substitutions.h"
#include "printer/memory_spooler.h"
#include "settings/settings_file.h"

namespace {

std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  const std::string k = key;
  for (std::string line; std::getline(status, line);)
    if (line.rfind(k, 0) == 0) return std::atol(line.c_str() + k.size());
  return -1;
}
long VmHwmKb() {
  return StatusKb("VmHWM:");
}

// ---- the settings files -------------------------------------------------

std::string Cp949(const char* utf8) {
  return dlg::ToCp949(QString::fromUtf8(utf8));
}

// A library as a user builds one over time: Korean and Latin names, some with
// numbers, 254 of them, with varied values in range.
std::string FullLibraryIni() {
  static const char* const kBase[] = {
      "대외비",       "사본",   "초안", "기밀",   "복사 금지", "원본",       "회람",
      "내부용",       "검토용", "결재", "견본",   "보안",      "취급주의",   "참고용",
      "CONFIDENTIAL", "DRAFT",  "COPY", "SAMPLE", "Internal",  "Top Secret", "Void"};
  const int nBase = int(sizeof kBase / sizeof *kBase);
  std::ostringstream ini;
  std::vector<std::string> names;
  ini << "[LAYOUT]\r\nPAGECOUNT=2\r\nSOURCEPAPER=2\r\nBORDER=1\r\nLINE=0\r\nBINDCHK=1\r\n"
         "BINDSIZE=10\r\nBINDDIR=0\r\nWM1CHK=1\r\nWM2CHK=1\r\nWM3CHK=0\r\nWM4CHK=1\r\n"
         "WM5CHK=0\r\n";
  for (int i = 1; i <= 254; ++i) {
    std::string name = Cp949(kBase[(i - 1) % nBase]);
    if (i > nBase) name += " " + std::to_string((i - 1) / nBase + 1);
    names.push_back(name);
    ini << "[WM" << i << "]\r\nMSG=" << name << "\r\nANGLE=" << ((i * 15) % 181 - 90)
        << "\r\nXRELPOS=" << ((i * 7) % 61 - 30) << "\r\nYRELPOS=" << ((i * 11) % 41 - 20)
        << "\r\nFONT=" << (i % 66) << "\r\nFNTSZ=" << (40 + (i * 13) % 160)
        << "\r\nFNTSHD=" << (10 * (i % 11)) << "\r\nOUTLINE=" << (i % 2) << "\r\n";
  }
  for (int k = 1; k <= 5; ++k) {
    const int list = k * 37;
    ini << "[TAB" << k << "]\r\nONLYPAGECHECK=" << (k == 2) << "\r\nLIST=" << list
        << "\r\nMSG=" << names[list - 1] << "\r\nANGLE=" << (k * 15 - 45)
        << "\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=" << k << "\r\nFNTSZ=100\r\nFNTSHD=30\r\n"
        << "OUTLINE=0\r\n";
  }
  return ini.str();
}

// ---- the child ----------------------------------------------------------

// Sees the first paint of a top-level window; when the event loop comes back
// (the whole frame, children included, is painted and flushed) it reports
// the time and closes the window.
class FirstFrame : public QObject {
 public:
  explicit FirstFrame(int reportFd) : m_fd(reportFd) {}
  bool eventFilter(QObject* obj, QEvent* event) override {
    if (!m_seen && event->type() == QEvent::Paint) {
      auto* w = qobject_cast<QWidget*>(obj);
      if (w && w->isWindow()) {
        m_seen = true;
        QTimer::singleShot(0, w, [this, w] {
          const std::int64_t t = NowNs();
          char line[96];
          const int n = std::snprintf(line, sizeof line, "paint %lld rss %ld\n", (long long)t,
                                      StatusKb("VmRSS:"));
          if (write(m_fd, line, n) != n) std::perror("write");
          w->close();
        });
      }
    }
    return false;
  }

 private:
  int m_fd;
  bool m_seen = false;
};

int RunChild(const std::string& mode, const std::string& ini, int fd) {
  int argc = 1;
  char arg0[] = "varnel";
  char* argv[] = {arg0, nullptr};
  QApplication qapp(argc, argv);
  FirstFrame first(fd);
  qapp.installEventFilter(&first);
  if (mode == "bare") {
    QDialog d;
    d.setFixedSize(497, 395);
    d.exec();
  } else if (mode == "label") {
    dlg::InstallFaceSubstitutions();
    QDialog d;
    d.setFixedSize(497, 395);
    d.setFont(dlg::DialogFont("굴림", 9));
    QLabel label(QString::fromUtf8("Dorrin Halvey 프린터 마법사 1.12"), &d);
    label.move(10, 10);
    d.exec();
  } else {
    settings::OverrideSettingsFilePath(ini);
    std::shared_ptr<varnel::Spooler> spooler;
    if (mode != "full-cups")
      spooler = std::make_shared<varnel::MemorySpooler>(
          std::vector<varnel::PrinterInfo>{{"alpha", false}, {"beta", true}});
    theApp.InitInstance(spooler);
  }
  if (const char* dump = std::getenv("STARTUP_BENCH_SMAPS")) {  // for finding out why
    std::ifstream in("/proc/self/smaps");
    std::ofstream(dump) << in.rdbuf();
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  char line[96];
  const int n = std::snprintf(line, sizeof line, "mem %ld %ld\n", VmHwmKb(), ru.ru_maxrss);
  if (write(fd, line, n) != n) std::perror("write");
  return 0;
}

// ---- the parent ---------------------------------------------------------

std::string g_self;
std::string g_scratch;

struct Sample {
  double paintMs = 0, totalMs = 0;
  long hwmKb = 0, maxrssKb = 0;
  long paintRssKb = 0;  // resident at the first frame
};
std::map<std::string, std::vector<Sample>> g_samples;

bool Measure(const std::string& mode, Sample* out) {
  std::string ini = g_scratch + "/varini";
  if (mode == "empty") {
    std::ofstream(ini, std::ios::binary | std::ios::trunc);  // empty, every run
  } else if (mode != "bare") {
    static const std::string full = FullLibraryIni();
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << full;  // the shutdown rewrites it
  }
  int fds[2];
  if (pipe(fds) != 0) return false;
  const std::int64_t t0 = NowNs();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {g_self.c_str(), "--child",  mode.c_str(),
                          ini.c_str(),    fd.c_str(), nullptr};
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  close(fds[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::int64_t t1 = NowNs();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  long long paint = 0;
  long hwm = 0, maxrss = 0, paintRss = 0;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    if (word == "paint") in >> paint;
    if (word == "rss") in >> paintRss;
    if (word == "mem") in >> hwm >> maxrss;
  }
  if (paint == 0 || hwm <= 0) return false;
  *out = {(paint - t0) / 1e6, (t1 - t0) / 1e6, hwm, maxrss, paintRss};
  return true;
}

void BM_Startup(benchmark::State& state, const std::string& mode) {
  for (auto _ : state) {
    Sample s;
    if (!Measure(mode, &s)) return state.SkipWithError("the child failed");
    state.SetIterationTime(s.paintMs / 1000.0);
    g_samples[mode].push_back(s);
  }
  const std::vector<Sample>& all = g_samples[mode];
  state.counters["peak_MB"] = all.back().hwmKb / 1024.0;
  state.counters["to_quit_ms"] = all.back().totalMs;
}

template <typename F>
double Median(const std::vector<Sample>& v, F f) {
  std::vector<double> x;
  for (const Sample& s : v) x.push_back(f(s));
  if (x.empty()) return 0;
  std::sort(x.begin(), x.end());
  return x.size() % 2 ? x[x.size() / 2] : (x[x.size() / 2 - 1] + x[x.size() / 2]) / 2;
}

void PrintSummary() {
  std::printf("\nMedians over all rounds (start-up = fork to first complete frame):\n");
  std::printf("%-10s %5s %12s %12s %12s %12s %14s\n", "mode", "runs", "startup_ms", "to_quit_ms",
              "VmHWM_MB", "maxrss_MB", "rss@frame_MB");
  for (const char* mode : {"bare", "label", "empty", "full", "full-cups"}) {
    const auto& v = g_samples[mode];
    if (v.empty()) continue;
    std::printf("%-10s %5zu %12.1f %12.1f %12.1f %12.1f %14.1f\n", mode, v.size(),
                Median(v, [](const Sample& s) { return s.paintMs; }),
                Median(v, [](const Sample& s) { return s.totalMs; }),
                Median(v, [](const Sample& s) { return s.hwmKb / 1024.0; }),
                Median(v, [](const Sample& s) { return s.maxrssKb / 1024.0; }),
                Median(v, [](const Sample& s) { return s.paintRssKb / 1024.0; }));
  }
  const auto& bare = g_samples["bare"];
  if (bare.empty()) return;
  const double bp = Median(bare, [](const Sample& s) { return s.paintMs; });
  const double bm = Median(bare, [](const Sample& s) { return double(s.hwmKb); });
  const double br = Median(bare, [](const Sample& s) { return double(s.maxrssKb); });
  std::printf(
      "\nRatios to the bare dialog (targets: start-up <= 1.5, memory <= 1.3 with the"
      " full library):\n");
  for (const char* mode : {"label", "empty", "full", "full-cups"}) {
    const auto& v = g_samples[mode];
    if (v.empty()) continue;
    const double p = Median(v, [](const Sample& s) { return s.paintMs; }) / bp;
    const double m = Median(v, [](const Sample& s) { return double(s.hwmKb); }) / bm;
    const double r = Median(v, [](const Sample& s) { return double(s.maxrssKb); }) / br;
    std::printf("%-10s start-up %.2f x   peak memory (VmHWM) %.2f x   (ru_maxrss %.2f x)%s\n", mode,
                p, m, r,
                std::strcmp(mode, "full") == 0
                    ? (p <= 1.5 && m <= 1.3 ? "   targets met" : "   TARGET MISSED")
                    : "");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return RunChild(argv[2], argv[3], std::atoi(argv[4]));
  }
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  g_self.assign(self, n);
  char tmpl[] = "/tmp/startup-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  g_scratch = tmpl;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);        // for the children
  setenv("XDG_RUNTIME_DIR", g_scratch.c_str(), 0);  // mkdtemp made it 0700

  // Interleaved rounds so that the machine's load weighs on all modes alike.
  for (int round = 0; round < 2; ++round) {
    for (const char* mode : {"bare", "label", "empty", "full", "full-cups"}) {
      benchmark::RegisterBenchmark((std::string("BM_Startup/") + mode).c_str(), BM_Startup,
                                   std::string(mode))
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(10);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  std::string cleanup = g_scratch + "/varini";
  std::remove(cleanup.c_str());
  rmdir(g_scratch.c_str());
  return 0;
}
