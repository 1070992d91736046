// The online score exchange against a small server of our own on the
// loopback, and the score record it sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/codec.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/forms.h"
#include "engine/http.h"
#include "publisher/online_scores.h"
#include "publisher/server_address.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_server.h"

namespace {

std::string Ok(const std::string& body) { return HttpReply("200 OK", body); }
const std::string kServerError = HttpReply("500 Internal Server Error", "");
const std::string kSilent = "";   // accepts, reads the request, never answers

const char* const kVersionLine = "GET /cgi/version.pl?version&prg=Kelpmarch HTTP/1.1";

// Builds the request line a given record must produce. Comparing whole lines checks the path, the
// parameters and the encoded record together.
std::string UploadLine(const std::string& record) {
  return "GET /cgi/version.pl?hs&prg=Kelpmarch&inf=" + EncodeScoreRecord(record) + " HTTP/1.1";
}

// Runs SendOnlineScore against a TLoopbackServer that gives canned replies in order and keeps the
// requests it got. A test must set the publisher host to that server before it sends.
class OnlineScores : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetUnitState();
    // These talk to a real server on loopback, not to canned replies.
    SetHttpDryRun(false);
    saved_ = OnlineScoresHttp().TimeoutMs;
    // The HTTP client is shared, so its timeout is saved first and put back in TearDown; a short
    // one set by a test would otherwise reach the tests after it.
    OnlineScoresHttp().TimeoutMs = 2000;
  }
  void TearDown() override {
    OnlineScoresHttp().TimeoutMs = saved_;
    // An empty host brings back the built-in one.
    SetPublisherHost("");
    HeadlessTest::TearDown();
  }
  long saved_ = 0;
};
}  // namespace

TEST(ScoreRecord, FieldsPaddingAndCode) {
  struct Case {
    std::string name;
    int score;
    std::string p, add, record;
  } cases[] = {
      // 36 fixed characters and 2: two "0" make 40.
      {"A", 0, "", "", "type=0|name=A|score=0|key=K|p=|add=|z=00"},
      // v = 4 leaves 40 as it is: no padding.
      {"AB", 12, "", "", "type=0|name=AB|score=12|key=K|p=|add=|z="},
      {"a|b=c", 12345, "p5", "x=y|", "type=0|name=a|b=c|score=12345|key=K|p=p5|add=x=y||z=000"},
      {Rus("Вася"), -30, "", Rus("мой текст"), ""},
  };
  for (const Case& c : cases) {
    std::string r = ScoreRecord(c.name, c.score, 'K', c.p, c.add);
    // An empty expected record means that only the general rules below are checked for that case.
    if (!c.record.empty()) {
      EXPECT_EQ(r, c.record);
    }
    // The zeros after "z=" fill the record up to a multiple of five. The third case has 36 fixed
    // characters, 5 of name, 5 of score, 2 and 4 of the last two texts: 52, so three zeros make
    // 55.
    EXPECT_EQ(r.size() % 5, 0u) << r;
    EXPECT_EQ(r.find("|name=" + c.name + "|score=" + std::to_string(c.score) + "|"), 6u) << r;
    const std::string code = EncodeScoreRecord(r);
    // Five characters become eight in the code, which is why the length must divide by five: 40
    // characters give 64.
    EXPECT_EQ(code.size(), r.size() * 8 / 5) << r;
    EXPECT_EQ(DecodeText(code), r);
  }
  EXPECT_EQ(EncodeScoreRecord(ScoreRecord("A", 0, 'K', "", "")).size(), 64u);
}

TEST(ScoreRecord, ReplyTestAndFifthField) {
  struct Case {
    std::string reply;
    bool accepted;
    std::string p;
  } cases[] = {
      {"OK", true, ""},
      {"OK|a|b|c|d|e|", true, "d"},
      {"OK|a|b|c|d", true, ""},         // four "|": no fifth field
      {"OK|a|b|c|d|", true, "d"},
      {"OK|||||", true, ""},
      {"OKAY|1|2|3|4|5", true, "4"},
      {"ok|a|b|c|d|e|", false, "d"},
      {"Ok", false, ""},
      {"O", false, ""},
      {"", false, ""},
      {" OK", false, ""},
  };
  // A reply is accepted when it begins with "OK" in capitals, whatever follows. The fifth field
  // counts the "OK" as the first and needs a bar to close it. The two answers are independent:
  // "ok|a|b|c|d|e|" is refused and still yields "d".
  for (const Case& c : cases) {
    EXPECT_EQ(VersionReplyAccepted(c.reply), c.accepted) << '"' << c.reply << '"';
    EXPECT_EQ(FifthReplyField(c.reply), c.p) << '"' << c.reply << '"';
  }
}

