#pragma once
// The parsed text of one INI file, editable in place, that serialises back to
// the exact bytes it was parsed from except for the lines a write touched.
// Pure: no file access. Used by profile_store.cpp; tested on its own.
//
// Reading rules (those of the Windows private-profile functions, made tolerant
// of hand-edited files):
// - Lines end at "\r\n", "\n" or a lone "\r" (anywhere, also amid LF lines).
//   The last line may have no line end. Every line keeps its own line end.
// - A UTF-8 byte-order mark at the start of the file is skipped (and kept).
// - Blanks are space, tab, VT and FF (and CR in names asked for).
// - A line whose first non-blank byte is ';' is a comment.
// - A line whose first non-blank byte is '[' and that holds a ']' later starts
//   a section; its name is the text between them, blanks around it dropped.
// - Any other line with a '=' is a key: the name is the text before the first
//   '=' with blanks around it dropped; the raw value is everything after it.
// - Other lines (no '=') are kept but are neither keys nor sections.
// - Lines before the first section belong to no section and are never found.
// - Names match without regard to ASCII case; bytes >= 0x80 match exactly.
//   A byte 0x81..0xFE starts a double-byte character of code page 949 and the
//   byte after it, its trail byte, also matches exactly, even where it looks
//   like an ASCII letter ("\x81\x41" and "\x81\x61" are two names).
// - The first section of a name is the one read and written; within it the
//   first key of a name is the one read and written. Later duplicates are
//   kept untouched.
// - NUL bytes and bytes >= 0x80 are ordinary bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace settings::detail {

// Drops blanks (space, tab, CR, VT, FF) at both ends.
std::string_view TrimBlanks(std::string_view s);

// What GetPrivateProfileString gives for a raw value (as Find returns it):
// blanks dropped, one pair of enclosing single or double quotes removed, at
// most 249 bytes.
std::string_view CookValue(std::string_view raw);

// The int rule for a cooked value: the leading signed decimal number ('+' or
// '-' then digits); `def` when the value is empty; 0 when it does not start
// with a number. The digits wrap to 32 bits (4294967295 reads -1, 4294967296
// reads 0), then the sign applies.
int ParseProfileInt(std::string_view cooked, int def);

class IniDocument {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  IniDocument() { sections_.emplace_back(); }  // the lines before any section

  // Replaces the content with the parse of `bytes` (kept as the line store).
  void Parse(std::string bytes);
  // The file's bytes (compacts the line store, which then is those bytes).
  const std::string& Bytes();
  // The same without compacting.
  std::string Serialize() const;

  // The raw value (everything after '=', cut at a NUL byte as a C buffer
  // would show it) of the first key `key` in the first section `section`;
  // false when the section or key is absent. Valid until the next Set or Parse.
  bool Find(std::string_view section, std::string_view key, std::string_view* raw) const;
  // The same in two steps: the first section `section` (kNone when absent),
  // then its first key `key`. A section index stays valid across Set().
  std::size_t FindSection(std::string_view section) const;
  bool FindInSection(std::size_t section, std::string_view key, std::string_view* raw) const;

  // Sets the value, creating section and key as needed: a new section at the
  // end of the file (after one blank line), a new key after the last
  // non-blank line of its section; new lines take the file's first line end.
  // An existing key keeps everything up to and including '=' and gets `value`
  // right after it. `value` is cut at its first NUL, CR or LF so that the
  // file keeps its lines. A key that already reads as `value` (its raw value
  // is `value`, or gives `value` by the CookValue rule) is left as it is.
  // Returns false when nothing changed.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  // A key's line as Find finds it: its text, where its raw value starts, the
  // raw value (as Find gives it) and the line's origin (see ForEachLine).
  struct KeyLine {
    std::string_view text;
    std::size_t value_begin = 0;
    std::string_view raw;
    std::uint32_t origin = 0;
  };
  bool FindKeyLine(std::string_view section, std::string_view key, KeyLine* line) const;
  // Set, but the key is written even when it already reads as `value`, and
  // its line then reports `origin` to ForEachLine and FindKeyLine (a number
  // beyond the parsed lines, under which the caller keeps the line's form in
  // the file). Always writes and returns true.
  bool SetLine(std::string_view section, std::string_view key, std::string_view value,
               std::uint32_t origin);

