// Start-up of the main dialog to its first painted frame, and the process's
// peak memory, beside floors that build the same or a similar window
// directly with Qt.
//
// Each measurement is a child process (this program again, with a mode
// argument) on the offscreen platform: it builds the QApplication, then runs
// what main.cpp runs (CWizardApp::InitInstance, a real modal run) or a Qt
// dialog's exec(); an application-wide event filter sees the window's first
// paint, and once that frame is complete the child notes the time, closes the
// window (the main dialog then shuts down and writes its settings as the
// program does) and exits. The parent times from just before fork to that
// first frame, and to the child's end. Memory: the child's VmHWM (peak
// resident set of its own image) and getrusage's ru_maxrss.
//
// Modes:
// - "full": the main dialog on a settings file with a 254-entry library, five
//   TAB sections and LAYOUT, listing two printers of an in-memory spooler so
//   that the machine's printing does not weigh in; "empty": the same on an
//   empty settings file.
// - "plain", the floor of "full": a 497 x 395 QDialog with a QTabWidget of six
//   pages holding the same kinds and number of controls with the same texts
//   and places, filled as from the same file, the four push buttons, the same
//   face substitutions, and the program's own preview widget showing the
//   same preview (plain_dialog.h).
// - "full-cups": "full" on the program's own CUPS spooler, and its floor
//   "qprintdialog": Qt's print dialog on a QPrinter; both against one private
//   scheduler with two raw queues, run by a helper process (bench_scheduler).
// - For information: "bare", a QDialog of the same size without children, and
//   "label", the same with one label in the dialog font (the Korean face
//   through the same substitutions).
//
// The children get the environment this program was started with (its HOME,
// so the same font caches), and the two CUPS modes only CUPS_SERVER and an
// empty client configuration folder on top.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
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
#include "plain_dialog.h"
#include "preview/preview_ctrl.h"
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
// numbers, 254 of them (UTF-8).
std::vector<std::string> LibraryNames() {
  static const char* const kBase[] = {
      "대외비",       "사본",   "초안", "기밀",   "복사 금지", "원본",       "회람",
      "내부용",       "검토용", "결재", "견본",   "보안",      "취급주의",   "참고용",
      "CONFIDENTIAL", "DRAFT",  "COPY", "SAMPLE", "Internal",  "Top Secret", "Void"};
  const int nBase = int(sizeof kBase / sizeof *kBase);
  std::vector<std::string> names;
  for (int i = 1; i <= 254; ++i) {
    std::string name = kBase[(i - 1) % nBase];
    if (i > nBase) name += " " + std::to_string((i - 1) / nBase + 1);
    names.push_back(name);
  }
  return names;
}

// What the full settings file holds besides the library, as the plain floor
// shows it.
bench::PlainContent FullContent() {
  bench::PlainContent c;
  c.libraryNames = LibraryNames();
  c.printers = {"alpha", "beta"};
  for (int k = 1; k <= 5; ++k) {
    bench::PlainContent::Tab t;
    t.list = k * 37;
    t.text = c.libraryNames[t.list - 1];
    t.angle = k * 15 - 45;
    t.font = k;
    t.size = 100;
    t.shadePercent = 30;
    c.tabs.push_back(t);
  }
  c.pagesPerSheet = 4;  // PAGECOUNT=2
  c.border = 1;
  c.lineStyle = 0;
  c.binding = true;
  c.bindingMargin = 10;
  const bool use[5] = {true, true, false, true, false};
  std::copy(use, use + 5, c.use);
  return c;
}

