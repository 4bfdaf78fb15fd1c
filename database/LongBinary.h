// A long binary value: a movable global memory block with the value's bytes, and their count.
#pragma once

#include "framework/Object.h"

class CLongBinary : public CObject {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CLongBinary() = default;
    // Frees the block, if any.
    ~CLongBinary() override;
    CLongBinary(const CLongBinary&) = delete;
    CLongBinary& operator=(const CLongBinary&) = delete;

    HGLOBAL m_hData = nullptr;  // owned
    DWORD m_dwDataLength = 0;
};
