/*
 * Edits the free-text notes of a sheet in a form built from SheetNoteFields. Each field's member
 * pointer, label and length limit yield one line edit, filled from the notes passed in. OK accepts
 * and Cancel rejects; Notes reads the edits back into a new TSheetNotes.
 */
#include "TQtSheetDialog.h"

#include "DesignPixels.h"
#include "QtTexts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TQtSheetDialog::TQtSheetDialog(const TSheetNotes& in_notes, TLanguage in_language, QWidget* in_parent)
    : QDialog(in_parent)
{
    if (in_parent) setFont(in_parent->font());
    const double scale = DesignScale();
    auto scaled = [scale](int in_pixels) { return ScaledPixels(in_pixels, scale); };
    setObjectName(QStringLiteral("dlgSheet"));
    setWindowTitle(QtText(TText::SheetDialogTitle, in_language));

    auto* form = new QFormLayout;
    // The loop runs over the four edits and indexes SheetNoteFields() with the same index, so that
    // list must hold at least as many fields as edNotes has slots.
    for (std::size_t index = 0; index < edNotes.size(); ++index) {
        const TSheetNoteField& field = SheetNoteFields()[index];
        // field.Note points to a TSheetNotes member, so the edit starts with that member's string
        // from in_notes.
        auto* edit = new QLineEdit(QString::fromStdString(in_notes.*field.Note), this);
        // Typing stops at the field's MaxLength.
        edit->setMaxLength(field.MaxLength);
        edit->setMinimumWidth(scaled(280));
        form->addRow(QtText(field.Label, in_language), edit);
        edNotes[index] = edit;
    }

    btnOK = new QPushButton(QtText(TText::DialogOK, in_language), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QtText(TText::DialogCancel, in_language), this);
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
    layout->addWidget(new QLabel(QtText(TText::SheetDialogIntro, in_language), this));
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Tab runs through the four edits in form order, then to OK and Cancel.
    ChainTabOrder({edNotes[0], edNotes[1], edNotes[2], edNotes[3], btnOK, btnCancel});
    edNotes[0]->setFocus();
}

TSheetNotes TQtSheetDialog::Notes() const
{
    // Starts from a default TSheetNotes, so any member not covered by the listed fields does not
    // carry over the value from the notes the dialog was given.
    TSheetNotes notes;
    for (std::size_t index = 0; index < edNotes.size(); ++index)
        notes.*SheetNoteFields()[index].Note = edNotes[index]->text().toStdString();
    return notes;
}
