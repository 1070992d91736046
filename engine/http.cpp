/*
 * Fetches a URL with one blocking GET through libcurl, or answers from a queue of prepared replies
 * in a dry run. Get logs the request first in both modes, then either returns the body or throws
 * EIdHTTPError. The log, the queue and the dry run flag are shared by all TIdHTTP objects.
 */
#include "engine/http.h"

#include <curl/curl.h>

#include <deque>
#include <memory>

namespace {
// The limit of 1048576 bytes is applied twice: libcurl checks an announced length, and Collect
// counts what arrives, since a server need not announce one.
constexpr size_t kMaxReply = 1 << 20;  // a score server answers in a few bytes
// A request holds the frame loop: whatever the setting, it gives up by then.
constexpr long kLongestWaitMs = 10000;

struct TReply {
  std::string body;
  // Tells this abort from other write errors, which libcurl reports with the same code.
  bool tooLarge = false;
};

// libcurl calls this once per piece of the body. With 1048000 bytes held, a piece of 1000 exceeds
// the limit and is refused whole; a body of exactly 1048576 passes.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* reply = static_cast<TReply*>(user);
  size_t n = size * count;
  if (reply->body.size() + n > kMaxReply) {
    reply->tooLarge = true;
    return 0;  // aborts the transfer
  }
  reply->body.append(data, n);
  return n;
}

struct TCanned {
  std::string prefix, body, failure;
  bool fails = false;
};
bool g_dryRun = false;
std::deque<TCanned>& Canned() {
  static std::deque<TCanned> canned;
  return canned;
}

// The oldest entry whose prefix starts the URL is used up, so two replies for one prefix are
// served in turn. With no match the call throws like a failed connection.
std::string CannedAnswer(const std::string& url) {
  auto& canned = Canned();
  for (auto it = canned.begin(); it != canned.end(); ++it) {
    if (url.compare(0, it->prefix.size(), it->prefix) != 0) continue;
    // Copied first, because the erase destroys the entry.
    TCanned c = *it;
    canned.erase(it);
    if (c.fails) throw EIdHTTPError(c.failure);
    return c.body;
  }
  throw EIdHTTPError("HTTP: Could not connect to server (" + url + ")");
}

void GlobalInit() {
  // A static initializer runs once, however many requests follow.
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}
}  // namespace

std::vector<THttpRequest>& HttpLog() {
  static std::vector<THttpRequest> log;
  return log;
}

void SetHttpDryRun(bool dryRun) { g_dryRun = dryRun; }

void CanHttpReply(const std::string& urlPrefix, const std::string& body) {
  Canned().push_back({urlPrefix, body, {}, false});
}

void CanHttpFailure(const std::string& urlPrefix, const std::string& message) {
  Canned().push_back({urlPrefix, {}, message, true});
}

void ClearHttpReplies() { Canned().clear(); }

std::string TIdHTTP::Get(const std::string& url) {
  // Logged before anything can throw, so failed requests appear too.
  HttpLog().push_back({url, UserAgent, Accept});
  if (g_dryRun) return CannedAnswer(url);
  GlobalInit();
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw EIdHTTPError("HTTP: cannot start a request");
  CURL* h = curl.get();
  TReply reply;
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_slist* headers = curl_slist_append(nullptr, ("Accept: " + Accept).c_str());
  // libcurl does not copy the header list, so it has to live until the transfer is over.
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList(headers, curl_slist_free_all);

  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Without these two limits, an address or a redirect could use other schemes that libcurl
  // supports.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, UserAgent.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  // The whole request, connection and redirects included (0 would mean never).
  const long waitMs = TimeoutMs > 0 && TimeoutMs < kLongestWaitMs ? TimeoutMs : kLongestWaitMs;
  // A TimeoutMs of 3000 is used as it is; 0, -1 and 60000 all become 10000.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, waitMs);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, waitMs);
  // Without this libcurl reports "404 Not Found" as a successful transfer.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxReply));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);

  CURLcode rc = curl_easy_perform(h);
  if (rc == CURLE_OK) return reply.body;
  // Tested first, because an abort by Collect comes back as a general write error.
  if (reply.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
    throw EIdHTTPError("HTTP: the reply from " + url + " is too large");
  if (rc == CURLE_OPERATION_TIMEDOUT)
    throw EIdHTTPError("HTTP: no answer from " + url + " (timed out)");
  if (rc == CURLE_HTTP_RETURNED_ERROR) {
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    throw EIdHTTPError("HTTP/1.1 " + std::to_string(status) + " from " + url);
  }
  // The error buffer has the more precise text but may be empty; then the code's general
  // description is used.
  std::string why = errbuf[0] ? errbuf : curl_easy_strerror(rc);
  throw EIdHTTPError("HTTP: " + why + " (" + url + ")");
}
