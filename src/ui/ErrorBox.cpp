/*
 * Shows errors to the user. RunGuarded catches what a handler throws and passes its message to
 * ShowErrorBox. ShowErrorBox titles the box from the program file's name and sends it to the
 * installed TDialogs, or to a built-in TQtDialogs when none is installed. A depth counter shared
 * by every guard makes only the outermost one catch.
 */
#include "ErrorBox.h"

#include "Dialogs.h"
#include "controls/ControlEvents.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <exception>

namespace {

TDialogs* g_errorBoxDialogs = nullptr;
// How many RunGuarded calls are running their handler right now.
int g_guardDepth = 0;

// Counts a handler in and out, also when it leaves by an exception, so the depth returns to its
// earlier value on the throw path too.
class TGuardDepth {
public:
    TGuardDepth() { ++g_guardDepth; }
    ~TGuardDepth() { --g_guardDepth; }
    TGuardDepth(const TGuardDepth&) = delete;
    TGuardDepth& operator=(const TGuardDepth&) = delete;
};

} // namespace

QString ErrorBoxText(const QString& in_message)
{
    // Compares by code unit. "Port busy" becomes "Port busy.", while a message ending in "." or
    // "," is left as it is.
    if (!in_message.isEmpty() && in_message.back() > QLatin1Char('.')) return in_message + QLatin1Char('.');
    return in_message;
}

QString ApplicationTitle(const QString& in_programFileName)
{
    // Section 0 is the part before the first full stop: "SettingsTool.exe" gives "SettingsTool",
    // then "Settingstool".
    const QString name = in_programFileName.section(QLatin1Char('.'), 0, 0);
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle()
{
    return ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

void SetErrorBoxDialogs(TDialogs* in_dialogs) { g_errorBoxDialogs = in_dialogs; }

TDialogs& ErrorBoxDialogs()
{
    // Made on first use and kept until the process ends.
    static TQtDialogs realDialogs;
    return g_errorBoxDialogs ? *g_errorBoxDialogs : realDialogs;
}

void ShowErrorBox(const QString& in_message)
{
    ErrorBoxDialogs().ShowErrorBox(ApplicationTitle(), ErrorBoxText(in_message));
}

void RunGuarded(const std::function<void()>& in_handler)
{
    // Inside another guard, the exception passes on untouched to the outer one.
    if (g_guardDepth > 0) {
        in_handler();
        return;
    }
    QString message;
    try {
        // Lives inside the try block, so the depth is back down before the catch clauses and the
        // box run.
        TGuardDepth depth;
        in_handler();
        return;
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    // The box runs its own event loop; by now the guard is left, so handlers that run
    // meanwhile are guarded on their own.
    ShowErrorBox(message);
}

void FireControlEvent(const TControlEvent& in_event, QObject* in_sender)
{
    if (in_event) RunGuarded([&] { in_event(in_sender); });
}
