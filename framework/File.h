// Files and archives: what a document's storing and loading go through.
#pragma once

#include "framework/Exception.h"
#include "framework/String.h"

class CFile {
public:
    // modeRead is zero and cannot be tested as a bit; it is the absence of the other two modes.
    enum OpenFlags : UINT { modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002, modeCreate = 0x1000 };

    CFile() = default;
    ~CFile();
    // Two objects with the same handle would both close it.
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Closes a file that is still open first, and that step can throw even though a failed open
    // only returns FALSE.
    BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    void Close();
    UINT Read(void* lpBuf, UINT nCount);
    void Write(const void* lpBuf, UINT nCount);
    DWORD GetLength() const;
    const CString& GetFilePath() const { return m_strFileName; }

private:
    HFILE m_hFile = HFILE_ERROR;
    CString m_strFileName;
};

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1 };

    // The file is borrowed: it must be open in a fitting mode and outlive the archive's use.
    CArchive(CFile* pFile, UINT nMode) : m_pFile(pFile), m_nMode(nMode) {}
    BOOL IsStoring() const { return m_nMode == store ? TRUE : FALSE; }
    BOOL IsLoading() const { return m_nMode == load ? TRUE : FALSE; }
    CFile* GetFile() const { return m_pFile; }
    void Write(const void* lpBuf, UINT nMax) { m_pFile->Write(lpBuf, nMax); }
    UINT Read(void* lpBuf, UINT nMax) { return m_pFile->Read(lpBuf, nMax); }
    // Only lets go of the file, which the caller still has to close. Reading or writing through
    // the archive is not allowed afterwards.
    void Close() { m_pFile = nullptr; }

    class CDocument* m_pDocument = nullptr;

private:
    CFile* m_pFile;
    UINT m_nMode;
};
