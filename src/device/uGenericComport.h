#pragma once
// Binds the program to one serial port component: routes the port's fifteen events to
// overridable handlers and offers connect, disconnect and "is it open".

#include "TComPort.h"

class CGenericComPort {
public:
    // An unbound binding.
    CGenericComPort();
    // Binds ref_theComPort (doAssignComPort). The port is not owned.
    explicit CGenericComPort(TComPort* ref_theComPort);
    // Closes the port (doDisConnect) and unhooks this object's handlers from it; the port
    // itself lives on.
    virtual ~CGenericComPort();
    CGenericComPort(const CGenericComPort&) = delete;
    CGenericComPort& operator=(const CGenericComPort&) = delete;

    // Stores the port; a null port leaves the binding unbound. An open port is closed, then
    // its fifteen events are set to this object's handlers. The port bound before keeps no
    // handler of this object (it stays as it is, open or closed).
    void doAssignComPort(TComPort* ref_theComPort);
    TComPort* getComPortAssigned() const { return m_theComPort; }

    // Open / Close the bound port; nothing when unbound. EComPort passes to the caller.
    virtual void doConnect();
    virtual void doDisConnect();
    bool isConnected() const;

protected:
    // The port's events; all do nothing here.
    virtual void doOnAfterClose(TComPort* Sender);
    virtual void doOnAfterOpen(TComPort* Sender);
    virtual void doOnBeforeClose(TComPort* Sender);
    virtual void doOnBeforeOpen(TComPort* Sender);
    virtual void doOnBreak(TComPort* Sender);
    virtual void doOnCTSChange(TComPort* Sender, bool OnOff);
    virtual void doOnDSRChange(TComPort* Sender, bool OnOff);
    virtual void doOnError(TComPort* Sender, const TComErrors& Errors);
    virtual void doOnRing(TComPort* Sender);
    virtual void doOnRLSDChange(TComPort* Sender, bool OnOff);
    virtual void doOnRx80Full(TComPort* Sender);
    virtual void doOnRxChar(TComPort* Sender, int32_t Count);
    virtual void doOnRxBuf(TComPort* Sender, const uint8_t* Buffer, int32_t Count);
    virtual void doOnRxFlag(TComPort* Sender);
    virtual void doOnTxEmpty(TComPort* Sender);

    TComPort* m_theComPort = nullptr;

private:
    // Empties those events of ref_port that still lead to this object.
    void UnhookFrom(TComPort& ref_port) const;
};
