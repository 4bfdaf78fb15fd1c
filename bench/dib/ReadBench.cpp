// A 4000 x 3000 picture at 24, 8 and 1 bits, read from its file into a device bitmap by the reader
// (BitmapFromFile), side by side in one run with Qt's QImageReader reading the same file and
// converting it to QImage::Format_RGB32, and with the floor of this pipeline: reading the file and
// copying its pixel bytes into a fresh buffer. A second floor, for reference only, reads the file
// and fills a fresh buffer of the display bitmap's size in the memory the platform uses for
// bitmaps: the least any reader producing display pixels does. The variants run interleaved, round
// after round, and the medians are compared with the budgets. Peak memory is measured per variant
// in a fresh child process (VmHWM above the resident size before the read).
#include "dib/DibFile.h"
#include "platform/kernel/ZeroedMemory.h"
#include "tests/dib/BmpBuilder.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

std::string MakeFile(const std::string& dir, WORD bitCount)
{
    bmp::File f;
    f.width = kWidth;
    f.height = kHeight;
    f.bitCount = bitCount;
    if (bitCount <= 8)
        for (int i = 0; i < (1 << bitCount); ++i) {
            const int v = i * 255 / ((1 << bitCount) - 1);
            f.colours.push_back({static_cast<BYTE>(v), static_cast<BYTE>(255 - v / 2), static_cast<BYTE>(v / 3)});
        }
    const std::size_t stride = ((static_cast<std::size_t>(kWidth) * bitCount + 31) / 32) * 4;
    f.bits.assign(stride * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = f.bits.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < kWidth; ++x) {
            // A smooth picture with some grain, like a photo.
            const unsigned grain = (static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >> 28;
            if (bitCount == 24) {
                row[3 * x] = static_cast<BYTE>(x * 255 / kWidth + grain);
                row[3 * x + 1] = static_cast<BYTE>(y * 255 / kHeight + grain);
                row[3 * x + 2] = static_cast<BYTE>((x + y) * 255 / (kWidth + kHeight));
            } else if (bitCount == 8) {
                row[x] = static_cast<BYTE>((x + y) * 255 / (kWidth + kHeight) + grain);
            } else if (((x ^ y) & 1) != 0 || grain > 12) {
                row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
        }
    }
    const std::string path = dir + "/picture" + std::to_string(bitCount) + ".bmp";
    f.Write(path);
    return path;
}

long long Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<long long>(in.tellg());
}

// The whole file into a buffer from `allocate`.
template <class Allocate>
BYTE* ReadWhole(const std::string& path, std::size_t& size, Allocate allocate)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
    ::lseek(fd, 0, SEEK_SET);
    auto* file = static_cast<BYTE*>(allocate(size));
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, file + done, size - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return file;
}

// The floor: the file's bytes into memory, and its pixel bytes into a fresh buffer.
std::size_t Floor(const std::string& path)
{
    std::size_t size = 0;
    BYTE* file = ReadWhole(path, size, [](std::size_t n) { return std::malloc(n); });
    DWORD offBits;
    std::memcpy(&offBits, file + 10, 4);
    const std::size_t pixels = size - offBits;
    auto* copy = static_cast<BYTE*>(std::malloc(pixels));
    std::memcpy(copy, file + offBits, pixels);
    const std::size_t check = copy[pixels / 2];
    std::free(copy);
    std::free(file);
    return check;
}

// The display floor: the file into memory, then every byte of a display-sized bitmap written.
std::size_t DisplayFloor(const std::string& path)
{
    std::size_t size = 0;
    BYTE* file = ReadWhole(path, size, [](std::size_t n) { return platform::AllocateZeroed(n); });
    const std::size_t displayBytes = std::size_t{4} * kWidth * kHeight;
    auto* display = static_cast<BYTE*>(platform::AllocateZeroed(displayBytes));
    std::memset(display, file[size / 2], displayBytes);
    const std::size_t check = display[displayBytes / 2];
    platform::FreeZeroed(display, displayBytes);
    platform::FreeZeroed(file, size);
    return check;
}

