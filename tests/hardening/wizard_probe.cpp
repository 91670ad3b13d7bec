/*
 * Opens the wizard dialog once on a given settings file, collects out-of-range values as text, and
 * compares settings files by the lines the program does not write. RunWizardOnce points
 * process-wide state at the file and queues a callback that drives the dialog while DoModal runs.
 * The Check functions report through a Checker that appends to the result. Afterwards the shared
 * state is put back, so runs must follow one another and not overlap. ForeignLines and MissingLine
 * work on plain text: the lines the first picks from one text can be looked up in a later text by
 * the second.
 */
#include "hardening/wizard_probe.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <set>
#include <string_view>

#include "app/icon_loader.h"
#include "app/wizard_dlg.h"
#include "dialog/combo_box.h"
#include "dialog/face_substitutions.h"
#include "dialog/list_box.h"
#include "dialog/test_seam.h"
#include "layout/layout_values.h"
#include "printer/memory_spooler.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "watermark/library_table.h"

namespace hardening {
namespace {

namespace ids = res::layout;

// Collects problems instead of stopping at the first, so one run reports each bad value it meets.
class Checker {
 public:
  // Refers to the caller's vector, which must outlive the Checker; RunWizardOnce passes the one in
  // its result.
  std::vector<std::string>& problems;

