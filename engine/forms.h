// The form library: application object, one main form with its events,
// mouse position and the modal message box drawn inside the game window.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "types.h"

struct SDL_Window;
class TOmegaScreen;
class TOmegaTimer;
class TOmegaFont;

// One input event as the form sees it (from SDL, or injected by tests).
struct TInputEvent {
  enum Kind { KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, Quit } kind;
  int key = 0;             // virtual-key code
  std::string text;        // CP1251, for Text
  int x = 0, y = 0;        // 800 x 600 picture coordinates
  TMouseButton button = TMouseButton::Left;
  int clicks = 1;          // 2 for the second press of a double click
};

// Receivers of raw input besides the form (the GUI).
class TInputSink {
 public:
  virtual ~TInputSink() = default;
  virtual void OnInput(const TInputEvent& e) = 0;
};

class TForm {
 public:
  TForm();
  virtual ~TForm();
  std::string Caption;
  // Desktop pixels: the client area's left, and its top less kTitleBarHeight.
  int Left = 0, Top = 0;
  int Width = 808, Height = 630;    // outer size
  int ClientWidth = 800, ClientHeight = 600;
  std::string IconFile;             // picture file of the window icon
  SDL_Window* WindowHandle() const { return window_; }

  virtual void FormCreate() {}
  virtual void FormShow() {}
  virtual void FormKeyDown(uint16_t& /*key*/) {}
  virtual void FormKeyUp(uint16_t& /*key*/) {}
  virtual void FormMouseDown(TMouseButton /*b*/, int /*x*/, int /*y*/) {}
  virtual void FormCloseQuery(bool& /*canClose*/) {}
  virtual void FormDestroy() {}

  void CloseForm();                 // asks the loop to close the form
  bool CloseRequested() const { return closeRequested_; }

  // Routes one event: sinks first, then the form's own handlers.
  void Dispatch(const TInputEvent& e);
  std::vector<TInputSink*> Sinks;   // attached by TOmegaGUI::Activate

  // The engine components that the loop needs to drive.
  TOmegaTimer* FrameTimer = nullptr;
  TOmegaScreen* MainScreen = nullptr;

  void CreateWindowNow();           // makes the window (headless: hidden/dummy)
  void UpdateFramePosition();       // Left/Top from the window's position
  // The window's title follows Caption (set at any time by the form).
  void SyncCaption();
  // The window was asked to close: FormCloseQuery, then CloseForm if granted.
  void QueryClose();

 private:
  SDL_Window* window_ = nullptr;
  bool closeRequested_ = false;
  std::string windowCaption_;
  // Keys pressed while the message box was open: their release belongs to
  // the box too, or the Escape that closed it would also act on the screen.
  bool releaseTakenByDialog_[256] = {};
};

class TApplication {
 public:
  ~TApplication();
  void InitApp();
  void AppTitle(const std::string& cp1251Title);
  // Creates the form; FormCreate runs inside (exceptions shown, not fatal).
  template <class F>
  F* CreateMainForm() {
    auto* f = new F();
    mainForm_.reset(f);
    RunCreate(f);
    return f;
  }
  // Shows the form (FormShow), then pumps events and idles the frame timer
  // until the form closes; then FormCloseQuery/FormDestroy.
  void RunMessageLoop();
  // One pass of the loop without waiting: pending events, then one tick when
  // the timer is enabled. Used by the headless harness.
  void ShowMainForm();
  void PumpEvents();
  void StepFrame();
  void Finish();                    // FormDestroy and release of the form
  TForm* MainForm() const { return mainForm_.get(); }
  std::string Title;
  bool Headless = false;            // no window shown, no waiting

  // An exception escaped a handler or a frame: message box, loop goes on.
  void HandleException(const std::exception& e);
  // Runs f, showing whatever it throws as HandleException does.
  void Guarded(const std::function<void()>& f);

 private:
  void RunCreate(TForm* f);
  std::unique_ptr<TForm> mainForm_;
  bool shown_ = false;
};
extern TApplication Application;

// Height of a title bar: Top lies this far above the client area, so that
// the menus' cursor formula lands the cursor's corner on the pointer.
inline constexpr int kTitleBarHeight = 26;
// In full screen the cursor's Y is read this far below the picture's point.
inline constexpr int kFullScreenCursorDrop = 12;

namespace TMouse {
// Windowed: client position on the desktop plus the picture position;
// full screen: the picture position, Y lowered by kFullScreenCursorDrop.
TPoint CursorPosition();            // desktop pixels
void SetLogicalPosition(int x, int y);  // tests and the event pump
TPoint LogicalPosition();           // in the 800 x 600 picture
}

// A modal message box inside the game window. The frames of the current
// screen keep running beneath it; OK, Enter or Escape closes it.
void ShowInfoDialog(const std::string& cp1251Text, const std::string& cp1251Caption);
// State of the box (for the loop's drawing and for tests).
bool InfoDialogOpen();
std::string InfoDialogText();
std::string InfoDialogCaption();
std::vector<std::string>& InfoDialogLog();   // every text shown, in order
void CloseInfoDialog();             // closes the box shown; the next queued one follows
void ClearInfoDialogs();            // drops every queued box (tests)
int InfoDialogCount();              // boxes shown or waiting
void DrawInfoDialog(TOmegaScreen* screen);
// Key and mouse input while a box is open; true when it was taken.
bool InfoDialogInput(const TInputEvent& e);
// Where the OK button of the open box lies in the picture (tests, drawing).
TRect InfoDialogOkButton();

// Called by TOmegaScreen::EndScene just before presenting (draws the box).
extern void (*BeforePresentHook)(TOmegaScreen* screen);
