#pragma once
// The list of local printers, read once at start, and the printer combo.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery.h"
#include "spooler.h"

class QComboBox;

namespace varnel {

class CPrinterList {
 public:
  // Shows a message box with this text; replaced in tests.
  using MessageFn = std::function<void(const char* text)>;
  static constexpr const char* kNoMemory = "Not enough memory...";

  // Enumerates at once through `spooler` (CUPS when none is given).
  explicit CPrinterList(std::shared_ptr<Spooler> spooler = nullptr, MessageFn message = nullptr);
  virtual ~CPrinterList() = default;
  CPrinterList(const CPrinterList&) = delete;
  CPrinterList& operator=(const CPrinterList&) = delete;

  // Fills the list from the spooler; false (and the message) when memory ran out.
  bool Enumerate();
  // Puts the names into `combo`, each row holding the spooler's own name as
  // its data (kQueueRole), and selects `preferred` when it is listed, else the
  // default (the last one marked); leaves the combo alone when there are no
  // printers. Returns the count.
  int FillCombo(QComboBox* combo, const std::string& preferred = {}) const;
  // The spooler's name of the row chosen in `combo` (UTF-8); for a row that
  // FillCombo did not put in (the template's), its text; empty when nothing is
  // chosen.
  static std::string ChosenQueue(const QComboBox* combo);
  static constexpr int kQueueRole = 0x0100;  // Qt::UserRole
  // One raw job to `printer`; keeps no state.
  bool SendRawJob(const std::string& printer, const char* bytes, std::uint32_t count,
                  Deadline deadline);
  // Set's or Release's documents within the overall time bound, followed to
  // the printer.
  Delivery SendDocuments(const std::string& printer, const std::vector<std::string>& docs);
  // The bound of SendDocuments (kSendBudget); tests shorten it.
  void SetSendBudget(std::chrono::milliseconds budget) { m_sendBudget = budget; }

  const std::vector<PrinterInfo>& printers() const { return m_pInfo; }
  std::uint32_t count() const { return m_nCount; }

 private:
  std::shared_ptr<Spooler> m_pSpooler;
  MessageFn m_message;
  std::uint32_t m_nCount = 0;
  std::vector<PrinterInfo> m_pInfo;
  std::chrono::milliseconds m_sendBudget;
};

}  // namespace varnel
