// The desktop on Windows in plain Win32: the start window drawn with GDI, owner-drawn
// buttons for their coloured captions, the common open-file dialog, and MessageBoxW over a
// hidden owner window.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "files/files.h"
#include "files/platform.h"
#include "ui/start_texts.h"
#include "ui/win32/resources.h"
#include "ui/window.h"

namespace ui {
namespace {

constexpr wchar_t start_class[] = L"Fiche28110Start";
constexpr wchar_t owner_class[] = L"Fiche28110Owner";
constexpr int open_id = 101;
constexpr int leave_id = 102;
constexpr int notice_id = 103;

COLORREF colour(start::Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

// Owning handles: a font or bitmap is deleted, an icon destroyed, when its owner goes.
struct DeleteGdiObject {
    void operator()(void* object) const noexcept { DeleteObject(object); }
};
struct DestroyIconHandle {
    void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};
struct DeleteDeviceContext {
    void operator()(HDC dc) const noexcept { DeleteDC(dc); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteGdiObject>;
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, DeleteGdiObject>;
using Icon = std::unique_ptr<std::remove_pointer_t<HICON>, DestroyIconHandle>;
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DeleteDeviceContext>;

// The screen's device context, released when it goes.
struct ScreenDc {
    HDC dc = GetDC(nullptr);
    ScreenDc() = default;
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
};

// The system's dots per inch: the window is laid out in pixels at 96 and scaled by this.
int system_dpi() {
    const ScreenDc screen;
    const int dpi = GetDeviceCaps(screen.dc, LOGPIXELSY);
    return dpi > 0 ? dpi : 96;
}

// The open-file dialog of the choice, modal over `parent`: one existing file, "/" between
// folders in the answer, empty when cancelled.
std::filesystem::path choose_input_file(HWND parent) {
    std::wstring filters;
    for (const start::FileFilter& filter : start::dialog_filters) {
        filters += files::wide_text(filter.name) + L'\0';
        filters += files::wide_text(filter.pattern) + L'\0';
    }
    const std::wstring title = files::wide_text(start::dialog_title);
    const std::wstring folder = files::current_drive_root().native();
    std::vector<wchar_t> file(32768, L'\0');  // room for a long path

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = parent;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = title.c_str();
    // The working folder stays put: the run makes the input folder the working folder itself.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return {};
    return files::generic_path(std::filesystem::path(file.data()));
}

// What the start window needs while it is shown.
struct StartWindow {
    const VetChoice* vet = nullptr;
    WindowOutcome outcome = WindowOutcome::open;
    int dpi = 96;
    Font text_font;
    Font button_font;
    Bitmap logo;
    HWND window = nullptr;

    int px(int pixels_at_96) const { return MulDiv(pixels_at_96, dpi, 96); }
};

void end(StartWindow& start, WindowOutcome outcome) {
    start.outcome = outcome;
    DestroyWindow(start.window);  // WM_DESTROY ends the event loop
}

void verlaat(StartWindow& start) { end(start, WindowOutcome::left); }

void callback(StartWindow& start) {
    const std::filesystem::path chosen = choose_input_file(start.window);
    // The boxes of the vetting are modal over the hidden owner; the start window takes no
    // clicks meanwhile, as under the file dialog.
    EnableWindow(start.window, FALSE);
    const Choice choice = (*start.vet)(chosen);
    EnableWindow(start.window, TRUE);
    switch (choice) {
        case Choice::accepted: end(start, WindowOutcome::accepted); break;
        case Choice::refused: SetForegroundWindow(start.window); break;  // the user may choose again
        case Choice::leave: verlaat(start); break;
    }
}

void paint_area(const StartWindow& start, HDC dc) {
    const RECT area{0, 0, start.px(start::area_width), start.px(start::area_height)};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ old_font = SelectObject(dc, start.text_font.get());
    SetTextColor(dc, colour(start::darkblue));
    SetBkMode(dc, TRANSPARENT);
    for (const start::TextItem& item : start::text_items()) {
        const std::wstring text = files::wide_text(item.text);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        TextOutW(dc, start.px(item.x) - size.cx / 2, start.px(item.y) - size.cy / 2, text.c_str(),
                 static_cast<int>(text.size()));
    }
    SelectObject(dc, old_font);

    // Drawn last, so it lies above any text it would overlap.
    BITMAP bitmap{};
    if (!start.logo || !GetObjectW(start.logo.get(), sizeof bitmap, &bitmap)) return;
    const MemoryDc memory(CreateCompatibleDC(dc));
    const HGDIOBJ old_bitmap = SelectObject(memory.get(), start.logo.get());
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, start.px(start::logo_x), start.px(start::logo_y), start.px(bitmap.bmWidth),
               start.px(bitmap.bmHeight), memory.get(), 0, 0, bitmap.bmWidth, bitmap.bmHeight, SRCCOPY);
    SelectObject(memory.get(), old_bitmap);
}

void draw_button(const StartWindow& start, const DRAWITEMSTRUCT& item) {
    RECT box = item.rcItem;
    const bool pushed = item.itemState & ODS_SELECTED;
    DrawFrameControl(item.hDC, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    COLORREF text_colour = GetSysColor(COLOR_BTNTEXT);
    if (item.CtlID == open_id) text_colour = colour(start::open_button.colour);
    if (item.CtlID == leave_id) text_colour = colour(start::leave_button.colour);

    wchar_t caption[256] = {};
    GetWindowTextW(item.hwndItem, caption, 256);
    const HGDIOBJ old_font = SelectObject(item.hDC, start.button_font.get());
    SetTextColor(item.hDC, text_colour);
    SetBkMode(item.hDC, TRANSPARENT);
    if (pushed) OffsetRect(&box, 1, 1);
    DrawTextW(item.hDC, caption, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(item.hDC, old_font);
    if (item.itemState & ODS_FOCUS) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -start.px(4), -start.px(4));
        DrawFocusRect(item.hDC, &focus);
    }
}

LRESULT CALLBACK start_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* start = static_cast<StartWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        start->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(start));
    }
    auto* start = reinterpret_cast<StartWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!start) return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            paint_area(*start, dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DRAWITEM:
            draw_button(*start, *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
            return TRUE;
        case WM_COMMAND:
            if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == open_id) callback(*start);
            if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == leave_id) verlaat(*start);
            return 0;  // the notice button does nothing
        case WM_CLOSE:  // the close box
            verlaat(*start);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

Icon window_icon(int metric_x, int metric_y) {
    return Icon(static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(FICHE_ICON), IMAGE_ICON,
                                              GetSystemMetrics(metric_x), GetSystemMetrics(metric_y),
                                              LR_DEFAULTCOLOR)));
}

