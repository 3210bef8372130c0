#pragma once
// Opens the real main window over a folder of its own (for settings.ini and ComPort.ini),
// with scripted dialogs, and offers the user's input on it.

#include "TemporaryFolder.h"
#include "TScriptedDialogs.h"
#include "presenter/ErrorBox.h"
#include "presenter/TValueEditControl.h"
#include "controls/TCheckBox.h"
#include "controls/TClickLabel.h"
#include "controls/TLabel.h"
#include "controls/TRadioGroup.h"
#include "controls/TSpinEdit.h"
#include "controls/TStatusBar.h"
#include "controls/TValueListEditor.h"
#include "QtMainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The window's private view methods, for tests that put a header in place as a device
// read or a file load would.
struct TfrmMainProbe {
    static void RefreshView(TQtMainWindow& ref_window) { ref_window.Layer().RefreshView(); }
    // Gives the window's device binding other time-outs, so that a silent device does not
    // cost the protocol's five seconds.
    static void UseDeviceTimeouts(TQtMainWindow& ref_window, const TProtocolTimeouts& in_timeouts)
    {
        ref_window.Layer().Device().UseTimeouts(in_timeouts);
    }
};

class WindowFixture : public ::testing::Test {
protected:
    // Opens the window; a non-empty in_settingsIni is written as settings.ini beside it.
    void Open(const std::string& in_settingsIni = {})
    {
        window.reset();
        header.Reset();
        if (!in_settingsIni.empty()) WriteTextFile(folder.Path() / "settings.ini", in_settingsIni);
        window = std::make_unique<TQtMainWindow>(header, &dialogs, QString::fromStdString(folder.Path().string()));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The header as a device read or a file load leaves it, then the rebuild they run.
    void ShowHeaderWord(int32_t in_index, uint16_t in_value)
    {
        header.setHeaderWord(in_index, in_value);
        TfrmMainProbe::RefreshView(*window);
    }

    uint16_t Word(int32_t in_index) const { return header.getHeaderWord(in_index); }
    static std::string Text(const QLineEdit* in_field) { return in_field->text().toStdString(); }
    std::string TableValue(int in_word) const { return window->ValueListEditor->ValueText(in_word - 1).toStdString(); }

    // Enters the field from the keyboard, which highlights its whole text.
    static void EnterByKeyboard(TSpinEdit* in_field) { in_field->setFocus(Qt::TabFocusReason); }
    // Types over the whole text, key by key (a field that keeps the focus is not entered
    // again, so its text is highlighted here).
    static void Type(TSpinEdit* in_field, const QString& in_keys)
    {
        EnterByKeyboard(in_field);
        in_field->selectAll();
        QTest::keyClicks(in_field, in_keys);
    }
    static void Paste(TSpinEdit* in_field, const QString& in_text)
    {
        EnterByKeyboard(in_field);
        in_field->selectAll();
        QApplication::clipboard()->setText(in_text);
        QTest::keyClick(in_field, Qt::Key_V, Qt::ControlModifier);
    }
    static QToolButton* ArrowButton(TSpinEdit* in_field, bool in_up)
    {
        const auto buttons = in_field->findChildren<QToolButton*>();
        for (QToolButton* button : buttons)
            if (button->arrowType() == (in_up ? Qt::UpArrow : Qt::DownArrow)) return button;
        return nullptr;
    }

    TSettingsHeader header; // the program's, which outlives the window
    TTemporaryFolder folder;
    TScriptedDialogs dialogs;
    std::unique_ptr<TQtMainWindow> window;
};
