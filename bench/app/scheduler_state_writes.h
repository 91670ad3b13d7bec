#pragma once
// The private scheduler of the tests writes and syncs its state files after
// every change of a job (DirtyCleanInterval 0); the benches that time jobs run
// it as CUPS ships it instead.
#include "private_cups.h"

namespace bench {

// Rewrites the private scheduler's DirtyCleanInterval to the CUPS default
// (30) and makes the cupsd that this process started read its configuration
// again; true once it answers again.
bool UseDefaultStateWrites(const varnel::fixture::PrivateCups& cups);

}  // namespace bench
