#include "app/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QMetaObject>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// How long a later start waits for the running window's answer. The window
// answers from a thread of its own, at once, even while it is still being
// built; a holder of the lock that has not answered by then is taken for
// hung, and this start opens its own window.
constexpr std::chrono::milliseconds kAnswerLimit{1000};
// Between two attempts to connect while the holder has the lock but does not
// listen yet (a few system calls apart).
constexpr std::chrono::milliseconds kConnectRetry{20};

constexpr char kRequest[] = "raise\n";
constexpr char kReply[] = "ok\n";

// A folder of this user's alone: a real folder (no link), owned by the
// effective user, with no access for anybody else.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  const passwd* pw = getpwuid(geteuid());
  return pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : "";
}

std::string CacheFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') return cache;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.cache";
}

// The socket's address. A path too long for sun_path is reached through the
// open folder's /proc/self/fd entry instead.
bool SocketAddress(const std::string& path, int folderFd, sockaddr_un* addr) {
  *addr = {};
  addr->sun_family = AF_UNIX;
  std::string name = path;
  if (name.size() >= sizeof addr->sun_path) {
    if (folderFd < 0) return false;
    name = "/proc/self/fd/" + std::to_string(folderFd) + "/" +
           std::filesystem::path(path).filename().string();
    if (name.size() >= sizeof addr->sun_path) return false;
  }
  std::memcpy(addr->sun_path, name.c_str(), name.size() + 1);
  return true;
}

int OpenFolder(const std::string& path) {
  return open(std::filesystem::path(path).parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int MillisecondsUntil(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Asks the holder of the lock to bring its window to the front; true once it
// said it will. Connecting is retried while nobody listens yet; an answer
// that does not come within kAnswerLimit means the holder hangs.
bool AskToRaise(const std::string& socketPath) {
  const Clock::time_point until = Clock::now() + kAnswerLimit;
  const int folder = OpenFolder(socketPath);
  sockaddr_un addr;
  bool answered = false;
  if (SocketAddress(socketPath, folder, &addr)) {
    for (;;) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd < 0) break;
      if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        pollfd p{fd, POLLIN, 0};
        char reply[8] = {};
        answered = send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) > 0 &&
                   poll(&p, 1, MillisecondsUntil(until)) == 1 &&
                   recv(fd, reply, sizeof reply - 1, 0) > 0 &&
                   std::strncmp(reply, kReply, sizeof kReply - 1) == 0;
        close(fd);
        break;
      }
      close(fd);  // nobody listens (yet), or the backlog of a hung holder is full
      if (MillisecondsUntil(until) <= kConnectRetry.count()) break;
      poll(nullptr, 0, static_cast<int>(kConnectRetry.count()));
    }
  }
  if (folder >= 0) close(folder);
  return answered;
}

}  // namespace

std::string SingleInstance::GuardFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime && runtime[0] == '/' && IsPrivateFolder(runtime))
    return runtime;
  // No usable runtime folder: one in the user's own cache folder, which no
  // other user can make first (unlike a fixed name under /tmp).
  const std::string cache = CacheFolder();
  if (cache.empty()) return {};
  mkdir(cache.c_str(), 0700);  // already there most of the time
  const std::string folder = cache + "/varnel";
  mkdir(folder.c_str(), 0700);
  return IsPrivateFolder(folder) ? folder : std::string();
}

std::string SingleInstance::KeyPath(const std::string& settingsPath) {
  const std::string folder = GuardFolder();
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(settingsPath, ec);
  if (ec) canonical = settingsPath;
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(canonical.string()),
                                                   QCryptographicHash::Sha256)
                              .toHex()
                              .left(32);
  return folder + "/varnel-" + hash.toStdString();
}

SingleInstance::SingleInstance(const std::string& settingsPath) {
  const std::string key = KeyPath(settingsPath);
  if (key.empty()) return;  // no guard, the window opens as before
  const int lock = open((key + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) return;
  if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
    // Ours for the life of the process; the kernel lets it go however the
    // process ends. The process id is for people only, and is not synced.
    m_lockFd = lock;
    const std::string pid = std::to_string(getpid()) + "\n";
    [[maybe_unused]] const bool written =
        ftruncate(lock, 0) == 0 && pwrite(lock, pid.data(), pid.size(), 0) > 0;
    Listen(key + ".socket");
    return;
  }
  const bool held = errno == EWOULDBLOCK;
  close(lock);
  if (!held) return;
  m_handed = AskToRaise(key + ".socket");
  // A holder that does not answer hangs: this window opens, and answers later
  // starts in its place.
  if (!m_handed) Listen(key + ".socket");
}

SingleInstance::~SingleInstance() {
  if (m_answerer.joinable()) {
    const char stop = 0;
    [[maybe_unused]] const ssize_t n = write(m_stopPipe[1], &stop, 1);
    m_answerer.join();
  }
  for (int fd : m_stopPipe)
    if (fd >= 0) close(fd);
  if (m_listenFd >= 0) {
    close(m_listenFd);
    // Removed before the lock goes, and only while it is still ours (a later
    // start may have taken it over from a window it found hung).
    struct stat st {};
    if (lstat(m_socketPath.c_str(), &st) == 0 && st.st_ino == m_socketInode)
      unlink(m_socketPath.c_str());
  }
  if (m_folderFd >= 0) close(m_folderFd);
  if (m_lockFd >= 0) close(m_lockFd);
}

bool SingleInstance::Listen(const std::string& socketPath) {
  m_folderFd = OpenFolder(socketPath);
  sockaddr_un addr;
  if (!SocketAddress(socketPath, m_folderFd, &addr)) return false;
  unlink(addr.sun_path);  // left by a run that was killed, or by a hung one
  m_listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listenFd < 0) return false;
  struct stat st {};
  if (bind(m_listenFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(m_listenFd, 8) != 0 || lstat(socketPath.c_str(), &st) != 0 ||
      pipe2(m_stopPipe, O_CLOEXEC) != 0) {
    close(m_listenFd);
    m_listenFd = -1;
    return false;
  }
  m_socketPath = socketPath;
  m_socketInode = st.st_ino;
  m_answerer = std::thread(&SingleInstance::Answer, this);
  return true;
}

void SingleInstance::Answer() {
  // Signals are the main thread's (the program ends on SIGTERM and SIGHUP there).
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  for (;;) {
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    const int peer = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) continue;
    pollfd p{peer, POLLIN, 0};
    char request[16] = {};
    if (poll(&p, 1, static_cast<int>(kAnswerLimit.count())) == 1 &&
        recv(peer, request, sizeof request - 1, 0) > 0 &&
        std::strncmp(request, kRequest, sizeof kRequest - 1) == 0 &&
        send(peer, kReply, sizeof kReply - 1, MSG_NOSIGNAL) > 0) {
      // The window itself is the main thread's.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (m_raise) m_raise();
          },
          Qt::QueuedConnection);
    }
    close(peer);
  }
}

}  // namespace app
