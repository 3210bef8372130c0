/*
 * Adapts the station model to native controls and passes the user's edits back to it.
 * CreateControls builds the controls, fills them from the model, then registers as the model's
 * view and installs Wake, which posts WakeMessage; OtherMessage turns that message into Poll on
 * the dialog's own thread. The model redraws through the Show methods and Close. m_showing is set
 * while code writes texts or ticks, so Command and Notify don't report those writes back as user
 * edits. Tiles are created and destroyed as their count changes, and each keeps one brush that is
 * remade on every ShowTiles.
 */
#include "TWin32StationDialog.h"

#include "Utf16.h"
#include "controls/TWin32Control.h"

#include <commctrl.h>

namespace {

std::wstring W(const std::string& in_text) { return Utf16FromUtf8(in_text); }

COLORREF Colour(const TRgb& in_colour) { return RGB(in_colour.Red, in_colour.Green, in_colour.Blue); }

// The places of the controls, in design pixels.
constexpr int TileTop = 232, TileWidth = 180, TileHeight = 90, TileGap = 6, TilesPerRow = 4;

} // namespace

// Detaches from the model first, so a later view call or wake-up from the model cannot reach this
// object once it is gone.
TWin32StationDialog::~TWin32StationDialog()
{
    m_model.SetView(nullptr);
    m_model.Wake = nullptr;
    for (HBRUSH brush : m_tileBrushes) ::DeleteObject(brush);
    if (m_tileFont) ::DeleteObject(m_tileFont);
}

std::wstring TWin32StationDialog::Title() const { return W(m_model.Label(TText::StationTitle)); }

HWND TWin32StationDialog::ChoiceList(const std::vector<TStationChoice>& in_choices, const TDesignRect& in_place, int in_id)
{
    HWND list = Child(WC_LISTVIEWW, L"", LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP,
                      in_place, in_id, WS_EX_CLIENTEDGE);
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // A single column without a header; it is 24 design pixels narrower than the list, which
    // leaves room beside the row text.
    AddListColumns(list, {{"", in_place.Width - 24}});
    // Inserting rows and setting their check boxes raises LVN_ITEMCHANGED, which Notify must
    // ignore while the model's own ticks are shown.
    m_showing = true;
    for (std::size_t index = 0; index < in_choices.size(); ++index) {
        AddListRow(list, &in_choices[index].Text, 1);
        LVITEMW state{};
        state.stateMask = LVIS_STATEIMAGEMASK;
        // State image 1 is the empty box and 2 the ticked one.
        state.state = INDEXTOSTATEIMAGEMASK(in_choices[index].Ticked ? 2 : 1);
        ::SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
    }
    m_showing = false;
    return list;
}

