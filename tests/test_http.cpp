// The HTTP client against a small server of our own on the loopback.
#include <gtest/gtest.h>

#include <string>

#include "engine/http.h"
#include "tests/support/loopback_server.h"

// The real client, whatever an earlier test left behind.
class IdHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The switch and the canned replies are global, so a dry run left on by another test would
    // keep these requests from the loopback server.
    SetHttpDryRun(false);
    ClearHttpReplies();
  }
};

TEST_F(IdHttp, GetReturnsTheBodyAndSendsTheClientsHeaders) {
  TLoopbackServer server({HttpReply("200 OK", "OK|1|2|3|p5|rest")});
  TIdHTTP http;
  EXPECT_EQ(http.Get(server.Url("/cgi/version.pl?version&prg=Kelpmarch")), "OK|1|2|3|p5|rest");
  std::string req = server.Requests().at(0);
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // "starts with" check on the request line.
  EXPECT_EQ(req.rfind("GET /cgi/version.pl?version&prg=Kelpmarch HTTP/1.1\r\n", 0), 0u) << req;
  EXPECT_NE(req.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos);
  EXPECT_NE(req.find("\r\nAccept: text/html, */*\r\n"), std::string::npos);
}

TEST_F(IdHttp, EmptyReplyIsNoError) {
  TLoopbackServer server({HttpReply("200 OK", "")});
  EXPECT_EQ(TIdHTTP().Get(server.Url("/")), "");
}

TEST_F(IdHttp, FailuresAreRaised) {
  // Status errors must name their code, broken transfers the server's address. "Cut short"
  // promises 100 bytes and sends 14; "too large" sends 2 MiB.
  struct Case {
    const char* what;
    std::string reply;
    const char* inMessage;
  } cases[] = {
      {"not found", HttpReply("404 Not Found", "no such page"), "404"},
      {"server error", HttpReply("500 Internal Server Error", "oops"), "500"},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nOK|only a part", "127.0.0.1"},
      {"garbage", "this is not HTTP at all\r\n\r\n", "127.0.0.1"},
      {"too large", HttpReply("200 OK", std::string(2 << 20, 'x')), "too large"},
      {"redirect to a file", HttpReply("302 Found", "", "Location: file:///etc/passwd\r\n"), "127.0.0.1"},
  };
  for (const Case& c : cases) {
    // Each case gets a server of its own with a single scripted reply.
    TLoopbackServer server({c.reply});
    TIdHTTP http;
    http.TimeoutMs = 5000;
    try {
      std::string body = http.Get(server.Url("/x"));
      // Reaching this line means Get returned normally; just the first 40 characters are printed,
      // as one of the bodies is 2 MiB.
      ADD_FAILURE() << c.what << ": no error, got " << body.substr(0, 40);
    } catch (const EIdHTTPError& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST_F(IdHttp, RefusedConnection) {
  TIdHTTP http;
  // The helper supplies a port with no server behind it, so the connection itself fails.
  EXPECT_THROW(http.Get("http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/"), EIdHTTPError);
}

TEST_F(IdHttp, AServerThatNeverAnswersTimesOut) {
  TLoopbackServer server({""});  // reads the request, never answers
  TIdHTTP http;
  // Short, because the test has to wait out the whole timeout.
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
  // An address without any scheme is refused with the same exception type as one with a foreign
  // scheme.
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
  // Puts the global switch back so later tests reach real sockets again.
  void TearDown() override {
    ClearHttpReplies();
    SetHttpDryRun(false);
  }
};

// A canned answer applies to addresses that begin with its prefix, and each is used once, in the
// order given.
TEST_F(IdHttpDryRun, RequestsAreRecordedAndTakeTheirCannedAnswersInTurn) {
  CanHttpReply("http://scores.invalid/top", "first");
  CanHttpFailure("http://scores.invalid/", "HTTP/1.1 500 from the score server");
  CanHttpReply("http://scores.invalid/top", "second");
  TIdHTTP http;
  http.UserAgent = "probe";
  // The address with "?n=10" still begins with the first prefix, so it takes "first".
  EXPECT_EQ(http.Get("http://scores.invalid/top?n=10"), "first");
  try {
    // Of the two answers left, just the shorter prefix fits "/send", so the failure is raised and
    // "second" stays in the queue.
    http.Get("http://scores.invalid/send");
    ADD_FAILURE() << "the canned failure was not raised";
  } catch (const EIdHTTPError& e) {
    EXPECT_STREQ(e.what(), "HTTP/1.1 500 from the score server");
  }
  EXPECT_EQ(http.Get("http://scores.invalid/top"), "second");
  // Used up: the next one finds no server.
  EXPECT_THROW(http.Get("http://scores.invalid/top"), EIdHTTPError);
  EXPECT_THROW(http.Get("http://elsewhere.invalid/"), EIdHTTPError);

  // All five requests are logged, including the three that raised an error.
  ASSERT_EQ(HttpLog().size(), 5u);
  EXPECT_EQ(HttpLog()[0].Url, "http://scores.invalid/top?n=10");
  EXPECT_EQ(HttpLog()[0].UserAgent, "probe");
  EXPECT_EQ(HttpLog()[0].Accept, "text/html, */*");
  EXPECT_EQ(HttpLog()[4].Url, "http://elsewhere.invalid/");
}

TEST_F(IdHttpDryRun, NoConnectionIsMadeEvenToALiveServer) {
  TLoopbackServer server({HttpReply("200 OK", "live")});
  // The server is up and has an answer ready, yet the dry run fails for want of a canned reply and
  // leaves that answer for the real request below.
  EXPECT_THROW(TIdHTTP().Get(server.Url("/")), EIdHTTPError);
  SetHttpDryRun(false);
  EXPECT_EQ(TIdHTTP().Get(server.Url("/")), "live");
  // The log grows outside a dry run too: one entry for the refused request and one for the live
  // one.
  EXPECT_EQ(HttpLog().size(), 2u);
}
