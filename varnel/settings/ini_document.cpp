/*
 * Keeps an INI file as lines that point into one byte store, so that untouched text can be written
 * back exactly and values can be read without copying. Parsing splits the bytes into lines, groups
 * them under their section headers and indexes section and key names; lookups then go from section
 * hash table to key list. An edit appends the new text to the end of the store and repoints its
 * line, leaving the old text behind until Bytes lays everything out in file order again. Even
 * const lookups update the remembered section and key position, so concurrent reads of one
 * document need outside locking.
 */
#include "settings/ini_document.h"

#include <algorithm>
#include <cstring>

namespace settings::detail {

namespace {

// CookValue applies this limit after removing quotes, so the quotes do not count towards it.
constexpr std::size_t kMaxValueBytes = 249;  // a 250-byte buffer with its zero

[[gnu::always_inline]] inline bool IsBlank(char c) {
  // space, tab, VT, FF, CR
  constexpr std::uint64_t kBlanks =
      (1ull << ' ') | (1ull << '\t') | (1ull << '\v') | (1ull << '\f') | (1ull << '\r');
  const unsigned char u = static_cast<unsigned char>(c);
  // The range test must come first: shifting a 64-bit mask by 64 or more is undefined, and bytes
  // of double-byte characters would do that.
  return u <= ' ' && ((kBlanks >> u) & 1) != 0;
}

[[gnu::always_inline]] inline unsigned char Lower(unsigned char c) {
  // ASCII only and independent of the locale, so bytes from 0x80 up pass through unchanged;
  // SameName relies on that for lead bytes.
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Bounds [b, e) of s[b0, e0) with blanks dropped at both ends.
[[gnu::always_inline]] inline void TrimBounds(std::string_view s, std::size_t& b, std::size_t& e) {
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
}

// Equality of n bytes; short runs with two overlapping loads instead of a loop.
[[gnu::always_inline]] inline bool ExactlyEqual(const char* a, const char* b, std::size_t n) {
  // For n = 6 the loads cover bytes 0 to 3 and 2 to 5, so nothing outside the n bytes is read.
  // memcpy makes the loads valid at any alignment.
  if (n >= 4 && n <= 8) {
    std::uint32_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 4);
    std::memcpy(&b0, b, 4);
    std::memcpy(&a1, a + n - 4, 4);
    std::memcpy(&b1, b + n - 4, 4);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  // The same with 8-byte loads: for n = 11 they cover bytes 0 to 7 and 3 to 10.
  if (n > 8 && n <= 16) {
    std::uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 8);
    std::memcpy(&b0, b, 8);
    std::memcpy(&a1, a + n - 8, 8);
    std::memcpy(&b1, b + n - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  return std::memcmp(a, b, n) == 0;
}

[[gnu::always_inline]] inline std::string_view Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  TrimBounds(s, b, e);
  return s.substr(b, e - b);
}

// Exact byte equality of short strings, without a library call.
[[gnu::always_inline]] inline bool SameBytes(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ExactlyEqual(a.data(), b.data(), a.size());
}

}  // namespace

// Parse gives code 0 to a last line that the file does not terminate; it yields no text here, so
// such a file is written back without a line end.
std::string_view IniDocument::EolText(std::uint8_t eol) {
  switch (eol) {
    case 1:
      return "\n";
    case 2:
      return "\r\n";
    case 3:
      return "\r";
    default:
      return {};
  }
}

std::string_view TrimBlanks(std::string_view s) {
  return Trim(s);
}

// The order matters: blanks outside the quotes go, those inside stay, and the length is cut last.
// A raw value of ` " a " ` gives ` a `. Just one matching pair is removed, and a lone quote
// character stays because a pair needs two bytes. The result is a view into `raw`.
std::string_view CookValue(std::string_view raw) {
  std::string_view t = Trim(raw);
  if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front()) {
    t = t.substr(1, t.size() - 2);
  }
  if (t.size() > kMaxValueBytes) t = t.substr(0, kMaxValueBytes);
  return t;
}

// An empty value gives `def`, but text that does not start with a number gives 0. Trailing text is
// ignored: "12abc" is 12.
int ParseProfileInt(std::string_view v, int def) {
  if (v.empty()) return def;
  // Nine digits reach at most 999999999, so `acc` cannot overflow an int. Anything else in the
  // text, such as a '+', a blank or a trailing letter, leaves this branch without a result and is
  // parsed again from the start below.
  if (v.size() <= 9) {  // the usual case: up to nine digits after an optional '-'
    std::size_t i = v[0] == '-' ? 1 : 0;
    if (i < v.size()) {
      int acc = 0;
      std::size_t j = i;
      for (; j < v.size(); ++j) {
        const unsigned d = static_cast<unsigned char>(v[j]) - unsigned{'0'};
        if (d > 9) break;
        acc = acc * 10 + static_cast<int>(d);
      }
      if (j == v.size()) return i ? -acc : acc;
    }
  }
  std::size_t i = 0;
  while (i < v.size() && IsBlank(v[i])) ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
    negative = v[i] == '-';
    ++i;
  }
  if (i >= v.size() || v[i] < '0' || v[i] > '9') return 0;
  // The digits wrap to 32 bits, as the platform's reader does.
  std::uint32_t acc = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    acc = acc * 10u + static_cast<std::uint32_t>(v[i] - '0');
  }
  // Negation is done on the unsigned value, where it wraps instead of overflowing.
  if (negative) acc = 0u - acc;
  return static_cast<int>(acc);  // two's complement: 4294967295 is -1
}

