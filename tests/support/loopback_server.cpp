/*
 * Answers HTTP clients over a loopback socket with scripted replies, one connection at a time on a
 * background thread. The constructor binds and listens before it starts the thread, so a client
 * may connect as soon as the object exists. Serve stores a request head under the mutex before it
 * answers, so a test that has its reply also finds the request in Requests.
 */
#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// A socket bound to a free port on the loopback; its port goes to *port.
int BindLoopback(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  // The port stays 0 from the zeroed struct, which asks the kernel for a free one.
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    throw std::runtime_error("cannot bind the loopback");
  }
  socklen_t len = sizeof a;
  // Reads back the port the kernel picked; until then a.sin_port is still 0.
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  return fd;
}

}  // namespace

TLoopbackServer::TLoopbackServer(std::vector<std::string> replies) : replies_(std::move(replies)) {
  fd_ = BindLoopback(&port_);
  if (listen(fd_, 4) != 0) {
    close(fd_);
    throw std::runtime_error("cannot listen");
  }
  thread_ = std::thread([this] { Serve(); });
}

TLoopbackServer::~TLoopbackServer() {
  done_ = true;
  shutdown(fd_, SHUT_RDWR);
  close(fd_);
  thread_.join();
}

std::vector<std::string> TLoopbackServer::Requests() {
  std::lock_guard<std::mutex> lock(m_);
  return requests_;
}

std::vector<std::string> TLoopbackServer::RequestLines() {
  std::vector<std::string> lines;
  for (const std::string& r : Requests()) lines.push_back(r.substr(0, r.find("\r\n")));
  return lines;
}

void TLoopbackServer::Serve() {
  for (size_t k = 0; !done_; ++k) {
    int c = accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    std::string req;
    char buf[4096];
    // The blank line that ends a head may be split between two reads, so the search covers all
    // bytes gathered so far.
    while (req.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, size_t(n));
    }
    {
      std::lock_guard<std::mutex> lock(m_);
      requests_.push_back(req);
    }
    // k counts accepted connections: with two replies, the third connection has k = 2 and gets an
    // empty 200.
    const std::string reply = k < replies_.size() ? replies_[k] : HttpReply("200 OK", "");
    if (reply.empty()) {
      // Hold the line until the client gives up.
      while (!done_ && recv(c, buf, sizeof buf, 0) > 0) {
      }
    } else {
      size_t sent = 0;
      while (sent < reply.size()) {
        // send may take only part of the reply, hence the loop. MSG_NOSIGNAL makes a closed peer
        // an error return instead of a SIGPIPE, which would end the test process.
        ssize_t n = send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
      }
    }
    close(c);
  }
}

std::string HttpReply(const std::string& status, const std::string& body, const std::string& extra) {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

int FreeLoopbackPort() {
  int port = 0;
  close(BindLoopback(&port));
  return port;
}
