// Blocking HTTP GET; every failure is thrown as EIdHTTPError: no connection,
// a broken transfer, an error status, no answer within TimeoutMs (at most
// 10 s in all, whatever the setting), a reply above 1 MiB, a redirect to
// anything but http or https.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

class EIdHTTPError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TIdHTTP {
 public:
  std::string UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
  std::string Accept = "text/html, */*";
  long TimeoutMs = 10000;
  std::string Get(const std::string& url);  // reply body
};

// What tests see of the client, as ShellLog() of the opener: every request
// is recorded; in a dry run no connection is made and each request takes the
// first canned answer whose address it starts with (used up by it), or fails
// as an unreachable server does when none is left.
struct THttpRequest {
  std::string Url, UserAgent, Accept;
};
std::vector<THttpRequest>& HttpLog();
void SetHttpDryRun(bool dryRun);
void CanHttpReply(const std::string& urlPrefix, const std::string& body);
void CanHttpFailure(const std::string& urlPrefix, const std::string& message);
void ClearHttpReplies();
