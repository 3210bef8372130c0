// Soak: read/write cycles through the real window against the device simulator. Reports
// the open descriptors and the resident memory after a warm-up and at the end, and fails
// when either grew.

#include "DeviceSimulator.h"
#include "TScriptedDialogs.h"
#include "controls/TStatusBar.h"
#include "QtMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>

namespace {

int OpenDescriptors()
{
    int count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(folder))
            if (entry->d_name[0] != '.') ++count;
        ::closedir(folder);
    }
    return count - 1; // the one opendir holds
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int warmUp = cycles / 10;
    TSettingsHeader header;
    QApplication application(argc, argv);

    devsim::TOptions options;
    options.Words = {1, 1500, 20, 800, 300, 9999, 0, 12, 100, 200, 300, 0xABCD, 0, 0, 0, 0xFFFF};
    devsim::TDeviceSimulator simulator(options);
    TScriptedDialogs dialogs;
    TQtMainWindow window(header, &dialogs, QDir::tempPath());
    window.Layer().Device().Port().SetPort(simulator.SlavePath());
    window.show();

    int failures = 0;
    int descriptorsAfterWarmUp = 0;
    long residentAfterWarmUp = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        window.Button(TCommand::ReadHeader)->click();
        failures += window.sbStatusBar->SimpleText() != QStringLiteral("Daten ausgelesen.");
        window.Button(TCommand::WriteHeader)->click();
        failures += window.sbStatusBar->SimpleText() != QStringLiteral("Daten geschrieben!");
        simulator.ClearReceived(); // its log of received bytes would grow and count as ours
        QCoreApplication::processEvents();
        if (cycle == warmUp) {
            descriptorsAfterWarmUp = OpenDescriptors();
            residentAfterWarmUp = ResidentKiB();
        }
    }
    const int descriptors = OpenDescriptors();
    const long resident = ResidentKiB();
    std::printf("%d read/write cycles, %d failed commands\n", cycles, failures);
    std::printf("descriptors after %d cycles: %d, after %d: %d\n", warmUp, descriptorsAfterWarmUp, cycles, descriptors);
    std::printf("resident memory after %d cycles: %ld KiB, after %d: %ld KiB (%+ld KiB)\n", warmUp,
                residentAfterWarmUp, cycles, resident, resident - residentAfterWarmUp);
    // A few hundred KiB of allocator noise is no leak; a leak per cycle would be far more.
    const bool grew = descriptors > descriptorsAfterWarmUp || resident - residentAfterWarmUp > 1024;
    return failures == 0 && !grew ? 0 : 1;
}
