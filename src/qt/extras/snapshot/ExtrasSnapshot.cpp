// Renders the window's extras for people to look at: ExtrasSnapshot <folder>. Writes
// window-marks.png (the word table with change marks), compare.png (the comparison with
// differences), earlier-states.png ("Frühere Stände" over a history of two adapters),
// setup-ports.png (the port list with descriptions, through the port-list seam),
// file-prompt.png (the sheet's save prompt, in German through Qt's translations) and sheet.pdf
// (a commissioning sheet of values read over a port with a long name). Run under a virtual X
// display.

#include "TComPort.h"
#include "TScriptedDialogs.h"
#include "controls/TCheckBox.h"
#include "controls/TSpinEdit.h"
#include "extras/CommissioningSheet.h"
#include "extras/TQtComparisonDialog.h"
#include "extras/TQtEarlierStatesDialog.h"
#include "QtTranslations.h"
#include "QtMainWindow.h"
#include "setup/TQtComSetupDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <fstream>

namespace {

void Wait(int in_ms)
{
    QEventLoop loop;
    QTimer::singleShot(in_ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TSettingsHeader ExampleHeader()
{
    const uint16_t words[] = {2, 1500, 20, 800, 300, 9999, 1, 12, 100, 200, 300, 0xABCD, 0, 0x00FF, 0xFF00, 0xFFFF};
    TSettingsHeader header;
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index) header.setHeaderWord(index, words[index - 1]);
    return header;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ExtrasSnapshot <folder>\n");
        return 2;
    }
    TSettingsHeader header;
    QApplication application(argc, argv);
    InstallQtTranslations();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString programFolder = out.filePath(QStringLiteral("program"));
    QDir().mkpath(programFolder);
    std::ofstream(QDir(programFolder).filePath(QStringLiteral("settings.ini")).toStdString())
        << "[others]\nshow_table=1\n";
    const QString headerFile = out.filePath(QStringLiteral("commissioned.hdr"));
    ExampleHeader().SaveToFile(headerFile.toStdString());

    TScriptedDialogs dialogs;
    TQtMainWindow frmMain(header, &dialogs, programFolder);
    frmMain.show();
    frmMain.activateWindow();
    Wait(300);

    // The word table after a load and three edits.
    dialogs.fileNameAnswers = {headerFile.toStdString()};
    frmMain.Action(TCommand::Load)->trigger();
    frmMain.seIMax->SetValue(1600);
    frmMain.seDitherFreq->SetValue(1000);
    frmMain.cbLVDT->click();
    Wait(300);
    bool saved = frmMain.grab().save(out.filePath(QStringLiteral("window-marks.png")), "PNG");

    // The comparison of the edited window with the file it was loaded from, named above the table.
    {
        TComparison comparison(TLanguage::German, "Vergleich mit Datei", "Datei", header, ExampleHeader(),
                                     "Datei " + QDir::toNativeSeparators(headerFile).toStdString());
        TQtComparisonDialog dialog(comparison, &frmMain);
        dialog.show();
        Wait(300);
        saved = dialog.grab().save(out.filePath(QStringLiteral("compare.png")), "PNG") && saved;
    }

    // "Frühere Stände" over a morning's work on two adapters; the last read equals the window.
    {
        TDeviceHistory history(std::filesystem::path(out.filePath(QStringLiteral("history")).toStdString()));
        const auto at = [](int in_hour, int in_minute) {
            return std::chrono::system_clock::from_time_t(1797152400 + (in_hour - 9) * 3600 + in_minute * 60);
        };
        TSettingsHeader factory = ExampleHeader();
        factory.setGain(10);
        factory.setP(80);
        const struct {
            THistoryKind kind;
            const char* port;
            TSettingsHeader header;
            int hour, minute;
        } entries[] = {
            {THistoryKind::Read, "/dev/ttyUSB0", factory, 9, 2},
            {THistoryKind::Written, "/dev/ttyUSB0", ExampleHeader(), 9, 10},
            {THistoryKind::Stored, "/dev/ttyUSB0", ExampleHeader(), 9, 11},
            {THistoryKind::Read, "/dev/ttyUSB1", factory, 9, 38},
            {THistoryKind::Written, "/dev/ttyUSB1", header, 9, 41},
        };
        for (const auto& entry : entries)
            saved = history.Add(entry.kind, entry.port, entry.header, at(entry.hour, entry.minute)).empty() && saved;
        TEarlierStates states(history, header, {});
        TQtEarlierStatesDialog dialog(states, &frmMain);
        dialog.resize(dialog.sizeHint().width() + 120, dialog.sizeHint().height());
        dialog.show();
        dialog.activateWindow();
        Wait(300);
        dialog.tblEntries->setCurrentCell(1, 0); // as the user chooses the entry below
        Wait(200);
        saved = dialog.grab().save(out.filePath(QStringLiteral("earlier-states.png")), "PNG") && saved;
    }

    // The port list with adapter-like names, opened.
    SetComPortInfoLister([] {
        const char* const ports[][2] = {{"/dev/ttyS0", ""},
                                        {"/dev/ttyUSB0", "FTDI FT232R USB UART"},
                                        {"/dev/ttyUSB1", "Prolific PL2303 Serial Port"},
                                        {"/dev/ttyACM0", "STMicroelectronics Virtual COM Port"}};
        std::vector<TComPortInfo> infos;
        for (const auto& port : ports) {
            TComPortInfo info;
            info.Port = port[0];
            info.Description = port[1];
            infos.push_back(info);
        }
        return infos;
    });
    {
        TComPort& port = frmMain.Layer().Device().Port();
        port.SetPort("/dev/ttyUSB0");
        TQtComSetupDialog dialog(port, TLanguage::German, &frmMain);
        dialog.move(40, 40);
        dialog.show();
        dialog.activateWindow();
        Wait(300);
        dialog.cbPort->showPopup();
        Wait(500);
        const QRect area = dialog.frameGeometry().united(dialog.cbPort->view()->window()->frameGeometry());
        saved = QGuiApplication::primaryScreen()
                    ->grabWindow(0, area.x(), area.y(), area.width() + 8, area.height() + 8)
                    .save(out.filePath(QStringLiteral("setup-ports.png")), "PNG")
            && saved;
        dialog.cbPort->hidePopup();
    }
    SetComPortInfoLister(nullptr);

    // The sheet's save prompt, Qt's own dialog, with the name it offers.
    {
        QFileDialog prompt(&frmMain, QStringLiteral("Datenblatt speichern ..."), out.path());
        prompt.setOption(QFileDialog::DontUseNativeDialog);
        prompt.setAcceptMode(QFileDialog::AcceptSave);
        prompt.setNameFilter(QStringLiteral("PDF (*.pdf)"));
        prompt.selectFile(QString::fromStdString(SheetFileName({"KR-T52N, SN 24-0815", {}, {}, {}}, {2026, 12, 13, 9, 30}, TLanguage::German)));
        prompt.show();
        Wait(500);
        saved = prompt.grab().save(out.filePath(QStringLiteral("file-prompt.png")), "PNG") && saved;
    }

    // Read over an adapter named by its serial number, as udev links it.
    const QString port = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    frmMain.Layer().Device().Port().SetPort(port.toStdString());
    TSheetContent content;
    content.Caption = frmMain.windowTitle().toStdString();
    content.Created = {2026, 12, 13, 9, 30};
    content.Port = frmMain.Layer().Device().Port().Port();
    content.LineSettings = LineSettingsText(frmMain.Layer().Device().Port(), TLanguage::German);
    content.Origin = ValuesOriginText(TValuesOrigin{TValuesOrigin::TKind::Read, port.toStdString(), {2026, 12, 13, 9, 20}}, TLanguage::German);
    content.Header = header;
    content.Limits = frmMain.Layer().Limits();
    content.Notes = {"KR-T52N, SN 24-0815", "Werk 2, Halle 3, Presse 7", "J. Beispiel",
                     "Dither auf 1000 Hz erhöht, LVDT-Rückführung aus; Ventil neu justiert."};
    try {
        SaveCommissioningSheet(out.filePath(QStringLiteral("sheet.pdf")), content);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return saved ? 0 : 1;
}