namespace {
// A lead byte of a double-byte character of code page 949.
[[gnu::always_inline]] inline bool IsLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}
}  // namespace

// Must agree with SameName: names that compare equal there have to hash alike, or a lookup would
// stop before reaching its section. Any change to the case folding or to the lead byte handling
// belongs in both.
[[gnu::always_inline]] inline std::uint32_t IniDocument::HashName(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a over the bytes, ASCII letters lowercased
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    h ^= Lower(c);
    h *= 16777619u;
    // A trail byte can have the value of an ASCII letter, and folding it would turn one character
    // into another: B0 41 and B0 61 are different names. A lead byte at the very end has no trail
    // byte and is hashed alone.
    if (IsLeadByte(c) && i + 1 < name.size()) {  // the trail byte as it is
      h ^= static_cast<unsigned char>(name[++i]);
      h *= 16777619u;
    }
  }
  return h;
}

[[gnu::always_inline]] inline bool IniDocument::SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (ExactlyEqual(a.data(), b.data(), a.size())) return true;  // the usual case
  // Reached when the bytes differ somewhere, which may still be a mere difference in ASCII case.
  for (std::size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (x != y && Lower(x) != Lower(y)) return false;
    if (IsLeadByte(x) && i + 1 < a.size()) {  // x == y; the trail bytes match exactly
      ++i;
      if (a[i] != b[i]) return false;
    }
  }
  return true;
}

