#include "FindDevice.h"

#include "CtlFailure.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

enum class TPortOutcome { Waiting, Answered, Silent, Failed };

struct TSearch {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::vector<TPortOutcome> Outcomes;
    std::vector<std::string> Errors;
    std::size_t Ended = 0;
};

void AskPort(const std::string in_name, std::size_t in_index, TPortChoice in_settings, TTrace& ref_trace,
             std::shared_ptr<TSearch> in_search)
{
    TPortOutcome outcome = TPortOutcome::Failed;
    std::string error;
    try {
        in_settings.Port = in_name;
        TDeviceLink link(in_settings, ref_trace);
        TSettingsHeader scratchHeader;
        // A port that opened but gave no full header is passed over; a failing port is reported.
        outcome = link.TryReadHeader(scratchHeader) ? TPortOutcome::Answered : TPortOutcome::Silent;
        link.Close(); // closed before it counts as found, so the process may end right after
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    {
        std::lock_guard<std::mutex> lock(in_search->Mutex);
        in_search->Outcomes[in_index] = outcome;
        in_search->Errors[in_index] = error;
        ++in_search->Ended;
    }
    in_search->Changed.notify_all();
}

} // namespace

TFindResult FindDevice(const std::vector<std::string>& in_ports, const TPortChoice& in_settings, TTrace& ref_trace,
                       bool in_showProgress)
{
    auto search = std::make_shared<TSearch>();
    search->Outcomes.assign(in_ports.size(), TPortOutcome::Waiting);
    search->Errors.assign(in_ports.size(), {});
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < in_ports.size(); ++index)
        threads.emplace_back(AskPort, in_ports[index], index, in_settings, std::ref(ref_trace), search);

    const auto start = std::chrono::steady_clock::now();
    TFindResult result;
    {
        std::unique_lock<std::mutex> lock(search->Mutex);
        auto answeredOrAllEnded = [&] {
            if (search->Ended == in_ports.size()) return true;
            for (const TPortOutcome outcome : search->Outcomes)
                if (outcome == TPortOutcome::Answered) return true;
            return false;
        };
        while (!search->Changed.wait_for(lock, std::chrono::milliseconds(250), answeredOrAllEnded)) {
            if (!in_showProgress) continue;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "\rsearching %zu ports ... %zu ended, %.1f s", in_ports.size(), search->Ended, seconds);
        }
        if (in_showProgress) std::fprintf(stderr, "\r%60s\r", "");
        for (std::size_t index = 0; index < in_ports.size(); ++index) {
            if (search->Outcomes[index] == TPortOutcome::Answered) result.Answered.push_back(in_ports[index]);
            if (search->Outcomes[index] == TPortOutcome::Failed) result.Failed.push_back({in_ports[index], search->Errors[index]});
        }
        result.Finished = search->Ended == in_ports.size();
    }
    if (result.Finished) {
        for (std::thread& thread : threads) thread.join();
    } else {
        for (std::thread& thread : threads) thread.detach();
    }
    return result;
}

void EndProcess(int in_code)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(in_code);
}
