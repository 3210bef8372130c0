// station_bench [ROUNDS] [--baseline OTHER/settingsctl]: settingsctl station over eight
// simulated units beside the same run over one unit, in turns, each simulator paced at 38400
// baud (with --baseline, an earlier build's runs in the same rounds, the two builds taking
// turns in each round's order); then the report of a 1,000-unit run beside appending the same
// JSON lines to one file, flushed line by line. Prints the medians and their ratios; the goal
// is eight units in at most 1.3x one unit's time, and the 1,000 records in under a second.
// STATION_BENCH_ARGS adds options to every station run (--no-history).

#include "DeviceSimulator.h"
#include "StationReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Takes the samples by value, so sorting leaves the caller's vector in its order. For an even
// count it picks the upper of the two middle samples, e.g. {1, 2, 3, 4} gives 3. No samples gives
// 0.
double Median(std::vector<double> in_samples)
{
    std::sort(in_samples.begin(), in_samples.end());
    return in_samples.empty() ? 0 : in_samples[in_samples.size() / 2];
}

// Seconds elapsed since in_start on the steady clock, so changes to the wall clock do not enter
// the measurement.
double Seconds(Clock::time_point in_start) { return std::chrono::duration<double>(Clock::now() - in_start).count(); }

// One station run over in_ports; its time in seconds. Exits when the run did not pass.
double StationRun(const std::string& in_program, const fs::path& in_work, const std::vector<std::string>& in_ports,
                  const std::string& in_run)
{
    // One folder per unit count and run label, e.g. eight ports with run "2-1" give
    // "report-8-2-1", so the one-unit and eight-unit runs of a round never share a report folder.
    const fs::path report = in_work / ("report-" + std::to_string(in_ports.size()) + "-" + in_run);
    fs::create_directories(report);
    // Builds the command in this order: program, "station", the recipe, the report folder, the
    // shared history folder, whatever STATION_BENCH_ARGS holds, then "--among" followed by each
    // port.
    std::string command = in_program + " station " + (in_work / "recipe.hdr").string() + " --report " +
                          report.string() + " --history-folder " + (in_work / "history").string() + (std::getenv("STATION_BENCH_ARGS") ? std::string(" ") + std::getenv("STATION_BENCH_ARGS") : std::string()) + " --among";
    for (const std::string& port : in_ports) command += " " + port;
    // All output is discarded, so writing to the terminal does not count toward the run's time.
    command += " >/dev/null 2>&1";
    // The time includes starting the shell and the program, since std::system runs the whole
    // command.
    const Clock::time_point start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = Seconds(start);
    // Any non-zero status, from the program or from the shell, ends the bench with status 1 before
    // a single median is printed.
    if (status != 0) {
        std::fprintf(stderr, "station over %zu units failed: %s\n", in_ports.size(), command.c_str());
        std::exit(1);
    }
    return seconds;
}

// Synthetic record for the report test. Index 7 gives serial "A-10007" and port "/dev/ttyUSB7".
// Every tenth index (0, 10, …) fails at ReadBack with a message, so 100 of the 1,000 records carry
// failure fields.
TUnitRecord Record(int in_index)
{
    TUnitRecord record;
    record.Serial = "A-" + std::to_string(10000 + in_index);
    record.Port = "/dev/ttyUSB" + std::to_string(in_index % 8);
    record.Operator = "anna";
    record.Start = std::chrono::system_clock::now();
    record.DurationMs = 180;
    record.Recipe = "/home/anna/recipes/axis.hdr";
    record.RecipeSha256 = std::string(64, 'a');
    record.Before = TSettingsHeader();
    record.After = TSettingsHeader();
    record.Passed = in_index % 10 != 0;
    if (!record.Passed) {
        record.FailedStep = TStationStep::ReadBack;
        record.Message = "the unit did not take the words (sent -> held): p 100 -> 7";
    }
    return record;
}

} // namespace