  // No line of the parsed bytes: a line written by Set.
  static constexpr std::uint32_t kNoOrigin = static_cast<std::uint32_t>(-1);
  // Calls f(text, line_end, origin) for each line in file order: its text
  // without the line end, the line end ("", "\n", "\r\n" or "\r"), and the
  // line's number in the bytes last parsed (0 for the first) when its text is
  // still the parsed one, the origin SetLine gave it, else kNoOrigin.
  template <class F>
  void ForEachLine(F&& f) const {
    for (const Section& s : sections_) {
      if (s.has_header) f(Text(s.header), EolText(s.header.eol), s.header.origin);
      for (const Line& l : s.body) f(Text(l), EolText(l.eol), l.origin);
    }
  }

  bool empty() const;
  std::size_t line_count() const;

 private:
  enum class Kind : std::uint8_t { kOther, kBlank, kComment, kSection, kKey };
  // One line: its text is arena_[off, off + len), without the line end.
  struct Line {
    std::uint32_t off = 0;
    std::uint32_t len = 0;
    std::uint32_t name_begin = 0;  // key or section name, trimmed, relative to off
    std::uint32_t name_end = 0;
    std::uint32_t value_begin = 0;     // just after '=', relative to off
    std::uint32_t origin = kNoOrigin;  // see ForEachLine
    std::uint8_t eol = 0;              // 0 none, 1 "\n", 2 "\r\n", 3 "\r"
    Kind kind = Kind::kOther;
  };
  // A key that is the first of its name in its section (the one found).
  struct KeyRef {
    std::uint32_t line;  // index into Section::body
    std::uint32_t len;   // of the name
    std::uint32_t hash;  // of the lowercased name
  };
  struct Section {
    bool has_header = false;
    Line header;
    std::uint32_t hash = 0;  // of the lowercased name
    std::vector<Line> body;
    std::vector<KeyRef> keys;        // the first key of each name, in file order
    mutable std::uint32_t hint = 0;  // where the next key search starts
  };

  bool Put(std::string_view section, std::string_view key, std::string_view value, bool always,
           std::uint32_t origin);
  static std::string_view EolText(std::uint8_t eol);
  static std::uint32_t HashName(std::string_view name);
  static bool SameName(std::string_view a, std::string_view b);
  // Classifies arena_[off, off + len); `start` skips a byte-order mark.
  Line ClassifyLine(std::uint32_t off, std::uint32_t len, std::uint8_t eol,
                    std::uint32_t start) const;
  std::string_view Text(const Line& l) const { return {arena_.data() + l.off, l.len}; }
  std::string_view Name(const Line& l) const {
    return {arena_.data() + l.off + l.name_begin, l.name_end - l.name_begin};
  }
  std::string_view SectionName(const Section& s) const { return Name(s.header); }
  std::size_t FindTrimmedSection(std::string_view trimmed) const;
  // Index into s.body of the first key `trimmed`, or kNone.
  std::size_t FindKey(const Section& s, std::string_view trimmed) const;
  [[gnu::noinline]] std::size_t ScanKeys(const Section& s, std::string_view trimmed,
                                         std::size_t from) const;
  // Adds s.body[line] to s.keys unless a key of its name is there already.
  void AddKeyRef(Section& s, std::uint32_t line) const;
  // Adds section i to the index unless a section of its name is there already.
  void IndexSection(std::size_t i);
  void Rehash(std::size_t slots);
  // The line that is last in file order (nullptr for an empty file).
  Line* LastLine();
  // Appends bytes to the line store; returns their offset.
  std::uint32_t Append(std::string_view a, std::string_view b = {}, std::string_view c = {});
  void AppendAll(std::string& out) const;

  std::string arena_;     // line texts: the file's bytes, then edited lines
  bool compact_ = true;   // arena_ is exactly the file's bytes
  bool has_nul_ = false;  // arena_ holds a NUL byte (values are then cut at it)
  std::vector<Section> sections_;
  // Open-addressing table of the first section of each name: section index + 1.
  std::vector<std::uint32_t> slots_;
  std::size_t indexed_ = 0;
  std::uint8_t default_eol_ = 2;  // of new lines: the file's first line end, else CRLF
  // One-entry memo of the last section found (readers ask several keys in a row).
  mutable std::string last_name_;
  mutable std::size_t last_section_ = kNone;
};

}  // namespace settings::detail
