// The window's start under Wine, beside the minimal window (bench/win32/run.sh): the program
// put together as SettingsTool.exe's entry does it (settings header, the layer's set-up with
// its INI files, the native window), shown and painted with "Bereit." in its status line,
// then closed. Prints the microseconds from entry to the end of that first paint.
#include "TWin32Program.h"

#include "ConfigFiles.h"
#include "presenter/Texts.h"

#include <chrono>
#include <cstdio>

int main()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    TSettingsHeader header;
    TWin32Program program(header, ThisProgramConfigPlaces());
    program.Layer().ChooseStartPort();
    ::ShowWindow(program.Window().Handle(), SW_SHOWNORMAL);
    ::UpdateWindow(program.Window().Handle());
    const Clock::time_point painted = Clock::now();
    if (program.Layer().Models().sbStatusBar.Text() != program.Layer().Texts().Text(TText::StatusReady)) {
        std::fprintf(stderr, "the window is not ready: %s\n", program.Layer().Models().sbStatusBar.Text().c_str());
        return 1;
    }
    ::PostMessageW(program.Window().Handle(), WM_CLOSE, 0, 0);
    program.Run(SW_SHOWNORMAL);
    const Clock::time_point end = Clock::now();
    std::printf("first paint %lld us, closed %lld us\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(painted - start).count()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(end - start).count()));
    return 0;
}
