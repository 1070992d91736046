// The online score exchange with the publisher's server.
#pragma once
#include <string>

// Sends a finished game's score; reports by itself when the server cannot
// be reached. Blocks until its requests end.
void SendOnlineScore(const std::string& name, int score);
