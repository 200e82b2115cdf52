#pragma once
// The id of a process that has run and ended: what a file left by a killed
// program names as its owner.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veltra::test {

inline pid_t EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace veltra::test