  // Both bounds are allowed values. Equal bounds demand one exact value.
  void InRange(const std::string& what, long long value, long long lowest, long long highest) {
    if (value < lowest || value > highest)
      problems.push_back(what + " = " + std::to_string(value) + ", outside " +
                         std::to_string(lowest) + ".." + std::to_string(highest));
  }
  // A selection of a list of `count` items: an item, or nothing (-1).
  void Selection(const std::string& what, int sel, int count) {
    // For an empty list the range is -1..-1, so only "nothing selected" passes.
    InRange(what + " selection", sel, -1, count - 1);
  }
  // A radio group shows at most one choice.
  void Radios(const std::string& what, const dlg::Dialog& page, std::initializer_list<int> group) {
    int checked = 0;
    for (int id : group) {
      const int state = page.IsDlgButtonChecked(id);
      InRange(what + " radio " + std::to_string(id), state, 0, 1);
      // Counts a button only when its state is exactly 1; another nonzero state is reported by the
      // line above instead.
      checked += state == 1;
    }
    // A group with nothing checked passes; two checked buttons are a problem.
    InRange(what + " radios checked", checked, 0, 1);
  }
};

// 18 is accepted by name, whether or not the table holds it.
bool IsAcceptedPagesPerSheet(int n) {
  return n == 18 || std::find(model::kPagesPerSheet.begin(), model::kPagesPerSheet.end(), n) !=
                        model::kPagesPerSheet.end();
}

void CheckLayoutPage(CWizardDlg& d, Checker& c) {
  CLayoutPage& page = d.m_layoutPage;
  dlg::ComboBox* pages = page.GetComboBox(ids::kPagesPerSheet);
  dlg::ComboBox* paper = page.GetComboBox(ids::kPaper);
  dlg::ComboBox* printer = page.GetComboBox(ids::kPrinter);
  // All three are dereferenced below, so one missing combo ends the checks of this page with a
  // single problem.
  if (!pages || !paper || !printer) {
    c.problems.push_back("a combo of the Layout page is missing");
    return;
  }
  c.Selection("pages-per-sheet combo", pages->GetCurSel(), pages->GetCount());
  c.Selection("paper combo", paper->GetCurSel(), paper->GetCount());
  c.Selection("printer combo", printer->GetCurSel(), printer->GetCount());
  // Equal bounds: the combo must hold exactly one item for each paper.
  c.InRange("paper combo items", paper->GetCount(), layout::kPaperCount, layout::kPaperCount);
  c.Radios("border", page, {ids::kBorderNone, ids::kBorderBox, ids::kBorderFrame});
  c.Radios("line", page, {ids::kLineSolid, ids::kLineDotted});
  c.Radios("binding edge", page, {ids::kLongEdge, ids::kShortEdge});
  c.InRange("binding check", page.IsDlgButtonChecked(ids::kBindingCheck), 0, 1);
  // Relies on the five use checks having consecutive ids; the text counts them from 1.
  for (int k = 0; k < 5; ++k)
    c.InRange("use check " + std::to_string(k + 1),
              page.IsDlgButtonChecked(ids::kUseWatermark1 + k), 0, 1);
  const std::string size = page.GetDlgItemText(ids::kBindingSize);
  if (!size.empty()) {
    // The length and digit tests come first so that std::stoi cannot throw: it sees 99 at most. A
    // text such as "-1" is reported as shown, while "99" goes on to the range check.
    if (size.size() > 2 || !std::all_of(size.begin(), size.end(),
                                        [](unsigned char ch) { return std::isdigit(ch) != 0; })) {
      c.problems.push_back("binding size field shows \"" + size + "\"");
    } else {
      c.InRange("binding size field", std::stoi(size), 0, layout::kMaxBindingSize);
    }
  }
}

// Needs a page that has been shown, because its controls are read; RunWizardOnce shows them all
// before calling this.
void CheckWatermarkPage(CWatermarkPage& page, Checker& c) {
  const std::string tab = "tab " + std::to_string(page.Page());
  dlg::ListBox* list = page.GetListBox(res::wmpage::kList);
  if (!list) {
    c.problems.push_back(tab + ": the library list is missing");
    return;
  }
  const int count = list->GetCount();
  // At least one item is required. With a count of 0 the index check below would reject every
  // value as well.
  c.InRange(tab + " list items", count, 1, model::kLibraryPositions);
  c.Selection(tab + " list", list->GetCurSel(), count);
  // Unlike the selection of the control, the member may not be -1.
  c.InRange(tab + " list index member", page.m_nListIndex, 0, count - 1);
  c.InRange(tab + " first-page-only check", page.IsDlgButtonChecked(res::wmpage::kFirstPageOnly), 0,
            1);
  c.Radios(tab + " position", page, {res::wmpage::kCentre, res::wmpage::kRelative});
  c.InRange(tab + " font dialog face row", page.FontDlg().m_nFontIndex, 0, model::kFontRows - 1);
  c.InRange(tab + " font dialog shade index", page.FontDlg().m_nShadeIndex, 0,
            model::kShadeColours - 1);
}

// Checks the values the preview holds, not the controls. It runs once on the state after opening
// and again after Set.
void CheckPreview(CWizardDlg& d, Checker& c) {
  const CPreviewCtrl& p = d.m_preview;
  if (!IsAcceptedPagesPerSheet(p.m_nPagesPerSheet))
    c.problems.push_back("preview pages per sheet " + std::to_string(p.m_nPagesPerSheet));
  c.InRange("preview paper", p.m_nPaperSize, 0, layout::kPaperCount - 1);
  c.InRange("preview border", p.m_nBorder, 0, 2);
  c.InRange("preview line", p.m_nLineStyle, 0, 1);
  c.InRange("preview orientation", p.m_nOrientation, 0, 1);
  c.InRange("preview binding", p.m_bBinding, 0, 1);
  c.InRange("preview binding edge", p.m_nBindingEdge, 0, 1);
  // The margin is the binding size less the offset, so sizes from 0 to the maximum give exactly
  // this range; size 0 gives the lowest margin.
  c.InRange("preview binding margin", p.m_nBindingMargin, -model::kBindingMarginOffset,
            layout::kMaxBindingSize - model::kBindingMarginOffset);
  // The order matters: slot s is checked against the names of pages[s], so the pages must stand in
  // slot order, one for each slot.
  CWatermarkPage* pages[] = {&d.m_watermarkPage1, &d.m_watermarkPage2, &d.m_watermarkPage3,
                             &d.m_watermarkPage4, &d.m_watermarkPage5};
  for (int s = 0; s < preview::kSlots; ++s) {
    const std::string slot = "preview slot " + std::to_string(s);
    c.InRange(slot + " use", p.m_slots[s].m_bUse, 0, 1);
    c.InRange(slot + " loaded", p.m_bLoaded[s], 0, 1);
    // Uses the names the page holds and not its list box, since the first call comes before the
    // watermark pages are built.
    const int count = pages[s]->Names().Count();
    c.InRange(slot + " selection", p.m_slots[s].m_nSelection, 0, count - 1);
    const COLORREF shade = p.m_crShade[s];
    // A COLORREF keeps red in the lowest byte, then green, then blue. 0x00808080 gives 128 three
    // times and passes; 0x00808081 gives red 129 and is reported.
    const int r = shade & 0xFF, g = (shade >> 8) & 0xFF, b = (shade >> 16) & 0xFF;
    if (r != g || g != b) c.problems.push_back(slot + " shade is not a grey");
    if (p.m_strFace[s].empty()) c.problems.push_back(slot + " has no face");
    if (p.m_slots[s].m_strText.size() > 249)
      c.problems.push_back(slot + " text of " + std::to_string(p.m_slots[s].m_strText.size()) + " bytes");
  }
}

// Paints the whole dialog as the screen would.
void Paint(CWizardDlg& d, Checker& c) {
  // Grabbing renders the dialog with its child widgets, so their paint code runs. Only the size of
  // the image is judged, not its pixels.
  const QImage image = d.grab().toImage();
  if (image.isNull() || image.width() < 100 || image.height() < 100)
    c.problems.push_back("the dialog did not paint");
}

}  // namespace

ProbeResult RunWizardOnce(const std::string& iniPath) {
  ProbeResult result;
  settings::OverrideSettingsFilePath(iniPath);
  settings::DropProfileCache();
  app::InstallIconLoader();
  dlg::InstallFaceSubstitutions();  // as the program does at start
  dlg::TestSeam::Enable();
  dlg::TestSeam::Reset();
  CLayoutPage::s_nLastPagesPerSheet = 0;  // each run stands for a new process
  // Shared with the dialog, so the job count can still be read after the dialog is gone.
  auto spooler = std::make_shared<varnel::MemorySpooler>(
      std::vector<varnel::PrinterInfo>{{"alpha", false}, {"beta", true}});
  {
    // The dialog lives in its own block so that it is destroyed while the settings path still
    // names the file of this run.
    CWizardDlg dlg(spooler);
    dlg::Dialog::SetMainWnd(&dlg);
    Checker c{result.problems};
    // Must be queued before DoModal, which does not return until the dialog ends; the callback
    // runs inside that call.
    dlg::TestSeam::QueueModal(
        [&](dlg::Dialog& base) {
          auto& d = static_cast<CWizardDlg&>(base);
          // The printer combo is checked next, so the printer list gets up to 20 seconds to
          // arrive.
          d.m_printerList.WaitListed(varnel::Clock::now() + std::chrono::seconds(20));
          result.opened = true;
          CheckLayoutPage(d, c);
          CheckPreview(d, c);
          // The watermark pages are built when first shown.
          for (int n = 5; n >= 0; --n) {
            // Counting down builds the five watermark pages first and leaves page 0 shown for the
            // steps that follow.
            d.ShowPage(n);
            Paint(d, c);
          }
          CheckWatermarkPage(d.m_watermarkPage1, c);
          CheckWatermarkPage(d.m_watermarkPage2, c);
          CheckWatermarkPage(d.m_watermarkPage3, c);
          CheckWatermarkPage(d.m_watermarkPage4, c);
          CheckWatermarkPage(d.m_watermarkPage5, c);
          for (int orientation : {res::wizard::kHorizontal, res::wizard::kVertical}) {
            d.GetButton(orientation)->click();
            Paint(d, c);
          }
          d.GetPushButton(res::wizard::kSet)->click();
          // Checked again so that a value changed by the page switches, the orientation buttons or
          // Set is caught too.
          CheckPreview(d, c);
          d.GetPushButton(res::wizard::kExit)->click();
        },
        77);
    const int r = dlg.DoModal();
    // 77 is the value queued with the callback; seeing it here means the click on Exit did not
    // supply the result.
    if (r == 77) result.problems.push_back("Exit did not end the run");
    // Cleared while the dialog still exists, so the main window pointer never dangles.
    dlg::Dialog::SetMainWnd(nullptr);
  }
  // Copied out before the Reset below.
  for (const dlg::ShownMessage& m : dlg::TestSeam::Messages())
    result.messages.push_back(m.text.toStdString());
  result.jobs = static_cast<int>(spooler->jobs().size());
  dlg::TestSeam::Reset();
  settings::OverrideSettingsFilePath("");
  settings::DropProfileCache();
  return result;
}

// Joining the result gives the text back unchanged. "a\r\nb" yields "a\r\n" and "b"; an empty text
// yields no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

namespace {

// The newline is not a blank here, so a trimmed line may still end in one. Names and keys are cut
// at ']' and '=', which come before it.
constexpr std::string_view kBlanks = " \t\r\v\f";

// The result points into the argument's characters, which must stay alive. Text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view s) {
  const std::size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

// Changes only a to z, whatever the locale.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& ch : u)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return u;
}

// Expects the name in upper case. The sets are static, so ForeignLines can keep a pointer to the
// result between lines; an unknown section gets the empty set.
const std::set<std::string>& OwnedKeys(const std::string& section) {
  static const std::set<std::string> none;
  static const std::set<std::string> layoutKeys = {"PAGECOUNT", "SOURCEPAPER", "BORDER",  "LINE",
                                                   "BINDCHK",   "BINDSIZE",    "BINDDIR", "WM1CHK",
                                                   "WM2CHK",    "WM3CHK",      "WM4CHK",  "WM5CHK"};
  static const std::set<std::string> libraryKeys = {"MSG",  "ANGLE", "XRELPOS", "YRELPOS",
                                                    "FONT", "FNTSZ", "FNTSHD",  "OUTLINE"};
  static const std::set<std::string> tabKeys = {"ONLYPAGECHECK", "LIST",    "MSG",  "ANGLE",
                                                "XRELPOS",       "YRELPOS", "FONT", "FNTSZ",
                                                "FNTSHD",        "OUTLINE"};
  if (section == "LAYOUT") return layoutKeys;
  // Whole names are compared, so "WM01" does not count as "WM1".
  for (int i = 1; i <= settings::kLibraryCapacity; ++i)
    if (section == "WM" + std::to_string(i)) return libraryKeys;
  for (int k = 1; k <= settings::kTabCount; ++k)
    if (section == "TAB" + std::to_string(k)) return tabKeys;
  return none;
}

}  // namespace

