/*
 * Maps each screen number to the three TForm1 methods that set it up, run one frame and tear it
 * down. ShowScreen, ProcessFrame and HideScreen mask the number to its low 7 bits, look up the
 * entry and call the matching method on the form. A new screen therefore needs an entry here
 * before those calls do anything for it.
 */
#include "app/screen_table.h"

namespace {
std::array<TScreenOps, 128> BuildTable() {
  using F = TForm1;
  // Unassigned entries keep three null pointers, which the callers test before calling.
  std::array<TScreenOps, 128> t{};
  t[ScreenLogo] = {&F::SetUpLogo, &F::LogoFrame, &F::TearDownLogo};
  t[ScreenMainMenu] = {&F::SetUpMainMenu, &F::MainMenuFrame, &F::TearDownMainMenu};
  t[ScreenHelp] = {&F::SetUpHelp, &F::HelpFrame, &F::TearDownHelp};
  t[ScreenOptions] = {&F::SetUpOptions, &F::OptionsFrame, &F::TearDownOptions};
  t[ScreenHighScores] = {&F::SetUpHighScores, &F::HighScoresFrame, &F::TearDownHighScores};
  t[ScreenClearConfirm] = {&F::SetUpClearConfirm, &F::ClearConfirmFrame, &F::TearDownClearConfirm};
  t[ScreenExitConfirm] = {&F::SetUpExitConfirm, &F::ExitConfirmFrame, &F::TearDownExitConfirm};
  t[ScreenEnterName] = {&F::SetUpEnterName, &F::EnterNameFrame, &F::TearDownEnterName};
  t[ScreenProfiles] = {&F::SetUpProfiles, &F::ProfilesFrame, &F::TearDownProfiles};
  t[ScreenAddProfile] = {&F::SetUpAddProfile, &F::AddProfileFrame, &F::TearDownAddProfile};
  t[ScreenDeleteConfirm] = {&F::SetUpDeleteConfirm, &F::DeleteConfirmFrame, &F::TearDownDeleteConfirm};
  t[ScreenStageSelect] = {&F::SetUpStageSelect, &F::StageSelectFrame, &F::TearDownStageSelect};
  // Game screens: play stays set up under the overlays 0, 14, 12, 10, 21.
  t[ScreenInGameExit] = {&F::SetUpInGameExit, &F::InGameExitFrame, &F::TearDownInGameExit};
  t[ScreenGamePlay] = {&F::SetUpGamePlay, &F::GamePlayFrame, &F::TearDownGamePlay};
  t[ScreenGameOver] = {&F::SetUpGameOver, &F::GameOverFrame, &F::TearDownGameOver};
  t[ScreenLevelIntro] = {&F::SetUpLevelIntro, &F::LevelIntroFrame, &F::TearDownLevelIntro};
  t[ScreenLevelComplete] = {&F::SetUpLevelComplete, &F::LevelCompleteFrame,
                            &F::TearDownLevelComplete};
  t[ScreenPause] = {&F::SetUpPause, &F::PauseFrame, &F::TearDownPause};
  t[ScreenEndGame] = {&F::SetUpEndGame, &F::EndGameFrame, &F::TearDownEndGame};
  // The null tear-down matches HideScreen, which returns early for this screen.
  t[ScreenShare] = {&F::SetUpShareScreen, &F::ShareScreenFrame, nullptr};
  return t;
}
}  // namespace

const std::array<TScreenOps, 128>& ScreenTable() {
  // Built once, on the first call, and shared read-only from then on, so returning a reference is
  // valid for the rest of the run.
  static const std::array<TScreenOps, 128> table = BuildTable();
  return table;
}
