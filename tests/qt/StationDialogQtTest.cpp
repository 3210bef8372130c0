// "Serienbetrieb" as Qt shows it, offscreen, over two simulated units on pseudo-terminals: the
// ports ticked in the list, the serial numbers typed by a "scanner" into the focused field with
// Enter, a tile per port with PASS or FAIL by word and colour, and a close during a run that
// waits for the units and then says which were finished.

#include "DeviceHistory.h"
#include "DeviceSimulator.h"
#include "FileAccess.h"
#include "TComPort.h"
#include "TemporaryFolder.h"
#include "extras/TQtStationDialog.h"
#include "presenter/Texts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the station dialog over two simulated units, whose pseudo-terminal paths the fixture
// hands to the program as the only COM ports. SetUp fills the station window with a header of
// known settings, the line port, time-outs, a history and config places under a temporary folder.
// Each test builds the model, wraps it in the Qt dialog and shows it, then calls Prepare before
// pressing Start. Results are read from the tiles, the summary label and the units' store counts,
// and QTest::qWaitFor keeps the event loop turning while the run goes on.
class QtStationDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int unit = 0; unit < 2; ++unit) {
            // Each simulator lives as long as the fixture, and its slave path is what the port
            // list shows.
            units.push_back(std::make_unique<devsim::TDeviceSimulator>());
            ports.push_back(units.back()->SlavePath());
        }
        // The lister hands out the fixture's own path list. TearDown removes it because the lambda
        // captures this, and the fixture is gone after the test.
        SetComPortLister([this] { return ports; });
        window.WindowHeader.setInputMode(1);
        // IMax 1500 is written to the units. The unit that ignores writes reads it back as 0, and
        // its FAIL tile reports that as IMax [mA] 0 mA.
        window.WindowHeader.setIMax(1500);
        window.WindowHeader.setGain(250);
        window.WindowHeader.setDitherAmp(200);
        window.WindowHeader.setDitherFreq(400);
        window.LinePort = &linePort;
        window.Timeouts = {12, 10};
        window.History = &history;
        window.Places = ConfigPlacesFor(folder.Path());
    }
    void TearDown() override { SetComPortLister(nullptr); }

    // Ticks both ports, scans a number for each, gives the report folder.
    static void Prepare(TQtStationDialog& ref_dialog, const std::string& in_folder)
    {
        // Every row is ticked, so both simulated ports take part.
        for (int row = 0; row < ref_dialog.lstPorts->count(); ++row) ref_dialog.lstPorts->item(row)->setCheckState(Qt::Checked);
        ref_dialog.cbSerialMode->setCurrentIndex(static_cast<int>(TStationSerialMode::Scan));
        // setCurrentIndex alone does not emit activated, because Qt sends that signal only for a
        // user's choice. It is emitted here so the dialog reacts as it would to a pick from the
        // list.
        emit ref_dialog.cbSerialMode->activated(static_cast<int>(TStationSerialMode::Scan));
        // Selecting all first makes the typed folder replace any text the field already holds.
        ref_dialog.edReportFolder->selectAll();
        QTest::keyClicks(ref_dialog.edReportFolder, QString::fromStdString(in_folder));
        for (const char* serial : {"SN-1", "SN-2"}) {
            // Focus is set before each number so the keys land in the serial field, as a scanner's
            // would.
            ref_dialog.edSerial->setFocus();
            QTest::keyClicks(ref_dialog.edSerial, QString::fromLatin1(serial));
            QTest::keyClick(ref_dialog.edSerial, Qt::Key_Return);
        }
    }

    // The folder must be declared first: history and places are built from its path, and members
    // are initialised in declaration order.
    TTemporaryFolder folder;
    TComPort linePort{"theComPort"};
    TDeviceHistory history{folder.Path() / "history"};
    TStationWindow window{};
    std::vector<std::unique_ptr<devsim::TDeviceSimulator>> units;
    std::vector<std::string> ports;
};

