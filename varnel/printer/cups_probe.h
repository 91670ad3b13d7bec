#pragma once
// Whether the scheduler that libcups is configured for answers at all: an
// empty list of queues and an unreachable server look alike otherwise.
#include "printer/spooler.h"

namespace varnel {

// `encrypted`: only over an encrypted connection.
bool CupsSchedulerAnswers(Deadline deadline, bool encrypted = false);

}  // namespace varnel