// The name and value positions are relative to the line, not to the store, so they stay right when
// Put or Bytes moves the text. For "  Key = 5" the name is [2, 5) and the value begins at 7, with
// its leading blank still in it.
IniDocument::Line IniDocument::ClassifyLine(std::uint32_t off, std::uint32_t len, std::uint8_t eol,
                                            std::uint32_t start) const {
  Line l;
  l.off = off;
  l.len = len;
  l.eol = eol;
  const std::string_view t(arena_.data() + off, len);
  std::size_t p = start;
  while (p < t.size() && IsBlank(t[p])) ++p;
  if (p == t.size()) {
    l.kind = Kind::kBlank;
    return l;
  }
  // A semicolon counts only as the first character that is not blank; in "a=b;c" it is part of the
  // value.
  if (t[p] == ';') {
    l.kind = Kind::kComment;
    return l;
  }
  if (t[p] == '[') {
    // Text after the bracket is kept in the line but is no part of the name. Without a closing
    // bracket the line is tried as a key, so "[a=b" has the key "[a".
    std::size_t close = t.find(']', p + 1);
    if (close != std::string_view::npos) {
      std::size_t b = p + 1, e = close;
      TrimBounds(t, b, e);
      l.kind = Kind::kSection;
      l.name_begin = static_cast<std::uint32_t>(b);
      l.name_end = static_cast<std::uint32_t>(e);
      return l;
    }
  }
  // The first '=' splits the line, so "a=b=c" has the value "b=c". A line such as "=5" is a key
  // with an empty name.
  std::size_t eq = t.find('=', p);
  if (eq == std::string_view::npos) return l;  // kOther
  std::size_t b = p, e = eq;
  TrimBounds(t, b, e);
  l.kind = Kind::kKey;
  l.name_begin = static_cast<std::uint32_t>(b);
  l.name_end = static_cast<std::uint32_t>(e);
  l.value_begin = static_cast<std::uint32_t>(eq + 1);
  return l;
}

// Replaces the whole document. Views handed out earlier are no longer valid, and the remembered
// section must be reset because its index belongs to the old text.
void IniDocument::Parse(std::string bytes) {
  arena_ = std::move(bytes);
  compact_ = true;
  has_nul_ = std::memchr(arena_.data(), '\0', arena_.size()) != nullptr;
  sections_.clear();
  slots_.clear();
  indexed_ = 0;
  last_section_ = kNone;
  last_name_.clear();
  // CRLF is used for new lines if the text has no line end at all; otherwise the first one found
  // decides.
  default_eol_ = 2;

  // First every line, flat, with where each section starts; then each
  // section's body in one allocation.
  std::vector<Line> lines;
  lines.reserve(arena_.size() / 12 + 4);
  std::vector<std::uint32_t> starts;  // index into `lines` of each section header
  bool eol_seen = false;
  const char* data = arena_.data();
  const std::size_t size = arena_.size();
  std::size_t pos = 0;
  const char* lf = nullptr;  // the next LF at or after pos, if any
  bool lf_known = false;
  while (pos < size) {
    // The LF found is kept while lone CRs split the text before it, and a failed search is not
    // repeated. Otherwise a file with CR line ends would be scanned to its end for every line.
    if (!lf_known || (lf && lf < data + pos)) {
      lf = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
      lf_known = true;
    }
    const std::size_t lf_at = lf ? static_cast<std::size_t>(lf - data) : size;
    // A CR ends the line too: right before the LF (CRLF) or on its own.
    const void* cr = std::memchr(data + pos, '\r', lf_at - pos);
    std::size_t end = lf_at, next = lf ? lf_at + 1 : size;
    std::uint8_t eol = lf ? 1 : 0;
    // In "a\rb\r\nc" the first CR is at 1 and the LF at 4, so the line ends alone and the next
    // starts at 2. The second CR, at 3, touches the LF, so both are one line end and `next` stays
    // 5.
    if (cr) {
      end = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
      if (lf && end + 1 == lf_at) {
        eol = 2;
      } else {
        eol = 3;
        next = end + 1;
      }
    }
    if (eol != 0 && !eol_seen) {
      default_eol_ = eol;
      eol_seen = true;
    }
    std::uint32_t start = 0;
    // The mark is stepped over when the line is classified, so that a header right behind it is
    // recognised, but it remains part of the line and is written back.
    if (pos == 0 && std::string_view(arena_).substr(0, 3) == "\xEF\xBB\xBF") start = 3;
    lines.push_back(ClassifyLine(static_cast<std::uint32_t>(pos),
                                 static_cast<std::uint32_t>(end - pos), eol, start));
    // The origin is the line's index in the parsed text. EncodeFileText uses it to find the
    // original bytes in FileText::lines, so DecodeFileText has to split lines by the same rules as
    // this loop.
    lines.back().origin = static_cast<std::uint32_t>(lines.size() - 1);
    if (lines.back().kind == Kind::kSection) {
      starts.push_back(static_cast<std::uint32_t>(lines.size() - 1));
    }
    pos = next;
  }

  sections_.reserve(starts.size() + 1);
  // Section 0 has no header and holds the lines before the first one, possibly none. Its keys are
  // not indexed, so lookups do not find them, but they are still written out.
  sections_.emplace_back();
  sections_[0].body.assign(lines.begin(),
                           lines.begin() + (starts.empty() ? lines.size() : starts[0]));
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t h = starts[k];
    const std::size_t e = k + 1 < starts.size() ? starts[k + 1] : lines.size();
    Section& sec = sections_.emplace_back();
    sec.has_header = true;
    sec.header = lines[h];
    sec.hash = HashName(SectionName(sec));
    sec.body.assign(lines.begin() + static_cast<std::ptrdiff_t>(h + 1),
                    lines.begin() + static_cast<std::ptrdiff_t>(e));
    std::size_t keys = 0;
    for (const Line& l : sec.body) keys += l.kind == Kind::kKey ? 1 : 0;
    sec.keys.reserve(keys);
    for (std::size_t j = 0; j < sec.body.size(); ++j) {
      // Must run in file order: AddKeyRef ignores a name it already has, which makes the first of
      // several equal keys the one that is read and edited.
      if (sec.body[j].kind == Kind::kKey) AddKeyRef(sec, static_cast<std::uint32_t>(j));
    }
  }
  Rehash(16);
}

