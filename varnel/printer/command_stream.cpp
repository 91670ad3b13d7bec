#include "printer/command_stream.h"

#include <cstdio>

namespace varnel {
namespace {

constexpr int kPagesPerSheet[] = {1, 2, 4, 6, 8, 9, 16, 32};
constexpr int kPagesPerSheetCount = sizeof(kPagesPerSheet) / sizeof(kPagesPerSheet[0]);

// Parameters as the C format "%d" prints them.
std::string Num(int v) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%d", v);
  return std::string(buf, n);
}

}  // namespace

int PagesPerSheet(int page_count_index) {
  if (page_count_index < 0 || page_count_index >= kPagesPerSheetCount) return 0;
  return kPagesPerSheet[page_count_index];
}

std::string ResetStream() {
  return std::string("\x1b+7;0;0;0;0*\x1b+8;0;0*\x1b+3;3K");
}

std::string LayoutString(const LayoutValues& l) {
  // Decided before the index is used, so that -1 (no choice) never indexes the
  // sequence; an index past its end is treated the same way.
  const bool several = l.PAGECOUNT >= 1 && l.PAGECOUNT < kPagesPerSheetCount;
  const int pages = several ? PagesPerSheet(l.PAGECOUNT) : 0;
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
  for (int v : {all_pages, wm.m_nFontId, wm.m_nFontSize, wm.m_nAngle, wm.m_nShadeLevel,
                wm.m_bOutline, wm.m_nX, wm.m_nY, static_cast<int>(wm.m_strText.size())}) {
    s += ";" + Num(v);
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
    const int all_pages = in.first_page_only[slot] == 0 ? 1 : 0;
    docs.push_back(WatermarkCommand(slot, all_pages, wm));
  }
  return docs;
}

std::vector<std::string> ReleaseDocuments() {
  return {ResetStream()};
}

}  // namespace varnel
