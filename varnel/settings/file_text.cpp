#include "settings/file_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace settings::detail {

namespace {

// The C library's name for the Windows code page 949.
constexpr char kCp949[] = "UHC";

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in`; where the input cannot be converted, `fallback(rest, out)`
  // appends what stands for the character at the start of `rest` and returns
  // how many bytes it took.
  template <class Fallback>
  void Convert(std::string_view in, Fallback fallback, std::string& out) {
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buf[1024];
    while (left > 0) {
      char* dst = buf;
      std::size_t room = sizeof buf;
      const std::size_t r = ::iconv(cd_, &src, &left, &dst, &room);
      out.append(buf, static_cast<std::size_t>(dst - buf));
      if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      // EILSEQ or EINVAL (cut at the end)
      const std::size_t n = std::min(left, fallback(std::string_view(src, left), out));
      src += n;
      left -= n;
    }
  }

 private:
  iconv_t cd_;
};

unsigned Unit(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]) | (static_cast<unsigned char>(s[i + 1]) << 8);
}

// The codes that the widgets' "windows-949" converter maps and the C
// library's UHC does not: the user-defined rows C9 and FE (trail bytes A1 to
// FE) as U+E000 to U+E0BB, and the single bytes 80 and FF as U+0080 and
// U+F8F7. Without them such a character would become "?" in a UTF-16LE file.
constexpr unsigned kUserRowLength = 0xFE - 0xA1 + 1;
constexpr unsigned kUserAreaFirst = 0xE000;

// The character of one of those codes at the start of `bytes`: its length in
// bytes, 0 for none.
std::size_t ExtraCodeAt(std::string_view bytes, unsigned* unicode) {
  const unsigned lead = static_cast<unsigned char>(bytes[0]);
  if (lead == 0x80 || lead == 0xFF) {
    *unicode = lead == 0x80 ? 0x0080 : 0xF8F7;
    return 1;
  }
  if ((lead != 0xC9 && lead != 0xFE) || bytes.size() < 2) return 0;
  const unsigned trail = static_cast<unsigned char>(bytes[1]);
  if (trail < 0xA1 || trail > 0xFE) return 0;
  *unicode = kUserAreaFirst + (lead == 0xFE ? kUserRowLength : 0) + trail - 0xA1;
  return 2;
}

// The code page 949 bytes of `unicode` among those codes, empty for none.
std::string ExtraCodeOf(unsigned unicode) {
  if (unicode == 0x0080) return "\x80";
  if (unicode == 0xF8F7) return "\xFF";
  const unsigned i = unicode - kUserAreaFirst;
  if (unicode < kUserAreaFirst || i >= 2 * kUserRowLength) return {};
  return {static_cast<char>(i < kUserRowLength ? 0xC9 : 0xFE),
          static_cast<char>(0xA1 + i % kUserRowLength)};
}

// Bytes of the UTF-16LE character at the start of `s` that did not convert.
std::size_t Utf16Skip(std::string_view s) {
  if (s.size() >= 4) {
    const unsigned hi = Unit(s, 0), lo = Unit(s, 2);
    if (hi >= 0xD800 && hi < 0xDC00 && lo >= 0xDC00 && lo < 0xE000) return 4;
  }
  return 2;
}

// For UTF-16LE to code page 949: one of the extra codes, else one "?" for the
// character.
std::size_t Cp949Fallback(std::string_view units, std::string& out) {
  if (units.size() >= 2) {
    const std::string code = ExtraCodeOf(Unit(units, 0));
    if (!code.empty()) {
      out += code;
      return 2;
    }
  }
  out += '?';
  return Utf16Skip(units);
}

// For code page 949 to UTF-16LE: one of the extra codes, else "?" for the byte.
std::size_t Utf16Fallback(std::string_view bytes, std::string& out) {
  unsigned unicode = 0;
  const std::size_t n = ExtraCodeAt(bytes, &unicode);
  if (n == 0) {
    out.append("?\0", 2);
    return 1;
  }
  out += static_cast<char>(unicode & 0xFF);
  out += static_cast<char>(unicode >> 8);
  return n;
}

std::string_view Utf16Eol(std::string_view eol) {
  if (eol == "\n") return std::string_view("\n\0", 2);
  if (eol == "\r\n") return std::string_view("\r\0\n\0", 4);
  if (eol == "\r") return std::string_view("\r\0", 2);
  return {};
}

}  // namespace

std::string Cp949FromUtf16(std::string_view units) {
  Converter to949(kCp949, "UTF-16LE");
  std::string out;
  if (to949.ok()) to949.Convert(units, Cp949Fallback, out);
  return out;
}

std::string Utf16FromCp949(std::string_view bytes) {
  Converter to16("UTF-16LE", kCp949);
  std::string out;
  if (to16.ok()) to16.Convert(bytes, Utf16Fallback, out);
  return out;
}

std::string DecodeFileText(std::string bytes, FileText* text) {
  text->lines.clear();
  text->utf16 = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  if (!text->utf16) return bytes;
  Converter to949(kCp949, "UTF-16LE");
  std::string out;
  out.reserve(bytes.size() / 2 + 16);
  const std::string_view units = std::string_view(bytes).substr(2);
  std::size_t begin = 0, i = 0;
  auto end_line = [&](std::size_t end, std::string_view eol) {
    const std::string_view line = units.substr(begin, end - begin);
    text->lines.emplace_back(line);
    if (to949.ok()) {
      to949.Convert(line, Cp949Fallback, out);
    } else {
      out.append(line.size() / 2, '?');
    }
    out.append(eol);
  };
  while (i + 1 < units.size()) {
    const unsigned u = Unit(units, i);
    if (u == '\n' || u == '\r') {
      const bool crlf = u == '\r' && i + 3 < units.size() && Unit(units, i + 2) == '\n';
      end_line(i, crlf ? "\r\n" : u == '\n' ? "\n" : "\r");
      i += crlf ? 4 : 2;
      begin = i;
    } else {
      i += 2;
    }
  }
  if (begin < units.size()) end_line(units.size(), {});  // an odd last byte stays in it
  return out;
}

std::string EncodeFileText(IniDocument& doc, const FileText& text) {
  if (!text.utf16) return doc.Bytes();
  Converter to16("UTF-16LE", kCp949);
  std::string out = "\xFF\xFE";
  doc.ForEachLine([&](std::string_view line, std::string_view eol, std::uint32_t origin) {
    if (origin < text.lines.size()) {
      out += text.lines[origin];
      if (text.lines[origin].size() % 2 != 0 && !eol.empty()) out += '\0';  // keeps units aligned
    } else if (to16.ok()) {
      to16.Convert(line, Utf16Fallback, out);
    } else {
      for (char c : line) out.append({static_cast<unsigned char>(c) < 0x80 ? c : '?', '\0'});
    }
    out += Utf16Eol(eol);
  });
  return out;
}

}  // namespace settings::detail
