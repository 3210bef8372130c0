#pragma once
// The word table: a report list view with a key and a value column, shown from its model.
// A marked row is drawn bold with a diamond before its key, and its reference is the row's
// tooltip. Reached by a click only: no Tab stop. The list view is made when the table is
// first to be seen: the window hides it unless the limits file asks for it, and under Wine
// a list view with its header costs a start as much as ten other controls.

#include "TWin32Control.h"

#include <commctrl.h>

#include "presenter/FieldModels.h"

#include <string>

// One image: the change mark, a diamond of in_size pixels in in_color.
HIMAGELIST MakeChangeMarkImages(int in_size, COLORREF in_color);

class TWin32ValueList : public TWin32Control, private TValueListView {
public:
    explicit TWin32ValueList(TValueListModel& ref_model);
    ~TWin32ValueList() override;

    // Takes its place among in_parent's children (after those made so far); the list view
    // itself comes when the table is to be seen while its window shows.
    void Create(HWND in_parent);
    // The window of the table is about to show.
    void ParentShowing();
    void SetVisible(bool in_visible) override;
    bool Visible() const override;
    void SetFont(HFONT in_font) override;
    // The system's colours changed (a high-contrast scheme): the list and its mark take them.
    void SystemColoursChanged();
    void SetColumns(const std::string& in_keyTitle, int in_keyWidth, const std::string& in_valueTitle,
                    int in_valueWidth);
    // What a row's cell shows (column 0: the key); before the list view is made, what it will
    // show: the model's row.
    std::string CellText(int in_row, int in_column) const;
    TValueListModel& Model() { return m_model; }

private:
    void RowsCleared() override;
    void RowAppended(const std::string& in_key, const std::string& in_value) override;
    void RowMarkChanged(int in_row, bool in_marked, const std::string& in_toolTip) override;
    bool Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result) override;
    // The list view, at its place among its siblings, with what it was given before.
    void Make();
    void ApplyFont();
    // The model's row count changed: the list learns it once, before it next handles a message.
    void RowCountChanged();
    // The list as long as the model.
    void ShowRowCount();
    LRESULT WindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l) override;

    TValueListModel& m_model;
    struct TColumn {
        std::wstring title;
        int width = 0;
    };
    HWND m_parent = nullptr;
    HWND m_madeAfter = nullptr; // the sibling it follows, nullptr for the first
    bool m_visible = true;
    HFONT m_font = nullptr;
    TColumn m_columns[2];
    HFONT m_boldFont = nullptr;
    HIMAGELIST m_marks = nullptr;
    bool m_rowCountStale = false;
};
