/*
 * Holds the printer list behind a combo box and hands documents to the spooler. The list is read
 * either on the calling thread or by a reader thread, which posts its result back through a
 * receiver object. Arrive then stores it in the event loop of the thread that started the reading,
 * so the list's fields need no lock, but that thread must run an event loop for the list to come
 * in.
 */
#include "printer/printer_list.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <new>

#include "printer/send_documents.h"

namespace varnel {
// addItem stores its extra data under Qt::UserRole, and ChosenQueue reads it back by kQueueRole;
// were they to differ, the stored name would not be found.
static_assert(CPrinterList::kQueueRole == Qt::UserRole);

namespace {

// Enumeration happens before any window exists; it gets the same bound as a Set.
constexpr auto kEnumerateBudget = kSendBudget;
static_assert(CPrinterList::kListBudget == kSendBudget);

// The text is read as Latin-1, so UTF-8 beyond ASCII would come out garbled. Blocks until the user
// closes the box.
void ShowMessage(const char* text) {
  QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                  QString::fromLatin1(text), QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

}  // namespace

CPrinterList::CPrinterList(std::shared_ptr<Spooler> spooler, MessageFn message, Start start)
    : m_pSpooler(std::move(spooler)),
      m_message(message ? std::move(message) : MessageFn(ShowMessage)),
      m_sendBudget(kSendBudget) {
  if (start == Start::kNow) {
    Enumerate();  // an empty list is a normal state
  } else if (start == Start::kInBackground) {
    StartReading();
  }
}

void CPrinterList::StartReading() {
  // The receiver stays set after the list has arrived, so an object starts at most one reader
  // thread.
  if (m_pReceiver || m_bListed) return;  // read already, or being read
  // Created here and not in the thread: a queued call runs in the thread its receiver belongs to.
  m_pReceiver = std::make_unique<QObject>();
  const Deadline deadline = Clock::now() + kListBudget;
  m_reader = std::thread([this, deadline, spooler = m_pSpooler] {
    PrinterListing listing;
    bool noMemory = false;
    // An exception leaving a thread's function ends the program, so lack of memory travels as a
    // flag and is reported by Arrive.
    try {
      listing = spooler->ListPrinters(deadline);
    } catch (const std::bad_alloc&) {
      listing = {};
      noMemory = true;
    }
    QMetaObject::invokeMethod(
        m_pReceiver.get(),
        [this, listing = std::move(listing), noMemory]() mutable {
          Arrive(std::move(listing), noMemory);
        },
        Qt::QueuedConnection);
  });
}

CPrinterList::~CPrinterList() {
  // The reader uses this object and the receiver until it ends, so the join must come before the
  // reset. It can last as long as the ListPrinters call still running.
  if (m_reader.joinable()) m_reader.join();
  m_pReceiver.reset();  // drops a list posted but not taken
}

bool CPrinterList::Enumerate() {
  m_nCount = 0;
  m_pInfo.clear();
  // Set before the attempt, so a failed reading counts as listed too and WaitListed will not start
  // another.
  m_bListed = true;
  try {
    PrinterListing listing = m_pSpooler->ListPrinters(Clock::now() + kEnumerateBudget);
    // A scheduler failure is only recorded here and the result is still true; false means that
    // memory ran out.
    m_failure = listing.failure;
    m_pInfo = std::move(listing.printers);
  } catch (const std::bad_alloc&) {
    m_pInfo.clear();
    m_message(kNoMemory);
    return false;
  }
  m_nCount = static_cast<std::uint32_t>(m_pInfo.size());
  return true;
}

// The fields are set before anyone is told, so a woken WaitListed and the callback both see the
// finished list. With the default message box, the callback runs only after the user has closed
// it.
void CPrinterList::Arrive(PrinterListing listing, bool noMemory) {
  m_failure = listing.failure;
  m_pInfo = std::move(listing.printers);
  m_nCount = static_cast<std::uint32_t>(m_pInfo.size());
  m_bListed = true;
  if (m_pWaiting) m_pWaiting->quit();
  if (noMemory) m_message(kNoMemory);
  if (auto arrived = std::move(m_arrived)) arrived();
}

void CPrinterList::WhenListed(std::function<void()> arrived) {
  if (m_bListed) {
    arrived();
  } else {
    // There is one slot: a second call before the list arrives replaces the first callback.
    // Nothing here starts a reading.
    m_arrived = std::move(arrived);
  }
}

bool CPrinterList::WaitListed(Deadline deadline) {
  if (m_bListed) return true;
  StartReading();
  // Rounded down to whole milliseconds, so with 0.9 ms left this gives up at once, though the
  // reading just started goes on.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return false;
  // A nested loop is needed because the list arrives as a queued call; other events of this thread
  // are handled meanwhile. After a time-out the list can still arrive later.
  QEventLoop loop;
  QTimer::singleShot(left, &loop, &QEventLoop::quit);
  m_pWaiting = &loop;
  loop.exec();
  // The loop is a local, so a list arriving later must not find a pointer to it.
  m_pWaiting = nullptr;
  return m_bListed;
}

int CPrinterList::FillCombo(QComboBox* combo, const std::string& preferred) const {
  // With no printers the combo keeps whatever rows it had.
  if (m_nCount == 0) return 0;
  combo->clear();
  // Each row keeps the name as the spooler spelt it: its text may not survive
  // the page's code page 949 read-back.
  for (const PrinterInfo& p : m_pInfo)
    combo->addItem(QString::fromUtf8(p.name), QByteArray::fromStdString(p.name));
  // Adding to an empty combo selects item 0; with no default nothing is selected.
  combo->setCurrentIndex(PreselectedIndex(m_pInfo, preferred));
  return static_cast<int>(m_nCount);
}

std::string CPrinterList::ChosenQueue(const QComboBox* combo) {
  const int row = combo->currentIndex();
  // No selection is row -1 and gives an empty name.
  if (row < 0) return {};
  const QVariant queue = combo->itemData(row, kQueueRole);
  if (queue.isValid()) return queue.toByteArray().toStdString();
  // A row added without stored data falls back to its visible text.
  return combo->itemText(row).toStdString();
}

bool CPrinterList::SendRawJob(const std::string& printer, const char* bytes, std::uint32_t count,
                              Deadline deadline) {
  return m_pSpooler->SendRawJob(printer, bytes, count, deadline);
}

Delivery CPrinterList::SendDocuments(const std::string& printer,
                                     const std::vector<std::string>& docs) {
  // The qualifier is needed because the member of the same name hides the free function.
  return varnel::SendDocuments(*m_pSpooler, printer, docs, m_sendBudget);
}

Delivery CPrinterList::SendDocuments(const std::string& printer,
                                     const std::vector<std::string>& docs, Deadline deadline) {
  return varnel::SendDocumentsBy(*m_pSpooler, printer, docs, deadline);
}

}  // namespace varnel
