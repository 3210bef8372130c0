#pragma once
// The application's general error box; the window hands it to the handler guard.

#include <QString>

class TDialogs;

// The text the box shows: the message with a full stop added when its last character sorts
// after ".".
QString ErrorBoxText(const QString& in_message);

// Where the error box goes; nullptr restores the real message boxes. The main window
// installs its own dialogs here.
void SetErrorBoxDialogs(TDialogs* in_dialogs);
TDialogs& ErrorBoxDialogs();

// Shows the error box (the application title, message, error icon, OK) with in_message.
void ShowErrorBox(const QString& in_message);
