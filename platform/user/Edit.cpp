// The single-line edit class over a Qt line edit. Positions count bytes of the window text, as
// the program's strings do; the text is UTF-8, and bytes that are not UTF-8 survive the round trip
// through the widget unchanged.
//
// Default processing: a key-down goes to the line edit without its text (navigation, deletion and
// the standard edit keys), the character that follows is inserted as text, and Return, Escape and
// Tab are left to the dialog. Nothing changes the text behind the window procedure's back: no drag
// and drop, no input methods, no middle-button paste, and the context menu sends the edit messages
// to the window.
#include "platform/user/Window.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/user/Clipboard.h"
#include "platform/user/QtFonts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cstring>

namespace platform::user {
namespace {

// ---- text and positions ----------------------------------------------------------------------------
// Bytes that are not part of a valid UTF-8 sequence are kept as the code units U+DC80..U+DCFF.
constexpr char16_t kEscapeBase = 0xDC80;

// Length of the valid UTF-8 sequence at p, or 0.
std::size_t Utf8Sequence(const unsigned char* p, std::size_t left)
{
    const unsigned char c = p[0];
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || n > left || c == 0) return c == 0 ? 1 : 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    const QString decoded = QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n));
    // Overlong forms and surrogates decode to the replacement character: treat as invalid.
    return decoded.contains(QChar(QChar::ReplacementCharacter)) ? 0 : n;
}

QString FromBytes(const std::string& bytes)
{
    QString out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8Sequence(p + i, bytes.size() - i);
        if (n == 0) {
            out += QChar(static_cast<char16_t>(kEscapeBase + p[i]));
            ++i;
        } else {
            out += QString::fromUtf8(reinterpret_cast<const char*>(p + i), static_cast<qsizetype>(n));
            i += n;
        }
    }
    return out;
}

// Bytes one code unit (or surrogate pair) of the widget's text stands for.
int ByteLength(const QString& s, qsizetype i, qsizetype* units)
{
    const char16_t u = s.at(i).unicode();
    *units = 1;
    if (u >= kEscapeBase && u <= kEscapeBase + 0xFF) return 1;
    if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
        *units = 2;
        return 4;
    }
    return u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
}

std::string ToBytes(const QString& s)
{
    std::string out;
    for (qsizetype i = 0; i < s.size();) {
        qsizetype units = 1;
        const char16_t u = s.at(i).unicode();
        ByteLength(s, i, &units);
        if (u >= kEscapeBase && u <= kEscapeBase + 0xFF) out += static_cast<char>(u - kEscapeBase);
        else out += s.mid(i, units).toUtf8().toStdString();
        i += units;
    }
    return out;
}

int ByteOffset(const QString& s, qsizetype index)
{
    int bytes = 0;
    for (qsizetype i = 0; i < s.size() && i < index;) {
        qsizetype units = 1;
        bytes += ByteLength(s, i, &units);
        i += units;
    }
    return bytes;
}

qsizetype UnitIndex(const QString& s, int offset)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < s.size() && bytes < offset) {
        qsizetype units = 1;
        bytes += ByteLength(s, i, &units);
        i += units;
    }
    return i;
}

// ---- the widget ------------------------------------------------------------------------------------
class EditWidget : public Bound<QLineEdit> {
public:
    explicit EditWidget(QWidget* parent) : Bound<QLineEdit>(parent)
    {
        setAcceptDrops(false);
        setDragEnabled(false);
        setAttribute(Qt::WA_InputMethodEnabled, false);
        // It paints all of itself, so a strip left out of a paint keeps what it showed.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    bool BaseKey(QKeyEvent* e) { return QLineEdit::event(e); }
    void BasePaint(QPaintEvent* e) { QLineEdit::paintEvent(e); }
    QRect FormattingRect() const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        return r.marginsRemoved(textMargins());
    }
    QRect CaretRect() const { return cursorRect(); }

    QRect m_validated;  // a strip the next paint leaves alone

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Accelerators and mnemonics go first, as they do for the original edit control.
            e->ignore();
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // The dialog manager's keys are the dialog's.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                e->ignore();
                return false;
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The middle button would paste the X selection behind the window's back.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton) return true;
            break;
        case QEvent::Paint:
            // Painted through WM_PAINT, so a subclass sees it.
            break;
        default: break;
        }
        return RouteEvent(*this, *this, e);
    }

    void contextMenuEvent(QContextMenuEvent* e) override;
};

