#pragma once
// Sending Set's or Release's documents, and what the user is told afterwards.
#include <chrono>
#include <string>
#include <vector>

#include "spooler.h"

namespace varnel {

// The whole of one Set or Release must end within this time, so that the
// dialog never hangs on a server that does not answer.
inline constexpr std::chrono::milliseconds kSendBudget{10000};

// Sends every document in order, each as its own raw job, all of them within
// `budget`; a failed document does not stop the later ones. True only when
// every document got through.
bool SendDocuments(Spooler& spooler, const std::string& printer,
                   const std::vector<std::string>& docs,
                   std::chrono::milliseconds budget = kSendBudget);

// The message box text after Set or Release (code page 949 bytes): the
// confirmation when everything was sent, otherwise an error naming the printer.
std::string SetResultMessage(bool sent, const std::string& printer);
std::string ReleaseResultMessage(bool sent, const std::string& printer);

}  // namespace varnel
