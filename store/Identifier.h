// The identifier as an identifier field's text spells it.
#pragma once

#include <cstdint>

// Skips leading blanks and tabs, takes one optional sign, reads decimal digits up to the first
// other character accumulating in 32 bits, and keeps the low 16 bits as a signed number. A text
// without digits gives 0.
inline short ParseIdentifier(const char* text)
{
    const char* p = text != nullptr ? text : "";
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::uint32_t value = 0;
    while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<std::uint32_t>(*p++ - '0');
    if (negative) value = 0u - value;
    return static_cast<short>(static_cast<std::uint16_t>(value & 0xFFFF));
}
