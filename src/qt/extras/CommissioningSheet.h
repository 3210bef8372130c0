#pragma once
// The commissioning sheet: one A4 page with the program and its version, the date, the port
// and its line settings, the fields with their units and limits, the sixteen words and the
// technician's free text, with a signature line. Written as PDF with Qt's own writer.

#include "LimitsFile.h"
#include "uSettingsHeader.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

class TComPort;

// The free text of a sheet; any of it may be empty.
struct TSheetNotes {
    QString Device; // device and serial number
    QString Place;
    QString Name;
    QString Remark;
};

// Where the window's values came from: the last read, write, load or save, which is also
// the reference of the word table's change marks.
struct TValuesOrigin {
    enum class TKind { Read, Written, Loaded, Saved };
    TKind Kind = TKind::Read;
    QString Place; // the port, or the file's path
    QDateTime Time;
};

// The sheet's line on where its values come from, such as "gelesen vom Gerät an
// /dev/ttyUSB0 am 13.12.2026 um 09:30" or "geladen aus der Datei /home/me/unit17.hdr";
// nothing (no origin, or values edited since): "im Fenster bearbeitet, noch nicht geschrieben".
QString ValuesOriginText(const std::optional<TValuesOrigin>& in_origin);

struct TSheetContent {
    QString Caption; // the program's caption with its version
    QDateTime Created;
    QString Port;
    QString LineSettings; // LineSettingsText
    QString Origin;       // ValuesOriginText
    TSettingsHeader Header;
    TLimits Limits;
    TSheetNotes Notes;
};

// Raised when the sheet cannot be saved; the message names the file and the system's reason.
class ESheetFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The port's line settings for people: "38400 Baud, 8 Datenbits, Parität None, 1 Stoppbit,
// Flusssteuerung Hardware" (the values in the setup dialog's texts).
QString LineSettingsText(const TComPort& in_comPort);

// The name a new sheet's file is offered under: "Datenblatt_", the device and serial number
// as typed (characters a file name cannot hold, and blanks, become "_"), the date as
// yyyy-MM-dd, ".pdf"; without a device "Datenblatt_2026-12-13.pdf".
QString SheetFileName(const TSheetNotes& in_notes, const QDate& in_date);

// The sheet as the bytes of a one-page PDF.
QByteArray CommissioningSheetPdf(const TSheetContent& in_content);

// Writes the sheet to in_fileName as the header file is saved: a failure leaves the old file
// whole and no temporary file. Raises ESheetFileError.
void SaveCommissioningSheet(const QString& in_fileName, const TSheetContent& in_content);
