// The drawing surface: one window (or the headless back buffer) holding the
// game's 800 x 600 picture; full screen scales it to fit, letterboxed. Frames
// are drawn straight into the window, the renderer's logical size doing the
// scaling; a screen that needs its picture in a texture of its own (to read
// it back after presenting on an accelerated device, say) asks for one.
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
  // Pictures are sampled smoothly when asked for, or when the window shows
  // the picture scaled (full screen), where point sampling would tear tiles.
  bool SmoothSampling() const { return linear_ || scaled_; }
  // Draws the frames into an 800 x 600 texture that is copied to the window
  // at EndScene: only for the screens that need it, it costs a full copy.
  void SetPictureTexture(bool on);
  bool PictureTexture() const { return target_ != nullptr; }
  void Clear(TRGBA c);
  bool BeginScene();                   // false while the device is lost
  void EndScene();                     // present
  bool InScene() const { return inScene_; }

  // Maps a window position to the 800 x 600 picture (letterbox aware).
  // SDL mouse events already arrive mapped while the renderer is up; this is
  // for raw window positions.
  TPoint WindowToLogical(int wx, int wy) const;
  // Saves the back buffer as a PNG (tests and screenshots), at 800 x 600
  // whatever the window's size. Software devices (the headless one too) keep
  // the last frame there after EndScene; accelerated ones only inside a
  // scene, unless the picture texture is on.
  bool CaptureToPng(const std::string& path);
  // Reads one pixel of the back buffer (tests), as CaptureToPng.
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
  bool ReadPicture(int x, int y, int w, int h, void* rgba, int pitch);
  SDL_Texture* target_ = nullptr;      // the 800 x 600 picture, when asked for
  SDL_Surface* offscreen_ = nullptr;   // software target when no window works
  bool ownWindow_ = false;
  uint64_t serial_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool linear_ = false;
  bool wantTarget_ = false;            // kept over device resets
  bool scaled_ = false;                // the window shows the picture scaled
  bool inScene_ = false;
};
