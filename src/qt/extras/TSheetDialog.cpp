/*
 * Collects the free text of a commissioning sheet in a dialog with four single-line edits, filled
 * from the given notes and laid out in a form above OK and Cancel. The edits stay public, and
 * Notes reads them back in the notes' member order.
 */
#include "TSheetDialog.h"

#include "DesignPixels.h"
#include "QtTexts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Long enough for any serial number or remark, short enough to fit the sheet's one page.
constexpr int LineLength = 80;
// setMaxLength cuts longer text that is passed in, so a stored remark of 350 characters comes back
// from Notes as its first 300.
constexpr int RemarkLength = 300;

} // namespace

TSheetDialog::TSheetDialog(const TSheetNotes& in_notes, QWidget* in_parent) : QDialog(in_parent)
{
    // A dialog is its own window and does not take the parent's font by itself, so it is copied
    // here to match the main window's chosen font. Without a parent the application's font stays.
    if (in_parent) setFont(in_parent->font());
    const double scale = DesignScale();
    auto scaled = [scale](int in_pixels) { return ScaledPixels(in_pixels, scale); };
    setObjectName(QStringLiteral("dlgSheet"));
    setWindowTitle(QtText(TText::SheetDialogTitle));

    // Each edit is named for lookup, starts with the notes' text and has a minimum width given in
    // design pixels and scaled like the rest of the window.
    auto makeEdit = [&](const char* in_name, const std::string& in_text, int in_maxLength) {
        auto* edit = new QLineEdit(QString::fromStdString(in_text), this);
        edit->setObjectName(QString::fromLatin1(in_name));
        edit->setMaxLength(in_maxLength);
        edit->setMinimumWidth(scaled(280));
        return edit;
    };
    edDevice = makeEdit("edDevice", in_notes.Device, LineLength);
    edPlace = makeEdit("edPlace", in_notes.Place, LineLength);
    edName = makeEdit("edName", in_notes.Name, LineLength);
    edRemark = makeEdit("edRemark", in_notes.Remark, RemarkLength);

    auto* form = new QFormLayout;
    form->addRow(QtText(TText::SheetDialogDevice), edDevice);
    form->addRow(QtText(TText::SheetDialogPlace), edPlace);
    form->addRow(QtText(TText::SheetDialogName), edName);
    form->addRow(QtText(TText::SheetDialogRemark), edRemark);

    // As the default button, OK takes Enter pressed in any of the edits, which accepts the dialog
    // with the current texts.
    btnOK = new QPushButton(QtText(TText::DialogOK), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QtText(TText::DialogCancel), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnOK, btnCancel}) button->setMinimumSize(scaled(75), scaled(25));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaled(8), scaled(8), scaled(8), scaled(8));
    layout->addWidget(new QLabel(QtText(TText::SheetDialogIntro), this));
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Tab goes down the form and then to the buttons, and focus starts in the device field.
    ChainTabOrder({edDevice, edPlace, edName, edRemark, btnOK, btnCancel});
    edDevice->setFocus();
}

// The braces follow TSheetNotes' member order (Device, Place, Name, Remark), the same order the
// constructor reads them in.
TSheetNotes TSheetDialog::Notes() const
{
    return {edDevice->text().toStdString(), edPlace->text().toStdString(), edName->text().toStdString(),
            edRemark->text().toStdString()};
}
