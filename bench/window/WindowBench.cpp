// The program's start up to "Bereit." with its window shown, beside a bare Qt window
// started the same way; and the full cascade of one field edit.
//
// A start is measured from spawning a fresh process to the moment it reports its window
// exposed; the process then ends without tearing down, the same for both. Without a
// display the windows go to Qt's offscreen platform.

#include "QtMainWindow.h"
#include "controls/TSpinEdit.h"
#include "controls/TStatusBar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* ChildOption = "--start-window";

// Child side: show the window, wait until it is exposed, tell the parent, end at once.
int RunChild(int argc, char* argv[], const std::string& in_kind, int in_reportFd)
{
    const bool program = in_kind == "program";
    TSettingsHeader header;
    QApplication application(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (program) {
        window = std::make_unique<TQtMainWindow>(header);
    } else {
        window = std::make_unique<QMainWindow>();
        window->resize(754, 404);
        // A window with one line of text pays for the font set-up as every window with
        // text does; it shows how much of the difference that is.
        if (in_kind == "text") window->setCentralWidget(new QLabel(QStringLiteral("Bereit."), window.get()));
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) std::_Exit(2);
    if (program && static_cast<TQtMainWindow*>(window.get())->sbStatusBar->SimpleText() != QStringLiteral("Bereit."))
        std::_Exit(3);
    const char ready = 'R';
    if (::write(in_reportFd, &ready, 1) != 1) std::_Exit(4);
    std::_Exit(0);
}

void StartWindow(benchmark::State& state, const char* in_kind)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (auto _ : state) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const std::string fdText = std::to_string(pipeFds[1]);
        char* const arguments[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(ChildOption),
                                   const_cast<char*>(in_kind), const_cast<char*>(fdText.c_str()), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environ) != 0) {
            state.SkipWithError("spawn");
            return;
        }
        ::close(pipeFds[1]);
        char ready = 0;
        const bool reported = ::read(pipeFds[0], &ready, 1) == 1;
        const auto end = std::chrono::steady_clock::now();
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the window did not come up");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BareWindowStart(benchmark::State& state) { StartWindow(state, "bare"); }
void TextWindowStart(benchmark::State& state) { StartWindow(state, "text"); }
void ProgramStartToReady(benchmark::State& state) { StartWindow(state, "program"); }

// One user edit of the gain field: the handler writes the word, the view is rebuilt (table
// of sixteen rows and every control), and the nested change it causes settles.
void FieldEditCascade(benchmark::State& state)
{
    TSettingsHeader header;
    TQtMainWindow window(header);
    window.show();
    uint16_t value = 200;
    for (auto _ : state) {
        value = value == 200 ? 300 : 200;
        window.seGain->Model().TextEdited(std::to_string(value));
    }
    if (header.getHeaderWord(4) != value) state.SkipWithError("the edit did not reach the header");
}

BENCHMARK(BareWindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(TextWindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ProgramStartToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FieldEditCascade)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], ChildOption) == 0) return RunChild(argc, argv, argv[2], std::atoi(argv[3]));

    // The in-process benchmark needs an application of its own.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
