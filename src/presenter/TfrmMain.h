#pragma once
// The main window's behaviour without a toolkit: the start-up steps, the limits, the view of
// the settings header with its edit cascade, and the handlers of its commands wired to the
// parts that do them: the device commands (TDeviceCommands), the change reference
// (TChangeReference), the file menu, the link and the menu "Extras" (comparisons, the
// commissioning sheet's content, the language). It holds the window's field models; a front
// end shows them and the rest through TMainView, shows its dialogs through TDialogs, and
// reports the user's clicks with Click.

#include "ChangeReference.h"
#include "Commands.h"
#include "ConfigFiles.h"
#include "DeviceCommands.h"
#include "Dialogs.h"
#include "HandlerGuard.h"
#include "LimitsFile.h"
#include "MainWindowModels.h"
#include "MainView.h"
#include "SheetContent.h"
#include "StatusLine.h"
#include "Texts.h"
#include "TValueEditControl.h"
#include "uSettingsHeader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TfrmMain : public TObject, private TMainWindowModels {
public:
    // ref_header: the program's one settings header, which the program entry creates first
    // and which outlives the window; it changes only on the window's thread.
    // in_applicationTitle: the title of the error box (ApplicationTitle). The window's
    // errors go to ref_dialogs' error box. Loads the language chosen before, which the window
    // and its dialogs speak (Texts()); FormCreate runs when the front end shows every model
    // (Start).
    TfrmMain(TSettingsHeader& ref_header, TDialogs& ref_dialogs,
             const TConfigPlaces& in_configPlaces, std::string in_applicationTitle);
    // Runs FormDestroy.
    ~TfrmMain() override;
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // The front end, made over this layer's models, shows every model, and ref_view the rest
    // from now on: runs FormCreate behind the guard. ref_view outlives the layer's use of it.
    void Start(TMainView& ref_view);

    // The user clicked the button, the link or the menu item of that command (Commands.h):
    // runs its handler behind the guard.
    void Click(TCommand in_command);

    // Whether the window may close, asked by the front end when the user closes it: with words
    // edited since they were last read, written, loaded or saved, the user chooses to write
    // them first (the window closes only when the write succeeded), to discard them, or to
    // keep the window.
    bool CloseQuery();
    // Whether the words were edited since they were last read, written, loaded or saved (the
    // view's own re-writes after a read or a load not counted).
    bool HasUnwrittenEdits() const;

    // Shows msg in the status line as it is, also after a change of language.
    void SetStatusMessage(const std::string& msg);
    // The window's language, and its texts in it.
    const TTexts& Texts() const { return m_texts; }
    // The window's caption with the program's version.
    std::string Caption() const;
    // The caption as the window's title shows it: with the port in use and where the words
    // came from (the file's name, or the port read from or written to).
    std::string WindowTitle() const;

    // For the program entry, after set-up: without a ComPort.ini, a system other than Windows
    // starts on a port it has, the first one the port list finds, else /dev/ttyUSB0.
    void ChooseStartPort();

    // The field models a front end shows (rgInputMode, seIMax, ..., sbStatusBar).
    TMainWindowModels& Models() { return *this; }
    const TMainWindowModels& Models() const { return *this; }
    // The words the window shows.
    const TSettingsHeader& Header() const { return m_header; }
    // The limits file's content, read by FormCreate.
    const TLimits& Limits() const { return m_limits; }
    // The guard the window's handlers run behind; a front end runs its own handlers behind it.
    THandlerGuard& Guard() { return m_guard; }

    // Runs after the language changed (a front end lets its toolkit's own dialogs follow).
    std::function<void()> OnLanguageChanged;

    // The device commands with their port: a front end gives them its exchange runner, tests
    // their port and shorter time-outs.
    TDeviceCommands& Device() { return m_device; }
    const TDeviceCommands& Device() const { return m_device; }

    // Rebuilds the word table and every field from the header (a read or a load does).
    void RefreshView();