void TWin32StationDialog::CreateControls()
{
    const auto L = [this](TText in_key) { return W(m_model.Label(in_key)); };
    const int dotsPerInch = DotsPerInchOf(Handle());
    // An 11-point bold face for the tiles at the screen's resolution; at 96 dpi, MulDiv(11, 96,
    // 72) rounds 14.67 to 15, so the height is -15, the character height without leading.
    m_tileFont = ::CreateFontW(-::MulDiv(11, dotsPerInch, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");

    // Each label comes right before its control, which a screen reader names by it.
    Child(L"BUTTON", L(TText::StationRecipe), BS_GROUPBOX, {8, 4, 744, 66});
    // WS_GROUP here starts the radio group, and WS_GROUP on the path edit ends it, so the arrow
    // keys move only between the two radio buttons.
    Child(L"BUTTON", L(TText::StationRecipeWindow), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {16, 22, 300, 18},
          IdRecipeWindow);
    Child(L"BUTTON", L(TText::StationRecipeFile), BS_AUTORADIOBUTTON, {16, 44, 70, 18}, IdRecipeFile);
    Child(L"EDIT", W(m_model.RecipeFile()), ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, {90, 42, 600, 21}, IdRecipePath,
          WS_EX_CLIENTEDGE);
    Child(L"BUTTON", L(TText::StationRecipeChoose), BS_PUSHBUTTON | WS_TABSTOP, {698, 42, 46, 21}, IdRecipeChoose);
    ::CheckRadioButton(Handle(), IdRecipeWindow, IdRecipeFile, m_model.RecipeFromWindow() ? IdRecipeWindow : IdRecipeFile);

    Child(L"STATIC", L(TText::StationPorts), SS_LEFT, {8, 78, 240, 16});
    ChoiceList(m_model.Ports(), {8, 96, 240, 128}, IdPorts);
    Child(L"STATIC", L(TText::StationKeep), SS_LEFT, {256, 78, 200, 16});
    ChoiceList(m_model.KeptFields(), {256, 96, 200, 128}, IdKeep);

    Child(L"STATIC", L(TText::StationSerials), SS_LEFT, {464, 99, 124, 16});
    // The height of 100 covers the open drop-down list. The list's positions and the serial mode's
    // values are taken as the same numbers, both here and in Command.
    HWND modes = Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {592, 96, 160, 100}, IdSerialMode);
    for (const std::string& mode : m_model.SerialModeTexts())
        ::SendMessageW(modes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(mode).c_str()));
    ::SendMessageW(modes, CB_SETCURSEL, static_cast<WPARAM>(m_model.SerialMode()), 0);
    // Its text comes from the model through ShowSerialField.
    Child(L"STATIC", L"", SS_LEFT, {464, 127, 124, 16}, IdSerialLabel);
    HWND serial = Child(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, {592, 124, 160, 21}, IdSerial, WS_EX_CLIENTEDGE);
    Child(L"STATIC", L(TText::StationOperator), SS_LEFT, {464, 155, 124, 16});
    Child(L"EDIT", W(m_model.Operator()), ES_AUTOHSCROLL | WS_TABSTOP, {592, 152, 160, 21}, IdOperator, WS_EX_CLIENTEDGE);
    Child(L"STATIC", L(TText::StationReportFolder), SS_LEFT, {464, 183, 124, 16});
    Child(L"EDIT", W(m_model.ReportFolder()), ES_AUTOHSCROLL | WS_TABSTOP, {592, 180, 160, 21}, IdReportFolder,
          WS_EX_CLIENTEDGE);

    // Its text comes from the model through ShowSummary.
    Child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, {8, 528, 744, 32}, IdSummary);
    // No default button: Enter belongs to the serial field (the scanner's).
    Child(L"BUTTON", L(TText::StationStart), BS_PUSHBUTTON | WS_TABSTOP, {364, 566, 90, 25}, IdStart);
    Child(L"BUTTON", L(TText::StationRetry), BS_PUSHBUTTON | WS_TABSTOP, {462, 566, 190, 25}, IdRetry);
    Child(L"BUTTON", L(TText::StationClose), BS_PUSHBUTTON | WS_TABSTOP, {660, 566, 90, 25}, IDCANCEL);

    const HWND dialog = Handle();
    // The lambda captures only the window handle and uses PostMessage, so the run's threads never
    // touch the dialog directly.
    m_model.Wake = [dialog] { ::PostMessageW(dialog, WakeMessage, 0, 0); };
    // Registers as the view only after every control exists, because the model may call the Show
    // methods at once.
    m_model.SetView(this);
    // The scanner types into the field that has the focus.
    if (m_model.SerialMode() == TStationSerialMode::Scan) ::SetFocus(serial);
}

void TWin32StationDialog::SetText(int in_id, const std::string& in_text)
{
    // Setting an edit's text raises EN_CHANGE synchronously; the flag keeps Command from treating
    // that as typing.
    m_showing = true;
    ::SetDlgItemTextW(Handle(), in_id, W(in_text).c_str());
    m_showing = false;
}

std::string TWin32StationDialog::TextOf(int in_id) const { return WindowTextUtf8(::GetDlgItem(Handle(), in_id)); }

bool TWin32StationDialog::Confirm()
{
    // Enter: in the serial field, the scanner's number; elsewhere nothing.
    if (::GetFocus() == ::GetDlgItem(Handle(), IdSerial)) m_model.SerialEntered(TextOf(IdSerial));
    // Returning false keeps the dialog open, so Enter never closes it.
    return false;
}

