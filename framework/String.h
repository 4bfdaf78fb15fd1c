// An 8-bit string with a counted length, copied by value. Text is UTF-8 where it meets the window
// system or the database; positions and lengths count bytes.
#pragma once

#include "platform/Windows.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* psz) : m_data(psz != nullptr ? psz : "") {}
    CString(const char* pch, int nLength) : m_data(pch != nullptr && nLength > 0 ? std::string(pch, static_cast<std::size_t>(nLength)) : std::string()) {}
    CString(char ch, int nRepeat = 1) : m_data(nRepeat > 0 ? static_cast<std::size_t>(nRepeat) : 0, ch) {}
    explicit CString(std::string_view s) : m_data(s) {}

    int GetLength() const { return static_cast<int>(m_data.size()); }
    BOOL IsEmpty() const { return m_data.empty() ? TRUE : FALSE; }
    void Empty() { m_data.clear(); }

    // Index checks belong to the caller; out of range reads give 0 and writes do nothing.
    char GetAt(int nIndex) const { return nIndex >= 0 && nIndex < GetLength() ? m_data[static_cast<std::size_t>(nIndex)] : '\0'; }
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch)
    {
        if (nIndex >= 0 && nIndex < GetLength()) m_data[static_cast<std::size_t>(nIndex)] = ch;
    }

    operator const char*() const { return m_data.c_str(); }
    const std::string& str() const { return m_data; }

    CString& operator=(const char* psz)
    {
        m_data = psz != nullptr ? psz : "";
        return *this;
    }
    CString& operator=(char ch)
    {
        m_data.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& s)
    {
        m_data += s.m_data;
        return *this;
    }
    CString& operator+=(const char* psz)
    {
        if (psz != nullptr) m_data += psz;
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_data += ch;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(std::string_view(a.m_data + b.m_data)); }
    friend CString operator+(const CString& a, const char* b) { return a + CString(b); }
    friend CString operator+(const char* a, const CString& b) { return CString(a) + b; }
    friend CString operator+(const CString& a, char b) { return a + CString(b); }

    int Compare(const char* psz) const { return m_data.compare(psz != nullptr ? psz : ""); }
    int CompareNoCase(const char* psz) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_data == b.m_data; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_data < b.m_data; }

    // -1 when not found.
    int Find(char ch) const { return ToIndex(m_data.find(ch)); }
    int Find(const char* psz) const { return ToIndex(m_data.find(psz != nullptr ? psz : "")); }
    int ReverseFind(char ch) const { return ToIndex(m_data.rfind(ch)); }

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;
    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();

    // A writable buffer of at least nMinBufLength characters plus a terminating zero; the string
    // keeps its characters. ReleaseBuffer(-1) takes the length from the first zero.
    char* GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    char* GetBufferSetLength(int nNewLength);

    // Loads a string resource; FALSE (and empty) when there is none.
    BOOL LoadString(UINT nID);

private:
    static int ToIndex(std::size_t pos) { return pos == std::string::npos ? -1 : static_cast<int>(pos); }
    std::string m_data;
};

// Replaces "%1" in the string resource nIDS with lpsz1.
void AfxFormatString1(CString& rString, UINT nIDS, const char* lpsz1);
