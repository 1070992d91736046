// The exit screen (screen 22): a background, link buttons that open files,
// a countdown and the exit button, all described by "wdata\config.ini".
#pragma once
#include <string>

class TOmegaImageList;
class TOmegaFont;

inline const char* const kShareConfigFile = "wdata\\config.ini";

// One picture button of the exit screen (not the form library's button).
class TButton {
 public:
  // Stores the values and loads the hover, normal and disabled pictures, in
  // this order, into list. A picture that cannot be read is thrown, and no
  // button is made.
  TButton(TOmegaImageList& list, int hoverX, int hoverY, int hoverH, int hoverW, int normalX,
          int normalY, int normalH, int normalW, int disabledX, int disabledY, int disabledH,
          int disabledW, const std::string& hoverFile, const std::string& normalFile,
          const std::string& disabledFile, const std::string& target);
  TButton(const TButton&) = delete;
  TButton& operator=(const TButton&) = delete;

  bool Hovered = false;
  bool Enabled = false;
  TButton* Next = nullptr;
  int HoverX, HoverY, HoverH, HoverW;
  int NormalX, NormalY, NormalH, NormalW;
  int DisabledX, DisabledY, DisabledH, DisabledW;
  std::string Target;
  std::string HoverFile, NormalFile, DisabledFile;
  int HoverImage = -1, NormalImage = -1, DisabledImage = -1;

  bool IsExit() const;
  // The mouse in the 800 x 600 picture; the hit area is the normal
  // rectangle, its right and bottom edges included.
  void UpdateHover(int x, int y);
  void Draw();
  void Click();

 private:
  TOmegaImageList& list_;
};

class TShareScreen {
 public:
  // The empty, valid screen; its pictures go into list, its number is
  // written with font.
  TShareScreen(TOmegaImageList& list, TOmegaFont& font);
  ~TShareScreen();
  TShareScreen(const TShareScreen&) = delete;
  TShareScreen& operator=(const TShareScreen&) = delete;

  bool Valid = true;
  int ButtonCount = 0;
  TButton* Buttons = nullptr;   // the first button; each Next leads on
  std::string BackgroundFile;
  int BackgroundImage = -1;
  int Countdown = 0;
  bool CustomFontSize = false;
  int FontSize = 0;
  int CountX = 0, CountY = 0;
  int ColorR = 0, ColorG = 0, ColorB = 0;

  // Reads the description, loads the pictures and prepares the font. A
  // picture that exists but cannot be read leaves the screen invalid and
  // is thrown on to the caller, who reports it.
  void LoadConfig(const std::string& path = kShareConfigFile);
  TButton* AddButton(int hoverX, int hoverY, int hoverH, int hoverW, int normalX, int normalY,
                     int normalH, int normalW, int disabledX, int disabledY, int disabledH,
                     int disabledW, const std::string& hoverFile, const std::string& normalFile,
                     const std::string& disabledFile, const std::string& target);
  void UpdateHover();           // every button, from the engine's mouse position
  void Draw();                  // background, buttons, countdown
  void DrawCountdown();
  void Click();                 // every hovered button, in list order

 private:
  void PrepareFont();
  TOmegaImageList& list_;
  TOmegaFont& font_;
};

// Loads one picture file as a new last item of list, the whole picture being
// tile 0; returns its index. Throws when the file cannot be read.
int LoadSharePicture(TOmegaImageList& list, const std::string& file);
