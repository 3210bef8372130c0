#pragma once
// The commissioning sheet: one A4 page with the program and its version, the date, the port
// and its line settings, the fields with their units and limits, the sixteen words and the
// technician's free text, with a signature line. Its content comes from the window layer;
// written as PDF with Qt's own writer.

#include "presenter/SheetContent.h"

#include <QByteArray>
#include <QString>

// The sheet as the bytes of a one-page PDF.
QByteArray CommissioningSheetPdf(const TSheetContent& in_content);

// Writes the sheet to in_fileName as the header file is saved: a failure leaves the old file
// whole and no temporary file. Raises ESheetFileError.
void SaveCommissioningSheet(const QString& in_fileName, const TSheetContent& in_content);
