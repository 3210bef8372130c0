/*
 * Holds every text the window shows, in German and English, and hands them out by key. Each row of
 * the constant table pairs a TText key with its two wordings. Two compile-time checks make the
 * rows match the keys one to one and in order, so a key's numeric value is its row. Table copies
 * both columns into arrays of std::string the first time any text is asked for and keeps them for
 * the program's life. Text returns a row from the array of the language asked for, and FormatText
 * fills %1 to %9 in such a text with the caller's arguments.
 */
#include "Texts.h"

#include <array>
#include <cstddef>

namespace {

// One row of the table; it holds only a key and string literals, so the checks below can walk the
// rows in constant expressions.
struct TEntry {
    TText key; // in the order of TText, checked below
    // The wording columns are raw literals; Table picks one column through a pointer to this
    // member and copies it into std::string, so callers never see these pointers.
    const char* german;
    // Where both columns hold the same text, that text shows whatever the language.
    const char* english;
};

// German is what the window has always shown, byte for byte.
constexpr TEntry Entries[] = {
    {TText::WindowCaption, "Mivan K-Serie - Settingstool | v%1", "Mivan K-Serie - Settingstool | v%1"},
    {TText::BtnComPortSettings, "Com&Port Settings...", "Com&Port Settings..."},
    // "Scan" in English too: "Search" does not fit the 34-pixel button.
    {TText::BtnScanComPorts, "S&can", "S&can"},
    {TText::BtnReadHeader, "&Auslesen", "&Read"},
    {TText::BtnWriteHeader, "&Schreiben", "&Write"},
    {TText::BtnWriteToEEPROM, "im &EEPROM Speichern", "Store in &EEPROM"},
    {TText::SupportedTypes, "KR-T52N/L210/L640", "KR-T52N/L210/L640"},
    {TText::InputMode, "Eingang", "Input"},
    {TText::InputMode10V, "+ - 10 V", "+ - 10 V"},
    {TText::InputMode10mA, "+ - 10 mA", "+ - 10 mA"},
    {TText::InputMode4To20mA, " 4.. 20 mA", " 4.. 20 mA"},
    {TText::LVDT, "  LVDT", "  LVDT"},
    {TText::IMax, "IMax [mA]", "IMax [mA]"},
    {TText::Offset, "Offset", "Offset"},
    {TText::Gain, "Gain", "Gain"},
    {TText::DitherAmp, "Dither Amplitude", "Dither Amplitude"},
    {TText::DitherFreq, "Dither Frequency [Hz]", "Dither Frequency [Hz]"},
    {TText::LVDTOffset, "LVDT Offset", "LVDT Offset"},
    {TText::P, "P-Anteil", "P term"},
    {TText::I, "I-Anteil", "I term"},
    {TText::D, "D-Anteil", "D term"},
    {TText::RangeUnset, "(MIN .. MAX)", "(MIN .. MAX)"},
    {TText::Range, "( %1 .. %2 )", "( %1 .. %2 )"},
    {TText::TableKeyTitle, "Word", "Word"},
    {TText::TableValueTitle, "Wert: Hex (Dez)", "Value: hex (dec)"},
    {TText::TableKey, "Word %1", "Word %1"},
    {TText::TableTitle, "Einstellwörter", "Settings words"},
    {TText::FieldArrows, "%1 höher/niedriger", "%1 up/down"},
    {TText::MenuHeader, "&Daten", "&Data"},
    {TText::MenuLoad, "&Laden ...", "&Load ..."},
    {TText::MenuSaveAs, "&Speichern als ...", "&Save as ..."},
    {TText::MenuExtras, "E&xtras", "E&xtras"},
    {TText::MenuCompareDevice, "Mit &Gerät vergleichen", "Compare with &device"},
    {TText::MenuCompareFile, "Mit Da&tei vergleichen ...", "Compare with &file ..."},
    {TText::MenuSheetPdf, "Datenblatt als &PDF ...", "Commissioning sheet as &PDF ..."},
    {TText::MenuLanguage, "&Sprache / Language", "&Sprache / Language"},
    {TText::LanguageGerman, "&Deutsch", "&Deutsch"},
    {TText::LanguageEnglish, "&English", "&English"},
    {TText::StatusLoadingSettings, "Lade Einstellungen ...", "Loading settings ..."},
    {TText::StatusSettingLimits, "Min/Max-Werte einstellen. ...", "Setting the min/max values ..."},
    {TText::StatusReady, "Bereit.", "Ready."},
    {TText::ReadBusy, "Daten auslesen ...", "Reading data ..."},
    {TText::ReadDone, "Daten ausgelesen.", "Data read."},
    {TText::ReadFailed, "Daten auslesen ... Fehlgeschlagen!", "Reading data ... failed!"},
    {TText::WriteBusy, "Daten schreiben ...", "Writing data ..."},
    {TText::WriteDone, "Daten geschrieben!", "Data written!"},
    {TText::WriteFailed, "Daten schreiben ... Fehlgeschlagen!", "Writing data ... failed!"},
    {TText::StoreBusy, "Daten werden ins EEPROM gespeichert ...", "Storing data in the EEPROM ..."},
    {TText::StoreDone, "Befehl gesendet!", "Command sent!"},
    {TText::StoreNotSent, "Fehler: Befehl konnte nicht gesendet werden!", "Error: the command could not be sent!"},
    {TText::StoreFailed, "Daten werden ins EEPROM gespeichert ... Fehlgeschlagen!",
     "Storing data in the EEPROM ... failed!"},
    {TText::ConnectionFailed, "Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!",
     "Error: could not connect to the COM port!"},
    {TText::ScanBusy, "Gerät am ComPort suchen ...", "Searching for the device on the COM ports ..."},
    {TText::ScanFound, "Gerät am ComPort gefunden: %1", "Device found on COM port: %1"},
    {TText::ScanNotFound, "Fehler: Gerät nicht gefunden!", "Error: device not found!"},
    {TText::PortNotFound,
     "Port %1 nicht gefunden. Ist der Adapter eingesteckt? Den Port unter \"ComPort Settings...\" wählen oder mit \"Scan\" suchen.",
     "Port %1 not found. Is the adapter plugged in? Choose the port in \"ComPort Settings...\" or look for the device with \"Scan\"."},
    {TText::PortInUse,
     "Port %1 ist belegt: ein anderes Programm (oder eine zweite Kopie dieses Programms) hält ihn. Das andere Programm schließen und erneut versuchen.",
     "Port %1 is in use: another program (or a second copy of this one) holds it. Close the other program and try again."},
    {TText::PortRefused, "Zugriff auf Port %1 verweigert. Die Rechte des Benutzers prüfen (siehe Details).",
     "Access to port %1 refused. Check the user's rights (see the details)."},
    {TText::PortNotSetUp,
     "Port %1 konnte nicht geöffnet oder eingestellt werden. Ist es ein serieller Port? Die Einstellungen unter \"ComPort Settings...\" prüfen.",
     "Port %1 could not be opened or set up. Is it a serial port? Check the settings in \"ComPort Settings...\"."},
    {TText::DeviceNoAnswer,
     "Keine Antwort vom Gerät an Port %1. Ist das Gerät eingeschaltet und angeschlossen, und stimmen Port und Baudrate?",
     "No answer from the device on port %1. Is the device switched on and connected, and are the port and the baud rate right?"},
    {TText::DeviceAnswerCut,
     "Die Übertragung mit dem Gerät an Port %1 brach ab (Antwort unvollständig oder Verbindung getrennt). Kabel und Stecker prüfen und erneut versuchen.",
     "The exchange with the device on port %1 was cut off (an incomplete answer or a lost connection). Check the cable and plugs and try again."},
    {TText::LineNeverQuiet,
     "An Port %1 kommen ununterbrochen Daten; nichts wurde gesendet. Ist dort das richtige Gerät angeschlossen?",
     "Data keeps coming on port %1; nothing was sent. Is the right device connected there?"},
    {TText::FrameNotSent,
     "An Port %1 ging nicht alles hinaus (die Gegenseite gab das Senden nicht frei). Kabel und Flusssteuerung prüfen.",
     "Not everything went out on port %1 (the other side did not let it send). Check the cable and the flow control."},
    {TText::ScanNoDevice, "Kein Gerät gefunden. Versuchte Ports: %1. Das Gerät einschalten und anschließen, dann erneut suchen.",
     "No device found. Ports tried: %1. Switch the device on and connect it, then search again."},
    {TText::ScanNoPorts, "Kein Gerät gefunden: das System meldet keinen seriellen Port. Ist der Adapter eingesteckt?",
     "No device found: the system lists no serial port. Is the adapter plugged in?"},
    {TText::PromptLoadTitle, "Dateinamen wählen ...", "Choose a file name ..."},
    {TText::PromptSaveTitle, "Datei auswählen ...", "Choose a file ..."},
    {TText::HeaderFileFilter, "Daten (*.hdr)|*.hdr", "Data (*.hdr)|*.hdr"},
    {TText::ReferenceValue, "Referenzwert: %1", "Reference value: %1"},
    {TText::CompareDeviceTitle, "Vergleich mit dem Gerät", "Comparison with the device"},
    {TText::CompareDeviceSide, "Gerät", "Device"},
    {TText::CompareFileTitle, "Vergleich mit Datei", "Comparison with a file"},
    {TText::CompareFileSide, "Datei", "File"},
    {TText::CompareFileSource, "Datei %1", "File %1"},
    {TText::SheetPromptTitle, "Datenblatt speichern ...", "Save the commissioning sheet ..."},
    {TText::SheetFileFilter, "PDF (*.pdf)|*.pdf", "PDF (*.pdf)|*.pdf"},
    {TText::SheetSaved, "Datenblatt gespeichert: %1", "Commissioning sheet saved: %1"},
    {TText::CompareAllEqual, "Alle Werte gleich.", "All values equal."},
    {TText::CompareOneDiffers, "1 Wort unterscheidet sich.", "1 word differs."},
    {TText::CompareSomeDiffer, "%1 Wörter unterscheiden sich.", "%1 words differ."},
    {TText::CompareColumnField, "Feld", "Field"},
    {TText::CompareColumnWindow, "Fenster", "Window"},
    {TText::CompareTake, "Ü&bernehmen", "&Apply"},
    {TText::CompareClose, "&Schließen", "C&lose"},
    {TText::SheetDialogTitle, "Datenblatt", "Commissioning sheet"},
    {TText::SheetDialogIntro, "Angaben für das Datenblatt (alle freiwillig):", "Details for the sheet (all optional):"},
    {TText::SheetDialogDevice, "&Gerät / Seriennummer:", "&Device / serial number:"},
    {TText::SheetDialogPlace, "&Ort:", "&Place:"},
    {TText::SheetDialogName, "&Name:", "&Name:"},
    {TText::SheetDialogRemark, "&Bemerkung:", "&Remark:"},
    {TText::DialogOK, "OK", "OK"},
    {TText::DialogCancel, "Abbrechen", "Cancel"},
    {TText::SheetTitle, "Inbetriebnahme-Datenblatt", "Commissioning sheet"},
    {TText::SheetCreated, "Erstellt: %1", "Created: %1"},
    {TText::SheetTimeFormat, "dd.MM.yyyy HH:mm", "yyyy-MM-dd HH:mm"},
    {TText::SheetInterface, "Schnittstelle", "Interface"},
    {TText::SheetPort, "Port", "Port"},
    {TText::SheetLine, "Leitung", "Line"},
    {TText::SheetSettings, "Einstellungen", "Settings"},
    {TText::SheetOrigin, "Herkunft der Werte", "Where the values come from"},
    {TText::SheetField, "Feld", "Field"},
    {TText::SheetValue, "Wert", "Value"},
    {TText::SheetWord, "Wort", "Word"},
    {TText::SheetLimits, "Grenzen", "Limits"},
    {TText::SheetStep, "Schritt", "Step"},
    {TText::SheetEnabled, "freigegeben", "enabled"},
    {TText::SheetDisabled, "gesperrt", "disabled"},
    {TText::SheetWords, "Header-Wörter (hex und dezimal)", "Header words (hex and decimal)"},
    {TText::SheetDetails, "Angaben", "Details"},
    {TText::SheetDevice, "Gerät / Seriennummer", "Device / serial number"},
    {TText::SheetPlace, "Ort", "Place"},
    {TText::SheetName, "Name", "Name"},
    {TText::SheetRemark, "Bemerkung", "Remark"},
    {TText::SheetPlaceAndDate, "Ort, Datum", "Place, date"},
    {TText::SheetSignature, "Unterschrift", "Signature"},
    {TText::SheetLineSettings, "%1 Baud, %2 Datenbits, Parität %3, %4 Stoppbit(s), Flusssteuerung %5", "%1 baud, %2 data bits, parity %3, %4 stop bit(s), flow control %5"},
    {TText::SheetFilePrefix, "Datenblatt_", "Sheet_"},
    {TText::OriginEdited, "im Fenster bearbeitet, noch nicht geschrieben", "edited in the window, not yet written"},
    {TText::OriginTimeFormat, "'am' dd.MM.yyyy 'um' HH:mm", "'on' yyyy-MM-dd 'at' HH:mm"},
    {TText::OriginRead, "gelesen vom Gerät an %1 %2", "read from the device on %1 %2"},
    {TText::OriginWritten, "geschrieben auf das Gerät an %1 %2", "written to the device on %1 %2"},
    {TText::OriginLoaded, "geladen aus der Datei %1", "loaded from the file %1"},
    {TText::OriginSaved, "gespeichert in der Datei %1", "saved to the file %1"},
    {TText::SheetSaveFailed, "Datenblatt \"%1\" kann nicht gespeichert werden. %2", "Cannot save the commissioning sheet \"%1\". %2"},
    {TText::SheetPrintFailed, "Datenblatt kann nicht gedruckt werden. %1", "Cannot print the commissioning sheet. %1"},
    {TText::SheetPrinted, "Datenblatt gedruckt.", "Commissioning sheet printed."},
    {TText::SheetNoPrinter, "Datenblatt nicht gedruckt: kein Drucker eingerichtet.",
     "Commissioning sheet not printed: no printer installed."},
    {TText::UnknownError, "Unbekannter Fehler", "Unknown error"},
    {TText::MenuEarlierStates, "&Frühere Stände ...", "&Earlier states ..."},
    {TText::EarlierStatesTitle, "Frühere Stände", "Earlier states"},
    {TText::EarlierStatesFolder, "Verlauf in %1", "History in %1"},
    {TText::EarlierStatesEmpty, "Noch keine früheren Stände in %1", "No earlier states yet in %1"},
    {TText::EarlierStatesColumnTime, "Zeit", "Time"},
    {TText::EarlierStatesColumnPort, "Port", "Port"},
    {TText::EarlierStatesColumnKind, "Vorgang", "Action"},
    {TText::EarlierStatesColumnDifferences, "Abweichungen vom Fenster", "Differences from the window"},
    {TText::EarlierStatesCompare, "&Vergleichen", "&Compare"},
    {TText::HistoryKindRead, "gelesen", "read"},
    {TText::HistoryKindWritten, "geschrieben", "written"},
    {TText::HistoryKindStored, "im EEPROM gespeichert", "stored in the EEPROM"},
    {TText::EarlierStateUnreadable, "nicht lesbar: %1", "unreadable: %1"},
    {TText::CompareEarlierTitle, "Vergleich mit früherem Stand", "Comparison with an earlier state"},
    {TText::CompareEarlierSide, "Früherer Stand", "Earlier state"},
    {TText::CompareEarlierSource, "Stand vom %1 (%2, %3)", "State of %1 (%2, %3)"},
    {TText::HistoryNotKept, "%1 Warnung: Verlauf nicht fortgeschrieben (%2)",
     "%1 Warning: the device history was not updated (%2)"},
    // The port settings dialog speaks as it always has, in both languages.
    {TText::ComSetupTitle, "Setup", "Setup"},
    {TText::ComSetupGroup, " Settings ", " Settings "},
    {TText::ComSetupPort, "&Port", "&Port"},
    {TText::ComSetupBaudRate, "&Baud rate", "&Baud rate"},
    {TText::ComSetupDataBits, "&Data bits", "&Data bits"},
    {TText::ComSetupStopBits, "&Stop bits", "&Stop bits"},
    {TText::ComSetupParity, "P&arity", "P&arity"},
    {TText::ComSetupFlowControl, "&Flow control", "&Flow control"},
    {TText::ComSetupOK, "OK", "OK"},
    {TText::ComSetupCancel, "Cancel", "Cancel"},
    {TText::EarlierStateOtherPort, "%1 (anderer Port)", "%1 (other port)"},
    {TText::EarlierStateOtherPortQuestion,
     "Dieser Stand stammt von %1, das Fenster arbeitet mit %2: er kann die Werte eines anderen Geräts halten. "
     "Trotzdem übernehmen?",
     "This state comes from %1, the window works with %2: it may hold another unit's settings. Take it all the same?"},
    {TText::TitlePort, "%1 | Port %2", "%1 | port %2"},
    {TText::TitleNoPort, "(keiner)", "(none)"},
    {TText::TitleRead, "%1 | ausgelesen von %2", "%1 | read from %2"},
    {TText::TitleWritten, "%1 | geschrieben auf %2", "%1 | written to %2"},
    {TText::TitleFile, "%1 | %2", "%1 | %2"},
    {TText::FileLoaded, "Geladen: %1", "Loaded: %1"},
    {TText::FileSaved, "Gespeichert: %1", "Saved: %1"},
    {TText::CloseUnwritten,
     "Die Werte im Fenster wurden geändert und noch nicht geschrieben. Vor dem Schließen auf das Gerät schreiben?",
     "The values in the window were changed and not yet written. Write them to the device before closing?"},
    {TText::CloseWrite, "&Schreiben", "&Write"},
    {TText::CloseDiscard, "&Verwerfen", "&Discard"},
    {TText::CloseCancel, "Abbrechen", "Cancel"},
    {TText::ViewChanges,
     "Das Fenster kann nicht jeden Wert so zeigen, wie er kam, und hat diese Wörter geändert (noch nicht geschrieben):",
     "The window cannot show every value as it came and changed these words (not yet written):"},
    {TText::ViewChange, "%1: %2 → %3", "%1: %2 → %3"},
    {TText::ViewChangeDitherFreq, "%1: %2 → %3 (das Feld zeigt die Dither-Frequenz in ganzen Hertz bis 65535)",
     "%1: %2 → %3 (the field shows the dither frequency in whole hertz up to 65535)"},
    {TText::ViewChangeLVDT, "%1: %2 → %3 (das Kästchen LVDT kennt nur ein (1) und aus (0))",
     "%1: %2 → %3 (the LVDT box knows only on (1) and off (0))"},
    // Batch commissioning (the station)
    {TText::MenuStation, "Seri&enbetrieb ...", "&Batch commissioning ..."},
    {TText::StationTitle, "Serienbetrieb", "Batch commissioning"},
    {TText::StationRecipe, "Rezept", "Recipe"},
    {TText::StationRecipeWindow, "Werte des &Fensters", "The &window's values"},
    {TText::StationRecipeFile, "&Datei:", "&File:"},
    {TText::StationRecipeChoose, "...", "..."},
    {TText::StationPorts, "&Ports", "&Ports"},
    {TText::StationKeep, "Vom Gerät be&halten", "&Kept from each unit"},
    {TText::StationSerials, "Seriennummern", "Serial numbers"},
    {TText::StationSerialsByPort, "Port als Kennung", "The port stands in"},
    {TText::StationSerialsScanned, "Scannen", "Scanned"},
    {TText::StationSerialsCounted, "Hochzählen", "Counted up"},
    {TText::StationSerialNone, "Seriennummer:", "Serial number:"},
    {TText::StationSerialScan, "Seriennummer &scannen:", "&Scan serial number:"},
    {TText::StationSerialFirst, "Erste &Seriennummer:", "First &serial number:"},
    {TText::StationOperator, "&Bediener:", "&Operator:"},
    {TText::StationReportFolder, "Berichts&ordner:", "R&eport folder:"},
    {TText::StationStart, "S&tart", "S&tart"},
    {TText::StationRetry, "Nur Fehlgeschlagene &wiederholen", "&Retry failed units only"},
    {TText::StationClose, "Schließen", "Close"},
    {TText::StationWaiting, "wartet", "waiting"},
    {TText::StationRunning, "läuft", "running"},
    {TText::StationPassed, "PASS", "PASS"},
    {TText::StationFailed, "FAIL", "FAIL"},
    {TText::StationStepRead, "Lesen", "Reading"},
    {TText::StationStepWrite, "Schreiben", "Writing"},
    {TText::StationStepReadBack, "Zurücklesen und vergleichen", "Reading back and comparing"},
    {TText::StationStepStore, "Im EEPROM speichern", "Storing in the EEPROM"},
    {TText::StationStepReadAfterStore, "Erneut lesen und vergleichen", "Reading again and comparing"},
    {TText::StationStepPowerCycle, "Aus- und einschalten", "Switching off and on"},
    {TText::StationNextSerial, "Nächste: %1", "Next: %1"},
    {TText::StationFailedAt, "%1: %2", "%1: %2"},
    {TText::StationUnitHoldsOther, "Das Gerät hält abweichend %1", "The unit holds instead %1"},
    {TText::StationCancelledBefore, "Abgebrochen vor: %1", "Cancelled before: %1"},
    {TText::StationHistoryNotKept, "Der Verlauf kann nicht festhalten, was das Gerät hielt (%1); nichts gesendet", "The history cannot keep what the unit held (%1); nothing sent"},
    {TText::StationNoPorts, "Kein Port gewählt: haken Sie die Ports der Geräte an.", "No port chosen: tick the units' ports."},
    {TText::StationNoRecipeFile, "Keine Rezeptdatei gewählt.", "No recipe file chosen."},
    {TText::StationRecipeUnreadable, "Die Rezeptdatei %1 kann nicht gelesen werden: %2. Nichts gesendet.", "The recipe file %1 cannot be read: %2. Nothing sent."},
    {TText::StationRecipeNotAHeader, "Die Rezeptdatei %1 ist kein Header (genau 32 Bytes). Nichts gesendet.", "The recipe file %1 is no header (exactly 32 bytes). Nothing sent."},
    {TText::StationNoOperator, "Kein Bediener angegeben.", "No operator given."},
    {TText::StationSerialMissing, "Für Port %1 fehlt die Seriennummer: scannen Sie sie ein. Nichts gesendet.", "Port %1 has no serial number yet: scan it. Nothing sent."},
    {TText::StationSerialTwice, "Die Seriennummer %1 ist schon vergeben.", "Serial number %1 is already given."},
    {TText::StationEveryPortHasSerial, "Jeder gewählte Port hat schon eine Seriennummer; %1 wurde nicht übernommen.", "Every chosen port has a serial number already; %1 was not taken."},
    {TText::StationSerialNoDigit, "Die erste Seriennummer \"%1\" enthält keine Ziffer zum Hochzählen.", "The first serial number \"%1\" holds no digit to count up."},
    {TText::StationNoReportFolder, "Kein Berichtsordner angegeben.", "No report folder given."},
    {TText::StationPortNotReady, "%1 Nichts gesendet.", "%1 Nothing sent."},
    {TText::StationReportNotStarted, "Der Bericht kann in %1 nicht angelegt werden: %2. Nichts gesendet.", "The report cannot be begun in %1: %2. Nothing sent."},
    {TText::StationRunningSummary, "%1 Geräte in Arbeit ...", "%1 units at work ..."},
    {TText::StationRunSummary, "%1 von %2 Geräten bestanden. Bericht: %3", "%1 of %2 units passed. Report: %3"},
    {TText::StationReportIncomplete, "Der Bericht ist unvollständig: %1", "The report is incomplete: %1"},
    {TText::StationChoicesNotKept, "Die Auswahl wurde nicht gespeichert: %1", "The choices were not kept: %1"},
    {TText::StationCancelling, "Wird nach dem laufenden Schritt abgebrochen ...", "Cancelling after the current step ..."},
    {TText::StationCancelledUnits, "Serienbetrieb abgebrochen.\nFertig: %1\nNicht fertig: %2", "Batch commissioning cancelled.\nFinished: %1\nNot finished: %2"},
    {TText::StationNoUnits, "keine", "none"},
    {TText::StationRecipeOutsideLimits, "Das Rezept hat Felder außerhalb der Grenzen: %1. Nichts gesendet.",
     "The recipe has fields outside the limits: %1. Nothing sent."},
    {TText::WriteNotTaken,
     "Das Gerät an Port %1 hält nach dem Schreiben andere Werte als gesendet; das Fenster behält seine Werte. "
     "Erneut schreiben oder das Gerät prüfen.\nGesendet: %2\nZurückgelesen: %3",
     "After the write, the device on port %1 holds other values than were sent; the window keeps its values. "
     "Write again or check the device.\nSent: %2\nRead back: %3"},
    {TText::WriteNotChecked,
     "Ob das Gerät die Werte übernommen hat, ist nicht geprüft; \"Auslesen\" zeigt, was es hält.",
     "Whether the device took the values was not checked; \"Read\" shows what it holds."},
    {TText::WriteWithoutHistoryQuestion,
     "Der Verlauf kann nicht behalten, was das Gerät vor dem Schreiben hält (%1). Trotzdem schreiben, ohne den "
     "bisherigen Stand des Geräts zu behalten?",
     "The device history cannot keep what the device holds before the write (%1). Write all the same, without "
     "keeping the device's earlier state?"},
    {TText::WriteNothingSent, "Daten schreiben abgebrochen: nichts gesendet.", "Writing cancelled: nothing was sent."},
    {TText::FileNotHeader,
     "Die Datei %1 ist keine Header-Datei: sie hält %2 Bytes, eine Header-Datei genau 32. Nichts geladen.",
     "The file %1 is not a header file: it holds %2 bytes, a header file exactly 32. Nothing was loaded."},
    {TText::FileSizeMoreThan32, "mehr als 32", "more than 32"},
    {TText::RangeOutside, "( %1 .. %2 ) !", "( %1 .. %2 ) !"},
    {TText::FieldsOutsideLimits, "Außerhalb der Grenzen: %1", "Outside the limits: %1"},
};

// TText::Count is used as the number of keys: the size check, the order check and both std::array
// tables take their length from it, so the keys before it must run 0, 1, 2 ... without gaps for
// the order check to pass.
constexpr std::size_t TextCount = static_cast<std::size_t>(TText::Count);
// A key added to TText without a row, or a row kept after its key is gone, changes the count on
// one side only and stops the build here instead of shifting every later text by one.
static_assert(std::size(Entries) == TextCount, "every text has one entry");

// The static_assert below makes the compiler evaluate this: true only when row i carries the key
// whose value is i, for every i. If the rows for keys 5 and 6 were swapped, row 5 would carry key
// 6, the function would return false and the build would fail; without the check those two keys
// would show each other's words.
constexpr bool InKeyOrder()
{
    // Walks exactly TextCount rows, which the size check above has made equal to the array's
    // length, so no row is read past its end.
    for (std::size_t i = 0; i < TextCount; ++i)
        if (static_cast<std::size_t>(Entries[i].key) != i) return false;
    // Reached only when every row matched its index.
    return true;
}
// Together with the size check, this makes the cast in Text a direct lookup with no search: a
// key's value is its row.
static_assert(InKeyOrder(), "the entries follow the order of TText");

using TTable = std::array<std::string, TextCount>;

// Returns the whole column for in_language. The tables are function-local statics built on the
// first call, and C++ runs that initialisation once even when several threads make the first call
// together; later calls only return a reference.
const TTable& Table(TLanguage in_language)
{
    // make copies one column of Entries into a fresh TTable; in_column is a pointer to a TEntry
    // member, &TEntry::german or &TEntry::english, so the same loop serves both languages.
    static const auto make = [](const char* TEntry::*in_column) {
        // Starts as TextCount empty strings, each of which the loop overwrites.
        TTable table;
        // Row i goes to slot i, which the key-order check makes the slot of the key whose value is
        // i.
        for (std::size_t i = 0; i < TextCount; ++i) table[i] = Entries[i].*in_column;
        return table;
    };
    // Both tables are built on the first call, whichever language it asks for, so a later change
    // of language costs no rebuilding; both live until the program ends.
    static const TTable german = make(&TEntry::german);
    static const TTable english = make(&TEntry::english);
    // Only English is tested for, so any other language value gets the German column.
    return in_language == TLanguage::English ? english : german;
}

} // namespace

