#pragma once
// Case tables that both front ends run through their own controls: the Qt window (tests/qt)
// and the Win32 window under Wine (tests/win32-window). One table for both, so that the two windows
// cannot drift apart in what they show and what a user's keys do. Controls are named as the
// design names them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace front_end_cases {

// A control's text, the control by its design name.
struct TShownText {
    const char* control;
    const char* text;
};

// The window's own texts on its buttons, labels and boxes (in German, the default).
inline constexpr TShownText WindowTexts[] = {
    {"btnComPortSettings", "Com&Port Settings..."},
    {"btnScanComPorts", "S&can"},
    {"btnReadHeader", "&Auslesen"},
    {"btnWriteHeader", "&Schreiben"},
    {"btnWriteToEEPROM", "im &EEPROM Speichern"},
    {"lbSupportedType", "KR-T52N/L210/L640"},
    {"rgInputMode", "Eingang"},
    {"cbLVDT", "  LVDT"},
    {"lbIMax", "IMax [mA]"},
    {"lbOffset", "Offset"},
    {"lbGain", "Gain"},
    {"lbDitherAmp", "Dither Amplitude"},
    {"lbDitherFreq", "Dither Frequency [Hz]"},
    {"lbLVDTOffset", "LVDT Offset"},
    {"lbP", "P-Anteil"},
    {"lbI", "I-Anteil"},
    {"lbD", "D-Anteil"},
};

// The nine fields and their ranges as the window first shows them, without a settings.ini.
inline constexpr TShownText StartTexts[] = {
    {"seIMax", "0"},         {"lbIMax_MinMax", "( 0 .. 3000 )"},
    {"seOffset", "0"},       {"lbOffset_MinMax", "( 0 .. 200 )"},
    {"seGain", "100"},       {"lbGain_MinMax", "( 100 .. 5000 )"},
    {"seDitherAmp", "100"},  {"lbDitherAmp_MinMax", "( 100 .. 5000 )"},
    {"seDitherFreq", "600"}, {"lbDitherFreq_MinMax", "( 70 .. 600 )"},
    {"seLVDTOffset", "0"},   {"lbLVDTOffset_MinMax", "( 0 .. 600 )"},
    {"seP", "0"},            {"lbP_MinMax", "( 0 .. 600 )"},
    {"seI", "0"},            {"lbI_MinMax", "( 0 .. 600 )"},
    {"seD", "0"},            {"lbD_MinMax", "( 0 .. 600 )"},
};

// How a typing case's characters reach the field.
enum class TInput {
    Keys,             // typed one by one ("\b" is Backspace)
    DecimalSeparator, // the locale's decimal separator typed (the characters are unused)
    Paste,            // pasted over the text with Ctrl+V
};

// What the user's keys leave in a field and its header word. Each case starts a window with
// TypingSettingsIni as its settings.ini, enters the field from the keyboard (its whole text
// highlighted) and types or pastes over it.
struct TTypingCase {
    const char* name;
    const char* field;
    TInput input;
    const char* characters; // UTF-8
    const char* text;       // the field's text afterwards
    int32_t word;
    uint16_t wordValue;
    const char* tableWord6; // the word table's value of word 6; nullptr: not checked
};

inline constexpr const char* TypingSettingsIni = "[others]\nshow_table=1\n";

inline constexpr TTypingCase TypingCases[] = {
    {"05", "seIMax", TInput::Keys, "05", "5", 2, 5, nullptr},
    {"+5", "seIMax", TInput::Keys, "+5", "5", 2, 5, nullptr},
    {"lone minus", "seOffset", TInput::Keys, "-", "0", 3, 0, nullptr},
    {"decimal separator", "seOffset", TInput::DecimalSeparator, "", "0", 3, 0, nullptr},
    {"letters refused", "seGain", TInput::Keys, "a ", "100", 4, 100, nullptr},
    {"empty", "seGain", TInput::Keys, "\b", "0", 4, 0, nullptr},
    {"paste -5", "seIMax", TInput::Paste, "-5", "65531", 2, 65531, nullptr},
    {"paste bypasses the filter", "seP", TInput::Paste, "7x", "0", 9, 0, nullptr},
    {"paste within 5 characters", "seI", TInput::Paste, "1234567", "12345", 10, 12345, nullptr},
    {"99999", "seIMax", TInput::Keys, "99999", "34463", 2, 34463, nullptr},
    {"sixth digit", "seD", TInput::Keys, "123456", "12345", 11, 12345, nullptr},
    {"frequency 5", "seDitherFreq", TInput::Keys, "5", "5", 6, 65535, "0x1A09 (6665)"},
    {"frequency 50", "seDitherFreq", TInput::Keys, "50", "50", 6, 65535, "0x1A09 (6665)"},
    {"frequency 500", "seDitherFreq", TInput::Keys, "500", "500", 6, 7999, "0x1F3F (7999)"},
    {"frequency at the limit", "seDitherFreq", TInput::Keys, "70", "70", 6, 57141, "0x1A09 (6665)"},
    {"frequency emptied", "seDitherFreq", TInput::Keys, "\b", "", 6, 65535, "0x1A09 (6665)"},
};