// The window icon in the two sizes the frame and the task bar show.
struct Icons {
    Icon big = window_icon(SM_CXICON, SM_CYICON);
    Icon small = window_icon(SM_CXSMICON, SM_CYSMICON);
};

void register_classes(const Icons& icons) {
    WNDCLASSEXW start{};
    start.cbSize = sizeof start;
    start.lpfnWndProc = start_procedure;
    start.hInstance = instance();
    start.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    start.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    start.lpszClassName = start_class;
    start.hIcon = icons.big.get();
    start.hIconSm = icons.small.get();
    RegisterClassExW(&start);

    WNDCLASSEXW owner{};
    owner.cbSize = sizeof owner;
    owner.lpfnWndProc = DefWindowProcW;
    owner.hInstance = instance();
    owner.lpszClassName = owner_class;
    RegisterClassExW(&owner);
}

// Width of a button: `chars` zeros of its font, and never less than its caption, plus a frame.
int button_width(HDC dc, const StartWindow& start, std::string_view caption, int chars) {
    const HGDIOBJ old_font = SelectObject(dc, start.button_font.get());
    SIZE zero{}, text{};
    GetTextExtentPoint32W(dc, L"0", 1, &zero);
    const std::wstring wide_caption = files::wide_text(caption);
    GetTextExtentPoint32W(dc, wide_caption.c_str(), static_cast<int>(wide_caption.size()), &text);
    SelectObject(dc, old_font);
    return std::max(zero.cx * chars, text.cx) + start.px(16);
}

