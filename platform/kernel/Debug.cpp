/*
 * Passes debug text to standard error and flushes it; null is ignored.
 */
#include "platform/kernel/Kernel.h"

#include <cstdio>
#include <cstring>

void OutputDebugString(LPCSTR lpOutputString)
{
    if (lpOutputString == nullptr) return;
    std::fwrite(lpOutputString, 1, std::strlen(lpOutputString), stderr);
    std::fflush(stderr);
}
