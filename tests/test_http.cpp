// The HTTP client against a small server of our own on the loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/http.h"

namespace {

// Serves one connection: reads the request head, then sends reply (unless
// silent, when it holds the connection open until it is dropped).
class TOneShotServer {
 public:
  TOneShotServer(std::string reply, bool silent = false) : reply_(std::move(reply)), silent_(silent) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 4) != 0)
      throw std::runtime_error("cannot listen");
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TOneShotServer() {
    done_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string Request() {
    thread_.join();
    thread_ = std::thread([] {});
    return request_;
  }

 private:
  void Serve() {
    int c = accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    char buf[4096];
    while (request_.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request_.append(buf, size_t(n));
    }
    if (silent_) {
      // Hold the line until the client gives up.
      while (!done_ && recv(c, buf, sizeof buf, 0) > 0) {
      }
    } else {
      size_t sent = 0;
      while (sent < reply_.size()) {
        ssize_t n = send(c, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
      }
    }
    close(c);
  }
  std::string reply_;
  bool silent_;
  int fd_ = -1;
  int port_ = 0;
  std::string request_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

std::string Reply(const std::string& status, const std::string& body, const std::string& extra = "") {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

}  // namespace

// The real client, whatever an earlier test left behind.
class IdHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHttpDryRun(false);
    ClearHttpReplies();
  }
};

TEST_F(IdHttp, GetReturnsTheBodyAndSendsTheClientsHeaders) {
  TOneShotServer server(Reply("200 OK", "OK|1|2|3|p5|rest"));
  TIdHTTP http;
  EXPECT_EQ(http.Get(server.Url("/cgi/version.pl?version&prg=Kelpmarch")), "OK|1|2|3|p5|rest");
  std::string req = server.Request();
  EXPECT_EQ(req.rfind("GET /cgi/version.pl?version&prg=Kelpmarch HTTP/1.1\r\n", 0), 0u) << req;
  EXPECT_NE(req.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos);
  EXPECT_NE(req.find("\r\nAccept: text/html, */*\r\n"), std::string::npos);
}

TEST_F(IdHttp, EmptyReplyIsNoError) {
  TOneShotServer server(Reply("200 OK", ""));
  EXPECT_EQ(TIdHTTP().Get(server.Url("/")), "");
}

TEST_F(IdHttp, FailuresAreRaised) {
  struct Case {
    const char* what;
    std::string reply;
    const char* inMessage;
  } cases[] = {
      {"not found", Reply("404 Not Found", "no such page"), "404"},
      {"server error", Reply("500 Internal Server Error", "oops"), "500"},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nOK|only a part", "127.0.0.1"},
      {"garbage", "this is not HTTP at all\r\n\r\n", "127.0.0.1"},
      {"too large", Reply("200 OK", std::string(2 << 20, 'x')), "too large"},
      {"redirect to a file", Reply("302 Found", "", "Location: file:///etc/passwd\r\n"), "127.0.0.1"},
  };
  for (const Case& c : cases) {
    TOneShotServer server(c.reply);
    TIdHTTP http;
    http.TimeoutMs = 5000;
    try {
      std::string body = http.Get(server.Url("/x"));
      ADD_FAILURE() << c.what << ": no error, got " << body.substr(0, 40);
    } catch (const EIdHTTPError& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST_F(IdHttp, RefusedConnection) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);  // the port is free again: nobody listens
  TIdHTTP http;
  EXPECT_THROW(http.Get("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/"), EIdHTTPError);
}

TEST_F(IdHttp, AServerThatNeverAnswersTimesOut) {
  TOneShotServer server("", /*silent=*/true);
  TIdHTTP http;
  http.TimeoutMs = 200;
  try {
    http.Get(server.Url("/cgi/version.pl"));
    ADD_FAILURE() << "no error";
  } catch (const EIdHTTPError& e) {
    EXPECT_NE(std::string(e.what()).find("timed out"), std::string::npos) << e.what();
  }
}

TEST_F(IdHttp, OnlyWebAddresses) {
  TIdHTTP http;
  EXPECT_THROW(http.Get("file:///etc/passwd"), EIdHTTPError);
  EXPECT_THROW(http.Get("not an address"), EIdHTTPError);
}

// Tests of the game see the client as the shell opener's dry run.
class IdHttpDryRun : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHttpDryRun(true);
    ClearHttpReplies();
    HttpLog().clear();
  }
  void TearDown() override {
    ClearHttpReplies();
    SetHttpDryRun(false);
  }
};

TEST_F(IdHttpDryRun, RequestsAreRecordedAndTakeTheirCannedAnswersInTurn) {
  CanHttpReply("http://scores.invalid/top", "first");
  CanHttpFailure("http://scores.invalid/", "HTTP/1.1 500 from the score server");
  CanHttpReply("http://scores.invalid/top", "second");
  TIdHTTP http;
  http.UserAgent = "probe";
  EXPECT_EQ(http.Get("http://scores.invalid/top?n=10"), "first");
  try {
    http.Get("http://scores.invalid/send");
    ADD_FAILURE() << "the canned failure was not raised";
  } catch (const EIdHTTPError& e) {
    EXPECT_STREQ(e.what(), "HTTP/1.1 500 from the score server");
  }
  EXPECT_EQ(http.Get("http://scores.invalid/top"), "second");
  // Used up: the next one finds no server.
  EXPECT_THROW(http.Get("http://scores.invalid/top"), EIdHTTPError);
  EXPECT_THROW(http.Get("http://elsewhere.invalid/"), EIdHTTPError);

  ASSERT_EQ(HttpLog().size(), 5u);
  EXPECT_EQ(HttpLog()[0].Url, "http://scores.invalid/top?n=10");
  EXPECT_EQ(HttpLog()[0].UserAgent, "probe");
  EXPECT_EQ(HttpLog()[0].Accept, "text/html, */*");
  EXPECT_EQ(HttpLog()[4].Url, "http://elsewhere.invalid/");
}

TEST_F(IdHttpDryRun, NoConnectionIsMadeEvenToALiveServer) {
  TOneShotServer server(Reply("200 OK", "live"));
  EXPECT_THROW(TIdHTTP().Get(server.Url("/")), EIdHTTPError);
  SetHttpDryRun(false);
  EXPECT_EQ(TIdHTTP().Get(server.Url("/")), "live");
  EXPECT_EQ(HttpLog().size(), 2u);
}
