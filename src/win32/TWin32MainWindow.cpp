/*
 * Builds and runs the Win32 main window from a shared design, scaling its 96-dpi design pixels to
 * the monitor. Menus come from the command and menu designs. PlacedControls pairs each design name
 * with a member control and the call that creates it, and CreateControls creates them parents
 * first, in Tab order. The Show methods find a menu item or a control by its design name and
 * change it. WindowProc hands messages to Message, which turns menu commands and button or link
 * clicks into OnClick with a TCommand, and lays the controls out again on size and dpi changes.
 */
#include "TWin32MainWindow.h"

#include "ResourceIds.h"
#include "Utf16.h"
#include "WindowClass.h"
#include "sheet/GdiSheetPainter.h"

#include "presenter/DesignLayout.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <tuple>

namespace {

// Registered with WindowProc once, from Create.
constexpr wchar_t MainWindowClass[] = L"SettingsToolMainWindow";

// Menu identifiers: above IDOK and IDCANCEL, which the dialog manager sends for Enter and
// Escape. The commands from FirstMenuId on in the order of MainWindowCommands, then the menus
// in the order of MainWindowMenus (a menu's own item has an identifier too, so that its text
// is found as an item's is).
constexpr UINT FirstMenuId = 1001;

// Ids run 1001, 1002 and so on, in the order of MainWindowCommands. A command not in that list
// gives 0.
UINT CommandId(TCommand in_command)
{
    const std::vector<TCommandDesign>& commands = MainWindowCommands();
    for (std::size_t index = 0; index < commands.size(); ++index)
        if (commands[index].Id == in_command) return FirstMenuId + static_cast<UINT>(index);
    return 0;
}

// Pointer arithmetic gives the menu's position, so in_menu must be an element of
// MainWindowMenus(). With 10 commands, the third menu gets 1001 + 10 + 2 = 1013.
UINT MenuId(const TMenuDesign& in_menu)
{
    return FirstMenuId + static_cast<UINT>(MainWindowCommands().size() + (&in_menu - MainWindowMenus().data()));
}

// The menu item's command of that identifier; none for another identifier.
const TCommandDesign* MenuCommand(UINT in_id)
{
    const std::vector<TCommandDesign>& commands = MainWindowCommands();
    // The unsigned difference after the lower check turns away ids below 1001, and also every menu
    // id, which lies past the commands.
    if (in_id < FirstMenuId || in_id - FirstMenuId >= commands.size()) return nullptr;
    const TCommandDesign& command = commands[in_id - FirstMenuId];
    // Buttons and links share this id range but are not menu commands.
    return command.Place == TCommandPlace::MenuItem ? &command : nullptr;
}

// Appends an item (a command, or with in_submenu a menu) with the identifier in_id and no text yet.
void AppendMenuItem(HMENU in_menu, UINT in_id, HMENU in_submenu = nullptr)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING | (in_submenu ? MIIM_SUBMENU : 0u);
    item.wID = in_id;
    item.hSubMenu = in_submenu;
    // An empty text. ShowControlText sets the real text later, by identifier.
    item.dwTypeData = const_cast<wchar_t*>(L"");
    ::InsertMenuItemW(in_menu, static_cast<UINT>(::GetMenuItemCount(in_menu)), TRUE, &item);
}

// The homepage link's design name. MakeFonts also reads the point size of this control's design
// for the large fonts.
const char* LinkName() { return CommandDesign(TCommand::LinkHomepage).Name; }

// The design's control of that name; none for another name.
const TControlDesign* ControlNamedInDesign(const std::string& in_name)
{
    for (const TControlDesign& control : MainWindowDesign())
        if (in_name == control.Name) return &control;
    return nullptr;
}

RECT ToRect(const TDesignRect& in_rect)
{
    // Turns left, top, width and height into left, top, right and bottom: (10, 20, 100, 30) gives
    // {10, 20, 110, 50}.
    return {in_rect.Left, in_rect.Top, in_rect.Left + in_rect.Width, in_rect.Top + in_rect.Height};
}

} // namespace

