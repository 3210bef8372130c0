/*
 * Sends the general error box to an installable TDialogs, or else to real Qt dialogs built on
 * first use, and ends the message with a full stop.
 */
#include "ErrorBox.h"

#include "ApplicationTitle.h"
#include "QtDialogs.h"

namespace {

TDialogs* g_errorBoxDialogs = nullptr;

} // namespace

QString ErrorBoxText(const QString& in_message)
{
    // "Port busy" ends in 'y', which sorts after '.', so it gains a full stop. "Done." and
    // "Failed!" stay as they are, since '!' sorts before '.'.
    if (!in_message.isEmpty() && in_message.back() > QLatin1Char('.')) return in_message + QLatin1Char('.');
    return in_message;
}

void SetErrorBoxDialogs(TDialogs* in_dialogs) { g_errorBoxDialogs = in_dialogs; }

TDialogs& ErrorBoxDialogs()
{
    static TQtDialogs realDialogs;
    return g_errorBoxDialogs ? *g_errorBoxDialogs : realDialogs;
}

void ShowErrorBox(const QString& in_message)
{
    ErrorBoxDialogs().ShowErrorBox(ApplicationTitle().toStdString(), ErrorBoxText(in_message).toStdString());
}