enum class TModifier { None, Shift, Control, Alt };

// Enter in seIMax holding EnterTyped, above its limits (0..3000 by default): the field is
// clamped to EnterClamped on Enter's release whatever the modifier, and the focus moves on
// like Tab (Shift: back), or stays with Ctrl or Alt held.
struct TEnterCase {
    const char* name;
    TModifier modifier;
    const char* focused;
};

inline constexpr uint16_t EnterTyped = 4000;
inline constexpr uint16_t EnterClamped = 3000;

inline constexpr TEnterCase EnterCases[] = {
    {"Enter", TModifier::None, "seOffset"},
    {"Shift+Enter", TModifier::Shift, "cbLVDT"},
    {"Ctrl+Enter", TModifier::Control, "seIMax"},
    {"Alt+Enter", TModifier::Alt, "seIMax"},
};

// The arrow keys in a field entered from the keyboard: they step its value by the field's
// increment (IMax: 50) into the header, beyond the limits (0..3000) but not beyond the field's
// own bounds (0..65535). Each case starts a window with settingsIni as its settings.ini and
// the field holding start.
struct TArrowCase {
    const char* name;
    const char* settingsIni;
    const char* field;
    uint16_t start;
    const char* keys; // 'U' Up, 'D' Down
    const char* text;
    int32_t word;
    uint16_t wordValue;
    const char* tableWord; // the word table's value of that word
};

inline constexpr TArrowCase ArrowCases[] = {
    {"Up beyond the limit", "", "seIMax", 3000, "U", "3050", 2, 3050, "0x0BEA (3050)"},
    {"Up and down twice", "", "seIMax", 3000, "UDD", "2950", 2, 2950, "0x0B86 (2950)"},
    {"Down stops at the field's bound", "", "seOffset", 0, "D", "0", 3, 0, "0x0000 (0)"},
    {"increment 0", "[imax]\ninc=0\n", "seIMax", 200, "U", "200", 2, 200, "0x00C8 (200)"},
};

// The controls Tab visits from btnComPortSettings, once round; Shift+Tab walks it back. The
// radio group is one stop (its first item while none is chosen).
inline constexpr const char* TabWalk[] = {
    "btnScanComPorts", "btnReadHeader", "btnWriteHeader", "btnWriteToEEPROM", "rgInputMode", "cbLVDT",
    "seIMax",          "seOffset",      "seGain",         "seDitherAmp",      "seDitherFreq", "seLVDTOffset",
    "seP",             "seI",           "seD",            "btnComPortSettings",
};

// What a click on each command shows (every button, the link and every menu item, by its
// text in either language, as a user finds it). Each case starts a window in that language on
// a port that cannot be opened, with no ports for the search; the one dialog the command
// shows is cancelled or closed, and the status line then reads status. A command that a
// front end forgot to bind shows neither.
enum class TDialog {
    None,
    PortSettings,  // the port settings dialog
    Message,       // a message box (plain or with the error icon)
    OpenPrompt,    // the file prompt for a file to read
    SavePrompt,    // the file prompt for a file to write
    EarlierStates, // the list of earlier states
    Station,       // the batch commissioning dialog
    SheetNotes,    // the sheet's notes
    WebAddress,    // the web address handed to the desktop
};

struct TCommandCase {
    const char* german; // the text the command shows in German ("&": its access key)
    const char* english;
    TDialog dialog;
    const char* germanStatus; // in a window speaking German
    const char* englishStatus;
};

