/*
 * Turns printer output and settings files into structured values and describes how they differ
 * from what a test expects. A document comparison parses both byte strings into commands and
 * matches them by position, while a settings comparison takes the map built from an INI file and
 * looks up the wanted keys. Both comparisons return readable lines of differences, and an empty
 * string means a match. No state is kept between calls.
 */
#include "e2e/checks.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "e2e/x_session.h"

namespace varnel::e2e {
namespace {

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::string ParamName(const ParamNames& names, char digit, std::size_t i) {
  // Callers may name only some parameters: without a name, index 2 becomes "parameter 3".
  const auto it = names.find(digit);
  if (it != names.end() && i < it->second.size()) return it->second[i];
  return "parameter " + std::to_string(i + 1);
}

}  // namespace

// Stops at the first malformed command and returns false; out then still holds the commands read
// before it.
bool ParseCommands(const std::string& bytes, std::vector<PrinterCommand>* out, std::string* error) {
  out->clear();
  std::size_t i = 0;
  // Captures i by reference, so the message gives the position reached when the failure is found.
  auto fail = [&](const std::string& what) {
    *error = what + " at byte " + std::to_string(i);
    return false;
  };
  while (i < bytes.size()) {
    if (bytes.compare(i, 2, "\x1b+") != 0) return fail("no ESC + where a command should start");
    i += 2;
    if (i >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[i])))
      return fail("no command digit");
    PrinterCommand c;
    c.digit = bytes[i++];
    while (i < bytes.size() && bytes[i] == ';') {
      std::string value;
      // A value may be empty: two semicolons in a row store an empty string, so later parameters
      // keep their positions.
      for (++i; i < bytes.size() &&
                (bytes[i] == '-' || std::isdigit(static_cast<unsigned char>(bytes[i])));
           ++i)
        value += bytes[i];
      c.params.push_back(value);
    }
    if (i >= bytes.size() || (bytes[i] != '*' && bytes[i] != 'K')) return fail("no terminator");
    c.terminator = bytes[i++];
    if (c.digit == '4') {
      if (c.params.empty()) return fail("command 4 without a text length");
      // The last parameter counts the raw bytes after the terminator: ESC +4;10;3*abc gives length
      // 3 and text "abc". Skipping them by count lets the text contain ESC or semicolons without
      // being read as commands.
      const std::size_t length = std::stoul(c.params.back().empty() ? "0" : c.params.back());
      if (i + length > bytes.size()) return fail("command 4's text is cut short");
      c.text = bytes.substr(i, length);
      i += length;
    }
    out->push_back(std::move(c));
  }
  return true;
}

std::string CompareDocument(const std::string& actual, const std::string& expected,
                            const ParamNames& names) {
  if (actual == expected) return "";
  std::vector<PrinterCommand> got, want;
  std::string error;
  std::ostringstream diff;
  if (!ParseCommands(expected, &want, &error)) return "the expected bytes do not parse: " + error;
  if (!ParseCommands(actual, &got, &error)) {
    diff << "  the bytes are not a command stream: " << error << "\n";
    return diff.str();
  }
  if (got.size() != want.size())
    diff << "  " << got.size() << " commands where " << want.size() << " were expected\n";
  // Pairing is by position, so one extra command early on makes the later ones appear shifted.
  for (std::size_t k = 0; k < std::min(got.size(), want.size()); ++k) {
    const PrinterCommand& g = got[k];
    const PrinterCommand& w = want[k];
    if (g.digit != w.digit) {
      diff << "  command " << k + 1 << " is ESC +" << g.digit << ", expected ESC +" << w.digit
           << "\n";
      // Parameters of different commands have no common meaning, so comparing them would only add
      // noise.
      continue;
    }
    if (g.params.size() != w.params.size())
      diff << "  command " << w.digit << " has " << g.params.size() << " parameters, expected "
           << w.params.size() << "\n";
    for (std::size_t p = 0; p < std::min(g.params.size(), w.params.size()); ++p) {
      if (g.params[p] != w.params[p])
        diff << "  command " << w.digit << ", " << ParamName(names, w.digit, p) << ": got "
             << g.params[p] << ", expected " << w.params[p] << "\n";
    }
    if (g.terminator != w.terminator)
      diff << "  command " << w.digit << " ends with '" << g.terminator << "', expected '"
           << w.terminator << "'\n";
    if (g.text != w.text)
      diff << "  command " << w.digit << ", text: got \"" << Escaped(g.text) << "\", expected \""
           << Escaped(w.text) << "\"\n";
  }
  // Equal inputs returned at the top, so the result here must not be empty, or callers would take
  // it for a match.
  if (diff.str().empty()) diff << "  the bytes differ outside the commands\n";
  return diff.str();
}

Ini ReadIni(const std::string& path) {
  Ini ini;
  std::ifstream in(path, std::ios::binary);
  std::string section;
  for (std::string line; std::getline(in, line);) {
    line = Trim(line);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = Upper(Trim(line.substr(1, line.size() - 2)));
      // Creates the entry even when no keys follow, so an empty section is distinct from a missing
      // one.
      ini[section];
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos || section.empty()) continue;
    const std::string key = Upper(Trim(line.substr(0, eq)));
    // The first of duplicate keys wins, also when a section appears twice.
    if (!ini[section].count(key)) ini[section][key] = Trim(line.substr(eq + 1));
  }
  return ini;
}

// Looks names up as given, while ReadIni stores them in upper case. Keys in the file but not in
// want are ignored.
std::string CompareKeys(const Ini& ini, const std::string& section,
                        const std::map<std::string, std::string>& want) {
  std::ostringstream diff;
  const auto s = ini.find(section);
  if (s == ini.end()) return "  no section [" + section + "]\n";
  for (const auto& [key, value] : want) {
    const auto k = s->second.find(key);
    if (k == s->second.end())
      diff << "  [" << section << "] " << key << " is missing, expected \"" << Escaped(value)
           << "\"\n";
    else if (k->second != value)
      diff << "  [" << section << "] " << key << "=\"" << Escaped(k->second) << "\", expected \""
           << Escaped(value) << "\"\n";
  }
  return diff.str();
}

}  // namespace varnel::e2e
