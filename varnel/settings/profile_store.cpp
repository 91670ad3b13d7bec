#include "settings/profile_store.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "settings/file_io.h"
#include "settings/file_text.h"
#include "settings/ini_document.h"

namespace settings {

namespace {

using detail::FileStamp;
using detail::IniDocument;
using detail::ReadResult;

struct CachedFile {
  explicit CachedFile(std::string p) : path(std::move(p)) {}
  const std::string path;
  bool loaded = false;
  bool readable = true;  // false: the content could not be read, so it is never written
  FileStamp stamp;       // of the file on disk that `doc` was parsed from or written to
  IniDocument doc;
  detail::FileText text;  // the file's encoding (and a UTF-16LE file's lines as read)
  bool dirty = false;     // `doc` holds values that are not on disk
  bool wrote = false;     // a write call was made since the outermost call or group began
  // The values this run changed since the file was last read or written, in
  // order: what a save applies again to a file that another process changed.
  struct Change {
    std::string section, key, value;
    bool utf8 = false;  // written by WriteProfileStringUtf8
  };
  std::vector<Change> changes;
  SaveError last_error = SaveError::kNone;
  int depth = 0;  // open calls and groups
  std::uint64_t version = 0;
};

struct Store {
  // Entries are never removed while a group is open, so pointers stay valid.
  std::unordered_map<std::string, std::unique_ptr<CachedFile>> files;
  CachedFile* last = nullptr;  // the entry of the last path asked for
  std::uint64_t next_version = 1;
  ProfileStats stats;
};

Store& TheStore() {
  static Store* store = new Store;  // never destroyed: groups may end during exit
  return *store;
}

CachedFile& Entry(Store& st, const std::string& path) {
  if (st.last && st.last->path == path) return *st.last;
  auto it = st.files.find(path);
  if (it == st.files.end()) it = st.files.emplace(path, std::make_unique<CachedFile>(path)).first;
  st.last = it->second.get();
  return *st.last;
}

void Load(Store& st, CachedFile& f) {
  ++st.stats.loads;
  f.loaded = true;
  f.dirty = false;  // the disk wins over values that never reached it
  f.changes.clear();
  detail::FinishPendingWrite(f.path);  // an in-place save that was killed
  f.version = st.next_version++;
  std::string bytes;
  ReadResult r = detail::ReadFile(f.path, &bytes, &f.stamp);
  f.readable = r != ReadResult::kUnreadable;
  if (r != ReadResult::kOk) bytes.clear();
  f.doc.Parse(detail::DecodeFileText(std::move(bytes), &f.text));
}

// The one look at the disk of a call or group: re-parse when the file changed.
void Check(Store& st, CachedFile& f) {
  ++st.stats.disk_checks;
  FileStamp now;
  ReadResult r = detail::StatFile(f.path, &now);
  if (f.loaded && f.readable && r != ReadResult::kUnreadable && now == f.stamp) return;
  Load(st, f);
}

void Begin(Store& st, CachedFile& f) {
  if (f.depth++ == 0) {
    f.wrote = false;
    Check(st, f);
  }
}

// The UTF-8 text of a key's raw value: in a Unicode file from the line's own
// form when it has one (so characters that code page 949 lacks are there).
std::string RawUtf8(const detail::FileText& text, const IniDocument::KeyLine& l) {
  if (!detail::IsUnicode(text)) return std::string(l.raw);
  if (l.origin >= text.lines.size()) return detail::Utf8FromCp949(l.raw);
  const std::string line = detail::Utf8OfLine(text.lines[l.origin], text.encoding);
  // '=' is one code unit in every encoding and no conversion makes one, so the
  // first '=' is the one the code page 949 line has.
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return detail::Utf8FromCp949(l.raw);
  std::string raw = line.substr(eq + 1);
  return raw.substr(0, raw.find('\0'));  // what a reader sees, as in Find
}

// CookValue for UTF-8 text: its 249-byte limit may not leave half a character.
std::string CookUtf8(std::string_view raw) {
  std::string_view v = detail::CookValue(raw);
  if (v.size() < raw.size()) {
    std::size_t lead = v.size();
    while (lead > 0 && (static_cast<unsigned char>(v[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead > 0) {
      const unsigned b = static_cast<unsigned char>(v[lead - 1]);
      const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      if (v.size() - (lead - 1) < len) v = v.substr(0, lead - 1);
    }
  }
  return std::string(v);
}

// WriteProfileStringUtf8 on a document and its file's text: in a Unicode
// file the line is kept in the file's own form. False when nothing changed.
bool SetUtf8(IniDocument& doc, detail::FileText& text, std::string_view section,
             std::string_view key, std::string_view value) {
  if (!detail::IsUnicode(text)) return doc.Set(section, key, value);  // the bytes as they are
  value = value.substr(0, value.find_first_of(std::string_view("\0\r\n", 3)));
  IniDocument::KeyLine line;
  const bool found = doc.FindKeyLine(section, key, &line);
  const std::string raw = found ? RawUtf8(text, line) : std::string();
  if (found && (raw == value || CookUtf8(raw) == value)) return false;
  const auto origin = static_cast<std::uint32_t>(text.lines.size());
  doc.SetLine(section, key, detail::Cp949FromUtf8(value), origin);
  doc.FindKeyLine(section, key, &line);
  text.lines.push_back(
      detail::EncodeLine(line.text.substr(0, line.value_begin), value, text.encoding));
  return true;
}

// Under the save lock: re-reads the file, and when another process changed
// it since it was read, applies this run's changed values to its new content
// (a merge, key by key); then replaces it.
SaveError SaveMerged(Store& st, CachedFile& f, FileStamp* stamp) {
  detail::SaveLock lock;
  if (const SaveError e = lock.Acquire(f.path); e != SaveError::kNone) return e;
  if (!f.readable) return SaveError::kUnreadable;
  std::string bytes;
  FileStamp now;
  if (lock.Read(&bytes, &now) == ReadResult::kUnreadable) return SaveError::kUnreadable;
  if (!(now == f.stamp)) {
    IniDocument fresh;
    detail::FileText text;
    fresh.Parse(detail::DecodeFileText(std::move(bytes), &text));
    for (const CachedFile::Change& c : f.changes) {
      if (c.utf8) {
        SetUtf8(fresh, text, c.section, c.key, c.value);
      } else {
        fresh.Set(c.section, c.key, c.value);
      }
    }
    f.doc = std::move(fresh);
    f.text = std::move(text);
    f.stamp = now;
    f.version = st.next_version++;
  }
  std::string unicode;
  if (detail::IsUnicode(f.text)) unicode = detail::EncodeFileText(f.doc, f.text);
  return detail::SaveLockedFile(lock, detail::IsUnicode(f.text) ? unicode : f.doc.Bytes(), stamp);
}

bool Flush(Store& st, CachedFile& f) {
  FileStamp stamp;
  f.last_error = SaveMerged(st, f, &stamp);
  if (f.last_error != SaveError::kNone) {
    ++st.stats.failed_writes;
    return false;  // the values stay in the cache; the next group end tries again
  }
  ++st.stats.writes;
  f.stamp = stamp;
  f.dirty = false;
  f.changes.clear();
  return true;
}

bool End(Store& st, CachedFile& f) {
  if (--f.depth > 0) return true;
  if (!f.wrote) return true;
  f.last_error = SaveError::kNone;
  if (!f.dirty) return true;
  return Flush(st, f);
}

}  // namespace

int GetProfileInt(std::string_view section, std::string_view key, int def,
                  const std::string& path) {
  Store& st = TheStore();
  CachedFile& f = Entry(st, path);
  Begin(st, f);
  std::string_view raw;
  int v = def;
  if (f.doc.Find(section, key, &raw)) v = detail::ParseProfileInt(detail::CookValue(raw), def);
  End(st, f);
  return v;
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             const std::string& path) {
  Store& st = TheStore();
  CachedFile& f = Entry(st, path);
  Begin(st, f);
  std::string_view raw;
  std::string v;
  if (f.doc.Find(section, key, &raw)) v = detail::CookValue(raw);
  End(st, f);
  return v;
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path) {
  Store& st = TheStore();
  CachedFile& f = Entry(st, path);
  Begin(st, f);
  f.wrote = true;
  if (f.doc.Set(section, key, value)) {
    f.changes.push_back({std::string(section), std::string(key), std::string(value)});
    f.dirty = true;
    f.version = st.next_version++;
  }
  return End(st, f);
}

std::string GetProfileStringUtf8(std::string_view section, std::string_view key,
                                 const std::string& path) {
  Store& st = TheStore();
  CachedFile& f = Entry(st, path);
  Begin(st, f);
  IniDocument::KeyLine line;
  std::string v;
  if (f.doc.FindKeyLine(section, key, &line)) v = CookUtf8(RawUtf8(f.text, line));
  End(st, f);
  return v;
}

bool WriteProfileStringUtf8(std::string_view section, std::string_view key, std::string_view value,
                            const std::string& path) {
  Store& st = TheStore();
  CachedFile& f = Entry(st, path);
  Begin(st, f);
  f.wrote = true;
  if (SetUtf8(f.doc, f.text, section, key, value)) {
    f.changes.push_back({std::string(section), std::string(key), std::string(value), true});
    f.dirty = true;
    f.version = st.next_version++;
  }
  return End(st, f);
}

ProfileGroup::ProfileGroup(const std::string& path) {
  Store& st = TheStore();
  CachedFile& f = Entry(st, path);
  Begin(st, f);
  file_ = &f;
}

ProfileGroup::~ProfileGroup() {
  End(TheStore(), *static_cast<CachedFile*>(file_));
}

ProfileSectionReader::ProfileSectionReader(std::string_view section, const std::string& path)
    : group_(path), section_(static_cast<CachedFile*>(group_.file_)->doc.FindSection(section)) {}

ProfileSectionReader::~ProfileSectionReader() = default;

bool ProfileSectionReader::exists() const {
  return section_ != IniDocument::kNone;
}

int ProfileSectionReader::GetInt(std::string_view key, int def) const {
  std::string_view raw;
  if (!static_cast<const CachedFile*>(group_.file_)->doc.FindInSection(section_, key, &raw)) {
    return def;
  }
  return detail::ParseProfileInt(detail::CookValue(raw), def);
}

std::string ProfileSectionReader::GetString(std::string_view key) const {
  std::string_view raw;
  if (!static_cast<const CachedFile*>(group_.file_)->doc.FindInSection(section_, key, &raw)) {
    return {};
  }
  return std::string(detail::CookValue(raw));
}

SaveError LastSaveError(const std::string& path) {
  return Entry(TheStore(), path).last_error;
}

ProfileStats GetProfileStats() {
  return TheStore().stats;
}

std::uint64_t ProfileContentVersion(const std::string& path) {
  Store& st = TheStore();
  CachedFile& f = Entry(st, path);
  Begin(st, f);
  const std::uint64_t v = f.version;
  End(st, f);
  return v;
}

void DropProfileCache() {
  Store& st = TheStore();
  for (const auto& [path, f] : st.files) {
    if (f->depth > 0) return;
  }
  st.files.clear();
  st.last = nullptr;
}

}  // namespace settings