bool TWin32StationDialog::Cancel()
{
    // The model closes the dialog (Close) once no run goes on.
    m_model.CloseClick();
    // Returning false keeps the dialog open; it ends only when the model calls Close.
    return false;
}

bool TWin32StationDialog::Command(WORD in_id, WORD in_code, HWND)
{
    // Notifications raised while the model's values are being shown are not edits.
    if (m_showing) return false;
    switch (in_id) {
    case IdRecipeWindow:
    case IdRecipeFile:
        if (in_code != BN_CLICKED) return false;
        m_model.UseWindowRecipe(in_id == IdRecipeWindow);
        return true;
    case IdRecipeChoose:
        if (in_code != BN_CLICKED) return false;
        m_model.ChooseRecipeFileClick();
        ::CheckRadioButton(Handle(), IdRecipeWindow, IdRecipeFile, m_model.RecipeFromWindow() ? IdRecipeWindow : IdRecipeFile);
        return true;
    case IdRecipePath:
        if (in_code != EN_CHANGE) return false;
        // Typing a path selects the file recipe as well.
        m_model.SetRecipeFile(TextOf(IdRecipePath));
        m_model.UseWindowRecipe(false);
        ::CheckRadioButton(Handle(), IdRecipeWindow, IdRecipeFile, IdRecipeFile);
        return true;
    case IdSerialMode:
        if (in_code != CBN_SELCHANGE) return false;
        m_model.SetSerialMode(static_cast<TStationSerialMode>(::SendDlgItemMessageW(Handle(), IdSerialMode, CB_GETCURSEL, 0, 0)));
        return true;
    case IdSerial:
        if (in_code != EN_CHANGE) return false;
        m_model.SetSerialText(TextOf(IdSerial));
        return true;
    case IdOperator:
        if (in_code != EN_CHANGE) return false;
        m_model.SetOperator(TextOf(IdOperator));
        return true;
    case IdReportFolder:
        if (in_code != EN_CHANGE) return false;
        m_model.SetReportFolder(TextOf(IdReportFolder));
        return true;
    case IdStart:
        if (in_code != BN_CLICKED) return false;
        m_model.StartClick();
        return true;
    case IdRetry:
        if (in_code != BN_CLICKED) return false;
        m_model.RetryClick();
        return true;
    default: return false;
    }
}

