#include "printer/command_stream.h"

#include <cstdio>

#include "preview/font_table.h"

namespace varnel {
namespace {

// Parameters as the C format "%d" prints them.
std::string Num(int v) {
  // Room for the longest 32-bit value, "-2147483648", with its NUL.
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%d", v);
  return std::string(buf, n);
}

}  // namespace

std::string ResetStream() {
  return std::string("\x1b+7;0;0;0;0*\x1b+8;0;0*\x1b+3;3K");
}

std::string LayoutString(const LayoutValues& l) {
  // Decided before the index is used, so that -1 (no choice) never indexes the
  // sequence; an index past its end is treated the same way.
  const int pages = l.PAGECOUNT >= 1 ? model::PagesForPageCount(l.PAGECOUNT) : 0;
  const bool several = pages != 0;
  const int border = several ? l.BORDER : 0;
  const int line = several ? l.LINE : 0;
  const int paper = several ? l.SOURCEPAPER : 0;
  const int edge = l.BINDCHK ? l.BINDDIR + 1 : 0;
  const int margin = l.BINDCHK ? l.BINDSIZE : 0;
  return "\x1b+7;" + Num(pages) + ";" + Num(border) + ";" + Num(line) + ";" + Num(paper) +
         "*\x1b+8;" + Num(edge) + ";" + Num(margin) + "*";
}

std::string WatermarkCommand(int slot, int all_pages, const SlotValues& wm) {
  std::string s = "\x1b+4;" + Num(slot + 1);
  const model::WatermarkValues& v = wm.m_values;
  const int printerFont = preview::FontTableAt(v.font).nPrinterFont;
  for (int n : {all_pages, printerFont, int{v.size}, int{v.angle}, int{v.shade}, int{v.outline},
                int{v.x}, int{v.y}, static_cast<int>(wm.m_strText.size())}) {
    s += ";" + Num(n);
  }
  s += "K";
  s += wm.m_strText;  // bytes as held, NULs included, nothing appended
  return s;
}

bool SlotIsActive(const SlotValues& wm) {
  return wm.m_nSelection != 0 && !wm.m_strText.empty() && wm.m_bUse != 0;
}

std::vector<std::string> SetDocuments(const SetInputs& in) {
  std::vector<std::string> docs{ResetStream(), LayoutString(in.layout)};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const SlotValues& wm = in.watermarks[slot];
    if (!SlotIsActive(wm)) continue;
    // The sense is inverted: first_page_only 0 sends 1.
    const int all_pages = in.first_page_only[slot] == 0 ? 1 : 0;
    docs.push_back(WatermarkCommand(slot, all_pages, wm));
  }
  return docs;
}

std::vector<std::string> ReleaseDocuments() {
  return {ResetStream()};
}

}  // namespace varnel
