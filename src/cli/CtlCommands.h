#pragma once
// settingsctl's commands: each one's body, from its options to its exit code. main (in
// settingsctl.cpp) parses the command line and turns failures into messages and exit codes.

#include "CtlHistory.h"
#include "DeviceLink.h"
#include "FieldChanges.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The options every command takes.
struct TGlobalOptions {
    TPortChoice Port;
    std::string LimitsFile;
    std::string HistoryFolder;
    bool NoHistory = false;
    bool Trace = false;
};

struct TWriteOptions {
    std::string File;
    std::vector<std::string> Assignments;
    bool NoVerify = false;
    bool Store = false;
    bool Pad = false;
    bool Force = false;
    bool AnyPort = false;
    bool Json = false;
    std::vector<std::string> Keep; // fields kept from the device's own read
    std::vector<std::string> Only; // the only fields taken from the file
};

// "a, b, c"
std::string JoinedNames(const std::vector<std::string>& in_names);

// A file or port name need not be UTF-8; its other bytes become U+FFFD rather than end the program.
void PrintJson(const nlohmann::ordered_json& in_document);

// What makes an answer suspect: fields outside the limits. The rest of an earlier answer
// shifts the words, and a shifted header's fields rarely all lie within their ranges. Empty
// when all do.
std::string OutsideLimitsText(const TSettingsHeader& in_header, const TLimitsSource& in_limits);

// Each returns the command's exit code (TExitCode) or raises ECtlFailure, EComPort or
// std::filesystem::filesystem_error.
int RunPorts(bool in_json);
int RunRead(const TGlobalOptions& in_options, TTrace& ref_trace, TCtlHistory& ref_history, const std::string& in_outputFile,
            bool in_json);
int RunShow(const TCtlHistory& in_history, const std::string& in_file, bool in_pad, bool in_json);
int RunWrite(const TGlobalOptions& in_options, TTrace& ref_trace, TCtlHistory& ref_history, TWriteOptions in_write);
int RunStore(const TGlobalOptions& in_options, TTrace& ref_trace, TCtlHistory& ref_history, bool in_json);
int RunFind(const TGlobalOptions& in_options, TTrace& ref_trace, const std::vector<std::string>& in_among, bool in_json);
int RunDiff(const TGlobalOptions& in_options, TTrace& ref_trace, TCtlHistory& ref_history, const std::string& in_a,
            const std::string& in_b, bool in_pad, bool in_json);
// The history, newest first; with in_port only that port's entries.
int RunHistory(const TCtlHistory& in_history, const std::string& in_port, bool in_json);
