#pragma once
// The application title that the program's boxes carry.

#include <QString>

// The application title of the running program (presenter/ErrorBox.h).
QString ApplicationTitle();
