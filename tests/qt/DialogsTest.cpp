// The real dialogs: the translation of the window's file filters into Qt's form, and the
// yes/no question.

#include "QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DialogsTest, FileFilterBecomesQtNameFilters)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"Daten (*.hdr)|*.hdr", "Daten (*.hdr)"},
        {"Daten|*.hdr", "Daten (*.hdr)"},
        {"Texte|*.txt;*.log|Alle (*.*)|*.*", "Texte (*.txt *.log);;Alle (*.*)"},
    };
    for (const auto& [filter, nameFilters] : cases)
        EXPECT_EQ(TQtDialogs::QtNameFilters(filter), nameFilters) << filter.toStdString();
}

// No is the default and what Escape answers: nothing is done without a deliberate Yes.
TEST(DialogsTest, AYesNoQuestionDefaultsToNo)
{
    TQtDialogs dialogs;
    for (const bool pressYes : {false, true}) {
        bool noIsDefault = false, escapeIsNo = false;
        QString text;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            text = box->text();
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            escapeIsNo = box->escapeButton() == box->button(QMessageBox::No);
            box->button(pressYes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(dialogs.AskYesNo("Trotzdem schreiben?"), pressYes);
        EXPECT_EQ(text, QStringLiteral("Trotzdem schreiben?"));
        EXPECT_TRUE(noIsDefault);
        EXPECT_TRUE(escapeIsNo);
    }
}

} // namespace
