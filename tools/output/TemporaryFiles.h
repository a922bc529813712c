#pragma once
// Temporary files that a signal must not leave behind. An output is written
// under a temporary name and renamed when complete; a tool killed on the way
// would leave that name on disk. The names are kept where a signal handler
// can reach them without allocating, and the handler installed by
// removeTemporariesOn() deletes them before the process dies of the signal
// as it would have (a SIGQUIT still dumps core).
#include <initializer_list>
#include <string>

// Creates a file from a mkstemp() pattern ("...XXXXXX", replaced by the
// name made) and remembers it; no signal can arrive between the two. Returns
// the open descriptor and sets `slot` for forgetTemporary(), or returns -1
// with errno set. A file is only remembered while one of 16 slots is free
// and its name fits 4095 bytes; otherwise `slot` is -1 and only its owner
// removes it. A tool writes a handful of files at once, from one thread.
int createTemporary(std::string& pattern, int& slot);

// The file in `slot` is gone or has its final name; -1 is ignored.
void forgetTemporary(int slot);

// From now on each of these signals removes every remembered file, then ends
// the process with the signal's own default action.
void removeTemporariesOn(std::initializer_list<int> signals);
