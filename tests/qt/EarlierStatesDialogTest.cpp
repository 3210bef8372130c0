// "Frühere Stände" as Qt shows it: the layer's rows in the table, the user's choice and
// buttons back to the layer, and a choice the layer made not reported back to it.

#include "FileAccess.h"
#include "TemporaryFolder.h"
#include "WindowFixture.h"
#include "extras/TQtEarlierStatesDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fixture for the dialog tests. Each test gets a fresh temporary folder holding a two-entry device
// history and a default window header. It also gets two lists that record what the layer asked its
// hooks to do.
class EarlierStatesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed instant keeps the entry times independent of the clock. The read entry is five
        // minutes later, so it is the newest and the tests expect it in row 0.
        const auto monday = std::chrono::system_clock::from_time_t(1'800'000'000);
        // The written entry differs from the window only in IMax. Its row therefore reports the
        // single difference "IMax [mA] 1200 mA", while the newer read entry equals the window.
        TSettingsHeader older = window;
        older.setIMax(1200);
        // Add returns an empty string on success, so an error text stops the test here.
        ASSERT_EQ(history.Add(THistoryKind::Written, "COM5", older, monday), "");
        ASSERT_EQ(history.Add(THistoryKind::Read, "/dev/ttyUSB0", window, monday + std::chrono::minutes(5)), "");
    }

    // Builds the layer's two callbacks. The comparison hook records the title it was handed and
    // returns no header, so a comparison never takes anything. The take hook records the bytes of
    // the header taken, so a test can tell which entry reached the window.
    TEarlierStatesWindow Hooks()
    {
        return {[this](const std::string& in_title, const std::string&, const TSettingsHeader&, const TSettingsHeader&,
                       const std::string&) {
                    comparisons.push_back(in_title);
                    return std::optional<TSettingsHeader>();
                },
                [this](const TSettingsHeader& in_taken, const TSettingsHeader&, const THistoryEntry&) {
                    taken.push_back(in_taken.ToBytes());
                }};
    }

    // The centre of a table cell, where the user clicks.
    static QPoint CellCentre(const QTableWidget* in_table, int in_row, int in_column)
    {
        // visualItemRect is in viewport coordinates, which is what the clicks sent to
        // tblEntries->viewport() need.
        return in_table->visualItemRect(in_table->item(in_row, in_column)).center();
    }

    // Declared before history because members are built in declaration order, and history is
    // constructed from this folder's path.
    TTemporaryFolder folder;
    TDeviceHistory history{folder.Path()};
    TSettingsHeader window;
    // One title per comparison the layer started, in call order.
    std::vector<std::string> comparisons;
    // Serialized bytes of each header handed to the window by a take.
    std::vector<std::string> taken;
};

} // namespace

TEST_F(EarlierStatesDialogTest, ShowsTheLayersRowsWithTheNewestChosen)
{
    TEarlierStates states(history, window, Hooks());
    TQtEarlierStatesDialog dialog(states);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Frühere Stände"));
    // The summary names the history folder as an absolute path.
    EXPECT_EQ(dialog.lbSummary->text().toStdString(), "Verlauf in " + AbsolutePathText(folder.Path()));
    ASSERT_EQ(dialog.tblEntries->rowCount(), 2);
    // A nullptr entry stands for the time column. Its cell is compared with the layer's own
    // formatted Time for that row, so the test does not fix a time format.
    const char* const expected[2][TEarlierStates::ColumnCount] = {
        {nullptr, "dev-ttyUSB0", "gelesen", "Alle Werte gleich."},
        {nullptr, "COM5", "geschrieben", "IMax [mA] 1200 mA"},
    };
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < TEarlierStates::ColumnCount; ++column) {
            const std::string shown = dialog.tblEntries->item(row, column)->text().toStdString();
            EXPECT_EQ(shown, expected[row][column] ? expected[row][column] : states.Rows()[row].Time) << row << "," << column;
        }
    // Both the table's current row and the layer's choice start on the newest entry.
    EXPECT_EQ(dialog.tblEntries->currentRow(), 0);
    EXPECT_EQ(states.Chosen(), 0);
    EXPECT_TRUE(dialog.btnCompare->isEnabled());
    EXPECT_FALSE(dialog.btnTake->isEnabled()) << "the newest entry equals the window";
    EXPECT_TRUE(dialog.btnClose->isDefault());
}

