#pragma once

#include <csignal>
#include <unistd.h>

// For QProcess::setChildProcessModifier: the child's standard output becomes a pipe whose
// reader has already ended, with SIGPIPE's default action, as a shell's pipeline starts it.
inline void OutputToEndedPipe()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return;
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[0]);
    ::close(ends[1]);
    std::signal(SIGPIPE, SIG_DFL);
}
