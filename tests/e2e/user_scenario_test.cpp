// varnel as a user meets it: the built program on a virtual X server with a
// real window manager, used only through X keyboard and mouse events, against
// a private CUPS scheduler whose raw queue ends in a socket printer.
//
// What the program writes is read from the outside only: the bytes the
// printer received and the settings file beside the program. Every step is
// announced on stderr, and a failure names the step it happened in; the
// folder e2e-artifacts/ of the build keeps the logs, the settings file and
// the screenshots of the last run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "checks.h"
#include "private_cups.h"
#include "program_windows.h"
#include "res/dialog_templates.h"
#include "template_points.h"
#include "x_session.h"

namespace varnel::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kQueue[] = "e2e_raw";

// "대외비" in code page 949, and its three syllables as X keysyms (Unicode
// keysyms are 0x1000000 + the code point).
constexpr char kNameCp949[] = "\xb4\xeb\xbf\xdc\xba\xf1";
const std::vector<unsigned long> kNameKeysyms = {0x100B300, 0x100C678, 0x100BE44};
const std::vector<std::string> kNameKeys = {"UB300", "UC678", "UBE44"};

// What Set sends for the choices of the scenario. The watermark's size and
// shade are the values every new library entry gets (60 and 60 %); the
// library dialog's Exit writes them and the page reads them back; font row 0
// is printer font 20.
const std::string kResetDocument = "\x1b+7;0;0;0;0*\x1b+8;0;0*\x1b+3;3K";
const std::string kLayoutDocument = "\x1b+7;4;1;0;0*\x1b+8;1;10*";
const std::string kWatermarkDocument = std::string("\x1b+4;1;1;20;60;45;60;0;0;0;6K") + kNameCp949;

// Which user action each parameter of the expected commands comes from.
const ParamNames kParamNames = {
    {'7',
     {"pages per sheet (combo 1025 set to \"4\")", "frame kind (radio 1019 \"박스\")",
      "frame line (\"실선\", left as it was)", "paper size (\"Default\", left as it was)"}},
    {'8',
     {"binding edge (check 1046 \"제본\" on, radio 1029 \"긴쪽 제본\")",
      "binding margin (edit 1044 set to 10)"}},
    {'3', {"reset parameter"}},
    {'4',
     {"slot (tab Watermark1)", "all pages (check 1058 \"첫 쪽만\" left off)",
      "printer font (font row 0 of the new entry)", "size (the new entry's 60)",
      "angle (edit 1035 set to 45)", "shade (the new entry's 60 %)", "outline (off)", "x (centre)",
      "y (centre)", "text length (\"대외비\", 6 bytes)"}},
};

// The keys the scenario's choices must leave in the settings file.
const std::map<std::string, std::string> kLayoutKeys = {
    {"PAGECOUNT", "2"}, {"SOURCEPAPER", "0"}, {"BORDER", "1"},  {"LINE", "0"},
    {"BINDCHK", "1"},   {"BINDSIZE", "10"},   {"BINDDIR", "0"}, {"WM1CHK", "1"},
    {"WM2CHK", "0"},    {"WM3CHK", "0"},      {"WM4CHK", "0"},  {"WM5CHK", "0"}};
const std::map<std::string, std::string> kTab1Keys = {
    {"ONLYPAGECHECK", "0"}, {"LIST", "1"}, {"MSG", kNameCp949}, {"ANGLE", "45"},  {"XRELPOS", "0"},
    {"YRELPOS", "0"},       {"FONT", "0"}, {"FNTSZ", "60"},     {"FNTSHD", "60"}, {"OUTLINE", "0"}};
