// The common file dialogs over the toolkit's own file dialog: the same dialog on every desktop,
// with name filters that ignore letter case.
#include "platform/user/CommonDialogs.h"

#include "platform/user/Window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <cstring>

namespace {

// Outcome of the latest dialog call, shared by both entry points. Run clears it first, so a cancel
// after an earlier failure reads as 0.
DWORD g_lastError = 0;

// "Bitmap Files (*.bmp) " with " *.bmp" becomes "Bitmap Files (*.bmp)".
QStringList NameFilters(LPCSTR filter)
{
    QStringList filters;
    // Each turn consumes one description and one pattern, stepping over their NULs. The empty text
    // that ends the list stops the loop; a last description without a pattern is dropped.
    for (const char* p = filter; p != nullptr && *p != '\0';) {
        const char* description = p;
        p += std::strlen(p) + 1;
        if (*p == '\0') break;
        const char* pattern = p;
        p += std::strlen(p) + 1;
        QString name = QString::fromUtf8(description).trimmed();
        // Qt takes the patterns from the parentheses, so a group already closing the description
        // is cut off first. "Pictures (all)" with "*.bmp; *.png" becomes "Pictures (*.bmp *.png)".
        if (name.endsWith(QLatin1Char(')')))
            if (const auto open = name.lastIndexOf(QLatin1Char('(')); open >= 0) name = name.left(open).trimmed();
        const QString patterns = QString::fromUtf8(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).simplified();
        filters << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return filters;
}

BOOL Run(OPENFILENAME* ofn, bool save)
{
    g_lastError = 0;
    // These refusals leave the error at 0, so to the caller they look like a cancel.
    if (ofn == nullptr || ofn->lpstrFile == nullptr || ofn->nMaxFile == 0 || !platform::Started()) return FALSE;
    QWidget* owner = platform::user::OuterWidget(ofn->hwndOwner);
    QFileDialog dialog(owner != nullptr ? owner->window() : nullptr);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving needs AnyFile even with OFN_FILEMUSTEXIST set, since a new name must be accepted.
    dialog.setFileMode(!save && (ofn->Flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so it is the absence of the flag that needs an option
    // set.
    if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) == 0) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (ofn->lpstrTitle != nullptr) dialog.setWindowTitle(QString::fromUtf8(ofn->lpstrTitle));
    if (ofn->lpstrDefExt != nullptr && *ofn->lpstrDefExt != '\0') dialog.setDefaultSuffix(QString::fromUtf8(ofn->lpstrDefExt));
    if (ofn->lpstrInitialDir != nullptr && *ofn->lpstrInitialDir != '\0') dialog.setDirectory(QString::fromUtf8(ofn->lpstrInitialDir));

    const QStringList filters = NameFilters(ofn->lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // From 1-based to 0-based: with three filters, 2 selects position 1, while 0 or 7 falls
        // back to the first.
        const qsizetype index = ofn->nFilterIndex > 0 ? static_cast<qsizetype>(ofn->nFilterIndex) - 1 : 0;
        dialog.selectNameFilter(filters.value(index < filters.size() ? index : 0));
    }
    // An initial name with wildcards is a pattern, not a name to propose.
    const QString initial = QString::fromUtf8(ofn->lpstrFile);
    if (!initial.isEmpty() && !initial.contains(QLatin1Char('*')) && !initial.contains(QLatin1Char('?'))) dialog.selectFile(initial);

    const int result = dialog.exec();
    // The window that opened the dialog has the keyboard again, whatever the window system does.
    if (QWidget* back = dialog.parentWidget(); back != nullptr && back->isVisible()) back->activateWindow();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return FALSE;
    const QString chosen = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    const QByteArray path = chosen.toUtf8();
    // The size counts UTF-8 bytes, not characters, and the 1 is for the NUL: a 20-byte path needs
    // nMaxFile of at least 21. On failure the caller's buffer keeps its initial text.
    if (static_cast<DWORD>(path.size()) + 1 > ofn->nMaxFile) {
        g_lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, path.constData(), static_cast<std::size_t>(path.size()) + 1);
    const auto slash = path.lastIndexOf('/');
    ofn->nFileOffset = static_cast<WORD>(slash + 1);
    const auto dot = path.lastIndexOf('.');
    // A dot counts only after the last slash. "/a/pic.bmp" gives name offset 3 and extension
    // offset 7; "/a.b/readme" has its only dot in the folder, so the extension offset is 11, the
    // terminating NUL.
    ofn->nFileExtension = static_cast<WORD>(dot > slash ? dot + 1 : path.size());
    if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > 0) {
        const QByteArray title = path.mid(slash + 1);
        // Unlike the full path, a title that does not fit is cut to the buffer instead of failing
        // the call.
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(title.size()), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, title.constData(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return Run(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return Run(ofn, true); }
DWORD CommDlgExtendedError() { return g_lastError; }
