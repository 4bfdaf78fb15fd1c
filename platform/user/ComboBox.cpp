// The combo box class: a drop-down list (CBS_DROPDOWNLIST) over a non-editable Qt combo box, kept
// sorted without regard to letter case with CBS_SORT, each entry carrying a 32-bit item value.
// Every selection change the user makes, with the mouse in the list or with the arrow keys on the
// closed box, is sent to the parent as CBN_SELCHANGE; changes made by messages are not.
//
// The entries live in the window's own list, which answers every message; the widget shows them
// through a model over that list, brought up to date once before the widget next needs it, so
// that filling a list of a thousand entries costs one update of the widget, not a thousand.
#include "platform/user/Window.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/user/QtFonts.h"

#include <QAbstractListModel>
#include <QComboBox>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::user {
namespace {

struct Entry {
    QString text;
    LONG data = 0;
};

class EntryModel : public QAbstractListModel {
public:
    explicit EntryModel(const std::vector<Entry>& entries, QObject* parent) : QAbstractListModel(parent), m_entries(entries) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_shown);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= static_cast<int>(m_shown) || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_entries[static_cast<std::size_t>(index.row())].text;
    }
    // Shows the list as it is now.
    void Refresh()
    {
        beginResetModel();
        m_shown = m_entries.size();
        endResetModel();
    }

private:
    const std::vector<Entry>& m_entries;
    std::size_t m_shown = 0;
};

class ComboWidget : public Bound<QComboBox> {
public:
    explicit ComboWidget(QWidget* parent) : Bound<QComboBox>(parent)
    {
        // Made here, with every member ready: becoming this widget's child is already an event.
        auto* model = new EntryModel(m_entries, this);
        setModel(model);
        m_model = model;
    }

    std::vector<Entry> m_entries;
    int m_current = -1;  // the selection, as the window's owner knows it

    // The widget shows the list and the selection before it paints or takes input.
    void Sync()
    {
        if (!m_dirty || m_model == nullptr) return;
        m_dirty = false;
        const QSignalBlocker block(this);
        m_model->Refresh();
        setCurrentIndex(m_current);
    }
    void Changed() { m_dirty = true; update(); }

protected:
    bool event(QEvent* e) override
    {
        Sync();
        return Bound<QComboBox>::event(e);
    }

private:
    EntryModel* m_model = nullptr;
    bool m_dirty = false;
};

ComboWidget* ComboOf(const WindowRecord& r) { return static_cast<ComboWidget*>(r.widget.data()); }

// The position a sorted box gives a new entry: after every entry that does not sort after it.
std::size_t SortedIndex(const std::vector<Entry>& entries, const QString& text)
{
    const auto at = std::upper_bound(entries.begin(), entries.end(), text, [](const QString& t, const Entry& e) {
        return QString::compare(t, e.text, Qt::CaseInsensitive) < 0;
    });
    return static_cast<std::size_t>(at - entries.begin());
}

LRESULT Insert(ComboWidget& box, std::size_t index, const char* text)
{
    try {
        box.m_entries.insert(box.m_entries.begin() + static_cast<std::ptrdiff_t>(index),
                             Entry{QString::fromUtf8(text != nullptr ? text : ""), 0});
    } catch (const std::bad_alloc&) {
        return CB_ERRSPACE;
    }
    if (box.m_current >= static_cast<int>(index)) ++box.m_current;
    box.Changed();
    return static_cast<LRESULT>(index);
}

LRESULT ComboProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || ComboOf(*r) == nullptr) return 0;
    ComboWidget& box = *ComboOf(*r);
    std::vector<Entry>& entries = box.m_entries;
    const auto index = static_cast<std::intptr_t>(wParam);
    const bool valid = index >= 0 && index < static_cast<std::intptr_t>(entries.size());
    const auto at = static_cast<std::size_t>(valid ? index : 0);
    switch (msg) {
    case CB_ADDSTRING: {
        const auto* text = reinterpret_cast<const char*>(lParam);
        const std::size_t position =
            (r->style & CBS_SORT) != 0 ? SortedIndex(entries, QString::fromUtf8(text != nullptr ? text : "")) : entries.size();
        return Insert(box, position, text);
    }
    case CB_INSERTSTRING:
        if (index > static_cast<std::intptr_t>(entries.size())) return CB_ERR;
        return Insert(box, index < 0 ? entries.size() : static_cast<std::size_t>(index), reinterpret_cast<const char*>(lParam));
    case CB_DELETESTRING:
        if (!valid) return CB_ERR;
        entries.erase(entries.begin() + index);
        if (box.m_current == index) box.m_current = -1;
        else if (box.m_current > index) --box.m_current;
        box.Changed();
        return static_cast<LRESULT>(entries.size());
    case CB_RESETCONTENT:
        entries.clear();
        box.m_current = -1;
        box.Changed();
        return TRUE;
    case CB_GETCOUNT: return static_cast<LRESULT>(entries.size());
    case CB_GETCURSEL: return box.m_current < 0 ? CB_ERR : box.m_current;
    case CB_SETCURSEL:
        box.m_current = valid ? static_cast<int>(index) : -1;
        box.Changed();
        return valid ? index : CB_ERR;
    case CB_GETITEMDATA: return valid ? static_cast<LRESULT>(entries[at].data) : CB_ERR;
    case CB_SETITEMDATA:
        if (!valid) return CB_ERR;
        entries[at].data = static_cast<LONG>(lParam);  // 32 bits, read back sign-extended
        return TRUE;
    case CB_GETLBTEXTLEN: return valid ? static_cast<LRESULT>(entries[at].text.toUtf8().size()) : CB_ERR;
    case CB_GETLBTEXT: {
        if (!valid || lParam == 0) return CB_ERR;
        const QByteArray text = entries[at].text.toUtf8();
        std::memcpy(reinterpret_cast<char*>(lParam), text.constData(), static_cast<std::size_t>(text.size()) + 1);
        return static_cast<LRESULT>(text.size());
    }
    case CB_SHOWDROPDOWN:
        box.Sync();
        if (wParam != 0) box.showPopup();
        else box.hidePopup();
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        const QByteArray text = box.m_current < 0 ? QByteArray() : entries[static_cast<std::size_t>(box.m_current)].text.toUtf8();
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.size()), wParam - 1);
        std::memcpy(buffer, text.constData(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return box.m_current < 0 ? 0 : static_cast<LRESULT>(entries[static_cast<std::size_t>(box.m_current)].text.toUtf8().size());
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
        if (index == box->m_current) return;
        box->m_current = index;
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
    box->setMaxVisibleItems(rows);
}

}  // namespace platform::user