void IniDocument::Rehash(std::size_t slots) {
  // The size stays a power of two, because probing masks the hash, and at least twice the number
  // of sections. With 20 sections it goes from 16 over 32 to 64. At that size IndexSection cannot
  // ask for another rehash from within this loop.
  std::size_t n = 16;
  while (n < slots || n < 2 * sections_.size()) n *= 2;
  slots_.assign(n, 0);
  indexed_ = 0;
  for (std::size_t i = 0; i < sections_.size(); ++i) IndexSection(i);
}

void IniDocument::IndexSection(std::size_t i) {
  const Section& s = sections_[i];
  if (!s.has_header) return;
  // At most half the slots are filled, so each probe sequence meets an empty slot and ends. This
  // also creates the table if there is none yet.
  if (2 * (indexed_ + 1) > slots_.size()) {
    Rehash(2 * slots_.size());  // re-indexes every section up to the last one
    return;
  }
  const std::size_t mask = slots_.size() - 1;
  const std::string_view name = SectionName(s);
  for (std::size_t k = s.hash & mask;; k = (k + 1) & mask) {
    std::uint32_t v = slots_[k];
    if (v == 0) {
      // Slots hold the section index plus one, since 0 marks an empty slot.
      slots_[k] = static_cast<std::uint32_t>(i + 1);
      ++indexed_;
      return;
    }
    const Section& o = sections_[v - 1];
    // A later section of the same name stays in the document and is written out, but lookups go to
    // the first.
    if (o.hash == s.hash && SameName(SectionName(o), name)) return;  // the first one stays
  }
}

std::size_t IniDocument::FindTrimmedSection(std::string_view trimmed) const {
  // Repeated lookups in one section skip hashing. The kNone test is needed because an empty name
  // would otherwise match the empty `last_name_` left by Parse. The index stays valid after edits,
  // as new sections are added only at the end.
  if (last_section_ != kNone && SameBytes(trimmed, last_name_)) return last_section_;
  if (slots_.empty()) return kNone;
  const std::uint32_t h = HashName(trimmed);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = h & mask;; k = (k + 1) & mask) {
    std::uint32_t v = slots_[k];
    if (v == 0) return kNone;
    const Section& o = sections_[v - 1];
    if (o.hash == h && SameName(SectionName(o), trimmed)) {
      last_name_.assign(trimmed);
      last_section_ = v - 1;
      return last_section_;
    }
  }
}

