/*
 * Wraps one file handle with the old Windows file calls. Open reports failure by its return value
 * and an optional exception object, while Close, Read and Write throw CFileException. The handle
 * is HFILE_ERROR whenever no file is open, and both Close and the destructor go by that.
 */
#include "framework/File.h"

#include "platform/kernel/Kernel.h"

CFile::~CFile()
{
    // The result is dropped because a destructor must not throw; call Close first to learn of a
    // failure.
    if (m_hFile != HFILE_ERROR) _lclose(m_hFile);
}

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    Close();
    OFSTRUCT of;
    // Read-write is tested before write, and read is what remains: modeCreate with modeReadWrite
    // gives OF_READWRITE and OF_CREATE.
    UINT style = (nOpenFlags & modeReadWrite) != 0 ? OF_READWRITE : (nOpenFlags & modeWrite) != 0 ? OF_WRITE : OF_READ;
    if ((nOpenFlags & modeCreate) != 0) style |= OF_CREATE;
    m_hFile = OpenFile(lpszFileName, &of, style);
    if (m_hFile == HFILE_ERROR) {
        if (pError != nullptr) {
            pError->m_lOsError = of.nErrCode;
            pError->m_cause = CFileException::OsErrorToException(of.nErrCode);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::Close()
{
    if (m_hFile == HFILE_ERROR) return;
    const HFILE h = m_hFile;
    // Reset before closing, so that the destructor does not close the handle a second time if the
    // throw below happens.
    m_hFile = HFILE_ERROR;
    if (_lclose(h) != 0) AfxThrowFileException(CFileException::generic, -1, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    const UINT n = _lread(m_hFile, lpBuf, nCount);
    if (n == static_cast<UINT>(HFILE_ERROR)) AfxThrowFileException(CFileException::hardIO, -1, m_strFileName);
    return n;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    // A zero-length _lwrite is not harmless in the Windows API: it sets the end of the file at the
    // current position.
    if (nCount == 0) return;
    // A short write counts as a full disk.
    if (_lwrite(m_hFile, lpBuf, nCount) != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

DWORD CFile::GetLength() const
{
    // The length is found by seeking to the end, so the position is noted first and restored for
    // the next read or write.
    const LONG here = _llseek(m_hFile, 0, FILE_CURRENT);
    const LONG end = _llseek(m_hFile, 0, FILE_END);
    _llseek(m_hFile, here, FILE_BEGIN);
    return end < 0 ? 0 : static_cast<DWORD>(end);
}
