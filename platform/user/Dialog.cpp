// Dialogs: windows built from templates in dialog units, and the dialog manager's keys (Tab order,
// Enter to the default button, Escape and Close to IDCANCEL) and its modal loop.
#include "platform/user/Window.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/QtFonts.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>

namespace platform::user {
namespace {

// Builds a window and its controls from a dialog template, then routes its messages and keys.
// Modeless and modal creation share CreateFromTemplate, which attaches a DialogState to the window
// record and finishes with WM_INITDIALOG. DefDlgProc offers a message to the program's procedure
// first and supplies the default when that declines; Enter and Escape arrive there as WM_COMMAND.
// A modal call waits in a local event loop, which EndDialog quits after storing the result in the
// DialogState. Program code run by a message can destroy the dialog, so records are looked up
// again by handle after such calls.
class DialogWidget : public Bound<QWidget> {
public:
    explicit DialogWidget(QWidget* owner)
        : Bound<QWidget>(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    {
        // Qt then clears nothing before a paint; the background comes from WM_ERASEBKGND in
        // DefDlgProc.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // Keys that no control took: the dialog manager's.
    void keyPressEvent(QKeyEvent* e) override
    {
        const HWND hDlg = hwnd;
        // Shift still counts here: Shift+Escape is not Cancel, while Shift+Enter passes the test
        // below, which refuses only Ctrl and Alt.
        const auto mods = e->modifiers() & ~Qt::KeypadModifier;
        if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            e->accept();
            SendCommand(hDlg, IDCANCEL);
            return;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (mods & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            e->accept();
            SendCommand(hDlg, EnterCommand(hDlg));
            return;
        }
        QWidget::keyPressEvent(e);
    }

    // Redeclared so that DialogFocusNext, a friend of this class, can reach a function that is
    // protected in QWidget.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    friend void platform::user::DialogFocusNext(HWND, bool);

    static int EnterCommand(HWND hDlg)
    {
        // A focused push button takes Enter itself; otherwise the default button does, or IDOK.
        const HWND focus = GetFocus();
        if (const WindowRecord* f = Find(focus); f != nullptr && f->parent == hDlg &&
                                                 f->windowClass->kind == WindowClass::Kind::Button)
            return f->id;
        // Asked by message, so the dialog procedure sees the query. If it reports the message
        // handled, DefDlgProc returns 0, the high word is not DC_HASDEFID, and Enter falls back to
        // IDOK.
        const LRESULT def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
        return HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<std::uintptr_t>(def)) : IDOK;
    }

    // A disabled control blocks its command with a beep. A missing control does not: the command
    // goes out with a null lParam, so Escape works in a dialog without a Cancel button.
    static void SendCommand(HWND hDlg, int id)
    {
        const HWND control = GetDlgItem(hDlg, id);
        if (control != nullptr && !IsWindowEnabled(control)) {
            MessageBeep(0);
            return;
        }
        DispatchFromToolkit(hDlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
    }
};

void MakeDialogWidget(WindowRecord& record, QWidget* owner)
{
    auto* w = new DialogWidget(owner);
    w->hwnd = record.hwnd;
    w->setWindowTitle(ToQString(record.text));
    record.widget = w;
    record.client = w;
}

// Dialog base units of a font: the average width of the letters and the height of a line.
QSize BaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 gives twice the average of the 52 letters, and adding 1 before halving rounds
    // it to nearest: a width of 338 gives 13, then 7.
    return QSize((width / 26 + 1) / 2, metrics.height());
}

// Rounds to nearest, halves away from zero, with a 64-bit product: 7*6/4 gives 11 and -7*6/4 gives
// -11. The direction follows the sign of a alone, so b must not be negative and c must be
// positive.
int MulDiv(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + (a >= 0 ? c / 2 : -c / 2)) / c); }

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// With a 6 by 13 base, a 50 by 14 button becomes 75 by 23 pixels.
QRect PixelRect(const DialogState& d, int x, int y, int cx, int cy)
{
    return QRect(MulDiv(x, d.baseX, 4), MulDiv(y, d.baseY, 8), MulDiv(cx, d.baseX, 4), MulDiv(cy, d.baseY, 8));
}

// Makes the dialog window and its controls; WM_INITDIALOG has run when it returns.
HWND CreateFromTemplate(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM initParam, bool modal)
{
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->modal = modal;
    const QSize units = BaseUnits(platform::ToQFont(t.fontName, t.pointSize, 400));
    state->baseX = units.width();
    state->baseY = units.height();
    state->font = CreatePointFont(t.pointSize, t.fontName);

    // A popup dialog's position counts from its owner's client area.
    const QRect rect = PixelRect(*state, t.x, t.y, t.cx, t.cy);
    POINT origin{rect.x(), rect.y()};
    if (owner != nullptr) ClientToScreen(owner, &origin);

    // The window starts hidden so that its controls exist before it is shown; the callers show it.
    // Without WS_CHILD, the parent passed below acts as an owner.
    const DWORD style = t.style & ~(WS_VISIBLE | WS_CHILD);
    const HWND hDlg = CreateWindowEx(0, "#32770", t.caption, style, origin.x, origin.y, rect.width(), rect.height(),
                                     owner, nullptr, GetModuleHandle(nullptr), nullptr);
    if (hDlg == nullptr) {
        DeleteObject(state->font);
        return nullptr;
    }
    WindowRecord* r = Find(hDlg);
    const HFONT font = state->font;
    // From here DefDlgProc can reach the program's procedure, so it may see messages such as
    // WM_SETFONT before WM_INITDIALOG. Messages sent during CreateWindowEx found no dialog state
    // and got default handling.
    r->dialog = std::move(state);
    if ((t.style & DS_MODALFRAME) != 0) r->widget->setFixedSize(rect.size());
    SendMessage(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    QWidget* previousTabStop = nullptr;
    HWND firstTabStop = nullptr;
    for (const DialogItemTemplate& item : t.items) {
        // Creating the previous control and setting its font sent messages that may have destroyed
        // the dialog.
        r = Find(hDlg);
        if (r == nullptr) return nullptr;
        const QRect ir = PixelRect(*r->dialog, item.x, item.y, item.cx, item.cy);
        const HWND control = CreateWindowEx(0, item.windowClass, item.text, item.style | WS_CHILD, ir.x(), ir.y(), ir.width(),
                                            ir.height(), hDlg, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)),
                                            GetModuleHandle(nullptr), nullptr);
        if (control == nullptr) {
            DestroyWindow(hDlg);
            return nullptr;
        }
        // SS_ICON shares its value with BS_AUTOCHECKBOX, so the icon test is what keeps a check
        // box without an icon out.
        if ((item.style & SS_TYPEMASK) == SS_ICON && item.icon != 0)
            SendMessage(control, 0x0170 /* STM_SETICON */, reinterpret_cast<WPARAM>(LoadIcon(GetModuleHandle(nullptr), item.icon)), 0);
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        WindowRecord* c = Find(control);
        // Tab order follows template order: for stops A, B and C this links A to B, then B to C.
        if ((item.style & WS_TABSTOP) != 0 && c != nullptr && c->client != nullptr) {
            if (previousTabStop != nullptr) QWidget::setTabOrder(previousTabStop, c->client);
            previousTabStop = c->client;
            if (firstTabStop == nullptr) firstTabStop = control;
        }
        // The first default push button wins, as a defaultId of 0 means none has been found yet.
        if (c != nullptr && c->windowClass->kind == WindowClass::Kind::Button &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && Find(hDlg)->dialog->defaultId == 0)
            Find(hDlg)->dialog->defaultId = item.id;
    }

