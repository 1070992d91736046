/*
 * Swaps backslashes for slashes, leaving letter case untouched, and accepts only regular files, so
 * a directory counts as absent.
 */
#include "engine/win_path.h"

#include <sys/stat.h>

std::string MapPath(const std::string& winPath) {
  std::string p = winPath;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

bool FileExists(const std::string& winPath) {
  struct stat st {};
  return stat(MapPath(winPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
