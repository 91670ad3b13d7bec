// One licence everywhere it is stated: the text at the root, the package's
// machine-readable copyright file, and the AppStream metadata.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

std::string Read(const std::string& relative) {
  std::ifstream in(std::string(VARNEL_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    found.push_back((*it)[1].str());
  return found;
}

TEST(Licence, TheRootTextTheCopyrightFileAndTheMetadataAgree) {
  // LICENSE is the standard text as Debian ships it, beginning with its title.
  const std::string licence = Read("LICENSE");
  EXPECT_TRUE(std::regex_search(licence,
                                std::regex(R"(^\s*Apache License\s+Version 2\.0, January 2004\s)")))
      << licence.substr(0, 200);
  EXPECT_NE(licence.find("END OF TERMS AND CONDITIONS"), std::string::npos);

  // The copyright file: the machine-readable format; every Files paragraph
  // and the one stand-alone License paragraph name Apache-2.0, and the latter
  // points to Debian's copy of the text.
  const std::string copyright = Read("packaging/copyright");
  EXPECT_EQ(copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u);
  const std::vector<std::string> fields = Matches(copyright, R"((?:^|\n)License: *([^\n]*))");
  ASSERT_FALSE(fields.empty());
  for (const std::string& field : fields) EXPECT_EQ(field, "Apache-2.0");
  EXPECT_EQ(Matches(copyright, R"(\n\nLicense: *([^\n]*)\n)").size(), 1u);
  EXPECT_NE(copyright.find("/usr/share/common-licenses/Apache-2.0"), std::string::npos);

  const std::string metainfo = Read("packaging/io.github.dorrinhalvey.varnel.metainfo.xml");
  EXPECT_EQ(Matches(metainfo, "<project_license>([^<]*)</project_license>"),
            std::vector<std::string>{"Apache-2.0"});
  const std::vector<std::string> metadata =
      Matches(metainfo, "<metadata_license>([^<]*)</metadata_license>");
  ASSERT_EQ(metadata.size(), 1u);
  EXPECT_TRUE(metadata[0] == "CC0-1.0" || metadata[0] == "FSFAP") << metadata[0];
}

}  // namespace
