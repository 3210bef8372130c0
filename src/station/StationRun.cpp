/*
 * Runs each unit through the station's steps and turns every outcome into a TUnitRecord.
 * RunStationUnit drives one port, checking for cancellation before each step. It compares each
 * read-back with the target and converts any thrown failure into the record. RunStation starts one
 * thread per unit, and each thread writes only its own slot of the result vector; the observer's
 * callbacks run on those threads.
 */
#include "StationRun.h"

#include "HeaderDifferences.h"

#include <cstdlib>
#include <exception>
#include <thread>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A step that failed: the unit's record says which and why.
struct EStepFailed {
    TStationStep Step;
    std::string Message;
    bool Cancelled = false;
};

// "offset 5 -> 7, word 14 0 -> 1": each word that differs, by its field's name where it has one.
std::string DifferencesText(const TSettingsHeader& in_expected, const TSettingsHeader& in_found)
{
    std::string text;
    for (const TWordDifference& difference : CompareHeaders(in_expected, in_found)) {
        const TSettingsField* field = FieldOfWord(difference.WordNumber);
        // FieldOfWord gives null for a word without a named field, which then shows by its number.
        text += (text.empty() ? "" : ", ") + (field ? std::string(field->Key) : "word " + std::to_string(difference.WordNumber)) +
                " " + std::to_string(difference.A) + " -> " + std::to_string(difference.B);
    }
    return text;
}

void Compare(TStationStep in_step, const TSettingsHeader& in_expected, const TSettingsHeader& in_found, const char* in_what)
{
    const std::string differences = DifferencesText(in_expected, in_found);
    // For example, "the unit did not take the words (sent -> held): offset 5 -> 7"; in_step
    // decides which step the record blames.
    if (!differences.empty()) throw EStepFailed{in_step, std::string(in_what) + " (sent -> held): " + differences};
}

