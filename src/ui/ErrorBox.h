#pragma once
// The application's general error box and the one guard every handler runs behind.

#include <QString>

#include <functional>

class TDialogs;

// The text the box shows: the message with a full stop added when its last character sorts
// after ".".
QString ErrorBoxText(const QString& in_message);

// The application title made from a program file's name: the name up to its first full stop,
// its first letter unchanged and the rest in lower case ("SettingsTool" -> "Settingstool").
QString ApplicationTitle(const QString& in_programFileName);

// The application title of the running program.
QString ApplicationTitle();

// Where the error box goes; nullptr restores the real message boxes. The main window
// installs its own dialogs here.
void SetErrorBoxDialogs(TDialogs* in_dialogs);
TDialogs& ErrorBoxDialogs();

// Shows the error box (message, error icon, OK) with in_message.
void ShowErrorBox(const QString& in_message);

// Runs in_handler; an exception that leaves it is shown in the error box and goes no further.
// A guard inside another one lets the exception pass to the outer one, so a cascade of
// nested handlers ends where the user's action began and reports once.
void RunGuarded(const std::function<void()>& in_handler);
