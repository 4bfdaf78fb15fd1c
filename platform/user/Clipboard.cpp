// The clipboard over the toolkit's (the desktop's) clipboard. Text is UTF-8 on both sides; bytes
// that are not UTF-8 travel beside the text in a format of our own, so they come back unchanged.
#include "platform/user/Clipboard.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/Window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

namespace {

HWND g_owner = nullptr;
bool g_open = false;
HGLOBAL g_lent = nullptr;  // the block GetClipboardData handed out

void ReleaseLent()
{
    if (g_lent != nullptr) GlobalFree(g_lent);
    g_lent = nullptr;
}

QClipboard* Board() { return qGuiApp != nullptr ? QGuiApplication::clipboard() : nullptr; }

// The exact bytes of a text that UTF-8 cannot carry; other programs see the text with replacement
// characters.
constexpr char kBytesFormat[] = "application/x-zelmar-text-bytes";

}  // namespace

BOOL OpenClipboard(HWND hWndNewOwner)
{
    if (g_open || Board() == nullptr) return FALSE;
    g_open = true;
    g_owner = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!g_open) return FALSE;
    g_open = false;
    g_owner = nullptr;
    ReleaseLent();
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!g_open) return FALSE;
    ReleaseLent();
    Board()->clear();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT uFormat, HGLOBAL hMem)
{
    if (!g_open || uFormat != CF_TEXT || hMem == nullptr) return nullptr;
    const auto* text = static_cast<const char*>(GlobalLock(hMem));
    if (text == nullptr) return nullptr;
    const std::size_t size = GlobalSize(hMem);
    const QByteArray bytes(text, static_cast<qsizetype>(strnlen(text, size)));
    GlobalUnlock(hMem);
    auto* data = new QMimeData;
    const QString unicode = QString::fromUtf8(bytes);
    data->setText(unicode);
    if (unicode.toUtf8() != bytes) data->setData(QString::fromLatin1(kBytesFormat), bytes);
    Board()->setMimeData(data);
    // The clipboard keeps its own copy of the text; the block it took is done with.
    GlobalFree(hMem);
    return hMem;
}

HGLOBAL GetClipboardData(UINT uFormat)
{
    if (!g_open || uFormat != CF_TEXT) return nullptr;
    const QMimeData* data = Board()->mimeData();
    if (data == nullptr || !data->hasText()) return nullptr;
    const QByteArray bytes = data->hasFormat(QString::fromLatin1(kBytesFormat)) ? data->data(QString::fromLatin1(kBytesFormat)) : data->text().toUtf8();
    ReleaseLent();
    g_lent = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size() + 1));
    void* block = g_lent != nullptr ? GlobalLock(g_lent) : nullptr;
    if (block == nullptr) {
        ReleaseLent();
        return nullptr;
    }
    std::memcpy(block, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    GlobalUnlock(g_lent);
    return g_lent;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    if (format != CF_TEXT || Board() == nullptr) return FALSE;
    const QMimeData* data = Board()->mimeData();
    return data != nullptr && data->hasText() ? TRUE : FALSE;
}
