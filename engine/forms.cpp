#include "engine/forms.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/cp1251.h"
#include "engine/keymap.h"
#include "engine/omega_screen.h"
#include "engine/timer.h"
#include "engine/win_path.h"

TApplication Application;

namespace {
TPoint g_mouse{0, 0};

// UTF-8 text as its characters, each as CP1251 (one Text event each).
std::vector<std::string> TypedCharacters(const char* utf8) {
  std::vector<std::string> out;
  for (std::string_view ch : SplitUtf8(utf8)) {
    std::string c = Utf8ToCp1251(ch);
    if (!c.empty()) out.push_back(c);
  }
  return out;
}

TMouseButton ButtonOf(uint8_t b) {
  if (b == SDL_BUTTON_RIGHT) return TMouseButton::Right;
  if (b == SDL_BUTTON_MIDDLE) return TMouseButton::Middle;
  return TMouseButton::Left;
}

// Mouse events arrive already scaled to the picture while the renderer has
// its logical size; raw window positions are mapped by the screen.
TPoint ToPicture(TForm* f, int wx, int wy) {
  TOmegaScreen* screen = f ? f->MainScreen : nullptr;
  if (!screen) return TPoint{wx, wy};
  int lw = 0, lh = 0;
  if (screen->Renderer()) SDL_RenderGetLogicalSize(screen->Renderer(), &lw, &lh);
  if (lw > 0 && lh > 0)
    return TPoint{std::clamp(wx, 0, screen->Width - 1), std::clamp(wy, 0, screen->Height - 1)};
  return screen->WindowToLogical(wx, wy);
}
}  // namespace

// ---- TForm ----

TForm::TForm() = default;

TForm::~TForm() {
  if (window_) SDL_DestroyWindow(window_);
}

void TForm::CloseForm() { closeRequested_ = true; }

void TForm::QueryClose() {
  // Closing the last window brings a close and a quit event: ask once.
  if (closeRequested_) return;
  bool canClose = true;
  Application.Guarded([&] { FormCloseQuery(canClose); });
  if (canClose) CloseForm();
}

void TForm::Dispatch(const TInputEvent& e) {
  if (e.kind == TInputEvent::Quit) {
    QueryClose();
    return;
  }
  // The message box is modal: it takes the input, but a key released meanwhile
  // still reaches the form so that no key stays held.
  const bool keyEvent = (e.kind == TInputEvent::KeyDown || e.kind == TInputEvent::KeyUp) &&
                        e.key >= 0 && e.key < 256;
  if (InfoDialogOpen()) {
    if (keyEvent && e.kind == TInputEvent::KeyDown) releaseTakenByDialog_[e.key] = true;
    InfoDialogInput(e);
    if (e.kind == TInputEvent::KeyUp && !(keyEvent && releaseTakenByDialog_[e.key])) {
      uint16_t key = uint16_t(e.key);
      Application.Guarded([&] { FormKeyUp(key); });
    }
    if (keyEvent && e.kind == TInputEvent::KeyUp) releaseTakenByDialog_[e.key] = false;
    return;
  }
  if (keyEvent && e.kind == TInputEvent::KeyUp && releaseTakenByDialog_[e.key]) {
    releaseTakenByDialog_[e.key] = false;
    return;
  }
  if (keyEvent && e.kind == TInputEvent::KeyDown) releaseTakenByDialog_[e.key] = false;
  std::vector<TInputSink*> sinks = Sinks;
  for (TInputSink* s : sinks) {
    // A sink may detach itself, or another one, while handling the event.
    if (std::find(Sinks.begin(), Sinks.end(), s) == Sinks.end()) continue;
    Application.Guarded([&] { s->OnInput(e); });
  }
  uint16_t key = uint16_t(e.key);
  switch (e.kind) {
    case TInputEvent::KeyDown: Application.Guarded([&] { FormKeyDown(key); }); break;
    case TInputEvent::KeyUp: Application.Guarded([&] { FormKeyUp(key); }); break;
    case TInputEvent::MouseDown:
      Application.Guarded([&] { FormMouseDown(e.button, e.x, e.y); });
      break;
    default: break;
  }
}

void TForm::CreateWindowNow() {
  if (window_) return;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) Application.InitApp();
  windowCaption_ = Caption;
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(Cp1251ToUtf8(Caption).c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, ClientWidth, ClientHeight, flags);
  if (!window_) {
    std::fprintf(stderr, "window: %s\n", SDL_GetError());
    return;
  }
  // The picture scales with the window, but never below its own size.
  SDL_SetWindowMinimumSize(window_, ClientWidth, ClientHeight);
  // A missing icon leaves the desktop's default one.
  if (!IconFile.empty() && FileExists(IconFile)) {
    if (SDL_Surface* icon = IMG_Load(MapPath(IconFile).c_str())) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
  }
  UpdateFramePosition();
}

void TForm::UpdateFramePosition() {
  if (!window_) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  Left = x;
  Top = y - kTitleBarHeight;
}

void TForm::SyncCaption() {
  if (!window_ || Caption == windowCaption_) return;
  windowCaption_ = Caption;
  SDL_SetWindowTitle(window_, Cp1251ToUtf8(Caption).c_str());
}

// ---- TApplication ----

