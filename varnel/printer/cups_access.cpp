#include "printer/cups_access.h"

#include <algorithm>

namespace varnel {
namespace {

// libcups' password callback: asks the access's source once, and again only
// when the server refused the answer; after a question without an answer it
// gives none for the rest of the connection, so a Set asks at most once.
const char* AnswerPassword(const char*, http_t* http, const char*, const char*, void* data) {
  auto* state = static_cast<PasswordState*>(data);
  if (state->gave_up || !state->access || !state->access->passwords) {
    state->gave_up = true;
    return nullptr;
  }
  if (state->answered) state->refused = true;
  char host[256] = "";
  httpGetHostname(http, host, sizeof host);
  std::string user = cupsUser();
  std::fill(state->password.begin(), state->password.end(), '\0');
  state->password.clear();
  if (state->connection) state->connection->HoldDeadline();
  const bool given = state->access->passwords->Ask(host, state->refused, user, state->password);
  if (state->connection) state->connection->ResumeDeadline();
  if (!given) {
    state->gave_up = true;
    return nullptr;
  }
  state->answered = true;
  // libcups pairs the password with cupsUser() once this returns.
  if (!user.empty()) cupsSetUser(user.c_str());
  return state->password.c_str();
}

}  // namespace

PasswordState::~PasswordState() {
  std::fill(password.begin(), password.end(), '\0');
}

http_encryption_t EncryptionFor(const CupsAccess& access) {
  return access.encrypt ? HTTP_ENCRYPTION_REQUIRED : cupsEncryption();
}

void ApplyAccess(const CupsAccess& access, PasswordState* state) {
  if (!access.user.empty() && access.user != cupsUser()) cupsSetUser(access.user.c_str());
  state->access = &access;
  cupsSetPasswordCB2(AnswerPassword, state);
}

FailureReason AccessReason(ipp_status_t status, bool refused) {
  switch (status) {
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return refused ? FailureReason::kAuthRefused : FailureReason::kAuthRequired;
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
      return FailureReason::kAuthRequired;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
      return FailureReason::kForbidden;
    case IPP_STATUS_ERROR_CUPS_PKI:
      return FailureReason::kNoEncryption;
    default:
      return FailureReason::kNone;
  }
}

}  // namespace varnel
