#include "app/unit_zq.h"
#include "engine/cp1251.h"

int ProgramMain() {
  Application.InitApp();
  Application.AppTitle(Rus("Кварундия"));
  Application.CreateMainForm<TForm1>();
  // Without a window nobody can read a start-up message: end at once.
  if (Application.Headless && Form1 && !Form1->StartFailure.empty()) Form1->EndForStartFailure();
  Application.RunMessageLoop();
  return ExitStatus;
}