TEST_F(QtStationDialog, RunsTheTickedPortsWithScannedNumbersAndShowsPassAndFailByWordAndColour)
{
    devsim::TBehaviour ignoresWrites;
    ignoresWrites.IgnoreWrites = true;
    // Unit 1 ignores writes, so its read-back comparison fails while unit 0 passes.
    units[1]->SetBehaviour(ignoresWrites);
    TStationDialog model(window);
    TQtStationDialog dialog(model);
    dialog.show();
    Prepare(dialog, PathToUtf8(folder.Path()));
    ASSERT_EQ(dialog.tiles.size(), 2u);
    EXPECT_TRUE(dialog.tiles[0]->text().contains(QStringLiteral("Nächste: SN-1"))) << dialog.tiles[0]->text().toStdString();
    EXPECT_TRUE(dialog.tiles[1]->text().contains(QStringLiteral("wartet")));
    EXPECT_TRUE(dialog.edSerial->text().isEmpty());

    // Enter in the serial field started nothing: only "Start" does.
    EXPECT_FALSE(model.Running());
    QTest::mouseClick(dialog.btnStart, Qt::LeftButton);
    EXPECT_FALSE(dialog.btnStart->isEnabled());
    EXPECT_TRUE(dialog.btnClose->isEnabled());
    // The dialog's thread takes the run's reports while the units work.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.Running(); }, 10000));

    const QString passed = dialog.tiles[0]->text(), failed = dialog.tiles[1]->text();
    EXPECT_TRUE(passed.contains(QStringLiteral("SN-1")) && passed.contains(QStringLiteral(">PASS<"))) << passed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("SN-2")) && failed.contains(QStringLiteral(">FAIL<"))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("Zurücklesen und vergleichen: Das Gerät hält abweichend ")) &&
                failed.contains(QStringLiteral("IMax [mA] 0 mA")))
        << failed.toStdString();
    EXPECT_NE(dialog.tiles[0]->styleSheet(), dialog.tiles[1]->styleSheet());
    EXPECT_TRUE(dialog.tiles[0]->styleSheet().contains(QStringLiteral("rgb(40,150,60)")));
    // One of two units passed, and Start and Retry are usable again once the run has ended.
    EXPECT_TRUE(dialog.lbSummary->text().startsWith(QStringLiteral("1 von 2 Geräten bestanden.")));
    EXPECT_TRUE(dialog.btnStart->isEnabled());
    EXPECT_TRUE(dialog.btnRetry->isEnabled());
    EXPECT_EQ(units[0]->StoreCount(), 1);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(QtStationDialog, EscapeDuringARunClosesOnlyOnceTheUnitsStoppedAndSaysWhichWereFinished)
{
    // The 400 ms delay lets unit 0 finish while unit 1 is still working, which is the state the
    // close must handle.
    devsim::TBehaviour slow;
    slow.DelayMs = 400;
    units[1]->SetBehaviour(slow);
    window.Timeouts = {12, 1000};
    TStationDialog model(window);
    TQtStationDialog dialog(model);
    dialog.show();
    Prepare(dialog, PathToUtf8(folder.Path()));
    QTest::mouseClick(dialog.btnStart, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.tiles[0]->text().contains(QStringLiteral(">PASS<")); }, 5000));
    ASSERT_TRUE(model.Running());

    // The box comes once the run ended; it is read and closed.
    QString told;
    QTimer boxReader;
    // A modal box runs its own event loop, so a timer firing every 20 ms inside that loop reads
    // and accepts whichever modal box is active.
    QObject::connect(&boxReader, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    boxReader.start(20);
    QTest::keyClick(dialog.edOperator, Qt::Key_Escape);
    // The close does not happen at once; the summary first says the run will stop after the
    // current step.
    EXPECT_EQ(dialog.lbSummary->text(), QStringLiteral("Wird nach dem laufenden Schritt abgebrochen ..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10000));
    EXPECT_EQ(told, QStringLiteral("Serienbetrieb abgebrochen.\nFertig: SN-1 PASS\nNicht fertig: SN-2"));
    // The box was accepted, so the dialog ends as accepted, and the interrupted unit 1 never
    // stored.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(units[1]->StoreCount(), 0);
}

} // namespace
