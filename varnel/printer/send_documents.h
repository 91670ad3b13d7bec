#pragma once
// Sending Set's or Release's documents and following them to the printer.
#include <chrono>
#include <string>
#include <vector>

#include "printer/delivery.h"
#include "printer/spooler.h"

namespace varnel {

// The whole of one Set or Release, the wait for delivery included, must end
// within this time, so that the dialog never hangs on a server that does not
// answer.
inline constexpr std::chrono::milliseconds kSendBudget{10000};

// Sends every document in order, each as its own raw job, then waits for the
// spooler to deliver them, all within `budget` and in one batch of the
// spooler (one connection, one authentication). A document that is not taken
// does not stop the later ones, but the result is then failed with the first
// reason and nothing is waited for. An empty `printer` sends nothing
// (kNoPrinter). No documents is completed.
Delivery SendDocuments(Spooler& spooler, const std::string& printer,
                       const std::vector<std::string>& docs,
                       std::chrono::milliseconds budget = kSendBudget);
// The same by a deadline taken earlier (Set waited for the printer list first).
Delivery SendDocumentsBy(Spooler& spooler, const std::string& printer,
                         const std::vector<std::string>& docs, Deadline deadline);

}  // namespace varnel
