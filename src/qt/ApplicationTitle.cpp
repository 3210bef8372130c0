/*
 * Builds the program's title from the running executable's file name, without its folder.
 */
#include "ApplicationTitle.h"

#include "presenter/ErrorBox.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationTitle()
{
    return QString::fromStdString(
        ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString()));
}
