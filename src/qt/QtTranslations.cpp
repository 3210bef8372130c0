/*
 * Finds Qt's German translation and installs it into the application. FollowLanguage later adds or
 * removes that one translator, and does nothing when none was found.
 */
#include "QtTranslations.h"

#include "presenter/Texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallQtTranslations()
{
    // Parented to the application, which then owns it; it is deleted below if nothing was
    // installed.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QLocale german(QLocale::German, QLocale::Germany);
    // Debian ships qtbase_de.qm; windeployqt --translations de writes the combined qt_de.qm.
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))}) {
        for (const QString& name : {QStringLiteral("qtbase"), QStringLiteral("qt")})
            if (translator->load(german, name, QStringLiteral("_"), folder) && QCoreApplication::installTranslator(translator))
                return translator;
    }
    delete translator;
    return nullptr;
}

void FollowLanguage(QTranslator* in_german, TLanguage in_language)
{
    if (!in_german) return;
    // Removed first, so English leaves it out and German installs it only once.
    QCoreApplication::removeTranslator(in_german);
    if (in_language == TLanguage::German) QCoreApplication::installTranslator(in_german);
}
