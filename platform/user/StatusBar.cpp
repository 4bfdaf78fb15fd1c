// The status bar class: a row of sunken panes along the bottom of its parent.
//
//   SB_SETPARTS   wParam: number of panes; lParam: const int* widths in pixels, -1 = takes the
//                 remaining width. Returns TRUE.
//   SB_SETTEXT    wParam: pane index; lParam: text. Returns TRUE, FALSE for a bad index.
//   SB_GETTEXT    wParam: pane index; lParam: buffer of at least SB_GETTEXTLENGTH + 1 bytes.
//                 Returns the text's length.
//   SB_GETTEXTLENGTH, SB_GETPARTS (wParam: count wanted; lParam: int* widths; returns the count)
//   WM_SIZE       sent by the parent when it was resized: the bar moves to the parent's bottom.
#include "platform/user/Window.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/user/QtFonts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::user {
namespace {

class StatusBarWidget : public Bound<QFrame> {
public:
    explicit StatusBarWidget(QWidget* parent) : Bound<QFrame>(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(4);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
    }

    void SetParts(const std::vector<int>& widths)
    {
        for (QLabel* pane : m_panes) delete pane;
        m_panes.clear();
        m_texts.assign(widths.size(), std::string());
        auto* layout = static_cast<QHBoxLayout*>(this->layout());
        for (std::size_t i = 0; i < widths.size(); ++i) {
            auto* pane = new QLabel(this);
            pane->setObjectName(QStringLiteral("pane%1").arg(i));
            pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pane->setTextFormat(Qt::PlainText);
            pane->setFont(font());
            if (widths[i] < 0) {
                layout->addWidget(pane, 1);
            } else {
                pane->setFixedWidth(widths[i] + 2 * pane->frameWidth() + 4);
                pane->setAlignment(Qt::AlignCenter);
                layout->addWidget(pane, 0);
            }
            m_panes.push_back(pane);
        }
        m_widths = widths;
    }

    bool SetText(std::size_t index, const char* text)
    {
        if (index >= m_panes.size()) return false;
        m_texts[index] = text != nullptr ? text : "";
        m_panes[index]->setText(ToQString(m_texts[index]));
        return true;
    }

    const std::string* Text(std::size_t index) const { return index < m_texts.size() ? &m_texts[index] : nullptr; }
    const std::vector<int>& Widths() const { return m_widths; }

    void ApplyFont(const QFont& f)
    {
        setFont(f);
        for (QLabel* pane : m_panes) pane->setFont(f);
    }

private:
    std::vector<QLabel*> m_panes;
    std::vector<std::string> m_texts;
    std::vector<int> m_widths;
};

StatusBarWidget* BarOf(const WindowRecord& r) { return static_cast<StatusBarWidget*>(r.widget.data()); }

LRESULT StatusBarProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || BarOf(*r) == nullptr) return 0;
    StatusBarWidget& bar = *BarOf(*r);
    switch (msg) {
    case SB_SETPARTS: {
        const auto* widths = reinterpret_cast<const int*>(lParam);
        if (widths == nullptr || wParam > 256) return FALSE;
        bar.SetParts(std::vector<int>(widths, widths + wParam));
        return TRUE;
    }
    case SB_GETPARTS: {
        auto* widths = reinterpret_cast<int*>(lParam);
        const auto& own = bar.Widths();
        if (widths != nullptr) std::copy_n(own.begin(), std::min<std::size_t>(wParam, own.size()), widths);
        return static_cast<LRESULT>(own.size());
    }
    case SB_SETTEXT: return bar.SetText(LOWORD(wParam), reinterpret_cast<const char*>(lParam)) ? TRUE : FALSE;
    case SB_GETTEXT: {
        const std::string* text = bar.Text(LOWORD(wParam));
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (text == nullptr) return 0;
        if (buffer != nullptr) std::memcpy(buffer, text->c_str(), text->size() + 1);
        return static_cast<LRESULT>(text->size());
    }
    case SB_GETTEXTLENGTH: {
        const std::string* text = bar.Text(LOWORD(wParam));
        return text == nullptr ? 0 : static_cast<LRESULT>(text->size());
    }
    case WM_SIZE: {
        // Keep to the parent's bottom edge at the bar's own height.
        RECT parent{};
        if (GetClientRect(r->parent, &parent)) {
            const int height = bar.sizeHint().height();
            bar.setGeometry(0, parent.bottom - height, parent.right, height);
        }
        return 0;
    }
    case WM_SETFONT: {
        r->font = reinterpret_cast<HFONT>(wParam);
        if (const gdi::Font* f = gdi::FindFont(r->font))
            bar.ApplyFont(platform::ToQFont(f->face.c_str(), f->pointSize, f->weight));
        return 0;
    }
    default: return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

void MakeStatusBar(WindowRecord& record, QWidget* parent)
{
    auto* bar = new StatusBarWidget(parent);
    bar->hwnd = record.hwnd;
    record.widget = bar;
    record.client = bar;
}

}  // namespace

void RegisterStatusBarClass()
{
    WindowClass cls;
    cls.name = "msctls_statusbar32";
    cls.kind = WindowClass::Kind::StatusBar;
    cls.proc = &StatusBarProc;
    cls.makeWidget = &MakeStatusBar;
    RegisterBuiltinClass(std::move(cls));
}

}  // namespace platform::user
