#pragma once
// The window's texts in one table: German, the default, and English beside it. UTF-8, "&"
// marks a menu's or a button's access key, "%1" and "%2" stand for what FormatText fills in.
// Front ends show these and hold no texts of their own; the serial port component's texts
// are English in every language and stay in the component.

#include <vector>
#include <string>

enum class TLanguage { German, English };

enum class TText {
    // The window
    WindowCaption, // %1: the program's version
    BtnComPortSettings,
    BtnScanComPorts,
    BtnReadHeader,
    BtnWriteHeader,
    BtnWriteToEEPROM,
    SupportedTypes,
    InputMode,
    InputMode10V,
    InputMode10mA,
    InputMode4To20mA,
    LVDT,
    IMax,
    Offset,
    Gain,
    DitherAmp,
    DitherFreq,
    LVDTOffset,
    P,
    I,
    D,
    RangeUnset,
    Range, // %1 .. %2: the limits
    TableKeyTitle,
    TableValueTitle,
    TableKey, // %1: the word's number
    TableTitle, // the word table's name for a screen reader
    FieldArrows, // %1: the field's label; the name of its up/down arrows
    MenuHeader,
    MenuLoad,
    MenuSaveAs,
    MenuExtras,
    MenuCompareDevice,
    MenuCompareFile,
    MenuSheetPdf,
    MenuLanguage,
    LanguageGerman,
    LanguageEnglish,
    // Start-up
    StatusLoadingSettings,
    StatusSettingLimits,
    StatusReady,
    // Device commands
    ReadBusy,
    ReadDone,
    ReadFailed,
    WriteBusy,
    WriteDone,
    WriteFailed,
    StoreBusy,
    StoreDone,
    StoreNotSent,
    StoreFailed,
    ConnectionFailed,
    ScanBusy,
    ScanFound, // %1: the port
    ScanNotFound,
    // Why a device command or the search failed, and what to try: %1 the port
    PortNotFound,
    PortInUse,
    PortRefused,
    PortNotSetUp,
    DeviceNoAnswer,
    DeviceAnswerCut,
    LineNeverQuiet,
    FrameNotSent,
    ScanNoDevice, // %1: the ports tried
    ScanNoPorts,
    // File menu
    PromptLoadTitle,
    PromptSaveTitle,
    HeaderFileFilter, // name|pattern
    // Extras
    ReferenceValue, // %1: the word as the table shows it
    CompareDeviceTitle,
    CompareDeviceSide,
    CompareFileTitle,
    CompareFileSide,
    CompareFileSource, // %1: the file
    SheetPromptTitle,
    SheetFileFilter,
    SheetSaved, // %1: the file
    // Comparison, commissioning sheet and its dialog
    CompareAllEqual,
    CompareOneDiffers,
    CompareSomeDiffer, // %1: how many
    CompareColumnField,
    CompareColumnWindow,
    CompareTake,
    CompareClose,
    SheetDialogTitle,
    SheetDialogIntro,
    SheetDialogDevice,
    SheetDialogPlace,
    SheetDialogName,
    SheetDialogRemark,
    DialogOK,
    DialogCancel,
    SheetTitle,
    SheetCreated, // %1: date and time
    SheetTimeFormat, // a date and time format
    SheetInterface,
    SheetPort,
    SheetLine,
    SheetSettings,
    SheetOrigin,
    SheetField,
    SheetValue,
    SheetWord,
    SheetLimits,
    SheetStep,
    SheetEnabled,
    SheetDisabled,
    SheetWords,
    SheetDetails,
    SheetDevice,
    SheetPlace,
    SheetName,
    SheetRemark,
    SheetPlaceAndDate,
    SheetSignature,
    SheetLineSettings,
    SheetFilePrefix, // the start of a suggested file name
    OriginEdited,
    OriginTimeFormat, // a date and time format
    OriginRead, // %1: the port, %2: the time
    OriginWritten,
    OriginLoaded,
    OriginSaved,
    SheetSaveFailed, // %1: the file, %2: the system's reason
    SheetPrintFailed, // %1: the system's reason
    SheetPrinted,
    SheetNoPrinter,
    // Errors
    UnknownError,
    // Earlier states (the device history)
    MenuEarlierStates,
    EarlierStatesTitle,
    EarlierStatesFolder, // %1: the history's folder
    EarlierStatesEmpty, // %1: the history's folder
    EarlierStatesColumnTime,
    EarlierStatesColumnPort,
    EarlierStatesColumnKind,
    EarlierStatesColumnDifferences,
    EarlierStatesCompare,
    HistoryKindRead,
    HistoryKindWritten,
    HistoryKindStored,
    EarlierStateUnreadable, // %1: the reason
    CompareEarlierTitle,
    CompareEarlierSide,
    CompareEarlierSource, // %1: the time, %2: the port, %3: the kind
    HistoryNotKept, // %1: the command's outcome, %2: the reason
    // The port settings dialog
    ComSetupTitle,
    ComSetupGroup,
    ComSetupPort,
    ComSetupBaudRate,
    ComSetupDataBits,
    ComSetupStopBits,
    ComSetupParity,
    ComSetupFlowControl,
    ComSetupOK,
    ComSetupCancel,
    // Earlier states of another port than the window's
    EarlierStateOtherPort, // %1: the entry's port
    EarlierStateOtherPortQuestion, // %1: the entry's port, %2: the window's
    // The window's title: the port in use and where the words came from; the status line
    // after a file
    TitlePort, // %1: the caption, %2: the port
    TitleNoPort,
    TitleRead, // %1: the title with the port, %2: the port read from
    TitleWritten, // %1: the title with the port, %2: the port written to
    TitleFile, // %1: the title with the port, %2: the file's name
    FileLoaded, // %1: the file
    FileSaved, // %1: the file
    // Closing the window with words not yet written
    CloseUnwritten,
    CloseWrite,
    CloseDiscard,
    CloseCancel,
    // Words the view re-wrote after a load
    ViewChanges,
    ViewChange, // %1: the word, %2: as it came, %3: as the view wrote it
    ViewChangeDitherFreq,
    ViewChangeLVDT,