EditWidget* EditOf(const WindowRecord& r) { return static_cast<EditWidget*>(r.widget.data()); }

void SendToEdit(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { DispatchFromToolkit(hwnd, msg, wParam, lParam); }

void EditWidget::contextMenuEvent(QContextMenuEvent* e)
{
    const HWND h = hwnd;
    if (h == nullptr) return;
    const bool readOnly = isReadOnly();
    const bool selected = hasSelectedText();
    QMenu menu(this);
    auto add = [&](const char* text, bool enabled, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        QAction* a = menu.addAction(QString::fromUtf8(text));
        a->setEnabled(enabled);
        QObject::connect(a, &QAction::triggered, &menu, [h, msg, wParam, lParam] { SendToEdit(h, msg, wParam, lParam); });
    };
    // Each entry is the message the window would get from any other sender.
    add("&Undo", !readOnly && SendMessage(h, EM_CANUNDO, 0, 0) != 0, EM_UNDO);
    menu.addSeparator();
    add("Cu&t", !readOnly && selected, WM_CUT);
    add("&Copy", selected, WM_COPY);
    add("&Paste", !readOnly && IsClipboardFormatAvailable(CF_TEXT), WM_PASTE);
    add("&Delete", !readOnly && selected, WM_CLEAR);
    menu.addSeparator();
    add("Select &All", !text().isEmpty(), EM_SETSEL, 0, -1);
    menu.exec(e->globalPos());
}

// Hands the current key event to the line edit: a key-down without its text, a character as text.
bool DefaultKey(WindowRecord& r, UINT msg, WPARAM wParam)
{
    CurrentEvent* current = TopEvent();
    if (current == nullptr || current->hwnd != r.hwnd || current->message != msg || current->passed) return false;
    current->passed = true;
    auto* e = static_cast<QKeyEvent*>(current->event);
    EditWidget* edit = EditOf(r);
    if (edit == nullptr) return true;
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
        QKeyEvent bare(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(), e->nativeModifiers(),
                       QString(), e->isAutoRepeat());
        edit->BaseKey(&bare);
        e->setAccepted(bare.isAccepted());
        return true;
    }
    if (msg == WM_KEYUP || msg == WM_SYSKEYUP) {
        edit->BaseKey(e);
        return true;
    }
    // WM_CHAR: printable characters go in as text; control characters did their work as keys.
    const unsigned ch = static_cast<unsigned>(wParam) & 0xFF;
    if (ch >= 0x20 && ch != 0x7F) {
        const QString text = e->text().size() == 1 && e->text().at(0).unicode() == ch ? e->text() : QString(QChar(ch));
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        edit->BaseKey(&typed);
    }
    return true;
}

void SetSelection(EditWidget& edit, int start, int end)
{
    const QString text = edit.text();
    const int length = ByteOffset(text, text.size());
    if (start < 0) {
        // No selection, the caret where it is.
        edit.deselect();
        return;
    }
    if (end < 0 || end > length) end = length;
    start = std::min(start, length);
    const qsizetype s = UnitIndex(text, start);
    const qsizetype e = UnitIndex(text, end);
    if (s == e) edit.setCursorPosition(static_cast<int>(s));
    else edit.setSelection(static_cast<int>(s), static_cast<int>(e - s));
}

