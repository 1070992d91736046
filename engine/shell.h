// Hands a file or an address to the desktop's opener, never through a shell.
#pragma once
#include <string>
#include <vector>

// verb must be "open"; returns a value above 32 on success, as the original API.
// Only http, https and mailto addresses are handed over; a file is handed
// over by its absolute path when it exists, an Internet shortcut (".url") by
// the address it holds. params and dir have no meaning for the opener.
long ShellExecuteA(void* window, const std::string& verb, const std::string& target,
                   const std::string& params, const std::string& dir, int show);
// One call as the game made it, before any test of the target (tests).
struct TShellCall {
  void* window;
  std::string verb, target, params, dir;
  int show;
  bool operator==(const TShellCall&) const = default;
};
std::vector<TShellCall>& ShellCalls();
// The argument vector that would be run for a target (tests).
std::vector<std::string> OpenerArgv(const std::string& target);
// Every target handed over, in order (tests can suppress launching).
std::vector<std::string>& ShellLog();
void SetShellDryRun(bool dryRun);