void IniDocument::AddKeyRef(Section& s, std::uint32_t line) const {
  const std::string_view name = Name(s.body[line]);
  const std::uint32_t h = HashName(name);
  for (const KeyRef& k : s.keys) {
    if (k.hash == h && k.len == name.size() && SameName(Name(s.body[k.line]), name)) return;
  }
  s.keys.push_back({line, static_cast<std::uint32_t>(name.size()), h});
}

std::size_t IniDocument::FindKey(const Section& s, std::string_view trimmed) const {
  // s.keys holds one key per name, so any match is the right one; the search
  // starts after the last match because readers ask keys in file order, and
  // that first guess is tried for an exact match before anything else.
  const std::size_t n = s.keys.size();
  // After the last key the guess goes back to the first one.
  std::size_t k = s.hint < n ? s.hint : 0;
  if (k < n) {
    const KeyRef& r = s.keys[k];
    const Line& l = s.body[r.line];
    if (r.len == trimmed.size() &&
        ExactlyEqual(arena_.data() + l.off + l.name_begin, trimmed.data(), trimmed.size())) {
      s.hint = static_cast<std::uint32_t>(k + 1);
      return r.line;
    }
  }
  return ScanKeys(s, trimmed, k);
}

// Tries each key once from `k` on, wrapping at the end and ignoring ASCII case: with three keys
// and k = 2 the order is 2, 0, 1. A section without keys gives kNone.
std::size_t IniDocument::ScanKeys(const Section& s, std::string_view trimmed, std::size_t k) const {
  const std::size_t n = s.keys.size();
  for (std::size_t tried = 0; tried < n; ++tried) {
    const KeyRef& r = s.keys[k];
    if (r.len == trimmed.size() && SameName(Name(s.body[r.line]), trimmed)) {
      s.hint = static_cast<std::uint32_t>(k + 1);
      return r.line;
    }
    if (++k == n) k = 0;
  }
  return kNone;
}

std::size_t IniDocument::FindSection(std::string_view section) const {
  return FindTrimmedSection(Trim(section));
}

// On success `*raw` is everything after the '=', with blanks and quotes, as a view into the store
// that a later edit or Bytes may invalidate. On failure it is left alone.
bool IniDocument::FindInSection(std::size_t si, std::string_view key, std::string_view* raw) const {
  if (si >= sections_.size()) return false;
  const Section& s = sections_[si];
  std::size_t ki = FindKey(s, Trim(key));
  if (ki == kNone) return false;
  const Line& l = s.body[ki];
  *raw = std::string_view(arena_.data() + l.off + l.value_begin, l.len - l.value_begin);
  // A reader's value ends at the first zero byte. The flag from Parse spares files without one
  // this search.
  if (has_nul_) *raw = raw->substr(0, raw->find('\0'));
  return true;
}

bool IniDocument::Find(std::string_view section, std::string_view key,
                       std::string_view* raw) const {
  std::size_t si = FindTrimmedSection(Trim(section));
  return si != kNone && FindInSection(si, key, raw);
}

// A document with no lines gives null. The pointer is good only until lines or sections are added.
IniDocument::Line* IniDocument::LastLine() {
  for (std::size_t i = sections_.size(); i-- > 0;) {
    Section& s = sections_[i];
    if (!s.body.empty()) return &s.body.back();
    if (s.has_header) return &s.header;
  }
  return nullptr;
}

// The pieces must not point into the store unless the caller has already made room, because
// reserving may move it. Capacity at least doubles, so a run of edits does not copy the store each
// time.
std::uint32_t IniDocument::Append(std::string_view a, std::string_view b, std::string_view c) {
  const std::size_t need = a.size() + b.size() + c.size();
  if (arena_.capacity() < arena_.size() + need) {
    arena_.reserve(std::max(2 * arena_.capacity(), arena_.size() + need));
  }
  const std::uint32_t off = static_cast<std::uint32_t>(arena_.size());
  arena_.append(a).append(b).append(c);
  compact_ = false;
  return off;
}

