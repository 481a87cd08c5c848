// Drives the window program as a clerk would, through its own window handles: starts it,
// clicks its buttons, answers the file dialog and the message boxes, reads their texts
// back and checks the exit status.
//
//   drive_window PROGRAM SCENARIO [FILE]
//
// Scenarios: leave, close_box, cancel, wrong_extension FILE, no_template FILE, full_run FILE.
// FILE is the file typed into the dialog. Exit 0 when every check held, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Raised by check alone and read at the very end of wmain. A failed check does not stop the
// scenario, so one run can report several failures.
int failures = 0;

// UTF-8 copy of a wide text, for printing.
std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    // The length -1 makes both calls count the closing zero, which pop_back then removes: "é" asks
    // for 3 bytes and leaves 2.
    std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.pop_back();
    return out;
}

void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok  " : "FOUT", what.c_str());
    // Flushed line by line, so that the results so far are visible even if the next step blocks on
    // a window.
    std::fflush(stdout);
    if (!ok) ++failures;
}

// The text that was found is printed only when it differs from the wanted one.
void check_text(const std::wstring& got, const std::wstring& want, const std::string& what) {
    check(got == want, what + " is \"" + narrow(want) + "\"" + (got == want ? "" : ", not \"" + narrow(got) + "\""));
}

std::wstring text_of(HWND window) {
    // One place extra for the closing zero, then cut back to the number of characters really
    // copied. The announced length may be larger than the text, and leftover zeros would break the
    // exact comparisons.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring class_of(HWND window) {
    // Filled with zeros, so a failed call gives an empty name and the comparison fails.
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// Filled by CreateProcessW in wmain. The process id picks out the program's windows, the handle
// serves to wait for its end or to stop it.
struct Program {
    PROCESS_INFORMATION process{};
    DWORD id() const { return process.dwProcessId; }
};

// A visible top-level window of the program with this title, waiting up to 20 seconds.
HWND wait_for_window(const Program& program, const std::wstring& title) {
    // Carried through the LPARAM of EnumWindows, because a lambda used as a Windows callback
    // cannot capture anything.
    struct Search {
        DWORD process;
        const std::wstring* title;
        HWND found;
    };
    // 200 tries with 100 ms in between make the 20 seconds.
    for (int tries = 0; tries < 200; ++tries) {
        Search search{program.id(), &title, nullptr};
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                // The owner is compared first, so no text is asked of other programs' windows.
                // TRUE goes on to the next window, FALSE ends the enumeration at the first match.
                if (owner != s->process || !IsWindowVisible(window) || text_of(window) != *s->title) return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        // The result of EnumWindows itself is of no use here: it is also FALSE when the callback
        // stopped because it found the window.
        if (search.found) return search.found;
        Sleep(100);
    }
    // The failure is counted here, so callers that get null can simply return.
    check(false, "venster \"" + narrow(title) + "\" verschijnt");
    return nullptr;
}

// Looks at direct children and takes the first match. rfind with position 0 compares the start of
// the text only, so a button can be found by the fixed part of its caption.
HWND child_with_text(HWND parent, const std::wstring& prefix) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (text_of(child).rfind(prefix, 0) == 0) return child;
    return nullptr;
}

// Whether `holds` comes true within 10 seconds.
bool eventually(const std::function<bool()>& holds) {
    // The pause sits in the step of the loop, so the first test comes at once and a condition that
    // already holds costs no time.
    for (int tries = 0; tries < 100; ++tries, Sleep(100))
        if (holds()) return true;
    return false;
}

// Clicks a button without waiting for what the click opens.
void click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

// Waits for the program to end; its exit status, or -1 when it did not end in 20 seconds.
int exit_status(const Program& program) {
    if (WaitForSingleObject(program.process.hProcess, 20000) != WAIT_OBJECT_0) {
        // A program that hangs is ended here, so it does not outlive the test. The -1 differs from
        // both statuses a scenario can want, 0 and 1.
        TerminateProcess(program.process.hProcess, 99);
        return -1;
    }
    DWORD status = 0;
    GetExitCodeProcess(program.process.hProcess, &status);
    return static_cast<int>(status);
}

