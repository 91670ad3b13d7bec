#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

// A TCP socket listening on a loopback port the system picks, for the tests'
// stand-in servers; `port` receives the port. -1 when the system refuses.
inline int ListenOnLoopback(int backlog, int* port, int typeFlags = 0) {
  const int fd = socket(AF_INET, SOCK_STREAM | typeFlags, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(fd, backlog) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    *port = 0;
    return fd;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}
