// The combo box class: a drop-down list (CBS_DROPDOWNLIST) over a non-editable Qt combo box, kept
// sorted without regard to letter case with CBS_SORT, each entry carrying a 32-bit item value.
// Every selection change the user makes, with the mouse in the list or with the arrow keys on the
// closed box, is sent to the parent as CBN_SELCHANGE; changes made by messages are not.
#include "platform/user/Window.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/user/QtFonts.h"

#include <QComboBox>
#include <QKeyEvent>

#include <algorithm>
#include <cstring>

namespace platform::user {
namespace {

class ComboWidget : public Bound<QComboBox> {
public:
    explicit ComboWidget(QWidget* parent) : Bound<QComboBox>(parent) {}
    bool BaseKey(QKeyEvent* e) { return QComboBox::event(e); }
    int m_notified = -1;  // the selection the parent last heard of
};

ComboWidget* ComboOf(const WindowRecord& r) { return static_cast<ComboWidget*>(r.widget.data()); }

// The position a sorted box gives a new entry: after every entry that does not sort after it.
int SortedIndex(const QComboBox& box, const QString& text)
{
    int i = box.count();
    while (i > 0 && QString::compare(box.itemText(i - 1), text, Qt::CaseInsensitive) > 0) --i;
    return i;
}

// Inserts without the box choosing an entry by itself (it selects the first one it gets).
int Insert(ComboWidget& box, int index, const char* text)
{
    const int current = box.currentIndex();
    const QSignalBlocker block(&box);
    box.insertItem(index, QString::fromUtf8(text != nullptr ? text : ""), QVariant(qlonglong{0}));
    box.setCurrentIndex(current < 0 ? -1 : current >= index ? current + 1 : current);
    box.m_notified = box.currentIndex();
    return index;
}

LRESULT ComboProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || ComboOf(*r) == nullptr) return 0;
    ComboWidget& box = *ComboOf(*r);
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const bool valid = index >= 0 && index < box.count();
    switch (msg) {
    case CB_ADDSTRING: {
        const auto* text = reinterpret_cast<const char*>(lParam);
        const int at = (r->style & CBS_SORT) != 0 ? SortedIndex(box, QString::fromUtf8(text != nullptr ? text : "")) : box.count();
        return Insert(box, at, text);
    }
    case CB_INSERTSTRING:
        if (index > box.count()) return CB_ERR;
        return Insert(box, index < 0 ? box.count() : index, reinterpret_cast<const char*>(lParam));
    case CB_DELETESTRING: {
        if (!valid) return CB_ERR;
        const QSignalBlocker block(&box);
        box.removeItem(index);
        box.m_notified = box.currentIndex();
        return box.count();
    }
    case CB_RESETCONTENT: {
        const QSignalBlocker block(&box);
        box.clear();
        box.m_notified = -1;
        return TRUE;
    }
    case CB_GETCOUNT: return box.count();
    case CB_GETCURSEL: return box.currentIndex() < 0 ? CB_ERR : box.currentIndex();
    case CB_SETCURSEL: {
        const QSignalBlocker block(&box);
        box.setCurrentIndex(valid ? index : -1);
        box.m_notified = box.currentIndex();
        return valid ? index : CB_ERR;
    }
    case CB_GETITEMDATA:
        if (!valid) return CB_ERR;
        // The value is 32 bits, sign-extended.
        return static_cast<LRESULT>(static_cast<LONG>(box.itemData(index).toLongLong()));
    case CB_SETITEMDATA:
        if (!valid) return CB_ERR;
        box.setItemData(index, QVariant(qlonglong{static_cast<LONG>(lParam)}));
        return TRUE;
    case CB_GETLBTEXTLEN: return valid ? static_cast<LRESULT>(box.itemText(index).toUtf8().size()) : CB_ERR;
    case CB_GETLBTEXT: {
        if (!valid || lParam == 0) return CB_ERR;
        const QByteArray text = box.itemText(index).toUtf8();
        std::memcpy(reinterpret_cast<char*>(lParam), text.constData(), static_cast<std::size_t>(text.size()) + 1);
        return static_cast<LRESULT>(text.size());
    }
    case CB_SHOWDROPDOWN:
        if (wParam != 0) box.showPopup();
        else box.hidePopup();
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        const QByteArray text = box.currentText().toUtf8();
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.size()), wParam - 1);
        std::memcpy(buffer, text.constData(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(box.currentText().toUtf8().size());
    case WM_SETFONT: {
        r->font = reinterpret_cast<HFONT>(wParam);
        if (const gdi::Font* f = gdi::FindFont(r->font)) box.setFont(platform::ToQFont(f->face.c_str(), f->pointSize, f->weight));
        return 0;
    }
    default: return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

void MakeComboBox(WindowRecord& record, QWidget* parent)
{
    auto* box = new ComboWidget(parent);
    box->hwnd = record.hwnd;
    box->setEditable(false);
    box->setFocusPolicy((record.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    const HWND hwnd = record.hwnd;
    QObject::connect(box, &QComboBox::activated, box, [hwnd, box](int index) {
        if (index == box->m_notified) return;
        box->m_notified = index;
        const WindowRecord* r = Find(hwnd);
        if (r == nullptr) return;
        DispatchFromToolkit(r->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(r->id), CBN_SELCHANGE), reinterpret_cast<LPARAM>(hwnd));
    });
    record.widget = box;
    record.client = box;
}

}  // namespace

void RegisterComboBoxClass()
{
    WindowClass cls;
    cls.name = "COMBOBOX";
    cls.kind = WindowClass::Kind::ComboBox;
    cls.proc = &ComboProc;
    cls.makeWidget = &MakeComboBox;
    RegisterBuiltinClass(std::move(cls));
}

// A drop-down box is as high as its closed field; the height it is given is its list's.
void PlaceComboBox(WindowRecord& record, int x, int y, int width, int listHeight)
{
    auto* box = ComboOf(record);
    if (box == nullptr) return;
    const int field = box->sizeHint().height();
    box->setGeometry(x, y, width, field);
    const int rows = std::max(1, (listHeight - field) / std::max(1, box->fontMetrics().height() + 2));
    box->setMaxVisibleItems(std::max(rows, 1));
}

}  // namespace platform::user
