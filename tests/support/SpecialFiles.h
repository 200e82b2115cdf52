#pragma once
// Things that stand where a program expects one of its files: a FIFO, a
// symbolic link. A test that opens them can hang if the code under test waits
// on the FIFO; HangGuard ends the whole test program instead (SIGALRM), so the
// fault shows as a failure rather than a run that never ends.
#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline bool MakeFifo(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

inline bool MakeLink(const std::string& target, const std::string& link)
{
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

class HangGuard
{
public:
    HangGuard() { ::alarm(60); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};
