/*
 * Turns the station command's options into a run: it checks every option, loads and checks the
 * recipe, picks the units and their serial numbers, opens one port per unit, then hands them to
 * RunStation and prints the records. TCtlUnitPort adapts a TDeviceLink to the station's unit port
 * and adds an entry to the shared TCtlHistory at each read-before-write, write and store. The
 * order matters: all checks and every port's opening come before TStationReport is created and
 * before RunStation sends anything, so a wrong option or an unusable port ends the command with
 * nothing sent. Observer callbacks run on the units' threads and share one mutex, which guards
 * standard error and the first report failure; that failure is raised only after every result has
 * been printed.
 */
#include "StationCommand.h"

#include "Console.h"
#include "CtlCommands.h"
#include "CtlFailure.h"
#include "CtlFiles.h"
#include "FieldChanges.h"
#include "FileAccess.h"
#include "SettingsFields.h"
#include "Sha256.h"
#include "StationReport.h"
#include "StationRun.h"
#include "StationSerials.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <mutex>
#include <set>

namespace {

// An empty name would silently mean nothing at all.
const CLI::Validator NotEmpty(
    [](std::string& in_value) { return in_value.empty() ? std::string("an empty name names nothing") : std::string(); }, "",
    "not empty");

// A unit's port through settingsctl's link: the history kept as a write keeps it, and a
// second link with a short time-out that asks whether the unit answers while it is switched
// off and on. Several units share the history, which lets them add at once: the entries that
// must be on disk before a write share their flushes.
class TCtlUnitPort : public TStationUnitPort {
public:
    // Both links are built from the same port choice, and only the answer link's time-out differs.
    // m_history and m_limits are held by reference, so the history and limits passed in must
    // outlive the port.
    TCtlUnitPort(const TPortChoice& in_choice, TTrace& ref_trace, TCtlHistory& ref_history,
                 const TLimitsSource& in_limits, bool in_force, THistoryUnit in_unit)
        : m_link(in_choice, ref_trace), m_history(ref_history), m_limits(in_limits),
          m_force(in_force), m_unit(std::move(in_unit))
    {
        // A copy of the choice with a constant time-out of 500 ms, so each question asked while
        // the unit is off gives up quickly instead of waiting the usual constant (5000 ms by
        // default).
        TPortChoice quick = in_choice;
        quick.Timeouts.Constant = 500;
        try {
            m_answerLink = std::make_unique<TDeviceLink>(quick, ref_trace);
        } catch (const ECtlFailure&) {
            // A line too slow for the short time-out asks with the usual one.
            m_answerLink = std::make_unique<TDeviceLink>(in_choice, ref_trace);
        }
    }

    TDeviceLink& Link() { return m_link; }

