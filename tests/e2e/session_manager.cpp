// A minimal X session manager for the tests: it takes one client, and when a
// line "logout" arrives on fd 3 it asks that client to save for a shutdown
// and, once the client is done, to die, as a desktop does at logout.
//
//   e2e_session_manager ADDRESS_FILE
// writes the value for SESSION_MANAGER into ADDRESS_FILE and runs until the
// client has closed its connection (exit 0) or fd 3 is closed (exit 1).
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

SmsConn g_client = nullptr;
// The listening socket libICE made, named by this process's id in the shared
// /tmp/.ICE-unix. Removed at the end, however the test ends the process: left
// behind (by a run as root, say), it would keep out another user's manager that
// gets the same process id later.
char g_socket[64] = "";
IceConn g_ice = nullptr;
bool g_closed = false;

void Log(const char* what) {
  std::fprintf(stderr, "[session manager] %s\n", what);
}

Bool AnyHost(char*) {
  return True;  // a private test display: every local client is welcome
}

// Gives out a fresh id even to a client that names a previous one, as no sessions are kept here.
// Both strings are malloc'd by libSM and owned by this function.
Status RegisterClient(SmsConn conn, SmPointer, char* previous) {
  if (previous) free(previous);
  char* id = SmsGenerateClientID(conn);
  SmsRegisterClientReply(conn, id);
  free(id);
  g_client = conn;
  Log("client registered");
  return 1;
}
void InteractRequest(SmsConn conn, SmPointer, int) {
  SmsInteract(conn);
}
void InteractDone(SmsConn, SmPointer, Bool) {}
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Granted at once: with a single client there are no others whose first phase must finish before.
void SaveYourselfPhase2Request(SmsConn conn, SmPointer) {
  SmsSaveYourselfPhase2(conn);
}
// Every finished save is answered with die, whether it succeeded or not, since the loop asks for
// saves only at logout.
void SaveYourselfDone(SmsConn conn, SmPointer, Bool) {
  Log("save done; die");
  SmsDie(conn);
}
// SmsCleanUp frees the connection g_client still points to, so g_closed must end the loop before
// another logout could use it.
void CloseConnection(SmsConn conn, SmPointer, int count, char** reasons) {
  SmFreeReasons(count, reasons);
  SmsCleanUp(conn);
  g_closed = true;
  Log("client closed its connection");
}
void SetProperties(SmsConn, SmPointer, int count, SmProp** props) {
  for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
  free(props);
}
void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
  for (int i = 0; i < count; ++i) free(names[i]);
  free(names);
}
// SetProperties keeps nothing, so the answer is an empty list.
void GetProperties(SmsConn conn, SmPointer) {
  SmsReturnProperties(conn, 0, nullptr);
}

// libSM installs only the callbacks whose bit is in the mask, so a callback added below needs its
// bit here too.
Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* cb, char**) {
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
          SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
          SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
  cb->register_client.callback = RegisterClient;
  cb->interact_request.callback = InteractRequest;
  cb->interact_done.callback = InteractDone;
  cb->save_yourself_request.callback = SaveYourselfRequest;
  cb->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
  cb->save_yourself_done.callback = SaveYourselfDone;
  cb->close_connection.callback = CloseConnection;
  cb->set_properties.callback = SetProperties;
  cb->delete_properties.callback = DeleteProperties;
  cb->get_properties.callback = GetProperties;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  char error[256] = "";
  if (!SmsInitialize("varnel-test", "1.0", NewClient, nullptr, AnyHost, sizeof error, error)) {
    std::fprintf(stderr, "SmsInitialize: %s\n", error);
    return 2;
  }
  int count = 0;
  IceListenObj* listeners = nullptr;
  if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
    std::fprintf(stderr, "IceListenForConnections: %s\n", error);
    return 2;
  }
  for (int i = 0; i < count; ++i) IceSetHostBasedAuthProc(listeners[i], AnyHost);
  std::snprintf(g_socket, sizeof g_socket, "/tmp/.ICE-unix/%ld", static_cast<long>(getpid()));
  struct sigaction end {};
  end.sa_handler = [](int) {
    unlink(g_socket);
    _exit(1);
  };
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &end, nullptr);
  std::atexit([] { unlink(g_socket); });
  char* address = IceComposeNetworkIdList(count, listeners);
  const std::string tmp = std::string(argv[1]) + ".part";
  if (FILE* f = std::fopen(tmp.c_str(), "w")) {
    std::fputs(address, f);
    std::fclose(f);
    std::rename(tmp.c_str(), argv[1]);
  }
  free(address);

  std::string commands;
  while (!g_closed) {
    std::vector<pollfd> fds;
    fds.push_back({3, POLLIN, 0});
    for (int i = 0; i < count; ++i)
      fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
    int iceIndex = -1;
    if (g_ice) {
      iceIndex = static_cast<int>(fds.size());
      fds.push_back({IceConnectionNumber(g_ice), POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buf[64];
      const ssize_t n = read(3, buf, sizeof buf);
      if (n <= 0) return 1;
      commands.append(buf, static_cast<std::size_t>(n));
      if (commands.find("logout\n") != std::string::npos && g_client) {
        commands.clear();
        Log("logout: save yourself for a shutdown");
        SmsSaveYourself(g_client, SmSaveBoth, True, SmInteractStyleNone, False);
      }
    }
    for (int i = 0; i < count; ++i) {
      if (!(fds[1 + i].revents & POLLIN) || g_ice) continue;
      IceAcceptStatus status;
      IceConn conn = IceAcceptConnection(listeners[i], &status);
      if (!conn) continue;
      IceConnectStatus state;
      while ((state = IceConnectionStatus(conn)) == IceConnectPending) {
        if (IceProcessMessages(conn, nullptr, nullptr) == IceProcessMessagesIOError) break;
      }
      if (state == IceConnectAccepted) {
        g_ice = conn;
        Log("client connected");
      } else {
        IceCloseConnection(conn);
      }
    }
    if (iceIndex >= 0 && (fds[iceIndex].revents & (POLLIN | POLLHUP))) {
      if (IceProcessMessages(g_ice, nullptr, nullptr) == IceProcessMessagesIOError) {
        g_closed = true;
        Log("client connection lost");
      }
    }
  }
  return 0;
}
