#include "publisher/online_scores.h"

#include <exception>

#include "app/codec.h"
#include "app/unit_zq.h"
#include "engine/forms.h"
#include "engine/http.h"
#include "publisher/server_address.h"

namespace {
const char* const kProduct = "Kelpmarch";
}

std::string VersionRequestUrl() { return PublisherUrl(std::string("version&prg=") + kProduct); }

std::string UploadUrl(const std::string& encodedRecord) {
  return PublisherUrl(std::string("hs&prg=") + kProduct + "&inf=" + encodedRecord);
}

std::string OnlineHighScoresUrl() {
  return PublisherUrl(std::string("prg=") + kProduct + "&show&type=0");
}

bool VersionReplyAccepted(const std::string& reply) { return reply.compare(0, 2, "OK") == 0; }

std::string FifthReplyField(const std::string& reply) {
  // Five passes; a pass that finds no "|" empties p and keeps the rest.
  std::string rest = reply, p;
  for (int pass = 0; pass < 5; ++pass) {
    size_t bar = rest.find('|');
    if (bar == std::string::npos) {
      p.clear();
      continue;
    }
    p = rest.substr(0, bar);
    rest = rest.substr(bar + 1);
  }
  return p;
}

std::string ScoreRecord(const std::string& name, int score, char key, const std::string& p,
                        const std::string& add) {
  // Values go in as they are: the server splits on the first "=" of a field.
  std::string r = "type=0|name=" + name + "|score=" + std::to_string(score) + "|key=" + key +
                  "|p=" + p + "|add=" + add + "|z=";
  while (r.size() % 5 != 0) r += '0';
  return r;
}

std::string EncodeScoreRecord(const std::string& record) {
  return BitStrToSymbols(BytesToBitStr(record));
}

TIdHTTP& OnlineScoresHttp() {
  static TIdHTTP own;
  return Form1 ? Form1->IdHTTP1 : own;
}

void SendOnlineScore(const std::string& name, int score) {
  TIdHTTP& http = OnlineScoresHttp();
  std::string reply;
  try {
    reply = http.Get(VersionRequestUrl());
  } catch (const std::exception&) {
    reply.clear();
  }
  if (!VersionReplyAccepted(reply)) {
    ShowInfoDialog("Can't connect to server!", "Information");
    return;
  }
  const std::string record = ScoreRecord(name, score, ScoreKey(), FifthReplyField(reply), ExtraText);
  try {
    http.Get(UploadUrl(EncodeScoreRecord(record)));
  } catch (const std::exception&) {
    // A lost upload is not the player's concern.
  }
}
