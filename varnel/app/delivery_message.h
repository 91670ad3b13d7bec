#pragma once
// What the user is told after Set or Release, from what became of the jobs.
#include <string>

#include "printer/delivery.h"

namespace app {

enum class SendAction { kSet, kRelease };

// The message box text (code page 949 bytes). `printer` is the chosen row's
// text as the page read it back (code page 949). Completed: the confirmation;
// waiting: the jobs wait in the printer's queue, with the queue's state on a
// second line; failed: the printer was not reached, with the reason on a
// second line; no printer chosen: a request to choose one.
std::string DeliveryMessage(SendAction action, const varnel::Delivery& delivery,
                            const std::string& printer);

}  // namespace app