const std::map<std::string, std::string> kWm1Keys = {
    {"MSG", kNameCp949}, {"ANGLE", "0"},  {"XRELPOS", "0"}, {"YRELPOS", "0"},
    {"FONT", "0"},       {"FNTSZ", "60"}, {"FNTSHD", "60"}, {"OUTLINE", "0"}};

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    char scratch[] = "/tmp/varnel-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    scratch_ = scratch;
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    artifacts_ = std::string(VARNEL_BINARY_DIR) + "/e2e-artifacts/" + name;
    std::error_code ec;
    fs::remove_all(artifacts_, ec);
    fs::create_directories(artifacts_);
    for (const char* sub : {"app", "home", "x"}) fs::create_directories(scratch_ + "/" + sub);

    Step("find the desktop's programs");
    for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
      std::string path;
      ASSERT_EQ(RunBounded({"sh", "-c", std::string("command -v ") + tool}, {}, &path), 0)
          << At() << tool
          << " is not installed; install deps/debian-test-packages.txt (scripts/setup.sh)";
    }

    Step("start Xvfb and openbox");
    ASSERT_TRUE(x_.Start(scratch_ + "/x")) << At() << x_.error();
    ASSERT_TRUE(x_.BindKeysyms(kNameKeysyms)) << At() << x_.error();

    Step("start the private CUPS scheduler with a raw default queue");
    ASSERT_TRUE(cups_.Start()) << At() << cups_.error();
    ASSERT_TRUE(cups_.AddQueue(kQueue)) << At() << cups_.error();
    ASSERT_TRUE(cups_.SetDefault(kQueue)) << At() << cups_.error();

    Step("copy the built program into a scratch folder");
    program_ = scratch_ + "/app/varnel";
    fs::copy_file(VARNEL_PROGRAM, program_, fs::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << At() << "cannot copy " << VARNEL_PROGRAM << ": " << ec.message();
    settings_ = scratch_ + "/app/varini";
  }

  void TearDown() override {
    if (HasFailure() && main_ && varnel_.Running())
      x_.Screenshot(main_, artifacts_ + "/failure.png");
    if (varnel_.Running()) {
      std::fprintf(stderr, "[e2e] varnel still runs at the end; ending it\n");
      varnel_.Stop();
    }
    std::error_code ec;
    std::vector<std::pair<std::string, std::string>> keep = {
        {settings_, "varini"},
        {scratch_ + "/x/xvfb.log", "xvfb.log"},
        {scratch_ + "/x/openbox.log", "openbox.log"}};
    for (int run = 1; run <= runs_; ++run) {
      const std::string log = "varnel-" + std::to_string(run) + ".log";
      keep.emplace_back(scratch_ + "/" + log, log);
    }
    for (const auto& [from, to] : keep) {
      if (!from.empty() && fs::exists(from))
        fs::copy_file(from, artifacts_ + "/" + to, fs::copy_options::overwrite_existing, ec);
    }
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
  }

  void Step(const std::string& what) {
    step_ = what;
    std::fprintf(stderr, "[e2e] step: %s\n", what.c_str());
  }
  std::string At() const { return "[during step: " + step_ + "]\n"; }

  // Starts the program as a user would from its folder and waits for its main
  // window to show and take the focus; the window id, or 0 (with a failure).
  unsigned long StartProgram() {
    const EnvChanges env = ProgramEnv(x_, scratch_ + "/home", cups_.server());
    const std::string log = scratch_ + "/varnel-" + std::to_string(++runs_) + ".log";
    if (!varnel_.Start({program_}, env, log, scratch_ + "/app")) {
      ADD_FAILURE() << At() << "cannot start " << program_;
      return 0;
    }
    main_ = x_.WaitForWindow(varnel_.pid(), kMainTitle, 30s);
    if (!main_) {
      ADD_FAILURE() << At() << "no window titled " << kMainTitle << " within 30 s"
                    << (varnel_.Running() ? "" : " (the program ended)") << "; its output:\n"
                    << ReadFile(log);
      return 0;
    }
    if (!x_.WaitForFocus(main_, 10s)) {
      ADD_FAILURE() << At() << "the main window did not get the focus";
      return 0;
    }
    return main_;
  }

  // Alt+F4 to the focused main window; the program must end with exit code 0.
  // Right after the window has come up, the window manager now and then lets
  // the first Alt+F4 pass without closing (about one start in five here; a
  // second press always closes, and a first press a second later always
  // does). A person presses again, and so does this, up to three times, as
  // long as the window is still shown; each extra press is logged.
  void CloseWithAltF4() {
    std::optional<int> status;
    for (int press = 1; press <= 3 && !status; ++press) {
      if (press > 1) {
        if (x_.WaitForWindowGone(main_, varnel_.pid(), 0ms)) break;  // closing, not ignored
        std::fprintf(stderr, "[e2e]   Alt+F4 left the window open; pressing it again (%d)\n",
                     press);
      }
      ASSERT_TRUE(x_.WaitForFocus(main_, 10s)) << At() << "the main window does not have the focus";
      ASSERT_TRUE(x_.Keys({"alt+F4"})) << At();
      status = varnel_.WaitExit(5s);
    }
    if (!status) status = varnel_.WaitExit(15s);
    ASSERT_TRUE(status.has_value())
        << At() << "the program still runs after Alt+F4; main window " << main_
        << (x_.WaitForWindowGone(main_, varnel_.pid(), 0ms) ? " gone" : " still shown")
        << ", focus " << x_.FocusedWindow().value_or(0) << ", active window "
        << x_.ActiveWindow().value_or(0);
    EXPECT_EQ(DescribeStatus(*status), "exit code 0") << At() << ReadFile(varnel_.log_file());
    main_ = 0;
  }

  void Click(unsigned long window, QPoint at, const std::string& what) {
    std::fprintf(stderr, "[e2e]   click %s at %s\n", what.c_str(),
                 Describe(at).toStdString().c_str());
    ASSERT_TRUE(x_.Click(window, at)) << At() << "xdotool could not click " << what;
  }
  void Keys(const std::vector<std::string>& keys) {
    ASSERT_TRUE(x_.Keys(keys)) << At() << "xdotool could not press the keys";
  }

  // Waits for the program's message box, answers it with Enter and waits for
  // it to go.
  void AnswerMessageBoxWithEnter() {
    const unsigned long box = x_.WaitForWindow(varnel_.pid(), kMessageBoxTitle, 30s);
    ASSERT_NE(box, 0u) << At() << "no message box titled \"varnel\" within 30 s";
    x_.Screenshot(box, artifacts_ + "/" + std::to_string(++message_boxes_) + "-message.png");
    ASSERT_TRUE(x_.WaitForFocus(box, 10s)) << At() << "the message box did not get the focus";
    Keys({"Return"});
    ASSERT_TRUE(x_.WaitForWindowGone(box, varnel_.pid(), 10s))
        << At() << "the message box is still open after Enter";
    ASSERT_TRUE(x_.WaitForFocus(main_, 10s))
        << At() << "the main window did not get the focus back";
  }

  // A drop-down list: a click opens its list, the arrow keys move down
  // `steps` items, Enter takes the item.
  void ChooseInCombo(QPoint at, int steps, const std::string& what) {
    const std::size_t before = x_.Windows(varnel_.pid()).size();
    Click(main_, at, what);
    // The opened list is a window of its own; wait for it before typing.
    const auto until = Clock::now() + 5s;
    while (x_.Windows(varnel_.pid()).size() <= before && Clock::now() < until)
      std::this_thread::sleep_for(20ms);
    if (Clock::now() >= until)
      std::fprintf(stderr, "[e2e]   no list window seen for %s; typing anyway\n", what.c_str());
    std::vector<std::string> keys(steps, "Down");
    keys.push_back("Return");
    Keys(keys);
    for (const auto until = Clock::now() + 5s;
         x_.Windows(varnel_.pid()).size() > before && Clock::now() < until;)
      std::this_thread::sleep_for(20ms);
  }

  // Click into an edit, select all its text and type `digits`.
  void TypeIntoEdit(unsigned long window, QPoint at, const std::string& digits,
                    const std::string& what) {
    Click(window, at, what);
    Keys({"ctrl+a"});
    ASSERT_TRUE(x_.TypeAscii(digits)) << At() << "xdotool could not type " << digits;
  }

  std::string DescribeJobs(const std::vector<std::string>& jobs) const {
    std::string s;
    for (std::size_t i = 0; i < jobs.size(); ++i)
      s += "  job " + std::to_string(i + 1) + ": \"" + Escaped(jobs[i]) + "\"\n";
    return s;
  }

  // The three documents of Set, from the jobs [first, first + 3).
  void ExpectSetDocuments(const std::vector<std::string>& jobs, std::size_t first) {
    ASSERT_GE(jobs.size(), first + 3) << At() << "the printer got " << jobs.size() << " jobs:\n"
                                      << DescribeJobs(jobs);
    EXPECT_EQ(jobs.size(), first + 3) << At() << "more jobs than Set sends:\n"
                                      << DescribeJobs(jobs);
    const std::string expected[] = {kResetDocument, kLayoutDocument, kWatermarkDocument};
    const char* names[] = {"reset", "layout", "watermark 1"};
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string diff = CompareDocument(jobs[first + i], expected[i], kParamNames);
      EXPECT_EQ(diff, "") << At() << "the " << names[i] << " document (job " << first + i + 1
                          << ") differs:\n"
                          << diff << "got:      \"" << Escaped(jobs[first + i]) << "\"\n"
                          << "expected: \"" << Escaped(expected[i]) << "\"";
    }
  }

  XSession x_;
  fixture::PrivateCups cups_;
  ChildProcess varnel_;
  unsigned long main_ = 0;
  std::string scratch_, artifacts_, program_, settings_, step_;
  int message_boxes_ = 0;
  int runs_ = 0;  // starts of the program, numbering its logs
};

