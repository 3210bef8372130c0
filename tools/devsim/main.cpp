// devsim: the device on a pseudo-terminal, for trying the settings tool without a device.
// Prints the pseudo-terminal's path as its first line and serves until it is interrupted,
// terminated, or its standard input (a pipe or terminal) reaches its end.

#include "DeviceSimulator.h"

#include "IntegerText.h"
#include "uSettingsHeader.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

const char* const Usage =
    "usage: devsim [options]\n"
    "  --header FILE        start with the words of this 32-byte header file (default: zeros)\n"
    "  --eeprom FILE        \"W\" saves the words to this file\n"
    "  --link PATH          keep a symbolic link to the current pseudo-terminal\n"
    "  --silent             never answer\n"
    "  --answer-bytes N     answer only the first N bytes of the header\n"
    "  --extra-bytes N      append N bytes after the header\n"
    "  --delay MS           answer after MS milliseconds\n"
    "  --baud N             pace the line at N baud (10 bits a byte)\n"
    "  --ignore-writes      take \"S\" and its 32 bytes but keep the words (a write that does not take)\n"
    "  --hang-up-after N    hang up after N bytes of the first answer, then come back on a\n"
    "                       new pseudo-terminal (its path is printed as a new line)\n";

int32_t NumberArgument(const std::string& in_option, const char* in_text)
{
    const auto value = TryStrToInt(in_text ? in_text : "");
    if (!value || *value < 0) throw std::invalid_argument(in_option + " needs a number");
    return *value;
}

devsim::TOptions ParseOptions(int argc, char** argv)
{
    devsim::TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto takeValue = [&] {
            if (!value) throw std::invalid_argument(option + " needs a value");
            ++i;
            return std::string(value);
        };
        if (option == "--header") {
            TSettingsHeader header;
            header.LoadFromFile(takeValue());
            options.Words = devsim::WordsOf(header);
        } else if (option == "--eeprom") {
            options.EepromFile = takeValue();
        } else if (option == "--link") {
            options.LinkPath = takeValue();
        } else if (option == "--silent") {
            options.Behaviour.Silent = true;
        } else if (option == "--answer-bytes") {
            options.Behaviour.AnswerBytes = NumberArgument(option, takeValue().c_str());
        } else if (option == "--extra-bytes") {
            options.Behaviour.ExtraBytes = NumberArgument(option, takeValue().c_str());
        } else if (option == "--delay") {
            options.Behaviour.DelayMs = NumberArgument(option, takeValue().c_str());
        } else if (option == "--baud") {
            options.Behaviour.BaudRate = NumberArgument(option, takeValue().c_str());
        } else if (option == "--ignore-writes") {
            options.Behaviour.IgnoreWrites = true;
        } else if (option == "--hang-up-after") {
            options.Behaviour.HangUpAfter = NumberArgument(option, takeValue().c_str());
        } else {
            throw std::invalid_argument("unknown option " + option);
        }
    }
    return options;
}

volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void RequestStop(int) { g_stopRequested = 1; }

// End of input counts only for a pipe or a terminal: a background job's /dev/null would
// otherwise end the simulator at once.
bool WatchStandardInput()
{
    struct stat status {};
    return ::fstat(STDIN_FILENO, &status) == 0 && (S_ISFIFO(status.st_mode) || ::isatty(STDIN_FILENO));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << Usage;
        return 0;
    }
    // The stop signals are held back except while the simulator waits, so one that comes
    // between two waits ends the next wait instead of killing the process: it stops cleanly
    // and removes its link. The serving thread inherits the blocked mask and never sees them.
    sigset_t signals;
    sigemptyset(&signals);
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals, signal);
        ::sigaction(signal, &action, nullptr);
    }
    sigset_t waitMask;
    pthread_sigmask(SIG_BLOCK, &signals, &waitMask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigdelset(&waitMask, signal);

    try {
        devsim::TOptions options = ParseOptions(argc, argv);
        options.OnNewTerminal = [](const std::string& in_path) { std::cout << in_path << std::endl; };
        devsim::TDeviceSimulator simulator(std::move(options));
        std::cout << simulator.SlavePath() << std::endl;

        const bool watchInput = WatchStandardInput();
        while (!g_stopRequested) {
            pollfd entry{watchInput ? STDIN_FILENO : -1, POLLIN, 0};
            if (::ppoll(&entry, 1, nullptr, &waitMask) < 0) {
                if (errno == EINTR) continue;
                throw std::system_error(errno, std::generic_category(), "poll");
            }
            if (entry.revents) {
                char buffer[256];
                if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
            }
        }
        simulator.Stop();
    } catch (const std::invalid_argument& error) {
        std::cerr << "devsim: " << error.what() << "\n" << Usage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "devsim: " << error.what() << "\n";
        return 2;
    }
    return 0;
}