// Returns a reference into a static table, so it stays valid for the program's life and may be
// held instead of copied; it stays in one language's column and does not follow a later change of
// language.
const std::string& Text(TText in_key, TLanguage in_language)
{
    // The key's numeric value is its row, as the checks above guarantee.
    return Table(in_language)[static_cast<std::size_t>(in_key)];
}

// Fills the placeholders %1 to %9 in in_key's text with in_arguments[0] to in_arguments[8]. For
// TText::Range, "( %1 .. %2 )" with {"0", "100"} becomes "( 0 .. 100 )" in either language. A
// placeholder whose number exceeds the arguments given is copied as it stands: RangeOutside with
// one argument keeps "%2" in the result. Arguments are appended and never scanned, so a '%' inside
// an argument stays as it is; a placeholder may appear more than once or in any order.
std::string FormatText(TText in_key, const std::vector<std::string>& in_arguments, TLanguage in_language)
{
    // Taken from in_language's table, so the arguments go into that language's wording; the
    // reference avoids copying the pattern.
    const std::string& pattern = Text(in_key, in_language);
    std::string result;
    // The pattern's length is only a first guess: arguments longer than their two-character
    // placeholders make the string grow beyond it.
    result.reserve(pattern.size());
    // One character at a time; a filled placeholder takes up two characters through the extra
    // ++pos below.
    for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
        // At the last character there is no next one, and '\0' matches no digit, so a '%' ending
        // the pattern is copied as a plain character.
        const char next = pos + 1 < pattern.size() ? pattern[pos + 1] : '\0';
        // Worked out for every character but used only after the test below has found a digit 1 to
        // 9; for other characters the && stops before number is read, so its wrapped unsigned
        // value never matters.
        const std::size_t number = static_cast<std::size_t>(next - '0');
        // Only one digit is read, so "%10" gives the first argument followed by a literal 0. The
        // number is at least 1 by the digit test and at most the argument count, which keeps
        // number - 1 a valid index: "%2" with two arguments takes in_arguments[1], and with one
        // argument it fails here and is copied character by character.
        if (pattern[pos] == '%' && next >= '1' && next <= '9' && number <= in_arguments.size()) {
            result += in_arguments[number - 1];
            // Skips the digit already used, so it is not copied after the argument.
            ++pos;
            continue;
        }
        // Every character outside a filled placeholder, including a '%' without a valid number
        // after it, is copied unchanged.
        result += pattern[pos];
    }
    // An empty pattern gives an empty string, a pattern without placeholders comes back unchanged,
    // and arguments beyond the highest placeholder are left out.
    return result;
}