void TWin32MainWindow::Create()
{
    // The function-local static registers the class once per process, however many windows are
    // created.
    static const ATOM registered = RegisterWindowClass(MainWindowClass, WindowProc);
    (void)registered;
    // The menu must exist before CreateWindowExW, which attaches it to the window.
    CreateMenus();
    // this goes in as the creation parameter, and WindowProc binds it to the window at
    // WM_NCCREATE.
    m_window = ::CreateWindowExW(WS_EX_CONTROLPARENT, MainWindowClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menuMain,
                                 ::GetModuleHandleW(nullptr), this);
    // The dpi of the monitor the window opened on. The scale, the fonts and the control places are
    // all built from it.
    m_dotsPerInch = DotsPerInchOf(m_window);
    m_scale = DesignScale(m_dotsPerInch);
    MakeFonts();
    CreateControls();
    // The window sizes itself to its controls.
    const SIZE client = DesignClientSize();
    // The client size includes the status bar. AdjustWindowRectEx adds the borders, the caption
    // and, through TRUE, the menu bar.
    RECT frame = {0, 0, client.cx, client.cy};
    ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CONTROLPARENT);
    ::SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Places the controls for the client area the window really got, which can differ from the
    // size asked for.
    Layout();
}

TWin32MainWindow::~TWin32MainWindow()
{
    // A window already destroyed has m_window cleared by WM_DESTROY, so it is not destroyed twice.
    if (m_window) ::DestroyWindow(m_window);
    // The fonts are freed after the window, so no control is still using one.
    for (HFONT font : {m_font, m_largeFont, m_largeBoldFont, m_linkFont})
        if (font) ::DeleteObject(font);
}

// Nothing is created here. Each entry holds a design name, the member control and a callback that
// creates it under a given parent.
std::vector<TWin32MainWindow::TPlacedControl> TWin32MainWindow::PlacedControls()
{
    std::vector<TPlacedControl> placed;
    for (const TCommandDesign& command : MainWindowCommands())
        if (command.Place == TCommandPlace::Button) {
            // One entry for each command the design places as a button.
            TWin32Button* button = &m_buttons[command.Id];
            placed.push_back({command.Name, button, [button](HWND in_parent) { button->Create(in_parent); }});
        }
    placed.insert(placed.end(), {
        {"imgLogo", &imgLogo, [this](HWND in_parent) { imgLogo.Create(in_parent, {IDB_LOGO, IDB_LOGO_2X}); }},
        {LinkName(), &lbLinkHomepage, [this](HWND in_parent) { lbLinkHomepage.Create(in_parent); }},
        {"lbSupportedType", &lbSupportedType,
         [this](HWND in_parent) { lbSupportedType.Create(in_parent, TWin32Label::alCenter); }},
        {"panelSettings", &panelSettings, [this](HWND in_parent) { panelSettings.Create(in_parent); }},
        {"ValueListEditor", &ValueListEditor, [this](HWND in_parent) { ValueListEditor.Create(in_parent); }},
        {"rgInputMode", &rgInputMode, [this](HWND in_parent) { rgInputMode.Create(in_parent); }},
        {"cbLVDT", &cbLVDT, [this](HWND in_parent) { cbLVDT.Create(in_parent); }},
    });
    struct TRow {
        const char* name;
        TWin32Label* label;
        const char* spin;
        TWin32SpinEdit* spinEdit;
        const char* range;
        TWin32Label* rangeLabel;
    };
    const TRow rows[] = {
        {"lbIMax", &lbIMax, "seIMax", &seIMax, "lbIMax_MinMax", &lbIMax_MinMax},
        {"lbOffset", &lbOffset, "seOffset", &seOffset, "lbOffset_MinMax", &lbOffset_MinMax},
        {"lbGain", &lbGain, "seGain", &seGain, "lbGain_MinMax", &lbGain_MinMax},
        {"lbDitherAmp", &lbDitherAmp, "seDitherAmp", &seDitherAmp, "lbDitherAmp_MinMax", &lbDitherAmp_MinMax},
        {"lbDitherFreq", &lbDitherFreq, "seDitherFreq", &seDitherFreq, "lbDitherFreq_MinMax", &lbDitherFreq_MinMax},
        {"lbLVDTOffset", &lbLVDTOffset, "seLVDTOffset", &seLVDTOffset, "lbLVDTOffset_MinMax", &lbLVDTOffset_MinMax},
        {"lbP", &lbP, "seP", &seP, "lbP_MinMax", &lbP_MinMax},
        {"lbI", &lbI, "seI", &seI, "lbI_MinMax", &lbI_MinMax},
        {"lbD", &lbD, "seD", &seD, "lbD_MinMax", &lbD_MinMax},
    };
    // Each value row gives three entries: its right-aligned caption, its field and its
    // left-aligned range label.
    for (const TRow& row : rows) {
        TWin32Label* label = row.label;
        TWin32SpinEdit* spinEdit = row.spinEdit;
        TWin32Label* range = row.rangeLabel;
        placed.push_back({row.name, label, [label](HWND in_parent) { label->Create(in_parent, TWin32Label::alRight); }});
        placed.push_back({row.spin, spinEdit, [spinEdit](HWND in_parent) { spinEdit->Create(in_parent); }});
        placed.push_back({row.range, range, [range](HWND in_parent) { range->Create(in_parent, TWin32Label::alLeft); }});
    }
    return placed;
}

