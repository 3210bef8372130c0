// The Win32 exchange runner with a real window under Wine: while a long work item runs on
// its thread, the window's timers and posted messages arrive, the user's input does not (not
// during the wait, not after it), and a close cancels the work and comes again after it.

#include "Win32.h"
#include "Win32ExchangeRunner.h"
#include "WindowClass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr UINT_PTR TickTimer = 1;
constexpr UINT WM_APP_PING = WM_APP + 1;

// What the window received, in order, and what its timer does on each tick.
std::vector<std::string> g_received;
int g_ticks = 0;
std::function<void(HWND, int)> g_onTick;
TWin32ExchangeRunner* g_runner = nullptr;

LRESULT CALLBACK WindowProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    LRESULT result = 0;
    if (g_runner && g_runner->HandleWindowMessage(in_window, in_message, in_w, in_l, result)) return result;
    switch (in_message) {
    case WM_TIMER:
        ++g_ticks;
        if (g_onTick) g_onTick(in_window, g_ticks);
        return 0;
    case WM_APP_PING: g_received.push_back("ping"); return 0;
    case WM_LBUTTONDOWN: g_received.push_back("click"); return 0;
    case WM_KEYDOWN: g_received.push_back("key"); return 0;
    case WM_CHAR: g_received.push_back("char"); return 0;
    case WM_CLOSE: g_received.push_back("close"); break; // DefWindowProc destroys the window
    }
    return ::DefWindowProcW(in_window, in_message, in_w, in_l);
}

// What the window's own message loop would deliver after the command.
void Pump()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// A work item as long as a silent device's time-out, which a cancel ends early.
class TLongWork {
public:
    void operator()() const
    {
        const auto end = std::chrono::steady_clock::now() + m_length;
        while (!m_cancelled && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    }
    explicit TLongWork(std::chrono::milliseconds in_length) : m_length(in_length) {}
    void Cancel() { m_cancelled = true; }
    void Reset() { m_cancelled = false; }

private:
    std::chrono::milliseconds m_length;
    std::atomic<bool> m_cancelled{false};
};

class ExchangeRunnerUnderWine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterWindowClass(L"ExchangeRunnerUnderWine", WindowProc); }

    void SetUp() override
    {
        g_received.clear();
        g_ticks = 0;
        g_onTick = nullptr;
        g_runner = &runner;
        m_window = ::CreateWindowExW(0, L"ExchangeRunnerUnderWine", L"Exchange", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                     CW_USEDEFAULT, 300, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
        ::ShowWindow(m_window, SW_SHOWNORMAL);
        Pump();
        ::SetTimer(m_window, TickTimer, 20, nullptr);
    }

    void TearDown() override
    {
        if (::IsWindow(m_window)) ::DestroyWindow(m_window);
        Pump();
        g_runner = nullptr;
        g_onTick = nullptr;
    }

    // Runs the work through the runner; how long Run took, and what it raised (empty: nothing).
    std::chrono::milliseconds RunTimed(const std::function<void()>& in_work, std::string& out_raised)
    {
        const auto start = std::chrono::steady_clock::now();
        try {
            runner.Run(in_work);
        } catch (const EExchangeAbandoned&) {
            out_raised = "abandoned";
        } catch (const std::exception& error) {
            out_raised = error.what();
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }

    TLongWork work{3000ms};
    TWin32ExchangeRunner runner{[this] { work.Cancel(); }, [this] { work.Reset(); }};
    HWND m_window = nullptr;
};

} // namespace

TEST_F(ExchangeRunnerUnderWine, TimersAndPostedMessagesArriveTheUsersInputDoesNot)
{
    TLongWork shortWork(600ms);
    g_onTick = [](HWND in_window, int in_tick) {
        if (in_tick != 3) return;
        ::PostMessageW(in_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        ::PostMessageW(in_window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        ::PostMessageW(in_window, WM_KEYDOWN, 'S', 1);
        ::PostMessageW(in_window, WM_CHAR, 's', 1);
        ::PostMessageW(in_window, WM_APP_PING, 0, 0);
    };
    std::thread::id workThread;
    std::string raised;
    const auto took = RunTimed(
        [&] {
            workThread = std::this_thread::get_id();
            ::PostMessageW(m_window, WM_KEYDOWN, VK_RETURN, 1); // input posted from another thread
            shortWork();
        },
        raised);
    const int ticksDuringWork = g_ticks;
    Pump(); // nothing the user pressed meanwhile is left for the window's own loop

    EXPECT_EQ(raised, "");
    EXPECT_GE(took, 600ms);
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_GE(ticksDuringWork, 10) << "the window's timer stood still during the work";
    EXPECT_EQ(g_received, std::vector<std::string>{"ping"});
    EXPECT_FALSE(runner.Busy());
}

TEST_F(ExchangeRunnerUnderWine, TheWorksErrorIsRaisedOnTheWindowsThreadAndTheNextRunRuns)
{
    std::string raised;
    RunTimed([] { throw std::runtime_error("Unable to open com port (Error: 2)"); }, raised);
    EXPECT_EQ(raised, "Unable to open com port (Error: 2)");

    bool ran = false;
    raised.clear();
    RunTimed([&] { ran = true; }, raised);
    EXPECT_TRUE(ran);
    EXPECT_EQ(raised, "");
}

TEST_F(ExchangeRunnerUnderWine, ASecondRunDuringTheWaitIsRefused)
{
    // A handler reached through the wait (a timer here) must not start another exchange.
    std::string nested;
    g_onTick = [&](HWND, int in_tick) {
        if (in_tick != 2) return;
        try {
            runner.Run([] {});
        } catch (const std::logic_error&) {
            nested = "refused";
        }
        work.Cancel();
    };
    std::string raised;
    RunTimed([&] { work(); }, raised);
    EXPECT_EQ(nested, "refused");
    EXPECT_EQ(raised, "");
}

TEST_F(ExchangeRunnerUnderWine, ACloseCancelsTheWorkAndComesAgainAfterIt)
{
    struct TCloseCase {
        const char* name;
        UINT message;
        WPARAM w;
        LPARAM l;
    };
    const TCloseCase cases[] = {
        {"WM_CLOSE", WM_CLOSE, 0, 0},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 1 | (static_cast<LPARAM>(KF_ALTDOWN) << 16)},
    };
    for (const TCloseCase& close : cases) {
        SCOPED_TRACE(close.name);
        if (!::IsWindow(m_window)) SetUp();
        g_onTick = [&](HWND in_window, int in_tick) {
            if (in_tick == 3) ::PostMessageW(in_window, close.message, close.w, close.l);
        };
        std::string raised;
        const auto took = RunTimed([&] { work(); }, raised);
        EXPECT_EQ(raised, "abandoned");
        EXPECT_LT(took, 2000ms) << "the close did not cancel the work";
        EXPECT_TRUE(::IsWindow(m_window)) << "the window went before the work ended";
        EXPECT_TRUE(g_received.empty());

        Pump();
        EXPECT_EQ(g_received, std::vector<std::string>{"close"});
        EXPECT_FALSE(::IsWindow(m_window));
    }
}
