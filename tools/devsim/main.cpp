// devsim: the device on a pseudo-terminal, for trying the settings tool without a device.
// Prints the pseudo-terminal's path as its first line and serves until it is interrupted,
// terminated, or its standard input (a pipe or terminal) reaches its end. A person or a test
// switches it off and on with the lines "off" and "on" on standard input, or with SIGUSR1 and
// SIGUSR2.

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
    "  --answers N          answer only the first N requests, then none\n"
    "  --store-does-not-stick  take \"W\" but keep the old words in the EEPROM\n"
    "  --cycle-after-store MS  switch off MS milliseconds after each \"W\", then on again\n"
    "  --off-for MS         how long that cycle keeps it off (default 1000)\n"
    "  --hang-up-after N    hang up after N bytes of the first answer, then come back on a\n"
    "                       new pseudo-terminal (its path is printed as a new line)\n"
    "Switched off (a line \"off\" on standard input, or SIGUSR1) it hears and answers nothing;\n"
    "switched on (\"on\", or SIGUSR2) it holds its EEPROM's words again: the words it started\n"
    "with, then those each \"W\" stored.\n";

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
        } else if (option == "--answers") {
            options.Behaviour.AnswerLimit = NumberArgument(option, takeValue().c_str());
        } else if (option == "--store-does-not-stick") {
            options.Behaviour.StoreDoesNotStick = true;
        } else if (option == "--cycle-after-store") {
            options.Behaviour.CycleAfterStoreMs = NumberArgument(option, takeValue().c_str());
        } else if (option == "--off-for") {
            options.Behaviour.CycleOffMs = NumberArgument(option, takeValue().c_str());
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

// The last power switch a signal asked for: 0 none, SIGUSR1 off, SIGUSR2 on.
volatile std::sig_atomic_t g_powerRequest = 0;

extern "C" void RequestPower(int in_signal) { g_powerRequest = in_signal; }

// Takes each complete line of standard input: "off" and "on" switch the unit.
void TakeInputLines(std::string& ref_pending, devsim::TDeviceSimulator& ref_simulator)
{
    for (std::size_t end; (end = ref_pending.find('\n')) != std::string::npos; ref_pending.erase(0, end + 1)) {
        std::string line = ref_pending.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "off") ref_simulator.PowerOff();
        else if (line == "on") ref_simulator.PowerOn();
        else if (!line.empty()) std::cerr << "devsim: \"" << line << "\" is neither \"off\" nor \"on\"\n";
    }
}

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
    action.sa_handler = RequestPower;
    for (const int signal : {SIGUSR1, SIGUSR2}) {
        sigaddset(&signals, signal);
        ::sigaction(signal, &action, nullptr);
    }
    sigset_t waitMask;
    pthread_sigmask(SIG_BLOCK, &signals, &waitMask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2}) sigdelset(&waitMask, signal);

    try {
        devsim::TOptions options = ParseOptions(argc, argv);
        options.OnNewTerminal = [](const std::string& in_path) { std::cout << in_path << std::endl; };
        devsim::TDeviceSimulator simulator(std::move(options));
        std::cout << simulator.SlavePath() << std::endl;

        const bool watchInput = WatchStandardInput();
        std::string pending;
        while (!g_stopRequested) {
            pollfd entry{watchInput ? STDIN_FILENO : -1, POLLIN, 0};
            const int ready = ::ppoll(&entry, 1, nullptr, &waitMask);
            if (g_powerRequest != 0) {
                if (g_powerRequest == SIGUSR1) simulator.PowerOff();
                else simulator.PowerOn();
                g_powerRequest = 0;
            }
            if (ready < 0) {
                if (errno == EINTR) continue;
                throw std::system_error(errno, std::generic_category(), "poll");
            }
            if (entry.revents) {
                char buffer[256];
                const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
                if (n <= 0) break;
                pending.append(buffer, static_cast<std::size_t>(n));
                TakeInputLines(pending, simulator);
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
