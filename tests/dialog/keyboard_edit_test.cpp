// Edits under real X input: typing, the paste keys, drag and drop and undo,
// with a text limit in code page 949 bytes and characters that code page
// 949 cannot hold. Each change notifies once, after the text has changed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <string>
#include <vector>

#include "dialog/beep.h"
#include "dialog/cp949.h"
#include "dialog/dialog.h"
#include "dialog/notify.h"
#include "keyboard_desk.h"

namespace varnel::keyboard {
namespace {

constexpr int kLimited = 2001;  // six bytes: three Hangul syllables
constexpr int kFree = 2002;     // no limit

const dlg::DialogTemplate& EditTemplate() {
  static const dlg::DialogTemplate t = [] {
    dlg::DialogTemplate d;
    d.id = 9001;
    d.cx = 200;
    d.cy = 60;
    d.caption = "edits";
    d.style = dlg::DialogStyle::Popup | dlg::DialogStyle::Caption | dlg::DialogStyle::SysMenu;
    const auto edit = [](int id, int y, int limit) {
      dlg::ControlTemplate c;
      c.id = id;
      c.kind = dlg::Kind::Edit;
      c.x = 10;
      c.y = y;
      c.cx = 180;
      c.cy = 14;
      c.style = dlg::Style::TabStop | dlg::Style::Border | dlg::Style::AutoHScroll;
      c.textLimit = limit;
      return c;
    };
    d.controls = {edit(kLimited, 10, 6), edit(kFree, 32, 0)};
    return d;
  }();
  return t;
}

std::string Cp(const char* utf8) {
  return dlg::ToCp949(QString::fromUtf8(utf8));
}

// Records each change notification with the text its handler read.
class EditDialog : public dlg::Dialog {
 public:
  EditDialog() : Dialog(EditTemplate()) {
    for (int id : {kLimited, kFree})
      Bind(id, dlg::Notify::EditChange, [this, id] { changes.push_back(GetDlgItemText(id)); });
  }
  std::vector<std::string> changes;  // cp949, as the handler read it
  QLineEdit* Edit(int id) const { return GetEdit(id); }
};

class EditKeys : public testing::Test {
 protected:
  void SetUp() override {
    // Keys of their own for the characters typed, so that xdotool need not
    // remap a key while the client reads the map.
    static const bool bound =
        Desk().BindKeysyms({0x100AC00, 0x100B098, 0x100B2E4, 0x100B77C, 0xFC, 0x101F600});
    ASSERT_TRUE(bound) << Desk().error();
    m_dialog.Create(nullptr);
    ASSERT_TRUE(Activate(&m_dialog));
  }

  // Puts `text` into the edit as the program does, focused, caret at the end.
  void Prepare(int id, const char* utf8) {
    m_dialog.SetDlgItemText(id, Cp(utf8));
    m_dialog.Edit(id)->setFocus();
    m_dialog.Edit(id)->end(false);
    ASSERT_TRUE(PumpUntil([&] { return FocusedId() == id; }));
    m_dialog.changes.clear();
  }
  std::string Text(int id) const { return m_dialog.GetDlgItemText(id); }

