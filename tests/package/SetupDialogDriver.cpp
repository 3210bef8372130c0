// Drives an installed SettingsTool as a user would, for scripts/test-package.sh: loaded into
// the program with LD_PRELOAD, it waits for the main window, reports what it shows, clicks
// "ComPort Settings...", confirms the real setup dialog with "OK" and closes the window.
// Any other box that opens (the error box of a failed store) is reported and fails the run.
// It is a test's tool: the shipped program knows nothing of it.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

enum class TStep { WaitForWindow, WaitForSetupDialog, WaitForDialogToClose, Done };

QWidget* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("frmMain") && widget->isVisible()) return widget;
    return nullptr;
}

void Report(const QString& in_text) { std::fprintf(stderr, "driver: %s\n", qPrintable(in_text)); }

[[noreturn]] void Fail(const QString& in_text)
{
    Report(QStringLiteral("error: ") + in_text);
    std::fflush(stderr);
    std::_Exit(3);
}

void Start()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    auto* clock = new QElapsedTimer();
    clock->start();
    auto step = std::make_shared<TStep>(TStep::WaitForWindow);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, step] {
        if (clock->elapsed() > 20000) Fail(QStringLiteral("gave up after 20 s"));
        QWidget* window = MainWindow();
        QWidget* modal = QApplication::activeModalWidget();
        switch (*step) {
        case TStep::WaitForWindow: {
            if (!window) return;
            if (modal) Fail(QStringLiteral("a box at start: ") + modal->windowTitle());
            const auto* range = window->findChild<QLabel*>(QStringLiteral("lbIMax_MinMax"));
            const auto* table = window->findChild<QWidget*>(QStringLiteral("ValueListEditor"));
            Report(QStringLiteral("window: ") + window->windowTitle());
            Report(QStringLiteral("imax range: ") + (range ? range->text() : QStringLiteral("?")));
            Report(QStringLiteral("word table: ") + (table && table->isVisible() ? "shown" : "hidden"));
            // What Qt's own message box calls its details button: German with Qt's translations.
            Report(QStringLiteral("Show Details...: ") + QCoreApplication::translate("QMessageBox", "Show Details..."));
            auto* button = window->findChild<QPushButton*>(QStringLiteral("btnComPortSettings"));
            if (!button) Fail(QStringLiteral("no button btnComPortSettings"));
            // Clicked from the event loop: the dialog's own loop must not run inside this timer.
            QTimer::singleShot(0, button, &QPushButton::click);
            *step = TStep::WaitForSetupDialog;
            return;
        }
        case TStep::WaitForSetupDialog: {
            if (!modal) return;
            if (modal->windowTitle() != QLatin1String("Setup")) Fail(QStringLiteral("unexpected box: ") + modal->windowTitle());
            for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("OK")) {
                    Report(QStringLiteral("setup dialog: OK"));
                    QTimer::singleShot(0, button, &QPushButton::click);
                    *step = TStep::WaitForDialogToClose;
                    return;
                }
            }
            Fail(QStringLiteral("the setup dialog has no OK button"));
        }
        case TStep::WaitForDialogToClose: {
            if (modal) {
                if (modal->windowTitle() == QLatin1String("Setup")) return;
                QString text;
                for (const QLabel* label : modal->findChildren<QLabel*>()) text += label->text() + QLatin1Char(' ');
                Fail(QStringLiteral("box after the setup dialog: ") + text.trimmed());
            }
            if (!window) Fail(QStringLiteral("the window went away"));
            Report(QStringLiteral("closing the window"));
            timer->stop();
            *step = TStep::Done;
            window->close();
            return;
        }
        case TStep::Done: return;
        }
    });
    timer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
