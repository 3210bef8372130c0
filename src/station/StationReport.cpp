/*
 * Writes a station run's report as three parallel files and reads an earlier run's records back.
 * The constructor picks a free run name and creates the files. Add formats one TUnitRecord as a
 * JSON line, a CSV row and a JUnit test case, then appends each under the mutex with a flush.
 * Finish rewrites the JUnit file with counts taken from the test cases kept in memory.
 * ReadRunRecords parses the .jsonl text that Add writes, so both must agree on the key names.
 */
#include "StationReport.h"

#include "CalendarTime.h"
#include "FileAccess.h"

#include <cstdio>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The three files of a run; a run name counts as taken when any one of them exists.
const char* const Extensions[] = {".jsonl", ".junit.xml", ".csv"};

// "2026-12-13T19:57:03.123Z"
std::string TimeText(std::chrono::system_clock::time_point in_time, bool in_forFileName)
{
    // Whole milliseconds since the epoch: the seconds go to the calendar conversion and the
    // remainder becomes the %03d fraction. The file-name form drops the fraction, so two runs
    // started in the same second get the same name, and the constructor numbers the later one.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(in_time.time_since_epoch()).count();
    const std::tm calendar = UtcCalendarTime(static_cast<std::time_t>(milliseconds / 1000));
    char text[64];
    if (in_forFileName)
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d-%02d-%02dZ", calendar.tm_year + 1900, calendar.tm_mon + 1,
                      calendar.tm_mday, calendar.tm_hour, calendar.tm_min, calendar.tm_sec);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", calendar.tm_year + 1900, calendar.tm_mon + 1,
                      calendar.tm_mday, calendar.tm_hour, calendar.tm_min, calendar.tm_sec, static_cast<int>(milliseconds % 1000));
    return text;
}

nlohmann::ordered_json WordsJson(const std::optional<TSettingsHeader>& in_header)
{
    // A missing header (the read failed) becomes JSON null rather than an empty array.
    if (!in_header) return nullptr;
    nlohmann::ordered_json words = nlohmann::ordered_json::array();
    for (int32_t number = 1; number <= TSettingsHeader::WordCount; ++number) words.push_back(in_header->getHeaderWord(number));
    return words;
}

std::string WordsText(const std::optional<TSettingsHeader>& in_header)
{
    // Sixteen numbers separated by blanks, so the CSV cell needs no quoting; empty when there is
    // no header.
    std::string text;
    if (in_header)
        for (int32_t number = 1; number <= TSettingsHeader::WordCount; ++number)
            text += (number > 1 ? " " : "") + std::to_string(in_header->getHeaderWord(number));
    return text;
}

// A cell for a spreadsheet: quoted, and a text that a spreadsheet would take for a formula
// ("=...", "+...", "@...") starts with an apostrophe, so a serial number is never run.
std::string CsvCell(const std::string& in_text)
{
    std::string cell = "\"";
    // A leading tab is prefixed the same way; for example =SUM(A1) becomes the cell "'=SUM(A1)",
    // and each inner double quote is doubled as CSV requires.
    if (!in_text.empty() && (in_text[0] == '=' || in_text[0] == '+' || in_text[0] == '@' || in_text[0] == '\t')) cell += '\'';
    for (const char byte : in_text) cell += byte == '"' ? std::string("\"\"") : std::string(1, byte);
    return cell + "\"";
}

// Text for an XML attribute or element; control characters XML cannot hold become blanks.
std::string XmlText(const std::string& in_text)
{
    std::string text;
    for (const char byte : in_text) {
        switch (byte) {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '"': text += "&quot;"; break;
        case '\'': text += "&apos;"; break;
        // The cast keeps bytes of 0x80 and above, such as UTF-8 sequences, from reading as
        // negative; carriage return is among the bytes turned into blanks.
        default: text += static_cast<unsigned char>(byte) < 0x20 && byte != '\n' && byte != '\t' ? ' ' : byte;
        }
    }
    return text;
}

