#pragma once
// The commissioning sheet on Windows: the window layer's page (presenter/SheetLayout.h)
// painted with GDI on any device context, and printed through the system's print dialog
// ("Microsoft Print to PDF" makes the PDF file).

#include "Win32.h"

#include "presenter/MainView.h"
#include "presenter/SheetContent.h"

// The font family the sheet is printed in.
inline constexpr const wchar_t* SheetFontFamily = L"Arial";

// Paints the sheet on in_dc, whose device units are the device's own (MM_TEXT): a printer's
// page between StartPage and EndPage, or an enhanced metafile. The page's top left corner
// lies at the device's physical edge (a printer's unprintable margin is taken off).
void PaintCommissioningSheet(HDC in_dc, const TSheetContent& in_content);

// Asks for a printer with the system's print dialog (A4 portrait offered) and prints the
// sheet as one page. Cancelled: the user cancelled the dialog, or the file prompt of a
// printer that writes a file; NoPrinter: the system has none (its dialog said so). Raises
// ESheetFileError when the dialog or the printer fails, with the system's reason.
TSheetPrinting PrintCommissioningSheet(HWND in_owner, const TSheetContent& in_content);
