// The push button and static text classes, and the colours controls take from their dialog.
#include "platform/user/Window.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/user/QtFonts.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace platform::user {
namespace {

inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;

// A handle that names no font yields a default QFont, so WM_SETFONT with one drops the control's
// earlier font rather than being ignored.
QFont FontFromHandle(HFONT handle)
{
    const gdi::Font* font = gdi::FindFont(handle);
    return font == nullptr ? QFont() : platform::ToQFont(font->face.c_str(), font->pointSize, font->weight);
}

// The text the control shows: "&&" is an ampersand, a single "&" marks the mnemonic.
QString StaticDisplayText(const std::string& text)
{
    // Done by hand because a plain-text label without a buddy would show the ampersands. "Save &&
    // &Exit" becomes "Save & Exit"; a lone ampersand at the end vanishes.
    QString out;
    const QString in = ToQString(text);
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == QLatin1Char('&')) {
            // Skipping the second ampersand keeps it from being read as the start of another mark.
            if (i + 1 < in.size() && in[i + 1] == QLatin1Char('&')) out += QLatin1Char('&'), ++i;
            continue;
        }
        out += in[i];
    }
    return out;
}

// Text messages common to controls whose text lives in the record.
bool TextMessage(WindowRecord& r, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // True means the message was handled and `result` holds the reply. Only the record changes
    // here; after WM_SETTEXT the calling procedure must update its widget itself.
    switch (msg) {
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const char*>(lParam);
        r.text = text != nullptr ? text : "";
        result = TRUE;
        return true;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        result = 0;
        // Leaving here on a zero size also keeps the subtraction below from wrapping around to a
        // huge count.
        if (buffer == nullptr || wParam == 0) return true;
        // wParam includes room for the NUL: with a size of 4, "Cancel" is copied as "Can" and 3 is
        // returned. The cut is by bytes.
        const std::size_t n = std::min<std::size_t>(r.text.size(), wParam - 1);
        std::memcpy(buffer, r.text.data(), n);
        buffer[n] = '\0';
        result = static_cast<LRESULT>(n);
        return true;
    }
    case WM_GETTEXTLENGTH: result = static_cast<LRESULT>(r.text.size()); return true;
    default: return false;
    }
}

// ---- push button ---------------------------------------------------------------------------------
class ButtonWidget : public Bound<QPushButton> {
public:
    explicit ButtonWidget(QWidget* parent) : Bound<QPushButton>(parent) {}
};

