#pragma once
// The free text of a commissioning sheet, its fields as the layer describes them
// (SheetNoteFields: device, place, name and a remark), offered with what was entered for the
// last sheet.

#include "TWin32ModalDialog.h"

#include "presenter/SheetContent.h"

class TWin32SheetDialog : public TWin32ModalDialog {
public:
    // The edits in the order of SheetNoteFields.
    enum TControlId : int { IdDevice = 101, IdPlace, IdName, IdRemark };

    // The dialog speaks in_language.
    TWin32SheetDialog(const TSheetNotes& in_notes, TLanguage in_language) : m_notes(in_notes), m_language(in_language) {}
    // What was entered (after OK).
    const TSheetNotes& Notes() const { return m_notes; }

private:
    std::wstring Title() const override;
    SIZE DesignClientSize() const override { return {440, 204}; }
    void CreateControls() override;
    bool Confirm() override;

    TSheetNotes m_notes;
    TLanguage m_language;
};
