#include "app/command_line_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>

#include "app/document_text.h"
#include "app/set_inputs_from_file.h"
#include "app/terminal_password.h"
#include "printer/cups_spooler.h"
#include "printer/send_documents.h"
#include "printer/state_reasons.h"
#include "settings/file_io.h"
#include "settings/settings_file.h"

namespace app {
namespace {

constexpr char kProgram[] = "varnel: ";

// Empty when the settings store will read the file; otherwise why not. It is
// opened without blocking (a FIFO would wait for a writer for ever) and judged
// by what was opened: a regular file within the store's size limit that can
// be read. A file that does not exist is fine only when nobody named it: the
// window starts from the defaults then, and so does Set.
std::string CannotRead(const std::string& path, bool named) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT && !named) return {};
    return std::strerror(errno);
  }
  struct stat st {};
  std::string why;
  char byte;
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = std::strerror(EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (st.st_size > settings::detail::kMaxReadableBytes) {
    why = "larger than " + std::to_string(settings::detail::kMaxReadableBytes >> 20) +
          " MiB, more than a settings file may hold";
  } else if (read(fd, &byte, 1) < 0) {
    why = std::strerror(errno);
  }
  close(fd);
  return why;
}

void UseServer(const std::string& server) {
  // Without --server the environment stays as it is, so a CUPS_SERVER already set keeps its
  // effect.
  if (server.empty()) return;
  // libcups' own way of naming another scheduler.
  setenv("CUPS_SERVER", server.c_str(), 1);
  varnel::ForgetCupsServer();
}

// The spooler's queues within Set's own time bound. A server that does not
// answer is no empty list: said so, and nullopt; so is one that -E could not
// reach encrypted.
std::optional<std::vector<varnel::PrinterInfo>> Queues(varnel::Spooler& spooler,
                                                       std::ostream& err) {
  varnel::PrinterListing listing = spooler.ListPrinters(varnel::Clock::now() + varnel::kSendBudget);
  if (listing.listed()) return std::move(listing.printers);
  if (listing.failure == varnel::FailureReason::kNoEncryption) {
    err << kProgram << varnel::ReasonName(listing.failure) << "\n";
    return std::nullopt;
  }
  err << kProgram << "the print server does not answer\n";
  return std::nullopt;
}

}  // namespace

std::string PreselectedPrinter(const std::vector<varnel::PrinterInfo>& printers,
                               const std::string& path) {
  const int chosen = varnel::PreselectedIndex(printers, settings::ReadRememberedPrinter(path));
  // Negative means no match; it must be caught before the cast, which would turn -1 into a huge
  // index.
  return chosen < 0 ? std::string() : printers[static_cast<std::size_t>(chosen)].name;
}

int DeliverAndReport(varnel::Spooler& spooler, const std::string& printer,
                     const std::vector<std::string>& docs, std::ostream& err) {
  const varnel::Delivery delivery = varnel::SendDocuments(spooler, printer, docs);
  if (delivery.completed()) return 0;
  err << kProgram << printer << ": ";
  if (delivery.waiting()) {
    // The jobs stay in the queue and go to the printer when it comes back.
    err << "the documents wait in the queue";
    const std::string state =
        varnel::StateReasonsText(delivery.queue_reasons, varnel::Wording::kEnglish);
    if (!state.empty()) err << " (" << state << ")";
  } else {
    err << "not delivered: " << varnel::ReasonName(delivery.reason);
  }
  err << "\n";
  return 1;
}

int RunCommandLine(const CommandLine& c, std::ostream& out, std::ostream& err,
                   std::shared_ptr<varnel::Spooler> spooler) {
  switch (c.action) {
    case Action::Window:
      return 0;  // not ours: main opens the window
    case Action::Help:
      out << HelpText();
      return 0;
    case Action::Version:
      out << VersionText();
      return 0;
    case Action::UsageError:
      err << kProgram << c.error << "\n"
          << UsageText() << "Try 'varnel --help' for more information.\n";
      return 2;
    default:
      break;
  }
  UseServer(c.server);
  if (!spooler) {
    spooler = std::make_shared<varnel::CupsSpooler>(
        varnel::CupsAccess{c.user, c.encrypt, std::make_shared<TerminalPasswords>()});
  }
  if (c.action == Action::ListPrinters) {
    const auto queues = Queues(*spooler, err);
    if (!queues) return 1;
    for (const varnel::PrinterInfo& p : *queues)
      out << p.name << (p.is_default ? " *" : "") << "\n";
    return 0;
  }

  // Only read: no per-user folder is made for it.
  const std::string path = c.hasSettings ? c.settings : settings::SettingsFilePathToRead();
  if (const std::string why = CannotRead(path, c.hasSettings); !why.empty()) {
    err << kProgram << "cannot read the settings file '" << path << "': " << why << "\n";
    return 2;
  }
  const std::vector<std::string> docs = c.action == Action::Set
                                            ? varnel::SetDocuments(SetInputsFromFile(path))
                                            : varnel::ReleaseDocuments();
  std::vector<std::string> printers = c.printers;
  if (printers.empty()) {
    const auto queues = Queues(*spooler, err);
    if (!queues) return 1;
    const std::string preselected = PreselectedPrinter(*queues, path);
    if (preselected.empty()) {
      err << kProgram << "no printer named, and the spooler has no default printer\n";
      return 1;
    }
    printers.push_back(preselected);
  }

  if (c.dryRun) {
    for (const std::string& printer : printers) {
      out << printer << "\n";
      for (const std::string& doc : docs) out << "  " << ReadableDocument(doc) << "\n";
    }
    return 0;
  }
  int status = 0;
  for (const std::string& printer : printers) {
    if (DeliverAndReport(*spooler, printer, docs, err) != 0) status = 1;
  }
  return status;
}

}  // namespace app
