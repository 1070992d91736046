#include "app/unit_zq.h"
#include "engine/cp1251.h"

int ProgramMain() {
  Application.InitApp();
  Application.AppTitle(Rus("Кварундия"));
  Application.CreateMainForm<TForm1>();
  Application.RunMessageLoop();
  return 0;
}
