#include "printer_list.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <new>

#include "cups_spooler.h"
#include "send_documents.h"

namespace varnel {
static_assert(CPrinterList::kQueueRole == Qt::UserRole);

namespace {

// Enumeration happens before any window exists; it gets the same bound as a Set.
constexpr auto kEnumerateBudget = kSendBudget;

void ShowMessage(const char* text) {
  QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                  QString::fromLatin1(text), QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

}  // namespace

CPrinterList::CPrinterList(std::shared_ptr<Spooler> spooler, MessageFn message)
    : m_pSpooler(spooler ? std::move(spooler) : std::make_shared<CupsSpooler>()),
      m_message(message ? std::move(message) : MessageFn(ShowMessage)),
      m_sendBudget(kSendBudget) {
  Enumerate();  // an empty list is a normal state
}

bool CPrinterList::Enumerate() {
  m_nCount = 0;
  m_pInfo.clear();
  try {
    m_pInfo = m_pSpooler->EnumPrinters(Clock::now() + kEnumerateBudget);
  } catch (const std::bad_alloc&) {
    m_pInfo.clear();
    m_message(kNoMemory);
    return false;
  }
  m_nCount = static_cast<std::uint32_t>(m_pInfo.size());
  return true;
}

int CPrinterList::FillCombo(QComboBox* combo, const std::string& preferred) const {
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
  if (row < 0) return {};
  const QVariant queue = combo->itemData(row, kQueueRole);
  if (queue.isValid()) return queue.toByteArray().toStdString();
  return combo->itemText(row).toStdString();
}

bool CPrinterList::SendRawJob(const std::string& printer, const char* bytes, std::uint32_t count,
                              Deadline deadline) {
  return m_pSpooler->SendRawJob(printer, bytes, count, deadline);
}

Delivery CPrinterList::SendDocuments(const std::string& printer,
                                     const std::vector<std::string>& docs) {
  return varnel::SendDocuments(*m_pSpooler, printer, docs, m_sendBudget);
}

}  // namespace varnel
