// Game paths are Windows-style and relative to the current directory
// ("Data\\data1.oil"); this maps them onto the file system.
#pragma once
#include <string>

std::string MapPath(const std::string& winPath);
bool FileExists(const std::string& winPath);