    // A procedure that returns FALSE has chosen the focus itself, so it is left alone.
    if (SendMessage(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), initParam) != FALSE && firstTabStop != nullptr)
        SetFocus(firstTabStop);
    return IsWindow(hDlg) ? hDlg : nullptr;
}

}  // namespace

void RegisterDialogClass()
{
    WindowClass cls;
    cls.name = "#32770";
    cls.kind = WindowClass::Kind::Dialog;
    cls.proc = &DefDlgProc;
    cls.makeWidget = &MakeDialogWidget;
    RegisterBuiltinClass(std::move(cls));
}

// The flag means backwards, the reverse of Qt's next argument, hence the negation.
void DialogFocusNext(HWND hDlg, bool previous)
{
    WindowRecord* r = Find(hDlg);
    if (r == nullptr || r->dialog == nullptr) return;
    if (auto* w = dynamic_cast<DialogWidget*>(r->widget.data())) w->focusNextPrevChild(!previous);
}

// Without a running loop this does nothing; DialogBoxParam relies on the ended flag for a dialog
// that finishes early.
void EndModalLoop(WindowRecord& record)
{
    if (record.dialog != nullptr && record.dialog->loop != nullptr) record.dialog->loop->quit();
}

}  // namespace platform::user

using namespace platform::user;

HWND CreateDialogParam(HINSTANCE, LPCRESOURCE lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    const DialogTemplate* t = platform::FindDialog(lpTemplateName);
    if (t == nullptr) return nullptr;
    const HWND hDlg = CreateFromTemplate(*t, hWndParent, lpDialogFunc, dwInitParam, false);
    if (hDlg != nullptr && (t->style & WS_VISIBLE) != 0) ShowWindow(hDlg, SW_SHOWNORMAL);
    return IsWindow(hDlg) ? hDlg : nullptr;
}

