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
    for (const CachedFile::Change& c : f.changes) fresh.Set(c.section, c.key, c.value);
    f.doc = std::move(fresh);
    f.text = std::move(text);
    f.stamp = now;
    f.version = st.next_version++;
  }
  std::string utf16;
  if (f.text.utf16) utf16 = detail::EncodeFileText(f.doc, f.text);
  return detail::SaveLockedFile(lock, f.text.utf16 ? utf16 : f.doc.Bytes(), stamp);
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
