// The root object class and run-time class records: a name, a schema, an optional creation step
// and the base class, registered during static initialisation.
#pragma once

#include "platform/Windows.h"

class CObject;
class CArchive;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF: never serialised
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;
    const CRuntimeClass* m_pNextClass = nullptr;

    // Registers the record; records are static objects that live for the whole run.
    CRuntimeClass(const char* name, int size, UINT schema, CObject* (*create)(), const CRuntimeClass* base);
    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;

    // A new object of the class, or null when the class cannot be created from its record.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    static const CRuntimeClass* First();
    static const CRuntimeClass* FromName(const char* name);
};

// The creation step of a record, for classes the framework may create by name.
template <class T>
CObject* CreateObjectOf()
{
    return new T;
}

class CObject {
public:
    static const CRuntimeClass runtimeClass;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    // The class-kind test: true when the object's class is pClass or derives from it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    // Stores the object into, or loads it from, an archive; the root class has nothing to store.
    virtual void Serialize(CArchive& ar);

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// The record of T: its own, or its nearest base's when T has none.
template <class T>
const CRuntimeClass* RuntimeClass()
{
    return &T::runtimeClass;
}

// A checked down-cast by run-time class: null when the object is not a T.
template <class T>
T* DynamicDowncast(CObject* object)
{
    return object != nullptr && object->IsKindOf(RuntimeClass<T>()) ? static_cast<T*>(object) : nullptr;
}
