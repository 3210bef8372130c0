#include "uGenericComport.h"

namespace {

// One port event routed to a virtual slot of the binding. Calling through the member
// pointer dispatches virtually, so a subclass's override runs. Being a named type, it also
// lets the destructor recognise which of the port's events still lead to this binding.
template <typename... Args>
struct TBoundHandler {
    CGenericComPort* Owner;
    void (CGenericComPort::*Slot)(TComPort*, Args...);
    void operator()(TComPort* Sender, Args... in_args) const { (Owner->*Slot)(Sender, in_args...); }
};

template <typename... Args>
TBoundHandler<Args...> Route(CGenericComPort* in_owner, void (CGenericComPort::*in_slot)(TComPort*, Args...))
{
    return TBoundHandler<Args...>{in_owner, in_slot};
}

// Empties the event if it still leads to in_owner; a handler someone else set stays.
template <typename Event, typename... Args>
void Unhook(Event& ref_event, const CGenericComPort* in_owner, void (CGenericComPort::*)(TComPort*, Args...))
{
    const auto* handler = ref_event.template target<TBoundHandler<Args...>>();
    if (handler && handler->Owner == in_owner) ref_event = nullptr;
}

} // namespace

CGenericComPort::CGenericComPort() = default;

CGenericComPort::CGenericComPort(TComPort* ref_theComPort) { doAssignComPort(ref_theComPort); }

CGenericComPort::~CGenericComPort()
{
    // A destructor must not throw: a port that fails to discard its buffers is released anyway.
    try {
        doDisConnect();
    } catch (const EComPort&) {
    }
    // The port outlives this object: it must never call into it afterwards.
    if (m_theComPort) UnhookFrom(*m_theComPort);
}

void CGenericComPort::UnhookFrom(TComPort& ref_port) const
{
    Unhook(ref_port.OnAfterOpen, this, &CGenericComPort::doOnAfterOpen);
    Unhook(ref_port.OnAfterClose, this, &CGenericComPort::doOnAfterClose);
    Unhook(ref_port.OnBeforeOpen, this, &CGenericComPort::doOnBeforeOpen);
    Unhook(ref_port.OnBeforeClose, this, &CGenericComPort::doOnBeforeClose);
    Unhook(ref_port.OnRxChar, this, &CGenericComPort::doOnRxChar);
    Unhook(ref_port.OnRxBuf, this, &CGenericComPort::doOnRxBuf);
    Unhook(ref_port.OnTxEmpty, this, &CGenericComPort::doOnTxEmpty);
    Unhook(ref_port.OnBreak, this, &CGenericComPort::doOnBreak);
    Unhook(ref_port.OnRing, this, &CGenericComPort::doOnRing);
    Unhook(ref_port.OnCTSChange, this, &CGenericComPort::doOnCTSChange);
    Unhook(ref_port.OnDSRChange, this, &CGenericComPort::doOnDSRChange);
    Unhook(ref_port.OnRLSDChange, this, &CGenericComPort::doOnRLSDChange);
    Unhook(ref_port.OnRxFlag, this, &CGenericComPort::doOnRxFlag);
    Unhook(ref_port.OnError, this, &CGenericComPort::doOnError);
    Unhook(ref_port.OnRx80Full, this, &CGenericComPort::doOnRx80Full);
}

void CGenericComPort::doAssignComPort(TComPort* ref_theComPort)
{
    // The port left behind lives on and must not call into this object any more.
    if (m_theComPort && m_theComPort != ref_theComPort) UnhookFrom(*m_theComPort);
    m_theComPort = ref_theComPort;
    if (m_theComPort == nullptr) return;
    if (isConnected()) doDisConnect();
    TComPort& port = *m_theComPort;
    port.OnAfterOpen = Route(this, &CGenericComPort::doOnAfterOpen);
    port.OnAfterClose = Route(this, &CGenericComPort::doOnAfterClose);
    port.OnBeforeOpen = Route(this, &CGenericComPort::doOnBeforeOpen);
    port.OnBeforeClose = Route(this, &CGenericComPort::doOnBeforeClose);
    port.OnRxChar = Route(this, &CGenericComPort::doOnRxChar);
    port.OnRxBuf = Route(this, &CGenericComPort::doOnRxBuf);
    port.OnTxEmpty = Route(this, &CGenericComPort::doOnTxEmpty);
    port.OnBreak = Route(this, &CGenericComPort::doOnBreak);
    port.OnRing = Route(this, &CGenericComPort::doOnRing);
    port.OnCTSChange = Route(this, &CGenericComPort::doOnCTSChange);
    port.OnDSRChange = Route(this, &CGenericComPort::doOnDSRChange);
    port.OnRLSDChange = Route(this, &CGenericComPort::doOnRLSDChange);
    port.OnRxFlag = Route(this, &CGenericComPort::doOnRxFlag);
    port.OnError = Route(this, &CGenericComPort::doOnError);
    port.OnRx80Full = Route(this, &CGenericComPort::doOnRx80Full);
}

void CGenericComPort::doConnect()
{
    if (m_theComPort) m_theComPort->Open();
}

void CGenericComPort::doDisConnect()
{
    if (m_theComPort) m_theComPort->Close();
}

bool CGenericComPort::isConnected() const { return m_theComPort != nullptr && m_theComPort->Connected(); }

void CGenericComPort::doOnAfterClose(TComPort*) {}
void CGenericComPort::doOnAfterOpen(TComPort*) {}
void CGenericComPort::doOnBeforeClose(TComPort*) {}
void CGenericComPort::doOnBeforeOpen(TComPort*) {}
void CGenericComPort::doOnBreak(TComPort*) {}
void CGenericComPort::doOnCTSChange(TComPort*, bool) {}
void CGenericComPort::doOnDSRChange(TComPort*, bool) {}
void CGenericComPort::doOnError(TComPort*, const TComErrors&) {}
void CGenericComPort::doOnRing(TComPort*) {}
void CGenericComPort::doOnRLSDChange(TComPort*, bool) {}
void CGenericComPort::doOnRx80Full(TComPort*) {}
void CGenericComPort::doOnRxChar(TComPort*, int32_t) {}
void CGenericComPort::doOnRxBuf(TComPort*, const uint8_t*, int32_t) {}
void CGenericComPort::doOnRxFlag(TComPort*) {}
void CGenericComPort::doOnTxEmpty(TComPort*) {}