  EditDialog m_dialog;
};

TEST_F(EditKeys, TypingNotifiesEachKeyAndStopsAtTheLimitWithABeep) {
  ASSERT_NO_FATAL_FAILURE(Prepare(kLimited, ""));
  ASSERT_TRUE(Keys({"a", "b", "UAC00", "UB098"}));
  EXPECT_EQ(m_dialog.changes, (std::vector<std::string>{"a", "ab", Cp("ab가"), Cp("ab가나")}));
  const int beeps = dlg::BeepCount();
  m_dialog.changes.clear();
  ASSERT_TRUE(Keys({"c"}));  // a seventh byte
  EXPECT_EQ(Text(kLimited), Cp("ab가나"));
  EXPECT_TRUE(m_dialog.changes.empty());
  EXPECT_EQ(dlg::BeepCount(), beeps + 1);
}

TEST_F(EditKeys, CharactersWithoutACodePage949FormAreRefusedWithABeep) {
  for (int id : {kLimited, kFree}) {
    ASSERT_NO_FATAL_FAILURE(Prepare(id, "ab"));
    const int beeps = dlg::BeepCount();
    ASSERT_TRUE(Keys({"udiaeresis", "U1F600"}));
    EXPECT_EQ(Text(id), "ab") << id;
    EXPECT_TRUE(m_dialog.changes.empty()) << id;
    EXPECT_EQ(dlg::BeepCount(), beeps + 2) << id;
  }
}

TEST_F(EditKeys, PastesCutATooLongTextToFitAtACharacterBoundary) {
  struct Case {
    int id;
    const char* shown;
    bool selectAll;
    const char* clip;
    const char* key;
    const char* result;  // one notification when it differs from `shown`
    int beeps;
  };
  const Case cases[] = {
      {kLimited, "", false, "가나다라", "ctrl+v", "가나다", 0},
      // "나" would leave a sixth byte for half a syllable: it stays out whole.
      {kLimited, "bc", false, "a가나", "shift+Insert", "bca가", 0},
      {kLimited, "abcdef", true, "가나다라", "ctrl+v", "가나다", 0},
      {kLimited, "abcdef", false, "x", "ctrl+v", "abcdef", 1},
      // A paste holding a character without a code page 949 form goes nowhere.
      {kLimited, "ab", false, "가😀", "ctrl+v", "ab", 1},
      {kFree, "ab", false, "xü", "shift+Insert", "ab", 1},
      {kFree, "ab", false, "가나다라마바사", "ctrl+v", "ab가나다라마바사", 0},
      // The middle button pastes the window system's selection the same way.
      {kLimited, "ab", false, "가나다", "middle", "ab가나", 0},
      {kLimited, "ab", false, "ü", "middle", "ab", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " + " + c.clip);
    ASSERT_NO_FATAL_FAILURE(Prepare(c.id, c.shown));
    if (c.selectAll) m_dialog.Edit(c.id)->selectAll();
    const bool middle = std::string(c.key) == "middle";
    QApplication::clipboard()->setText(QString::fromUtf8(c.clip),
                                       middle ? QClipboard::Selection : QClipboard::Clipboard);
    const int beeps = dlg::BeepCount();
    QLineEdit* edit = m_dialog.Edit(c.id);
    if (middle)
      ASSERT_TRUE(Click(edit, QPoint(edit->width() - 4, edit->height() / 2), 2));
    else
      ASSERT_TRUE(Keys({c.key}));
    EXPECT_EQ(Text(c.id), Cp(c.result));
    const bool changed = std::string(c.shown) != c.result;
    EXPECT_EQ(m_dialog.changes,
              changed ? std::vector<std::string>{Cp(c.result)} : std::vector<std::string>{});
    EXPECT_EQ(dlg::BeepCount(), beeps + c.beeps);
  }
}

// A pasted text goes in up to its first line break (CR or LF), then the limit
// and the code page apply to what is left; an empty first line replaces the
// selection with nothing.
TEST_F(EditKeys, PastesStopAtTheFirstLineBreak) {
  struct Case {
    int id;
    const char* shown;
    bool selectAll;
    const char* clip;
    const char* key;  // "middle": the middle button; "menu": the context menu's Paste
    const char* result;
    int beeps;
  };
  const Case cases[] = {
      {kFree, "", false, "Top\nSecret", "ctrl+v", "Top", 0},
      {kFree, "Entry", true, "\nKeep", "ctrl+v", "", 0},
      {kFree, "ab", false, "\r\nx", "shift+Insert", "ab", 0},
      {kLimited, "", false, "가나다라\r\nx", "ctrl+v", "가나다", 0},
      // What follows the break is not pasted, so it cannot be refused either.
      {kLimited, "ab", false, "가\rü", "ctrl+v", "ab가", 0},
      {kFree, "ab", false, "cd\ref", "middle", "abcd", 0},
      {kFree, "ab", false, "x\ny", "menu", "abx", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " + " + c.clip + " by " + c.key);
    ASSERT_NO_FATAL_FAILURE(Prepare(c.id, c.shown));
    if (c.selectAll) m_dialog.Edit(c.id)->selectAll();
    const std::string key = c.key;
    QApplication::clipboard()->setText(
        QString::fromUtf8(c.clip), key == "middle" ? QClipboard::Selection : QClipboard::Clipboard);
    const int beeps = dlg::BeepCount();
    QLineEdit* edit = m_dialog.Edit(c.id);
    if (key == "middle") {
      ASSERT_TRUE(Click(edit, QPoint(edit->width() - 4, edit->height() / 2), 2));
    } else if (key == "menu") {
      ASSERT_TRUE(Click(edit, QPoint(edit->width() - 4, edit->height() / 2), 3));
      ASSERT_TRUE(PumpUntil([] { return QApplication::activePopupWidget() != nullptr; }));
      ASSERT_TRUE(Keys({"p"}));  // "&Paste"
      ASSERT_TRUE(PumpUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    } else {
      ASSERT_TRUE(Keys({c.key}));
    }
    EXPECT_EQ(Text(c.id), Cp(c.result));
    const bool changed = std::string(c.shown) != c.result;
    EXPECT_EQ(m_dialog.changes,
              changed ? std::vector<std::string>{Cp(c.result)} : std::vector<std::string>{});
    EXPECT_EQ(dlg::BeepCount(), beeps + c.beeps);
  }
}

TEST_F(EditKeys, UndoTakesBackACutPasteAlone) {
  ASSERT_NO_FATAL_FAILURE(Prepare(kLimited, ""));
  ASSERT_TRUE(Keys({"x"}));
  QApplication::clipboard()->setText(QString::fromUtf8("가나다라"));
  ASSERT_TRUE(Keys({"ctrl+v"}));
  ASSERT_EQ(Text(kLimited), Cp("x가나"));
  m_dialog.changes.clear();
  ASSERT_TRUE(Keys({"ctrl+z"}));
  EXPECT_EQ(Text(kLimited), "x");
  EXPECT_EQ(m_dialog.changes, (std::vector<std::string>{"x"}));
}

TEST_F(EditKeys, DropIsCutToFitOrRefusedWhole) {
  QWidget source;
  source.setWindowTitle("source");
  source.setGeometry(m_dialog.frameGeometry().left(), m_dialog.frameGeometry().bottom() + 40, 300,
                     60);
  QLineEdit drag(&source);
  drag.setGeometry(10, 10, 280, 30);
  drag.setDragEnabled(true);
  source.show();
  ASSERT_TRUE(Activate(&source));
  struct Case {
    const char* dragged;
    const char* result;
  };
  const Case cases[] = {{"가나다라마", "가나다"},
                        {"a😀", ""},
                        // Up to the first line break, then cut to fit.
                        {"가나다라\nx", "가나다"},
                        {"ab\r\ncd", "ab"},
                        {"ab\nü", "ab"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dragged);
    m_dialog.SetDlgItemText(kLimited, "");
    m_dialog.changes.clear();
    drag.setText(QString::fromUtf8(c.dragged));
    drag.selectAll();
    QLineEdit* target = m_dialog.Edit(kLimited);
    ASSERT_TRUE(Drag(&drag, QPoint(20, 15), target, QPoint(20, target->height() / 2)));
    EXPECT_EQ(Text(kLimited), Cp(c.result));
    EXPECT_EQ(m_dialog.changes,
              *c.result ? std::vector<std::string>{Cp(c.result)} : std::vector<std::string>{});
    EXPECT_EQ(drag.text(), QString::fromUtf8(c.dragged)) << "a drop copies";
  }
}

TEST_F(EditKeys, AccessibleTextObeysTheLimit) {
  QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(m_dialog.Edit(kLimited));
  ASSERT_NE(edit, nullptr);
  QAccessibleEditableTextInterface* editing = edit->editableTextInterface();
  ASSERT_NE(editing, nullptr);
  // The value set whole, and text inserted through the editing interface.
  struct Case {
    const char* shown;
    const char* set;     // as the whole value, when not null
    const char* insert;  // at the start, when not null
    const char* result;
    int beeps;
  };
  const Case cases[] = {
      {"", "가나다라", nullptr, "가나다", 0}, {"", "ab", nullptr, "ab", 0},
      {"ab", "ü", nullptr, "ab", 1},          {"", "a가나다", nullptr, "a가나", 0},
      {"", nullptr, "가나다라", "가나다", 0}, {"ab", nullptr, "ü", "ab", 1},
      {"ab", nullptr, "😀", "ab", 1},          {"abcdef", nullptr, "x", "abcdef", 1},
      {"ab", nullptr, "가나다", "가나ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " + " + (c.set ? c.set : c.insert));
    m_dialog.SetDlgItemText(kLimited, Cp(c.shown));
    m_dialog.changes.clear();
    const int beeps = dlg::BeepCount();
    if (c.set)
      edit->setText(QAccessible::Value, QString::fromUtf8(c.set));
    else
      editing->insertText(0, QString::fromUtf8(c.insert));
    EXPECT_EQ(Text(kLimited), Cp(c.result));
    const bool changed = std::string(c.shown) != c.result;
    EXPECT_EQ(m_dialog.changes,
              changed ? std::vector<std::string>{Cp(c.result)} : std::vector<std::string>{});
    EXPECT_EQ(dlg::BeepCount(), beeps + c.beeps);
  }
}

}  // namespace
}  // namespace varnel::keyboard
