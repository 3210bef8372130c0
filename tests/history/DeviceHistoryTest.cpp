/*
 * Tests a history of settings headers kept as one file per entry in a folder: the file's name
 * carries the entry's UTC time, port, kind and optional serial number and operator, and its body
 * holds the header's bytes. Each test makes a fresh temporary folder, builds a TDeviceHistory on
 * it, Adds headers at fixed times and checks what List, Read and Dropped give back afterwards. The
 * folder is the only state the calls share, including a `.summary` file that some tests damage or
 * replace between Adds. Other tests cover the free helpers: port names made safe for file names,
 * filters and "@N" references, where the folder lives, and the limit read from the limits file.
 */
#include "DeviceHistory.h"

#include "FileAccess.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

// A UTC time, to the millisecond.
Clock::time_point Utc(int in_year, int in_month, int in_day, int in_hour, int in_minute, int in_second, int in_ms)
{
    // Zero-initialised, so tm_isdst and the fields left unset are 0; timegm then reads the fields
    // as UTC whatever the local zone is, so Utc(1970, 1, 1, 0, 0, 0, 0) is the clock's epoch.
    std::tm parts{};
    parts.tm_year = in_year - 1900;
    parts.tm_mon = in_month - 1;
    parts.tm_mday = in_day;
    parts.tm_hour = in_hour;
    parts.tm_min = in_minute;
    parts.tm_sec = in_second;
#ifdef _WIN32
    // _mkgmtime is the Windows counterpart of timegm.
    const std::time_t seconds = _mkgmtime(&parts);
#else
    const std::time_t seconds = timegm(&parts);
#endif
    // time_t holds whole seconds, so the milliseconds are added afterwards; 123 here becomes
    // ".123" in an entry's name.
    return Clock::from_time_t(seconds) + std::chrono::milliseconds(in_ms);
}

// Word 1 tells the tests' entries apart after a Read; word 16 set to 0xBEEF shows that a later
// word survives the round trip as well.
TSettingsHeader HeaderWithFirstWord(uint16_t in_value)
{
    TSettingsHeader header;
    header.setHeaderWord(1, in_value);
    header.setHeaderWord(16, 0xBEEF);
    return header;
}

// Only the file names, in List's order, so an expectation checks the names and the order together.
std::vector<std::string> FileNames(const std::vector<THistoryEntry>& in_entries)
{
    std::vector<std::string> names;
    for (const THistoryEntry& entry : in_entries) names.push_back(entry.file.filename().u8string());
    return names;
}

} // namespace

TEST(DeviceHistory, EntriesAreNamedByTimePortAndKindAndListedNewestFirst)
{
    TTemporaryFolder folder;
    const TDeviceHistory history(folder.Path() / "history");
    EXPECT_TRUE(history.List().empty()) << "a missing folder is an empty history";

    // Add returns an empty string on success and a reason otherwise, so comparing with "" checks
    // that no problem came back.
    EXPECT_EQ(history.Add(THistoryKind::Read, "/dev/ttyUSB0", HeaderWithFirstWord(1), Utc(2026, 12, 13, 10, 42, 7, 123)), "");
    EXPECT_EQ(history.Add(THistoryKind::Written, "/dev/ttyUSB0", HeaderWithFirstWord(2), Utc(2026, 12, 13, 10, 43, 0, 5)), "");
    EXPECT_EQ(history.Add(THistoryKind::Stored, "COM5", HeaderWithFirstWord(3), Utc(2027, 1, 2, 0, 0, 0, 0)), "");

    const std::vector<THistoryEntry> entries = history.List();
    // The time is written with '-' for ':' and a closing 'Z', the port made safe ("/dev/ttyUSB0"
    // gives "dev-ttyUSB0"), the kind in lower case, then ".hdr"; the 2027 entry comes first
    // although it was added last.
    EXPECT_EQ(FileNames(entries), (std::vector<std::string>{
                                      "2027-01-02T00-00-00.000Z_COM5_stored.hdr",
                                      "2026-12-13T10-43-00.005Z_dev-ttyUSB0_written.hdr",
                                      "2026-12-13T10-42-07.123Z_dev-ttyUSB0_read.hdr",
                                  }));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].port, "dev-ttyUSB0");
    EXPECT_EQ(entries[1].kind, THistoryKind::Written);
    EXPECT_EQ(entries[1].time, Utc(2026, 12, 13, 10, 43, 0, 5));
    // Each entry's file is exactly one header long.
    EXPECT_EQ(fs::file_size(entries[0].file), TSettingsHeader::FileSize);
    // entries[2] is the oldest, the read that was given word 1.
    const TSettingsHeader read = TDeviceHistory::Read(entries[2]);
    EXPECT_EQ(read.getHeaderWord(1), 1);
    EXPECT_EQ(read.getHeaderWord(16), 0xBEEF);
}

