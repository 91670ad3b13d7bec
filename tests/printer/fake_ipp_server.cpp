#include "printer/fake_ipp_server.h"

#include <cups/cups.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "support/loopback.h"

namespace varnel::fixture {
namespace {

// What the server read of one request.
struct Request {
  int operation = 0;
  int id = 0;
};

ssize_t AppendBytes(void* context, ipp_uchar_t* buffer, size_t bytes) {
  static_cast<std::string*>(context)->append(reinterpret_cast<char*>(buffer), bytes);
  return static_cast<ssize_t>(bytes);
}

// A proper reply to `request` from a server with one queue "drip", the default.
std::string Reply(const Request& request, bool closing = false) {
  ipp_t* ipp = ippNew();
  ippSetVersion(ipp, 2, 0);
  ippSetRequestId(ipp, request.id);
  ippSetStatusCode(ipp, IPP_STATUS_OK);
  ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr, "utf-8");
  ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_LANGUAGE, "attributes-natural-language", nullptr,
               "en");
  switch (request.operation) {
    case IPP_OP_CUPS_GET_PRINTERS:
    case IPP_OP_CUPS_GET_DEFAULT:
      ippAddString(ipp, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "drip");
      ippAddInteger(ipp, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", 0);
      break;
    case IPP_OP_CREATE_JOB:
      ippAddInteger(ipp, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 7);
      break;
    default:
      break;
  }
  std::string body;
  ippWriteIO(&body, AppendBytes, 1, nullptr, ipp);
  ippDelete(ipp);
  return std::string("HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n") +
         (closing ? "Connection: close\r\n" : "") +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The start of a reply whose printer group then goes on for ever.
std::string FloodHead(const Request& request) {
  std::string head =
      "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nConnection: close\r\n\r\n";
  const unsigned char start[] = {2, 0, 0, 0};
  head.append(reinterpret_cast<const char*>(start), sizeof start);
  for (int shift : {24, 16, 8, 0}) head += static_cast<char>((request.id >> shift) & 0xff);
  head += '\x04';  // printer-attributes-tag
  return head;
}

// Many attributes "printer-name" = "floodNNNN" in one go.
std::string FloodBlock() {
  std::string block;
  for (int i = 0; i < 512; ++i) {
    const std::string value = "flood" + std::to_string(1000 + i);
    block += '\x42';
    block += '\0';
    block += '\x0c';
    block += "printer-name";
    block += '\0';
    block += static_cast<char>(value.size());
    block += value;
  }
  return block;
}

}  // namespace

const char* FakeIppServer::Name(Mode mode) {
  switch (mode) {
    case Mode::kDripHeaders:
      return "DripHeaders";
    case Mode::kFloodAttributes:
      return "FloodAttributes";
    case Mode::kByteDrip:
      return "ByteDrip";
    case Mode::kDripOnCreateJob:
      return "DripOnCreateJob";
    case Mode::kGarbage:
      return "Garbage";
    case Mode::kAcceptAndClose:
      return "AcceptAndClose";
    case Mode::kDripOnJobState:
      return "DripOnJobState";
    case Mode::kCloseThenDrip:
      return "CloseThenDrip";
    case Mode::kAskPassword:
      return "AskPassword";
  }
  return "?";
}

FakeIppServer::FakeIppServer(Mode mode) : m_mode(mode) {
  if (pipe(m_stop) != 0) return;
  m_listen = ListenOnLoopback(64, &m_port, SOCK_CLOEXEC);
  m_acceptor = std::thread([this] { Accept(); });
}

FakeIppServer::~FakeIppServer() {
  if (m_stop[1] >= 0 && write(m_stop[1], "x", 1) < 0) {
  }
  if (m_acceptor.joinable()) m_acceptor.join();
  for (std::thread& t : m_threads) t.join();
  for (int fd : m_fds) close(fd);
  for (int fd : {m_listen, m_stop[0], m_stop[1]})
    if (fd >= 0) close(fd);
}

bool FakeIppServer::Pause(int ms) const {
  pollfd stop{m_stop[0], POLLIN, 0};
  return poll(&stop, 1, ms) == 0;
}

bool FakeIppServer::WaitForConnections(int count, std::chrono::milliseconds within) {
  std::unique_lock<std::mutex> lock(m_counted);
  return m_connected.wait_for(lock, within, [&] { return m_connections >= count; });
}

void FakeIppServer::Accept() {
  for (;;) {
    pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || fds[1].revents) return;
    const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    {
      std::lock_guard<std::mutex> counted(m_counted);
      ++m_connections;
    }
    m_connected.notify_all();
    if (m_mode == Mode::kAcceptAndClose) {
      close(fd);
      continue;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fds.push_back(fd);
    m_threads.emplace_back([this, fd] { Serve(fd); });
  }
}

bool FakeIppServer::SendAll(int fd, const std::string& bytes) const {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    pollfd fds[2] = {{fd, POLLOUT, 0}, {m_stop[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || fds[1].revents) return false;
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool FakeIppServer::Drip(int fd, const std::string& bytes, int every_ms) const {
  for (char c : bytes) {
    if (!SendAll(fd, std::string(1, c)) || !Pause(every_ms)) return false;
  }
  return true;
}

void FakeIppServer::Serve(int fd) {
  ServeRequests(fd);
  shutdown(fd, SHUT_RDWR);  // the client sees the end; the descriptor is closed at the end
}

void FakeIppServer::ServeRequests(int fd) {
  std::string in;
  const bool first = m_connections == 1;
  // Reads until `in` holds `count` bytes; false at the end of the peer or the server.
  auto fill = [&](std::size_t count) {
    char buffer[4096];
    while (in.size() < count) {
      pollfd fds[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 || fds[1].revents) return false;
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      in.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  };
  for (;;) {
    // The request's header, then its body (a length, or chunks).
    std::size_t end;
    while ((end = in.find("\r\n\r\n")) == std::string::npos) {
      if (!fill(in.size() + 1)) return;
    }
    const std::string header = in.substr(0, end + 2);
    in.erase(0, end + 4);
    std::string body;
    if (strcasestr(header.c_str(), "transfer-encoding: chunked")) {
      for (;;) {
        std::size_t eol;
        while ((eol = in.find("\r\n")) == std::string::npos) {
          if (!fill(in.size() + 1)) return;
        }
        const std::size_t size = std::stoul(in.substr(0, eol), nullptr, 16);
        if (!fill(eol + 2 + size + 2)) return;
        body += in.substr(eol + 2, size);
        in.erase(0, eol + 2 + size + 2);
        if (size == 0) break;
      }
    } else if (const char* length = strcasestr(header.c_str(), "content-length:")) {
      const std::size_t size = std::stoul(length + 15);
      if (!fill(size)) return;
      body = in.substr(0, size);
      in.erase(0, size);
    }
    if (body.size() < 8) return;
    Request request;
    request.operation =
        (static_cast<unsigned char>(body[2]) << 8) | static_cast<unsigned char>(body[3]);
    for (int i = 4; i < 8; ++i)
      request.id =
          (request.id << 8) | static_cast<unsigned char>(body[static_cast<std::size_t>(i)]);

    switch (m_mode) {
      case Mode::kDripHeaders:
        if (!SendAll(fd, "HTTP/1.1 200 OK\r\n")) return;
        for (int n = 0; Pause(100); ++n) {
          if (!SendAll(fd, "X-Drip-" + std::to_string(n) + ": more\r\n")) return;
        }
        return;
      case Mode::kFloodAttributes: {
        if (!SendAll(fd, FloodHead(request))) return;
        const std::string block = FloodBlock();
        while (SendAll(fd, block)) m_flooded += static_cast<long long>(block.size());
        return;
      }
      case Mode::kByteDrip:
        Drip(fd, Reply(request), 150);
        return;
      case Mode::kDripOnCreateJob:
        if (request.operation == IPP_OP_CREATE_JOB) {
          Drip(fd, Reply(request), 150);
          return;
        }
        if (!SendAll(fd, Reply(request))) return;
        break;  // the next request on the same connection
      case Mode::kGarbage:
        if (!SendAll(fd, "\x16\x03\x01 this is no reply at all\r\n\r\n")) return;
        Pause(-1);
        return;
      case Mode::kAcceptAndClose:
        return;
      case Mode::kDripOnJobState:
        if (request.operation == IPP_OP_GET_JOB_ATTRIBUTES) {
          Drip(fd, Reply(request), 150);
          return;
        }
        if (!SendAll(fd, Reply(request))) return;
        break;
      case Mode::kCloseThenDrip:
        if (first) {
          SendAll(fd, Reply(request, true));
          return;
        }
        Drip(fd, "HTTP/1.1 200 OK" + std::string(100000, 'K'), 150);
        return;
      case Mode::kAskPassword:
        // "user:secret" in base64.
        if (!strcasestr(header.c_str(), "authorization: basic dXNlcjpzZWNyZXQ=")) {
          ++m_refused;
          if (!Pause(1200) ||
              !SendAll(fd,
                       "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"\r\n"
                       "Content-Length: 0\r\n\r\n"))
            return;
          break;
        }
        if (!SendAll(fd, Reply(request))) return;
        break;
    }
  }
}

}  // namespace varnel::fixture
