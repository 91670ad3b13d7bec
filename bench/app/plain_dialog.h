#pragma once
// The start-up floor of the main dialog: the same window content built
// directly with plain Qt widgets, without the dialog layer or the pages.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class CPreviewCtrl;

namespace bench {

// What the program shows from a settings file, as the plain dialog fills it.
struct PlainContent {
  std::vector<std::string> libraryNames;  // UTF-8, without "<None>"
  std::vector<std::string> printers;      // UTF-8; the first is the default
  struct Tab {
    int list = 0;  // selected row (0 is "<None>")
    std::string text;
    int angle = 0, x = 0, y = 0;
    int font = 0, size = 100, shadePercent = 0;
  };
  std::vector<Tab> tabs;  // five
  int pagesPerSheet = 1, border = 0, lineStyle = 0, bindingMargin = 0;
  bool binding = false;
  bool use[5] = {};
};

// A 497 x 395 dialog with a tab widget of six pages holding the controls of
// the program's templates (same kinds, texts and places), the four visible
// push buttons, the two orientation radios and the program's own preview
// widget over `preview`, which is filled as the Layout tab shows it.
std::unique_ptr<QDialog> BuildPlainDialog(const PlainContent& content, CPreviewCtrl& preview);

}  // namespace bench
