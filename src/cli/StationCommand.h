#pragma once
// settingsctl station: one recipe into the units on many ports at once, with a report of
// every unit (src/station does the sequence and writes the report).

#include "CtlHistory.h"
#include "DeviceLink.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

struct TStationCommandOptions {
    std::string Recipe;
    std::vector<std::string> Among;
    std::string ReportFolder;
    std::vector<std::string> Keep;
    std::string SerialsFile;
    std::string SerialStart;
    std::string Operator;
    std::string Retry;
    bool PowerCycleCheck = false;
    int32_t PowerCycleTimeoutS = 120;
    bool Pad = false;
    bool Force = false;
    bool Json = false;
};

// The command and its options, added to in_app; returns it.
CLI::App* AddStationCommand(CLI::App& ref_app, TStationCommandOptions& ref_options);

// Exit 0 when every unit passed, 1 when any failed; the usual codes (ECtlFailure) when the
// recipe, an option, a port's set-up or the report folder is wrong, before anything is sent.
int RunStationCommand(const TPortChoice& in_port, const std::string& in_limitsFile, TTrace& ref_trace,
                      TCtlHistory& ref_history, const TStationCommandOptions& in_options);
