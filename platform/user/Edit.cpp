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
#include <QBackingStore>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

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
    // The line edit always paints all of itself; a strip keeps what it showed when its pixels in
    // the window's backing store are put back afterwards. (A paint into anything else, a grab,
    // gets everything, and the backing store gets back what it had.)
    bool PaintKeeping(QPaintEvent* e, const QRect& strip)
    {
        QBackingStore* store = window()->backingStore();
        QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
        if (device == nullptr || device->devType() != QInternal::Image) return false;
        auto* image = static_cast<QImage*>(device);
        const qreal ratio = image->devicePixelRatio();
        const QRect area(mapTo(window(), strip.topLeft()), strip.size());
        const QRect pixels = QRect((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize()) & image->rect();
        if (pixels.isEmpty()) return false;
        const QImage kept = image->copy(pixels);
        BasePaint(e);
        const int bytes = image->depth() / 8;
        for (int y = 0; y < kept.height(); ++y)
            std::memcpy(image->scanLine(pixels.top() + y) + pixels.left() * bytes, kept.constScanLine(y),
                        static_cast<std::size_t>(kept.width() * bytes));
        return true;
    }
    QRect FormattingRect() const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        return r.marginsRemoved(textMargins());
    }
    QRect CaretRect() const { return cursorRect(); }

    // What a paint put on the screen, as far as a strip left out of the next paint depends on it.
    struct Shown {
        QString text;
        bool selection = false;
        int caretX = 0;  // the caret's line (its rectangle reaches further either side)
        bool overflow = false;
        bool enabled = true;
        QFont font;
        qint64 palette = 0;
    };
    Shown Showing() const
    {
        const QRect f = FormattingRect();
        // A text wider than the field may be scrolled: its characters are not where they start.
        const bool overflow = fontMetrics().horizontalAdvance(text()) + 2 * kTextMargin + 2 > f.width();
        return Shown{text(), hasSelectedText(), cursorRect().center().x() - 1, overflow, isEnabled(), font(), palette().cacheKey()};
    }
    // A strip may be left out of a paint only while it would show exactly what it shows.
    bool StripStillShown(const QRect& strip)
    {
        if (!m_painted) return false;
        const Shown now = Showing();
        const Shown& then = *m_painted;
        if (then.selection || now.selection || then.overflow || now.overflow || then.enabled != now.enabled ||
            then.font != now.font || then.palette != now.palette)
            return false;
        if (then.caretX <= strip.right() || now.caretX <= strip.right()) return false;
        // The characters that reach into the strip must be the same ones.
        qsizetype common = 0;
        while (common < then.text.size() && common < now.text.size() && then.text[common] == now.text[common]) ++common;
        const int reach = cursorPositionAt(QPoint(strip.right(), strip.center().y())) + 1;
        return common >= reach || (common == then.text.size() && common == now.text.size());
    }

    QRect m_validated;                // a strip the next paint leaves alone
    std::optional<Shown> m_painted;   // what the last paint showed
    static constexpr int kTextMargin = 2;  // the line edit's space between frame and text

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
            // The dialog manager's keys are the dialog's; and a key for a line edit without the
            // focus is not the window's input (the line edit would take it behind its back).
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || !hasFocus()) {
                e->ignore();
                return false;
            }
            if (e->type() == QEvent::KeyPress) return KeyPress(static_cast<QKeyEvent*>(e));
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

private:
    bool KeyPress(QKeyEvent* e);
};

// A character beyond ASCII is not a byte of the 8-bit character set, so the key's translation makes
// no WM_CHAR of it. An edit window is where such a character is typed: it gets a WM_CHAR carrying
// the character's code, as a Unicode window would, after the key-down.
bool EditWidget::KeyPress(QKeyEvent* e)
{
    const bool handled = RouteEvent(*this, *this, e);
    const QString typed = e->text();
    const bool chord = (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
    if (typed.isEmpty() || chord || !IsWindow(hwnd) || !hasFocus()) return handled;
    const auto codes = typed.toUcs4();
    const char32_t code = codes.value(0);
    if (codes.size() != 1 || code < 0x80 || !QChar::isPrint(code)) return handled;
    EventScope scope(hwnd, e, this);
    scope.SetMessage(WM_CHAR);
    DispatchFromToolkit(hwnd, WM_CHAR, static_cast<WPARAM>(code), 1);
    if (!scope.Passed()) e->accept();
    return true;
}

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
    const auto code = static_cast<char32_t>(wParam);
    if (code >= 0x20 && code != 0x7F && code <= 0x10FFFF) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&code, 1));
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
        const QRect strip = std::exchange(edit.m_validated, QRect()) & edit.rect();
        if (strip.isEmpty() || !edit.StripStillShown(strip) || !edit.PaintKeeping(e, strip)) edit.BasePaint(e);
        edit.m_painted = edit.Showing();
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
