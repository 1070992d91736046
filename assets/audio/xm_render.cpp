// Renders a module through libmodplug (the library SDL_mixer plays modules
// with) and prints its length, peak and RMS; optionally writes a WAV to
// listen to. A review tool for the music, not part of the game.
//
//   xm_render MODULE.xm [OUT.wav [PASSES]]
//
// With PASSES > 1 the module is restarted the way SDL_mixer loops it (seek
// to the start when a pass ends), and the samples at each seam are printed.
#include <libmodplug/modplug.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

void PutU32(std::ofstream& f, uint32_t v) {
  for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}
void PutU16(std::ofstream& f, uint16_t v) {
  f.put(char(v & 0xFF));
  f.put(char(v >> 8));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MODULE.xm [OUT.wav]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  // The same settings SDL_mixer uses for its modplug player.
  ModPlug_Settings s;
  ModPlug_GetSettings(&s);
  s.mFlags = MODPLUG_ENABLE_OVERSAMPLING | MODPLUG_ENABLE_NOISE_REDUCTION;
  s.mChannels = 2;
  s.mBits = 16;
  s.mFrequency = 44100;
  s.mResamplingMode = MODPLUG_RESAMPLE_FIR;
  s.mReverbDepth = 0;
  s.mReverbDelay = 100;
  s.mBassAmount = 0;
  s.mBassRange = 50;
  s.mSurroundDepth = 0;
  s.mSurroundDelay = 10;
  s.mLoopCount = 0;
  ModPlug_SetSettings(&s);
  ModPlugFile* mod = ModPlug_Load(data.data(), int(data.size()));
  if (!mod) {
    std::fprintf(stderr, "libmodplug cannot load %s\n", argv[1]);
    return 1;
  }
  const int passes = argc > 3 ? std::atoi(argv[3]) : 1;
  std::vector<int16_t> pcm;
  std::vector<int16_t> buf(4096);
  for (int pass = 0; pass < passes; ++pass) {
    if (pass > 0) {
      ModPlug_Seek(mod, 0);
      const size_t seam = pcm.size();
      std::printf("seam %d at %.2f s: last samples %d %d\n", pass, double(seam) / 2 / 44100,
                  seam >= 2 ? pcm[seam - 2] : 0, seam >= 1 ? pcm[seam - 1] : 0);
    }
    for (;;) {
      int got = ModPlug_Read(mod, buf.data(), int(buf.size() * sizeof(int16_t)));
      if (got <= 0) break;
      pcm.insert(pcm.end(), buf.begin(), buf.begin() + got / 2);
    }
  }
  double peak = 0, sum = 0;
  for (int16_t v : pcm) {
    peak = std::fmax(peak, std::fabs(double(v)));
    sum += double(v) * v;
  }
  const double rms = pcm.empty() ? 0 : std::sqrt(sum / double(pcm.size()));
  std::printf("%s: \"%s\" length %.2f s (libmodplug %d ms), %d channels, peak %.2f dBFS, RMS %.2f dBFS\n",
              argv[1], ModPlug_GetName(mod), double(pcm.size()) / 2 / 44100,
              ModPlug_GetLength(mod), ModPlug_NumChannels(mod),
              20 * std::log10(std::fmax(peak, 1) / 32768), 20 * std::log10(std::fmax(rms, 1) / 32768));
  ModPlug_Unload(mod);
  if (argc > 2) {
    std::ofstream out(argv[2], std::ios::binary);
    const uint32_t bytes = uint32_t(pcm.size() * 2);
    out.write("RIFF", 4);
    PutU32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, 2);
    PutU32(out, 44100);
    PutU32(out, 44100 * 4);
    PutU16(out, 4);
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(bytes));
  }
  return 0;
}
