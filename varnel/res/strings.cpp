/*
 * Maps string resource numbers to text; unknown numbers give "".
 */
#include "res/strings.h"

#include "res/resource_ids.h"

namespace res {

const char* String(int id) {
  switch (id) {
    case kAboutMenuString:
      return kAboutMenuText;
    default:
      return "";
  }
}

}  // namespace res