    // Reads the header the unit holds and, unless --force is given, refuses it when a field lies
    // outside the limits. Only an accepted header is kept in the history. An empty text from
    // OutsideLimitsText means every field is within the limits.
    TSettingsHeader ReadBeforeWrite() override
    {
        const TSettingsHeader held = m_link.ReadAgreedHeader();
        const std::string outside = m_force ? std::string() : OutsideLimitsText(held, m_limits);
        if (!outside.empty())
            throw ECtlFailure(ExitPortOrDevice, "the unit's answer holds " + outside +
                                                    "; a late answer to an earlier request? Nothing was sent (--force takes "
                                                    "the answer as it is)");
        // The history entry is kept before the header is returned, so the write step can only
        // follow once what the unit held has been kept.
        m_history.KeepBeforeWrite(m_link.PortName(), held, m_unit);
        return held;
    }
    // The history entry is added only after the link call returns, so a write or store that throws
    // adds no entry.
    void Write(const TSettingsHeader& in_header) override
    {
        m_link.WriteHeader(in_header);
        m_history.Add(THistoryKind::Written, m_link.PortName(), in_header, m_unit);
    }
    // The two links take turns on the one port: Answers closes m_link before asking on the answer
    // link, and this closes the answer link before m_link reads again.
    TSettingsHeader ReadBack() override
    {
        m_answerLink->Close();
        return m_link.ReadAgreedHeader();
    }
    void Store(const TSettingsHeader& in_stored) override
    {
        m_link.Store();
        m_history.Add(THistoryKind::Stored, m_link.PortName(), in_stored, m_unit);
    }
    // Returns whether the unit gave a header on the short-time-out link; the header itself is
    // dropped. A failure on either link counts as no answer rather than ending the run.
    bool Answers() override
    {
        try {
            m_link.Close();
            TSettingsHeader header;
            return m_answerLink->TryReadHeader(header);
        } catch (const ECtlFailure&) {
            return false; // a unit switched off may take its adapter with it
        }
    }
    void Close() override
    {
        m_answerLink->Close();
        m_link.Close();
    }

private:
    TDeviceLink m_link;
    std::unique_ptr<TDeviceLink> m_answerLink;
    TCtlHistory& m_history;
    const TLimitsSource& m_limits;
    bool m_force;
    THistoryUnit m_unit; // each entry names the unit and the operator
};

// Passes ReadWholeFile a limit of 16 MiB (16 * 1024 * 1024 bytes) and turns a system error into an
// ExitFile failure that names the absolute path and what the file was for.
std::string ReadTextFile(const std::string& in_name, const std::string& in_what)
{
    const std::filesystem::path path = PathOfArgument(in_name);
    try {
        return ReadWholeFile(path, 16 * 1024 * 1024);
    } catch (const std::system_error& error) {
        throw ECtlFailure(ExitFile, in_what + " " + AbsolutePathText(path) + ": " + EnglishErrorText(error.code()));
    }
}

// The units to work and their serial numbers; for a retry, the failed ones of the run's record.
std::vector<TStationUnit> ChooseUnits(const TStationCommandOptions& in_options, std::vector<TRecordedUnit>* in_retried)
{
    std::vector<TStationUnit> units;
    // A retry works only the units whose record did not pass, each on its recorded port with its
    // recorded serial; the options that choose ports and serials are not looked at.
    if (in_retried) {
        for (const TRecordedUnit& unit : *in_retried)
            if (!unit.Passed) units.push_back({unit.Port, unit.Serial});
        return units;
    }
    // The set catches a port named twice, which would give two units the same port. Each unit's
    // serial starts as its port name and stays that way when no serial numbers are given.
    std::set<std::string> ports;
    for (const std::string& port : in_options.Among) {
        if (!ports.insert(port).second) throw ECtlFailure(ExitUsage, "--among names port " + port + " twice");
        units.push_back({port, port});
    }
    std::vector<std::string> serials;
    try {
        if (!in_options.SerialsFile.empty()) {
            serials = SerialsOfText(ReadTextFile(in_options.SerialsFile, "serial numbers file"));
            // A serials file must list exactly one number per port: three ports with a file of
            // four lines is a usage error.
            if (serials.size() != units.size())
                throw ECtlFailure(ExitUsage, "--serials " + in_options.SerialsFile + " lists " + std::to_string(serials.size()) +
                                                 " serial numbers for " + std::to_string(units.size()) +
                                                 " ports: one a line, in the order of --among");
        } else if (!in_options.SerialStart.empty()) {
            // Counts one serial per unit up from the first, e.g. A-0099 for three ports gives
            // A-0099, A-0100 and A-0101, as the option's help shows.
            serials = CountedSerials(in_options.SerialStart, units.size());
        }
    } catch (const std::invalid_argument& error) {
        // Both serial sources report a malformed entry as invalid_argument; the message's prefix
        // names whichever option was given.
        throw ECtlFailure(ExitUsage, (in_options.SerialsFile.empty() ? "--serial-start: " : "--serials " + in_options.SerialsFile + ": ") +
                                         error.what());
    }
    // The serials replace the port names in --among order; when none were given, the loop does
    // nothing.
    for (std::size_t index = 0; index < serials.size(); ++index) units[index].Serial = serials[index];
    return units;
}

} // namespace