LRESULT EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || EditOf(*r) == nullptr) return 0;
    EditWidget& edit = *EditOf(*r);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
        if (DefaultKey(*r, msg, wParam)) return 0;
        break;
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const char*>(lParam);
        r->text = text != nullptr ? text : "";
        // As the original control does: the caret goes to the start, the change is not a user's.
        const QSignalBlocker block(&edit);
        edit.setText(FromBytes(r->text));
        edit.setCursorPosition(0);
        edit.setModified(false);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        const std::string text = ToBytes(edit.text());
        const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(ToBytes(edit.text()).size());
    case EM_GETSEL: {
        const QString text = edit.text();
        int start = edit.cursorPosition();
        int end = start;
        if (edit.hasSelectedText()) {
            start = edit.selectionStart();
            end = start + static_cast<int>(edit.selectedText().size());
        }
        const DWORD s = static_cast<DWORD>(ByteOffset(text, start));
        const DWORD e = static_cast<DWORD>(ByteOffset(text, end));
        if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = s;
        if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = e;
        return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e));
    }
    case EM_SETSEL: SetSelection(edit, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam)); return TRUE;
    case EM_GETRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect != nullptr) {
            const QRect f = edit.FormattingRect();
            *rect = RECT{f.left(), f.top(), f.right() + 1, f.bottom() + 1};
        }
        return 0;
    }
    case EM_SETMODIFY: edit.setModified(wParam != 0); return 0;
    case EM_GETMODIFY: return edit.isModified() ? TRUE : FALSE;
    case EM_LIMITTEXT: edit.setMaxLength(wParam == 0 ? 32767 : static_cast<int>(std::min<WPARAM>(wParam, 32767))); return 0;
    case EM_SETREADONLY:
        edit.setReadOnly(wParam != 0);
        r->style = wParam != 0 ? (r->style | ES_READONLY) : (r->style & ~ES_READONLY);
        return TRUE;
    case EM_CANUNDO: return edit.isUndoAvailable() ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
        if (!edit.isUndoAvailable() || edit.isReadOnly()) return FALSE;
        edit.undo();
        return TRUE;
    case EM_EMPTYUNDOBUFFER: {
        // The line edit forgets its history when its text is set; the caret and selection stay.
        const int start = edit.selectionStart();
        const int length = static_cast<int>(edit.selectedText().size());
        const int cursor = edit.cursorPosition();
        const bool modified = edit.isModified();
        const QSignalBlocker block(&edit);
        edit.setText(edit.text());
        if (length > 0) edit.setSelection(start, length);
        else edit.setCursorPosition(cursor);
        edit.setModified(modified);
        return 0;
    }
    case WM_CUT: edit.cut(); return 0;
    case WM_COPY: edit.copy(); return 0;
    case WM_PASTE: edit.paste(); return 0;
    case WM_CLEAR: edit.del(); return 0;
    case WM_SETFONT: {
        r->font = reinterpret_cast<HFONT>(wParam);
        if (const gdi::Font* f = gdi::FindFont(r->font)) edit.setFont(platform::ToQFont(f->face.c_str(), f->pointSize, f->weight));
        return 0;
    }
    case WM_PAINT: {
        CurrentEvent* current = TopEvent();
        if (current == nullptr || current->hwnd != hWnd || current->message != WM_PAINT || current->passed) return 0;
        current->passed = true;
        auto* e = static_cast<QPaintEvent*>(current->event);
        if (edit.m_validated.isEmpty()) {
            edit.BasePaint(e);
        } else {
            // The strip keeps what it shows: paint only the rest.
            const QRegion rest = e->region() - edit.m_validated;
            edit.m_validated = QRect();
            if (!rest.isEmpty()) {
                QPaintEvent reduced(rest);
                edit.BasePaint(&reduced);
            }
        }
        return 0;
    }
    default: break;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

void MakeEdit(WindowRecord& record, QWidget* parent)
{
    auto* edit = new EditWidget(parent);
    edit->hwnd = record.hwnd;
    edit->setFrame((record.style & WS_BORDER) != 0 || (record.exStyle & WS_EX_CLIENTEDGE) != 0);
    edit->setReadOnly((record.style & ES_READONLY) != 0);
    edit->setFocusPolicy((record.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    edit->setMaxLength(32767);
    edit->setText(FromBytes(record.text));
    edit->setCursorPosition(0);
    record.widget = edit;
    record.client = edit;
}

}  // namespace

void RegisterEditClass()
{
    WindowClass cls;
    cls.name = "EDIT";
    cls.kind = WindowClass::Kind::Edit;
    cls.proc = &EditProc;
    cls.makeWidget = &MakeEdit;
    RegisterBuiltinClass(std::move(cls));
}

// The caret of an edit window, in its client coordinates.
bool EditCaretPos(HWND hwnd, POINT* point)
{
    const WindowRecord* r = Find(hwnd);
    if (r == nullptr || r->windowClass->kind != WindowClass::Kind::Edit || EditOf(*r) == nullptr) return false;
    const QRect caret = EditOf(*r)->CaretRect();
    *point = POINT{caret.center().x(), caret.top()};
    return true;
}

// A strip of an edit window that its next paint leaves alone.
bool EditValidate(HWND hwnd, const QRect& strip)
{
    const WindowRecord* r = Find(hwnd);
    if (r == nullptr || r->windowClass->kind != WindowClass::Kind::Edit || EditOf(*r) == nullptr) return false;
    EditOf(*r)->m_validated = strip;
    return true;
}

}  // namespace platform::user
