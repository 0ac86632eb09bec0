#pragma once

#include <functional>
#include <string>

namespace tessarin::testsupport {

// Makes a named pipe (FIFO) at path; throws when it cannot be made.
void MakeFifo(const std::string& path);

// Runs `call`, which is given the FIFO at fifoPath in place of a file and
// must not wait on it. Should it wait all the same (stuck in open() or
// read()), a helper writes `feed` into the pipe and closes it after a grace
// period, so that the stuck call returns with `feed` as the file's content
// and the test fails on what it got instead of hanging the run.
void RunBesideFifo(const std::string& fifoPath, const std::string& feed,
                   const std::function<void()>& call);

} // namespace tessarin::testsupport
