#pragma once
// Helpers of the watermark tests: a settings file of the test's own, cp949
// text from UTF-8 literals, and the file's keys and section order.
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/cp949.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace wmtest {

// cp949 bytes of a UTF-8 literal.
inline std::string Cp(const char* utf8) {
  return dlg::ToCp949(QString::fromUtf8(utf8));
}

// A temporary settings file that every SettingsFilePath() names while alive.
class TempIni {
 public:
  TempIni() : m_path(m_dir.filePath("varnel.ini").toStdString()) {
    settings::OverrideSettingsFilePath(m_path);
  }
  ~TempIni() { settings::OverrideSettingsFilePath(""); }

  const std::string& path() const { return m_path; }

  void Write(const std::string& bytes) const { std::ofstream(m_path, std::ios::binary) << bytes; }
  std::string Bytes() const {
    std::ifstream in(m_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Exists() const { return std::ifstream(m_path).good(); }

  int Int(const std::string& section, const char* key, int def = -999) const {
    return settings::GetProfileInt(section, key, def, m_path);
  }
  std::string Str(const std::string& section, const char* key) const {
    return settings::GetProfileString(section, key, m_path);
  }
  // Whether the key is present at all (absent keys read back the default).
  bool Has(const std::string& section, const char* key) const {
    return Int(section, key, -12345) != -12345 || Int(section, key, 12345) != 12345;
  }

  // Section names in the order they stand in the file.
  std::vector<std::string> SectionOrder() const {
    std::vector<std::string> order;
    std::istringstream lines(Bytes());
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 2 && line.front() == '[' && line.back() == ']')
        order.push_back(line.substr(1, line.size() - 2));
    }
    return order;
  }

 private:
  QTemporaryDir m_dir;
  std::string m_path;
};

// "[WMi]" sections for the given names, each with the given ANGLE.
inline std::string Section(const std::string& name, const std::string& body) {
  return "[" + name + "]\r\n" + body + "\r\n";
}

}  // namespace wmtest