bool IniDocument::FindKeyLine(std::string_view section, std::string_view key, KeyLine* line) const {
  const std::size_t si = FindTrimmedSection(Trim(section));
  if (si == kNone) return false;
  const Section& s = sections_[si];
  const std::size_t ki = FindKey(s, Trim(key));
  if (ki == kNone) return false;
  const Line& l = s.body[ki];
  // The text is the entire line, even past a zero byte; only `raw` is cut there.
  line->text = Text(l);
  line->value_begin = l.value_begin;
  line->raw = line->text.substr(l.value_begin);
  if (has_nul_) line->raw = line->raw.substr(0, line->raw.find('\0'));
  line->origin = l.origin;
  return true;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  // With kNoOrigin the line no longer refers to original bytes, so EncodeFileText converts its
  // text from code page 949.
  return Put(section, key, value, false, kNoOrigin);
}

bool IniDocument::SetLine(std::string_view section, std::string_view key, std::string_view value,
                          std::uint32_t origin) {
  // Writes even if the value reads the same, because the bytes stored under `origin` can differ
  // where code page 949 shows the same '?'.
  return Put(section, key, value, true, origin);
}

bool IniDocument::Put(std::string_view section, std::string_view key, std::string_view value,
                      bool always, std::uint32_t origin) {
  // A line break inside a value would become extra lines at the next parse, so the value ends
  // before it. The length 3 is explicit because the literal starts with a zero byte and would
  // otherwise count as empty.
  std::size_t cut = value.find_first_of(std::string_view("\0\r\n", 3));
  if (cut != std::string_view::npos) value = value.substr(0, cut);
  const std::string_view ts = Trim(section);
  const std::string_view tk = Trim(key);

  std::size_t si = FindTrimmedSection(ts);
  if (si == kNone) {
    if (Line* last = LastLine()) {
      // An unterminated last line must be ended first or the new header would join it. Adding y=2
      // in a new section B to "[A]\r\nx=1" gives "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n". This comes
      // before the blank line is added, since that can move the line `last` points to.
      if (last->eol == 0) last->eol = default_eol_;
      if (last->kind != Kind::kBlank) {
        Line blank;
        blank.off = static_cast<std::uint32_t>(arena_.size());
        blank.kind = Kind::kBlank;
        blank.eol = default_eol_;
        sections_.back().body.push_back(blank);
      }
    }
    Section& s = sections_.emplace_back();
    s.has_header = true;
    s.header.off = Append("[", ts, "]");
    s.header.len = static_cast<std::uint32_t>(ts.size() + 2);
    s.header.kind = Kind::kSection;
    s.header.name_begin = 1;
    s.header.name_end = static_cast<std::uint32_t>(1 + ts.size());
    s.header.eol = default_eol_;
    s.hash = HashName(ts);
    si = sections_.size() - 1;
    // Needs the header and the hash in place, as it reads both.
    IndexSection(si);
    compact_ = false;
  }

  Section& s = sections_[si];
  std::size_t ki = FindKey(s, tk);
  if (ki != kNone) {
    Line& l = s.body[ki];
    std::string_view raw = Text(l).substr(l.value_begin);
    if (has_nul_) raw = raw.substr(0, raw.find('\0'));  // what a reader sees
    // A value that already reads the same is not rewritten, which keeps its formatting: setting 5
    // where the line is `KEY = "5"` changes nothing and returns false.
    if (!always && (raw == value || CookValue(raw) == value)) return false;
    // "KEY=value": the name part as it stands, the value right after '='. The
    // new text goes to the end of the store; Append may move the store, so
    // room is made first and the kept part re-read from its offset.
    const std::uint32_t keep = l.value_begin;
    const std::uint32_t old_off = l.off;
    if (arena_.capacity() < arena_.size() + keep + value.size()) {
      arena_.reserve(std::max(2 * arena_.capacity(), arena_.size() + keep + value.size()));
    }
    l.off = Append(std::string_view(arena_.data() + old_off, keep), value);
    // The name keeps its place within the line and the line its place in the section, so the key's
    // index entry remains correct. The line end is kept too.
    l.len = static_cast<std::uint32_t>(keep + value.size());
    l.origin = origin;
    return true;
  }

  // The new key goes before the blank lines that close the section, so the gap to the next header
  // is preserved.
  std::size_t at = s.body.size();
  while (at > 0 && s.body[at - 1].kind == Kind::kBlank) --at;
  // A section found by name has a header, so there is a line to follow even when the body is empty
  // or blank.
  Line* prev = at > 0 ? &s.body[at - 1] : &s.header;
  if (prev->eol == 0) prev->eol = default_eol_;
  Line l;
  l.off = Append(tk, "=", value);
  l.len = static_cast<std::uint32_t>(tk.size() + 1 + value.size());
  l.kind = Kind::kKey;
  l.name_begin = 0;
  l.name_end = static_cast<std::uint32_t>(tk.size());
  l.value_begin = static_cast<std::uint32_t>(tk.size() + 1);
  l.eol = default_eol_;
  l.origin = origin;
  s.body.insert(s.body.begin() + static_cast<std::ptrdiff_t>(at), l);
  for (KeyRef& r : s.keys) {
    if (r.line >= at) ++r.line;
  }
  // FindKey has just failed, so the name is new, and its line comes after all other keys, which
  // keeps this list in file order for the search hint.
  s.keys.push_back(
      {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(tk.size()), HashName(tk)});
  compact_ = false;
  return true;
}

