// The binding: which handlers the port reaches, and what connecting does.

#include "uDisplayComPort.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the events that reach the overridable handlers.
class TRecordingBinding : public CGenericComPort {
public:
    using CGenericComPort::CGenericComPort;
    // Events are recorded in the order the handlers are reached.
    std::vector<std::string> events;

protected:
    void doOnBeforeOpen(TComPort*) override { events.push_back("BeforeOpen"); }
    void doOnAfterOpen(TComPort*) override { events.push_back("AfterOpen"); }
    void doOnBeforeClose(TComPort*) override { events.push_back("BeforeClose"); }
    void doOnAfterClose(TComPort*) override { events.push_back("AfterClose"); }
    // The count and the number of errors are part of the recorded name, so the tests also check
    // that arguments are passed through.
    void doOnRxChar(TComPort*, int32_t Count) override { events.push_back("RxChar" + std::to_string(Count)); }
    void doOnCTSChange(TComPort*, bool OnOff) override { events.push_back(OnOff ? "CTSOn" : "CTSOff"); }
    void doOnError(TComPort*, const TComErrors& Errors) override { events.push_back("Error" + std::to_string(Errors.size())); }
};

// A pseudo-terminal's slave side that stays openable for the test's lifetime.
class TPseudoTerminal {
public:
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal. O_CLOEXEC
    // keeps spawned children from inheriting it.
    TPseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ::grantpt(m_master);
        ::unlockpt(m_master);
        // ptsname returns a shared buffer, so the path is copied at once.
        m_path = ::ptsname(m_master);
        m_slave = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~TPseudoTerminal()
    {
        ::close(m_slave);
        ::close(m_master);
    }
    const std::string& Path() const { return m_path; }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

// AnyEventSet is true when any one of the port's fifteen event handlers is set; the tests use it
// to check that a binding removed its handlers.
bool AnyEventSet(const TComPort& in_port)
{
    return in_port.OnAfterOpen || in_port.OnAfterClose || in_port.OnBeforeOpen || in_port.OnBeforeClose ||
           in_port.OnRxChar || in_port.OnRxBuf || in_port.OnTxEmpty || in_port.OnBreak || in_port.OnRing ||
           in_port.OnCTSChange || in_port.OnDSRChange || in_port.OnRLSDChange || in_port.OnRxFlag || in_port.OnError ||
           in_port.OnRx80Full;
}

// AllEventsSet is true only when all fifteen of those handlers are set, as a bound port should
// have them.
bool AllEventsSet(const TComPort& in_port)
{
    return in_port.OnAfterOpen && in_port.OnAfterClose && in_port.OnBeforeOpen && in_port.OnBeforeClose &&
           in_port.OnRxChar && in_port.OnRxBuf && in_port.OnTxEmpty && in_port.OnBreak && in_port.OnRing &&
           in_port.OnCTSChange && in_port.OnDSRChange && in_port.OnRLSDChange && in_port.OnRxFlag && in_port.OnError &&
           in_port.OnRx80Full;
}

} // namespace

// With no port, connecting and disconnecting do nothing, and assigning nullptr leaves the binding
// without a port.
TEST(GenericComPort, AnUnboundBindingDoesNothing)
{
    CGenericComPort binding;
    binding.doConnect();
    binding.doDisConnect();
    EXPECT_FALSE(binding.isConnected());
    EXPECT_EQ(binding.getComPortAssigned(), nullptr);
    binding.doAssignComPort(nullptr);
    EXPECT_EQ(binding.getComPortAssigned(), nullptr);
}

TEST(GenericComPort, ThePortsEventsReachTheOverrides)
{
    TPseudoTerminal terminal;
    TComPort port;
    port.SetPort(terminal.Path());
    TRecordingBinding binding(&port);
    EXPECT_EQ(binding.getComPortAssigned(), &port);
    EXPECT_TRUE(AllEventsSet(port));
    binding.doConnect();
    binding.doConnect(); // already open: nothing more
    EXPECT_TRUE(binding.isConnected());
    // Calling the port's handlers directly needs no device traffic. They lead into the binding's
    // overrides.
    port.OnRxChar(&port, 7);
    port.OnCTSChange(&port, true);
    // Two errors arrive as one event, which is recorded as "Error2".
    port.OnError(&port, {ceFrame, ceOverrun});
    binding.doDisConnect();
    binding.doDisConnect(); // already closed: nothing more
    EXPECT_FALSE(binding.isConnected());
    // The repeated connect and disconnect added no events of their own.
    EXPECT_EQ(binding.events, (std::vector<std::string>{"BeforeOpen", "AfterOpen", "RxChar7", "CTSOn", "Error2",
                                                        "BeforeClose", "AfterClose"}));
}

// The device binding's handlers for these events must neither connect the port nor throw.
TEST(GenericComPort, TheDeviceBindingsHandlersDoNothing)
{
    TComPort port;
    TDisplayComPort binding(&port);
    port.OnRxChar(&port, 3);
    const uint8_t bytes[] = {1, 2};
    port.OnRxBuf(&port, bytes, 2);
    port.OnDSRChange(&port, false);
    port.OnRx80Full(&port);
    EXPECT_FALSE(binding.isConnected());
}

