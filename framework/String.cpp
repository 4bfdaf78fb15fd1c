/*
 * Implements the larger operations of a byte string kept in one std::string: caseless comparison,
 * slicing, trimming, direct buffer access and loading from resources. Slices clamp their counts
 * and positions to the current length, so an argument out of range shortens the result instead of
 * failing. GetBuffer pads the string with zeros, and ReleaseBuffer has to follow it before the
 * length means the text again.
 */
#include "framework/String.h"

#include "platform/user/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>

int CString::CompareNoCase(const char* psz) const
{
    const std::string_view other = psz != nullptr ? psz : "";
    const std::size_t n = std::min(m_data.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, for which it is
        // undefined.
        const int a = std::tolower(static_cast<unsigned char>(m_data[i]));
        const int b = std::tolower(static_cast<unsigned char>(other[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    return m_data.size() == other.size() ? 0 : m_data.size() < other.size() ? -1 : 1;
}

CString CString::Left(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_data.data(), nCount);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const
{
    nFirst = std::clamp(nFirst, 0, GetLength());
    // nFirst is already in range, so the rest cannot be negative: on "abcde", Mid(3, 9) cuts
    // nCount to 2 and gives "de".
    nCount = std::clamp(nCount, 0, GetLength() - nFirst);
    return CString(m_data.data() + nFirst, nCount);
}

CString CString::Right(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_data.data() + (GetLength() - nCount), nCount);
}

void CString::MakeUpper()
{
    for (char& c : m_data) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CString::MakeLower()
{
    for (char& c : m_data) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CString::TrimLeft()
{
    const auto first = m_data.find_first_not_of(" \t\r\n");
    // Text made only of blanks has no first kept character, so all of it goes.
    m_data.erase(0, first == std::string::npos ? m_data.size() : first);
}

void CString::TrimRight()
{
    const auto last = m_data.find_last_not_of(" \t\r\n");
    m_data.erase(last == std::string::npos ? 0 : last + 1);
}

char* CString::GetBuffer(int nMinBufLength)
{
    // One more than asked for, so the terminating zero stays inside the characters we own.
    const std::size_t want = static_cast<std::size_t>(std::max(nMinBufLength, GetLength())) + 1;
    m_data.resize(want, '\0');
    return m_data.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0) nNewLength = static_cast<int>(std::strlen(m_data.c_str()));
    m_data.resize(static_cast<std::size_t>(std::min(nNewLength, GetLength())));
}

char* CString::GetBufferSetLength(int nNewLength)
{
    char* p = GetBuffer(nNewLength);
    // GetBuffer left at least nNewLength + 1 characters, so this only shortens the string.
    m_data.resize(static_cast<std::size_t>(std::max(nNewLength, 0)));
    return p;
}

BOOL CString::LoadString(UINT nID)
{
    const char* text = platform::FindString(nID);
    m_data = text != nullptr ? text : "";
    return text != nullptr ? TRUE : FALSE;
}

void AfxFormatString1(CString& rString, UINT nIDS, const char* lpsz1)
{
    CString pattern;
    pattern.LoadString(nIDS);
    std::string out = pattern.str();
    const std::string value = lpsz1 != nullptr ? lpsz1 : "";
    // The search resumes behind the inserted text, so a "%1" inside lpsz1 is not replaced again:
    // "Open %1?" with "a%1" is changed at 5 and searched on from 8.
    for (std::size_t pos = out.find("%1"); pos != std::string::npos; pos = out.find("%1", pos + value.size()))
        out.replace(pos, 2, value);
    rString = CString(std::string_view(out));
}
