#include "FindDevice.h"

#include "CtlFailure.h"

#include <condition_variable>
#include <cstdio>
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
    bool Found = false;
    std::vector<TDeviceLink*> Links; // the ports still asking, to cancel once one answered
};

// Makes one port's link known to the search while it asks, so that it can be cancelled;
// a link made after the device was found is cancelled at once.
class TAskingPort {
public:
    TAskingPort(TSearch& ref_search, std::size_t in_index, TDeviceLink& ref_link) : m_search(ref_search), m_index(in_index)
    {
        std::lock_guard<std::mutex> lock(m_search.Mutex);
        if (m_search.Found) ref_link.CancelTransfers();
        m_search.Links[m_index] = &ref_link;
    }
    ~TAskingPort()
    {
        std::lock_guard<std::mutex> lock(m_search.Mutex);
        m_search.Links[m_index] = nullptr;
    }
    TAskingPort(const TAskingPort&) = delete;
    TAskingPort& operator=(const TAskingPort&) = delete;

private:
    TSearch& m_search;
    std::size_t m_index;
};

void AskPort(const std::string in_name, std::size_t in_index, TPortChoice in_settings, TTrace& ref_trace,
             std::shared_ptr<TSearch> in_search)
{
    TPortOutcome outcome = TPortOutcome::Failed;
    std::string error;
    try {
        in_settings.Port = in_name;
        TDeviceLink link(in_settings, ref_trace);
        const TAskingPort asking(*in_search, in_index, link);
        TSettingsHeader scratchHeader;
        // A port that opened but gave no full header (or was cancelled) is passed over; a
        // failing port is reported.
        outcome = link.TryReadHeader(scratchHeader) ? TPortOutcome::Answered : TPortOutcome::Silent;
        link.Close();
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    {
        std::lock_guard<std::mutex> lock(in_search->Mutex);
        in_search->Outcomes[in_index] = outcome;
        in_search->Errors[in_index] = error;
        ++in_search->Ended;
        // The others need not wait for their time-out.
        if (outcome == TPortOutcome::Answered && !in_search->Found) {
            in_search->Found = true;
            for (TDeviceLink* link : in_search->Links)
                if (link != nullptr) link->CancelTransfers();
        }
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
    search->Links.assign(in_ports.size(), nullptr);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < in_ports.size(); ++index)
        threads.emplace_back(AskPort, in_ports[index], index, in_settings, std::ref(ref_trace), search);

    const auto start = std::chrono::steady_clock::now();
    TFindResult result;
    {
        std::unique_lock<std::mutex> lock(search->Mutex);
        // Once one answered, the others' reads are cancelled and they end at once.
        auto allEnded = [&] { return search->Ended == in_ports.size(); };
        while (!search->Changed.wait_for(lock, std::chrono::milliseconds(250), allEnded)) {
            if (!in_showProgress) continue;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "\rsearching %zu ports ... %zu ended, %.1f s", in_ports.size(), search->Ended, seconds);
        }
        if (in_showProgress) std::fprintf(stderr, "\r%60s\r", "");
        for (std::size_t index = 0; index < in_ports.size(); ++index) {
            if (search->Outcomes[index] == TPortOutcome::Answered) result.Answered.push_back(in_ports[index]);
            if (search->Outcomes[index] == TPortOutcome::Failed) result.Failed.push_back({in_ports[index], search->Errors[index]});
        }
    }
    for (std::thread& thread : threads) thread.join();
    return result;
}
