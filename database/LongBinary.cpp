/*
 * Gives the long binary value its runtime class and frees its global memory block on destruction.
 */
#include "database/LongBinary.h"

#include "platform/kernel/Kernel.h"

const CRuntimeClass CLongBinary::runtimeClass{"CLongBinary", sizeof(CLongBinary), 0xFFFF, nullptr, &CObject::runtimeClass};
const CRuntimeClass* CLongBinary::GetRuntimeClass() const { return &runtimeClass; }

CLongBinary::~CLongBinary()
{
    if (m_hData != nullptr) GlobalFree(m_hData);
}
