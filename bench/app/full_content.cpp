#include "full_content.h"

#include <QString>
#include <algorithm>
#include <sstream>
#include <vector>

#include "dialog/cp949.h"

namespace bench {
namespace {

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

}  // namespace

// What the full settings file holds besides the library, as the plain floor
// shows it.
PlainContent FullContent() {
  PlainContent c;
  c.libraryNames = LibraryNames();
  c.printers = {"alpha", "beta"};
  for (int k = 1; k <= 5; ++k) {
    PlainContent::Tab t;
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
  const PlainContent c = FullContent();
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
    const PlainContent::Tab& t = c.tabs[k - 1];
    ini << "[TAB" << k << "]\r\nONLYPAGECHECK=" << (k == 2) << "\r\nLIST=" << t.list
        << "\r\nMSG=" << Cp949(t.text.c_str()) << "\r\nANGLE=" << t.angle
        << "\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=" << t.font << "\r\nFNTSZ=" << t.size
        << "\r\nFNTSHD=" << t.shadePercent << "\r\nOUTLINE=0\r\n";
  }
  return ini.str();
}

}  // namespace bench