int main(int argc, char** argv)
{
    // "--baseline" takes the next argument as the other build's program. Any other argument is
    // read as the round count and raised to at least 1, so text that is not a number gives one
    // round.
    int rounds = 5;
    std::string baseline;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--baseline" && index + 1 < argc) baseline = argv[++index];
        else rounds = std::max(1, std::atoi(argument.c_str()));
    }
    // The work folder is named by process id, so two benches running at once do not share files.
    const fs::path work = fs::temp_directory_path() / ("station-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);

    devsim::TWords recipe = {1, 1500, 5, 1000, 500, 9999, 1, 300, 100, 50, 10, 0, 0, 0, 0, 0};
    devsim::HeaderOf(recipe).SaveToFile((work / "recipe.hdr").string());
    devsim::TWords held = recipe;
    // The units hold the recipe except word 8 (90 instead of 100), so they start out differing
    // from the recipe.
    held[8] = 90;
    std::vector<std::unique_ptr<devsim::TDeviceSimulator>> units;
    std::vector<std::string> ports;
    // Each simulator gets its own link path in the work folder. ports keeps these paths in the
    // same order, and its first entry serves every one-unit run.
    for (int k = 0; k < 8; ++k) {
        devsim::TOptions options;
        options.Words = held;
        options.Behaviour.BaudRate = 38400;
        options.LinkPath = (work / ("ttyUNIT" + std::to_string(k))).string();
        units.push_back(std::make_unique<devsim::TDeviceSimulator>(options));
        ports.push_back(options.LinkPath);
    }

    struct TBuild {
        std::string name, program;
        std::vector<double> one, eight, ratios;
    };
    std::vector<TBuild> builds = {{"this build", SETTINGSCTL_PROGRAM, {}, {}, {}}};
    if (!baseline.empty()) builds.push_back({"baseline", baseline, {}, {}, {}});
    for (int round = 0; round < rounds; ++round)
        for (std::size_t turn = 0; turn < builds.size(); ++turn) {
            // Rotates who goes first. With two builds, round 0 runs index 0 then 1, and round 1
            // runs 1 then 0. The run label is "round-buildIndex", the index coming from the
            // build's place in the vector.
            TBuild& build = builds[(turn + static_cast<std::size_t>(round)) % builds.size()];
            const std::string run = std::to_string(round) + "-" + std::to_string(&build - builds.data());
            // Every unit gets the held words again before each build's pair of runs, so no run
            // starts from what an earlier run left in the simulators.
            for (auto& unit : units) unit->SetWords(held);
            build.one.push_back(StationRun(build.program, work, {ports.front()}, run));
            build.eight.push_back(StationRun(build.program, work, ports, run));
            // Each ratio comes from the same round's pair, so drift between rounds does not enter
            // it. Its median is printed beside the ratio of the medians.
            build.ratios.push_back(build.eight.back() / build.one.back());
        }
    std::printf("station, simulators paced at 38400 baud, %d rounds (median)%s%s\n", rounds,
                std::getenv("STATION_BENCH_ARGS") ? ", with " : "",
                std::getenv("STATION_BENCH_ARGS") ? std::getenv("STATION_BENCH_ARGS") : "");
    for (const TBuild& build : builds) {
        std::printf("  %s\n", build.name.c_str());
        std::printf("    one unit    %8.1f ms\n", Median(build.one) * 1e3);
        std::printf("    eight units %8.1f ms   %.2fx one unit (median of each round's ratio %.2fx; goal <= 1.3x)\n",
                    Median(build.eight) * 1e3, Median(build.eight) / Median(build.one), Median(build.ratios));
    }
    // Only with a baseline: this build's eight-unit median divided by the baseline's.
    if (builds.size() == 2)
        std::printf("  eight units: this build takes %.2fx the baseline's time\n",
                    Median(builds[0].eight) / Median(builds[1].eight));

    std::vector<double> report, lines;
    for (int round = 0; round < rounds; ++round) {
        const fs::path folder = work / ("big-" + std::to_string(round));
        fs::create_directories(folder);
        // The inner block ends inside the timed span, so Finish and the report's destruction are
        // both counted.
        Clock::time_point start = Clock::now();
        {
            TStationReport written(folder, "run");
            for (int k = 0; k < 1000; ++k) written.Add(Record(k));
            written.Finish();
        }
        report.push_back(Seconds(start));
        start = Clock::now();
        {
            std::ofstream file(folder / "lines.jsonl", std::ios::binary);
            // Flushing after every line makes each record its own write, the comparison the report
            // is measured against.
            for (int k = 0; k < 1000; ++k) file << UnitRecordJson(Record(k)).dump() << '\n' << std::flush;
        }
        lines.push_back(Seconds(start));
    }
    std::printf("report of 1,000 units (JSON Lines, JUnit, CSV)\n");
    std::printf("  the report    %8.1f ms   (goal < 1000 ms)\n", Median(report) * 1e3);
    std::printf("  lines alone   %8.1f ms   the report takes %.2fx appending its JSON lines to one file\n", Median(lines) * 1e3,
                Median(report) / Median(lines));
    // The simulators go before the work folder that holds their link paths is removed.
    units.clear();
    fs::remove_all(work);
    return 0;
}
