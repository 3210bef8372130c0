#pragma once
// The application title that the program's boxes carry.

#include <QString>

// The application title made from a program file's name: the name up to its first full stop,
// its first letter unchanged and the rest in lower case ("SettingsTool" -> "Settingstool").
QString ApplicationTitle(const QString& in_programFileName);

// The application title of the running program.
QString ApplicationTitle();
