// "Config.cfg": one encoded value per line, CRLF ends, CP1251 text.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/codec.h"
#include "app/unit_zq.h"
#include "engine/win_path.h"

namespace {
const char* const kConfigFile = "Config.cfg";
const char* const kDamagedCopy = "Config.cfg.bad";
// Line numbers of the fixed part; the profiles follow from line 28 on.
constexpr int kVolumeLine = 3, kCountLine = 26, kCurrentLine = 27, kFirstProfileLine = 28;

std::string Filled(std::string v, size_t unit) {
  while (v.size() % unit != 0) v += '%';
  return v;
}

// Decimal integer as the original conversion accepts it: an optional sign
// and digits, nothing else.
std::optional<int> ToInt(const std::string& v) {
  size_t i = (!v.empty() && (v[0] == '-' || v[0] == '+')) ? 1 : 0;
  bool ok = i < v.size() && v.size() - i <= 10;
  for (size_t k = i; ok && k < v.size(); ++k) ok = v[k] >= '0' && v[k] <= '9';
  if (!ok) return std::nullopt;
  const long long n = std::stoll(v);
  if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
  return int(n);
}

// The writer only ever puts symbols of the alphabet on a line.
bool ForeignSymbols(const std::string& line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    return c == '\0' || std::strchr(Alphabet, c) == nullptr;
  });
}

// A value as the message box can show it: control bytes and the one code
// that CP1251 leaves empty become "?", and a long value is cut.
std::string Printable(const std::string& v) {
  constexpr size_t kShown = 24;
  std::string out;
  for (size_t i = 0; i < v.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(v[i]);
    out += (c < 0x20 || c == 0x7F || c == 0x98) ? '?' : char(c);
  }
  if (v.size() > kShown) out += "...";
  return out;
}

std::string Expected(int line) {
  if (line == 1) return "true or false (full screen)";
  if (line == 2) return "true or false (music)";
  if (line == kVolumeLine) return "the sound volume, a whole number";
  if (line == 4) return "the options text";
  if (line == 5) return "the player's name";
  if (line < kCountLine) {
    const int row = (line - 6) / 2 + 1;
    return std::string(line % 2 == 0 ? "the name" : "the score") + " of high-score row " +
           std::to_string(row);
  }
  if (line == kCountLine) return "the number of profiles, a whole number";
  if (line == kCurrentLine) return "the current profile, a whole number";
  const int profile = (line - kFirstProfileLine) / 2 + 1;
  return line % 2 == 0 ? "the name of profile " + std::to_string(profile)
                       : "the stage reached by profile " + std::to_string(profile) +
                             ", a whole number";
}

// Lines as the reader sees them: one CR before each line feed is dropped,
// and a last line without its line feed still counts.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Walks the lines in file order and keeps a note of what was wrong.
class TLineReader {
 public:
  explicit TLineReader(const std::string& bytes) : lines_(SplitLines(bytes)) {}
  int LineCount() const { return int(lines_.size()); }
  bool PastEnd(int line) const { return line > LineCount(); }

  // The decoded value, or nothing when the line is damaged; a line past the
  // end reads as empty.
  std::optional<std::string> Raw(int line) {
    if (PastEnd(line)) return std::string();
    const std::string& l = lines_[size_t(line - 1)];
    if (ForeignSymbols(l)) {
      Damaged(line, l);
      return std::nullopt;
    }
    return DecodeText(l);
  }
  std::optional<std::string> Text(int line) {
    std::optional<std::string> v = Raw(line);
    if (v) *v = WithoutTrailingPercent(*v);
    return v;
  }
  // A number line; nothing when damaged or past the end (see CutAt).
  std::optional<int> Number(int line) {
    if (PastEnd(line)) {
      NoteCut(line);
      return std::nullopt;
    }
    std::optional<std::string> v = Text(line);
    if (!v) return std::nullopt;
    std::optional<int> n = ToInt(*v);
    if (!n) Damaged(line, *v);
    return n;
  }

  // A line the reading needed lies past the end of the file.
  void NoteCut(int line) {
    if (cutAt_ == 0) cutAt_ = line;
  }
  int CutAt() const { return cutAt_; }
  bool AnyFault() const { return damagedLines_ > 0 || cutAt_ > 0; }

  std::string Message() const {
    std::string m;
    if (damagedLines_ > 0) {
      m = "\"" + std::string(kConfigFile) + "\", line " + std::to_string(firstLine_) +
          ": expected " + Expected(firstLine_) + ", found \"" + Printable(firstValue_) + "\".";
      if (damagedLines_ > 1)
        m += " " + std::to_string(damagedLines_ - 1) + " more damaged line" +
             (damagedLines_ > 2 ? "s" : "") + " after it.";
      m += " A damaged line keeps its start value; the rest of the file is read.";
    }
    if (cutAt_ > 0) {
      if (!m.empty()) m += "\n";
      m += "\"" + std::string(kConfigFile) + "\" ends after line " + std::to_string(LineCount()) +
           ": line " + std::to_string(cutAt_) + " should hold " + Expected(cutAt_) +
           ". The values from there on keep their start values.";
    }
    if (!m.empty())
      m += "\nThe file as it was is kept as \"" + std::string(kDamagedCopy) + "\" at the next save.";
    return m;
  }

