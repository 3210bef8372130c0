// The station's parts below the companion: serial numbers, the recipe's digest, the sequence
// of one unit and many, and the report as it stands while units finish.

#include "Sha256.h"
#include "StationReport.h"
#include "StationRun.h"
#include "StationSerials.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Exercises the station's parts through gtest: serial counting and parsing, the hex SHA-256
// digest, one unit's run, a batch run, and the report files. TScriptedUnit plays a device port: it
// hands headers straight back and throws at one named step. RunStation builds each unit's port
// through a factory lambda, which may also throw. The report test adds records from eight threads
// and reads the files before Finish, as a killed run leaves them, then reads the JSONL back
// through ReadRunRecords. Occurrences counts overlapping matches, since each search resumes one
// character past the last hit.
std::size_t Occurrences(const std::string& in_text, const std::string& in_part)
{
    std::size_t count = 0;
    for (std::size_t at = in_text.find(in_part); at != std::string::npos; at = in_text.find(in_part, at + 1)) ++count;
    return count;
}

TEST(StationSerials, CountUpTheLastDigitsAndRefuseWhatCannotNameOneUnitEach)
{
    // Only the last run of digits counts up. It keeps its width while the number fits ("0099" to
    // "0100") and grows when it does not ("999" to "1000"); "SN-12-x9y" leaves the earlier "12"
    // untouched.
    const std::vector<std::pair<std::string, std::string>> next = {
        {"A-0099", "A-0100"}, {"A-0100", "A-0101"}, {"X9", "X10"}, {"999", "1000"}, {"7B", "8B"}, {"SN-12-x9y", "SN-12-x10y"}};
    for (const auto& [serial, expected] : next) EXPECT_EQ(NextSerial(serial), expected) << serial;
    // With no digit to count, both NextSerial and CountedSerials throw invalid_argument.
    EXPECT_THROW(NextSerial("ABC"), std::invalid_argument);
    EXPECT_THROW(CountedSerials("ABC", 1), std::invalid_argument);
    EXPECT_EQ(CountedSerials("A-0099", 3), (std::vector<std::string>{"A-0099", "A-0100", "A-0101"}));

    // Spaces and carriage returns around each serial are trimmed, and blank lines at the end are
    // dropped, whether or not the last serial ends in a newline.
    EXPECT_EQ(SerialsOfText(" S-1 \r\nS-2\r\n\r\n\n"), (std::vector<std::string>{"S-1", "S-2"}));
    EXPECT_EQ(SerialsOfText("S-1\nS-2"), (std::vector<std::string>{"S-1", "S-2"}));
    // A blank line between serials, a repeated serial or a blank first line each throw.
    for (const char* text : {"S-1\n\nS-2\n", "S-1\nS-2\nS-1\n", "  \nS-1\n"}) EXPECT_THROW(SerialsOfText(text), std::invalid_argument) << text;
}

