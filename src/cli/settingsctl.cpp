// settingsctl: the settings tool's commands for scripts and production benches. Reads,
// writes (with a read-back check), stores, finds and compares the device's sixteen
// settings words over the same port, header file and limits file as the window. Here: the
// command line and the exit codes; the commands' bodies are in CtlCommands.cpp.

#include "Console.h"
#include "CtlCommands.h"
#include "CtlFailure.h"
#include "FieldChanges.h"
#include "FileAccess.h"
#include "StationCommand.h"

#include "TComPort.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The text of the main help's footer, listing the codes the commands return.
const char* const ExitCodesText =
    "Exit codes:\n"
    "  0  done (diff: equal)\n"
    "  1  diff: the two differ; write: the read-back check failed\n"
    "  2  usage error, or a value outside the limits: a --set value, or a field of the file\n"
    "     to write (nothing was sent)\n"
    "  3  port or device failure: cannot open, no or short answer, an answer with fields outside\n"
    "     the limits where a command builds on it, bytes not all sent;\n"
    "     find: no device answered\n"
    "  4  file error: a header, limits or port settings file cannot be read or written, or a\n"
    "     header file does not hold exactly 32 bytes; write: the device history cannot keep\n"
    "     what the device holds (nothing was sent)\n"
    "Messages go to standard error, results to standard output.\n";

// An empty name would silently mean the default, or nothing at all.
const CLI::Validator NotEmpty(
    [](std::string& in_value) { return in_value.empty() ? std::string("an empty name names nothing") : std::string(); }, "",
    "not empty");

// What the commands print is their result: one that did not reach standard output (a full
// disk, /dev/full) is a failure, not success.
int CheckedOutput(int in_code)
{
    // errno is cleared first so that a value found after the flushes comes from them and not from
    // an earlier call; a zero errno prints no reason.
    errno = 0;
    std::cout.flush();
    // Both layers are checked, the C++ stream's state after its flush and then the C stdio flush
    // and error flag, since either may hold the last bytes.
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed) return in_code;
    const int error = errno;
    std::cerr << "settingsctl: standard output cannot be written" << (error != 0 ? ": " + EnglishErrorText(error) : "")
              << "; the command's result is lost\n";
    // Even a command that returned ExitDone or ExitDiffers ends with ExitFile when its output was
    // lost.
    return ExitFile;
}

// The limits the help's field table shows: those of --limits or the window's file, else the
// built-in ones.
TLimitsSource HelpLimits(const std::string& in_limitsFile)
{
    // A limits file that cannot be loaded must not stop the help from showing, so the help falls
    // back to the built-in limits and labels them as such.
    try {
        return LoadLimits(in_limitsFile);
    } catch (const ECtlFailure&) {
        return {DefaultLimits(), "built-in limits"};
    }
}

std::vector<CLI::App*> Commands(CLI::App& ref_app)
{
    // A filter that accepts everything returns every subcommand, help included.
    return ref_app.get_subcommands([](const CLI::App*) { return true; });
}

