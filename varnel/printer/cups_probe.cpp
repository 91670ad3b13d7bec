/*
 * Makes one blocking connection attempt within the time left and closes it at once: connecting is
 * the whole test.
 */
#include "printer/cups_probe.h"

#include <cups/cups.h>

#include <algorithm>

namespace varnel {

bool CupsSchedulerAnswers(Deadline deadline, bool encrypted) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  const int msec = static_cast<int>(std::max<long long>(0, left.count()));
  // Less than a millisecond left truncates to 0, so it counts as no answer without trying.
  if (msec <= 0) return false;
  http_t* http =
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                   encrypted ? HTTP_ENCRYPTION_REQUIRED : cupsEncryption(), 1, msec, nullptr);
  if (!http) return false;
  httpClose(http);
  return true;
}

}  // namespace varnel