// Walks the lines while remembering the current section. "[LAYOUT]\nLINE=0\nLINE=1\nX=2\n" gives
// back all but "LINE=0\n": the header, the repeated key and the unknown key are foreign.
std::vector<std::string> ForeignLines(const std::string& text) {
  std::vector<std::string> foreign;
  std::set<std::string> seenSections;
  std::set<std::string> seenKeys;  // of the current section
  // Null until the first header, which makes every line before it foreign.
  const std::set<std::string>* owned = nullptr;
  bool firstOccurrence = false;
  bool firstLine = true;
  for (const std::string& raw : SplitLines(text)) {
    std::string_view line = raw;
    // A byte-order mark at the start of the file belongs to the first line.
    if (firstLine && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    firstLine = false;
    const std::string_view body = Trim(line);
    if (!body.empty() && body.front() == '[' && body.find(']') != std::string_view::npos) {
      // Text after the bracket is ignored and case does not matter: "[ tab1 ] x" names TAB1.
      const std::string name = Upper(Trim(body.substr(1, body.find(']') - 1)));
      // False when the section was seen before; then all of its lines are foreign.
      firstOccurrence = seenSections.insert(name).second;
      owned = &OwnedKeys(name);
      seenKeys.clear();
      foreign.push_back(raw);
      continue;
    }
    const std::size_t eq = line.find('=');
    if (owned && firstOccurrence && !body.empty() && body.front() != ';' &&
        eq != std::string_view::npos) {
      const std::string key = Upper(Trim(line.substr(0, eq)));
      // The insert runs only for an owned key and fails on a repeat, so a second "LINE=" falls
      // through to the foreign lines.
      if (owned->count(key) && seenKeys.insert(key).second) continue;  // the program's line
    }
    foreign.push_back(raw);
  }
  return foreign;
}

// Walks both lists once. Extra lines in `actual` are skipped, but the position never goes back, so
// swapped lines count as missing and a line expected twice must appear twice.
std::string MissingLine(const std::vector<std::string>& expected, const std::string& actual) {
  const std::vector<std::string> lines = SplitLines(actual);
  std::size_t at = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string& want = expected[i];
    const bool open = want.empty() || want.back() != '\n';  // the last line, without an end
    bool found = false;
    // The increment also runs after a match, so the matched line is used up before the next
    // search.
    for (; at < lines.size() && !found; ++at) {
      const std::string& have = lines[at];
      // An open line may have gained just a line end: "A=1" matches "A=1\n" and "A=1\r\n", but not
      // "A=10\n", where the rest is "0\n".
      found = have == want ||
              (open && have.compare(0, want.size(), want) == 0 &&
               (have.size() == want.size() + 1 || have.size() == want.size() + 2) &&
               (have.substr(want.size()) == "\n" || have.substr(want.size()) == "\r\n"));
    }
    if (!found) {
      // Cut to 80 bytes with control characters replaced, so the report stays on one line; the
      // byte count beside it gives the full length.
      std::string shown = want.substr(0, 80);
      for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
      return "line " + std::to_string(i + 1) + " of the foreign lines (" +
             std::to_string(want.size()) + " bytes): \"" + shown + "\"";
    }
  }
  return {};
}

}  // namespace hardening
