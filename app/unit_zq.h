// The main form TForm1 and the state of its unit: every screen's set-up,
// frame, tear-down and click handler is a method here; the state is read and
// written through Form1 and the unit variables below.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "engine/font.h"
#include "engine/forms.h"
#include "engine/gui.h"
#include "engine/http.h"
#include "engine/image_list.h"
#include "engine/omega_screen.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/timer.h"
#include "game/level_file.h"   // TLevelMap, TFishRec

class TMenuScreen;
class TGameMenuScreen;
class TMenuLight;
class TChooseLine;
class THelpButton;
class TCursor;
class TPlayer;
class TShareScreen;

struct THighScoreRow {
  std::string Rank, Name, Score;
};

struct TProfile {
  std::string Name;
  int Progress = 1;
};

// Screen numbers.
constexpr uint8_t ScreenInGameExit = 0, ScreenLogo = 1, ScreenMainMenu = 2, ScreenHelp = 3,
                  ScreenOptions = 4, ScreenHighScores = 5, ScreenClearConfirm = 6,
                  ScreenExitConfirm = 7, ScreenGamePlay = 9, ScreenGameOver = 10,
                  ScreenLevelIntro = 11, ScreenLevelComplete = 12, ScreenPause = 14,
                  ScreenEnterName = 16, ScreenProfiles = 17, ScreenAddProfile = 18,
                  ScreenDeleteConfirm = 19, ScreenStageSelect = 20, ScreenEndGame = 21,
                  ScreenShare = 22;

struct TConfigValues;

class TForm1 : public TForm {
 public:
  TForm1();
  ~TForm1() override;

  // Components, owned for the whole run.
  TOmegaScreen OmegaScreen1;
  TOmegaImageList OmegaImageList1;
  TOmegaImageList GameImageList;
  TOmegaImageList ShareList;
  TOmegaFont OmegaFont1;
  TOmegaFont OmegaFont3;
  TOmegaBitmapFont OmegaBitmapFont1;
  TOmegaGUI OmegaGUI1;
  TOmegaSprite OmegaSprite1;
  TOmegaTimer OmegaTimer1;
  TOmegaSound3D Sound3D;
  TIdHTTP IdHTTP1;

  // Form events.
  void FormCreate() override;
  void FormShow() override;
  void FormKeyDown(uint16_t& key) override;
  void FormKeyUp(uint16_t& key) override;
  void FormMouseDown(TMouseButton button, int x, int y) override;
  void FormCloseQuery(bool& canClose) override;
  void FormDestroy() override;
  void OmegaTimer1Timer(TOmegaTimer* sender);

  // Screen machine.
  void ShowScreen(uint8_t screen);
  void HideScreen(uint8_t screen);
  void ProcessFrame(uint8_t screen);

  // Settings and shared helpers.
  void SaveConfig();
  void ReadConfig();          // step 15 of FormCreate
  TConfigValues ConfigValues() const;   // the settings as they stand now
  void ApplySoundVolume();    // the volume formula, every effect
  void PlaySound(const std::string& name);
  void PlayMusic(const std::string& name);   // stop the playing module, play name
  void StopMusic();
  void ClearKeyStates();
  bool ConsumeKey(int key);   // tests and clears a release latch
  void CaretBlink();
  void BackspaceRule();
  void DrawGreyed(TOmegaButton* button, const std::string& image);
  void FrameBegin();          // clear + begin scene
  void FrameEnd();            // end scene
  void BeginMenuFrame();      // FrameBegin, the sub-menu background and corner logo
  void DrawBack(const std::string& image, int x, int y, int pattern = 0);
  void SweepMoveDraw();       // sweep, move, draw
  void DrawCursor();
  // Back to the previous screen: "back", from's tear-down, between (when
  // given), to's set-up. EscapeBack does it when Escape was released.
  void BackTo(uint8_t from, uint8_t to, void (*between)(TForm1&) = nullptr);
  bool EscapeBack(uint8_t from, uint8_t to, void (*between)(TForm1&) = nullptr);
  void FreeGui();             // kill focus, destroy GuiList
  void NewGuiPage();          // the screen's GUI list, into GuiList
  void CreateMenuLights();    // the two pulsing lights of the menus
  void RestMenuLights();
  TOmegaButton* AddButton(const std::string& image, int x, int y,
                          void (TForm1::*handler)(), TOmegaImageList* list = nullptr);
  // The screen's text box, with a fresh GUI font of the given size.
  TOmegaEdit* AddEditBox(const std::string& image, int x, int y, int fontSize,
                         const std::string& initialText);
  TMenuScreen* AddPanel(const std::string& image, const std::string& name, int alpha = 255,
                        double x = 143, double y = 130, int z = 20);

