// Widget tests run offscreen, on a QApplication of their own.

#include "QtMainWindow.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

QtMessageHandler g_defaultMessageHandler = nullptr;

// The offscreen platform warns on every window it shows; nothing to act on.
void QuietMessages(QtMsgType in_type, const QMessageLogContext& in_context, const QString& in_message)
{
    if (in_message.contains(QStringLiteral("propagateSizeHints"))) return;
    g_defaultMessageHandler(in_type, in_context, in_message);
}

} // namespace

int main(int argc, char* argv[])
{
    g_defaultMessageHandler = qInstallMessageHandler(QuietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Silences Qt's warning about a missing runtime folder.
        const QString runtime = QDir::temp().filePath(QStringLiteral("settingstool-ui-tests-runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
