// The program entry of the window for Windows: the settings header first, then the window,
// then its message loop.
#include "TWin32Program.h"

#include "ConfigFiles.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int in_show)
{
    TSettingsHeader header; // outlives the window
    TWin32Program program(header, ThisProgramConfigPlaces());
    program.Layer().ChooseStartPort();
    return program.Run(in_show);
}
