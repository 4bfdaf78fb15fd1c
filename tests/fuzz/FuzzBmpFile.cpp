// libFuzzer: the whole reader, from the bytes of a file to a device bitmap. Every input must leave
// no file open, no block and no GDI object behind.
#include "dib/DibFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Pictures of more than a quarter of a megapixel are bounded by rules the unit tests cover; here they
// would only slow the search down.
bool Huge(const std::uint8_t* data, std::size_t size)
{
    const std::size_t at = size >= 2 && data[0] == 'B' && data[1] == 'M' ? 14 : 0;
    if (size < at + 12) return false;
    std::uint32_t headerSize;
    std::memcpy(&headerSize, data + at, 4);
    std::int64_t w, h;
    if (headerSize == 12) {
        w = data[at + 4] | data[at + 5] << 8;
        h = data[at + 6] | data[at + 7] << 8;
    } else {
        std::int32_t w32, h32;
        std::memcpy(&w32, data + at + 4, 4);
        std::memcpy(&h32, data + at + 8, 4);
        w = w32;
        h = h32;
    }
    return std::llabs(w) * std::llabs(h) > (std::int64_t{1} << 18);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (Huge(data, size)) return 0;
    // A file in memory, opened by path as the program opens the user's file.
    static const int fd = memfd_create("fuzz.bmp", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

    const HBITMAP hbm = BitmapFromFile(path.c_str());
    if (hbm != nullptr) {
        BITMAP bm{};
        if (GetObject(hbm, sizeof bm, &bm) != sizeof bm || bm.bmBitsPixel != 32) std::abort();
        DeleteObject(hbm);
    }
    if (OpenFileCount() != 0 || GlobalBlockCount() != 0 || GdiObjectCount() != 0 || DeviceContextCount() != 0)
        std::abort();
    return 0;
}