TEST(DeviceHistory, AnEntryForAUnitNamesItsSerialNumberAndOperatorAndStays32Bytes)
{
    TTemporaryFolder folder;
    const TDeviceHistory history(folder.Path());
    // Serial number and operator; an empty one appears as "-" in the name, and '_' or '/' in a
    // serial number become '-', as "SN_7/x" gives "SN-7-x".
    const THistoryUnit units[] = {{"A-0100", "anna"}, {"SN_7/x", ""}, {"", "bo"}};
    // The millisecond k tells the three entries apart, so the unit with k = 2 is listed first.
    for (std::size_t k = 0; k < std::size(units); ++k)
        ASSERT_EQ(history.Add(THistoryKind::Written, "COM5", HeaderWithFirstWord(1), Utc(2026, 12, 13, 10, 42, 7, int(k)),
                              TDurability::Unflushed, units[k]),
                  "");
    const std::vector<THistoryEntry> entries = history.List();
    EXPECT_EQ(FileNames(entries), (std::vector<std::string>{
                                      "2026-12-13T10-42-07.002Z_COM5_written_-_bo.hdr",
                                      "2026-12-13T10-42-07.001Z_COM5_written_SN-7-x_-.hdr",
                                      "2026-12-13T10-42-07.000Z_COM5_written_A-0100_anna.hdr",
                                  }));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].serial, "A-0100");
    EXPECT_EQ(entries[2].operatorName, "anna");
    EXPECT_EQ(entries[2].port, "COM5");
    EXPECT_EQ(entries[2].kind, THistoryKind::Written);
    // A "-" in the name reads back as an empty field, not as "-".
    EXPECT_EQ(entries[1].operatorName, "");
    EXPECT_EQ(entries[0].serial, "");
    EXPECT_EQ(fs::file_size(entries[0].file), TSettingsHeader::FileSize);
}

TEST(DeviceHistory, TimesSurviveTheNameRoundTrip)
{
    TTemporaryFolder folder;
    const TDeviceHistory history(folder.Path());
    // Day and year edges: the leap day, the day after February in 2100, which has no 29th, and the
    // epoch itself.
    const Clock::time_point times[] = {
        Utc(2024, 2, 29, 23, 59, 59, 999), // leap day
        Utc(1999, 12, 31, 0, 0, 0, 1),
        Utc(2100, 3, 1, 12, 0, 0, 0), // 2100 is no leap year
        Utc(1970, 1, 1, 0, 0, 0, 0),
    };
    for (const Clock::time_point time : times) {
        // The same port and kind each time, so only the name's time can differ between the file
        // written and the file read back.
        ASSERT_EQ(history.Add(THistoryKind::Read, "COM1", TSettingsHeader(), time), "");
        EXPECT_EQ(history.List().front().time, time) << history.List().front().file;
        // Removed so that the next time, even an older one, is the only entry and sits at front().
        fs::remove(history.List().front().file);
    }
}