void IniDocument::AppendAll(std::string& out) const {
  // Two extra bytes per line cover the longest line end, so the output is allocated once.
  std::size_t total = 0;
  for (const Section& s : sections_) {
    if (s.has_header) total += s.header.len + 2;
    for (const Line& l : s.body) total += l.len + 2;
  }
  out.reserve(out.size() + total);
  for (const Section& s : sections_) {
    if (s.has_header) out.append(Text(s.header)).append(EolText(s.header.eol));
    for (const Line& l : s.body) out.append(Text(l)).append(EolText(l.eol));
  }
}

// Drops the text that edits left behind. The offsets and views from before no longer apply
// afterwards, except when the store was already in file order.
const std::string& IniDocument::Bytes() {
  if (compact_) return arena_;
  std::string out;
  AppendAll(out);
  // The lines now live in `out`, in file order.
  std::uint32_t off = 0;
  // Has to visit the lines in the order AppendAll wrote them. After "[A]" with CRLF at offset 0,
  // the next line starts at 5.
  auto rebase = [&off](Line& l) {
    l.off = off;
    off += l.len + static_cast<std::uint32_t>(EolText(l.eol).size());
  };
  for (Section& s : sections_) {
    if (s.has_header) rebase(s.header);
    for (Line& l : s.body) rebase(l);
  }
  arena_.swap(out);
  compact_ = true;
  return arena_;
}

// Unlike Bytes this leaves the store as it is, so existing views remain valid.
std::string IniDocument::Serialize() const {
  if (compact_) return arena_;
  std::string out;
  AppendAll(out);
  return out;
}

bool IniDocument::empty() const {
  // Parsing empty text still creates the section without a header, so the number of sections alone
  // does not tell.
  for (const Section& s : sections_) {
    if (s.has_header || !s.body.empty()) return false;
  }
  return true;
}

std::size_t IniDocument::line_count() const {
  std::size_t n = 0;
  for (const Section& s : sections_) n += (s.has_header ? 1 : 0) + s.body.size();
  return n;
}

}  // namespace settings::detail