// Start, the main window appears at its template's size, Alt+F4 ends the
// program with exit code 0 and leaves a settings file beside it.
TEST_F(EndToEnd, StartsAndClosesWithAltF4) {
  Step("start varnel and find its window");
  const unsigned long window = StartProgram();
  ASSERT_NE(window, 0u);
  const std::optional<QSize> size = x_.WindowSize(window);
  ASSERT_TRUE(size.has_value()) << At();
  EXPECT_EQ(*size, DialogSize(res::MainDialogTemplate()))
      << At() << "the main window's client size is not the template's; clicks would miss";
  x_.Screenshot(window, artifacts_ + "/started.png");

  Step("close with Alt+F4");
  DO(CloseWithAltF4());
  EXPECT_TRUE(fs::exists(settings_)) << At() << "no settings file " << settings_;
}

TEST_F(EndToEnd, ChoicesReachThePrinterAndSurviveARestart) {
  Step("start varnel");
  ASSERT_NE(StartProgram(), 0u);

  // Layout tab, shown at start.
  Step("choose 4 pages per sheet in combo 1025");
  DO(ChooseInCombo(LayoutPagePoint(1025), 2, "combo 1025"));
  Step("choose the box frame, radio 1019 \"박스\"");
  DO(Click(main_, LayoutPagePoint(1019), "radio 1019"));
  Step("turn binding on, check 1046 \"제본\"");
  DO(Click(main_, LayoutPagePoint(1046), "check 1046"));
  Step("type 10 into the binding size, edit 1044");
  DO(TypeIntoEdit(main_, LayoutPagePoint(1044), "10", "edit 1044"));
  Step("choose the long edge, radio 1029 \"긴쪽 제본\"");
  DO(Click(main_, LayoutPagePoint(1029), "radio 1029"));

  Step("open the library dialog with button 1054");
  DO(Click(main_, LayoutPagePoint(1054), "button 1054"));
  const unsigned long library = x_.WaitForWindow(varnel_.pid(), kLibraryTitle, 20s);
  ASSERT_NE(library, 0u) << At() << "no library dialog within 20 s";
  ASSERT_TRUE(x_.WaitForFocus(library, 10s)) << At() << "the library dialog has no focus";
  ASSERT_EQ(x_.WindowSize(library), DialogSize(res::WatermarkLibraryTemplate())) << At();

  Step("press New, button 1055, and type the name 대외비");
  DO(Click(library, LibraryPoint(1055), "button 1055"));
  DO(Keys(kNameKeys));
  x_.Screenshot(library, artifacts_ + "/library.png");

  Step("leave the library dialog with its Exit button");
  DO(Click(library, LibraryPoint(1), "button 1 (Exit)"));
  ASSERT_TRUE(x_.WaitForWindowGone(library, varnel_.pid(), 20s))
      << At() << "the library dialog is still open";
  ASSERT_TRUE(x_.WaitForFocus(main_, 10s)) << At();
  {
    const std::string diff = CompareKeys(ReadIni(settings_), "WM1", {{"MSG", kNameCp949}});
    ASSERT_EQ(diff, "") << At() << "the library dialog's Exit did not write the typed name:\n"
                        << diff;
  }

  Step("go to tab Watermark1");
  DO(Click(main_, TabPoint(1), "tab Watermark1"));
  Step("choose 대외비 in list 1039");
  DO(Click(main_, WatermarkPagePoint(1, 1039), "first row of list 1039"));
  DO(Keys({"Down"}));
  Step("type 45 into the angle, edit 1035");
  DO(TypeIntoEdit(main_, WatermarkPagePoint(1, 1035), "45", "edit 1035"));
  x_.Screenshot(main_, artifacts_ + "/watermark1.png");

  Step("return to tab Layout and turn on check 1049 \"WM1\"");
  DO(Click(main_, TabPoint(0), "tab Layout"));
  DO(Click(main_, LayoutPagePoint(1049), "check 1049"));
  x_.Screenshot(main_, artifacts_ + "/layout.png");

  Step("press 설정 (button 1022) and answer the message box with Enter");
  DO(Click(main_, MainPoint(1022), "button 1022"));
  DO(AnswerMessageBoxWithEnter());

  Step("check what the printer received");
  std::vector<std::string> jobs = cups_.WaitForJobs(kQueue, 3, 30s);
  DO(ExpectSetDocuments(jobs, 0));

  Step("close with Alt+F4");
  DO(CloseWithAltF4());

  Step("check the settings file");
  const Ini first = ReadIni(settings_);
  EXPECT_EQ(CompareKeys(first, "LAYOUT", kLayoutKeys), "") << At();
  EXPECT_EQ(CompareKeys(first, "TAB1", kTab1Keys), "") << At();
  EXPECT_EQ(CompareKeys(first, "WM1", kWm1Keys), "") << At();
  EXPECT_EQ(CompareKeys(first, "WM2", {{"MSG", ""}}), "") << At();

  Step("start varnel again");
  ASSERT_NE(StartProgram(), 0u);
  x_.Screenshot(main_, artifacts_ + "/restarted-layout.png");

  Step("press 설정 again: the program still holds every choice");
  DO(Click(main_, MainPoint(1022), "button 1022"));
  DO(AnswerMessageBoxWithEnter());
  jobs = cups_.WaitForJobs(kQueue, 6, 30s);
  DO(ExpectSetDocuments(jobs, 3));

  Step("look at tab Watermark1 after the restart");
  DO(Click(main_, TabPoint(1), "tab Watermark1"));
  // The screenshot is for the record; the tab is drawn once the click is handled.
  ASSERT_TRUE(x_.WaitUntilHandled(main_)) << At();
  x_.Screenshot(main_, artifacts_ + "/restarted-watermark1.png");

  Step("close again with Alt+F4");
  DO(CloseWithAltF4());

  Step("check that the second run kept the settings file's choices");
  const Ini second = ReadIni(settings_);
  using KeyMap = std::map<std::string, std::string>;
  for (const char* section : {"LAYOUT", "TAB1", "WM1"}) {
    const KeyMap before = first.count(section) ? first.at(section) : KeyMap{};
    const KeyMap after = second.count(section) ? second.at(section) : KeyMap{};
    EXPECT_EQ(after, before) << At() << "section [" << section
                             << "] changed in a run without changes";
  }
}