  // Logo, main menu, help, exit question.
  void SetUpLogo(); void LogoFrame(); void TearDownLogo();
  void SetUpMainMenu(); void MainMenuFrame(); void TearDownMainMenu();
  void SetUpHelp(); void HelpFrame(); void TearDownHelp();
  void SetUpExitConfirm(); void ExitConfirmFrame(); void TearDownExitConfirm();
  void BuildMainMenuGui(); void BuildHelpGui(); void BuildExitConfirmGui();
  void OnMainMenuStartClick(); void OnMainMenuOptionsClick(); void OnMainMenuHighScoresClick();
  void OnMainMenuHelpClick(); void OnMainMenuExitClick(); void OnMainMenuPressHereClick();
  void OnMainMenuVisitClick();
  void OnHelpBackClick(); void OnHelpNextClick(); void OnHelpPrevClick();
  void OnExitConfirmYesClick(); void OnExitConfirmNoClick();

  // Options.
  void SetUpOptions(); void OptionsFrame(); void TearDownOptions();
  void BuildOptionsGui();
  void OnOptionsApplyClick(); void OnOptionsCancelClick(); void OnOptionsFullScreenClick();
  void OnOptionsMusicClick(); void OnOptionsVolumeDownClick(); void OnOptionsVolumeUpClick();
  void OnEditClick();

  // High scores.
  void SetUpHighScores(); void HighScoresFrame(); void TearDownHighScores();
  void SetUpClearConfirm(); void ClearConfirmFrame(); void TearDownClearConfirm();
  void BuildHighScoresGui(); void BuildClearConfirmGui();
  void ResetHighScores();
  void DrawHighScores();
  bool InsertHighScore(const std::string& name, int score);
  void OnHighScoresBackClick(); void OnHighScoresClearClick(); void OnHighScoresViewOnlineClick();
  void OnClearConfirmYesClick(); void OnClearConfirmNoClick();

  // Profiles and name entry.
  void SetUpEnterName(); void EnterNameFrame(); void TearDownEnterName();
  void SetUpProfiles(); void ProfilesFrame(); void TearDownProfiles();
  void SetUpAddProfile(); void AddProfileFrame(); void TearDownAddProfile();
  void SetUpDeleteConfirm(); void DeleteConfirmFrame(); void TearDownDeleteConfirm();
  void BuildEnterNameGui(); void BuildProfilesGui(); void BuildAddProfileGui();
  void BuildDeleteConfirmGui();
  void DrawProfileList();
  void OnEnterNameOkClick();
  void OnProfilesAddClick(); void OnProfilesBackClick(); void OnProfilesDeleteClick();
  void OnProfilesDownClick(); void OnProfilesSelectClick(); void OnProfilesUpClick();
  void OnAddProfileAddClick();
  void OnDeleteConfirmYesClick(); void OnDeleteConfirmNoClick();

  // Stage select.
  void SetUpStageSelect(); void StageSelectFrame(); void TearDownStageSelect();
  void BuildStageSelectGui();
  void PrepareNewGame();
  void StartStage(int stage);
  void OnStageSelectBackClick();
  void OnStageSelectStage1Click(); void OnStageSelectStage2Click(); void OnStageSelectStage3Click();
  void OnStageSelectStage4Click(); void OnStageSelectStage5Click(); void OnStageSelectStage6Click();
  void OnStageSelectStage7Click(); void OnStageSelectStage8Click(); void OnStageSelectStage9Click();

  // Exit screen and links.
  void SetUpShareScreen(); void ShareScreenFrame();
  void OpenUrl(const std::string& url);

  // Game world: stars and HUD.
  void SpawnStars(int count, double x, double y);   // count + 1 stars at (x, y)
  void DrawHudNumbers();                            // level, score, lives over the panel

  // Game screens.
  void SetUpLevelIntro(); void LevelIntroFrame(); void TearDownLevelIntro();
  void SetUpGamePlay(); void GamePlayFrame(); void TearDownGamePlay();
  void SetUpPause(); void PauseFrame(); void TearDownPause();
  void SetUpInGameExit(); void InGameExitFrame(); void TearDownInGameExit();
  void BuildInGameExitGui();
  void OnInGameExitNoClick(); void OnInGameExitYesClick();
  void SetUpLevelComplete(); void LevelCompleteFrame(); void TearDownLevelComplete();
  void SetUpGameOver(); void GameOverFrame(); void TearDownGameOver();
  void SetUpEndGame(); void EndGameFrame(); void TearDownEndGame();
  void BuildGameOverGui();
  void ShowAnswerButtons(bool shown);   // the yes and no answers, both or neither
  void OnGameOverYesClick(); void OnGameOverNoClick();
  void LevelLoadFailed(const std::string& why);   // back to the stage select
  void SetUpScoreScreen(uint8_t screen);          // shared by screens 10 and 21
  void BeginGameFrame();                          // clear, begin scene, game list
  void FinishGameFrame();                         // end drawing, end scene
  void MoveCursorOnly();                          // the cursor and its bubbles
  void DrawGameBack(const std::string& image, int x, int y);
  void DropGameMenuPicture();                     // an overlay's panel dies and is freed

  // Form fields.
  int ProfileCount = 0;
  int CurrentProfile = 0;
  int ProfileCursor = 0;
  std::array<TProfile, 10> Profiles{};
  int CurrentProgress = 1;
  bool GamePackPending = true;
  bool GamePackFailed = false;   // "Data\data2.oil" could not be loaded this run
  TPlayer* Player = nullptr;
  TLevelMap LevelMap{};
  double LevelOriginX = 0, LevelOriginY = 0;
  int BonusTotal = 0, BonusCollected = 0;
  bool PlayerDying = false, LevelFinished = false, GameOver = false;
  bool FishBiteEnabled = false;

