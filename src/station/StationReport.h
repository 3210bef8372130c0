#pragma once
// A station run's report, three files of one name in the report folder: <run>.jsonl (a JSON
// record a line), <run>.junit.xml (a test case a unit, a failure a failed unit) and <run>.csv
// (for a spreadsheet). Each unit's record is added as it finishes, so a run that is killed
// leaves every finished unit's record whole.

#include "StationRun.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

// A run's name: its start in UTC, "2026-12-13T19-57-03Z" (no ':' for Windows).
std::string StationRunName(std::chrono::system_clock::time_point in_start);

// One record as its .jsonl line holds it: serial, port, operator, start, duration_ms, recipe,
// recipe_sha256, words_before, words_after (16 numbers or null), result ("pass" or "fail"),
// failed_step and message (null when it passed).
nlohmann::ordered_json UnitRecordJson(const TUnitRecord& in_record);

class TStationReport {
public:
    // Creates the run's files in in_folder, which must be there; when an earlier run's files
    // have that name, the name gets "-2", "-3", ... Throws std::runtime_error naming the file.
    TStationReport(const std::filesystem::path& in_folder, const std::string& in_runName);
    ~TStationReport(); // Finish

    const std::string& RunName() const { return m_runName; }
    std::filesystem::path File(const std::string& in_extension) const; // ".jsonl", ".junit.xml", ".csv"

    // Adds the record to every file and hands it to the system. Safe from several threads.
    // Throws std::runtime_error naming the file that cannot be written.
    void Add(const TUnitRecord& in_record);
    // Writes the JUnit file once more with its counts. Idempotent; throws as Add.
    void Finish();

private:
    std::string JunitHead(const std::string& in_suiteAttributes) const;

    std::filesystem::path m_folder;
    std::string m_runName;
    std::mutex m_mutex;
    std::ofstream m_jsonl;
    std::ofstream m_csv;
    std::fstream m_junit;
    std::streamoff m_junitTail = 0; // where the closing tags start
    std::vector<std::string> m_testCases;
    std::size_t m_failures = 0;
    bool m_finished = false;
};

// A unit of an earlier run as its .jsonl line says.
struct TRecordedUnit {
    std::string Serial;
    std::string Port;
    std::string Recipe;
    std::string RecipeSha256;
    bool Passed = false;
};

// The records of a run's .jsonl text, in its order. Throws std::invalid_argument naming the
// line that is no record. A last line without its end (a run killed while writing it) counts
// as not there.
std::vector<TRecordedUnit> ReadRunRecords(const std::string& in_text);