// Every value lands in ref_options, which must stay alive until RunStationCommand reads it after
// parsing.
CLI::App* AddStationCommand(CLI::App& ref_app, TStationCommandOptions& ref_options)
{
    CLI::App* command = ref_app.add_subcommand(
        "station", "commission many units at once: on every port of --among, read what the unit holds (kept in the device "
                   "history), write the recipe, read back and compare, store in the EEPROM, read again and compare; a report "
                   "of every unit in --report (RUN.jsonl, RUN.junit.xml, RUN.csv)");
    command->add_option("recipe", ref_options.Recipe, "header file to write into every unit (32 bytes), or @N")->check(NotEmpty);
    command->add_option("--among", ref_options.Among, "the units' ports")->check(NotEmpty);
    command->add_option("--report", ref_options.ReportFolder, "folder for the run's report (must be there)")->check(NotEmpty);
    // The comma delimiter makes --keep a,b give two entries, a and b.
    command->add_option("--keep", ref_options.Keep, "FIELD,...: fields each unit keeps from its own read instead of the recipe's")
        ->delimiter(',');
    command->add_option("--serials", ref_options.SerialsFile, "file of the units' serial numbers, one a line in the order of --among")->check(NotEmpty);
    command->add_option("--serial-start", ref_options.SerialStart,
                        "the first unit's serial number, counted up for the next (A-0099, A-0100, ...)")
        ->check(NotEmpty);
    command->add_option("--operator", ref_options.Operator, "who commissions the units (default: the login name)")->check(NotEmpty);
    command->add_option("--retry", ref_options.Retry,
                        "RUN.jsonl of an earlier run: work again only its failed units, on their ports with their serial "
                        "numbers, into a new run (the recipe as then, unless given)")
        ->check(NotEmpty);
    command->add_flag("--power-cycle-check", ref_options.PowerCycleCheck,
                      "after the store, ask for each unit to be switched off and on, wait until it answers again, read and compare");
    command->add_option("--power-cycle-timeout", ref_options.PowerCycleTimeoutS,
                        "seconds a unit may take to be switched off and to answer again (default 120)")
        ->check(CLI::Range(1, 3600));
    command->add_flag("--pad", ref_options.Pad, "take a recipe of other than 32 bytes all the same (padded with zero bytes or cut at 32)");
    command->add_flag("--force", ref_options.Force, "send the recipe's fields also when they lie outside the limits");
    command->add_flag("--json", ref_options.Json, "the run's records as one JSON document on standard output");
    return command;
}

