/*
 * Points fontconfig at the tests' own configuration, overriding any FONTCONFIG_FILE already set.
 */
#include "test_fonts.h"

#include <cstdlib>

namespace varnel::test {

void UseTheProjectsFonts() { setenv("FONTCONFIG_FILE", VARNEL_TEST_FONTS_CONF, 1); }

}  // namespace varnel::test