TEST(DeviceHistory, EntriesInOneMillisecondOrAfterTheClockWasSetBackAreKeptInOrder)
{
    TTemporaryFolder folder;
    const TDeviceHistory history(folder.Path());
    const Clock::time_point now = Utc(2026, 12, 13, 10, 0, 0, 0);
    // A write and its store in one millisecond, where "stored" sorts before "written"; another
    // port's; and one after the clock went back an hour.
    ASSERT_EQ(history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(1), now), "");
    ASSERT_EQ(history.Add(THistoryKind::Written, "COM5", HeaderWithFirstWord(2), now), "");
    ASSERT_EQ(history.Add(THistoryKind::Stored, "COM5", HeaderWithFirstWord(3), now), "");
    ASSERT_EQ(history.Add(THistoryKind::Read, "COM1", HeaderWithFirstWord(4), now), "");
    // Added last but with a time an hour before the others; listing must still put it first.
    ASSERT_EQ(history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(5), now - std::chrono::hours(1)), "");
    const std::vector<THistoryEntry> entries = history.List();
    ASSERT_EQ(entries.size(), 5u);
    // word 1 equals 5 - index: entries[0] must hold 5 (the entry added last, dated earlier) and
    // entries[4] hold 1, so ties and a clock set back keep the order of adding.
    for (std::size_t index = 0; index < entries.size(); ++index)
        EXPECT_EQ(TDeviceHistory::Read(entries[index]).getHeaderWord(1), 5 - index) << "the later entry is the newer";
}

TEST(DeviceHistory, TheLimitRemovesTheOldestAndZeroKeepsNothing)
{
    TTemporaryFolder folder;
    // A limit of 3 entries for folder "a".
    const TDeviceHistory history(folder.Path() / "a", 3);
    for (int minute = 0; minute < 5; ++minute)
        ASSERT_EQ(history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(static_cast<uint16_t>(minute)),
                              Utc(2026, 1, 1, 0, minute, 0, 0)),
                  "");
    const std::vector<THistoryEntry> entries = history.List();
    ASSERT_EQ(entries.size(), 3u);
    // Minutes 0 to 4 were added, so the three kept are minutes 2 to 4 and the oldest holds word 2;
    // Dropped reports the single entry the last Add removed.
    EXPECT_EQ(TDeviceHistory::Read(entries.back()).getHeaderWord(1), 2);
    EXPECT_EQ(history.Dropped(), 1u);

    // A limit of 0 keeps nothing: Add still reports success, yet it does not even create the
    // folder.
    const TDeviceHistory none(folder.Path() / "b", 0);
    EXPECT_EQ(none.Add(THistoryKind::Read, "COM5", TSettingsHeader()), "");
    EXPECT_FALSE(fs::exists(folder.Path() / "b"));
}

TEST(DeviceHistory, AFullHistoryDropsItsOldestHundredthAtOnce)
{
    // Two hundred entries left by an earlier version, which kept no summary of them.
    TTemporaryFolder folder;
    char name[64];
    for (int index = 0; index < 200; ++index) {
        // index / 60 and index % 60 give minutes and seconds, so index 199 is "00-03-19" and index
        // 0 the oldest.
        std::snprintf(name, sizeof name, "2026-01-01T00-%02d-%02d.000Z_COM5_read.hdr", index / 60, index % 60);
        // 32 NUL bytes, the size of a header file.
        WriteTextFile(folder.Path() / name, std::string(32, '\0'));
    }
    // The 200 entries already fill the limit of 200.
    const TDeviceHistory history(folder.Path(), 200);
    ASSERT_EQ(history.Add(THistoryKind::Written, "COM5", HeaderWithFirstWord(7), Utc(2026, 1, 2, 0, 0, 0, 0)), "");
    const std::vector<THistoryEntry> entries = history.List();
    // The new entry makes 201; pruning goes down to the limit less a hundredth, 200 - 2 = 198, so
    // 3 entries go at once.
    ASSERT_EQ(entries.size(), 198u);
    EXPECT_EQ(history.Dropped(), 3u);
    EXPECT_EQ(TDeviceHistory::Read(entries.front()).getHeaderWord(1), 7);
    EXPECT_EQ(entries.back().file.filename().u8string(), "2026-01-01T00-00-03.000Z_COM5_read.hdr"); // 201 less 198
    // Below the limit again, the next entries remove nothing.
    ASSERT_EQ(history.Add(THistoryKind::Read, "COM5", TSettingsHeader(), Utc(2026, 1, 3, 0, 0, 0, 0)), "");
    // 199 stays within the limit of 200, so this Add removes nothing and Dropped, which reports
    // the last Add, gives 0.
    EXPECT_EQ(history.List().size(), 199u);
    EXPECT_EQ(history.Dropped(), 0u);
}