TWin32Control* TWin32MainWindow::ControlNamed(const std::string& in_name)
{
    for (const TPlacedControl& placed : m_placed)
        if (in_name == placed.name) return placed.control;
    return nullptr;
}

void TWin32MainWindow::CreateControls()
{
    // m_placed must be filled first, because PlaceControls and the creation loop below both read
    // it.
    m_placed = PlacedControls();
    // Each control is created where it belongs in the window of the design's size.
    PlaceControls(ScaledPixels(DesignClientWidth, m_scale), ScaledPixels(DesignClientHeight, m_scale));
    // Parents before their children; within one parent, the Tab stops in the design's Tab
    // order first (Win32 walks them in creation order), then the rest in design order.
    std::vector<const TControlDesign*> order;
    for (const TControlDesign& control : MainWindowDesign()) order.push_back(&control);
    // A field's label goes right before the field: Active Accessibility names an edit by the
    // label created before it.
    const auto tabOrder = [](const TControlDesign* in_control) {
        // A label "lbX" takes the Tab order of the field "seX", so "lbGain" sorts next to
        // "seGain". Under stable_sort, ties keep design order.
        const std::string name = in_control->Name;
        if (name.rfind("lb", 0) == 0)
            if (const TControlDesign* field = ControlNamedInDesign("se" + name.substr(2))) return field->TabOrder;
        // Controls without a Tab stop have a negative order and sort after every control that has
        // one.
        return in_control->TabOrder < 0 ? INT_MAX : in_control->TabOrder;
    };
    std::stable_sort(order.begin(), order.end(), [&](const TControlDesign* in_a, const TControlDesign* in_b) {
        // Top-level controls, those with an empty Parent, come first, so a child's parent window
        // already exists when the child is created.
        const bool aTop = in_a->Parent[0] == '\0', bTop = in_b->Parent[0] == '\0';
        if (aTop != bTop) return aTop;
        return tabOrder(in_a) < tabOrder(in_b);
    });
    for (const TControlDesign* design : order) {
        const auto found = std::find_if(m_placed.begin(), m_placed.end(),
                                        [&](const TPlacedControl& in_placed) { return design->Name == std::string(in_placed.name); });
        // A design entry with no placed control here is skipped.
        if (found == m_placed.end()) continue;
        // A child's Parent must name a placed control, whose handle exists because top-level
        // controls were created earlier in the order.
        const HWND parent = design->Parent[0] == '\0' ? m_window : ControlNamed(design->Parent)->Handle();
        found->create(parent);
    }
    // The status bar is not in the design, so it is created after the designed controls.
    sbStatusBar.Create(m_window);
    // Fonts are set only now, when every control has a handle.
    ApplyFonts();
    // The window's first activation gives it the focus.
    m_lastFocus = ControlNamed(DesignStartFocus)->Handle();
    for (const TCommandDesign& command : MainWindowCommands()) {
        // Each handler captures its own command, so every button and link click passes through
        // Clicked.
        const auto clicked = [this, id = command.Id] { Clicked(id); };
        if (command.Place == TCommandPlace::Button)
            Button(command.Id).OnClick = clicked;
        else if (command.Place == TCommandPlace::Link)
            dynamic_cast<TWin32LinkLabel&>(*ControlNamed(command.Name)).OnClick = clicked;
    }
    // The link shows the address it opens.
    lbLinkHomepage.SetText(SETTINGSTOOL_HOMEPAGE);
}