LRESULT ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr) return 0;
    auto* button = static_cast<QPushButton*>(r->widget.data());
    LRESULT result = 0;
    if (TextMessage(*r, msg, wParam, lParam, result)) {
        // The ampersands go through untouched, since Qt buttons read "&" and "&&" the same way.
        // WM_GETTEXT still answers from the record.
        if (msg == WM_SETTEXT && button != nullptr) button->setText(ToQString(r->text));
        return result;
    }
    if (msg == WM_SETFONT) {
        r->font = reinterpret_cast<HFONT>(wParam);
        if (button != nullptr) button->setFont(FontFromHandle(r->font));
        return 0;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

void MakeButton(WindowRecord& record, QWidget* parent)
{
    auto* button = new ButtonWidget(parent);
    button->hwnd = record.hwnd;
    button->setText(ToQString(record.text));
    // In a dialog Qt would otherwise let a focused button take over as the default; here only the
    // style decides.
    button->setAutoDefault(false);
    button->setDefault((record.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    // Without WS_TABSTOP the button is left out of the Tab order but still takes the focus when
    // clicked.
    button->setFocusPolicy((record.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    const HWND hwnd = record.hwnd;
    // The handle is captured, not the record, and looked up at each click, so a click after the
    // window is gone sends nothing.
    QObject::connect(button, &QPushButton::clicked, button, [hwnd] {
        const WindowRecord* r = Find(hwnd);
        if (r == nullptr) return;
        DispatchFromToolkit(r->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(r->id), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
    });
    record.widget = button;
    record.client = button;
}

// ---- static text and icons -----------------------------------------------------------------------
class StaticWidget : public Bound<QLabel> {
public:
    explicit StaticWidget(QWidget* parent) : Bound<QLabel>(parent) {}
};

void ShowStatic(WindowRecord& r)
{
    auto* label = static_cast<QLabel*>(r.widget.data());
    if (label == nullptr) return;
    // An icon control shows its icon and ignores its text, though WM_SETTEXT still stores the text
    // in the record.
    if ((r.style & SS_TYPEMASK) == SS_ICON) {
        label->setPixmap(IconOf(r.icon).pixmap(32, 32));
        return;
    }
    label->setText(StaticDisplayText(r.text));
}

LRESULT StaticProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr) return 0;
    LRESULT result = 0;
    if (TextMessage(*r, msg, wParam, lParam, result)) {
        if (msg == WM_SETTEXT) ShowStatic(*r);
        return result;
    }
    switch (msg) {
    case WM_SETFONT:
        r->font = reinterpret_cast<HFONT>(wParam);
        if (r->widget != nullptr) r->widget->setFont(FontFromHandle(r->font));
        return 0;
    case STM_SETICON: {
        // The icon replaced is handed back to the sender and is not destroyed here.
        const HICON previous = r->icon;
        r->icon = reinterpret_cast<HICON>(wParam);
        ShowStatic(*r);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(r->icon);
    default: return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

void MakeStatic(WindowRecord& record, QWidget* parent)
{
    auto* label = new StaticWidget(parent);
    label->hwnd = record.hwnd;
    // Keeps Qt from guessing at rich text, so a text containing markup is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    const DWORD type = record.style & SS_TYPEMASK;
    label->setAlignment((type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop);
    label->setWordWrap(type != SS_ICON);
    record.widget = label;
    record.client = label;
    // Must come after the record has its widget: ShowStatic reaches the label through the record
    // and does nothing while it is null.
    ShowStatic(record);
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

void RegisterControlClasses()
{
    // Each class pairs a message procedure with a widget maker. The kind set here is what
    // ApplyControlColors later uses to pick its message.
    WindowClass button;
    button.name = "BUTTON";
    button.kind = WindowClass::Kind::Button;
    button.proc = &ButtonProc;
    button.makeWidget = &MakeButton;
    RegisterBuiltinClass(std::move(button));

    WindowClass label;
    label.name = "STATIC";
    label.kind = WindowClass::Kind::Static;
    label.proc = &StaticProc;
    label.makeWidget = &MakeStatic;
    RegisterBuiltinClass(std::move(label));
}

void ApplyControlColors(WindowRecord& record)
{
    UINT msg = 0;
    switch (record.windowClass->kind) {
    case WindowClass::Kind::Static: msg = WM_CTLCOLORSTATIC; break;
    case WindowClass::Kind::Button: msg = WM_CTLCOLORBTN; break;
    default: return;
    }
    // Both handles are copied out because the parent's handler runs during SendMessage and may
    // destroy this control. The record is not used after that call; it is looked up again.
    const HWND hwnd = record.hwnd;
    const HWND parent = record.parent;
    // This DC is not for drawing: the parent sets its text colour on it and the colour is read
    // back, which has to happen before the release.
    const HDC hdc = GetDC(nullptr);
    const auto brush = reinterpret_cast<HBRUSH>(SendMessage(parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
    const COLORREF text = GetTextColor(hdc);
    ReleaseDC(nullptr, hdc);
    WindowRecord* r = Find(hwnd);
    COLORREF background = 0;
    // If the parent's answer is no brush that GetObject can read, the control keeps its present
    // colours.
    if (r == nullptr || r->widget == nullptr || GetObject(brush, sizeof background, &background) == 0) return;
    QPalette palette = r->widget->palette();
    palette.setColor(QPalette::Window, ToQColor(background));
    // Buttons take only the background colour. A label also takes the text colour, and must be
    // told to fill its background, which it would otherwise leave to its parent.
    if (msg == WM_CTLCOLORSTATIC) {
        palette.setColor(QPalette::WindowText, ToQColor(text));
        r->widget->setAutoFillBackground(true);
    }
    r->widget->setPalette(palette);
}

}  // namespace platform::user
