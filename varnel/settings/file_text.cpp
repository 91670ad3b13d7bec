#include "settings/file_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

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

void AppendUnit(std::string& le, unsigned u) {
  le += static_cast<char>(u & 0xFF);
  le += static_cast<char>(u >> 8);
}

constexpr unsigned kReplacement = 0xFFFD;

// UTF-16LE code units of UTF-8 text, each maximal ill-formed subsequence
// (Unicode's recommended practice) as one U+FFFD.
std::string Utf16LeFromUtf8(std::string_view s) {
  std::string le;
  le.reserve(2 * s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      AppendUnit(le, b);
      ++i;
      continue;
    }
    // Length, code bits of the lead byte and the range of the second byte.
    std::size_t len = 0;
    unsigned lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    }
    unsigned cp = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    std::size_t k = 1;
    for (; len != 0 && k < len && i + k < s.size(); ++k) {
      const unsigned c = static_cast<unsigned char>(s[i + k]);
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (len == 0 || k < len) {
      AppendUnit(le, kReplacement);
      i += k;  // the lead byte and the continuation bytes that fitted
      continue;
    }
    i += len;
    if (cp >= 0x10000) {
      AppendUnit(le, 0xD800 + ((cp - 0x10000) >> 10));
      AppendUnit(le, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      AppendUnit(le, cp);
    }
  }
  return le;
}

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-8 of UTF-16LE code units; a lone surrogate or an odd last byte is U+FFFD.
std::string Utf8FromUtf16Le(std::string_view le) {
  std::string out;
  out.reserve(le.size() + le.size() / 2);
  std::size_t i = 0;
  for (; i + 1 < le.size(); i += 2) {
    const unsigned u = Unit(le, i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < le.size()) {
      const unsigned lo = Unit(le, i + 2);
      if (lo >= 0xDC00 && lo < 0xE000) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
  }
  if (i < le.size()) AppendUtf8(out, kReplacement);
  return out;
}

// The bytes with each pair swapped (an odd last byte stays): UTF-16BE <-> LE.
std::string SwapPairs(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
  return out;
}

// UTF-16LE code units of a line in the file's encoding, and back.
std::string Utf16LeOfLine(std::string_view line, Encoding e) {
  if (e == Encoding::kUtf8) return Utf16LeFromUtf8(line);
  if (e == Encoding::kUtf16Be) return SwapPairs(line);
  return std::string(line);
}

std::string LineOfUtf16Le(std::string_view le, Encoding e) {
  if (e == Encoding::kUtf8) return Utf8FromUtf16Le(le);
  if (e == Encoding::kUtf16Be) return SwapPairs(le);
  return std::string(le);
}

std::string_view MarkOf(Encoding e) {
  switch (e) {
    case Encoding::kUtf8:
      return "\xEF\xBB\xBF";
    case Encoding::kUtf16Le:
      return "\xFF\xFE";
    case Encoding::kUtf16Be:
      return "\xFE\xFF";
    case Encoding::kCp949:
      break;
  }
  return {};
}

Encoding EncodingOf(std::string_view bytes) {
  for (Encoding e : {Encoding::kUtf8, Encoding::kUtf16Le, Encoding::kUtf16Be}) {
    if (bytes.substr(0, MarkOf(e).size()) == MarkOf(e)) return e;
  }
  return Encoding::kCp949;
}

// A line end in the file's encoding.
std::string LineEnd(std::string_view eol, Encoding e) {
  if (e == Encoding::kUtf8) return std::string(eol);
  std::string out;
  for (char c : eol) {
    out += e == Encoding::kUtf16Le ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return out;
}

// Code page 949 of UTF-16LE units with a converter made once for many lines;
// without one (no UHC in the C library) every unit is "?".
void AppendCp949(Converter& to949, std::string_view le, std::string& out) {
  if (to949.ok()) {
    to949.Convert(le, Cp949Fallback, out);
  } else {
    out.append(le.size() / 2, '?');
  }
}

// UTF-16LE of code page 949 bytes likewise; without a converter only ASCII stays.
void AppendUtf16(Converter& to16, std::string_view bytes, std::string& out) {
  if (to16.ok()) {
    to16.Convert(bytes, Utf16Fallback, out);
  } else {
    for (char c : bytes) out.append({static_cast<unsigned char>(c) < 0x80 ? c : '?', '\0'});
  }
}

}  // namespace

std::string Cp949FromUtf16(std::string_view units) {
  Converter to949(kCp949, "UTF-16LE");
  std::string out;
  AppendCp949(to949, units, out);
  return out;
}

std::string Utf16FromCp949(std::string_view bytes) {
  Converter to16("UTF-16LE", kCp949);
  std::string out;
  AppendUtf16(to16, bytes, out);
  return out;
}

std::string Cp949FromUtf8(std::string_view utf8) {
  return Cp949FromUtf16(Utf16LeFromUtf8(utf8));
}

std::string Utf8FromCp949(std::string_view bytes) {
  return Utf8FromUtf16Le(Utf16FromCp949(bytes));
}

std::string Utf8OfLine(std::string_view line, Encoding encoding) {
  return Utf8FromUtf16Le(Utf16LeOfLine(line, encoding));
}

std::string EncodeLine(std::string_view cp949, std::string_view utf8, Encoding encoding) {
  return LineOfUtf16Le(Utf16FromCp949(cp949) + Utf16LeFromUtf8(utf8), encoding);
}

std::string DecodeFileText(std::string bytes, FileText* text) {
  text->lines.clear();
  text->encoding = EncodingOf(bytes);
  if (!IsUnicode(*text)) return bytes;
  const Encoding e = text->encoding;
  Converter to949(kCp949, "UTF-16LE");
  std::string out;
  out.reserve(bytes.size() / 2 + 16);
  const std::string_view body = std::string_view(bytes).substr(MarkOf(e).size());
  const std::size_t width = e == Encoding::kUtf8 ? 1 : 2;  // of a line end's code unit
  auto unit = [&](std::size_t i) -> unsigned {
    if (e == Encoding::kUtf8) return static_cast<unsigned char>(body[i]);
    const unsigned a = static_cast<unsigned char>(body[i]),
                   b = static_cast<unsigned char>(body[i + 1]);
    return e == Encoding::kUtf16Le ? a | (b << 8) : (a << 8) | b;
  };
  std::size_t begin = 0, i = 0;
  auto end_line = [&](std::size_t end, std::string_view eol) {
    const std::string_view line = body.substr(begin, end - begin);
    text->lines.emplace_back(line);
    AppendCp949(to949, Utf16LeOfLine(line, e), out);
    out.append(eol);
  };
  while (i + width <= body.size()) {
    const unsigned u = unit(i);
    if (u == '\n' || u == '\r') {
      const bool crlf = u == '\r' && i + 2 * width <= body.size() && unit(i + width) == '\n';
      end_line(i, crlf ? "\r\n" : u == '\n' ? "\n" : "\r");
      i += crlf ? 2 * width : width;
      begin = i;
    } else {
      i += width;
    }
  }
  if (begin < body.size()) end_line(body.size(), {});  // an odd last byte stays in it
  return out;
}

std::string EncodeFileText(IniDocument& doc, const FileText& text) {
  if (!IsUnicode(text)) return doc.Bytes();
  const Encoding e = text.encoding;
  Converter to16("UTF-16LE", kCp949);
  std::string out(MarkOf(e));
  doc.ForEachLine([&](std::string_view line, std::string_view eol, std::uint32_t origin) {
    if (origin < text.lines.size()) {
      out += text.lines[origin];
      // An odd last byte of a UTF-16 file: padded so that the units stay aligned.
      if (e != Encoding::kUtf8 && text.lines[origin].size() % 2 != 0 && !eol.empty()) out += '\0';
    } else {
      std::string le;
      AppendUtf16(to16, line, le);
      out += LineOfUtf16Le(le, e);
    }
    out += LineEnd(eol, e);
  });
  return out;
}

}  // namespace settings::detail