// The printer chosen with the mouse and keyboard gets Set's jobs, is kept in
// the settings file and is chosen again at the next start over the default.
TEST_F(EndToEnd, AChosenPrinterIsChosenAgainAfterARestart) {
  constexpr char kSecond[] = "e2e_second";  // listed after the default kQueue
  Step("add a second queue");
  ASSERT_TRUE(cups_.AddQueue(kSecond)) << At() << cups_.error();

  Step("start varnel and choose the second printer in combo 1021");
  ASSERT_NE(StartProgram(), 0u);
  DO(ChooseInCombo(LayoutPagePoint(1021), 1, "combo 1021"));

  Step("press 설정 (button 1022) and answer the message box with Enter");
  DO(Click(main_, MainPoint(1022), "button 1022"));
  DO(AnswerMessageBoxWithEnter());
  EXPECT_EQ(cups_.WaitForJobs(kSecond, 2, 30s).size(), 2u) << At();
  EXPECT_TRUE(cups_.WaitForJobs(kQueue, 0, 0ms).empty()) << At() << "the default got jobs";

  Step("close with Alt+F4 and check the remembered printer");
  DO(CloseWithAltF4());
  EXPECT_EQ(CompareKeys(ReadIni(settings_), "PRINTER", {{"NAME", kSecond}}), "") << At();

  Step("start again and press 설정: the second printer gets the jobs");
  ASSERT_NE(StartProgram(), 0u);
  DO(Click(main_, MainPoint(1022), "button 1022"));
  DO(AnswerMessageBoxWithEnter());
  EXPECT_EQ(cups_.WaitForJobs(kSecond, 4, 30s).size(), 4u) << At();
  EXPECT_TRUE(cups_.WaitForJobs(kQueue, 0, 0ms).empty()) << At() << "the default got jobs";
  DO(CloseWithAltF4());
}