 private:
  void Damaged(int line, const std::string& value) {
    if (damagedLines_++ == 0) {
      firstLine_ = line;
      firstValue_ = value;
    }
  }
  std::vector<std::string> lines_;
  int damagedLines_ = 0, firstLine_ = 0, cutAt_ = 0;
  std::string firstValue_;
};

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

bool IsRegular(const std::string& path, bool followLinks = true) {
  struct stat st {};
  return (followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0 &&
         S_ISREG(st.st_mode);
}

// Keeps the damaged file beside the new one: a hard link where the folder
// allows it, else a copy. An older copy is replaced; anything else that
// stands under the name is left alone and the save goes on without a copy.
void KeepDamagedFile(const std::string& path) {
  const std::string bad = MapPath(kDamagedCopy);
  if (!IsRegular(path)) return;
  struct stat st {};
  if (::lstat(bad.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
      std::fprintf(stderr, "settings: \"%s\" is in the way, the damaged file is not kept\n",
                   kDamagedCopy);
      return;
    }
    ::unlink(bad.c_str());
  }
  if (::link(path.c_str(), bad.c_str()) == 0) return;
  std::ifstream in(path, std::ios::binary);
  std::ofstream out(bad, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  out.close();
  if (!in || !out) {
    std::remove(bad.c_str());
    std::fprintf(stderr, "settings: the damaged file could not be kept as \"%s\"\n", kDamagedCopy);
  }
}

enum class TFileRead { Ok, CannotOpen, TooLarge };

// Never more than the limit is read, whatever the file's size.
TFileRead ReadSettingsFile(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return TFileRead::CannotOpen;
  struct stat st {};
  TFileRead result = TFileRead::Ok;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) result = TFileRead::CannotOpen;
  else if (uintmax_t(st.st_size) > kConfigMaxBytes) result = TFileRead::TooLarge;
  std::vector<char> buf(kConfigMaxBytes + 1);
  size_t got = 0;
  while (result == TFileRead::Ok && got < buf.size()) {
    const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = TFileRead::CannotOpen;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  if (result == TFileRead::Ok && got > kConfigMaxBytes) result = TFileRead::TooLarge;
  if (result == TFileRead::Ok) out.assign(buf.data(), got);
  return result;
}
}  // namespace

std::string FormatConfig(const TConfigValues& c) {
  std::vector<std::string> values;  // already filled; empty = empty line
  values.push_back(c.FullScreen ? "true" : "false");
  values.push_back(c.Music ? "true" : "false");
  values.push_back(Filled(std::to_string(c.Volume), 10));
  values.push_back(Filled(c.ExtraText, 5));
  values.push_back(Filled(c.PlayerName, 5));
  for (int i = 1; i <= 10; ++i) {
    values.push_back(Filled(c.HighScores[i].Name, 5));
    values.push_back(Filled(c.HighScores[i].Score, 5));
  }
  values.push_back(Filled(std::to_string(c.ProfileCount), 10));
  values.push_back(Filled(std::to_string(c.CurrentProfile), 10));
  for (int p = 0; p < std::clamp(c.ProfileCount, 0, 10); ++p) {
    values.push_back(Filled(c.Profiles[p].Name, 10));
    values.push_back(Filled(std::to_string(c.Profiles[p].Progress), 10));
  }
  std::string data;
  for (const std::string& v : values) data += EncodeText(v) + "\r\n";
  return data;
}

TConfigRead ParseConfig(const std::string& bytes, const TConfigValues& start) {
  TConfigRead result{start, {}, false};
  TConfigValues& c = result.values;
  TLineReader in(bytes);
  // A damaged line keeps its start value and the reading goes on; only a
  // number line missing at the end of a file cut short stops it.
  [&] {
    if (std::optional<std::string> v = in.Raw(1)) c.FullScreen = *v != "false";
    if (std::optional<std::string> v = in.Raw(2)) c.Music = *v != "false";
    // Numbers outside what the writer produces are pulled back into range,
    // so a damaged file can never reach past the ten profile slots.
    if (std::optional<int> n = in.Number(kVolumeLine)) c.Volume = std::clamp(*n, 0, 6);
    if (in.CutAt()) return;
    if (std::optional<std::string> v = in.Text(4)) c.ExtraText = *v;
    if (std::optional<std::string> v = in.Text(5)) c.PlayerName = *v;
    for (int i = 1; i <= 10; ++i) {
      std::optional<std::string> v = in.Text(4 + 2 * i);
      if (v && !v->empty()) c.HighScores[i].Name = *v;
      v = in.Text(5 + 2 * i);
      if (v && !v->empty()) c.HighScores[i].Score = *v;
    }
    std::optional<int> count = in.Number(kCountLine);
    if (in.CutAt()) return;
    // A damaged count is told by the profile lines that follow it.
    const int profileLines = std::max(0, in.LineCount() - kFirstProfileLine + 1);
    c.ProfileCount = std::clamp(count ? *count : profileLines / 2, 0, 10);
    std::optional<int> current = in.Number(kCurrentLine);
    if (in.CutAt()) {
      c.ProfileCount = 0;
      return;
    }
    if (current) c.CurrentProfile = *current;
    for (int p = 0; p < c.ProfileCount; ++p) {
      const int nameLine = kFirstProfileLine + 2 * p;
      // Only the profiles whose name stands in the file count: a name read
      // is never lost, and no empty phantom entries appear.
      if (in.PastEnd(nameLine)) {
        in.NoteCut(nameLine);
        c.ProfileCount = p;
        return;
      }
      if (std::optional<std::string> v = in.Text(nameLine)) c.Profiles[p].Name = *v;
      std::optional<int> progress = in.Number(nameLine + 1);
      if (progress) c.Profiles[p].Progress = std::clamp(*progress, 1, 10);
      if (in.CutAt()) {
        c.ProfileCount = p + 1;
        return;
      }
    }
  }();
  // A current profile outside the profiles read falls back to the first slot.
  if (c.CurrentProfile < 0 || c.CurrentProfile >= std::max(c.ProfileCount, 1)) c.CurrentProfile = 0;
  result.damaged = in.AnyFault();
  result.message = in.Message();
  return result;
}

TConfigValues TForm1::ConfigValues() const {
  TConfigValues c;
  c.FullScreen = FullScreenWanted;
  c.Music = MusicOn;
  c.Volume = SoundVolume;
  c.ExtraText = ExtraText;
  c.PlayerName = PlayerName;
  c.HighScores = HighScores;
  c.ProfileCount = ProfileCount;
  c.CurrentProfile = CurrentProfile;
  c.Profiles = Profiles;
  return c;
}

void TForm1::SaveConfig() {
  const std::string data = FormatConfig(ConfigValues());

  // The old file is replaced only by a complete new one, so a failed or
  // interrupted save never leaves a damaged file behind.
  const std::string path = MapPath(kConfigFile);
  const std::string tmp = path + ".tmp";
  bool madeTmp = false;
  try {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) throw std::runtime_error("Cannot create file \"" + std::string(kConfigFile) +
                                         "\". " + std::strerror(errno));
    madeTmp = true;
    try {
      WriteAll(fd, data);
      if (::fsync(fd) != 0) throw std::runtime_error(std::string("I/O error: ") + std::strerror(errno));
    } catch (...) {
      ::close(fd);
      throw;
    }
    if (::close(fd) != 0) throw std::runtime_error(std::string("I/O error: ") + std::strerror(errno));
    if (KeepDamagedConfig) {
      KeepDamagedFile(path);
      KeepDamagedConfig = false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
      throw std::runtime_error("Cannot write file \"" + std::string(kConfigFile) + "\". " +
                               std::strerror(errno));
    SyncFolderOf(path);
  } catch (const std::exception& e) {
    // Only the file this save made goes: whatever stood under the name
    // before it (a folder, say) is not the game's to remove.
    if (madeTmp) ::unlink(tmp.c_str());
    // Reported like any handler error; the caller goes on with its steps.
    Application.HandleException(e);
  }
}

void TForm1::ReadConfig() {
  std::string bytes;
  switch (ReadSettingsFile(MapPath(kConfigFile), bytes)) {
    case TFileRead::CannotOpen:
      Application.HandleException(
          std::runtime_error("Cannot open file \"" + std::string(kConfigFile) + "\"."));
      return;
    case TFileRead::TooLarge:
      KeepDamagedConfig = true;
      Application.HandleException(std::runtime_error(
          "\"" + std::string(kConfigFile) + "\" is larger than 1 MiB, so it cannot be ours and " +
          "was not read: every setting keeps its start value.\nThe file as it was is kept as \"" +
          kDamagedCopy + "\" at the next save."));
      return;
    case TFileRead::Ok: break;
  }
  // What the file lacks keeps its value from before the read.
  const TConfigRead read = ParseConfig(bytes, ConfigValues());
  const TConfigValues& c = read.values;
  if (c.FullScreen && !FullScreenWanted) {
    FullScreenWanted = true;
    FullScreenApplied = true;
    OmegaScreen1.ToggleFullScreen();
  }
  MusicOn = c.Music;
  SoundVolume = c.Volume;
  ExtraText = c.ExtraText;
  PlayerName = c.PlayerName;
  HighScores = c.HighScores;
  ProfileCount = c.ProfileCount;
  CurrentProfile = c.CurrentProfile;
  Profiles = c.Profiles;
  if (read.damaged) KeepDamagedConfig = true;
  if (!read.message.empty()) Application.HandleException(std::runtime_error(read.message));
}
