// The online score exchange with the publisher's server: a version request
// whose reply must begin with "OK", then the upload of an encoded record.
#pragma once
#include <string>

class TIdHTTP;

// Sends a finished game's score. Blocks while its requests run; tells the
// player only when the server cannot be reached; never throws.
void SendOnlineScore(const std::string& name, int score);

// The client the exchange uses: the main form's, or one of its own when
// there is no form.
TIdHTTP& OnlineScoresHttp();

// The pieces of the exchange.
std::string VersionRequestUrl();
std::string UploadUrl(const std::string& encodedRecord);
std::string OnlineHighScoresUrl();
// True when the reply begins with exactly "OK".
bool VersionReplyAccepted(const std::string& reply);
// The fifth "|"-terminated field of the reply ("OK" being the first); empty
// when the reply has fewer than five "|".
std::string FifthReplyField(const std::string& reply);
// The seven-field record, padded with "0" to a multiple of 5 characters.
std::string ScoreRecord(const std::string& name, int score, char key, const std::string& p,
                        const std::string& add);
// The record in the codec's symbols: 8/5 of its length.
std::string EncodeScoreRecord(const std::string& record);
