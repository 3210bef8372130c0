// What a screen reader hears in the Qt window: every focusable control's name (and a field's
// description) read through QAccessible, in German and in English, from the table both front
// ends run (AccessibleNameCases.h); and the status line's change announced as an event.

#include "AccessibleNameCases.h"
#include "WindowFixture.h"

#include "presenter/Commands.h"

#include <QAccessible>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

using namespace front_end_cases;

class AccessibleNamesTest : public WindowFixture {
protected:
    // The widget a screen reader visits for the case's control and item.
    QWidget* Visited(const TNameCase& in_case) const
    {
        auto* control = window->findChild<QWidget*>(in_case.control);
        if (!control || in_case.item < 0) return control;
        if (auto* group = dynamic_cast<TRadioGroup*>(control)) return group->Button(in_case.item);
        const QList<QToolButton*> arrows = control->findChildren<QToolButton*>();
        return arrows.isEmpty() ? nullptr : arrows.first();
    }

    void ExpectNames(TLanguage in_language)
    {
        for (const TNameCase& nameCase : NameCases) {
            const std::string where = std::string(nameCase.control) + " " + std::to_string(nameCase.item);
            QWidget* widget = Visited(nameCase);
            ASSERT_NE(widget, nullptr) << where;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr) << where;
            EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(),
                      in_language == TLanguage::German ? nameCase.german : nameCase.english)
                << where;
            if (nameCase.description)
                EXPECT_EQ(accessible->text(QAccessible::Description).toStdString(), nameCase.description) << where;
        }
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(window->ValueListEditor)->tableInterface();
        ASSERT_NE(table, nullptr);
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(table->columnDescription(column).toStdString(),
                      TableColumnNames[in_language == TLanguage::German ? 0 : 1][column]);
    }
};

TEST_F(AccessibleNamesTest, EveryFocusableControlIsNamedInBothLanguages)
{
    Open("[others]\nshow_table=1\n");
    ExpectNames(TLanguage::German);
    window->Action(TCommand::LanguageEnglish)->trigger();
    QApplication::processEvents();
    ExpectNames(TLanguage::English);
}

TEST_F(AccessibleNamesTest, EveryFocusableControlIsInTheTable)
{
    Open("[others]\nshow_table=1\n");
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible() || !window->isAncestorOf(widget)) continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << widget->objectName().toStdString() << " "
                                                                    << widget->metaObject()->className();
    }
}

} // namespace

namespace {

// A finished command's status text is the status line's name, which a screen reader hears as
// its name change. (Offscreen, Qt has no accessibility backend and passes no events on, so
// the event itself is not observed here; the Win32 window's is, under Wine.)
TEST_F(AccessibleNamesTest, AFinishedCommandNamesTheStatusLine)
{
    Open();
    window->Layer().Device().Port().SetPort((folder.Path() / "no-such-port").string());
    window->Button(TCommand::ReadHeader)->click();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->sbStatusBar)->text(QAccessible::Name).toStdString(),
              "Daten auslesen ... Fehlgeschlagen!");
}

} // namespace
