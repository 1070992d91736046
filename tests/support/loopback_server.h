// A small HTTP server of our own on the loopback for the client tests:
// connection k is answered with replies[k] (an empty answer for those beyond),
// and every request head is kept. An empty reply holds the line open without
// answering, until the client gives up.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TLoopbackServer {
 public:
  explicit TLoopbackServer(std::vector<std::string> replies);
  ~TLoopbackServer();
  TLoopbackServer(const TLoopbackServer&) = delete;
  TLoopbackServer& operator=(const TLoopbackServer&) = delete;

  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return "http://" + Host() + path; }
  // The request heads so far, in the order they came.
  std::vector<std::string> Requests();
  // The first line of each request.
  std::vector<std::string> RequestLines();

 private:
  void Serve();

  std::vector<std::string> replies_;
  int fd_ = -1, port_ = 0;
  std::mutex m_;
  std::vector<std::string> requests_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// A whole reply with the given status line tail and body; extra holds any
// further header lines, each ending in "\r\n".
std::string HttpReply(const std::string& status, const std::string& body,
                      const std::string& extra = "");

// A port on the loopback where nobody listens.
int FreeLoopbackPort();
