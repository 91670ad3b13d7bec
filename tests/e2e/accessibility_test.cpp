// What a screen reader sees of varnel: the built program on a private display
// with a private session bus and accessibility bus, walked through AT-SPI (as
// an assistive tool does) and compared with a table of the role and name of
// every control the user can see, dialog by dialog. The dialogs are opened
// with real clicks.
#include <atspi/atspi.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <gtest/gtest.h>
#include <QString>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_windows.h"
#include "e2e/template_points.h"
#include "e2e/x_session.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace varnel::e2e;

namespace {

// One control as AT-SPI reports it: its role and name, the names of the
// controls it is labelled by, and its value as a screen reader reads it (a
// combo's selected list item, an edit's text, a slider's or spin button's
// number, a check box's state).
struct Node {
  std::string role;
  std::string name;
  std::string labelledBy = "";
  std::string value = "";
  bool operator==(const Node&) const = default;
};

std::string Describe(const Node& n) {
  std::string out = n.role + " \"" + n.name + "\"";
  if (!n.labelledBy.empty()) out += " labelled by \"" + n.labelledBy + "\"";
  if (!n.value.empty()) out += " = \"" + n.value + "\"";
  return out;
}

void PrintTo(const Node& n, std::ostream* out) {
  *out << Describe(n);
}

std::string Describe(const std::vector<Node>& nodes) {
  std::ostringstream out;
  for (const Node& n : nodes) out << "  " << Describe(n) << "\n";
  return out.str();
}

std::string Take(gchar* s) {
  std::string r = s ? s : "";
  g_free(s);
  return r;
}

std::vector<AtspiAccessible*> Children(AtspiAccessible* a);
void Unref(const std::vector<AtspiAccessible*>& v);

bool HasState(AtspiAccessible* a, AtspiStateType state) {
  AtspiStateSet* set = atspi_accessible_get_state_set(a);
  const bool has = set && atspi_state_set_contains(set, state);
  if (set) g_object_unref(set);
  return has;
}

// The names of the targets of `a`'s labelled-by relations, "|" between them.
std::string LabelledBy(AtspiAccessible* a) {
  std::string out;
  GArray* set = atspi_accessible_get_relation_set(a, nullptr);
  if (!set) return out;
  for (guint i = 0; i < set->len; ++i) {
    AtspiRelation* r = g_array_index(set, AtspiRelation*, i);
    if (atspi_relation_get_relation_type(r) == ATSPI_RELATION_LABELLED_BY) {
      for (gint t = 0; t < atspi_relation_get_n_targets(r); ++t) {
        AtspiAccessible* target = atspi_relation_get_target(r, t);
        out += (out.empty() ? "" : "|") + Take(atspi_accessible_get_name(target, nullptr));
        g_object_unref(target);
      }
    }
    g_object_unref(r);
  }
  g_array_free(set, TRUE);
  return out;
}

// The names of the selected items of a list, "|" between them.
std::string SelectedItems(AtspiAccessible* list) {
  std::string out;
  std::vector<AtspiAccessible*> items = Children(list);
  for (AtspiAccessible* item : items)
    if (HasState(item, ATSPI_STATE_SELECTED))
      out += (out.empty() ? "" : "|") + Take(atspi_accessible_get_name(item, nullptr));
  Unref(items);
  return out;
}

std::string ValueOf(AtspiAccessible* a, const std::string& role) {
  if (role == "list") return SelectedItems(a);
  if (role == "combo box") {  // its list's selected item
    std::vector<AtspiAccessible*> lists = Children(a);
    const std::string v = lists.empty() ? "(no list)" : SelectedItems(lists[0]);
    Unref(lists);
    return v;
  }
  if (role == "text") {
    AtspiText* text = atspi_accessible_get_text_iface(a);
    if (!text) return "(no text interface)";
    std::string v = Take(atspi_text_get_text(text, 0, -1, nullptr));
    g_object_unref(text);
    return v;
  }
  if (role == "slider" || role == "spin button") {
    AtspiValue* value = atspi_accessible_get_value_iface(a);
    if (!value) return "(no value interface)";
    const double v = atspi_value_get_current_value(value, nullptr);
    g_object_unref(value);
    return std::to_string(std::lround(v));
  }
  if (role == "check box") return HasState(a, ATSPI_STATE_CHECKED) ? "checked" : "";
  return "";
}

Node Read(AtspiAccessible* a) {
  Node n{Take(atspi_accessible_get_role_name(a, nullptr)),
         Take(atspi_accessible_get_name(a, nullptr))};
  n.labelledBy = LabelledBy(a);
  n.value = ValueOf(a, n.role);
  return n;
}

// The children of `a`, each with a reference the caller drops (Unref).
std::vector<AtspiAccessible*> Children(AtspiAccessible* a) {
  std::vector<AtspiAccessible*> out;
  const int n = atspi_accessible_get_child_count(a, nullptr);
  for (int i = 0; i < n; ++i) {
    if (AtspiAccessible* c = atspi_accessible_get_child_at_index(a, i, nullptr)) out.push_back(c);
  }
  return out;
}
void Unref(const std::vector<AtspiAccessible*>& v) {
  for (AtspiAccessible* a : v) g_object_unref(a);
}

// The children of `a` in template order: the dialog layer stacks the earlier
// template control on top, which AT-SPI lists last.
std::vector<Node> ControlsInTemplateOrder(AtspiAccessible* a) {
  std::vector<AtspiAccessible*> c = Children(a);
  std::vector<Node> out;
  for (auto it = c.rbegin(); it != c.rend(); ++it) out.push_back(Read(*it));
  Unref(c);
  return out;
}

// The processes whose parent is `pid`, and theirs (from /proc).
std::vector<pid_t> Descendants(pid_t pid) {
  std::vector<pid_t> out{pid};
  for (std::size_t i = 0; i < out.size(); ++i) {
    DIR* d = opendir("/proc");
    if (!d) break;
    while (dirent* e = readdir(d)) {
      const pid_t p = static_cast<pid_t>(std::atoi(e->d_name));
      if (p <= 0) continue;
      std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
      std::string line;
      std::getline(stat, line);
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      char state = 0;
      pid_t ppid = 0;
      rest >> state >> ppid;
      if (ppid == out[i]) out.push_back(p);
    }
    closedir(d);
  }
  out.erase(out.begin());
  return out;
}

// The expected controls of each window, in template order; controls that
// lie under the preview or are never shown are not there. A combo is named by
// the item it shows (as Qt names it on this platform) and labelled by its
// static or group title; the other value controls are named by their label,
// and labelled by it where it is a static (Qt's own interfaces of edits,
// sliders and lists find no other label).
const std::vector<Node> kMainDialog = {
    {"radio button", "수직방향"},  // 1008
    {"radio button", "수평방향"},  // 1009
    {"image", ""},                 // 1006, the preview
    {"page tab list", ""},         // 1000: its window text "Tab1" is never shown
    {"push button", "설정"},       // 1022
    {"push button", "해제"},       // 1024
    {"push button", "종료"},       // 1025
    {"push button", "About"},      // 1023; the hidden help button 57670 is not there
};

// After the test's choices: 4 pages per sheet, paper A3.
const std::vector<Node> kLayoutPage = {
    {"panel", "분할수"},
    // 1015, the spare count combo, lies under the preview
    {"label", "- up"},
    {"panel", "용지선택"},
    {"combo box", "A3", "용지선택", "A3"},  // 1002
    {"panel", "경계지정"},
    {"radio button", "없음"},
    {"radio button", "박스"},
    {"radio button", "테두리"},
    {"panel", "선모양"},
    {"radio button", "실선"},
    {"radio button", "점선"},
    {"panel", ""},
    {"check box", "제본"},
    {"text", "제본", "", "0"},             // the binding edit: the check box is its group's title
    {"spin button", "제본", "제본", "0"},  // its up-down; window text "Spin1" never shown
    {"label", "mm"},
    {"radio button", "긴쪽 제본"},
    {"radio button", "짧은쪽 제본"},
    {"panel", "Watermark 새로만들기 및 삭제"},
    // 1026 and 1024, the spare check box and combo, lie under the preview
    {"panel", "프린터 종류"},
    {"combo box", "test", "프린터 종류", "test"},  // 1021
    {"label", "WM사용:"},
    {"check box", "WM1"},
    {"check box", "WM2"},
    {"check box", "WM3"},
    {"check box", "WM4"},
    {"check box", "WM5"},
    {"push button", "새로만들기/삭제하기"},
    {"combo box", "4", "분할수", "4"},  // 1001, pages per sheet
};

// `angle` as the page shows it.
std::vector<Node> WatermarkPage(int page, const std::string& angle = "0") {
  // Page 1 shows its library entry (LIST=1, "test").
  const std::string text = page == 1 ? "test" : "";
  std::vector<Node> v = {
      {"panel", "Watermarks"},
      {"list", "Watermarks", "", page == 1 ? "test" : "<None>"},
      {"panel", "각도 지정"},
      {"slider", "각도 지정", "", angle},
      {"text", "각도 지정", "", angle},
      {"label", "-90"},
      {"label", "0"},
      {"label", "+90"},
      {"panel", "위치 지정"},
      {"radio button", "중심"},
      {"radio button", "중심을 기준으로 상대위치"},
      {"label", "x:"},
      {"text", "x:", "x:", "0"},
      {"spin button", "x:", "x:", "0"},
      {"label", "y:"},
      {"text", "y:", "y:", "0"},
      {"spin button", "y:", "y:", "0"},
      {"panel", "Watermark 표시"},
      {"text", "Watermark 표시", "", text},
      {"push button", "폰트"},
      // 1051, the spare check box, lies under the preview
      {"check box", "첫 쪽만"},
      {"radio button", "모두 보기"},
      {"radio button", "WM" + std::to_string(page) + " 보기"},
  };
  return v;
}

const std::vector<Node> kAboutBox = {
    {"image", ""},  // the icon; its window text "128" is never shown
    {"label", "Dorrin Halvey 프린터 마법사 1.12"},
    {"label", "Copyright (C) Dorrin Halvey"},
    {"push button", "확인"},
};

const std::vector<Node> kLibraryDialog = {
    {"panel", "Watermarks"},      {"list", "Watermarks", "", "<None>"},
    {"text", "Watermark 표시"},  // empty until an entry is chosen
    {"panel", "Watermark 표시"},  {"push button", "새로 만들기"},
    {"push button", "삭제 하기"}, {"push button", "종료"},
};

// The entry's face and size, and the shade 30% that the test chooses.
const std::vector<Node> kFontDialog = {
    {"push button", "설정"},
    {"push button", "취소"},
    {"combo box", "명조", "폰트종류:", "명조"},
    {"label", "폰트종류:"},
    {"combo box", "100", "폰트크기:", "100"},
    {"label", "폰트크기:"},
    {"combo box", "30%", "음영비율:", "30%"},  // the shade combo, drawn without item texts
    {"label", "음영비율:"},
    {"label", "폰트외곽선:"},
    {"check box", "폰트외곽선:", "폰트외곽선:"},  // a check box without a text of its own
};

class Accessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/varnel-a11y-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    scratch_ = tmpl;
    fs::create_directories(scratch_ + "/app");
    fs::create_directories(scratch_ + "/home");
    ASSERT_TRUE(x_.Start(scratch_ + "/x")) << x_.error();

