#pragma once
// One run of the main dialog on a given settings file, the way the program
// runs it (modal, through the dialog layer's seam so that nothing waits for a
// user): while it is up, every control that indexes a fixed table is checked,
// every page is shown and painted, Set is pressed on an in-memory spooler,
// and the run ends through the Exit button, so the shutdown writes happen.
#include <string>
#include <vector>

namespace hardening {

struct ProbeResult {
  bool opened = false;                // the dialog's modal run started
  std::vector<std::string> problems;  // insane values seen, one line each
  std::vector<std::string> messages;  // message boxes shown, UTF-8
  int jobs = 0;                       // jobs Set handed to the spooler
};

// `iniPath` becomes the settings file of the run (the store's cache is
// dropped first). Needs a QApplication.
ProbeResult RunWizardOnce(const std::string& iniPath);

// The lines of `text`, each with its line end ("\n", "\r\n" or none).
std::vector<std::string> SplitLines(const std::string& text);

// The lines of a settings file the program does not own: everything except
// the first occurrence of each key it writes (LAYOUT's twelve keys, MSG and the
// seven values of WM1..WM254, the ten keys of TAB1..TAB5) in the first
// occurrence of its section.
std::vector<std::string> ForeignLines(const std::string& text);

// Empty when every line of `expected` appears in `actual` in the same order,
// byte for byte with its line end (a last line without one may have gained
// one); otherwise the first line that is missing.
std::string MissingLine(const std::vector<std::string>& expected, const std::string& actual);

}  // namespace hardening