// Waits until the unit answers (in_answering) or not, up to in_deadline; a unit that answers
// is asked again after a pause, one that does not takes its read time-out each round.
bool WaitUntilAnswering(TStationUnitPort& ref_port, bool in_answering, Clock::time_point in_deadline)
{
    for (;;) {
        // The state is checked before the deadline, so a unit already in the wanted state passes
        // even once time is up.
        if (ref_port.Answers() == in_answering) return true;
        if (Clock::now() >= in_deadline) return false;
        if (!in_answering) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace

const char* StationStepName(TStationStep in_step)
{
    switch (in_step) {
    case TStationStep::Read: return "read";
    case TStationStep::Write: return "write";
    case TStationStep::ReadBack: return "read_back";
    case TStationStep::Store: return "store";
    case TStationStep::ReadAfterStore: return "read_after_store";
    case TStationStep::PowerCycle: return "power_cycle";
    }
    return "?";
}

std::string LoginName()
{
    // Takes the first non-empty of LOGNAME, USER and USERNAME; outside Windows it then falls back
    // to the password entry of the effective user.
    for (const char* variable : {"LOGNAME", "USER", "USERNAME"})
        if (const char* value = std::getenv(variable); value && *value) return value;
#ifndef _WIN32
    if (const passwd* user = ::getpwuid(::geteuid())) return user->pw_name;
#endif
    return "unknown";
}

TSettingsHeader UnitTarget(const TStationOptions& in_options, const TSettingsHeader& in_before)
{
    return WithFieldsOf(in_options.Recipe, in_before, in_options.Keep);
}

TUnitRecord RunStationUnit(const TStationUnit& in_unit, TStationUnitPort& ref_port, const TStationOptions& in_options,
                           const TStationObserver& in_observer)
{
    // Identity fields are filled first, so a record that fails at the first step still names the
    // unit, operator and recipe.
    TUnitRecord record;
    record.Serial = in_unit.Serial;
    record.Port = in_unit.Port;
    record.Operator = in_options.Operator;
    record.Recipe = in_options.RecipeName;
    record.RecipeSha256 = in_options.RecipeSha256;
    record.Start = std::chrono::system_clock::now();
    // A steady clock times the duration, unaffected by wall-clock changes; Start keeps wall time
    // for the report.
    const Clock::time_point start = Clock::now();
    // Follows the current step, so an ordinary exception is blamed on the step that was running.
    TStationStep step = TStationStep::Read;
    auto begin = [&](TStationStep in_step) {
        step = in_step;
        // Checked before StepStarted, so a cancelled step is never announced.
        if (in_observer.CancelRequested && in_observer.CancelRequested())
            throw EStepFailed{step, std::string("cancelled before the step ") + StationStepName(step), true};
        if (in_observer.StepStarted) in_observer.StepStarted(in_unit, in_step);
    };
    try {
        begin(TStationStep::Read);
        // Before is set only if the read returns, and the target is built from it, so kept fields
        // come from this unit.
        record.Before = ref_port.ReadBeforeWrite();
        const TSettingsHeader target = UnitTarget(in_options, *record.Before);
        begin(TStationStep::Write);
        ref_port.Write(target);
        begin(TStationStep::ReadBack);
        record.After = ref_port.ReadBack();
        Compare(step, target, *record.After, "the unit did not take the words");
        begin(TStationStep::Store);
        ref_port.Store(target);
        begin(TStationStep::ReadAfterStore);
        record.After = ref_port.ReadBack();
        Compare(step, target, *record.After, "after the store the unit holds other words");
        if (in_options.PowerCycleCheck) {
            begin(TStationStep::PowerCycle);
            // One deadline for both waits: the unit gets PowerCycleTimeout in all to go silent and
            // come back.
            const Clock::time_point deadline = Clock::now() + in_options.PowerCycleTimeout;
            const std::string seconds = std::to_string(in_options.PowerCycleTimeout.count() / 1000) + " s";
            if (!WaitUntilAnswering(ref_port, false, deadline))
                throw EStepFailed{step, "the unit was not switched off within " + seconds};
            if (!WaitUntilAnswering(ref_port, true, deadline))
                throw EStepFailed{step, "the unit did not answer again within " + seconds + " after it was switched off"};
            record.After = ref_port.ReadBack();
            Compare(step, target, *record.After, "switched off and on, the unit holds other words: the store did not stick");
        }
        record.Passed = true;
    } catch (const EStepFailed& failure) {
        record.FailedStep = failure.Step;
        record.Message = failure.Message;
        record.Cancelled = failure.Cancelled;
    } catch (const std::exception& error) {
        record.FailedStep = step;
        record.Message = error.what();
    }
    // Close runs after a pass, a failure or a cancellation alike. Its error fills Message only
    // when that is empty and never changes Passed, so a passed unit can carry a message.
    try {
        ref_port.Close();
    } catch (const std::exception& error) {
        // Words that were checked stay checked; a port that cannot be put back is said.
        if (record.Message.empty()) record.Message = error.what();
    }
    record.DurationMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (in_observer.UnitFinished) in_observer.UnitFinished(record);
    return record;
}

std::vector<TUnitRecord> RunStation(const std::vector<TStationUnit>& in_units,
                                    const std::function<std::unique_ptr<TStationUnitPort>(const TStationUnit&)>& in_openPort,
                                    const TStationOptions& in_options, const TStationObserver& in_observer)
{
    // Pre-sized so each thread writes only records[index]; no slot is shared, so no lock is
    // needed.
    std::vector<TUnitRecord> records(in_units.size());
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < in_units.size(); ++index)
        threads.emplace_back([&, index] {
            const TStationUnit& unit = in_units[index];
            std::unique_ptr<TStationUnitPort> port;
            try {
                port = in_openPort(unit);
            } catch (const std::exception& error) {
                TUnitRecord& record = records[index];
                record.Serial = unit.Serial;
                record.Port = unit.Port;
                record.Operator = in_options.Operator;
                record.Start = std::chrono::system_clock::now();
                record.Recipe = in_options.RecipeName;
                record.RecipeSha256 = in_options.RecipeSha256;
                // A port that cannot be opened counts as a failed read, with no Before, no After
                // and a duration of 0.
                record.FailedStep = TStationStep::Read;
                record.Message = error.what();
                if (in_observer.UnitFinished) in_observer.UnitFinished(record);
                return;
            }
            records[index] = RunStationUnit(unit, *port, in_options, in_observer);
        });
    // Joining before the return makes the records complete and keeps the captured references alive
    // as long as the threads.
    for (std::thread& thread : threads) thread.join();
    return records;
}