// The file of "full": the library with varied values in range, five TAB
// sections that choose entries of it, and LAYOUT.
std::string FullLibraryIni() {
  const bench::PlainContent c = FullContent();
  std::ostringstream ini;
  ini << "[LAYOUT]\r\nPAGECOUNT=2\r\nSOURCEPAPER=2\r\nBORDER=1\r\nLINE=0\r\nBINDCHK=1\r\n"
         "BINDSIZE=10\r\nBINDDIR=0\r\nWM1CHK=1\r\nWM2CHK=1\r\nWM3CHK=0\r\nWM4CHK=1\r\n"
         "WM5CHK=0\r\n";
  for (int i = 1; i <= 254; ++i) {
    ini << "[WM" << i << "]\r\nMSG=" << Cp949(c.libraryNames[i - 1].c_str())
        << "\r\nANGLE=" << ((i * 15) % 181 - 90) << "\r\nXRELPOS=" << ((i * 7) % 61 - 30)
        << "\r\nYRELPOS=" << ((i * 11) % 41 - 20) << "\r\nFONT=" << (i % 66)
        << "\r\nFNTSZ=" << (40 + (i * 13) % 160) << "\r\nFNTSHD=" << (10 * (i % 11))
        << "\r\nOUTLINE=" << (i % 2) << "\r\n";
  }
  for (int k = 1; k <= 5; ++k) {
    const bench::PlainContent::Tab& t = c.tabs[k - 1];
    ini << "[TAB" << k << "]\r\nONLYPAGECHECK=" << (k == 2) << "\r\nLIST=" << t.list
        << "\r\nMSG=" << Cp949(t.text.c_str()) << "\r\nANGLE=" << t.angle
        << "\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=" << t.font << "\r\nFNTSZ=" << t.size
        << "\r\nFNTSHD=" << t.shadePercent << "\r\nOUTLINE=0\r\n";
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
          if (const char* shot = std::getenv("STARTUP_BENCH_GRAB"))  // to compare the modes
            w->grab().save(QString::fromLocal8Bit(shot));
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
  } else if (mode == "plain") {
    CPreviewCtrl preview;
    const std::unique_ptr<QDialog> d = bench::BuildPlainDialog(FullContent(), preview);
    d->exec();
  } else if (mode == "qprintdialog") {
    QPrinter printer;
    QPrintDialog d(&printer);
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
std::string g_cupsServer;  // "host:port" of the private scheduler, or empty

bool UsesCups(const std::string& mode) {
  return mode == "full-cups" || mode == "qprintdialog";
}

// The environment of a child: this program's own, and for the CUPS modes the
// private scheduler with an empty client configuration and no destination of
// the user's.
std::vector<std::string> ChildEnvironment(const std::string& mode) {
  std::vector<std::string> env;
  const bool cups = UsesCups(mode);
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    if (cups && (name == "CUPS_SERVER" || name == "CUPS_SERVERROOT" || name == "LPDEST" ||
                 name == "PRINTER")) {
      continue;
    }
    env.push_back(var);
  }
  if (cups) {
    env.push_back("CUPS_SERVER=" + g_cupsServer);
    env.push_back("CUPS_SERVERROOT=" + g_scratch + "/cups-etc");
  }
  return env;
}

struct Sample {
  double paintMs = 0, totalMs = 0;
  long hwmKb = 0, maxrssKb = 0;
  long paintRssKb = 0;  // resident at the first frame
};
std::map<std::string, std::vector<Sample>> g_samples;  // in round order

constexpr const char* kModes[] = {"bare", "label",        "plain",    "empty",
                                  "full", "qprintdialog", "full-cups"};

bool Measure(const std::string& mode, Sample* out) {
  std::string ini = g_scratch + "/varini";
  if (mode == "empty") {
    std::ofstream(ini, std::ios::binary | std::ios::trunc);  // empty, every run
  } else if (mode == "full" || mode == "full-cups") {
    static const std::string full = FullLibraryIni();
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << full;  // the shutdown rewrites it
  }
  if (UsesCups(mode) && g_cupsServer.empty()) return false;
  const std::vector<std::string> env = ChildEnvironment(mode);
  std::vector<const char*> envp;
  for (const std::string& e : env) envp.push_back(e.c_str());
  envp.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return false;
  const std::int64_t t0 = NowNs();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {g_self.c_str(), "--child",  mode.c_str(),
                          ini.c_str(),    fd.c_str(), nullptr};
    execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(envp.data()));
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

// One iteration is a round: every mode once, in an order that rotates from
// round to round, so that the machine's load weighs on all modes alike and
// the samples of one round can be compared with each other.
void BM_Rounds(benchmark::State& state) {
  std::vector<std::string> modes;
  for (const char* mode : kModes)
    if (!UsesCups(mode) || !g_cupsServer.empty()) modes.push_back(mode);
  std::size_t round = 0;
  for (auto _ : state) {
    double seconds = 0;
    for (std::size_t i = 0; i < modes.size(); ++i) {
      const std::string& mode = modes[(round + i) % modes.size()];
      Sample s;
      if (!Measure(mode, &s)) return state.SkipWithError((mode + ": the child failed").c_str());
      g_samples[mode].push_back(s);
      seconds += s.paintMs / 1000.0;
    }
    state.SetIterationTime(seconds);
    ++round;
  }
}

template <typename F>
double Median(const std::vector<Sample>& v, F f) {
  std::vector<double> x;
  for (const Sample& s : v) x.push_back(f(s));
  if (x.empty()) return 0;
  std::sort(x.begin(), x.end());
  return x.size() % 2 ? x[x.size() / 2] : (x[x.size() / 2 - 1] + x[x.size() / 2]) / 2;
}

double MedianPaint(const std::string& mode) {
  return Median(g_samples[mode], [](const Sample& s) { return s.paintMs; });
}
double MedianHwm(const std::string& mode) {
  return Median(g_samples[mode], [](const Sample& s) { return double(s.hwmKb); });
}

// One line of a mode against its floor: start-up time, and peak memory when
// the target holds for it too.
void PrintRatio(const char* mode, const char* floor, double target, bool memoryToo) {
  if (g_samples[mode].empty() || g_samples[floor].empty()) return;
  const double p = MedianPaint(mode) / MedianPaint(floor);
  const double m = MedianHwm(mode) / MedianHwm(floor);
  // The same in each round, where both ran under the same load.
  std::vector<Sample> perRound;
  const std::vector<Sample>& a = g_samples[mode];
  const std::vector<Sample>& b = g_samples[floor];
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    perRound.push_back({a[i].paintMs / b[i].paintMs, 0, 0, 0, 0});
  const double paired = Median(perRound, [](const Sample& s) { return s.paintMs; });
  const char* memoryVerdict = !memoryToo ? "" : m <= target ? " met" : " MISSED";
  std::printf(
      "%-9s / %-12s start-up %.2f x %s (per round %.2f x), peak memory %.2f x%s"
      "  (target <= %.2f%s)\n",
      mode, floor, p, p <= target ? "met" : "MISSED", paired, m, memoryVerdict, target,
      memoryToo ? "" : " in time");
}

void PrintSummary() {
  std::printf("\nMedians over all rounds (start-up = fork to first complete frame):\n");
  std::printf("%-12s %5s %12s %12s %12s %12s %14s\n", "mode", "runs", "startup_ms", "to_quit_ms",
              "VmHWM_MB", "maxrss_MB", "rss@frame_MB");
  for (const char* mode : kModes) {
    const auto& v = g_samples[mode];
    if (v.empty()) continue;
    std::printf("%-12s %5zu %12.1f %12.1f %12.1f %12.1f %14.1f\n", mode, v.size(),
                Median(v, [](const Sample& s) { return s.paintMs; }),
                Median(v, [](const Sample& s) { return s.totalMs; }),
                Median(v, [](const Sample& s) { return s.hwmKb / 1024.0; }),
                Median(v, [](const Sample& s) { return s.maxrssKb / 1024.0; }),
                Median(v, [](const Sample& s) { return s.paintRssKb / 1024.0; }));
  }
  std::printf("\nAgainst the floors:\n");
  PrintRatio("full", "plain", 1.15, true);
  PrintRatio("full-cups", "qprintdialog", 0.8, false);
  std::printf("For information:\n");
  for (const char* mode : {"label", "plain", "empty", "full"}) {
    if (g_samples[mode].empty() || g_samples["bare"].empty()) continue;
    std::printf("%-9s / bare         start-up %.2f x   peak memory (VmHWM) %.2f x\n", mode,
                MedianPaint(mode) / MedianPaint("bare"), MedianHwm(mode) / MedianHwm("bare"));
  }
}

// Starts the helper with the private scheduler; its address, or "" when it
// did not start. The helper ends (and its scheduler with it) when `*keepAlive`
// is closed.
std::string StartScheduler(int* keepAlive, pid_t* helper) {
#ifdef VARNEL_BENCH_SCHEDULER
  int in[2], out[2];
  if (pipe(in) != 0) return {};
  if (pipe(out) != 0) return {};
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
#else
  (void)keepAlive;
  (void)helper;
  return {};
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // For profiling one child by hand: `startup_bench --full-ini FILE` writes the
  // full mode's settings file, then `startup_bench --child full FILE 1` runs
  // one start-up (under valgrind, say) and reports on standard output.
  if (argc == 3 && std::strcmp(argv[1], "--full-ini") == 0) {
    std::ofstream(argv[2], std::ios::binary | std::ios::trunc) << FullLibraryIni();
    return 0;
  }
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

  int keepAlive = -1;
  pid_t helper = -1;
  g_cupsServer = StartScheduler(&keepAlive, &helper);
  if (g_cupsServer.empty()) std::fprintf(stderr, "no private scheduler: no CUPS modes\n");
  mkdir((g_scratch + "/cups-etc").c_str(), 0700);

  benchmark::RegisterBenchmark("BM_Rounds(all modes)", BM_Rounds)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(21);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  if (keepAlive >= 0) close(keepAlive);
  if (helper > 0) waitpid(helper, nullptr, 0);
  std::string cleanup = g_scratch + "/varini";
  std::remove(cleanup.c_str());
  rmdir((g_scratch + "/cups-etc").c_str());
  rmdir(g_scratch.c_str());
  return 0;
}