std::string TestCaseXml(const TUnitRecord& in_record)
{
    // JUnit wants seconds: DurationMs 1234 gives "1" and the last three digits of 1000 + 234, so
    // time="1.234"; 5 ms gives "0.005".
    std::string xml = "    <testcase classname=\"station." + XmlText(in_record.Port) + "\" name=\"" + XmlText(in_record.Serial) +
                      "\" time=\"" + std::to_string(in_record.DurationMs / 1000) + "." +
                      std::to_string(1000 + in_record.DurationMs % 1000).substr(1) + "\"";
    // A passed unit is an empty testcase element; a failed one carries a failure whose type is the
    // step word and whose text is the record's message.
    if (in_record.Passed) return xml + "/>\n";
    const std::string step = in_record.FailedStep ? StationStepName(*in_record.FailedStep) : "";
    return xml + ">\n      <failure type=\"" + step + "\" message=\"" + XmlText(step + ": " + in_record.Message) + "\">" +
           XmlText(in_record.Message) + "</failure>\n    </testcase>\n";
}

const char* const JunitEnd = "  </testsuite>\n</testsuites>\n";

void Check(const std::ios& in_stream, const fs::path& in_file)
{
    // A stream tests false once a failed open or write sets its fail or bad bit; both surface as
    // one error naming the file.
    if (!in_stream) throw std::runtime_error(AbsolutePathText(in_file) + ": cannot be written");
}

} // namespace

std::string StationRunName(std::chrono::system_clock::time_point in_start) { return TimeText(in_start, true); }

nlohmann::ordered_json UnitRecordJson(const TUnitRecord& in_record)
{
    return {{"serial", in_record.Serial},
            {"port", in_record.Port},
            {"operator", in_record.Operator},
            {"start", TimeText(in_record.Start, false)},
            {"duration_ms", in_record.DurationMs},
            {"recipe", in_record.Recipe},
            {"recipe_sha256", in_record.RecipeSha256},
            {"words_before", WordsJson(in_record.Before)},
            {"words_after", WordsJson(in_record.After)},
            {"result", in_record.Passed ? "pass" : "fail"},
            {"failed_step", in_record.FailedStep ? nlohmann::ordered_json(StationStepName(*in_record.FailedStep)) : nullptr},
            {"message", in_record.Passed ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(in_record.Message)}};
}

TStationReport::TStationReport(const fs::path& in_folder, const std::string& in_runName) : m_folder(in_folder)
{
    std::error_code error;
    if (!fs::is_directory(in_folder, error))
        throw std::runtime_error(AbsolutePathText(in_folder) + ": the report folder is not there");
    // An earlier run's report is never overwritten.
    for (int attempt = 1;; ++attempt) {
        // For example, when the first name's .csv exists, the name gets "-2", then "-3" if that is
        // taken too. The error_code form of exists yields false on error, so an unreadable entry
        // does not block a name.
        m_runName = in_runName + (attempt == 1 ? "" : "-" + std::to_string(attempt));
        bool taken = false;
        for (const char* extension : Extensions) taken = taken || fs::exists(File(extension), error);
        if (!taken) break;
    }
    m_jsonl.open(File(".jsonl"), std::ios::out | std::ios::binary);
    Check(m_jsonl, File(".jsonl"));
    m_csv.open(File(".csv"), std::ios::out | std::ios::binary);
    // The header row is flushed before the check, so a failed open shows up here too; CRLF ends
    // each row.
    m_csv << "serial,port,operator,start,duration_ms,recipe,recipe_sha256,result,failed_step,message,words_before,words_after\r\n"
          << std::flush;
    Check(m_csv, File(".csv"));
    // in|out|trunc creates or empties the file; in|out without trunc would fail on a file that is
    // not there.
    m_junit.open(File(".junit.xml"), std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    m_junit << JunitHead("");
    // Until a unit is added the file is a valid empty suite; m_junitTail marks where the closing
    // tags begin.
    m_junitTail = m_junit.tellp();
    m_junit << JunitEnd << std::flush;
    Check(m_junit, File(".junit.xml"));
}

TStationReport::~TStationReport()
{
    // A destructor must not let an exception out, so Finish's error is dropped here.
    try {
        Finish();
    } catch (const std::exception&) {
        // Each record is on disk already; only the counts are missing.
    }
}

fs::path TStationReport::File(const std::string& in_extension) const { return m_folder / PathFromUtf8(m_runName + in_extension); }

std::string TStationReport::JunitHead(const std::string& in_suiteAttributes) const
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n  <testsuite name=\"station " + XmlText(m_runName) + "\"" +
           in_suiteAttributes + ">\n";
}

