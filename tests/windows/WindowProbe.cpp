// Reads the program's windows from outside, as a screen reader or a test robot would: every
// visible form with its controls' classes, texts, places and focus, and every message box
// with its owner, caption, icon, texts (and whether they fit), frame and buttons. Prints one
// JSON object.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    // WideCharToMultiByte rejects a length of zero. The explicit length used below also means that
    // no terminator is counted, so the sizes need no correction.
    if (text.empty()) return {};
    std::string out(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                        static_cast<int>(out.size()), nullptr, nullptr);
    return out;
}

// WM_GETTEXT reaches another process's window; GetWindowText would not read its controls.
std::wstring WideTextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
    return text;
}

std::string TextOf(HWND window) { return Utf8(WideTextOf(window)); }

// Whether a message box's text, broken between words as the box draws it, in the system's
// message font at the box's resolution, fits the control that shows it.
bool TextFits(HWND box, HWND text) {
    RECT bounds{};
    GetClientRect(text, &bounds);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                               GetDpiForWindow(box));
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    RECT needed{0, 0, bounds.right, 0};
    const std::wstring shown = WideTextOf(text);
    DrawTextW(screen, shown.c_str(), -1, &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return needed.right <= bounds.right && needed.bottom <= bounds.bottom;
}

std::string ClassOf(HWND window) {
    // Zeroed, so a call that fails leaves an empty name. Longer names are cut to 63 characters.
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return Utf8(name);
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Numbers(std::initializer_list<long> values) {
    std::string out = "[";
    // The opening bracket is one character, so a longer string already holds a number and needs a
    // comma: 8 and 11 give [8,11].
    for (long value : values) out += (out.size() > 1 ? "," : "") + std::to_string(value);
    return out + "]";
}

// Direct children only, from the top of the z-order down.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is filled in. It is asked about the thread that owns
    // the window, since GetFocus would see only the probe's own.
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// The screen's pixels in `bounds`, as blue, green, red, unused.
std::vector<unsigned char> ScreenPixels(const RECT& bounds) {
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0) return {};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format{};
    // The negative height puts the top row first. At 32 bits a pixel the rows need no padding, so
    // the pixels lie in one run of 4 * width * height bytes.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);
    // GDI may batch its drawing, so the copy has to be finished before the bits are read directly.
    GdiFlush();
    const auto* first = static_cast<const unsigned char*>(bits);
    // The bits belong to the bitmap and go with it, so they are copied out before the clean-up.
    std::vector<unsigned char> pixels(first, first + 4 * width * height);
    // A bitmap cannot be deleted while it is selected into a device context, so the previous one
    // goes back first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

bool Red(const unsigned char* pixel) { return pixel[2] > 160 && pixel[1] < 90 && pixel[0] < 90; }
// The three channels together must stay below 24: 7, 8 and 8 count as black, 8, 8 and 8 do not.
bool Black(const unsigned char* pixel) { return pixel[0] + pixel[1] + pixel[2] < 24; }

// An icon handle means nothing outside its process, so the icon is told by what the screen
// shows: the stop icon is the red one (information is blue, warning yellow).
bool MostlyRed(HWND icon) {
    RECT bounds{};
    GetWindowRect(icon, &bounds);
    const std::vector<unsigned char> pixels = ScreenPixels(bounds);
    int red = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) red += Red(&pixels[i]);
    // More than a fifth of the pixels is enough. An icon of 32 by 32 has 1024, so 205 red ones
    // pass and 204 do not. An empty capture is never red.
    return !pixels.empty() && red * 5 > static_cast<int>(pixels.size() / 4);
}

// The square at the left end of the title bar, where the window's icon is drawn: its size
// and how many of its pixels are black (an icon drawn without its transparency sits on a
// black square) or of the icon's red.
std::string CaptionIcon(const RECT& frame, const POINT& clientOrigin) {
    // The distance from the top of the frame to the client area, so the border counts as well as
    // the title bar. With the frame at 107 and the client area at 133 the square is 26 wide and
    // its area 676.
    const long side = clientOrigin.y - frame.top;
    const std::vector<unsigned char> pixels =
        ScreenPixels({frame.left, frame.top, frame.left + side, clientOrigin.y});
    int black = 0;
    int red = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        black += Black(&pixels[i]);
        red += Red(&pixels[i]);
    }
    return "{\"area\":" + std::to_string(pixels.size() / 4) +
           ",\"black\":" + std::to_string(black) + ",\"red\":" + std::to_string(red) + "}";
}