    // Batch commissioning (the station)
    MenuStation,
    StationTitle,
    StationRecipe,
    StationRecipeWindow,
    StationRecipeFile,
    StationRecipeChoose,
    StationPorts,
    StationKeep,
    StationSerials,
    StationSerialsByPort,
    StationSerialsScanned,
    StationSerialsCounted,
    StationSerialNone,
    StationSerialScan,
    StationSerialFirst,
    StationOperator,
    StationReportFolder,
    StationStart,
    StationRetry,
    StationClose,
    StationWaiting,
    StationRunning,
    StationPassed,
    StationFailed,
    StationStepRead,
    StationStepWrite,
    StationStepReadBack,
    StationStepStore,
    StationStepReadAfterStore,
    StationStepPowerCycle,
    StationNextSerial, // %1: the serial number scanned for the port's next unit
    StationFailedAt, // %1: the step, %2: why
    StationUnitHoldsOther, // %1: the fields with the unit's values
    StationCancelledBefore, // %1: the step
    StationHistoryNotKept, // %1: the reason
    StationNoPorts,
    StationNoRecipeFile,
    StationRecipeUnreadable, // %1: the file, %2: the system's reason
    StationRecipeNotAHeader, // %1: the file
    StationNoOperator,
    StationSerialMissing, // %1: the port
    StationSerialTwice, // %1: the serial number
    StationEveryPortHasSerial, // %1: the serial number
    StationSerialNoDigit, // %1: the text
    StationNoReportFolder,
    StationPortNotReady, // %1: the port's message
    StationReportNotStarted, // %1: the folder, %2: the reason
    StationRunningSummary, // %1: how many
    StationRunSummary, // %1: passed, %2: all, %3: the report's file
    StationReportIncomplete, // %1: the reason
    StationChoicesNotKept, // %1: the reason
    StationCancelling,
    StationCancelledUnits, // %1, %2: the units' serial numbers
    StationNoUnits,
    StationRecipeOutsideLimits, // %1: the fields with their values and ranges
    // "Schreiben" reads first and reads back
    WriteNotTaken, // %1: the port, %2: the words sent, %3: the words read back (where they differ)
    WriteNotChecked, // after a box of a write whose words may have gone out
    WriteWithoutHistoryQuestion, // %1: why the history cannot keep the device's state
    WriteNothingSent,
    // Files that are no header files, and words outside the limits
    FileNotHeader, // %1: the file, %2: its size
    FileSizeMoreThan32,
    RangeOutside, // %1 .. %2: the limits, which the field's value lies outside
    FieldsOutsideLimits, // %1: the fields with their values and ranges

    Count // not a text: how many there are
};

// The text in in_language.
const std::string& Text(TText in_key, TLanguage in_language);

// in_key's text in in_language with "%1", "%2", ... replaced by the arguments in order. A
// placeholder without an argument stays as it is; an argument's own "%1" is not replaced again.
std::string FormatText(TText in_key, const std::vector<std::string>& in_arguments, TLanguage in_language);

// The language one window speaks. No language is global: the window (TfrmMain) owns its
// TTexts and hands it to its parts (the status line, the device commands, the guard, the
// dialogs), which keep a reference and look each text up when they show it, so a change of
// language reaches all of them. A function that makes a text once (a box's text, a dialog's
// model, the sheet) takes the language as a TLanguage argument instead:
//     m_texts.Text(TText::ReadDone)            a part that keeps the window's texts
//     Text(TText::ReadDone, in_language)       a function given the language
// Used on the window's thread only.
class TTexts {
public:
    explicit TTexts(TLanguage in_language = TLanguage::German) : m_language(in_language) {}
    TTexts(const TTexts&) = delete;
    TTexts& operator=(const TTexts&) = delete;

    TLanguage Language() const { return m_language; }
    void SetLanguage(TLanguage in_language) { m_language = in_language; }

    const std::string& Text(TText in_key) const { return ::Text(in_key, m_language); }
    std::string FormatText(TText in_key, const std::vector<std::string>& in_arguments) const
    {
        return ::FormatText(in_key, in_arguments, m_language);
    }

private:
    TLanguage m_language;
};
