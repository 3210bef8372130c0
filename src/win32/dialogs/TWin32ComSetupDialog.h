#pragma once
// The port settings dialog as the layer describes it (presenter/ComSetupChoices.h): six
// drop-down lists (port, baud rate, data bits, stop bits, parity, flow control) whose choices
// are applied to the port only on OK.

#include "TWin32ModalDialog.h"

#include "presenter/ComSetupChoices.h"

class TWin32ComSetupDialog : public TWin32ModalDialog {
public:
    enum TControlId : int { IdPort = 101, IdBaudRate, IdDataBits, IdStopBits, IdParity, IdFlowControl };

    // The dialog speaks in_language.
    TWin32ComSetupDialog(TComPort& ref_comPort, TLanguage in_language);

private:
    std::wstring Title() const override;
    SIZE DesignClientSize() const override { return {ComSetupClientWidth, ComSetupClientHeight}; }
    void CreateControls() override;
    bool Confirm() override;
    HWND AddRow(int in_row);

    TComPort& m_comPort;
    TComSetupChoices m_choices;
    TComSetupTexts m_texts;
};

// Shows the dialog modally over in_owner; the port changes only when the user confirms.
void ShowComSetupDialog(HWND in_owner, TComPort& ref_comPort, TLanguage in_language);