// What a unit held before its last write is what "@2" puts back: no pruning drops it, however
// many entries of other ports came after.
TEST(DeviceHistory, PruningKeepsTheStateBeforeEachPortsLastWrite)
{
    TTemporaryFolder folder;
    // A limit of 4, while 17 entries are added in all.
    const TDeviceHistory history(folder.Path(), 4);
    int minute = 0;
    auto add = [&](THistoryKind in_kind, const char* in_port, uint16_t in_word) {
        ASSERT_EQ(history.Add(in_kind, in_port, HeaderWithFirstWord(in_word), Utc(2026, 1, 1, 0, minute++, 0, 0)), "");
    };
    add(THistoryKind::Read, "COM1", 1);    // COM1's state before an older write
    add(THistoryKind::Written, "COM1", 2);
    add(THistoryKind::Read, "COM1", 2);    // before COM1's last write
    add(THistoryKind::Written, "COM1", 3);
    add(THistoryKind::Stored, "COM1", 3);
    add(THistoryKind::Read, "COM2", 20);   // before COM2's last write
    add(THistoryKind::Written, "COM2", 21);
    for (uint16_t word = 30; word < 40; ++word) add(THistoryKind::Read, "COM3", word);
    // The last Add removes one entry, COM3's read of word 35, the fifth newest.
    EXPECT_EQ(history.Dropped(), 1u);
    std::vector<std::pair<std::string, uint16_t>> kept;
    for (const THistoryEntry& entry : history.List()) kept.emplace_back(entry.port, TDeviceHistory::Read(entry).getHeaderWord(1));
    // The four newest COM3 reads fill the limit; beyond them only the entries around each port's
    // last write stay: COM2's 20 and 21 and COM1's two entries holding words 2 and 3, while COM1's
    // first entry, word 1, is gone.
    EXPECT_EQ(kept, (std::vector<std::pair<std::string, uint16_t>>{
                        {"COM3", 39}, {"COM3", 38}, {"COM3", 37}, {"COM3", 36}, {"COM2", 21}, {"COM2", 20}, {"COM1", 3}, {"COM1", 2}}));
}

TEST(DeviceHistory, ASummaryThatIsWrongNeverPutsANewEntryBeforeAnOlderOne)
{
    // The newest entry lies an hour ahead of the next one's time (a clock set back); the
    // summary beside the entries is damaged in ways a crash or a user may leave it.
    const std::string newest = "2026-01-01T01-00-00.000Z_COM5_written.hdr";
    // Each case has a summary the history's own writes would not leave; with every one of them the
    // entry added last must still be listed first.
    const std::string summaries[] = {
        "",
        "2\n",                                           // torn after the count
        "2\n" + newest,                                  // torn before the last line break
        "x\n" + newest + "\n",
        "0\n\n",                                         // no history can be empty after an entry
        "2\nnotes.txt\n",
    };
    for (const std::string& summary : summaries) {
        TTemporaryFolder folder;
        const TDeviceHistory history(folder.Path());
        ASSERT_EQ(history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(1), Utc(2026, 1, 1, 0, 0, 0, 0)), "");
        ASSERT_EQ(history.Add(THistoryKind::Written, "COM5", HeaderWithFirstWord(2), Utc(2026, 1, 1, 1, 0, 0, 0)), "");
        // Replaced after two Adds, so the third Add meets the damaged text.
        WriteTextFile(folder.Path() / ".summary", summary);
        // Dated 00:30, before the 01:00 entry, so ordering by the names' times alone would list it
        // second.
        ASSERT_EQ(history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(3), Utc(2026, 1, 1, 0, 30, 0, 0)), "");
        const std::vector<THistoryEntry> entries = history.List();
        ASSERT_EQ(entries.size(), 3u) << summary;
        // The entry added last, word 3, leads despite its earlier time.
        EXPECT_EQ(TDeviceHistory::Read(entries.front()).getHeaderWord(1), 3) << summary;
        EXPECT_EQ(entries[1].file.filename().u8string(), newest) << summary;
    }
}

