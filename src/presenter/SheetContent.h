#pragma once
// What a commissioning sheet says: the program and its version, the date, the port and its
// line settings, where the values come from, the fields with their limits, the sixteen words
// and the technician's free text. Texts are UTF-8; a front end lays them out
// (SheetLayout.h) and paints them.

#include "LimitsFile.h"
#include "Texts.h"
#include "uSettingsHeader.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

class TComPort;

// A date and time on the technician's clock, as the sheet prints it (no time zone).
struct TLocalTime {
    int Year = 0;
    int Month = 0; // 1 .. 12
    int Day = 0;
    int Hour = 0;
    int Minute = 0;

    static TLocalTime Now();
};

// in_time by a pattern of the texts table: "yyyy", "MM", "dd", "HH" and "mm" are replaced
// by the zero-padded numbers, text in single quotes is taken as it is ("''" is one quote).
std::string FormatLocalTime(const std::string& in_pattern, const TLocalTime& in_time);

// The free text of a sheet; any of it may be empty.
struct TSheetNotes {
    std::string Device; // device and serial number
    std::string Place;
    std::string Name;
    std::string Remark;
};

// The sheet dialog's fields in their order: the label's text (with its access key), the note
// it edits and its longest text in UTF-16 units, as both toolkits' edits count. Long enough
// for any serial number or remark, short enough to fit the sheet's one page.
struct TSheetNoteField {
    TText Label;
    std::string TSheetNotes::*Note;
    int MaxLength;
};
inline constexpr int SheetNoteLineLength = 80;
inline constexpr int SheetNoteRemarkLength = 300;
const std::array<TSheetNoteField, 4>& SheetNoteFields();

// Where the window's values came from: the last read, write, load or save, which is also
// the reference of the word table's change marks.
struct TValuesOrigin {
    enum class TKind { Read, Written, Loaded, Saved };
    TKind Kind = TKind::Read;
    std::string Place; // the port, or the file's path as the system writes it
    TLocalTime Time;
};

// The sheet's line on where its values come from, such as "gelesen vom Gerät an
// /dev/ttyUSB0 am 13.12.2026 um 09:30" or "geladen aus der Datei /home/me/unit17.hdr";
// nothing (no origin, or values edited since): "im Fenster bearbeitet, noch nicht geschrieben".
std::string ValuesOriginText(const std::optional<TValuesOrigin>& in_origin, TLanguage in_language);

struct TSheetContent {
    std::string Caption; // the program's caption with its version
    TLocalTime Created;
    std::string Port;
    std::string LineSettings; // LineSettingsText
    std::string Origin;       // ValuesOriginText
    TSettingsHeader Header;
    TLimits Limits;
    TSheetNotes Notes;
    TLanguage Language = TLanguage::German; // the window's when it was made: the sheet speaks it
};

// Raised when the sheet cannot be saved or printed; the message names the file (or the
// printer) and the system's reason.
class ESheetFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The port's line settings for people: "38400 Baud, 8 Datenbits, Parität None, 1 Stoppbit(s),
// Flusssteuerung Hardware" (the values in the setup dialog's texts).
std::string LineSettingsText(const TComPort& in_comPort, TLanguage in_language);

// The name a new sheet's file is offered under: "Datenblatt_", the device and serial number
// as typed (characters a file name cannot hold, and blanks, become "_"), the date as
// yyyy-MM-dd, ".pdf"; without a device "Datenblatt_2026-12-13.pdf".
std::string SheetFileName(const TSheetNotes& in_notes, const TLocalTime& in_date, TLanguage in_language);