    // A session bus of our own that activates nothing, then the accessibility
    // bus launcher on it (which starts the accessibility bus and registry).
    const std::string bus = scratch_ + "/session-bus";
    {
      std::ofstream conf(scratch_ + "/session.conf");
      conf << "<busconfig><type>session</type><listen>unix:path=" << bus
           << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
              "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
              "<allow own=\"*\"/></policy></busconfig>\n";
    }
    ASSERT_TRUE(session_bus_.Start(
        {"dbus-daemon", "--nofork", "--config-file=" + scratch_ + "/session.conf"}, {},
        scratch_ + "/session-bus.log"));
    for (int i = 0; i < 100 && !fs::exists(bus); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(bus)) << ReadFile(scratch_ + "/session-bus.log");
    bus_address_ = "unix:path=" + bus;
    EnvChanges env = x_.ClientEnv();
    env["DBUS_SESSION_BUS_ADDRESS"] = bus_address_;
    env["HOME"] = scratch_ + "/home";
    ASSERT_TRUE(launcher_.Start({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}, env,
                                scratch_ + "/at-spi-bus-launcher.log"));

    // varnel from a folder of its own (its settings file goes beside it),
    // with no printers (a scheduler address where none listens).
    program_ = scratch_ + "/app/varnel";
    fs::copy_file(VARNEL_PROGRAM, program_, fs::copy_options::overwrite_existing);
    // One library entry, chosen on the first watermark tab: its font button is enabled.
    std::ofstream(scratch_ + "/app/varini") << "[WM1]\r\nMSG=test\r\n[TAB1]\r\nLIST=1\r\n";
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
    env["QT_QPA_PLATFORM"] = "xcb";
    env["CUPS_SERVER"] = scratch_ + "/no-cups";
    env["LPDEST"] = std::nullopt;
    env["PRINTER"] = std::nullopt;
    ASSERT_TRUE(varnel_.Start({program_}, env, scratch_ + "/varnel.log", scratch_ + "/app"));
    main_ = x_.WaitForWindow(varnel_.pid(), kMainTitle, 30s);
    ASSERT_NE(main_, 0u) << ReadFile(scratch_ + "/varnel.log");
    ASSERT_TRUE(x_.WaitForFocus(main_, 10s));