TEST_F(OnlineScores, RepliesDecideWhetherTheScoreGoesUp) {
  struct Case {
    const char* what;
    std::string reply;
    bool uploaded;
    std::string p;
  } cases[] = {
      {"OK alone", Ok("OK"), true, ""},
      {"six fields", Ok("OK|a|b|c|d|e|"), true, "d"},
      {"four bars", Ok("OK|a|b|c|d"), true, ""},
      {"small letters", Ok("ok|a|b|c|d|e|"), false, ""},
      {"empty", Ok(""), false, ""},
      {"one character", Ok("O"), false, ""},
      {"error status", kServerError, false, ""},
      {"accepts and never answers", kSilent, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The dialog count below must start from zero for each case.
    ClearInfoDialogs();
    ExtraText = Rus("доп");
    // The second reply is ready in every case, so it is the client's decision, not the server's,
    // whether a second request arrives.
    TLoopbackServer server({c.reply, Ok("thanks")});
    SetPublisherHost(server.Host());
    // Short, because the case that gets no answer waits for the whole time.
    OnlineScoresHttp().TimeoutMs = 300;
    SendOnlineScore(Rus("Кит"), 270);
    std::vector<std::string> want = {kVersionLine};
    // The fifth field of the first reply returns as "p" in the record, and ExtraText goes out as
    // "add".
    if (c.uploaded) want.push_back(UploadLine(ScoreRecord(Rus("Кит"), 270, 'K', c.p, Rus("доп"))));
    EXPECT_EQ(server.RequestLines(), want);
    if (c.uploaded) {
      EXPECT_FALSE(InfoDialogOpen());
    } else {
      ASSERT_TRUE(InfoDialogOpen());
      EXPECT_EQ(InfoDialogText(), "Can't connect to server!");
      EXPECT_EQ(InfoDialogCaption(), "Information");
      EXPECT_EQ(InfoDialogCount(), 1);
    }
  }
}

TEST_F(OnlineScores, BothRequestsCarryTheClientsHeaders) {
  TLoopbackServer server({Ok("OK|1|2|3|4|"), Ok("")});
  SetPublisherHost(server.Host());
  SendOnlineScore("A", 0);
  std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The reply's fifth field is 4, so the record has 36 + 1 + 1 + 1 = 39 characters and one zero
  // makes 40.
  EXPECT_EQ(server.RequestLines()[1], UploadLine("type=0|name=A|score=0|key=K|p=4|add=|z=0"));
  for (const std::string& r : requests) {
    EXPECT_NE(r.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\r\nAccept: text/html, */*\r\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\r\nHost: " + server.Host() + "\r\n"), std::string::npos) << r;
  }
}

TEST_F(OnlineScores, AFailedUploadIsSilent) {
  // By now the version request has succeeded. Only a failure of that first request opens a dialog;
  // an upload that fails or times out does not.
  for (const std::string& upload : {kServerError, kSilent}) {
    TLoopbackServer server({Ok("OK"), upload});
    SetPublisherHost(server.Host());
    OnlineScoresHttp().TimeoutMs = 300;
    SendOnlineScore("A", 5);
    EXPECT_EQ(server.RequestLines().size(), 2u);
    EXPECT_FALSE(InfoDialogOpen());
  }
}

TEST_F(OnlineScores, ARefusedConnectionTellsThePlayer) {
  // Nothing listens on a free port, so the connection fails at once, unlike a server that accepts
  // and stays silent.
  SetPublisherHost("127.0.0.1:" + std::to_string(FreeLoopbackPort()));
  SendOnlineScore("A", 5);
  EXPECT_EQ(InfoDialogText(), "Can't connect to server!");
  EXPECT_EQ(InfoDialogCaption(), "Information");
}

TEST(PublisherSetting, OneServerForAllThreeAddresses) {
  // Kept before the host is changed, to compare with it after the reset.
  const std::string built = PublisherHost();
  EXPECT_FALSE(built.empty());
  EXPECT_EQ(OnlineHighScoresUrl(), "http://" + built + "/cgi/version.pl?prg=Kelpmarch&show&type=0");
  // The host may carry a port, and all three addresses take it over as it is.
  SetPublisherHost("127.0.0.1:8080");
  EXPECT_EQ(VersionRequestUrl(), "http://127.0.0.1:8080/cgi/version.pl?version&prg=Kelpmarch");
  EXPECT_EQ(UploadUrl("ABC"), "http://127.0.0.1:8080/cgi/version.pl?hs&prg=Kelpmarch&inf=ABC");
  EXPECT_EQ(OnlineHighScoresUrl(), "http://127.0.0.1:8080/cgi/version.pl?prg=Kelpmarch&show&type=0");
  SetPublisherHost("");
  EXPECT_EQ(PublisherHost(), built);
  EXPECT_GE(ScoreKey(), 'A');
  EXPECT_LE(ScoreKey(), 'Z');
  // A request that gets no answer holds the frame loop: at most 10 s.
  EXPECT_LE(TIdHTTP().TimeoutMs, 10000);
}
