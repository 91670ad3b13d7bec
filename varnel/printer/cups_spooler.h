#pragma once
// The spooler on CUPS: the scheduler named by libcups' own configuration
// (CUPS_SERVER, client.conf), its local queues, and raw jobs.
#include <memory>
#include <string>

#include "printer/spooler.h"

namespace varnel {

// Who answers when the print server asks for a password (the command line's
// terminal, the window's dialog). Called on the thread that sends.
class PasswordSource {
 public:
  virtual ~PasswordSource() = default;
  // The server `host` asks for `user`'s password; `refused`: it did not take
  // the last answer given on this connection. Returns false for no answer
  // (cancelled, no terminal); may change `user`.
  virtual bool Ask(const std::string& host, bool refused, std::string& user,
                   std::string& password) = 0;
};

// How the spooler meets the print server.
struct CupsAccess {
  std::string user;      // "" for libcups' own (the login name, CUPS_USER, client.conf)
  bool encrypt = false;  // the connection must be encrypted
  // Null: a server that asks for a password gets none (kAuthRequired), and
  // libcups never prompts on a terminal. Kerberos and the scheduler's local
  // credentials are tried first in either case, as libcups does.
  std::shared_ptr<PasswordSource> passwords;
};

class CupsSpooler : public Spooler {
 public:
  CupsSpooler();
  explicit CupsSpooler(CupsAccess access);
  ~CupsSpooler() override;

  std::vector<PrinterInfo> EnumPrinters(Deadline deadline) override;
  // kNoScheduler when nothing listens, kNoAnswer when the server does not
  // answer properly within the deadline (no reply, a reply that is none,
  // one over the size cap).
  PrinterListing ListPrinters(Deadline deadline) override;
  Submission SubmitRawJob(const std::string& printer, const char* bytes, std::size_t count,
                          Deadline deadline) override;
  // Asks the scheduler for the jobs' states and the queue's state until the
  // jobs are done, the queue is stopped, or the deadline comes.
  Delivery AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                     Deadline deadline) override;
  // One connection for every call until EndBatch, all ending by the batch's
  // deadline (moved on by the time the user took to answer): the password is
  // asked for at most once (again only when the server refused the answer).
  void BeginBatch(Deadline deadline) override;
  void EndBatch() override;

  struct Session;

 private:
  // A new connection with the access applied on this thread; null when none
  // could be made (`why` says why).
  std::unique_ptr<Session> Open(Deadline deadline, FailureReason* why) const;
  // `why` for a job that failed on the batch's connection, told apart from a
  // scheduler that is no longer there.
  FailureReason Recheck(FailureReason why, Deadline deadline) const;
  // The batch's connection, or a new one in `own`.
  Session* Use(Deadline deadline, std::unique_ptr<Session>& own, FailureReason* why);

  CupsAccess access_;
  bool in_batch_ = false;
  std::unique_ptr<Session> batch_;  // null in a batch whose connection failed
  FailureReason batch_failure_ = FailureReason::kNone;
};

// A queue name the scheduler could hold: 1..127 bytes, no control bytes, no
// space and none of / \ ? ' " #. Anything else never reaches the network.
bool IsValidQueueName(const std::string& name);

// Makes libcups read CUPS_SERVER and client.conf again: it keeps the server it
// found at its first use for the life of the thread.
void ForgetCupsServer();

}  // namespace varnel