std::size_t Reader(const std::string& path)
{
    const HBITMAP hbm = BitmapFromFile(path.c_str());
    if (hbm == nullptr) std::abort();
    DeleteObject(hbm);
    return 1;
}

std::size_t QtReader(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    if (image.width() != kWidth) std::abort();
    return static_cast<std::size_t>(image.constBits()[0]);
}

double Seconds(const std::function<std::size_t(const std::string&)>& run, const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    volatile std::size_t sink = run(path);
    (void)sink;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long StatusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::strtol(line.c_str() + n + 1, nullptr, 10);
    return -1;
}

// Peak resident memory of one run above the resident size before it, in a fresh process.
double PeakMiB(const std::function<std::size_t(const std::string&)>& run, const std::string& path)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::ofstream("/proc/self/clear_refs") << "5";  // resets VmHWM to the current resident size
        const long before = StatusKiB("VmRSS:");
        run(path);
        const long peak = StatusKiB("VmHWM:") - before;
        if (::write(pipeFds[1], &peak, sizeof peak) != sizeof peak) ::_exit(1);
        ::_exit(0);
    }
    long peak = -1;
    if (::read(pipeFds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    ::waitpid(pid, nullptr, 0);
    return static_cast<double>(peak) / 1024.0;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 != 0 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    char dirTemplate[] = "/tmp/zelmar-bench-XXXXXX";
    const std::string dir = ::mkdtemp(dirTemplate);

    std::printf("%d x %d, %d rounds, medians in ms (display: the display floor); peak memory above the start, in MiB\n",
                kWidth, kHeight, rounds);
    std::printf("%4s %8s %8s %8s %8s %6s %7s %7s %8s %8s %8s %8s  %s\n", "bits", "zelmar", "qt", "floor", "display", "z/qt",
                "z/floor", "z/disp", "peak z", "budget", "peak qt", "pk floor", "verdict");
    bool allWithin = true;
    for (const WORD bitCount : {24, 8, 1}) {
        const std::string path = MakeFile(dir, bitCount);
        const std::function<std::size_t(const std::string&)> variants[] = {Reader, QtReader, Floor, DisplayFloor};
        std::vector<double> times[4];
        for (const auto& v : variants) v(path);  // page cache and first-use costs
        for (int r = 0; r < rounds; ++r)
            for (int i = 0; i < 4; ++i) times[i].push_back(Seconds(variants[i], path));
        const double z = Median(times[0]) * 1e3, q = Median(times[1]) * 1e3, fl = Median(times[2]) * 1e3,
                     disp = Median(times[3]) * 1e3;

        // The packed block is the file without its file header; the device bitmap 4 bytes a pixel.
        const double budgetMiB = (static_cast<double>(Bytes(path) - 14) + 4.0 * kWidth * kHeight) / (1 << 20) + 1.0;
        const double peakZ = PeakMiB(Reader, path), peakQ = PeakMiB(QtReader, path), peakF = PeakMiB(Floor, path);

        const double qtBudget = bitCount == 24 ? 0.8 : 1.0;
        const bool within = z <= qtBudget * q && z <= 2.0 * fl && peakZ <= budgetMiB;
        allWithin = allWithin && within;
        std::printf("%4d %8.2f %8.2f %8.2f %8.2f %6.2f %7.2f %7.2f %8.1f %8.1f %8.1f %8.1f  %s (z <= %.1f x qt, <= 2 x floor)\n",
                    bitCount, z, q, fl, disp, z / q, z / fl, z / disp, peakZ, budgetMiB, peakQ, peakF,
                    within ? "within" : "OVER", qtBudget);
        std::remove(path.c_str());
    }
    ::rmdir(dir.c_str());
    return allWithin ? 0 : 1;
}
