#pragma once
// The comparison dialog described once, for every front end: the window's header beside
// another one (the device's, a file's, an earlier state's). A front end shows the title, the
// summary line above the table, the columns and rows as given, paints each row as RowLook
// says, gives each differing row a tick box, and reports the ticks and the buttons. Every
// differing row starts ticked (one compares in order to take the other side, and unticks what
// the window keeps); "Übernehmen" takes only the ticked rows' words into the window, and
// nothing goes to the device before the user writes. "Schließen" is the default button (Enter
// closes: taking the other values needs a deliberate choice), "Übernehmen" is enabled only
// while a row is ticked, and a double-click on a row does nothing, for the same reason.

#include "DialogParts.h"
#include "Texts.h"
#include "uSettingsHeader.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// Differing rows: bold, dark red on a light amber. In grey-scale the text still reads as dark
// on a visibly tinted row, and the bold face and the mark carry it alone.
inline constexpr TRgb ComparisonMarkedText{150, 0, 0};
inline constexpr TRgb ComparisonMarkedBackground{255, 221, 160};

// How a row is painted. A differing row is bold with the change mark before its word, so the
// difference never rests on colour alone; its colours are the marked ones. In a high-contrast
// scheme no row has colours of its own (none: the system's text and window colours, which the
// user chose in order to read at all, the mark in the system's text colour): the bold face and
// the mark carry the difference.
struct TComparisonRowLook {
    bool Bold;
    bool Mark;
    std::optional<TRgb> Text;
    std::optional<TRgb> Background;
};

// One word: its key ("Word 2"), its field's label, the window's and the other side's value.
struct TComparisonRow {
    std::array<std::string, 4> Texts;
    bool Differs;
    bool Ticked; // only a differing row has a tick box
};

// How the dialog closes.
class TComparisonView {
public:
    virtual ~TComparisonView() = default;
    // in_taken: the user took the other header ("Übernehmen").
    virtual void Close(bool in_taken) = 0;
};

class TComparison {
public:
    enum TColumn { ColumnWord, ColumnField, ColumnWindow, ColumnOther, ColumnCount };

    // in_title: "Vergleich mit dem Gerät", ...; in_otherName titles the other side's column
    // ("Gerät", "Datei"); a non-empty in_otherSource says where the other side came from and
    // leads the summary line ("Datei /home/me/unit17.hdr: 3 Wörter unterscheiden sich.").
    // The rest speaks in_language.
    TComparison(TLanguage in_language, std::string in_title, const std::string& in_otherName,
                const TSettingsHeader& in_window, const TSettingsHeader& in_other,
                const std::string& in_otherSource = {});

    const std::string& Title() const { return m_title; }
    const std::string& Summary() const { return m_summary; }
    const std::vector<TDialogColumn>& Columns() const { return m_columns; }
    const std::vector<TComparisonRow>& Rows() const { return m_rows; }
    // in_highContrast: the system runs a high-contrast scheme.
    static TComparisonRowLook RowLook(const TComparisonRow& in_row, bool in_highContrast);
    const std::string& TakeText() const { return m_takeText; }
    const std::string& CloseText() const { return m_closeText; }
    bool TakeEnabled() const;

    // The user ticked or unticked in_row (0 for word 1); a row that does not differ, or one
    // outside the table, has no tick box and stays as it is.
    void Tick(int in_row, bool in_ticked);
    // What "Übernehmen" gives the window: its own words, with the other side's in the ticked rows.
    TSettingsHeader Taken() const;

    // The buttons, reported by the front end; the dialog closes through in_view.
    void TakeClick(TComparisonView& in_view) const;
    void CloseClick(TComparisonView& in_view) const;

private:
    std::string m_title;
    std::string m_summary;
    std::vector<TDialogColumn> m_columns;
    std::vector<TComparisonRow> m_rows;
    TSettingsHeader m_window;
    TSettingsHeader m_other;
    std::string m_takeText, m_closeText;
};
