/*
 * Links class records into one list and answers kinship and name queries by walking two chains.
 * Each constructor puts its record at the head, so the next pointers lead from the newest to the
 * oldest, while the base pointers lead from a class up to its root.
 */
#include "framework/Object.h"

#include <cstring>

namespace {
// Null before any constructor runs, so records in different files can register in any order.
const CRuntimeClass* g_firstClass = nullptr;
}

CRuntimeClass::CRuntimeClass(const char* name, int size, UINT schema, CObject* (*create)(), const CRuntimeClass* base)
    : m_lpszClassName(name), m_nObjectSize(size), m_wSchema(schema), m_pfnCreateObject(create), m_pBaseClass(base),
      m_pNextClass(g_firstClass)
{
    g_firstClass = this;
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Starts at the class itself, so a class counts as derived from itself. Records are compared
    // by address, not by name.
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass)
        if (c == pBaseClass) return TRUE;
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::First() { return g_firstClass; }

const CRuntimeClass* CRuntimeClass::FromName(const char* name)
{
    // The search is case-sensitive, and of two records with one name the later registered is
    // found.
    for (const CRuntimeClass* c = g_firstClass; c != nullptr; c = c->m_pNextClass)
        if (std::strcmp(c->m_lpszClassName, name) == 0) return c;
    return nullptr;
}

const CRuntimeClass CObject::runtimeClass{"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};
const CRuntimeClass* CObject::GetRuntimeClass() const { return &runtimeClass; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

void CObject::Serialize(CArchive&) {}