  TOmegaGUIList* GuiList = nullptr;
  std::array<TOmegaButton*, 10> Buttons{};
  TOmegaEdit* EditBox = nullptr;
  TOmegaScrollBar* VolumeBar = nullptr;
  bool EditActive = false;
  int HelpPage = 1;
  TMenuScreen* ScreenPicture = nullptr;
  TMenuScreen* ConfirmPicture = nullptr;
  TGameMenuScreen* GameMenuPicture = nullptr;
  std::array<TMenuLight*, 2> MenuLights{};
  TChooseLine* ChooseLine = nullptr;
  std::array<THelpButton*, 4> HelpButtons{};

  // Start-up and the settings file's damage.
  bool KeepDamagedConfig = false;  // the next save first keeps "Config.cfg.bad"
  // Set when the game cannot run: it ends once its message has been read.
  std::string StartFailure;
  bool StartHeld = false;          // FormShow waits for a start-up message to be closed
  void FinishShow();               // FormShow's steps once nothing holds the start
  void EndForStartFailure();       // the line on stderr, the status, the form closes
};

// Unit state. Every unit variable is one line of this list: its type, its
// name and its start value. The list gives the struct, the names the code
// uses and the lines of the digest, so a new variable is one more line.
using TKeyTable = uint8_t[256];
using THighScoreTable = std::array<THighScoreRow, 11>;   // rows 1..10; [0] unused
using TFishTable = std::array<TFishRec, 11>;
#define KV_UNIT_VARIABLES(X)                \
  X(uint8_t, CurrentScreen, 1)              \
  X(int, ScreenTicks, 0)                    \
  X(int, IntroTicks, 0)                     \
  X(int, CaretTicks, 0)                     \
  X(TKeyTable, KeyDown, {})                 \
  X(TKeyTable, KeyStates, {})               \
  X(bool, FullScreenWanted, false)          \
  X(bool, FullScreenApplied, false)         \
  X(bool, MusicOn, true)                    \
  X(int, SoundVolume, 6)                    \
  X(std::string, ExtraText, {})             \
  X(int, SavedVolume, 0)                    \
  X(bool, SavedMusicOn, false)              \
  X(bool, SavedFullScreen, false)           \
  X(std::string, SavedExtraText, {})        \
  X(THighScoreTable, HighScores, {})        \
  X(std::string, PlayerName, {})            \
  X(int, Level, 3)                          \
  X(int, Score, 0)                          \
  X(int, Lives, 0)                          \
  X(bool, Blinking, false)                  \
  X(int, FishCount, 0)                      \
  X(TFishTable, FishRecs, {})               \
  X(TCursor*, CursorSprite, nullptr)        \
  X(TShareScreen*, ShareScreen, nullptr)    \
  X(int, ExitStatus, 0)

struct TUnitState {
#define KV_UNIT_FIELD(type, name, start) type name = start;
  KV_UNIT_VARIABLES(KV_UNIT_FIELD)
#undef KV_UNIT_FIELD
};
extern TUnitState Unit;
#define KV_UNIT_NAME(type, name, start) inline type& name = Unit.name;
KV_UNIT_VARIABLES(KV_UNIT_NAME)
#undef KV_UNIT_NAME

// The form of the run; set by its constructor, not part of the unit's reset.
extern TForm1* Form1;

// Resets every unit variable to its start value (a new run, or a test).
void ResetUnitState();
// Every unit variable as "name=value", one a line, in the list's order:
// texts as UTF-8 with line breaks escaped, key tables as the codes that are
// set, pointers as "null" or "set".
std::string UnitStateDigest();

// What the GUI font can draw, so what a text box accepts: no Latin letters.
std::string GuiCharacterSet();
// The text without the '%' fill the settings file pads its values with.
std::string WithoutTrailingPercent(std::string s);
// Left edge at x less half the text's width (truncated); y is the top.
void TextOutCentred(TOmegaFont& font, const std::string& text, int centreX, int y);

// The program block.
int ProgramMain();

// "Config.cfg" apart from the form and the disk: its values, the reading
// over given start values, and the bytes a save writes.
struct TConfigValues {
  bool FullScreen = false, Music = true;
  int Volume = 6;
  std::string ExtraText, PlayerName;
  std::array<THighScoreRow, 11> HighScores{};  // rows 1..10
  int ProfileCount = 0, CurrentProfile = 0;
  std::array<TProfile, 10> Profiles{};
};
struct TConfigRead {
  TConfigValues values;
  std::string message;   // empty when the file was read without a fault
  bool damaged = false;  // a damaged line, a file cut short or too large
};
// A larger file is taken for damaged without being read.
inline constexpr size_t kConfigMaxBytes = size_t(1) << 20;
TConfigRead ParseConfig(const std::string& bytes, const TConfigValues& start);
std::string FormatConfig(const TConfigValues& values);

