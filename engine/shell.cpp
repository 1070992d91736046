#include "engine/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/win_path.h"

extern char** environ;

namespace {
bool g_dryRun = false;

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "scheme:" of an address; empty for paths (a drive letter "C:" is no scheme).
std::string SchemeOf(const std::string& t) {
  size_t i = 0;
  if (t.empty() || !std::isalpha(static_cast<unsigned char>(t[0]))) return {};
  while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '+' ||
                          t[i] == '-' || t[i] == '.'))
    ++i;
  if (i < 2 || i >= t.size() || t[i] != ':') return {};
  return Lower(t.substr(0, i));
}

bool AllowedScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool HasControlChars(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// An Internet shortcut ("website.url") is a small INI file; the desktops
// here do not know it, so its address is opened instead.
std::string ShortcutAddress(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Lower(line.substr(0, 4)) == "url=") return line.substr(4);
  }
  return {};
}
}  // namespace

std::vector<std::string>& ShellLog() {
  static std::vector<std::string> log;
  return log;
}

std::vector<TShellCall>& ShellCalls() {
  static std::vector<TShellCall> calls;
  return calls;
}

void SetShellDryRun(bool dryRun) { g_dryRun = dryRun; }

std::vector<std::string> OpenerArgv(const std::string& target) {
  if (target.empty() || HasControlChars(target)) return {};
  std::string scheme = SchemeOf(target);
  if (!scheme.empty()) {
    if (!AllowedScheme(scheme)) return {};
    return {"xdg-open", target};
  }
  namespace fs = std::filesystem;
  std::string path = MapPath(target);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return {};
  if (Lower(fs::path(path).extension().string()) == ".url") {
    std::string address = ShortcutAddress(path);
    if (address.empty() || HasControlChars(address) || !AllowedScheme(SchemeOf(address))) return {};
    return {"xdg-open", address};
  }
  // An absolute path never starts with '-' and never looks like an address.
  fs::path abs = fs::absolute(path, ec);
  if (ec) return {};
  return {"xdg-open", abs.lexically_normal().string()};
}

long ShellExecuteA(void* window, const std::string& verb, const std::string& target,
                   const std::string& params, const std::string& dir, int show) {
  ShellCalls().push_back(TShellCall{window, verb, target, params, dir, show});
  // Values of the original API: 2 file not found, 31 no association.
  if (Lower(verb) != "open") return 31;
  std::vector<std::string> argv = OpenerArgv(target);
  if (argv.empty()) return 2;
  ShellLog().push_back(target);
  if (g_dryRun) return 42;

  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  // Detached from the game and its terminal: the browser outlives both.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // The game stays silent; the terminal tells why nothing opened.
    std::fprintf(stderr, "shell: cannot start %s: %s\n", args[0], std::strerror(rc));
    return 31;
  }
  // Never wait for the opener; a detached reaper keeps it from lingering as a zombie.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return 42;
}
