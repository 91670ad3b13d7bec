#pragma once
// The list of local printers, read once (at once, or beside the window), and
// the printer combo.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "printer/delivery.h"
#include "printer/spooler.h"

class QComboBox;
class QEventLoop;
class QObject;

namespace varnel {

class CPrinterList {
 public:
  // Shows a message box with this text; replaced in tests.
  using MessageFn = std::function<void(const char* text)>;
  static constexpr const char* kNoMemory = "Not enough memory...";

  // kNow: enumerates in the constructor. kInBackground: on a thread of its
  // own, so that the window need not wait for a slow server; the list is in
  // once the event loop got it (WhenListed, WaitListed). kWhenAsked: the same
  // thread, started by StartReading or WaitListed, whichever comes first.
  enum class Start { kNow, kInBackground, kWhenAsked };

  // Enumerates through `spooler`.
  explicit CPrinterList(std::shared_ptr<Spooler> spooler, MessageFn message = nullptr,
                        Start start = Start::kNow);
  // Waits for a list still being read; that ends by its deadline.
  virtual ~CPrinterList();
  CPrinterList(const CPrinterList&) = delete;
  CPrinterList& operator=(const CPrinterList&) = delete;

  // Fills the list from the spooler; false (and the message) when memory ran out.
  bool Enumerate();
  // Whether the list is in (it may be empty, or have failed()).
  bool listed() const { return m_bListed; }
  // Why the spooler gave no list (kNoScheduler, kNoAnswer), else kNone.
  FailureReason failure() const { return m_failure; }
  // Runs `arrived` on the GUI thread once the list is in: now, when it is.
  void WhenListed(std::function<void()> arrived);
  // Starts reading the list beside the window, once; on the GUI thread.
  void StartReading();
  // Runs the event loop until the list is in or `deadline` (reading it first
  // if nothing asked for it yet); whether it is in.
  bool WaitListed(Deadline deadline);
  // The time bound of the list read in the background (kSendBudget).
  static constexpr std::chrono::milliseconds kListBudget{10000};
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
  // The same by a deadline the caller took from sendBudget().
  Delivery SendDocuments(const std::string& printer, const std::vector<std::string>& docs,
                         Deadline deadline);
  std::chrono::milliseconds sendBudget() const { return m_sendBudget; }
  // The bound of SendDocuments (kSendBudget); tests shorten it.
  void SetSendBudget(std::chrono::milliseconds budget) { m_sendBudget = budget; }

  const std::vector<PrinterInfo>& printers() const { return m_pInfo; }
  std::uint32_t count() const { return m_nCount; }

 private:
  std::shared_ptr<Spooler> m_pSpooler;
  MessageFn m_message;
  // Takes the list read in the background, on the GUI thread.
  void Arrive(PrinterListing listing, bool noMemory);

  std::uint32_t m_nCount = 0;
  std::vector<PrinterInfo> m_pInfo;
  std::chrono::milliseconds m_sendBudget;
  FailureReason m_failure = FailureReason::kNone;
  bool m_bListed = false;
  std::function<void()> m_arrived;
  QEventLoop* m_pWaiting = nullptr;      // WaitListed's loop while it runs
  std::unique_ptr<QObject> m_pReceiver;  // where the reading thread posts the list
  std::thread m_reader;
};

}  // namespace varnel