void TWin32MainWindow::Clicked(TCommand in_command)
{
    // Without an OnClick handler, the click is dropped.
    if (OnClick) OnClick(in_command);
}

void TWin32MainWindow::ApplyFonts()
{
    for (const TPlacedControl& placed : m_placed) {
        // A design font of 10 points or more picks the large font. A name marked changed takes the
        // large bold font whatever its size.
        const bool large = DesignOf(placed.name).FontPoints >= 10;
        placed.control->SetFont(m_changed.count(placed.name) ? m_largeBoldFont : large ? m_largeFont : m_font);
    }
    // Set after the loop, so the link ends with its own font whatever the loop gave it.
    lbLinkHomepage.SetFont(m_linkFont);
    sbStatusBar.SetFont(m_font);
}

void TWin32MainWindow::CreateMenus()
{
    // An empty name asks the design for the menu bar's own items and menus.
    menuMain = ::CreateMenu();
    FillMenu(menuMain, "");
}

void TWin32MainWindow::FillMenu(HMENU in_menu, const std::string& in_name)
{
    // Command items come first, then submenus, each after its optional separator. Each popup is
    // filled by recursion before it is appended, so it is complete when attached.
    for (const TCommandDesign* item : MenuItems(in_name)) {
        if (item->SeparatorBefore) ::AppendMenuW(in_menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuItem(in_menu, CommandId(item->Id));
    }
    for (const TMenuDesign* menu : Submenus(in_name)) {
        if (menu->SeparatorBefore) ::AppendMenuW(in_menu, MF_SEPARATOR, 0, nullptr);
        const HMENU popup = ::CreatePopupMenu();
        FillMenu(popup, menu->Name);
        AppendMenuItem(in_menu, MenuId(*menu), popup);
    }
}

void TWin32MainWindow::ShowCaption(const std::string& in_caption)
{
    ::SetWindowTextW(m_window, Utf16FromUtf8(in_caption).c_str());
}

UINT TWin32MainWindow::MenuItemId(const std::string& in_name)
{
    // A command not placed as a menu item has no menu id, so the result is 0.
    if (const std::optional<TCommand> command = CommandNamed(in_name))
        return CommandDesign(*command).Place == TCommandPlace::MenuItem ? CommandId(*command) : 0;
    for (const TMenuDesign& menu : MainWindowMenus())
        if (in_name == menu.Name) return MenuId(menu);
    // 0 means the name is neither a menu command nor a menu.
    return 0;
}

void TWin32MainWindow::ShowControlText(const std::string& in_control, int in_item, const std::string& in_text)
{
    // Looks in order at menu names, then at the two controls with items, then at any placed
    // control's window text.
    if (const UINT id = MenuItemId(in_control)) {
        const std::wstring text = Utf16FromUtf8(in_text);
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STRING;
        item.dwTypeData = const_cast<wchar_t*>(text.c_str());
        ::SetMenuItemInfoW(menuMain, id, FALSE, &item);
        // Only the bar's own items change the bar; the items of its menus show when opened.
        for (const TMenuDesign* menu : Submenus(""))
            if (in_control == menu->Name) ::DrawMenuBar(m_window);
        return;
    }
    if (in_control == "rgInputMode") {
        rgInputMode.SetText(in_item, in_text);
        return;
    }
    if (in_control == "ValueListEditor") {
        // Item 0 is the key column's title and item 1 the value column's. Any other item is
        // ignored.
        if (in_item < 0 || in_item > 1) return;
        m_columnTitles[static_cast<std::size_t>(in_item)] = in_text;
        // Both titles are set again, with column widths at the current scale.
        ValueListEditor.SetColumns(m_columnTitles[0], ScaledPixels(DesignKeyColumnWidth, m_scale), m_columnTitles[1],
                                   ScaledPixels(DesignValueColumnWidth, m_scale));
        return;
    }
    if (TWin32Control* control = ControlNamed(in_control))
        ::SetWindowTextW(control->Handle(), Utf16FromUtf8(in_text).c_str());
}

void TWin32MainWindow::ShowAccessibleName(const std::string& in_control, int in_item, const std::string& in_name,
                                          const std::string& in_describedBy)
{
    // The buttons are named by their texts, the fields by the labels created right before
    // them. A field's arrows and the word table, which show no window text, carry their names
    // as their window texts; the radio items and the check box, whose texts hold placing
    // blanks, answer WM_GETOBJECT with their names; a field answers it with its range label's
    // text as its description.
    const std::wstring name = Utf16FromUtf8(in_name);
    if (in_control == "ValueListEditor" && in_item < 0) ::SetWindowTextW(ValueListEditor.Handle(), name.c_str());
    if (in_control == "rgInputMode" && in_item >= 0) rgInputMode.SetAccessibleName(rgInputMode.Item(in_item), name);
    if (in_control == "cbLVDT") cbLVDT.SetAccessibleName(cbLVDT.Handle(), name);
    // A field is described by its range label, read when a screen reader asks.
    if (!in_describedBy.empty() && in_item < 0)
        if (TWin32Control *control = ControlNamed(in_control), *label = ControlNamed(in_describedBy); control && label)
            control->SetAccessibleDescription(control->Handle(), label->Handle());
    // Only item 0 names a field's arrows, through the window text of its up-down control.
    if (in_item != 0) return;
    if (auto* field = dynamic_cast<TWin32SpinEdit*>(ControlNamed(in_control))) ::SetWindowTextW(field->UpDown(), name.c_str());
}

void TWin32MainWindow::ShowChecked(const std::string& in_control, bool in_checked)
{
    const UINT id = MenuItemId(in_control);
    if (!id) return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    ::GetMenuItemInfoW(menuMain, id, FALSE, &info);
    info.fType |= MFT_RADIOCHECK;
    // Clears MFS_CHECKED and then sets it as asked, keeping other state bits such as grayed.
    info.fState = (info.fState & ~static_cast<UINT>(MFS_CHECKED)) | (in_checked ? MFS_CHECKED : 0u);
    ::SetMenuItemInfoW(menuMain, id, FALSE, &info);
}

void TWin32MainWindow::ShowEnabled(const std::string& in_control, bool in_enabled)
{
    // A menu item comes before a control of the same name.
    if (const UINT id = MenuItemId(in_control))
        ::EnableMenuItem(menuMain, id, MF_BYCOMMAND | (in_enabled ? MF_ENABLED : MF_GRAYED));
    else if (TWin32Control* control = ControlNamed(in_control))
        control->SetEnabled(in_enabled);
}

void TWin32MainWindow::ShowVisible(const std::string& in_control, bool in_visible)
{
    if (TWin32Control* control = ControlNamed(in_control)) control->SetVisible(in_visible);
}

void TWin32MainWindow::ShowChanged(const std::string& in_control, bool in_changed)
{
    // Shown bold; only a change of the mark reaches the control.
    if (in_changed ? !m_changed.insert(in_control).second : m_changed.erase(in_control) == 0) return;
    // The mark is kept in m_changed, so ApplyFonts keeps the control bold after a dpi change.
    if (TWin32Control* control = ControlNamed(in_control)) control->SetFont(in_changed ? m_largeBoldFont : m_largeFont);
}

TSheetPrinting TWin32MainWindow::PrintSheet(const TSheetContent& in_content)
{
    return PrintCommissioningSheet(m_window, in_content);
}

void TWin32MainWindow::SaveSheet(const std::string& /*in_fileName*/, const TSheetContent& /*in_content*/)
{
    throw std::logic_error("the Windows window prints sheets, it writes no PDF file itself");
}

void TWin32MainWindow::ShowBusy(bool in_busy)
{
    // m_busy makes WM_SETCURSOR keep the wait cursor, which the next mouse move would otherwise
    // replace with the class cursor.
    m_busy = in_busy;
    ::SetCursor(::LoadCursorW(nullptr, in_busy ? IDC_WAIT : IDC_ARROW));
    // The status line as it stands, before the command blocks.
    if (in_busy) ::UpdateWindow(sbStatusBar.Handle());
}

void TWin32MainWindow::MakeFonts()
{
    // Also runs on dpi changes, so the fonts made earlier are freed first.
    for (HFONT font : {m_font, m_largeFont, m_largeBoldFont, m_linkFont})
        if (font) ::DeleteObject(font);
    m_font = MakeWindowFont(DesignFontPoints, m_dotsPerInch, false);
    // All three large fonts take the point size of the link's design.
    m_largeFont = MakeWindowFont(DesignOf(LinkName()).FontPoints, m_dotsPerInch, false);
    m_largeBoldFont = MakeWindowFont(DesignOf(LinkName()).FontPoints, m_dotsPerInch, false, true);
    m_linkFont = MakeWindowFont(DesignOf(LinkName()).FontPoints, m_dotsPerInch, true);
}

SIZE TWin32MainWindow::DesignClientSize() const
{
    // The status bar's height goes below the scaled design area. At scale 1.5, a 600 x 400 design
    // gives 900 wide and 600 plus the bar high.
    return {ScaledPixels(DesignClientWidth, m_scale), ScaledPixels(DesignClientHeight, m_scale) + sbStatusBar.Height()};
}

void TWin32MainWindow::Layout()
{
    RECT client;
    ::GetClientRect(m_window, &client);
    // The status bar is laid out first, so its height is current when subtracted below.
    sbStatusBar.Resized();
    // Kept at 0 or more, so a window smaller than the status bar gives no negative height.
    PlaceControls(client.right, std::max(0L, client.bottom - sbStatusBar.Height()));
}

void TWin32MainWindow::PlaceControls(int in_width, int in_height)
{
    // A repeated WM_SIZE with the same size and scale moves nothing.
    if (in_width == m_placedFor.cx && in_height == m_placedFor.cy && m_scale == m_placedForScale) return;
    m_placedFor = {in_width, in_height};
    m_placedForScale = m_scale;
    for (const TPlacedControl& placed : m_placed) {
        const TControlDesign& design = DesignOf(placed.name);
        // Controls anchored right or bottom follow the window's edges through AnchoredRect. The
        // rest keep their scaled design rectangle.
        const bool anchoredFar = (design.Anchors & (akRight | akBottom)) != 0;
        if (anchoredFar)
            placed.control->Place(ToRect(AnchoredRect(design, in_width, in_height, DesignClientWidth, DesignClientHeight, m_scale)));
        else
            placed.control->Place({ScaledPixels(design.Rect.Left, m_scale), ScaledPixels(design.Rect.Top, m_scale),
                                   ScaledPixels(design.Rect.Left + design.Rect.Width, m_scale),
                                   ScaledPixels(design.Rect.Top + design.Rect.Height, m_scale)});
    }
}

bool TWin32MainWindow::IsDialogMessage(MSG& ref_message) const
{
    // Gives the window dialog keyboard handling: Tab, arrows and mnemonics. WS_EX_CONTROLPARENT
    // lets it walk into child containers.
    return ::IsDialogMessageW(m_window, &ref_message) != FALSE;
}

LRESULT CALLBACK TWin32MainWindow::WindowProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    // WM_NCCREATE carries the creation parameter. m_window is set here, so messages handled while
    // CreateWindowExW runs can already use it.
    if (in_message == WM_NCCREATE) {
        auto* self = static_cast<TWin32MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(in_l)->lpCreateParams);
        self->m_window = in_window;
        ::SetWindowLongPtrW(in_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TWin32MainWindow*>(::GetWindowLongPtrW(in_window, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE find no object and go to the default procedure.
    if (!self) return ::DefWindowProcW(in_window, in_message, in_w, in_l);
    return self->Message(in_window, in_message, in_w, in_l);
}

LRESULT TWin32MainWindow::Message(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    LRESULT result = 0;
    // MessageFilter can take any message first, by returning true and setting result.
    if (MessageFilter && MessageFilter(in_window, in_message, in_w, in_l, result)) return result;
    // A message that Reflect claims ends here, with the result it set.
    if (TWin32Control::Reflect(in_message, in_w, in_l, result)) return result;
    switch (in_message) {
    case WM_COMMAND:
        // A menu's command; IDOK and IDCANCEL (Enter and Escape) mean nothing here.
        if (in_l == 0 && HIWORD(in_w) == 0)
            if (const TCommandDesign* command = MenuCommand(LOWORD(in_w))) Clicked(command->Id);
        // Every WM_COMMAND ends here, handled or not.
        return 0;
    case WM_SIZE:
        // WM_SIZE also arrives while CreateWindowExW runs, before any control exists. An empty
        // m_placed skips it.
        if (!m_placed.empty()) Layout();
        return 0;
    case WM_SHOWWINDOW:
        if (in_w) ValueListEditor.ParentShowing();
        break;
    case WM_DPICHANGED: {
        // HIWORD holds the new dpi. The suggested rectangle in in_l is applied only after the
        // fonts and columns are rescaled.
        m_dotsPerInch = HIWORD(in_w);
        m_scale = DesignScale(m_dotsPerInch);
        MakeFonts();
        ApplyFonts();
        ValueListEditor.SetColumns(m_columnTitles[0], ScaledPixels(DesignKeyColumnWidth, m_scale), m_columnTitles[1],
                                   ScaledPixels(DesignValueColumnWidth, m_scale));
        const RECT* suggested = reinterpret_cast<const RECT*>(in_l);
        ::SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        // Lays out again, since SetWindowPos can leave the size unchanged. PlaceControls also
        // compares the scale.
        Layout();
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        // A new colour scheme (high contrast): the common controls take it only when told, the
        // word table's mark is drawn in the text colour, everything else asks GetSysColor as
        // it paints.
        ::EnumChildWindows(
            m_window,
            [](HWND in_child, LPARAM) {
                ::SendMessageW(in_child, WM_SYSCOLORCHANGE, 0, 0);
                // TRUE keeps the enumeration going through every descendant window.
                return TRUE;
            },
            0);
        ValueListEditor.SystemColoursChanged();
        ::RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    case WM_SETCURSOR:
        if (m_busy) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            // TRUE stops DefWindowProc from putting the class cursor back.
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        // Another window took the keyboard: the control with the focus gets it back later.
        if (LOWORD(in_w) == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            // Only a focus inside this window is kept.
            if (focus && ::IsChild(m_window, focus)) m_lastFocus = focus;
            return 0;
        }
        // IsWindow skips a control destroyed since its focus was kept.
        if (m_lastFocus && ::IsWindow(m_lastFocus)) {
            ::SetFocus(m_lastFocus);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Returning 0 without DefWindowProc keeps the window open.
        if (OnCloseQuery && !OnCloseQuery()) return 0;
        break;
    case WM_DESTROY:
        // Cleared so the destructor does not destroy the window again.
        m_window = nullptr;
        if (OnDestroyed) OnDestroyed();
        return 0;
    default: break;
    }
    return ::DefWindowProcW(in_window, in_message, in_w, in_l);
}