int DialogBoxParam(HINSTANCE, LPCRESOURCE lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    const DialogTemplate* t = platform::FindDialog(lpTemplateName);
    if (t == nullptr) return -1;
    const HWND hDlg = CreateFromTemplate(*t, hWndParent, lpDialogFunc, dwInitParam, true);
    if (hDlg == nullptr) return -1;
    WindowRecord* owner = Find(GetParent(hDlg));
    const HWND hOwner = owner != nullptr ? owner->hwnd : nullptr;
    // An owner that was already disabled, perhaps by an outer modal dialog, must stay so
    // afterwards.
    const bool ownerWasEnabled = hOwner != nullptr && IsWindowEnabled(hOwner);
    if (ownerWasEnabled) EnableWindow(hOwner, FALSE);

    int result = -1;
    // A procedure that calls EndDialog during WM_INITDIALOG gets its result returned without the
    // dialog being shown.
    if (WindowRecord* r = Find(hDlg); r != nullptr && !r->dialog->ended) {
        ShowWindow(hDlg, SW_SHOWNORMAL);
        QEventLoop loop;
        // Showing the window can also run code that ends the dialog. No loop is registered at that
        // point, so nothing would quit it and exec would wait on a finished dialog.
        if (r = Find(hDlg); r != nullptr && !r->dialog->ended) {
            r->dialog->loop = &loop;
            loop.exec(QEventLoop::DialogExec);
        }
    }
    if (WindowRecord* r = Find(hDlg)) {
        // The loop was local to the block above, so the stored pointer must not outlive it.
        r->dialog->loop = nullptr;
        if (r->dialog->ended) result = r->dialog->result;
    }
    // The owner is enabled before the dialog goes away, so that activation can return to it rather
    // than to another window.
    if (ownerWasEnabled && IsWindow(hOwner)) EnableWindow(hOwner, TRUE);
    DestroyWindow(hDlg);
    return result;
}

// Destroys nothing. A modal dialog is destroyed by DialogBoxParam once its loop returns; a
// modeless one is only hidden, and its creator still has to destroy it.
BOOL EndDialog(HWND hDlg, int nResult)
{
    WindowRecord* r = Find(hDlg);
    if (r == nullptr || r->dialog == nullptr) return FALSE;
    r->dialog->ended = true;
    r->dialog->result = nResult;
    if (r->dialog->modal) {
        EndModalLoop(*r);
    } else {
        ShowWindow(hDlg, SW_HIDE);
    }
    return TRUE;
}

LRESULT DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hDlg);
    if (r == nullptr) return 0;
    if (r->dialog != nullptr && r->dialog->proc != nullptr) {
        const BOOL handled = r->dialog->proc(hDlg, Msg, wParam, lParam);
        // These messages answer with the procedure's own value.
        if (Msg == WM_INITDIALOG || Msg == WM_CTLCOLORDLG || Msg == WM_CTLCOLORSTATIC || Msg == WM_CTLCOLORBTN)
            if (handled != FALSE || Msg == WM_INITDIALOG) return handled;
        // The procedure's nonzero answer means handled, not a result, so the sender receives 0.
        if (handled != FALSE) return 0;
        r = Find(hDlg);
        if (r == nullptr) return 0;
    }
    switch (Msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_ERASEBKGND: {
        const auto hdc = reinterpret_cast<HDC>(wParam);
        // Sent back through the window so that the dialog procedure can choose the brush.
        const auto brush = reinterpret_cast<HBRUSH>(SendMessage(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
        if (brush == nullptr) return 0;
        RECT rect{};
        GetClientRect(hDlg, &rect);
        FillRect(hdc, &rect, brush);
        return 1;
    }
    case WM_CLOSE: {
        // Closing a dialog is its Cancel command, unless its Cancel button is disabled.
        const HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        if (cancel != nullptr && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Posted, so the Cancel handler runs after WM_CLOSE has returned.
        PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        return r->dialog != nullptr && r->dialog->defaultId != 0 ? MAKELONG(static_cast<WORD>(r->dialog->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (r->dialog != nullptr) r->dialog->defaultId = static_cast<int>(wParam);
        return TRUE;
    case WM_NEXTDLGCTL:
        // A nonzero low word of lParam makes wParam the window to focus; otherwise a nonzero
        // wParam means the previous control.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) SetFocus(reinterpret_cast<HWND>(wParam));
        else DialogFocusNext(hDlg, wParam != 0);
        return 0;
    default: return DefWindowProc(hDlg, Msg, wParam, lParam);
    }
}

BOOL MapDialogRect(HWND hDlg, RECT* lpRect)
{
    const WindowRecord* r = Find(hDlg);
    if (r == nullptr || r->dialog == nullptr || lpRect == nullptr) return FALSE;
    // Position and size are rounded separately, as for template controls. With a base width of 6,
    // left 1 and right 4 give left 2 and width 5, so right is 7, although 4 alone would map to 6.
    const QRect p = PixelRect(*r->dialog, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
    *lpRect = RECT{p.left(), p.top(), p.left() + p.width(), p.top() + p.height()};
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // Measures one fixed font, so the result can differ from the units of a dialog whose template
    // names another; MapDialogRect uses the dialog's own.
    const QSize units = BaseUnits(platform::ToQFont("MS Sans Serif", 8, 400));
    return MAKELONG(static_cast<WORD>(units.width()), static_cast<WORD>(units.height()));
}