TEST(DeviceHistory, ASummaryIsRewrittenWholeWhenItsTextShrinks)
{
    // The summary is written over in place: a longer text before it must not leave its tail.
    TTemporaryFolder folder;
    const TDeviceHistory history(folder.Path());
    ASSERT_EQ(history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(1), Utc(2026, 1, 1, 0, 0, 0, 0)), "");
    const std::string newest = "2026-01-01T00-00-00.000Z_COM5_read.hdr";
    // "0001\n" is three bytes longer than "2\n", so writing in place without truncating would
    // leave three bytes of the old text at the end.
    WriteTextFile(folder.Path() / ".summary", "0001\n" + newest + "\n");
    ASSERT_EQ(history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(2), Utc(2026, 1, 1, 0, 0, 1, 0)), "");
    std::ifstream file(folder.Path() / ".summary", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The summary holds the count on one line and the newest entry's name on the next, each ended
    // by a line break.
    EXPECT_EQ(text, "2\n2026-01-01T00-00-01.000Z_COM5_read.hdr\n");
}

TEST(DeviceHistory, OtherFilesInTheFolderAreNoEntriesAndStayUntouched)
{
    TTemporaryFolder folder;
    // Names close to an entry's: a wrong kind, a date that does not exist, a year out of range, a
    // missing zone or port, another extension, and serial and operator in the wrong place or
    // alone.
    const char* others[] = {
        "notes.txt",
        "2026-12-13T10-42-07.123Z_COM5_deleted.hdr", // no such kind
        "2026-13-13T10-42-07.123Z_COM5_read.hdr",    // no such month
        "2025-02-29T10-42-07.123Z_COM5_read.hdr",    // no such day
        "2263-01-01T00-00-00.000Z_COM5_read.hdr",    // beyond the clock's range
        "2201-01-01T00-00-00.000Z_COM5_read.hdr",    // beyond the entries' years
        "1969-12-31T23-59-59.999Z_COM5_read.hdr",
        "2026-12-13T10-42-07.123_COM5_read.hdr",     // no zone
        "2026-12-13T10-42-07.123Z__read.hdr",        // no port
        "2026-12-13T10-42-07.123Z_COM5_read.txt",
        "2026-12-13T10-42-07.123Z_COM5_read_A-1.hdr", // a serial number without an operator
        "2026-12-13T10-42-07.123Z_COM5_A-1_anna_read.hdr",
    };
    for (const char* name : others) WriteTextFile(folder.Path() / name, std::string(32, 'x'));
    // A limit of 1, so the second Add prunes; these files must neither count as entries nor be
    // removed.
    const TDeviceHistory history(folder.Path(), 1);
    ASSERT_EQ(history.Add(THistoryKind::Read, "COM5", TSettingsHeader(), Utc(2020, 1, 1, 0, 0, 0, 0)), "");
    ASSERT_EQ(history.Add(THistoryKind::Read, "COM5", TSettingsHeader(), Utc(2021, 1, 1, 0, 0, 0, 0)), "");
    EXPECT_EQ(FileNames(history.List()), std::vector<std::string>{"2021-01-01T00-00-00.000Z_COM5_read.hdr"});
    for (const char* name : others) EXPECT_TRUE(fs::exists(folder.Path() / name)) << name;
}

TEST(DeviceHistory, AFolderThatCannotBeWrittenGivesAReasonAndThrowsNothing)
{
    TTemporaryFolder folder;
    // A plain file where a folder of the path must be, so creating the history folder beneath it
    // fails.
    WriteTextFile(folder.Path() / "file", "not a folder");
    const TDeviceHistory history(folder.Path() / "file" / "history");
    const std::string problem = history.Add(THistoryKind::Written, "COM5", TSettingsHeader());
    // The reason names the path in the way, and Add returns it instead of throwing.
    EXPECT_NE(problem.find((folder.Path() / "file").u8string()), std::string::npos) << problem;
    EXPECT_TRUE(history.List().empty());
}

