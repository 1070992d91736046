// "Config.cfg": one encoded value per line, CRLF ends, CP1251 text.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/codec.h"
#include "app/unit_zq.h"
#include "engine/win_path.h"

namespace {
const char* const kConfigFile = "Config.cfg";

std::string Filled(std::string v, size_t unit) {
  while (v.size() % unit != 0) v += '%';
  return v;
}

// Decimal integer as the original conversion accepts it: an optional sign
// and digits, nothing else.
int ToInt(const std::string& v) {
  size_t i = (!v.empty() && (v[0] == '-' || v[0] == '+')) ? 1 : 0;
  bool ok = i < v.size() && v.size() - i <= 10;
  for (size_t k = i; ok && k < v.size(); ++k) ok = v[k] >= '0' && v[k] <= '9';
  long long n = ok ? std::stoll(v) : 0;
  if (!ok || n < INT32_MIN || n > INT32_MAX)
    throw std::runtime_error("'" + v + "' is not a valid integer value");
  return int(n);
}

// The rename itself survives a power loss only once the folder is on disk;
// the save is complete either way, so a failure here is not reported.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(std::string("I/O error: ") + std::strerror(errno));
    done += size_t(n);
  }
}
}  // namespace

void TForm1::SaveConfig() {
  std::vector<std::string> values;  // already filled; empty = empty line
  values.push_back(FullScreenWanted ? "true" : "false");
  values.push_back(MusicOn ? "true" : "false");
  values.push_back(Filled(std::to_string(SoundVolume), 10));
  values.push_back(Filled(ExtraText, 5));
  values.push_back(Filled(PlayerName, 5));
  for (int i = 1; i <= 10; ++i) {
    values.push_back(Filled(HighScores[i].Name, 5));
    values.push_back(Filled(HighScores[i].Score, 5));
  }
  values.push_back(Filled(std::to_string(ProfileCount), 10));
  values.push_back(Filled(std::to_string(CurrentProfile), 10));
  for (int p = 0; p < std::clamp(ProfileCount, 0, 10); ++p) {
    values.push_back(Filled(Profiles[p].Name, 10));
    values.push_back(Filled(std::to_string(Profiles[p].Progress), 10));
  }
  std::string data;
  for (const std::string& v : values) data += EncodeText(v) + "\r\n";

  // The old file is replaced only by a complete new one, so a failed or
  // interrupted save never leaves a damaged file behind.
  const std::string path = MapPath(kConfigFile);
  const std::string tmp = path + ".tmp";
  try {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("Cannot create file \"" + std::string(kConfigFile) +
                                         "\". " + std::strerror(errno));
    try {
      WriteAll(fd, data);
      if (::fsync(fd) != 0) throw std::runtime_error(std::string("I/O error: ") + std::strerror(errno));
    } catch (...) {
      ::close(fd);
      throw;
    }
    if (::close(fd) != 0) throw std::runtime_error(std::string("I/O error: ") + std::strerror(errno));
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
      throw std::runtime_error("Cannot write file \"" + std::string(kConfigFile) + "\". " +
                               std::strerror(errno));
    SyncFolderOf(path);
  } catch (const std::exception& e) {
    std::remove(tmp.c_str());
    // Reported like any handler error; the caller goes on with its steps.
    Application.HandleException(e);
  }
}

void TForm1::ReadConfig() {
  std::ifstream in(MapPath(kConfigFile), std::ios::binary);
  int profilesRead = 0;
  bool inProfiles = false;
  try {
    if (!in) throw std::runtime_error("Cannot open file \"" + std::string(kConfigFile) + "\".");
    // A line past the end of the file reads as empty.
    bool pastEnd = false;
    auto next = [&in, &pastEnd]() {
      std::string line;
      if (!std::getline(in, line)) {
        pastEnd = true;
        return std::string();
      }
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return DecodeText(line);
    };
    auto nextValue = [&]() { return WithoutTrailingPercent(next()); };

    if (next() != "false") {
      FullScreenWanted = true;
      FullScreenApplied = true;
      OmegaScreen1.ToggleFullScreen();
    }
    if (next() == "false") MusicOn = false;
    // Numbers outside what the writer produces are pulled back into range,
    // so a damaged file can never reach past the ten profile slots.
    SoundVolume = std::clamp(ToInt(nextValue()), 0, 6);
    ExtraText = nextValue();
    PlayerName = nextValue();
    for (int i = 1; i <= 10; ++i) {
      std::string v = nextValue();
      if (!v.empty()) HighScores[i].Name = v;
      v = nextValue();
      if (!v.empty()) HighScores[i].Score = v;
    }
    ProfileCount = std::clamp(ToInt(nextValue()), 0, 10);
    // From here on a bad line must not leave the count read above in force.
    inProfiles = true;
    CurrentProfile = ToInt(nextValue());
    for (int p = 0; p < ProfileCount; ++p) {
      Profiles[p].Name = nextValue();
      if (!pastEnd) profilesRead = p + 1;
      Profiles[p].Progress = std::clamp(ToInt(nextValue()), 1, 10);
    }
  } catch (const std::exception& e) {
    // Only the profiles whose name stands in the file count: a name read is
    // never lost, and no empty phantom entries appear.
    if (inProfiles) ProfileCount = profilesRead;
    Application.HandleException(e);
  }
  // A current profile outside the profiles read falls back to the first slot.
  if (CurrentProfile < 0 || CurrentProfile >= std::max(ProfileCount, 1)) CurrentProfile = 0;
}
