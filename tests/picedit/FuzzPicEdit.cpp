// libFuzzer: a picture edit on a real edit window (offscreen) gets a mask and a sequence of
// messages, clipboard bytes and text operations from the input. After every step the window shows
// the display text with every literal in place and every editable position empty or holding a
// character of its class; the process aborts otherwise.
//
// Input: the mask up to the first NUL byte, then steps, each an opcode byte and its arguments.
#include "picedit/PicEdit.h"
#include "framework/WinApp.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Clipboard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The using-declarations make these members public, so Check can compare the control's mask and
// text directly and Step can set the two insert flags without a key press.
class Probe : public CPicEdit {
public:
    using CPicEdit::m_bAutoTab;
    using CPicEdit::m_bInsertKey;
    using CPicEdit::m_bInsertMode;
    using CPicEdit::m_chPrompt;
    using CPicEdit::m_strMask;
    using CPicEdit::m_strText;
};

HWND g_edit = nullptr;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    // Past the end this yields 0 instead of reading on, so a step whose arguments are cut off
    // still runs, with zeros in their place.
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // A position around the mask: from -2 to n + 3.
    int Position(int n) { return static_cast<int>(Byte() % static_cast<unsigned>(n + 6)) - 2; }
    std::string Bytes(std::size_t most)
    {
        std::string s;
        // The length comes first, as one byte modulo most + 1: with most 24, a length byte of 30
        // takes 30 % 25 = 5 bytes. Fewer are taken when the input ends early.
        for (std::size_t count = Byte() % (most + 1); count > 0 && More(); --count) s += static_cast<char>(Byte());
        return s;
    }
    std::string UpToNul(std::size_t most)
    {
        std::string s;
        // The NUL is consumed but not stored. When the limit stops the loop instead, nothing
        // further is consumed, and the next byte belongs to whatever is read next.
        while (More() && s.size() < most) {
            const std::uint8_t b = Byte();
            if (b == 0) break;
            s += static_cast<char>(b);
        }
        return s;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Aborts unless mask, text and window agree. It runs after each step, so a step has to leave the
// window up to date as well as the text.
void Check(Probe& pic)
{
    const int n = pic.m_strMask.GetLength();
    // Masks are read with at most 40 characters, so the text of a control that passes the length
    // test fits with room to spare.
    char window[512] = {};
    ::GetWindowText(g_edit, window, sizeof window);
    if (pic.m_strText.GetLength() != n || pic.m_strText.str() != window) std::abort();
    for (int i = 0; i < n; ++i) {
        const char m = pic.m_strMask.GetAt(i);
        const char c = pic.m_strText.GetAt(i);
        if (pic.IsLiteral(m)) {
            if (c != m) std::abort();
        } else if (c != pic.m_chPrompt) {
            // IsValidChar gets the character by address and can replace it, so a copy is passed. A
            // copy that comes back changed means the text holds a character in a form the mask
            // would have converted.
            char accepted = c;
            if (!pic.IsValidChar(i, &accepted, pic.m_strMask) || accepted != c) std::abort();
        }
    }
}

void PutOnClipboard(const std::string& bytes)
{
    if (!::OpenClipboard(g_edit)) return;
    ::EmptyClipboard();
    // The extra zeroed byte terminates the text, as CF_TEXT requires. A NUL among the fuzzed bytes
    // ends it earlier for whoever reads it.
    if (const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size() + 1))) {
        std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
        ::GlobalUnlock(block);
        // Once SetClipboardData succeeds the clipboard owns the block, so it is freed here only on
        // failure.
        if (::SetClipboardData(CF_TEXT, block) == nullptr) ::GlobalFree(block);
    }
    ::CloseClipboard();
}