// What a device held before a write must be on disk before the write is sent: Add with
// Flushed returns only after a flush of the folder that began once the entry's name was there.
// Entries added at once by several threads (a station's units) share such flushes.
TEST(DeviceHistory, EntriesAddedAtOnceShareAFolderFlushThatBeganAfterEachWasWritten)
{
    TTemporaryFolder folder;
    const fs::path entries = folder.Path() / "history";
    std::mutex watched;
    std::vector<std::vector<std::string>> namesAtFlush; // the folder's names as each flush began
    int flushesEnded = 0;
    // The third argument replaces the folder flush; this one records the folder's names as each
    // flush starts, then delegates to FlushHistoryFolder.
    const TDeviceHistory history(entries, DefaultHistoryLimit, [&](const fs::path& in_folder) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(in_folder)) names.push_back(entry.path().filename().u8string());
        std::size_t flush;
        {
            const std::lock_guard<std::mutex> lock(watched);
            flush = namesAtFlush.size();
            namesAtFlush.push_back(names);
        }
        // The first flush takes long, as on a busy disk: the others' entries queue meanwhile.
        if (flush == 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The flush itself, after the names have been recorded.
        FlushHistoryFolder(in_folder);
        const std::lock_guard<std::mutex> lock(watched);
        ++flushesEnded;
    });

    constexpr int Units = 8;
    std::vector<int> endedBeforeReturn(Units, -1);
    std::vector<std::string> problems(Units);
    std::vector<std::thread> units;
    for (int unit = 0; unit < Units; ++unit)
        units.emplace_back([&, unit] {
            problems[unit] = history.Add(THistoryKind::Read, "COM" + std::to_string(unit), HeaderWithFirstWord(1));
            const std::lock_guard<std::mutex> lock(watched);
            // Recorded after Add has returned, so it counts only flushes that ended before that.
            endedBeforeReturn[unit] = flushesEnded;
        });
    for (std::thread& unit : units) unit.join();

    for (int unit = 0; unit < Units; ++unit) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(problems[unit], "");
        const std::string port = "_COM" + std::to_string(unit) + "_read";
        bool covered = false;
        // A unit is covered when one of the flushes that ended before its Add returned had its
        // entry's name in view as it started.
        for (int flush = 0; flush < endedBeforeReturn[unit] && !covered; ++flush)
            for (const std::string& name : namesAtFlush[static_cast<std::size_t>(flush)])
                covered = covered || name.find(port) != std::string::npos;
        EXPECT_TRUE(covered) << "returned before a flush that covers its entry had ended";
    }
    // Eight Adds with fewer than eight flushes: some flushes served several entries.
    EXPECT_LT(namesAtFlush.size(), std::size_t{Units}) << "each entry flushed the folder alone";
    EXPECT_EQ(history.List().size(), std::size_t{Units});

    // An entry left to the system flushes nothing.
    const std::size_t flushes = namesAtFlush.size();
    // TDurability::Unflushed skips the flush callback; the Adds above, given no durability, ran
    // it.
    EXPECT_EQ(history.Add(THistoryKind::Read, "COM9", HeaderWithFirstWord(2), Clock::now(), TDurability::Unflushed), "");
    EXPECT_EQ(namesAtFlush.size(), flushes);
}

// A flush that fails is the Add's failure (the write it guards is then not sent); the next
// entry flushes again.
TEST(DeviceHistory, AFolderFlushThatFailsIsTheEntrysFailure)
{
    TTemporaryFolder folder;
    int failing = 1;
    const TDeviceHistory history(folder.Path() / "history", DefaultHistoryLimit, [&](const fs::path& in_folder) {
        // Only the first call throws, as failing goes from 1 to 0; every later call flushes.
        if (failing-- > 0) throw std::system_error(std::make_error_code(std::errc::io_error));
        FlushHistoryFolder(in_folder);
    });
    const std::string problem = history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(1));
    // The failed flush makes Add return a reason that names the history folder.
    EXPECT_NE(problem.find((folder.Path() / "history").u8string()), std::string::npos) << problem;
    EXPECT_EQ(history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(2)), "");
}

TEST(DeviceHistory, AnEntryThatIsNot32BytesIsAnError)
{
    TTemporaryFolder folder;
    // Sizes around the 32 of a header: empty, short, and one byte too long.
    for (const std::size_t size : {0, 6, 33}) {
        THistoryEntry entry;
        entry.file = folder.Path() / "2026-12-13T10-42-07.123Z_COM5_read.hdr";
        WriteTextFile(entry.file, std::string(size, '\x01'));
        EXPECT_THROW(TDeviceHistory::Read(entry), EHeaderFileError) << size;
    }
}