TEST(StationSha256, GivesTheStandardsDigests)
{
    // Empty input still yields a digest, that of the padding block alone.
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Padding that needs a block of its own.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million characters run through many blocks, so carries across block boundaries are
    // covered.
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Words not named keep the default header's values.
TSettingsHeader HeaderWith(std::initializer_list<std::pair<int32_t, uint16_t>> in_words)
{
    TSettingsHeader header;
    for (const auto& [number, value] : in_words) header.setHeaderWord(number, value);
    return header;
}

// A unit that holds what it is sent, and fails where it is told to.
class TScriptedUnit : public TStationUnitPort {
public:
    // An empty m_failAt fails no step, since Step only compares it with the non-empty step names.
    explicit TScriptedUnit(TSettingsHeader in_held, std::string in_failAt = "") : m_held(in_held), m_failAt(std::move(in_failAt)) {}
    TSettingsHeader ReadBeforeWrite() override { return Step("read", m_held); }
    // Write keeps what it is sent, so ReadBack returns it and the comparison after the write
    // matches.
    void Write(const TSettingsHeader& in_header) override { m_held = Step("write", in_header); }
    TSettingsHeader ReadBack() override { return Step("read_back", m_held); }
    // Store ignores its argument; only the failure check runs.
    void Store(const TSettingsHeader&) override { Step("store", m_held); }
    bool Answers() override { return true; }
    void Close() override { Closed = true; }
    bool Closed = false;

private:
    TSettingsHeader Step(const std::string& in_step, const TSettingsHeader& in_header)
    {
        // The message becomes the unit record's Message, e.g. "unplugged at store".
        if (in_step == m_failAt) throw std::runtime_error("unplugged at " + in_step);
        return in_header;
    }
    TSettingsHeader m_held;
    std::string m_failAt;
};

TEST(StationRun, EachUnitFailsAloneAtItsStepAndKeepsItsOwnFieldsWords)
{
    TStationOptions options;
    options.Recipe = HeaderWith({{1, 1}, {3, 5}, {8, 300}});
    // Word 8 is both in the recipe (300) and in Keep, so each unit must end with its own 1000 +
    // index there.
    options.Keep = {FindSettingsField("lvdt_offset")};
    options.Operator = "anna";
    const std::vector<TStationUnit> units = {{"P1", "S-1"}, {"P2", "S-2"}, {"P3", "S-3"}, {"P4", "S-4"}};
    std::vector<TScriptedUnit*> made(units.size(), nullptr);
    // Atomic so that the count holds if RunStation reports units from more than one thread.
    std::atomic<int> finished{0};
    TStationObserver observer;
    observer.UnitFinished = [&](const TUnitRecord&) { ++finished; };
    const std::vector<TUnitRecord> records = RunStation(
        units,
        [&](const TStationUnit& in_unit) -> std::unique_ptr<TStationUnitPort> {
            // The index is only right if RunStation hands the factory references into units itself
            // rather than copies.
            const std::size_t index = static_cast<std::size_t>(&in_unit - units.data());
            // P4 gets no port at all, and its record must show the Read step as failed.
            if (index == 3) throw std::runtime_error("no such port");
            auto unit = std::make_unique<TScriptedUnit>(HeaderWith({{8, static_cast<uint16_t>(1000 + index)}}),
                                                        index == 1 ? "store" : "");
            made[index] = unit.get();
            return unit;
        },
        options, observer);
    ASSERT_EQ(records.size(), 4u);
    // Failed units are reported to UnitFinished as well: 4, not 2.
    EXPECT_EQ(finished, 4);
    EXPECT_TRUE(records[0].Passed);
    EXPECT_EQ(records[0].After->getHeaderWord(8), 1000); // the unit's own LVDT offset
    EXPECT_EQ(records[0].After->getHeaderWord(3), 5);
    EXPECT_TRUE(records[2].Passed);
    EXPECT_EQ(records[2].After->getHeaderWord(8), 1002);
    EXPECT_FALSE(records[1].Passed);
    EXPECT_EQ(records[1].FailedStep, TStationStep::Store);
    EXPECT_EQ(records[1].Message, "unplugged at store");
    EXPECT_FALSE(records[3].Passed);
    EXPECT_EQ(records[3].FailedStep, TStationStep::Read);
    EXPECT_EQ(records[3].Message, "no such port");
    for (const TUnitRecord& record : records) EXPECT_EQ(record.Operator, "anna");
}

// A cancel ends a unit between two steps, never inside one: the step it asked during runs to
// its end, the next is not begun, and the record says which one that was.
TEST(StationRun, ACancelEndsAUnitAtTheNextStepBoundary)
{
    TStationOptions options;
    options.Recipe = HeaderWith({{3, 5}});
    for (const TStationStep cancelAt : {TStationStep::Read, TStationStep::ReadBack, TStationStep::Store}) {
        std::vector<TStationStep> begun;
        TStationObserver observer;
        observer.StepStarted = [&](const TStationUnit&, TStationStep in_step) { begun.push_back(in_step); };
        // Casting the step to a count ties cancelAt's enum value to the number of steps begun
        // before it. The cancel is thus asked for just before that step would start.
        observer.CancelRequested = [&] { return begun.size() == static_cast<std::size_t>(cancelAt); };
        TScriptedUnit unit(HeaderWith({{3, 1}}));
        const TUnitRecord record = RunStationUnit({"P1", "S-1"}, unit, options, observer);
        EXPECT_FALSE(record.Passed);
        EXPECT_TRUE(record.Cancelled);
        EXPECT_EQ(record.FailedStep, cancelAt);
        EXPECT_EQ(record.Message, std::string("cancelled before the step ") + StationStepName(cancelAt));
        // The port is closed even on a cancelled run.
        EXPECT_TRUE(unit.Closed);
        EXPECT_EQ(begun.size(), static_cast<std::size_t>(cancelAt)) << StationStepName(cancelAt);
    }
}

// Even serials pass; a failed record carries ReadBack and a message, so the JUnit file gets a
// failure element for it.
TUnitRecord Record(const std::string& in_serial, bool in_passed)
{
    TUnitRecord record;
    record.Serial = in_serial;
    record.Port = "COM5";
    record.Operator = "anna";
    record.Recipe = "recipe.hdr";
    record.RecipeSha256 = Sha256Hex("recipe");
    record.Before = HeaderWith({{1, 1}});
    record.Passed = in_passed;
    if (!in_passed) {
        record.FailedStep = TStationStep::ReadBack;
        record.Message = "p 100 -> 7";
    }
    return record;
}

TEST(StationReport, EveryFinishedUnitIsWholeInEachFileWhileTheRunGoesOnAndNoRunIsOverwritten)
{
    TTemporaryFolder folder;
    TStationReport report(folder.Path(), "2026-12-13T10-00-00Z");
    std::vector<std::thread> threads;
    // Even k pass, so 8 adds give 4 failures; each thread captures its own k by value.
    for (int k = 0; k < 8; ++k) threads.emplace_back([&, k] { report.Add(Record("S-" + std::to_string(k), k % 2 == 0)); });
    for (std::thread& thread : threads) thread.join();
    // Before Finish, as a killed run leaves it.
    const std::string jsonl = ReadTextFile(report.File(".jsonl"));
    EXPECT_EQ(ReadRunRecords(jsonl).size(), 8u);
    const std::string junit = ReadTextFile(report.File(".junit.xml"));
    EXPECT_EQ(Occurrences(junit, "<testcase "), 8u);
    EXPECT_EQ(Occurrences(junit, "<failure "), 4u);
    // Each Add leaves the closing tags in place, so the file is well formed at every moment; the
    // last 29 characters are exactly those tags.
    EXPECT_EQ(junit.substr(junit.size() - 29), "  </testsuite>\n</testsuites>\n");
    // Nine CRLF line ends: one header line plus one per unit.
    EXPECT_EQ(Occurrences(ReadTextFile(report.File(".csv")), "\r\n"), 9u);
    report.Finish();
    // The totals in the suite's attributes are only checked after Finish.
    EXPECT_NE(ReadTextFile(report.File(".junit.xml")).find("tests=\"8\" failures=\"4\""), std::string::npos);

    // The same run name in the same folder gets "-2", and the first run's JSONL keeps its 8
    // records.
    TStationReport second(folder.Path(), "2026-12-13T10-00-00Z");
    EXPECT_EQ(second.RunName(), "2026-12-13T10-00-00Z-2");
    EXPECT_EQ(ReadRunRecords(ReadTextFile(report.File(".jsonl"))).size(), 8u);
    // A folder that does not exist throws runtime_error at construction.
    EXPECT_THROW(TStationReport(folder.Path() / "missing", "run"), std::runtime_error);
}

TEST(StationReport, ASerialNumberIsNeverMarkupNorAFormula)
{
    TTemporaryFolder folder;
    {
        // The inner scope ends the report before the files are read.
        TStationReport report(folder.Path(), "run");
        report.Add(Record("=HYPERLINK(\"x\")", true));
        report.Add(Record("<a&\"b'>", false));
    }
    const std::string csv = ReadTextFile(folder.Path() / "run.csv");
    // The CSV field is quoted, its inner quotes doubled and an apostrophe put before the "=".
    EXPECT_NE(csv.find("\"'=HYPERLINK(\"\"x\"\")\""), std::string::npos) << csv;
    const std::string junit = ReadTextFile(folder.Path() / "run.junit.xml");
    EXPECT_NE(junit.find("name=\"&lt;a&amp;&quot;b&apos;&gt;\""), std::string::npos) << junit;
    // Only CSV and XML are escaped; the JSONL gives back the serial as it was.
    EXPECT_EQ(ReadRunRecords(ReadTextFile(folder.Path() / "run.jsonl"))[1].Serial, "<a&\"b'>");
}

TEST(StationReport, ARunsRecordsAreReadBackWithoutATornLastLine)
{
    const std::string whole = UnitRecordJson(Record("S-1", false)).dump() + "\n" + UnitRecordJson(Record("S-2", true)).dump() + "\n";
    // A last line with no newline counts as torn and is dropped; the two whole records survive.
    const std::vector<TRecordedUnit> units = ReadRunRecords(whole + "{\"serial\":\"S-3\",\"po");
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].Serial, "S-1");
    EXPECT_FALSE(units[0].Passed);
    EXPECT_TRUE(units[1].Passed);
    EXPECT_EQ(units[1].RecipeSha256, Sha256Hex("recipe"));
    // A complete line that is not JSON throws instead of being skipped.
    EXPECT_THROW(ReadRunRecords(whole + "not json\n"), std::invalid_argument);
    // A result other than the known values throws invalid_argument.
    EXPECT_THROW(ReadRunRecords("{\"serial\":\"S-1\",\"port\":\"COM5\",\"result\":\"maybe\"}\n"), std::invalid_argument);
}

} // namespace