// A form still alive at exit is left to the system: its engine parts may
// need statics of other files that are already gone by now.
TApplication::~TApplication() { (void)mainForm_.release(); }

void TApplication::InitApp() {
  if (const char* h = std::getenv("KV_HEADLESS"); h && *h && *h != '0') Headless = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "video: %s\n", SDL_GetError());
    if (!std::getenv("SDL_VIDEODRIVER")) {
      // No display: run on the dummy driver rather than not at all.
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        std::fprintf(stderr, "video: %s\n", SDL_GetError());
    }
  }
  // Without a sound card this fails; the sound component then runs silent.
  if (!SDL_WasInit(SDL_INIT_AUDIO)) SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TApplication::AppTitle(const std::string& cp1251Title) { Title = cp1251Title; }

void TApplication::Guarded(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    HandleException(e);
  } catch (...) {
    HandleException(std::runtime_error("Unknown error"));
  }
}

void TApplication::HandleException(const std::exception& e) {
  std::fprintf(stderr, "error: %s\n", Cp1251ToUtf8(e.what()).c_str());
  ShowInfoDialog(e.what(), "Error");
}

void TApplication::RunCreate(TForm* f) {
  shown_ = false;
  f->CreateWindowNow();
  Guarded([&] { f->FormCreate(); });
  f->SyncCaption();
}

void TApplication::ShowMainForm() {
  TForm* f = mainForm_.get();
  if (!f || shown_) return;
  shown_ = true;
  f->CreateWindowNow();
  f->SyncCaption();
  if (f->WindowHandle() && !Headless) {
    SDL_ShowWindow(f->WindowHandle());
    SDL_RaiseWindow(f->WindowHandle());
  }
  f->UpdateFramePosition();
  Guarded([&] { f->FormShow(); });
}

void TApplication::PumpEvents() {
  TForm* f = mainForm_.get();
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (!f) continue;
    TInputEvent e{};
    switch (ev.type) {
      case SDL_QUIT:
        e.kind = TInputEvent::Quit;
        f->Dispatch(e);
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
          e.kind = TInputEvent::Quit;
          f->Dispatch(e);
        } else if (ev.window.event == SDL_WINDOWEVENT_MOVED ||
                   ev.window.event == SDL_WINDOWEVENT_SHOWN) {
          f->UpdateFramePosition();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // The physical key, never the layout's symbol (Cyrillic under a Russian layout).
        e.key = ScancodeToVirtualKey(ev.key.keysym.scancode);
        if (e.key == 0) break;
        e.kind = ev.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
        f->Dispatch(e);
        break;
      case SDL_TEXTINPUT:
        for (const std::string& c : TypedCharacters(ev.text.text)) {
          TInputEvent t{};
          t.kind = TInputEvent::Text;
          t.text = c;
          f->Dispatch(t);
        }
        break;
      case SDL_MOUSEMOTION: {
        TPoint p = ToPicture(f, ev.motion.x, ev.motion.y);
        TMouse::SetLogicalPosition(p.X, p.Y);
        e.kind = TInputEvent::MouseMove;
        e.x = p.X;
        e.y = p.Y;
        f->Dispatch(e);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        TPoint p = ToPicture(f, ev.button.x, ev.button.y);
        TMouse::SetLogicalPosition(p.X, p.Y);
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::MouseDown : TInputEvent::MouseUp;
        e.x = p.X;
        e.y = p.Y;
        e.button = ButtonOf(ev.button.button);
        e.clicks = ev.button.clicks;
        f->Dispatch(e);
        break;
      }
      default: break;
    }
  }
  if (f) f->SyncCaption();
}

void TApplication::StepFrame() {
  TForm* f = mainForm_.get();
  if (!f) return;
  PumpEvents();
  if (f->CloseRequested()) return;
  if (f->FrameTimer && f->FrameTimer->Enabled) Guarded([&] { f->FrameTimer->TickNow(); });
}

void TApplication::RunMessageLoop() {
  ShowMainForm();
  TForm* f = mainForm_.get();
  while (f && !f->CloseRequested()) {
    PumpEvents();
    if (f->CloseRequested()) break;
    if (f->FrameTimer && f->FrameTimer->Enabled)
      Guarded([&] { f->FrameTimer->Idle(); });
    else
      SDL_WaitEventTimeout(nullptr, 10);
  }
  Finish();
}

void TApplication::Finish() {
  TForm* f = mainForm_.get();
  if (!f) return;
  Guarded([&] { f->FormDestroy(); });
  mainForm_.reset();
  shown_ = false;
  // Boxes raised by the form go with it; none may swallow a later form's input.
  ClearInfoDialogs();
}

// ---- TMouse ----

namespace TMouse {
void SetLogicalPosition(int x, int y) { g_mouse = TPoint{x, y}; }

TPoint LogicalPosition() { return g_mouse; }

TPoint CursorPosition() {
  TForm* f = Application.MainForm();
  if (f && f->MainScreen && f->MainScreen->FullScreen)
    return TPoint{g_mouse.X, g_mouse.Y + kFullScreenCursorDrop};
  if (!f) return g_mouse;
  return TPoint{f->Left + g_mouse.X, f->Top + kTitleBarHeight + g_mouse.Y};
}
}  // namespace TMouse
