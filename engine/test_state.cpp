/*
 * Puts the engine's process-wide logs, dry-run switches and random seed into a known state before
 * a test, and undoes part of that afterwards.
 */
#include "engine/test_state.h"

#include "engine/forms.h"
#include "engine/http.h"
#include "engine/image_list.h"
#include "engine/random.h"
#include "engine/shell.h"
#include "engine/sound.h"

void ResetEngineTestState(uint32_t seed) {
  RandSeed(seed);
  // The call above seeds the draws made from here on; this one governs a later Randomize().
  FixRandomize(seed);  // the form's start-up seeds from the clock otherwise
  SetShellDryRun(true);
  SetHttpDryRun(true);
  ClearHttpReplies();
  TMouse::SetLogicalPosition(0, 0);
  SoundLog().clear();
  InfoDialogLog().clear();
  ShellLog().clear();
  HttpLog().clear();
  MissedPictureLog().clear();
  ClearInfoDialogs();
}

void EndEngineTestState() {
  ClearInfoDialogs();
  UnfixRandomize();
  ClearHttpReplies();
  SetHttpDryRun(false);
}
