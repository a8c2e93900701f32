#pragma once

namespace image {

// Makes a write past the process's file-size limit (`ulimit -f`) fail with EFBIG ("File too
// large"), which the writers report and clean up after, instead of the system ending the
// program with SIGXFSZ. Call it once, early in main, before any file is written; it changes
// the process's disposition of that signal and nothing else. Does nothing where the system
// has no such signal.
void IgnoreFileSizeLimitSignal();

} // namespace image