// The font dialog's shade list with the mouse and the keys: it opens as
// grey swatches (drawn by the dialog's own item drawing, which the dialog
// gets when it is first shown), and the shade chosen reaches the printer
// and the settings file.
TEST_F(EndToEnd, ShadeChosenInTheFontDialogReachesThePrinter) {
  Step("start varnel");
  ASSERT_NE(StartProgram(), 0u);

  Step("make the library entry 대외비");
  DO(Click(main_, LayoutPagePoint(1054), "button 1054"));
  const unsigned long library = x_.WaitForWindow(varnel_.pid(), kLibraryTitle, 20s);
  ASSERT_NE(library, 0u) << At() << "no library dialog within 20 s";
  ASSERT_TRUE(x_.WaitForFocus(library, 10s)) << At();
  DO(Click(library, LibraryPoint(1055), "button 1055"));
  DO(Keys(kNameKeys));
  DO(Click(library, LibraryPoint(1), "button 1 (Exit)"));
  ASSERT_TRUE(x_.WaitForWindowGone(library, varnel_.pid(), 20s)) << At();
  ASSERT_TRUE(x_.WaitForFocus(main_, 10s)) << At();

  Step("choose 대외비 on tab Watermark1 and open the font dialog, button 1036");
  DO(Click(main_, TabPoint(1), "tab Watermark1"));
  DO(Click(main_, WatermarkPagePoint(1, 1039), "first row of list 1039"));
  DO(Keys({"Down"}));
  DO(Click(main_, WatermarkPagePoint(1, 1036), "button 1036"));
  const unsigned long font = x_.WaitForWindow(varnel_.pid(), kFontTitle, 20s);
  ASSERT_NE(font, 0u) << At() << "no font dialog within 20 s";
  ASSERT_TRUE(x_.WaitForFocus(font, 10s)) << At();

  Step("open the shade list, combo 1042, and look at it");
  const std::vector<unsigned long> before = x_.Windows(varnel_.pid());
  DO(Click(font, ControlPoint(res::WatermarkFontTemplate(), 1042), "combo 1042"));
  unsigned long list = 0;
  for (const auto until = Clock::now() + 5s; !list && Clock::now() < until;) {
    for (unsigned long w : x_.Windows(varnel_.pid()))
      if (std::find(before.begin(), before.end(), w) == before.end()) list = w;
    if (!list) std::this_thread::sleep_for(20ms);
  }
  ASSERT_NE(list, 0u) << At() << "no list window opened";
  ASSERT_TRUE(x_.WaitUntilHandled(main_)) << At();  // the list drawn once shown
  const std::string shot = artifacts_ + "/shade-list.png";
  ASSERT_TRUE(x_.Screenshot(list, shot)) << At();
  const QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull()) << At();
  // The list shows the rows its template has room for: the entry's 60 % (grey
  // 102) and a neighbour, 50 % or 70 % (greys 127 and 76).
  int grey60 = 0, neighbours = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (c == qRgb(102, 102, 102)) ++grey60;
      if (c == qRgb(127, 127, 127) || c == qRgb(76, 76, 76)) ++neighbours;
    }
  EXPECT_GT(grey60, 100) << At() << "the open list shows no 60 % swatch";
  EXPECT_GT(neighbours, 100) << At() << "the open list shows neither 50 % nor 70 %";

  Step("take 80 %, two below the new entry's 60 %, and press 설정 (button 1)");
  DO(Keys({"Down", "Down", "Return"}));
  ASSERT_TRUE(x_.WaitForWindowGone(list, varnel_.pid(), 5s)) << At() << "the list stays open";
  DO(Click(font, ControlPoint(res::WatermarkFontTemplate(), 1), "button 1"));
  ASSERT_TRUE(x_.WaitForWindowGone(font, varnel_.pid(), 10s)) << At();
  ASSERT_TRUE(x_.WaitForFocus(main_, 10s)) << At();

  Step("use WM1 on tab Layout and press 설정 (button 1022)");
  DO(Click(main_, TabPoint(0), "tab Layout"));
  DO(Click(main_, LayoutPagePoint(1049), "check 1049"));
  DO(Click(main_, MainPoint(1022), "button 1022"));
  DO(AnswerMessageBoxWithEnter());
  const std::vector<std::string> jobs = cups_.WaitForJobs(kQueue, 3, 30s);
  ASSERT_EQ(jobs.size(), 3u) << At() << DescribeJobs(jobs);
  const std::string expected = std::string("\x1b+4;1;1;20;60;0;80;0;0;0;6K") + kNameCp949;
  EXPECT_EQ(CompareDocument(jobs[2], expected, kParamNames), "")
      << At() << "got \"" << Escaped(jobs[2]) << "\"";

  Step("close with Alt+F4 and read the settings file");
  DO(CloseWithAltF4());
  EXPECT_EQ(CompareKeys(ReadIni(settings_), "TAB1", {{"FNTSHD", "80"}}), "") << At();
}

}  // namespace
}  // namespace varnel::e2e