int RunStationCommand(const TPortChoice& in_port, const std::string& in_limitsFile, TTrace& ref_trace,
                      TCtlHistory& ref_history, const TStationCommandOptions& in_options)
{
    // Everything is checked before any port is opened: a wrong option touches no unit.
    std::vector<TRecordedUnit> retried;
    std::string reportFolder = in_options.ReportFolder;
    // --retry takes its units, ports and serials from the run record, so it cannot be combined
    // with the options that choose them.
    if (!in_options.Retry.empty()) {
        if (!in_options.Among.empty() || !in_options.SerialsFile.empty() || !in_options.SerialStart.empty())
            throw ECtlFailure(ExitUsage, "--retry works the units of its run again: --among, --serials and --serial-start go "
                                         "without it");
        try {
            retried = ReadRunRecords(ReadTextFile(in_options.Retry, "run record"));
        } catch (const std::invalid_argument& error) {
            throw ECtlFailure(ExitFile, "run record " + AbsolutePathText(PathOfArgument(in_options.Retry)) + ": " + error.what());
        }
        // Without --report, a retry writes its new run next to the old record. A bare name such as
        // RUN.jsonl has an empty parent, which becomes the current folder.
        if (reportFolder.empty()) reportFolder = PathToUtf8(PathOfArgument(in_options.Retry).parent_path());
        if (reportFolder.empty()) reportFolder = ".";
    } else if (in_options.Among.empty()) {
        throw ECtlFailure(ExitUsage, "station needs the units' ports: --among PORT...");
    }
    // Reached with an empty folder only without --retry, since a retry always has a folder by this
    // point.
    if (reportFolder.empty()) throw ECtlFailure(ExitUsage, "station needs a folder for its report: --report FOLDER");
    if (!in_options.SerialsFile.empty() && !in_options.SerialStart.empty())
        throw ECtlFailure(ExitUsage, "--serials and --serial-start each give the serial numbers: give one");

    TStationOptions options;
    options.Keep = NamedFields(in_options.Keep, "--keep");
    options.Operator = in_options.Operator.empty() ? LoginName() : in_options.Operator;
    options.PowerCycleCheck = in_options.PowerCycleCheck;
    options.PowerCycleTimeout = std::chrono::seconds(in_options.PowerCycleTimeoutS);
    std::string recipe = in_options.Recipe;
    // A retry given no recipe reuses the first record's recipe name; the SHA-256 check below then
    // compares it with the recipe of every failed unit.
    if (recipe.empty() && !retried.empty()) recipe = retried.front().Recipe;
    if (recipe.empty()) throw ECtlFailure(ExitUsage, "station needs a recipe: a header file or @N");
    std::string recipeName;
    options.Recipe = LoadHeaderArgument(ref_history, recipe, in_options.Pad, &recipeName);
    // recipe is not empty here (checked above), so front() is valid. A history entry @N is shown
    // as given, a file by its absolute path.
    options.RecipeName = recipe.front() == '@' ? recipe : AbsolutePathText(PathOfArgument(recipe));
    options.RecipeSha256 = Sha256Hex(options.Recipe.ToBytes());
    // Only failed units matter: if any of them was written with a recipe whose SHA-256 differs
    // from the one now loaded, the command stops before any port is opened.
    for (const TRecordedUnit& unit : retried)
        if (!unit.Passed && unit.RecipeSha256 != options.RecipeSha256)
            throw ECtlFailure(ExitUsage, "the recipe " + recipeName + " is not the one the run of " + in_options.Retry +
                                             " wrote (SHA-256 " + unit.RecipeSha256 + "); nothing was sent");
    const TLimitsSource limits = LoadLimits(in_limitsFile);
    // Without --force the recipe's fields are checked against the limits here, and each unit's
    // answer is checked again in ReadBeforeWrite.
    if (!in_options.Force) CheckHeaderFields(options.Recipe, limits, recipeName);
    const std::vector<TStationUnit> units = ChooseUnits(in_options, in_options.Retry.empty() ? nullptr : &retried);
    // Without --retry at least one port is named, so an empty list means every unit of the retried
    // run passed; that counts as success.
    if (units.empty()) {
        std::cerr << "settingsctl: every unit of " << in_options.Retry << " passed; nothing to do\n";
        return ExitDone;
    }

    // Every port set up and opened before anything is sent: a port that cannot be used is a
    // set-up error of the whole run.
    std::vector<std::unique_ptr<TCtlUnitPort>> ports;
    for (const TStationUnit& unit : units) {
        TPortChoice choice = in_port;
        choice.Port = unit.Port;
        // Each unit gets its own copy of the global port choice with only the port replaced. If
        // Open throws, the ports already made are destroyed with the vector and nothing has been
        // sent.
        ports.push_back(std::make_unique<TCtlUnitPort>(choice, ref_trace, ref_history, limits, in_options.Force,
                                                       THistoryUnit{unit.Serial, options.Operator}));
        ports.back()->Link().Open();
    }
    std::unique_ptr<TStationReport> report;
    try {
        // The report is named after the time the run starts and is created only after every port
        // has opened.
        report = std::make_unique<TStationReport>(PathOfArgument(reportFolder), StationRunName(std::chrono::system_clock::now()));
    } catch (const std::runtime_error& error) {
        throw ECtlFailure(ExitFile, std::string(error.what()) + "; nothing was sent");
    }

    // Progress lines go to standard error only when it is a terminal. The power-cycle request is
    // always printed, since someone must act on it.
    const bool progress = StandardErrorIsTerminal();
    // The callbacks run on the units' threads: this mutex keeps their lines whole and guards
    // reportFailure.
    std::mutex outputMutex;
    std::string reportFailure;
    TStationObserver observer;
    observer.StepStarted = [&](const TStationUnit& in_unit, TStationStep in_step) {
        std::lock_guard<std::mutex> lock(outputMutex);
        if (in_step == TStationStep::PowerCycle)
            std::cerr << "settingsctl: switch unit " << in_unit.Serial << " on " << in_unit.Port << " off, then on again\n";
        else if (progress)
            std::cerr << in_unit.Port << "  " << in_unit.Serial << "  " << StationStepName(in_step) << "\n";
    };
    // A record that cannot be added does not stop the run. Only the first failure's text is kept,
    // and it is raised once every result is printed.
    observer.UnitFinished = [&](const TUnitRecord& in_record) {
        try {
            report->Add(in_record);
        } catch (const std::runtime_error& error) {
            std::lock_guard<std::mutex> lock(outputMutex);
            if (reportFailure.empty()) reportFailure = error.what();
        }
        std::lock_guard<std::mutex> lock(outputMutex);
        if (progress)
            std::cerr << in_record.Port << "  " << in_record.Serial << "  "
                      << (in_record.Passed ? std::string("PASS")
                                           : "FAIL at " + std::string(StationStepName(*in_record.FailedStep)) + ": " + in_record.Message)
                      << "\n";
    };
    // Each unit's thread takes the port made for it above.
    const std::vector<TUnitRecord> records = RunStation(
        units,
        [&](const TStationUnit& in_unit) -> std::unique_ptr<TStationUnitPort> {
            // The unit's index is its offset in units, e.g. the third element gives 2. This holds
            // only because RunStation passes references to the elements of units itself. The port
            // is moved out, which leaves ports[index] empty.
            return std::move(ports[static_cast<std::size_t>(&in_unit - units.data())]);
        },
        options, observer);
    try {
        // Finish runs after every unit, and its failure is kept only if no Add failed before it.
        report->Finish();
    } catch (const std::runtime_error& error) {
        if (reportFailure.empty()) reportFailure = error.what();
    }

    std::size_t passed = 0;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TUnitRecord& record : records) {
        passed += record.Passed ? 1 : 0;
        list.push_back(UnitRecordJson(record));
        if (!in_options.Json)
            std::cout << (record.Passed ? "PASS" : "FAIL") << "  " << record.Serial << "  " << record.Port
                      << (record.Passed ? "" : "  " + std::string(StationStepName(*record.FailedStep)) + ": " + record.Message)
                      << '\n';
    }
    // The absolute path of RUN.jsonl, the file --retry takes, is printed in both the text and the
    // JSON form.
    const std::string jsonl = AbsolutePathText(report->File(".jsonl"));
    if (in_options.Json)
        PrintJson({{"run", report->RunName()}, {"report", jsonl}, {"passed", passed}, {"failed", records.size() - passed},
                   {"units", list}});
    else
        std::cout << passed << " of " << records.size() << " units passed; report " << jsonl << '\n';
    // The results are already on standard output when a report failure ends the command with
    // ExitFile, which replaces the pass/fail code.
    if (!reportFailure.empty())
        throw ECtlFailure(ExitFile, "the report is incomplete: " + reportFailure + "; the units' results are on standard output");
    // Two units out of three passing gives ExitDiffers; only when all pass is the result ExitDone.
    return passed == records.size() ? ExitDone : ExitDiffers;
}