void Step(Probe& pic, Input& in)
{
    const int n = pic.m_strMask.GetLength();
    static const UINT keys[] = {VK_BACK, VK_DELETE, VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_INSERT, VK_UP};
    static const UINT messages[] = {WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR, EM_UNDO, EM_CANUNDO, EM_EMPTYUNDOBUFFER};
    // The opcode is taken modulo 10, so no byte is wasted: 13 gives 3, one of the parameterless
    // messages, and 9 falls to the default.
    switch (in.Byte() % 10) {
    case 0: ::SendMessage(g_edit, WM_CHAR, in.Byte(), 1); break;
    case 1: {
        const UINT vk = keys[in.Byte() % 8];
        ::SendMessage(g_edit, WM_KEYDOWN, vk, 1);
        ::SendMessage(g_edit, WM_CHAR, vk == VK_BACK ? 8 : 'x', 1);  // ignored when the key was handled
        break;
    }
    case 2: {
        // Read into a variable first because C++ leaves the order of evaluating call arguments
        // open; the same input must always give the same start and end.
        const int s = in.Position(n);
        ::SendMessage(g_edit, EM_SETSEL, static_cast<WPARAM>(s), in.Position(n));
        break;
    }
    case 3: ::SendMessage(g_edit, messages[in.Byte() % 7], 0, 0); break;
    case 4: PutOnClipboard(in.Bytes(24)); break;
    case 5: {
        const std::string text = in.Bytes(24);
        const int pos = in.Position(n);
        const std::uint8_t flags = in.Byte();
        // Bit 0 is the third argument and bit 1 the fourth, so a flags byte of 2 passes 0 and 1.
        pic.SetText(text.c_str(), pos, flags & 1, (flags >> 1) & 1);
        break;
    }
    case 6: {
        const int a = in.Position(n);
        const int b = in.Position(n);
        switch (in.Byte() % 3) {
        case 0: {
            // Its callers hand it only characters the position takes.
            char ch = static_cast<char>(in.Byte());
            // The position may lie outside the mask, so IsValidChar is tried there too. InsertChar
            // gets the character as IsValidChar left it.
            if (pic.IsValidChar(a, &ch, pic.m_strMask)) pic.InsertChar(a, ch, TRUE);
            break;
        }
        case 1: pic.DeleteRange(a, b, TRUE); break;
        default: pic.ClearRange(a, b); break;
        }
        // Check compares the window with the text right after this step and would abort on a
        // window not yet refreshed.
        pic.ShowText();  // the two that leave the window to their callers
        break;
    }
    case 7: pic.SetMask(in.UpToNul(40).c_str()); break;
    case 8: {
        static const UINT mouse[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP};
        // Each mouse message is drawn on its own, so a move or a release can arrive without a
        // press before it.
        const UINT msg = mouse[in.Byte() % 3];
        ::SendMessage(g_edit, msg, 1, MAKELPARAM(in.Byte(), 5));
        break;
    }
    default: {
        const std::uint8_t flags = in.Byte();
        pic.m_bInsertKey = flags & 1;
        pic.m_bInsertMode = (flags >> 1) & 1;
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt reads this variable when its application object starts, so it has to be set before
    // AfxWinInit.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!AfxWinInit(*argc, *argv)) std::abort();
    WNDCLASS wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "FuzzFrame";
    RegisterClass(&wc);
    const HWND frame = ::CreateWindowEx(0, "FuzzFrame", "fuzz", WS_OVERLAPPEDWINDOW, 0, 0, 400, 80, nullptr, nullptr, nullptr, nullptr);
    g_edit = ::CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 380, 24, frame,
                              reinterpret_cast<HMENU>(std::intptr_t{1}), nullptr, nullptr);
    if (g_edit == nullptr) std::abort();
    return 0;
}

// One input is one control's life on the shared window. The bytes '9' '9' NUL 0 '5' set the mask
// "99" and then send WM_CHAR with '5'.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    Probe pic;
    if (!pic.SubclassEdit(g_edit)) std::abort();
    pic.SetMask(in.UpToNul(40).c_str());
    Check(pic);
    // The cap bounds the time a long input can take.
    for (int steps = 0; in.More() && steps < 256; ++steps) {
        Step(pic, in);
        Check(pic);
    }
    // The window outlives pic, and the next input subclasses it again, so the control must let go
    // before it is destroyed.
    pic.UnsubclassWindow();
    return 0;
}
