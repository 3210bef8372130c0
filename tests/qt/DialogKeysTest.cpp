// Every dialog by the keyboard alone: Escape closes it, Enter takes its default button, each
// access key reaches its control, and the lists move with the arrows, Home and End (the keys'
// texts themselves: DialogModelsTest.cpp). The main window's own keys: StartUpTest.cpp.

#include "DialogSamples.h"
#include "TComPort.h"
#include "WindowFixture.h"
#include "extras/TQtComparisonDialog.h"
#include "extras/TQtEarlierStatesDialog.h"
#include "extras/TQtSheetDialog.h"
#include "presenter/Commands.h"
#include "setup/TQtComSetupDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

class DialogKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetComPortLister([] { return std::vector<std::string>{"COM3", "COM5"}; });
    }
    void TearDown() override { SetComPortLister(nullptr); }

    struct TDialogCase {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    // Each dialog as the window opens it; the comparison and the earlier states with
    // something to take.
    std::vector<TDialogCase> Dialogs()
    {
        return {
            {"port settings", [this] { return std::make_unique<TQtComSetupDialog>(port, TLanguage::German); }},
            {"comparison", [this] { return std::make_unique<TQtComparisonDialog>(comparison); }},
            {"earlier states",
             [this] {
                 auto dialog = std::make_unique<TQtEarlierStatesDialog>(earlierStates);
                 dialog->tblEntries->setCurrentCell(1, 0); // an entry that differs from the window
                 return dialog;
             }},
            {"sheet", [] { return std::make_unique<TQtSheetDialog>(TSheetNotes{}, TLanguage::German); }},
        };
    }

    static void Show(QDialog& ref_dialog)
    {
        ref_dialog.setResult(-1);
        ref_dialog.show();
        ref_dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ref_dialog));
    }

    static Qt::Key KeyOf(const QString& in_text)
    {
        const std::string key = AccessKey(in_text.toStdString());
        return key.size() == 1 ? static_cast<Qt::Key>(Qt::Key_A + (key[0] - 'A')) : Qt::Key_unknown;
    }

    TComPort port{"theComPort"};
    TDialogSamples samples;
    TComparison& comparison = *samples.comparison;
    TEarlierStates& earlierStates = *samples.earlierStates;
};

TEST_F(DialogKeysTest, EscapeClosesEveryDialogAndEnterTakesItsDefaultButton)
{
    for (const TDialogCase& dialogCase : Dialogs()) {
        SCOPED_TRACE(dialogCase.name);
        {
            const auto dialog = dialogCase.make();
            Show(*dialog);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
            EXPECT_FALSE(dialog->isVisible());
        }
        const auto dialog = dialogCase.make();
        QPushButton* defaultButton = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isDefault()) {
                EXPECT_EQ(defaultButton, nullptr) << "two default buttons";
                defaultButton = button;
            }
        ASSERT_NE(defaultButton, nullptr);
        QSignalSpy clicked(defaultButton, &QPushButton::clicked);
        Show(*dialog);
        // From the control the dialog opens with.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(clicked.count(), 1) << defaultButton->text().toStdString();
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(DialogKeysTest, EachAccessKeyReachesItsControl)
{
    for (const TDialogCase& dialogCase : Dialogs()) {
        SCOPED_TRACE(dialogCase.name);
        const auto labels = dialogCase.make();
        Show(*labels);
        for (QLabel* label : labels->findChildren<QLabel*>()) {
            if (!label->buddy()) continue;
            const Qt::Key key = KeyOf(label->text());
            ASSERT_NE(key, Qt::Key_unknown) << label->text().toStdString();
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), label->buddy()) << label->text().toStdString();
        }
        // A button's key clicks it; some close the dialog, so each on a dialog of its own.
        const auto texts = labels->findChildren<QPushButton*>();
        for (int index = 0; index < texts.size(); ++index) {
            const auto dialog = dialogCase.make();
            QPushButton* button = dialog->findChildren<QPushButton*>()[index];
            const Qt::Key key = KeyOf(button->text());
            if (key == Qt::Key_unknown) continue; // OK and Cancel: Enter and Escape
            QSignalSpy clicked(button, &QPushButton::clicked);
            Show(*dialog);
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            // Qt shows the press first and clicks a moment later.
            EXPECT_TRUE(clicked.count() == 1 || clicked.wait(1000)) << button->text().toStdString();
        }
    }
}

// Tab walks a dialog's controls as a reader reads them, top to bottom and left to right, round
// to the first; Shift+Tab walks back.
TEST_F(DialogKeysTest, TabWalksEachDialogInReadingOrderAndShiftTabBack)
{
    for (const TDialogCase& dialogCase : Dialogs()) {
        SCOPED_TRACE(dialogCase.name);
        const auto dialog = dialogCase.make();
        Show(*dialog);
        std::vector<QWidget*> stops;
        for (QWidget* widget : dialog->findChildren<QWidget*>())
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisible() &&
                !widget->focusProxy() && !qobject_cast<QWidget*>(widget->parent())->focusProxy())
                stops.push_back(widget);
        const auto place = [&](QWidget* in_widget) { return in_widget->mapTo(dialog.get(), QPoint(0, 0)); };
        std::stable_sort(stops.begin(), stops.end(), [&](QWidget* in_a, QWidget* in_b) {
            const QPoint a = place(in_a), b = place(in_b);
            return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
        });
        stops.front()->setFocus(Qt::TabFocusReason);
        for (std::size_t step = 1; step <= stops.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), stops[step % stops.size()]) << "after Tab " << step;
        }
        for (std::size_t step = stops.size(); step-- > 0;) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), stops[step]) << "Shift+Tab to " << step;
        }
    }
}

TEST_F(DialogKeysTest, TheEarlierStatesMoveWithTheArrowsHomeAndEnd)
{
    TQtEarlierStatesDialog dialog(earlierStates);
    Show(dialog);
    ASSERT_EQ(QApplication::focusWidget(), dialog.tblEntries);
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_End, 2}, {Qt::Key_Up, 1}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}};
    for (const auto& [key, row] : steps) {
        QTest::keyClick(dialog.tblEntries, key);
        EXPECT_EQ(dialog.tblEntries->currentRow(), row) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(earlierStates.Chosen(), row) << "the choice reaches the layer";
    }
}

// The word table takes no Tab stop; once clicked, it moves as the dialogs' lists do.
TEST_F(WindowFixture, TheWordTableMovesWithTheArrowsHomeAndEndOnceClicked)
{
    Open("[others]\nshow_table=1\n");
    TValueListEditor* table = window->ValueListEditor;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(2, 1)).center());
    ASSERT_EQ(QApplication::focusWidget(), table);
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_End, 15}, {Qt::Key_Up, 14}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}};
    for (const auto& [key, row] : steps) {
        QTest::keyClick(table, key);
        EXPECT_EQ(table->currentRow(), row) << QKeySequence(key).toString().toStdString();
    }
}

} // namespace
