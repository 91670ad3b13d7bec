#pragma once
// Readers for what the program leaves behind: the printer's escape commands
// and the settings file, with differences told field by field.
#include <map>
#include <string>
#include <vector>

namespace varnel::e2e {

// One printer command: ESC "+" digit, parameters, terminator, text (command 4).
struct PrinterCommand {
  char digit = 0;
  std::vector<std::string> params;
  char terminator = 0;
  std::string text;
};

// Splits a document into commands; false with *error (and the offset) when
// the bytes do not follow the command syntax.
bool ParseCommands(const std::string& bytes, std::vector<PrinterCommand>* out, std::string* error);

// Names of the parameters of command `digit`, each with the user's action it
// comes from: what a difference in that place points at.
using ParamNames = std::map<char, std::vector<std::string>>;

// Empty when `actual` equals `expected`; otherwise one line per difference,
// naming the command, the parameter (from `names`) and both values.
std::string CompareDocument(const std::string& actual, const std::string& expected,
                            const ParamNames& names);

// Sections (names in upper case) of key (upper case) -> value bytes.
using Ini = std::map<std::string, std::map<std::string, std::string>>;
Ini ReadIni(const std::string& path);

// Empty when every key of `want` has that value in `section`; otherwise one
// line per key that differs or is missing.
std::string CompareKeys(const Ini& ini, const std::string& section,
                        const std::map<std::string, std::string>& want);

}  // namespace varnel::e2e
