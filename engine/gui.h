// GUI of the menus: lists of picture buttons, text boxes and a scroll bar,
// drawn in creation order, fed with the window's mouse and typed text.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "forms.h"
#include "image_list.h"
#include "types.h"

class TOmegaScreen;
class TOmegaGUI;
class TOmegaGUIList;
struct SDL_Texture;
struct SDL_Surface;

// Texture font of the GUI: a fixed character set rendered from a system face.
class TOmegaBitmapFont {
 public:
  TOmegaBitmapFont();
  ~TOmegaBitmapFont();
  TOmegaScreen* Screen = nullptr;
  int Red = 255, Green = 255, Blue = 255, Alpha = 255;
  int LineSpace = 10, Spacing = 0;
  float Scale = 1.0f;
  // chars: CP1251 character set; flags 0 = regular weight.
  void CreateFromFont(const std::string& face, const std::string& chars, int size, int flags);
  bool HasChar(unsigned char c) const;
  const std::string& Chars() const { return chars_; }
  int TextWidth(const std::string& cp1251) const;
  int TextHeight() const;
  void TextOut(const std::string& cp1251, int x, int y, TRGBA color);
  TRGBA Color() const { return RGBA(Red, Green, Blue, Alpha); }
  // The font regenerated last; the GUI falls back to it when it has none.
  static TOmegaBitmapFont* Current();

 private:
  struct Glyph { int x = 0, w = 0; bool present = false; };
  void Release();
  SDL_Texture* AtlasTexture();
  TOmegaScreen* TargetScreen() const;
  std::string chars_;
  bool inSet_[256] = {};
  Glyph glyphs_[256];
  int height_ = 0;
  SDL_Surface* atlas_ = nullptr;     // white glyphs in one row
  SDL_Texture* texture_ = nullptr;   // made from atlas_ on the first draw
  uint64_t textureSerial_ = 0;
};

class TOmegaGUIComponent {
 public:
  explicit TOmegaGUIComponent(TOmegaGUIList* list);
  virtual ~TOmegaGUIComponent();
  static constexpr int StateCount = 4;  // 0 normal, 1 hover, 2 pressed, 3 thumb
  void SetImage(int state, TImageListItem* image);
  void SetPatternIndex(int state, int pattern);
  void SetLeft(int v) { Left = v; }
  void SetTop(int v) { Top = v; }
  void SetWidth(int v) { Width = v; }
  void SetHeight(int v) { Height = v; }
  void BringToFront();
  virtual void Click();       // calls OnClick
  virtual void Draw();
  bool Contains(int x, int y) const;  // edges included
  // Visible and enabled, and so is its list: only then it takes the mouse.
  bool Reacts() const;
  int State() const { return state_; }

  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true, Enabled = true;
  TImageListItem* Images[StateCount] = {};
  int Patterns[StateCount] = {};
  std::function<void(TOmegaGUIComponent*)> OnClick;
  std::string Name;
  TOmegaGUIList* List() const { return list_; }

 protected:
  friend class TOmegaGUI;
  void DrawState(int state);
  virtual void OnText(const std::string& /*cp1251*/) {}
  virtual void OnMouseDownAt(int /*x*/, int /*y*/) {}
  virtual void OnKey(int /*key*/) {}
  // A scroll bar reports its click on the press, not on the release.
  virtual bool ClickOnPress() const { return false; }
  TOmegaGUI* Gui() const;
  TOmegaBitmapFont* GuiFont() const;
  TOmegaGUIList* list_;
  int state_ = 0;
};

class TOmegaButton : public TOmegaGUIComponent {
 public:
  explicit TOmegaButton(TOmegaGUIList* list);
  std::string Caption;
  TRGBA CaptionColor = OpaqueBlack;
  void Draw() override;
};

class TOmegaEdit : public TOmegaGUIComponent {
 public:
  explicit TOmegaEdit(TOmegaGUIList* list);
  ~TOmegaEdit() override;
  std::string Text;            // CP1251
  int MaxLength = 0;           // 0 = no limit
  int CaretPos = 0;            // characters before the caret
  std::string CaretString = "_";
  int TextMargin = 0;
  TRGBA TextColor = OpaqueWhite;  // taken from the bitmap font at creation
  int TextLength() const { return int(Text.size()); }
  void KillFocus();
  bool Focused() const;
  void Click() override;       // also takes the focus
  void Draw() override;

 protected:
  void OnText(const std::string& cp1251) override;
  void OnKey(int key) override;
};

enum class TBarKind { Horizontal, Vertical };

class TOmegaScrollBar : public TOmegaGUIComponent {
 public:
  explicit TOmegaScrollBar(TOmegaGUIList* list);
  TBarKind Kind = TBarKind::Horizontal;
  int Min = 0, Max = 10, Position = 0;
  int ThumbWidth() const;
  void Draw() override;

 protected:
  void OnMouseDownAt(int x, int y) override;
  bool ClickOnPress() const override { return true; }
};

// TOmegaBar.Create with the scroll bar class.
namespace TOmegaBar {
inline TOmegaScrollBar* Create(TOmegaGUIList* list) { return new TOmegaScrollBar(list); }
}

class TOmegaGUIList {
 public:
  explicit TOmegaGUIList(TOmegaGUI* gui);
  virtual ~TOmegaGUIList();    // destroys its components, detaches from the GUI
  std::string Name;
  bool Visible = true, Enabled = true;
  TOmegaGUI* GUI() const { return gui_; }
  const std::vector<TOmegaGUIComponent*>& Components() const { return components_; }

 private:
  friend class TOmegaGUIComponent;
  friend class TOmegaGUI;
  TOmegaGUI* gui_;
  std::vector<TOmegaGUIComponent*> components_;  // owning, creation order
};

class TOmegaGUI : public TInputSink {
 public:
  TOmegaGUI();
  ~TOmegaGUI() override;
  TOmegaScreen* Screen = nullptr;
  TOmegaBitmapFont* Font = nullptr;
  void Activate(TForm* form);   // attach the window's input
  void Deactivate();
  void Draw();
  void OnInput(const TInputEvent& e) override;
  // The bitmap font in use: Font, else the one regenerated last.
  TOmegaBitmapFont* CurrentFont() const;
  TOmegaScreen* CurrentScreen() const;
  // Lists may be destroyed at once, even from inside their own click
  // handlers: the GUI touches nothing after a handler returns.

  TOmegaEdit* FocusedEdit() const { return focus_; }
  void SetFocus(TOmegaEdit* e) { focus_ = e; }
  const std::vector<TOmegaGUIList*>& Lists() const { return lists_; }

 private:
  friend class TOmegaGUIList;
  friend class TOmegaGUIComponent;
  friend class TOmegaEdit;
  void Detach(TOmegaGUIList* l);
  void Forget(TOmegaGUIComponent* c);
  // The topmost component under the point that takes the mouse.
  TOmegaGUIComponent* HitTest(int x, int y) const;
  void UpdateStates();
  TForm* form_ = nullptr;
  std::vector<TOmegaGUIList*> lists_;
  TOmegaEdit* focus_ = nullptr;
  TOmegaGUIComponent* pressed_ = nullptr;
  int mouseX_ = -1, mouseY_ = -1;
  bool leftDown_ = false;
};