TEST(DeviceHistory, PortNamesAreMadeSafeForFileNames)
{
    // Leading separators are dropped, '/', '\', '_' and each non-ASCII byte become '-' ("\xC3\xBC"
    // is two bytes, so "--"), and a name left empty or made only of dots becomes "port".
    const std::pair<std::string, std::string> cases[] = {
        {"COM5", "COM5"},
        {"/dev/ttyUSB0", "dev-ttyUSB0"},
        {"\\\\.\\COM12", ".-COM12"},
        {"/tmp/my_port", "tmp-my-port"}, // '_' separates the name's parts
        {"/dev/tty\xC3\xBC", "dev-tty--"},
        {"", "port"},
        {"..", "port"},
        {"///", "port"},
    };
    for (const auto& [port, name] : cases) EXPECT_EQ(HistoryPortName(port), name) << port;
}

TEST(DeviceHistory, FiltersAndReferencesPickEntries)
{
    TTemporaryFolder folder;
    const TDeviceHistory history(folder.Path());
    // Two entries for ttyUSB0 and one for ttyUSB1, each a day later than the one before.
    history.Add(THistoryKind::Read, "/dev/ttyUSB0", HeaderWithFirstWord(1), Utc(2026, 1, 1, 0, 0, 0, 0));
    history.Add(THistoryKind::Written, "/dev/ttyUSB0", HeaderWithFirstWord(2), Utc(2026, 1, 2, 0, 0, 0, 0));
    history.Add(THistoryKind::Read, "/dev/ttyUSB1", HeaderWithFirstWord(3), Utc(2026, 1, 3, 0, 0, 0, 0));
    const std::vector<THistoryEntry> all = history.List();

    // The port filter matches the port as given or as its safe name; an empty port matches every
    // port.
    EXPECT_EQ(FilterHistory(all, {"/dev/ttyUSB0", std::nullopt, std::nullopt}).size(), 2u);
    EXPECT_EQ(FilterHistory(all, {"dev-ttyUSB0", THistoryKind::Read, std::nullopt}).size(), 1u);
    // A time keeps the entries at or after it, here the 2nd and 3rd of January.
    EXPECT_EQ(FilterHistory(all, {"", std::nullopt, Utc(2026, 1, 2, 0, 0, 0, 0)}).size(), 2u);

    // "@N" counts from 1 at the newest, so "@1" is ttyUSB1's word 3 and "@3" the oldest, word 1.
    EXPECT_EQ(TDeviceHistory::Read(*HistoryReference("@1", all)).getHeaderWord(1), 3);
    EXPECT_EQ(TDeviceHistory::Read(*HistoryReference("@3", all)).getHeaderWord(1), 1);
    // Text that is no reference gives an empty optional; a reference to no entry throws instead.
    for (const char* name : {"unit.hdr", "@", "@x", "@-1", "@1.hdr"}) EXPECT_FALSE(HistoryReference(name, all)) << name;
    for (const char* missing : {"@0", "@4", "@99999999999"}) {
        try {
            HistoryReference(missing, all);
            ADD_FAILURE() << missing;
        } catch (const std::out_of_range& error) {
            // The error names how many entries the history holds, 3 here.
            EXPECT_NE(std::string(error.what()).find("holds 3 entries"), std::string::npos) << error.what();
        }
    }
}

TEST(DeviceHistory, FolderFollowsWhereTheProgramKeepsItsFiles)
{
    TTemporaryFolder folder;
    TConfigPlaces places;
    places.programFolder = folder.Path() / "bin";
    places.userFolder = folder.Path() / "config";
    // Not installed, the history sits in a "history" folder beside the program.
    EXPECT_EQ(HistoryFolder(places), folder.Path() / "bin" / "history") << "a build folder keeps it beside the program";

    places.installed = true;
#ifdef _WIN32
    _wputenv_s(L"LOCALAPPDATA", (folder.Path() / "local").c_str());
    // Installed on Windows, it goes under LOCALAPPDATA in "SettingsTool".
    EXPECT_EQ(HistoryFolder(places), folder.Path() / "local" / "SettingsTool" / "history");
#else
    setenv("XDG_DATA_HOME", (folder.Path() / "data").c_str(), 1);
    EXPECT_EQ(HistoryFolder(places), folder.Path() / "data" / "SettingsTool" / "history");
    // A relative XDG_DATA_HOME is passed over for HOME's ".local/share".
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", (folder.Path() / "home").c_str(), 1);
    EXPECT_EQ(HistoryFolder(places), folder.Path() / "home" / ".local" / "share" / "SettingsTool" / "history");
    unsetenv("XDG_DATA_HOME");
#endif
    fs::create_directories(places.programFolder);
    // Even installed, a ComPort.ini beside the program makes it a portable copy that keeps its
    // history there.
    WriteTextFile(places.programFolder / "ComPort.ini", "[theComPort]\n");
    EXPECT_EQ(HistoryFolder(places), folder.Path() / "bin" / "history") << "a portable copy keeps it beside the program";
}