TEST_F(EarlierStatesDialogTest, TheUsersChoiceAndButtonsGoToTheLayer)
{
    TEarlierStates states(history, window, Hooks());
    TQtEarlierStatesDialog dialog(states);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // Clicking row 1 makes the older written entry the layer's choice. It differs from the window,
    // so Take becomes enabled.
    QTest::mouseClick(dialog.tblEntries->viewport(), Qt::LeftButton, {}, CellCentre(dialog.tblEntries, 1, 0));
    EXPECT_EQ(states.Chosen(), 1);
    EXPECT_TRUE(dialog.btnTake->isEnabled());

    // Compare runs the comparison hook once with the title the layer chose.
    dialog.btnCompare->click();
    EXPECT_EQ(comparisons, std::vector<std::string>{"Vergleich mit früherem Stand"});
    // A double click begins with a press on the same cell.
    QTest::mouseClick(dialog.tblEntries->viewport(), Qt::LeftButton, {}, CellCentre(dialog.tblEntries, 1, 2));
    // The double click runs the hook a second time. The hook returned no header, so the dialog
    // stays open.
    QTest::mouseDClick(dialog.tblEntries->viewport(), Qt::LeftButton, {}, CellCentre(dialog.tblEntries, 1, 2));
    EXPECT_EQ(comparisons.size(), 2u) << "a double click compares";
    EXPECT_TRUE(dialog.isVisible()) << "nothing taken in the comparison";

    // Up moves the choice back to row 0, which equals the window, so Take is disabled again. Down
    // then returns to row 1 before the take.
    QTest::keyClick(dialog.tblEntries, Qt::Key_Up);
    EXPECT_EQ(states.Chosen(), 0);
    EXPECT_FALSE(dialog.btnTake->isEnabled());
    QTest::keyClick(dialog.tblEntries, Qt::Key_Down);

    // Take hands the older header (IMax 1200) to the take hook and closes the dialog as accepted.
    dialog.btnTake->click();
    TSettingsHeader older = window;
    older.setIMax(1200);
    EXPECT_EQ(taken, std::vector<std::string>{older.ToBytes()});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(EarlierStatesDialogTest, AnEntryOfAnotherPortIsMarkedAndTakingItAsksFirst)
{
    TEarlierStatesWindow hooks = Hooks();
    // With the window on /dev/ttyUSB0, the COM5 entry belongs to another port and is marked as
    // such in the port column.
    hooks.Port = "/dev/ttyUSB0";
    TEarlierStates states(history, window, hooks);
    TQtEarlierStatesDialog dialog(states);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.tblEntries->item(0, TEarlierStates::ColumnPort)->text(), QStringLiteral("dev-ttyUSB0"));
    EXPECT_EQ(dialog.tblEntries->item(1, TEarlierStates::ColumnPort)->text(), QStringLiteral("COM5 (anderer Port)"));

    QTest::mouseClick(dialog.tblEntries->viewport(), Qt::LeftButton, {}, CellCentre(dialog.tblEntries, 1, 0));
    // Answers No first, then Yes. The zero-delay timer fires inside the modal question's event
    // loop, where it reads the question and the default button and then clicks the answer. After
    // No nothing is taken and the dialog stays open, so the same row can be taken again. Yes then
    // takes it and closes the dialog.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        bool noIsDefault = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            question = box->text();
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            box->button(answer)->click();
        });
        dialog.btnTake->click();
        EXPECT_TRUE(question.contains(QStringLiteral("COM5")) && question.contains(QStringLiteral("/dev/ttyUSB0")))
            << question.toStdString();
        EXPECT_TRUE(noIsDefault);
        EXPECT_EQ(taken.size(), answer == QMessageBox::Yes ? 1u : 0u);
        EXPECT_EQ(dialog.isVisible(), answer == QMessageBox::No);
    }
}

TEST_F(WindowFixture, EarlierStatesIsInTheExtrasMenuInBothLanguagesAndOpensTheLayersList)
{
    Open();
    EXPECT_EQ(window->Action(TCommand::EarlierStates)->text(), QStringLiteral("&Frühere Stände ..."));
    const QList<QAction*> extras = window->Menu("menuExtras")->actions();
    // The EarlierStates action is expected at index 2 of the Extras menu, so at least three
    // actions must exist.
    ASSERT_GE(extras.size(), 3);
    EXPECT_EQ(extras[2], window->Action(TCommand::EarlierStates)) << "after the two comparisons";

    window->Action(TCommand::LanguageEnglish)->trigger();
    EXPECT_EQ(window->Action(TCommand::EarlierStates)->text(), QStringLiteral("&Earlier states ..."));
    window->Action(TCommand::LanguageGerman)->trigger();
    EXPECT_EQ(window->Action(TCommand::EarlierStates)->text(), QStringLiteral("&Frühere Stände ..."));

    // 99 is a sentinel: if the action never ran, the later check against 0 fails.
    std::size_t listed = 99;
    // Replaces the real dialog with a lambda that only records how many rows the layer built.
    dialogs.earlierStatesAction = [&](TEarlierStates& ref_states) { listed = ref_states.Rows().size(); };
    window->Action(TCommand::EarlierStates)->trigger();
    EXPECT_EQ(dialogs.earlierStatesCount, 1);
    EXPECT_EQ(listed, 0u) << "a window that has read nothing yet has an empty history";
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}
