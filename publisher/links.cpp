/*
 * Hands documents, a program and addresses to ShellExecuteA to open. Its result is ignored
 * throughout, so a failed opening passes silently.
 */
#include "publisher/links.h"

#include "app/unit_zq.h"
#include "engine/shell.h"
#include "engine/win_path.h"

namespace {
constexpr int SW_SHOWNORMAL = 1;
}

void OpenExistingFile(void* owner, const std::string& path) {
  // A missing document is no error: nothing opens and nothing is said.
  if (!FileExists(path)) return;
  ShellExecuteA(owner, "open", path, "", "", SW_SHOWNORMAL);
}

void OpenPlayUrl(void* owner) { OpenExistingFile(owner, "play.url"); }

void StartWGame() {
  const char* const program = "fscommand\\wgame.exe";
  if (!FileExists(program)) return;
  ShellExecuteA(nullptr, "open", program, "target=\"_blank\"", "", SW_SHOWNORMAL);
}

// Unlike the openers above, this makes no FileExists test, since an address names no file on disk.
void TForm1::OpenUrl(const std::string& url) {
  ShellExecuteA(WindowHandle(), "open", url, "", "", SW_SHOWNORMAL);
}
