// SPDX-License-Identifier: GPL-3.0-or-later
// What the installer's test reads of a wizard under Wine, as a player sees it:
// the caption of every shown dialog window and, one a line, each shown
// control's id, class and text (a ticked check box marked so); or, given an
// id, a click on the shown button of that id. A Windows program of its own,
// since the texts of another program's controls are asked of it by message.
//
// usage: windowtexts.exe OUTPUT.txt       the texts, in UTF-8
//        windowtexts.exe OUTPUT.txt ID    the texts, then a click on button ID
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// Asked by message, which reaches a control of another process; a line's
// breaks become blanks, so that each control is one line.
std::wstring textOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, LPARAM(text.data()), SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

struct Reading {
    std::string lines;
    int clickId = 0;
    HWND clicked = nullptr;
};

BOOL CALLBACK eachControl(HWND control, LPARAM param)
{
    auto& reading = *reinterpret_cast<Reading*>(param);
    if (!IsWindowVisible(control))
        return TRUE;
    const int id = GetDlgCtrlID(control);
    const std::wstring kind = classOf(control);
    std::string line = std::to_string(id) + '\t' + utf8(kind) + '\t' + utf8(textOf(control));
    if (kind == L"Button" && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
        line += "\t[x]";
    reading.lines += line + '\n';
    if (id == reading.clickId && kind == L"Button" && IsWindowEnabled(control))
        reading.clicked = control;
    return TRUE;
}

BOOL CALLBACK eachWindow(HWND window, LPARAM param)
{
    auto& reading = *reinterpret_cast<Reading*>(param);
    if (IsWindowVisible(window) && classOf(window) == L"#32770") {
        reading.lines += "window\t" + utf8(textOf(window)) + '\n';
        EnumChildWindows(window, eachControl, param);
    }
    return TRUE;
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 2)
        return 2;
    Reading reading;
    if (count > 2)
        reading.clickId = _wtoi(args[2]);
    EnumWindows(eachWindow, LPARAM(&reading));
    FILE* out = _wfopen(args[1], L"wb");
    if (!out)
        return 1;
    std::fwrite(reading.lines.data(), 1, reading.lines.size(), out);
    std::fclose(out);
    if (reading.clickId == 0)
        return 0;
    if (!reading.clicked)
        return 3;
    PostMessageW(reading.clicked, BM_CLICK, 0, 0);
    return 0;
}