// The port's own AfterClose handler fires, while the binding records nothing, so the close
// happened before its handlers replaced the port's.
TEST(GenericComPort, BindingAnOpenPortClosesItBeforeTheHandlersAreSet)
{
    TPseudoTerminal terminal;
    TComPort port;
    port.SetPort(terminal.Path());
    std::vector<std::string> ownEvents;
    port.OnAfterClose = [&](TComPort*) { ownEvents.push_back("AfterClose"); };
    port.Open();
    TRecordingBinding binding(&port);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(ownEvents, std::vector<std::string>{"AfterClose"});
    EXPECT_TRUE(binding.events.empty());
}

TEST(GenericComPort, DestroyingTheBindingClosesThePortAndUnhooksItsHandlers)
{
    TPseudoTerminal terminal;
    TComPort port;
    port.SetPort(terminal.Path());
    auto binding = std::make_unique<TRecordingBinding>(&port);
    binding->doConnect();
    int ownOpens = 0;
    port.OnAfterOpen = [&](TComPort*) { ++ownOpens; }; // set by someone else after binding: stays
    binding.reset();
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(port.OnAfterOpen);
    // The other handler is cleared, so AnyEventSet checks only what the binding left behind.
    port.OnAfterOpen = nullptr;
    EXPECT_FALSE(AnyEventSet(port));
    port.Open(); // the port lives on and never calls into the destroyed binding
    EXPECT_TRUE(port.Connected());
    port.Close();
}

// doConnect lets the port's own EComPort through, with the system's reason in the message.
TEST(GenericComPort, ConnectingToAnAbsentDeviceRaisesThePortsError)
{
    TComPort port;
    port.SetPort("/nonexistent/ttyUSB0");
    CGenericComPort binding(&port);
    try {
        binding.doConnect();
        FAIL() << "connected to nothing";
    } catch (const EComPort& error) {
        EXPECT_STREQ(error.what(), "Unable to open com port (Error: 2)");
    }
    EXPECT_FALSE(binding.isConnected());
}

// Leaving a port, whether for a second port or for none, must take the binding's handlers off the
// first port. In the third case a later binding holds the first port, and its handlers stay.
TEST(GenericComPort, ThePortLeftBehindByARebindingKeepsNoHandlerOfTheBinding)
{
    TPseudoTerminal terminal;
    struct TRebindCase {
        const char* name;
        bool toSecondPort; // otherwise unbound
        bool secondBindingOnFirstPort;
    };
    const TRebindCase cases[] = {
        {"bound to a second port", true, false},
        {"unbound", false, false},
        {"bound elsewhere while another binding holds the first port", true, true},
    };
    for (const TRebindCase& rebind : cases) {
        SCOPED_TRACE(rebind.name);
        TComPort first, second;
        first.SetPort(terminal.Path());
        std::unique_ptr<TRecordingBinding> other;
        {
            TRecordingBinding binding(&first);
            // The later binding replaces the first port's handlers with its own.
            if (rebind.secondBindingOnFirstPort) other = std::make_unique<TRecordingBinding>(&first);
            binding.doAssignComPort(rebind.toSecondPort ? &second : nullptr);
            EXPECT_EQ(binding.getComPortAssigned(), rebind.toSecondPort ? &second : nullptr);
            // The second port gets every handler only when it was actually bound.
            EXPECT_EQ(AllEventsSet(second), rebind.toSecondPort);
            // The other binding's handlers are not this binding's to remove.
            EXPECT_EQ(AnyEventSet(first), rebind.secondBindingOnFirstPort);
        }
        // When the binding is destroyed, the second port is unhooked as well.
        EXPECT_FALSE(AnyEventSet(second));
        // The binding is gone; the first port opens and closes without calling into it.
        first.Open();
        first.Close();
        // The later binding still receives all four open and close events, so the first binding's
        // leaving did not remove them.
        if (other) EXPECT_EQ(other->events, (std::vector<std::string>{"BeforeOpen", "AfterOpen", "BeforeClose", "AfterClose"}));
    }
}

TEST(GenericComPort, BindingTheSamePortAgainKeepsTheHandlersUntilTheBindingEnds)
{
    TPseudoTerminal terminal;
    TComPort port;
    port.SetPort(terminal.Path());
    {
        TRecordingBinding binding(&port);
        // Assigning the port it already holds must not unhook it, so every handler stays set.
        binding.doAssignComPort(&port);
        EXPECT_TRUE(AllEventsSet(port));
        binding.doConnect();
        EXPECT_EQ(binding.events, (std::vector<std::string>{"BeforeOpen", "AfterOpen"}));
    }
    // Once the binding has ended, its handlers are gone and the port it had opened is closed.
    EXPECT_FALSE(AnyEventSet(port));
    EXPECT_FALSE(port.Connected());
}
