// The program entry of the window for Windows: the settings header first, then the window,
// then its message loop.
#include "TWin32Program.h"

#include "ConfigFiles.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int in_show)
{
    theSettingsHeader = new TSettingsHeader(); // lives until the process ends
    TWin32Program program(ThisProgramConfigPlaces());
    program.Layer().ChooseStartPort();
    return program.Run(in_show);
}
