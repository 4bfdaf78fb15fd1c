// Files by handle over POSIX descriptors. Reads and writes retry on interruption and loop until the
// count is done or the file ends, so a short count always means end of file or an error.
#include "platform/kernel/Kernel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

std::unordered_set<int>& OpenFiles()
{
    static std::unordered_set<int> files;
    return files;
}

bool IsOurs(HFILE hFile) { return OpenFiles().count(hFile) != 0; }

}  // namespace

HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT uStyle)
{
    if (lpReOpenBuff != nullptr) {
        *lpReOpenBuff = OFSTRUCT{};
        if (lpFileName != nullptr)
            std::strncpy(lpReOpenBuff->szPathName, lpFileName, sizeof lpReOpenBuff->szPathName - 1);
    }
    if (lpFileName == nullptr || *lpFileName == '\0') {
        if (lpReOpenBuff != nullptr) lpReOpenBuff->nErrCode = ENOENT;
        return HFILE_ERROR;
    }

    const int access = (uStyle & OF_READWRITE) != 0                ? O_RDWR
                       : (uStyle & (OF_WRITE | OF_CREATE)) != 0 ? O_WRONLY
                                                                : O_RDONLY;
    // O_NONBLOCK keeps a named pipe from blocking the open; it is refused just below anyway.
    const int flags = access | O_CLOEXEC | O_NONBLOCK | ((uStyle & OF_CREATE) != 0 ? O_CREAT | O_TRUNC : 0);

    int fd = -1;
    do {
        fd = ::open(lpFileName, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        // Only regular files are files here: a folder or a device would read strangely or block.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            fd = -1;
            errno = EISDIR;
        } else {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        }
    }
    if (fd < 0) {
        if (lpReOpenBuff != nullptr) lpReOpenBuff->nErrCode = static_cast<WORD>(errno);
        return HFILE_ERROR;
    }
    if ((uStyle & OF_EXIST) != 0) {
        ::close(fd);
        return 0;
    }
    OpenFiles().insert(fd);
    return fd;
}

UINT _lread(HFILE hFile, void* lpBuffer, UINT cb)
{
    if (!IsOurs(hFile)) return static_cast<UINT>(HFILE_ERROR);
    auto* p = static_cast<char*>(lpBuffer);
    UINT done = 0;
    while (done < cb) {
        const ssize_t n = ::read(hFile, p + done, cb - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return done != 0 ? done : static_cast<UINT>(HFILE_ERROR);
        }
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

UINT _lwrite(HFILE hFile, const void* lpBuffer, UINT cb)
{
    if (!IsOurs(hFile)) return static_cast<UINT>(HFILE_ERROR);
    const auto* p = static_cast<const char*>(lpBuffer);
    UINT done = 0;
    while (done < cb) {
        const ssize_t n = ::write(hFile, p + done, cb - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return static_cast<UINT>(HFILE_ERROR);
        }
        done += static_cast<UINT>(n);
    }
    return done;
}

LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin)
{
    if (!IsOurs(hFile)) return HFILE_ERROR;
    const int whence = iOrigin == FILE_CURRENT ? SEEK_CUR : iOrigin == FILE_END ? SEEK_END : SEEK_SET;
    const off_t pos = ::lseek(hFile, lOffset, whence);
    if (pos < 0 || pos > 0x7FFFFFFF) return HFILE_ERROR;
    return static_cast<LONG>(pos);
}

HFILE _lclose(HFILE hFile)
{
    if (OpenFiles().erase(hFile) == 0) return HFILE_ERROR;
    return ::close(hFile) == 0 ? 0 : HFILE_ERROR;
}

std::size_t OpenFileCount() { return OpenFiles().size(); }