std::string Form(HWND form) {
    RECT frame{};
    GetWindowRect(form, &frame);
    RECT client{};
    GetClientRect(form, &client);
    // The client area's corner in screen coordinates. It gives the client's position, the side of
    // the caption square and the zero point for the controls.
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    const HWND focus = FocusOf(form);
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    // The frame is given as left, top, right, bottom, but the client area as x, y, width, height,
    // because GetClientRect starts at zero.
    std::string out = "{\"title\":" + Quoted(TextOf(form)) +
                      ",\"frame\":" + Numbers({frame.left, frame.top, frame.right, frame.bottom}) +
                      ",\"client\":" + Numbers({origin.x, origin.y, client.right, client.bottom}) +
                      ",\"style\":" + std::to_string(style) +
                      ",\"active\":" + (GetForegroundWindow() == form ? "true" : "false") +
                      ",\"caption_icon\":" + CaptionIcon(frame, origin) + ",\"controls\":[";
    bool first = true;
    for (HWND control : Children(form)) {
        RECT bounds{};
        // Screen coordinates, made relative to the client area below: with the origin at 200, 130
        // a control at 280, 138 is reported at 80, 8.
        GetWindowRect(control, &bounds);
        out += std::string(first ? "" : ",") + "{\"class\":" + Quoted(ClassOf(control)) +
               ",\"text\":" + Quoted(TextOf(control)) + ",\"rect\":" +
               Numbers({bounds.left - origin.x, bounds.top - origin.y, bounds.right - bounds.left,
                        bounds.bottom - bounds.top}) +
               ",\"style\":" + std::to_string(GetWindowLongPtrW(control, GWL_STYLE)) +
               // The text limit of an edit control; other controls answer 0.
               ",\"limit\":" + std::to_string(SendMessageW(control, EM_GETLIMITTEXT, 0, 0)) +
               ",\"focused\":" + (control == focus ? "true" : "false") + "}";
        first = false;
    }
    return out + "]}";
}

std::string Box(HWND box) {
    const HWND owner = GetWindow(box, GW_OWNER);
    RECT frame{};
    GetWindowRect(box, &frame);
    std::string icon = "none";
    std::string texts = "[";
    std::string buttons = "[";
    bool textsFit = true;
    for (HWND child : Children(box)) {
        const std::string kind = ClassOf(child);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
            icon = MostlyRed(child) ? "stop" : "other";
        } else if (kind == "Static") {
            texts += (texts.size() > 1 ? "," : "") + Quoted(TextOf(child));
            textsFit = textsFit && TextFits(box, child);
        } else if (kind == "Button" && IsWindowVisible(child)) {
            buttons += (buttons.size() > 1 ? "," : "") + Quoted(TextOf(child));
        }
    }
    return "{\"title\":" + Quoted(TextOf(box)) + ",\"owner\":" + Quoted(ClassOf(owner)) +
           ",\"owner_disabled\":" + (owner && !IsWindowEnabled(owner) ? "true" : "false") +
           ",\"icon\":" + Quoted(icon) + ",\"texts\":" + texts + "],\"buttons\":" + buttons +
           "],\"texts_fit\":" + (textsFit ? "true" : "false") +
           ",\"frame\":" + Numbers({frame.left, frame.top, frame.right, frame.bottom}) + "}";
}

BOOL CALLBACK Collect(HWND window, LPARAM windows) {
    // EnumWindows passes its second argument through, here the address of main's vector. Returning
    // TRUE keeps the enumeration going.
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

}  // namespace

int main() {
    std::vector<HWND> windows;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
    std::string forms;
    std::string boxes;
    for (HWND window : windows) {
        const std::string kind = ClassOf(window);
        if (kind == "TForm") forms += (forms.empty() ? "" : ",") + Form(window);
        // #32770 is the window class of Windows dialogs, message boxes among them. Windows are
        // chosen by class alone, whichever process they belong to.
        if (kind == "#32770") boxes += (boxes.empty() ? "" : ",") + Box(window);
    }
    // With no match a list stays empty and prints as [], so the output keeps the same two keys.
    std::printf("{\"forms\":[%s],\"boxes\":[%s]}\n", forms.c_str(), boxes.c_str());
    return 0;
}