    // This process as an assistive tool on that bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_address_.c_str(), 1);
    setenv("DISPLAY", x_.display().c_str(), 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    ASSERT_EQ(atspi_init(), 0);
  }

  void TearDown() override {
    varnel_.Stop();
    // The launcher's children (the accessibility bus and its registry) end with it.
    const std::vector<pid_t> helpers =
        launcher_.pid() > 0 ? Descendants(launcher_.pid()) : std::vector<pid_t>{};
    launcher_.Stop();
    for (pid_t p : helpers) kill(p, SIGKILL);
    session_bus_.Stop();
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }

  // The top-level window of varnel titled `title`, as AT-SPI sees it;
  // waits until it appears (nullptr after 15 s). The caller unrefs it.
  AtspiAccessible* Window(const std::string& title) {
    for (auto until = Clock::now() + 15s; Clock::now() < until;
         std::this_thread::sleep_for(100ms)) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      AtspiAccessible* desktop = atspi_get_desktop(0);
      atspi_accessible_clear_cache(desktop);
      AtspiAccessible* found = nullptr;
      std::vector<AtspiAccessible*> apps = Children(desktop);
      for (AtspiAccessible* app : apps) {
        if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) != varnel_.pid())
          continue;
        std::vector<AtspiAccessible*> windows = Children(app);
        for (AtspiAccessible* w : windows) {
          if (!found && Read(w).name == title)
            found = static_cast<AtspiAccessible*>(g_object_ref(w));
        }
        Unref(windows);
      }
      Unref(apps);
      g_object_unref(desktop);
      if (found) return found;
    }
    return nullptr;
  }

  // The controls of `container` as expected; the program may still be taking
  // in the input just sent, so they are read again until they agree or 10 s pass.
  void ExpectControls(AtspiAccessible* container, const std::vector<Node>& expected,
                      const std::string& what) {
    std::vector<Node> got = ControlsInTemplateOrder(container);
    for (auto until = Clock::now() + 10s; got != expected && Clock::now() < until;) {
      std::this_thread::sleep_for(100ms);
      atspi_accessible_clear_cache(container);
      got = ControlsInTemplateOrder(container);
    }
    EXPECT_EQ(got, expected) << what << ": AT-SPI reports\n"
                             << Describe(got) << "expected\n"
                             << Describe(expected);
  }

  std::string scratch_, bus_address_, program_;
  XSession x_;
  ChildProcess session_bus_, launcher_, varnel_;
  unsigned long main_ = 0;
};