inline constexpr TCommandCase CommandCases[] = {
    {"Com&Port Settings...", "Com&Port Settings...", TDialog::PortSettings, "Bereit.", "Ready."},
    {"S&can", "S&can", TDialog::Message, "Fehler: Gerät nicht gefunden!", "Error: device not found!"},
    {"&Auslesen", "&Read", TDialog::Message, "Daten auslesen ... Fehlgeschlagen!", "Reading data ... failed!"},
    {"&Schreiben", "&Write", TDialog::Message, "Daten schreiben ... Fehlgeschlagen!", "Writing data ... failed!"},
    {"im &EEPROM Speichern", "Store in &EEPROM", TDialog::Message,
     "Daten werden ins EEPROM gespeichert ... Fehlgeschlagen!", "Storing data in the EEPROM ... failed!"},
    {SETTINGSTOOL_HOMEPAGE, SETTINGSTOOL_HOMEPAGE, TDialog::WebAddress, "Bereit.", "Ready."},
    {"&Laden ...", "&Load ...", TDialog::OpenPrompt, "Bereit.", "Ready."},
    {"&Speichern als ...", "&Save as ...", TDialog::SavePrompt, "Bereit.", "Ready."},
    {"Mit &Gerät vergleichen", "Compare with &device", TDialog::Message, "Daten auslesen ... Fehlgeschlagen!",
     "Reading data ... failed!"},
    {"Mit Da&tei vergleichen ...", "Compare with &file ...", TDialog::OpenPrompt, "Bereit.", "Ready."},
    {"&Frühere Stände ...", "&Earlier states ...", TDialog::EarlierStates, "Bereit.", "Ready."},
    {"Seri&enbetrieb ...", "&Batch commissioning ...", TDialog::Station, "Bereit.", "Ready."},
    {"Datenblatt als &PDF ...", "Commissioning sheet as &PDF ...", TDialog::SheetNotes, "Bereit.", "Ready."},
    // The status line follows the language chosen.
    {"&Deutsch", "&Deutsch", TDialog::None, "Bereit.", "Bereit."},
    {"&English", "&English", TDialog::None, "Ready.", "Ready."},
};

// The comparison dialog's tick boxes: the window's words beside the other side's (words 2, 6
// and 14 differ), the rows whose box the user clicks in turn (word numbers, 0 ends), whether
// "Übernehmen" is then enabled, and the words it takes from the other side (0 ends; the rest
// stay the window's).
inline constexpr uint16_t TickWindowWords[16] = {2, 1500, 100, 200, 300, 9999, 1, 0, 100, 0, 0, 0, 0, 0xFF, 0, 0};
inline constexpr uint16_t TickOtherWords[16] = {2, 1600, 100, 200, 300, 3999, 1, 0, 100, 0, 0, 0, 0, 7, 0, 0};

struct TTickCase {
    const char* what;
    int clicked[4];
    bool takeEnabled;
    int taken[4];
};

inline constexpr TTickCase TickCases[] = {
    {"every differing row starts ticked", {0}, true, {2, 6, 14, 0}},
    {"word 6 unticked: the window keeps it", {6, 0}, true, {2, 14, 0}},
    {"unticked and ticked again", {6, 6, 0}, true, {2, 6, 14, 0}},
    {"nothing ticked: nothing to take", {2, 6, 14, 0}, false, {0}},
};

// "Schreiben" against the device simulator: the window first reads what the device holds and
// keeps it in the history (asking, when the history cannot keep it, whether to write without),
// then sends its words, reads them back and compares. Each case starts a window without a
// settings.ini on a simulator in the case's mode that does not hold the window's words, sets
// IMax to WriteIMax and clicks "Schreiben" in German; a question is answered as the case says.
enum class TDeviceMode {
    Answers,       // takes what it is sent
    IgnoresWrites, // takes "S" and its 32 bytes but keeps its words
    Silent,        // answers nothing
    AnswersOnce,   // answers the first read only: the write's words may have gone out unchecked
    HangsUp,       // hangs up in the middle of its first answer
};

