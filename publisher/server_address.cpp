/*
 * Builds the server's addresses from a host set at compile time, unless a run-time override is
 * present; the build may define both macros itself.
 */
#include "publisher/server_address.h"

#ifndef KV_PUBLISHER_HOST
#define KV_PUBLISHER_HOST "kvarundia.example"
#endif
#ifndef KV_SCORE_KEY
#define KV_SCORE_KEY "K"
#endif

namespace {
// A function-local static is constructed on first use, whatever the initialisation order.
std::string& Override() {
  static std::string host;
  return host;
}
}  // namespace

std::string PublisherHost() { return Override().empty() ? KV_PUBLISHER_HOST : Override(); }

void SetPublisherHost(const std::string& hostAndPort) { Override() = hostAndPort; }

char ScoreKey() { return KV_SCORE_KEY[0]; }

std::string PublisherUrl(const std::string& query) {
  return "http://" + PublisherHost() + "/cgi/version.pl?" + query;
}