// in_word empty: no command was given.
int UnknownCommand(CLI::App& ref_app, const std::string& in_word)
{
    std::vector<std::string> names;
    for (const CLI::App* command : Commands(ref_app)) names.push_back(command->get_name());
    std::cerr << "settingsctl: " << (in_word.empty() ? "a command is needed" : "unknown command \"" + in_word + "\"")
              << "; the commands are: " << JoinedNames(names) << "\nRun settingsctl --help for more information.\n";
    return ExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    PrepareConsoleOutput();
    // argumentTexts points into the strings of arguments, so arguments must not change while the
    // parser uses those pointers.
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<const char*> argumentTexts;
    for (const std::string& argument : arguments) argumentTexts.push_back(argument.c_str());

    CLI::App app{"settingsctl: read, write, store, find and compare the settings words of the device."};
    app.name("settingsctl");
    app.set_version_flag("--version", "settingsctl " SETTINGSTOOL_VERSION);
    // Exactly one command: none, or two command names, ends in a parse error that is handled
    // below.
    app.require_subcommand(1, 1);
    // "/tmp/unit.hdr" is a file, not an option, on Windows too (Wine passes Unix paths).
    app.allow_windows_style_options(false);

    // The global options go before or after the command's name, and each command's help lists them.
    TGlobalOptions options;
    // Every command's copies of the shared options are bound to the same TGlobalOptions, so --port
    // before or after the command name fills options.Port.Port.
    auto addGlobalOptions = [&options](CLI::App* in_command) {
        const char* const group = "Global options";
        in_command->add_option("--port", options.Port.Port, "the serial port (default: the port of the window's ComPort.ini)")
            ->check(NotEmpty)
            ->group(group);
        in_command
            ->add_option("--config", options.Port.ConfigFile, "port settings file to use instead of the window's ComPort.ini")
            ->check(NotEmpty)
            ->group(group);
        in_command
            ->add_option("--limits", options.LimitsFile,
                         "limits file for --set, the file to write and the answers checked (default: the window's settings.ini, else "
                         "the built-in limits); the history's size is always the window's settings.ini's")
            ->check(NotEmpty)
            ->group(group);
        // The constant part of each transfer's time-out, from 1 ms up to one hour.
        in_command
            ->add_option("--timeout-ms", options.Port.Timeouts.Constant,
                         "time-out of each transfer: this many ms + 1 ms per byte (default 5000, as the window)")
            ->check(CLI::Range(1, 3600000))
            ->group(group);
        in_command
            ->add_flag("--no-history", options.NoHistory,
                       "add nothing to the device history; a write then sends without first keeping what the device holds")
            ->group(group);
        in_command
            ->add_option("--history-folder", options.HistoryFolder,
                         "device history folder to use instead of the usual one (see settingsctl history)")
            ->check(NotEmpty)
            ->group(group);
        in_command
            ->add_flag("--trace", options.Trace,
                       "every frame sent and received, in hex with a millisecond timestamp, on standard error")
            ->group(group);
    };
    // Adding them to app itself lets the options come before the command's name.
    addGlobalOptions(&app);

    // json and pad are shared by the commands that take them; only one command runs, so their
    // values never conflict.
    bool json = false, pad = false;
    auto addJson = [&json](CLI::App* in_command) { in_command->add_flag("--json", json, "one JSON document on standard output"); };
    auto addPad = [&pad](CLI::App* in_command) {
        in_command->add_flag("--pad", pad,
                             "take a header file of other than 32 bytes all the same: zero bytes added to a short file, "
                             "a long one cut at 32");
    };
    // The commands that show or change fields explain them, with the ranges that apply.
    auto addFieldsHelp = [&options](CLI::App* in_command) {
        // The footer is a function called when the help is printed after parsing, so a --limits
        // given on the same line is the one whose ranges are shown.
        in_command->footer([&options] { return FieldsHelpText(HelpLimits(options.LimitsFile)); });
    };

    CLI::App* ports = app.add_subcommand("ports", "list the system's serial ports with what the system knows about them");
    addJson(ports);

    std::string outputFile;
    CLI::App* read = app.add_subcommand("read", "read the device's header and show its words and fields");
    read->add_option("-o,--output", outputFile, "also save the header into this file (32 bytes)")->check(NotEmpty);
    addJson(read);
    addFieldsHelp(read);

    TWriteOptions write;
    CLI::App* writeCommand = app.add_subcommand(
        "write", "write a header file, or the device's header, with the fields --set changes into the device; then read "
                 "it back and compare all sixteen words");
    // The file is optional: without it, write reads the device's header and applies --set to it.
    writeCommand->add_option("file", write.File, "header file to write (32 bytes)");
    writeCommand->add_option("--set", write.Assignments,
                             "NAME=VALUE: change a field before writing (without a file, the device's header is read "
                             "first); values outside the limits are refused and nothing is sent");
    writeCommand->add_flag("--no-verify", write.NoVerify, "skip the read-back check");
    writeCommand->add_flag("--store", write.Store, "store the settings in the EEPROM (\"W\") after a successful write");
    writeCommand->add_flag("--force", write.Force,
                           "send the file's fields also when they lie outside the limits (--set values are always checked)");
    writeCommand->add_flag("--any-port", write.AnyPort,
                           "write a history entry (@N) also when it was read on another port than this one");
    addPad(writeCommand);
    writeCommand->add_flag("--json", write.Json, "one JSON document on standard output");
    writeCommand
        ->add_option("--keep", write.Keep, "FIELD,...: keep these fields as the device holds them, the rest from the file")
        ->delimiter(',');
    writeCommand
        ->add_option("--only", write.Only, "FIELD,...: take only these fields from the file, the rest as the device holds them")
        ->delimiter(',');
    addFieldsHelp(writeCommand);

    CLI::App* store = app.add_subcommand("store", "store the device's settings in its EEPROM (\"W\")");
    addJson(store);

    std::vector<std::string> among;
    CLI::App* find = app.add_subcommand(
        "find", "find the port the device answers on: asks all ports at once (or those of --among, or the one of --port); "
                "ends as soon as one answers, or after one read time-out");
    find->add_option("--among", among, "search only these ports")->check(NotEmpty);
    addJson(find);

    std::string showFile;
    CLI::App* show = app.add_subcommand("show", "show a header file's words and fields, as read does");
    show->add_option("file", showFile, "header file")->required();
    addPad(show);
    addJson(show);
    addFieldsHelp(show);

    std::string diffA, diffB;
    // a and b are each a header file name or the word device.
    CLI::App* diff = app.add_subcommand("diff", "compare two headers, each a header file or the word device");
    diff->add_option("a", diffA, "header file or device")->required();
    diff->add_option("b", diffB, "header file or device")->required();
    addPad(diff);
    addJson(diff);
    addFieldsHelp(diff);

    CLI::App* history = app.add_subcommand(
        "history", "list the device history, newest first: every read, write and store of the device, as @N for the "
                   "commands that take a header file (@1 the newest); with --port only that port's entries");
    addJson(history);

    TStationCommandOptions stationOptions;
    CLI::App* station = AddStationCommand(app, stationOptions);
    addFieldsHelp(station);

    std::string helpTopic;
    CLI::App* help = app.add_subcommand("help", "this help, or a command's (help COMMAND)");
    help->add_option("command", helpTopic, "the command to explain");

    // Only a command named on the line can be run or explained, so only those get the global
    // options: setting up the options of every command was half of a read's own work.
    const auto named = [&arguments](const CLI::App* in_command) {
        // argv[0] is skipped. A command counts as named when its name is any later word, e.g.
        // settingsctl --port COM3 read gives read the global options.
        return std::find(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(), in_command->get_name()) !=
               arguments.end();
    };
    // help gets no global options, since it only prints.
    for (CLI::App* command : {ports, read, writeCommand, store, find, show, diff, history, station})
        if (named(command)) addGlobalOptions(command);
    // Set after the commands, which would copy it: the table shows once, in this help.
    app.footer(ExitCodesText);

    try {
        app.parse(static_cast<int>(argumentTexts.size()), argumentTexts.data());
    } catch (const CLI::ParseError& error) {
        // "settingsctl raed": the parser leaves the word over and asks for a command.
        if (app.get_subcommands().empty() && error.get_exit_code() != 0) {
            const std::vector<std::string> leftOver = app.remaining();
            if (leftOver.empty()) return UnknownCommand(app, "");
            // The first left-over word that is not an option is taken as the mistyped command.
            for (const std::string& word : leftOver)
                if (!word.empty() && word.front() != '-') return UnknownCommand(app, word);
        }
        // app.exit prints the parser's message or the help. Its code 0 (--help, --version) maps to
        // ExitDone and any other to ExitUsage.
        return app.exit(error) == 0 ? ExitDone : ExitUsage;
    }

    if (help->parsed()) {
        // app.help() would explain the command "help" itself.
        if (helpTopic.empty()) {
            // The main help, built by the formatter for app itself, with the exit codes as its
            // footer.
            std::cout << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
            return ExitDone;
        }
        // help COMMAND prints that command's help under the program's name. A name that is no
        // command gets the same message as an unknown command.
        for (CLI::App* command : Commands(app))
            if (command->get_name() == helpTopic) {
                std::cout << command->help(app.get_name());
                return ExitDone;
            }
        return UnknownCommand(app, helpTopic);
    }

    // The trace is set up from --trace once and shared by every command that talks to a port.
    TTrace trace(options.Trace);
    // Each command's failure becomes its exit code inside this lambda, so CheckedOutput still sees
    // the code and can replace it when the output failed.
    const auto runCommand = [&]() -> int {
        try {
            // ports and find run before the history is made; every other command gets a
            // TCtlHistory, which --no-history disables.
            if (ports->parsed()) return RunPorts(json);
            if (find->parsed()) return RunFind(options, trace, among, json);
            TCtlHistory deviceHistory(!options.NoHistory, options.HistoryFolder);
            if (read->parsed()) return RunRead(options, trace, deviceHistory, outputFile, json);
            if (writeCommand->parsed()) return RunWrite(options, trace, deviceHistory, write);
            if (show->parsed()) return RunShow(deviceHistory, showFile, pad, json);
            if (diff->parsed()) return RunDiff(options, trace, deviceHistory, diffA, diffB, pad, json);
            if (history->parsed()) return RunHistory(deviceHistory, options.Port.Port, json);
            if (station->parsed()) return RunStationCommand(options.Port, options.LimitsFile, trace, deviceHistory, stationOptions);
            // Help is handled above and exactly one command is parsed, so only store is left here.
            return RunStore(options, trace, deviceHistory, json);
        } catch (const ECtlFailure& failure) {
            std::cerr << "settingsctl: " << failure.what() << '\n';
            return failure.Code();
        } catch (const EComPort& error) {
            std::cerr << "settingsctl: " << error.what() << '\n';
            return ExitPortOrDevice;
        } catch (const std::filesystem::filesystem_error& error) {
            // A path the system could not look at, wherever it was met.
            std::cerr << "settingsctl: " << error.what() << '\n';
            return ExitFile;
        }
    };
    // The output check runs once the command's exit code is known, including the codes of failures
    // caught above.
    return CheckedOutput(runCommand());
}