struct TWriteCase {
    const char* name;
    TDeviceMode mode;
    bool historyBlocked; // a file stands where the history's folder belongs
    bool answerYes;      // the answer to the question, if one comes
    const char* question; // the question's beginning; nullptr: none comes
    const char* box;      // the error box's text, "%1" the port (a detail may follow); nullptr: none
    const char* status;   // the status line afterwards, or its beginning where statusGoesOn
    bool statusGoesOn;
    bool written;     // the device holds the window's words afterwards
    const char* kept; // the kinds of the history's entries afterwards, newest first
};

inline constexpr uint16_t WriteIMax = 1234;

inline constexpr const char* WriteWithoutHistoryQuestion =
    "Der Verlauf kann nicht behalten, was das Gerät vor dem Schreiben hält (";

inline constexpr TWriteCase WriteCases[] = {
    {"read back equal", TDeviceMode::Answers, false, false, nullptr, nullptr, "Daten geschrieben!", false, true, "written read"},
    {"history blocked, not without it", TDeviceMode::Answers, true, false, WriteWithoutHistoryQuestion, nullptr,
     "Daten schreiben abgebrochen: nichts gesendet.", false, false, ""},
    {"history blocked, written without it", TDeviceMode::Answers, true, true, WriteWithoutHistoryQuestion, nullptr,
     "Daten geschrieben! Warnung: Verlauf nicht fortgeschrieben (", true, true, ""},
    {"words not taken", TDeviceMode::IgnoresWrites, false, false, nullptr,
     "Das Gerät an Port %1 hält nach dem Schreiben andere Werte als gesendet; das Fenster behält seine Werte. "
     "Erneut schreiben oder das Gerät prüfen.\n"
     "Gesendet: IMax [mA] 1234 mA, Gain 100, Dither Amplitude 100, Dither Frequency [Hz] 600 Hz\n"
     "Zurückgelesen: IMax [mA] 0 mA, Gain 0, Dither Amplitude 0, Dither Frequency [Hz] 65535 Hz",
     "Daten schreiben ... Fehlgeschlagen!", false, false, "read read"},
    {"silent: nothing sent", TDeviceMode::Silent, false, false, nullptr,
     "Keine Antwort vom Gerät an Port %1. Ist das Gerät eingeschaltet und angeschlossen, und stimmen Port und "
     "Baudrate?",
     "Daten schreiben ... Fehlgeschlagen!", false, false, ""},
    {"no answer after the write", TDeviceMode::AnswersOnce, false, false, nullptr,
     "Keine Antwort vom Gerät an Port %1. Ist das Gerät eingeschaltet und angeschlossen, und stimmen Port und "
     "Baudrate?\nOb das Gerät die Werte übernommen hat, ist nicht geprüft; \"Auslesen\" zeigt, was es hält.",
     "Daten schreiben ... Fehlgeschlagen!", false, true, "read"},
    {"hang-up: nothing sent", TDeviceMode::HangsUp, false, false, nullptr,
     "Die Übertragung mit dem Gerät an Port %1 brach ab (Antwort unvollständig oder Verbindung getrennt). Kabel und "
     "Stecker prüfen und erneut versuchen.",
     "Daten schreiben ... Fehlgeschlagen!", false, false, ""},
};

// "Daten → Laden" in German without a settings.ini (the built-in limits): a file of other than
// a header's 32 bytes is refused by the general error box naming it ("%1": its full path) and
// its size, the window unchanged; a header whose fields lie outside the limits is taken, the
// range labels of those fields marked and the status line naming them.
struct TLoadCase {
    const char* name;
    const char* text;   // the file's bytes when it is not a header file; nullptr: words
    uint16_t words[16]; // the header file's words
    const char* box;    // the error box's text; nullptr: none
    const char* status; // the status line afterwards ("%1": the file's full path)
    bool iMaxMarked;    // lbIMax_MinMax marked (" !"); the other range labels are not
};

inline constexpr TLoadCase LoadCases[] = {
    {"50 bytes of text", "IMax=1500\nGain=100\nDither=600\nthis is no header!!\n", {},
     "Die Datei %1 ist keine Header-Datei: sie hält 50 Bytes, eine Header-Datei genau 32. Nichts geladen.", "Bereit.",
     false},
    {"a header within the limits", nullptr, {1, 1500, 0, 100, 100, 6665}, nullptr, "Geladen: %1", false},
    {"a header outside the limits", nullptr, {7, 25971, 0, 100, 100, 6665}, nullptr,
     "Geladen: %1 Außerhalb der Grenzen: Eingang 7 (1 .. 3), IMax [mA] 25971 mA (0 .. 3000)", true},
};

