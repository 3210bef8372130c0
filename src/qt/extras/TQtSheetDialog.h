#pragma once
// The dialog "Datenblatt": the optional free text of a commissioning sheet, its fields as the
// layer describes them (SheetNoteFields), offered with the values of the last sheet.

#include "presenter/SheetContent.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

class TQtSheetDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog speaks in_language.
    TQtSheetDialog(const TSheetNotes& in_notes, TLanguage in_language, QWidget* in_parent = nullptr);

    // What the fields hold now.
    TSheetNotes Notes() const;

    // In the order of SheetNoteFields: device, place, name, remark.
    std::array<QLineEdit*, 4> edNotes;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
