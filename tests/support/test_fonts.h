#pragma once
// Drawn text in the tests comes from the project's own fonts, named by the
// tests' fontconfig file (tests/support/fonts.conf.in), so that a figure is the
// same on every machine. Call before the first QGuiApplication; the programs a
// test starts inherit it.
namespace varnel::test {
void UseTheProjectsFonts();
}