// The bytes of a load case's file: its text, or its words high byte first.
inline std::string FileBytes(const TLoadCase& in_case)
{
    if (in_case.text) return in_case.text;
    std::string bytes;
    for (const uint16_t word : in_case.words) bytes += {static_cast<char>(word >> 8), static_cast<char>(word & 0xFF)};
    return bytes;
}

// Where the words came from and the port in use, in the title after the caption with the
// version, and in the status line. Each case starts a window in German on COM10 (no
// ComPort.ini), then the steps in order: save the window's words as OriginFile in a folder of
// its own, load it again. The status line then begins with statusPrefix and the file's full path.
inline constexpr const char* StartTitleEnd = " | Port COM10";
inline constexpr const char* OriginFile = "unit17.hdr";

struct TOriginCase {
    const char* command; // the menu item's German text
    const char* statusPrefix;
    const char* titleEnd;
};

inline constexpr TOriginCase OriginCases[] = {
    {"&Speichern als ...", "Gespeichert: ", " | Port COM10 | unit17.hdr"},
    {"&Laden ...", "Geladen: ", " | Port COM10 | unit17.hdr"},
};

// Closing the window asks first when the words were edited since they were last read,
// written, loaded or saved. Each case starts a window in German, on a port with a device
// that answers or on one that cannot be opened, types IMax over (CloseEditedIMax) unless
// nothing is edited, and closes the window, answering the question with the button answer
// (the question's buttons: CloseQuestionButtons; a failed write's box is closed with OK).
inline constexpr const char* CloseQuestionButtons[] = {"&Schreiben", "&Verwerfen", "Abbrechen"};
inline constexpr const char* CloseEditedIMax = "2500";

struct TCloseCase {
    const char* name;
    bool edited;
    bool device;        // a device answers on the window's port; else the port cannot be opened
    const char* answer; // nullptr: no question comes
    bool closed;
};

inline constexpr TCloseCase CloseCases[] = {
    {"nothing edited", false, false, nullptr, true},
    {"kept open", true, false, "Abbrechen", false},
    {"discarded", true, false, "&Verwerfen", true},
    {"written", true, true, "&Schreiben", true},
    {"a write that failed keeps the window", true, false, "&Schreiben", false},
};

// A header file loaded while "+ - 10 mA" is on: words 1, 6 and 7 as the file holds them (the
// rest 0), the radio item on afterwards (-1: none), and the box that names the words the view
// re-wrote (nullptr: no box).
struct TLoadViewCase {
    const char* name;
    uint16_t word1, word6, word7;
    int itemIndex;
    const char* message;
};

inline constexpr TLoadViewCase LoadViewCases[] = {
    {"all zero", 0, 0, 0, -1,
     "Das Fenster kann nicht jeden Wert so zeigen, wie er kam, und hat diese Wörter geändert (noch nicht "
     "geschrieben):\nWord 6: 0x0000 (0) → 0x003C (60) (das Feld zeigt die Dither-Frequenz in ganzen Hertz bis 65535)"},
    {"as it came", 3, 6665, 1, 2, nullptr},
    {"divisor and LVDT", 1, 6000, 5, 0,
     "Das Fenster kann nicht jeden Wert so zeigen, wie er kam, und hat diese Wörter geändert (noch nicht "
     "geschrieben):\nWord 6: 0x1770 (6000) → 0x1775 (6005) (das Feld zeigt die Dither-Frequenz in ganzen Hertz bis "
     "65535)\nWord 7: 0x0005 (5) → 0x0001 (1) (das Kästchen LVDT kennt nur ein (1) und aus (0))"},
};

// The 32 bytes of a header file holding in_case's words.
inline std::string LoadViewFile(const TLoadViewCase& in_case)
{
    std::string bytes(32, '\0');
    const auto put = [&](int in_word, uint16_t in_value) {
        bytes[static_cast<std::size_t>(2 * (in_word - 1))] = static_cast<char>(in_value >> 8);
        bytes[static_cast<std::size_t>(2 * (in_word - 1) + 1)] = static_cast<char>(in_value & 0xFF);
    };
    put(1, in_case.word1);
    put(6, in_case.word6);
    put(7, in_case.word7);
    return bytes;
}

} // namespace front_end_cases