TEST(DeviceHistory, TheLimitComesFromTheLimitsFile)
{
    TTemporaryFolder folder;
    // max_entries under [history]; 0 is kept, while a negative number, a word or a missing section
    // gives DefaultHistoryLimit.
    const std::pair<std::string, std::size_t> cases[] = {
        {"[history]\nmax_entries=25\n", 25},
        {"[history]\nmax_entries=0\n", 0},
        {"[history]\nmax_entries=-3\n", DefaultHistoryLimit},
        {"[history]\nmax_entries=many\n", DefaultHistoryLimit},
        {"[imax]\nmin=0\n", DefaultHistoryLimit},
    };
    for (const auto& [text, limit] : cases) {
        WriteTextFile(folder.Path() / "settings.ini", text);
        EXPECT_EQ(HistoryLimit(folder.Path() / "settings.ini"), limit) << text;
    }
    // A limits file that does not exist gives the default as well.
    EXPECT_EQ(HistoryLimit(folder.Path() / "missing.ini"), DefaultHistoryLimit);
}

#ifndef _WIN32
// A FIFO, a link or a device in the history folder never holds a command (and with it the
// port, or the window) nor leads a write elsewhere.
TEST(DeviceHistory, OnlyRegularFilesAreReadOrWrittenAndNothingWaits)
{
    TTemporaryFolder folder;
    const TDeviceHistory history(folder.Path());
    const fs::path summary = folder.Path() / ".summary";
    const fs::path target = folder.Path() / "target.txt";
    WriteTextFile(target, "someone else's");
    const fs::path fifoEntry = folder.Path() / "2026-01-01T00-00-00.000Z_COM5_read.hdr";
    const fs::path linkEntry = folder.Path() / "2026-01-01T00-00-00.001Z_COM5_read.hdr";
    // Named like entries, so List counts them; only Read must turn them away.
    ASSERT_EQ(::mkfifo(fifoEntry.c_str(), 0600), 0);
    // A link to a device that never ends its data.
    fs::create_symlink("/dev/zero", linkEntry);

    struct TCase {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(summary.c_str(), 0600), 0); }},
        {"a link", [&] { fs::create_symlink(target, summary); }},
    };
    int added = 0;
    for (const TCase& c : cases) {
        c.make();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(7)), "") << c.name;
        ++added;
        EXPECT_EQ(history.Add(THistoryKind::Read, "COM5", HeaderWithFirstWord(8)), "") << c.name;
        ++added;
        const std::vector<THistoryEntry> entries = history.List();
        // The FIFO and the link named like entries are listed too, hence two more than the Adds so
        // far.
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(added + 2)) << c.name;
        EXPECT_EQ(TDeviceHistory::Read(entries[0]).getHeaderWord(1), 8) << c.name;
        for (const fs::path& odd : {fifoEntry, linkEntry}) {
            THistoryEntry entry;
            entry.file = odd;
            try {
                TDeviceHistory::Read(entry);
                ADD_FAILURE() << c.name << ": read " << odd;
            } catch (const EHeaderFileError& error) {
                // The error text holds the system text for NotADiskFile.
                EXPECT_NE(std::string(error.what()).find(SystemErrorText(make_error_code(TFileProblem::NotADiskFile))),
                          std::string::npos)
                    << error.what();
            }
        }
        // Opening a FIFO waits for its other end, so finishing within the bound shows that no open
        // waited.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << c.name;
        // symlink_status does not follow a link, so this sees the summary itself, which must have
        // been replaced by a regular file rather than written through.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(summary))) << c.name;
        EXPECT_EQ(ReadTextFile(target), "someone else's") << c.name;
        // Removed so that the next case can make its own FIFO or link at this path.
        fs::remove(summary);
    }
}
#endif