private:
    // Handlers.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void setIMaxChange(TObject* Sender);
    void setOffsetChange(TObject* Sender);
    void setGainChange(TObject* Sender);
    void setDitherAmpChange(TObject* Sender);
    void setDitherFreqChange(TObject* Sender);
    void seLVDTOffsetChange(TObject* Sender);
    void sePChange(TObject* Sender);
    void seIChange(TObject* Sender);
    void seDChange(TObject* Sender);
    void rgInputModeClick(TObject* Sender);
    void cbLVDTClick(TObject* Sender);
    void btnReadHeaderClick(TObject* Sender);
    void btnWriteHeaderClick(TObject* Sender);
    void btnWriteToEEPROMClick(TObject* Sender);
    void btnScanComPortsClick(TObject* Sender);
    void btnComPortSettingsClick(TObject* Sender);
    void menuLoadClick(TObject* Sender);
    void menuSaveAsClick(TObject* Sender);
    void lbLinkHomepageClick(TObject* Sender);
    void menuCompareDeviceClick(TObject* Sender);
    void menuCompareFileClick(TObject* Sender);
    void menuSheetPdfClick(TObject* Sender);
    void menuEarlierStatesClick(TObject* Sender);
    void menuStationClick(TObject* Sender);
    void menuLanguageClick(TLanguage in_language);

    void ApplyInputMode(uint8_t in_mode);
    void LoadLimits();
    void BindHandlers();
    void ApplyTexts();
    // Shows WindowTitle when it changed.
    void ShowTitle();

    // The header file's words; a file that is no header file (other than 32 bytes) is
    // refused in the window's language.
    TSettingsHeader LoadHeaderFile(const std::string& in_fileName) const;
    // Marks the range labels of the fields whose values lie outside the limits.
    void ShowRangesOutside();
    // Says in the status line which fields lie outside the limits, if any, after words came
    // into the window: after the outcome already shown (in_afterOutcome), else alone.
    void SayFieldsOutsideLimits(bool in_afterOutcome);
    // The file prompt for header files (*.hdr); nothing when the user cancelled.
    std::optional<std::string> PromptHeaderFileName(TFilePromptKind in_kind, const std::string& in_title);
    // The window's header becomes the reference of the word table's change marks (after a
    // read, write, load or save), and the marks follow; in_origin says where it came from.
    void SetReference(const TValuesOrigin& in_origin);
    // Marks the words that differ from the reference, in the word table and on the controls
    // that show them.
    void ShowChangeMarks();
    // The commissioning sheet of the window's values and the last sheet's notes.
    TSheetContent SheetContent(const TLocalTime& in_created) const;
    // Takes in_taken into the window's header, then rebuilds the view. When it is in_other
    // whole, it becomes the reference as loading a file does (in_origin: in_other's); a part of
    // in_other is an edit of the window's words, measured against the reference as before.
    // A box names each word the view re-wrote (a value its fields cannot show) and why.
    void TakeHeader(const TSettingsHeader& in_taken, const TSettingsHeader& in_other, const TValuesOrigin& in_origin);
    // Shows the comparison; taking the other side whole makes in_otherOrigin the values' origin.
    void ShowComparison(const std::string& in_title, const std::string& in_otherName, const TSettingsHeader& in_other,
                        const TValuesOrigin& in_otherOrigin, const std::string& in_otherSource = {});

    TSettingsHeader& m_header;
    TTexts m_texts; // first: every part below speaks it
    TMainView* m_view = nullptr; // the front end, from Start on
    TDialogs& m_dialogs;
    THandlerGuard m_guard;
    TLimits m_limits;
    TConfigPlaces m_configPlaces;
    std::string m_applicationTitle;
    std::string m_shownTitle;
    TStatusLine m_status;
    TDeviceCommands m_device;
    TChangeReference m_reference;
    TSettingsHeader m_kept; // the words as last read, written, loaded or saved
    TSheetNotes m_sheetNotes; // the free text of the last sheet
    std::unique_ptr<TValueEditControl> m_vcIMax, m_vcOffset, m_vcGain, m_vcDitherAmp, m_vcDitherFreq, m_vcLVDT_Off,
        m_vcPID_P, m_vcPID_I, m_vcPID_D;
};
