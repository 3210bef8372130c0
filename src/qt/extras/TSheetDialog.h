#pragma once
// The dialog "Datenblatt": the optional free text of a commissioning sheet (device and serial
// number, place, name, remark), offered with the values of the last sheet.

#include "presenter/SheetContent.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TSheetDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSheetDialog(const TSheetNotes& in_notes, QWidget* in_parent = nullptr);

    // What the fields hold now.
    TSheetNotes Notes() const;

    QLineEdit* edDevice;
    QLineEdit* edPlace;
    QLineEdit* edName;
    QLineEdit* edRemark;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
