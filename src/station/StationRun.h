#pragma once
// A commissioning station: one recipe into many units at once. Each unit goes through
// read -> write -> read back and compare -> store -> read again and compare (-> switched off
// and on, read and compare), on a thread of its own; a unit that fails, or vanishes, fails
// alone. What the station does on a port comes through TStationUnitPort, which its user
// builds on the device layer and the history.

#include "SettingsFields.h"
#include "uSettingsHeader.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class TStationStep { Read, Write, ReadBack, Store, ReadAfterStore, PowerCycle };

// "read", "write", "read_back", "store", "read_after_store", "power_cycle": the step's word
// in the report.
const char* StationStepName(TStationStep in_step);

// One unit's port. Each call raises a std::exception whose message says what failed.
class TStationUnitPort {
public:
    virtual ~TStationUnitPort() = default;
    // What the unit holds, kept before anything is written: a state that cannot be kept
    // refuses the unit's write.
    virtual TSettingsHeader ReadBeforeWrite() = 0;
    virtual void Write(const TSettingsHeader& in_header) = 0;
    // What the unit holds now, for a comparison.
    virtual TSettingsHeader ReadBack() = 0;
    // Stores in the EEPROM; in_stored is what the unit holds then.
    virtual void Store(const TSettingsHeader& in_stored) = 0;
    // Whether the unit answers a read within a short time; for the power cycle, never raises.
    virtual bool Answers() = 0;
    // Ends the unit's work on the port (also after a failure).
    virtual void Close() = 0;
};

struct TStationUnit {
    std::string Port;
    std::string Serial; // the port when none was given
};

struct TStationOptions {
    TSettingsHeader Recipe;
    std::string RecipeName;   // as the user named it
    std::string RecipeSha256; // of its 32 bytes
    std::vector<const TSettingsField*> Keep; // fields each unit keeps from its own read
    std::string Operator;
    bool PowerCycleCheck = false;
    // How long a unit may take to go silent, and then to answer again, after the station asked
    // for it to be switched off and on.
    std::chrono::milliseconds PowerCycleTimeout{120000};
};

struct TUnitRecord {
    std::string Serial;
    std::string Port;
    std::string Operator;
    std::chrono::system_clock::time_point Start;
    int64_t DurationMs = 0;
    std::string Recipe;
    std::string RecipeSha256;
    std::optional<TSettingsHeader> Before; // what the unit held; none when the read failed
    std::optional<TSettingsHeader> After;  // what it held at the last read that answered
    bool Passed = false;
    std::optional<TStationStep> FailedStep;
    std::string Message; // why it failed; empty when it passed
    // The run was cancelled before FailedStep began: the unit holds what the steps before it
    // left (nothing sent when that step is the read). It counts as failed, so a retry takes it.
    bool Cancelled = false;
};

// The operator when none is named: the login name ("unknown" when the system gives none).
std::string LoginName();

// What the unit is to get: the recipe, with the kept fields' words from the unit's own read.
TSettingsHeader UnitTarget(const TStationOptions& in_options, const TSettingsHeader& in_before);

// Told of each unit's steps and end, from the unit's own thread.
struct TStationObserver {
    std::function<void(const TStationUnit&, TStationStep)> StepStarted;
    std::function<void(const TUnitRecord&)> UnitFinished;
    // Asked before each step, from the unit's thread: true ends the unit there, cancelled.
    // A step once begun runs to its end, so no unit is left between a write and its check.
    std::function<bool()> CancelRequested;
};

// Runs one unit through the sequence on in_port; a failure ends up in the record, never
// raised. Closes the port.
TUnitRecord RunStationUnit(const TStationUnit& in_unit, TStationUnitPort& ref_port, const TStationOptions& in_options,
                           const TStationObserver& in_observer);

// Every unit at once, each on a thread of its own with the port in_openPort makes for it (a
// port that cannot be made fails that unit's read). The records in the units' order.
std::vector<TUnitRecord> RunStation(const std::vector<TStationUnit>& in_units,
                                    const std::function<std::unique_ptr<TStationUnitPort>(const TStationUnit&)>& in_openPort,
                                    const TStationOptions& in_options, const TStationObserver& in_observer);
