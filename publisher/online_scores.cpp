#include "publisher/online_scores.h"

// Does nothing yet: it waits for the online exchange with the server.
void SendOnlineScore(const std::string&, int) {}