bool TWin32StationDialog::Notify(const NMHDR& in_header, LRESULT& out_result)
{
    // Only changes in the two check-box lists count; out_result is 0 for every one of them.
    if ((in_header.idFrom != IdPorts && in_header.idFrom != IdKeep) || in_header.code != LVN_ITEMCHANGED) return false;
    out_result = 0;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(in_header);
    // A change in selection or focus alone leaves the state image as it was and is ignored.
    if (m_showing || !(change.uChanged & LVIF_STATE) || !((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK))
        return true;
    // State image 2 is the ticked box, 1 the empty one.
    const bool ticked = (change.uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    const std::size_t index = static_cast<std::size_t>(change.iItem);
    if (in_header.idFrom == IdPorts)
        m_model.TickPort(index, ticked);
    else
        m_model.TickKeptField(index, ticked);
    return true;
}

bool TWin32StationDialog::OtherMessage(UINT in_message, WPARAM in_w, LPARAM in_l, INT_PTR& out_result)
{
    // Runs on the dialog's thread, where the model takes the reports the run's threads left for
    // it.
    if (in_message == WakeMessage) {
        m_model.Poll();
        return true;
    }
    if (in_message != WM_CTLCOLORSTATIC) return false;
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(in_l));
    // For an id below IdTileFirst the difference wraps to a huge value, but that case is rejected
    // first. For example, id 203 gives tile 3, which must be below m_tiles.size().
    const std::size_t tile = static_cast<std::size_t>(id - IdTileFirst);
    if (id < IdTileFirst || tile >= m_tiles.size()) return false;
    const HDC context = reinterpret_cast<HDC>(in_w);
    ::SetTextColor(context, Colour(m_tiles[tile].Foreground));
    ::SetBkColor(context, Colour(m_tiles[tile].Background));
    // m_tileBrushes has one brush for each entry of m_tiles, so the index is valid for both.
    out_result = reinterpret_cast<INT_PTR>(m_tileBrushes[tile]);
    return true;
}

void TWin32StationDialog::ShowTiles(const std::vector<TStationTile>& in_tiles)
{
    // Surplus tile controls are destroyed from the end, and missing ones are added after the
    // existing ones, so tile i always has id IdTileFirst + i.
    m_tiles = in_tiles;
    while (m_tileControls.size() > in_tiles.size()) {
        ::DestroyWindow(m_tileControls.back());
        m_tileControls.pop_back();
    }
    while (m_tileControls.size() < in_tiles.size()) {
        const int index = static_cast<int>(m_tileControls.size());
        // Four tiles per row, 186 design pixels apart across and 96 down. For example, index 5
        // lands in column 1 of row 1, at x = 8 + 186 = 194 and y = 232 + 96 = 328.
        const TDesignRect place = {8 + index % TilesPerRow * (TileWidth + TileGap),
                                   TileTop + index / TilesPerRow * (TileHeight + TileGap), TileWidth, TileHeight};
        HWND tile = Child(L"STATIC", L"", SS_CENTER | SS_NOPREFIX, place, IdTileFirst + index);
        ::SendMessageW(tile, WM_SETFONT, reinterpret_cast<WPARAM>(m_tileFont), FALSE);
        m_tileControls.push_back(tile);
    }
    // The colours may have changed for every tile, so all brushes are remade rather than only the
    // new tiles' brushes.
    for (HBRUSH brush : m_tileBrushes) ::DeleteObject(brush);
    m_tileBrushes.clear();
    for (std::size_t index = 0; index < in_tiles.size(); ++index) {
        const TStationTile& tile = in_tiles[index];
        m_tileBrushes.push_back(::CreateSolidBrush(Colour(tile.Background)));
        std::string text = tile.Port + "\n" + tile.Serial + "\n" + tile.Word;
        // The port, serial and word lines always appear; the detail and next lines appear only
        // when they are not empty.
        if (!tile.Detail.empty()) text += "\n" + tile.Detail;
        if (!tile.Next.empty()) text += "\n" + tile.Next;
        ::SetWindowTextW(m_tileControls[index], W(text).c_str());
        ::InvalidateRect(m_tileControls[index], nullptr, TRUE);
    }
}

void TWin32StationDialog::ShowCommands(bool in_choicesEnabled, bool in_startEnabled, bool in_retryEnabled)
{
    // The serial field is not in this list; ShowSerialField enables it on its own.
    for (int id : {IdRecipeWindow, IdRecipeFile, IdRecipePath, IdRecipeChoose, IdPorts, IdKeep, IdSerialMode, IdOperator,
                   IdReportFolder})
        ::EnableWindow(::GetDlgItem(Handle(), id), in_choicesEnabled);
    ::EnableWindow(::GetDlgItem(Handle(), IdStart), in_startEnabled);
    ::EnableWindow(::GetDlgItem(Handle(), IdRetry), in_retryEnabled);
}

void TWin32StationDialog::ShowSerialField(const std::string& in_label, const std::string& in_text, bool in_enabled)
{
    SetText(IdSerialLabel, in_label);
    SetText(IdSerial, in_text);
    ::EnableWindow(::GetDlgItem(Handle(), IdSerial), in_enabled);
}

void TWin32StationDialog::ShowRecipeFile(const std::string& in_path) { SetText(IdRecipePath, in_path); }

void TWin32StationDialog::ShowSummary(const std::string& in_text) { SetText(IdSummary, in_text); }

void TWin32StationDialog::ShowMessage(const std::string& in_text)
{
    ::MessageBoxW(Handle(), W(in_text).c_str(), Title().c_str(), MB_OK);
}

// IDOK is the result ShowModal returns once the model has closed the dialog.
void TWin32StationDialog::Close() { ::EndDialog(Handle(), IDOK); }