// The texts' font (what Windows gives for "Times"), the buttons' font (the system's message
// font) and the logo, for the start window at its dpi.
void make_fonts_and_logo(StartWindow& start) {
    start.text_font.reset(CreateFontW(-MulDiv(start::text_points, start.dpi, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE,
                                      FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                      CLEARTYPE_QUALITY, VARIABLE_PITCH | FF_ROMAN, L"Times New Roman"));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    start.button_font.reset(CreateFontIndirectW(&metrics.lfMessageFont));
    start.logo.reset(static_cast<HBITMAP>(
        LoadImageW(instance(), MAKEINTRESOURCEW(FICHE_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

// One button of the strip below the drawing area.
struct Placed {
    int id;
    std::string caption;
    int x;
    int width;
};

// The strip of buttons below the drawing area: open at the left edge, leave next to it,
// the notice at the right edge; and their height, from the buttons' font.
struct Strip {
    std::vector<Placed> buttons;
    int y = 0;
    int height = 0;
};

Strip lay_out_buttons(const StartWindow& start) {
    const ScreenDc screen;
    const std::string notice = start::notice_caption();
    const int open_width = button_width(screen.dc, start, start::open_button.caption, start::open_button.chars);
    const int leave_width = button_width(screen.dc, start, start::leave_button.caption, start::leave_button.chars);
    const int notice_width = button_width(screen.dc, start, notice, 0);
    const HGDIOBJ old_font = SelectObject(screen.dc, start.button_font.get());
    TEXTMETRICW text_metrics{};
    GetTextMetricsW(screen.dc, &text_metrics);
    SelectObject(screen.dc, old_font);
    const int area_width = start.px(start::area_width);
    return Strip{{{open_id, std::string(start::open_button.caption), 0, open_width},
                  {leave_id, std::string(start::leave_button.caption), open_width, leave_width},
                  {notice_id, notice, area_width - notice_width, notice_width}},
                 start.px(start::area_height),
                 text_metrics.tmHeight + start.px(10)};
}

// The start window with its buttons, of a client size that cannot change; false when
// Windows makes no window.
bool create_window(StartWindow& start, const Strip& strip, const Icons& icons) {
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;  // no sizing border, no maximize
    const DWORD ex_style = WS_EX_TOOLWINDOW;
    RECT frame{0, 0, start.px(start::area_width), strip.y + strip.height};
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    CreateWindowExW(ex_style, start_class, files::wide_text(start::title).c_str(), style, CW_USEDEFAULT,
                    CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance(),
                    &start);
    if (!start.window) return false;
    for (const Placed& button : strip.buttons)
        CreateWindowExW(0, L"BUTTON", files::wide_text(button.caption).c_str(),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, button.x, strip.y, button.width,
                        strip.height, start.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)),
                        instance(), nullptr);
    SendMessageW(start.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big.get()));
    SendMessageW(start.window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small.get()));
    return true;
}

// Shows the window and handles its events until it is destroyed.
void run_loop(const StartWindow& start) {
    ShowWindow(start.window, SW_SHOWNORMAL);
    UpdateWindow(start.window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (start.window && IsWindow(start.window) && IsDialogMessageW(start.window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void show_message_box(HWND owner, std::string_view title, std::string_view text, UINT icon) {
    MessageBoxW(owner, files::wide_text(text).c_str(), files::wide_text(title).c_str(),
                MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace

struct Desktop::Parts {
    Icons icons;           // the start window's, for as long as its class is registered
    HWND owner = nullptr;  // never shown: it owns every message box
};

Desktop::Desktop(int&, char**) : parts_(std::make_unique<Parts>()) {
    register_classes(parts_->icons);
    parts_->owner = CreateWindowExW(0, owner_class, L"Fiche28110", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    instance(), nullptr);
}

Desktop::~Desktop() {
    if (parts_->owner) DestroyWindow(parts_->owner);
    // No class may keep the icons that go with the parts.
    UnregisterClassW(start_class, instance());
    UnregisterClassW(owner_class, instance());
}

Seams Desktop::seams() const {
    HWND owner = parts_->owner;
    Seams seams;
    seams.info_box = [owner](std::string_view title, std::string_view text) {
        show_message_box(owner, title, text, MB_ICONINFORMATION);
    };
    seams.error_box = [owner](std::string_view title, std::string_view text) {
        show_message_box(owner, title, text, MB_ICONERROR);
    };
    seams.today = [] {
        SYSTEMTIME now;
        GetLocalTime(&now);
        return Date{now.wYear, now.wMonth, now.wDay};
    };
    seams.pause = [](int seconds) {
        if (seconds > 0) Sleep(static_cast<DWORD>(seconds) * 1000);
    };
    return seams;
}

WindowOutcome Desktop::start_window(const VetChoice& vet) {
    StartWindow start;
    start.vet = &vet;
    start.dpi = system_dpi();
    make_fonts_and_logo(start);
    if (!create_window(start, lay_out_buttons(start), parts_->icons)) return WindowOutcome::left;
    run_loop(start);
    return start.outcome;
}

}  // namespace ui
