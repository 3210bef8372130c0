#pragma once
// The window layer's handler guard, with the error report in Qt's string type.

#include "presenter/HandlerGuard.h"

#include <QString>

#include <functional>
#include <utility>

inline void SetHandlerErrorReport(std::function<void(const QString& in_message)> in_report)
{
    if (!in_report) {
        SetHandlerErrorReport(THandlerErrorReport());
        return;
    }
    SetHandlerErrorReport(
        [report = std::move(in_report)](const std::string& in_message) { report(QString::fromStdString(in_message)); });
}