void TStationReport::Add(const TUnitRecord& in_record)
{
    // Compact one-line JSON. Invalid UTF-8 becomes U+FFFD instead of making dump throw. Strings
    // escape newlines, so a record never spans two lines.
    const std::string line = UnitRecordJson(in_record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // Only the free-text fields are quoted; time, digest, result, step and word lists hold no
    // comma or quote.
    const std::string row = CsvCell(in_record.Serial) + "," + CsvCell(in_record.Port) + "," + CsvCell(in_record.Operator) + "," +
                            TimeText(in_record.Start, false) + "," + std::to_string(in_record.DurationMs) + "," +
                            CsvCell(in_record.Recipe) + "," + in_record.RecipeSha256 + "," +
                            (in_record.Passed ? "pass" : "fail") + "," +
                            (in_record.FailedStep ? StationStepName(*in_record.FailedStep) : "") + "," +
                            CsvCell(in_record.Message) + "," + WordsText(in_record.Before) + "," + WordsText(in_record.After) +
                            "\r\n";
    const std::string testCase = TestCaseXml(in_record);
    // All formatting happens before the lock, so threads wait for one another only during the
    // writes.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jsonl << line << std::flush;
    Check(m_jsonl, File(".jsonl"));
    m_csv << row << std::flush;
    Check(m_csv, File(".csv"));
    // The closing tags are overwritten by the new test case and written again after it.
    m_testCases.push_back(testCase);
    if (!in_record.Passed) ++m_failures;
    m_junit.seekp(m_junitTail);
    m_junit << testCase;
    m_junitTail = m_junit.tellp();
    m_junit << JunitEnd << std::flush;
    Check(m_junit, File(".junit.xml"));
}

void TStationReport::Finish()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_finished is set before the save, so a later call, including the destructor's, returns at
    // once whatever the first did.
    if (m_finished) return;
    m_finished = true;
    m_junit.close();
    // Counts only at the end: the file written while units finish stays valid without them.
    std::string xml = JunitHead(" tests=\"" + std::to_string(m_testCases.size()) + "\" failures=\"" + std::to_string(m_failures) + "\"");
    for (const std::string& testCase : m_testCases) xml += testCase;
    try {
        SaveFile(File(".junit.xml"), xml + JunitEnd);
    } catch (const std::system_error& error) {
        throw std::runtime_error(AbsolutePathText(File(".junit.xml")) + ": " + EnglishErrorText(error.code()));
    }
}

std::vector<TRecordedUnit> ReadRunRecords(const std::string& in_text)
{
    std::vector<TRecordedUnit> units;
    std::size_t start = 0, lineNumber = 0;
    // Only text ending in '\n' is taken as a line; whatever follows the last newline is never
    // read.
    for (std::size_t end; (end = in_text.find('\n', start)) != std::string::npos; start = end + 1) {
        // Counted before the blank-line check, so the number in an error is the line's number in
        // the file, from 1.
        ++lineNumber;
        const std::string line = in_text.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Parsed without exceptions: malformed text yields a discarded value, which is no object
        // and so ends in the invalid_argument below.
        const auto record = nlohmann::json::parse(line, nullptr, false);
        const auto text = [&record](const char* in_key) -> const nlohmann::json* {
            const auto found = record.is_object() ? record.find(in_key) : record.end();
            // A key counts only when the record is an object and the key holds a string; a number
            // or null there is treated as missing.
            return record.is_object() && found != record.end() && found->is_string() ? &*found : nullptr;
        };
        const nlohmann::json *serial = text("serial"), *port = text("port"), *recipe = text("recipe"),
                             *digest = text("recipe_sha256"), *result = text("result");
        // Any other result, such as "skipped", rejects the line; operator, start, words and
        // message are not checked.
        if (!serial || !port || !recipe || !digest || !result || (*result != "pass" && *result != "fail"))
            throw std::invalid_argument("line " + std::to_string(lineNumber) +
                                        " is no unit's record (serial, port, recipe, recipe_sha256, result)");
        units.push_back({serial->get<std::string>(), port->get<std::string>(), recipe->get<std::string>(),
                         digest->get<std::string>(), *result == "pass"});
    }
    return units;
}