// The message box with this title: its text, its owner hidden, the start window (if any)
// disabled beneath it; then OK.
void answer_box(const Program& program, HWND start, const std::wstring& title, const std::wstring& text) {
    HWND box = wait_for_window(program, title);
    if (!box) return;
    // #32770 is the window class Windows gives its standard dialogs, message boxes included.
    check_text(class_of(box), L"#32770", "klasse van de box \"" + narrow(title) + "\"");
    wchar_t shown[4096] = {};
    GetDlgItemTextW(box, 0xFFFF, shown, 4096);  // the text of a message box
    check_text(shown, text, "tekst van de box \"" + narrow(title) + "\"");
    HWND owner = GetWindow(box, GW_OWNER);
    check(owner && !IsWindowVisible(owner), "de box hangt aan een verborgen venster");
    // After the start window has closed the caller passes null, and there is nothing to test.
    if (start && IsWindow(start)) check(!IsWindowEnabled(start), "het startvenster neemt geen klik tijdens de box");
    check(GetDlgItem(box, IDOK) && !GetDlgItem(box, IDCANCEL), "de box heeft enkel OK");
    // The same message the OK button would send, posted so that the driver does not wait for what
    // the program does after the box closes.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// The file dialog: title, owner, the two filters; then `answer` typed in and OK, or cancel
// when `answer` is empty.
void answer_dialog(const Program& program, HWND start, const std::wstring& answer) {
    HWND dialog = wait_for_window(program, L"Kies bestand");
    if (!dialog) return;
    check(GetWindow(dialog, GW_OWNER) == start, "de dialoog hangt aan het startvenster");
    // A modal dialog disables its owner. Were the start window still enabled, a second click could
    // open a second dialog.
    check(!IsWindowEnabled(start), "het startvenster neemt geen klik tijdens de dialoog");
    HWND types = GetDlgItem(dialog, 0x470);  // the file-type box
    std::vector<std::wstring> filters;
    // Without a type box the count is 0, the list stays empty and the filter check below fails.
    const LRESULT count = types ? SendMessageW(types, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t item[256] = {};
        // The text is fetched only if it fits in item with its closing zero. A longer one leaves
        // the item empty, which also fails the comparison.
        if (SendMessageW(types, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 256)
            SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        filters.emplace_back(item);
    }
    check(filters == std::vector<std::wstring>{L"xlsx bestanden", L"alle bestanden"},
          "filters \"xlsx bestanden\" en \"alle bestanden\", in die volgorde");
    // Index 0 is the xlsx filter, given the order checked just above.
    check(types && SendMessageW(types, CB_GETCURSEL, 0, 0) == 0, "het eerste filter staat aan");
    if (answer.empty()) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    HWND name = GetDlgItem(dialog, 0x47C);  // the file-name box
    // Dialogs differ in which control holds the file name, so the second id is tried when the
    // first is absent.
    if (!name) name = GetDlgItem(dialog, 0x480);
    check(name != nullptr, "de dialoog heeft een vak voor de bestandsnaam");
    // Sent, not posted: the call returns after the box has taken the text, so the OK posted next
    // finds the name in place.
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// The start window as the clerk sees it.
void check_start_window(HWND start) {
    const LONG_PTR style = GetWindowLongPtrW(start, GWL_STYLE);
    const LONG_PTR ex_style = GetWindowLongPtrW(start, GWL_EXSTYLE);
    check(ex_style & WS_EX_TOOLWINDOW, "gereedschapsvenster");
    check(!(style & WS_THICKFRAME) && !(style & WS_MAXIMIZEBOX), "niet van grootte te veranderen");
    HDC screen = GetDC(nullptr);
    // The wanted sizes are given for 96 dpi and scaled to the screen: at 144 dpi the width of 660
    // becomes 990.
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT client{};
    GetClientRect(start, &client);
    check(client.right == MulDiv(660, dpi, 96), "tekengebied 660 pixels breed");
    HWND open = child_with_text(start, L"Open Excel bestand");
    HWND leave = child_with_text(start, L"Verlaten");
    // The prefix stops before the version number, so the check does not depend on the version.
    HWND notice = child_with_text(start, L"\u00A9 Korvalin - versie ");
    check(open && leave && notice, "de drie knoppen");
    // The positions below need the three handles, and the missing button has already been counted.
    if (!open || !leave || !notice) return;
    RECT o{}, l{}, n{};
    GetWindowRect(open, &o);
    GetWindowRect(leave, &l);
    GetWindowRect(notice, &n);
    // GetWindowRect gives screen coordinates. Mapping the two corner points of each rectangle
    // makes them relative to the start window, so they can be compared with client.
    MapWindowPoints(nullptr, start, reinterpret_cast<POINT*>(&o), 2);
    MapWindowPoints(nullptr, start, reinterpret_cast<POINT*>(&l), 2);
    MapWindowPoints(nullptr, start, reinterpret_cast<POINT*>(&n), 2);
    check(o.left == 0 && l.left == o.right && n.right == client.right, "knoppen links, ernaast, en rechts");
    check(o.top == MulDiv(350, dpi, 96) && o.bottom == client.bottom, "knoppen onder het tekengebied");
    check(o.right - o.left > l.right - l.left, "Open Excel bestand breder dan Verlaten");
    click(notice);
    // The click is only posted. The pause gives the program time to act on it before its window is
    // examined.
    Sleep(300);
    check(IsWindowVisible(start) && IsWindowEnabled(start), "de rechtse knop doet niets");
}

// The program's own icon and logo, read from its resources: the icon in its four sizes at
// 32 bits per pixel, the logo at 258 x 106. (Another process's window icon cannot be read
// back under Wine.)
void check_resources(const wchar_t* program) {
    // Loaded as data: the resources can be read without running code of the program.
    HMODULE module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    check(module != nullptr, "de bronnen van het programma zijn leesbaar");
    if (!module) return;
    for (int side : {64, 32, 24, 16}) {
        auto* icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
        ICONINFO info{};
        BITMAP colour{};
        // The chain stops at the first failing step, so info is not read unless GetIconInfo filled
        // it.
        const bool read = icon && GetIconInfo(icon, &info) && GetObjectW(info.hbmColor, sizeof colour, &colour);
        check(read && colour.bmWidth == side && colour.bmHeight == side && colour.bmBitsPixel == 32,
              "venstericoon van " + std::to_string(side) + " pixels, 32 bits per pixel");
        // GetIconInfo hands out copies of both bitmaps, which the caller must delete apart from
        // the icon itself.
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (icon) DestroyIcon(icon);
    }
    // Width and height 0 without a default-size flag mean the bitmap's own size, so the check sees
    // the real 258 x 106.
    auto* logo = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(2), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP bitmap{};
    check(logo && GetObjectW(logo, sizeof bitmap, &bitmap) && bitmap.bmWidth == 258 && bitmap.bmHeight == 106,
          "logo van 258 x 106 pixels");
    if (logo) DeleteObject(logo);
    FreeLibrary(module);
}

// The program's messages write paths with forward slashes, whereas GetFullPathNameW gives
// backslashes: C:\a\b.xlsx must be compared as C:/a/b.xlsx.
std::wstring with_slashes(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'\\') c = L'/';
    return path;
}

// Cuts at the last dot: C:\a\b.xlsx gives C:\a\b, from which the names of both output files are
// built.
std::wstring without_extension(const std::wstring& path) { return path.substr(0, path.rfind(L'.')); }

bool is_file(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Status 2 tells a run that could not be carried out apart from one with failed checks, which
    // gives 1.
    if (argc < 3) {
        std::fprintf(stderr, "gebruik: drive_window PROGRAMMA SCENARIO [BESTAND]\n");
        return 2;
    }
    const std::wstring scenario = argv[2];
    std::wstring file;
    if (argc > 3) {
        wchar_t full[32768] = {};
        // Made absolute because the program is started in another folder than the driver, and
        // because its messages are compared with the full path.
        GetFullPathNameW(argv[3], 32768, full, nullptr);
        file = full;
    }
    // The program starts in the folder of the chosen file, as from a shortcut there.
    std::wstring folder = file.empty() ? std::wstring() : file.substr(0, file.find_last_of(L"\\/"));

    Program program;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The quotes keep a path with blanks together as one argument. The string is not const because
    // CreateProcessW may write in the command line it is given.
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &program.process)) {
        std::fprintf(stderr, "drive_window: kan %s niet starten\n", narrow(argv[1]).c_str());
        return 2;
    }
    HWND start = wait_for_window(program, L"Korvalin Excel -> XML");
    if (!start) {
        TerminateProcess(program.process.hProcess, 99);
        return 1;
    }
    HWND open = child_with_text(start, L"Open Excel bestand");
    HWND leave = child_with_text(start, L"Verlaten");
    // Stays 0 except in full_run, where the program is expected to end with 1.
    int want_status = 0;

    if (scenario == L"leave") {
        check_resources(argv[1]);
        check_start_window(start);
        click(leave);
    } else if (scenario == L"close_box") {
        // What Windows itself sends when the close box in the title bar is clicked.
        PostMessageW(start, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (scenario == L"cancel" || scenario == L"wrong_extension") {
        const bool cancel = scenario == L"cancel";
        click(open);
        answer_dialog(program, start, cancel ? L"" : file);
        if (cancel)
            answer_box(program, start, L"Lege bestandsnaam", L"Geen excel bestand gekozen");
        else
            answer_box(program, start, L"Verkeerd bestand", L"Geen .xlsx of .xls bestand gekozen");
        // The box is answered with a posted message, so the window may be enabled a moment later.
        // Hence the polling.
        check(eventually([&] { return IsWindowVisible(start) && IsWindowEnabled(start); }),
              "het startvenster blijft open voor een nieuwe keuze");
        click(leave);
    } else if (scenario == L"no_template") {
        click(open);
        answer_dialog(program, start, file);
        // No click on the leave button follows: after this box the program has to end by itself,
        // which exit_status waits for.
        answer_box(program, start, L"Programma stopt wegens verschillende bestandslokatie",
                   L"Het bestand 28110_GEN_PRINT.xlsx moet in dezelfde folder staan als het " + with_slashes(file) +
                       L" bestand");
    } else if (scenario == L"full_run") {
        click(open);
        answer_dialog(program, start, file);
        HWND box = wait_for_window(program, L"Validatie");
        // The validation box appears after the start window is gone, so finding the box first
        // makes this a fair moment to look.
        check(!IsWindow(start), "het startvenster is dicht voor de run begint");
        if (box) PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        const std::wstring base = with_slashes(without_extension(file));
        // Null for the start window, as it no longer exists in this phase.
        answer_box(program, nullptr, L"Fische281.10 en GEN_PRINT bestand \n aangemaakt \n",
                   base + L".xml\n\n" + base + L"_GEN_PRINT.xlsx");
        want_status = 1;
    } else {
        std::fprintf(stderr, "drive_window: onbekend scenario\n");
        TerminateProcess(program.process.hProcess, 99);
        return 2;
    }

    const int status = exit_status(program);
    check(status == want_status, "afloopstatus " + std::to_string(want_status) + " (kreeg " + std::to_string(status) + ")");
    // Looked for after the program has ended, so the writing of both files is over.
    if (scenario == L"full_run") {
        const std::wstring base = without_extension(file);
        check(is_file(base + L".xml") && is_file(base + L"_GEN_PRINT.xlsx"), "XML en GEN_PRINT bestand bestaan");
    }
    return failures == 0 ? 0 : 1;
}
