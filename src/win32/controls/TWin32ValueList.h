#pragma once
// The word table: a report list view with a key and a value column, shown from its model.
// A marked row is drawn bold with a diamond before its key, and its reference is the row's
// tooltip. Reached by a click only: no Tab stop.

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

    void Create(HWND in_parent);
    void SetFont(HFONT in_font) override;
    void SetColumns(const std::string& in_keyTitle, int in_keyWidth, const std::string& in_valueTitle,
                    int in_valueWidth);
    // What a row's cell shows (column 0: the key).
    std::string CellText(int in_row, int in_column) const;
    TValueListModel& Model() { return m_model; }

private:
    void RowsCleared() override;
    void RowAppended(const std::string& in_key, const std::string& in_value) override;
    void RowMarkChanged(int in_row, bool in_marked, const std::string& in_toolTip) override;
    bool Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result) override;
    void MakeMarkImage();
    // The model's row count changed: the list learns it once, before it next handles a message.
    void RowCountChanged();
    // The list as long as the model.
    void ShowRowCount();
    LRESULT WindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l) override;

    TValueListModel& m_model;
    HFONT m_boldFont = nullptr;
    HIMAGELIST m_marks = nullptr;
    bool m_rowCountStale = false;
};
