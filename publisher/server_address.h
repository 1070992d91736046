// Where the publisher's score server lives: one host[:port] chosen when the
// game is built (KV_PUBLISHER_HOST), for the version request, the score
// upload and the online high-score page alike.
#pragma once
#include <string>

std::string PublisherHost();
// Points every address at another server for the rest of the run (tests
// use a server of their own on the loopback); "" restores the built-in one.
void SetPublisherHost(const std::string& hostAndPort);
// The fixed character of the record's key field (KV_SCORE_KEY).
char ScoreKey();
// "http://" host "/cgi/version.pl?" query.
std::string PublisherUrl(const std::string& query);