// A screen reader's reading of every dialog after choices made with real
// input: each control's role, name, label (the labelled-by relation) and value.
TEST_F(Accessibility, EveryControlIsAnnouncedWithItsRoleLabelAndValue) {
  AtspiAccessible* main = Window("Dorrin Halvey 프린터 마법사 1.12");
  ASSERT_NE(main, nullptr) << "varnel never appeared on the accessibility bus:\n"
                           << ReadFile(scratch_ + "/varnel.log");
  EXPECT_EQ(Read(main).role, "dialog");
  ExpectControls(main, kMainDialog, "main dialog");

  // 4 pages per sheet with a click and keys in the open list, then paper A3
  // (the paper list is enabled from two pages per sheet on).
  ASSERT_TRUE(x_.Click(main_, LayoutPagePoint(res::layout::kPagesPerSheet)));
  ASSERT_TRUE(x_.Keys({"Down", "Down", "Return"}));
  ASSERT_TRUE(x_.Click(main_, LayoutPagePoint(res::layout::kPaper)));
  ASSERT_TRUE(x_.Keys({"Down", "Return"}));

  // The watermark pages are built when first shown: each tab once with the
  // mouse, then the Layout tab again.
  for (int n : {1, 2, 3, 4, 5, 0}) {
    ASSERT_TRUE(x_.Click(main_, TabPoint(n)));
    ASSERT_TRUE(x_.WaitUntilHandled(main_));
  }

  // The tab control: its row of tabs, then the six pages in the order they
  // were built.
  std::vector<AtspiAccessible*> mainChildren = Children(main);
  AtspiAccessible* tab = nullptr;
  for (AtspiAccessible* c : mainChildren) {
    if (Read(c) == Node{"page tab list", ""}) tab = c;
  }
  ASSERT_NE(tab, nullptr);
  std::vector<AtspiAccessible*> tabChildren = Children(tab);
  ASSERT_EQ(tabChildren.size(), 7u) << Describe(ControlsInTemplateOrder(tab));
  std::vector<Node> tabs;
  for (AtspiAccessible* t : Children(tabChildren[0])) {
    tabs.push_back(Read(t));
    g_object_unref(t);
  }
  EXPECT_EQ(std::vector<Node>(tabs.begin(), tabs.begin() + 6),
            (std::vector<Node>{{"page tab", "Layout"},
                               {"page tab", "Watermark1"},
                               {"page tab", "Watermark2"},
                               {"page tab", "Watermark3"},
                               {"page tab", "Watermark4"},
                               {"page tab", "Watermark5"}}));
  // A page's caption is never shown: pages have no name.
  for (std::size_t i = 1; i < tabChildren.size(); ++i)
    EXPECT_EQ(Read(tabChildren[i]), (Node{"panel", ""})) << "page " << i - 1;
  ExpectControls(tabChildren[1], kLayoutPage, "layout page");
  for (int page = 1; page <= 5; ++page)
    ExpectControls(tabChildren[static_cast<std::size_t>(page) + 1], WatermarkPage(page),
                   "watermark page " + std::to_string(page));
  auto* page1 = static_cast<AtspiAccessible*>(g_object_ref(tabChildren[2]));
  Unref(tabChildren);
  Unref(mainChildren);
  g_object_unref(main);

  // The about box, opened and closed with the mouse.
  ASSERT_TRUE(x_.Click(main_, MainPoint(res::wizard::kAbout)));
  AtspiAccessible* about = Window("Dorrin Halvey 프린터 마법사란?");
  ASSERT_NE(about, nullptr) << "no about box";
  ExpectControls(about, kAboutBox, "about box");
  g_object_unref(about);
  const unsigned long aboutWindow = x_.WaitForWindow(varnel_.pid(), "마법사란", 10s);
  ASSERT_NE(aboutWindow, 0u);
  ASSERT_TRUE(x_.WaitForFocus(aboutWindow, 10s));
  ASSERT_TRUE(x_.Keys({"Return"}));
  ASSERT_TRUE(x_.WaitForWindowGone(aboutWindow, varnel_.pid(), 10s));

  // The library dialog, from the layout page's button.
  ASSERT_TRUE(x_.WaitForFocus(main_, 10s));
  ASSERT_TRUE(x_.Click(main_, LayoutPagePoint(res::layout::kLibrary)));
  AtspiAccessible* library = Window("Watermark 새로만들기 및 삭제하기");
  ASSERT_NE(library, nullptr) << "no library dialog";
  ExpectControls(library, kLibraryDialog, "library dialog");
  g_object_unref(library);
  const unsigned long libraryWindow = x_.WaitForWindow(varnel_.pid(), kLibraryTitle, 10s);
  ASSERT_NE(libraryWindow, 0u);
  ASSERT_TRUE(x_.Click(libraryWindow, LibraryPoint(res::wmlib::kExit)));
  ASSERT_TRUE(x_.WaitForWindowGone(libraryWindow, varnel_.pid(), 10s));

  // The font dialog, from the first watermark tab, with the shade 30% chosen
  // in its open list; its shade items are named by the percentage they show,
  // the chosen one selected.
  ASSERT_TRUE(x_.WaitForFocus(main_, 10s));
  ASSERT_TRUE(x_.Click(main_, TabPoint(1)));
  ASSERT_TRUE(x_.WaitUntilHandled(main_));
  ASSERT_TRUE(x_.Click(main_, WatermarkPagePoint(1, res::wmpage::kFont)));
  AtspiAccessible* font = Window("Watermark Font");
  ASSERT_NE(font, nullptr) << "no font dialog";
  const unsigned long fontWindow = x_.WaitForWindow(varnel_.pid(), kFontTitle, 10s);
  ASSERT_NE(fontWindow, 0u);
  ASSERT_TRUE(x_.WaitForFocus(fontWindow, 10s));
  ASSERT_TRUE(
      x_.Click(fontWindow, ControlPoint(res::WatermarkFontTemplate(), res::wmfont::kShade)));
  ASSERT_TRUE(x_.Keys({"Home", "Down", "Down", "Down", "Return"}));
  ExpectControls(font, kFontDialog, "font dialog");
  std::vector<Node> shades;
  for (AtspiAccessible* c : Children(font)) {
    if (Read(c).name == "30%") {
      std::vector<AtspiAccessible*> list = Children(c);
      if (!list.empty())
        for (AtspiAccessible* item : Children(list[0])) {
          shades.push_back({Read(item).role, Read(item).name});
          shades.back().value = HasState(item, ATSPI_STATE_SELECTED) ? "selected" : "";
          g_object_unref(item);
        }
      Unref(list);
    }
    g_object_unref(c);
  }
  std::vector<Node> percents;
  for (int i = 0; i <= 10; ++i)
    percents.push_back({"list item", std::to_string(i * 10) + "%", "", i == 3 ? "selected" : ""});
  EXPECT_EQ(shades, percents);
  g_object_unref(font);
  ASSERT_TRUE(x_.Keys({"Escape"}));
  ASSERT_TRUE(x_.WaitForWindowGone(fontWindow, varnel_.pid(), 10s));

  // The angle, two steps with the keys on the first watermark tab's slider.
  ASSERT_TRUE(x_.WaitForFocus(main_, 10s));
  ASSERT_TRUE(x_.Click(main_, WatermarkPagePoint(1, res::wmpage::kAngleSlider)));
  ASSERT_TRUE(x_.Keys({"Right", "Right"}));
  ExpectControls(page1, WatermarkPage(1, "2"), "watermark page 1 at 2 degrees");
  g_object_unref(page1);
}

}  // namespace
