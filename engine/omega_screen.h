// The drawing surface: one window (or the headless back buffer) holding the
// game's 800 x 600 picture; full screen scales it to fit, letterboxed.
#pragma once
#include <cstdint>
#include <string>
#include "types.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

class TOmegaScreen {
 public:
  TOmegaScreen();
  ~TOmegaScreen();
  TOmegaScreen(const TOmegaScreen&) = delete;
  TOmegaScreen& operator=(const TOmegaScreen&) = delete;

  int Width = 800, Height = 600;   // the logical drawing area
  int BitDepth = 32;
  int CenterX = 400, CenterY = 300;
  float Scale = 1.0f;
  TRGBA Color = OpaqueWhite;
  bool FullScreen = false;         // the mode in force
  bool ShowMouseCursor = false;    // taken up at the next device (re)creation

  void SetWindowHandle(void* handle);  // the form's window (SDL_Window*)
  bool Initialize();                   // creates the renderer; windowed
  void ToggleFullScreen();
  void SetLinearFilter(bool linear);
  bool LinearFilter() const { return linear_; }
  void Clear(TRGBA c);
  bool BeginScene();                   // false while the device is lost
  void EndScene();                     // present
  bool InScene() const { return inScene_; }

  // Maps a window position to the 800 x 600 picture (letterbox aware).
  // SDL mouse events already arrive mapped while the renderer is up; this is
  // for raw window positions.
  TPoint WindowToLogical(int wx, int wy) const;
  // Saves the back buffer as a PNG (tests and screenshots).
  bool CaptureToPng(const std::string& path);
  // Reads one pixel of the back buffer (tests).
  TRGBA ReadPixel(int x, int y);

  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Window* Window() const { return window_; }
  static TOmegaScreen* Current();      // the last initialized screen
  // Textures belong to one renderer; they record its serial so that they are
  // never freed after the renderer that owned them is gone.
  uint64_t RendererSerial() const { return serial_; }
  static bool RendererAlive(uint64_t serial);
  // No pixel is drawn, cleared or shown while set: a headless run that only
  // needs the game's state (the level player) skips the software blits.
  static inline bool SkipDrawing = false;

 private:
  void ApplyCursorSetting();
  void Release();
  bool CreateRenderer();
  SDL_Texture* target_ = nullptr;      // the 800 x 600 picture
  SDL_Surface* offscreen_ = nullptr;   // software target when no window works
  bool ownWindow_ = false;
  uint64_t serial_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool linear_ = false;
  bool inScene_ = false;
};
