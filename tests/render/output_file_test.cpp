// The tools' output file under signals: a fatal signal removes what is being
// written and leaves what was finished.
#include "RenderTestSupport.h"
#include "tools/output/OutputFile.h"
#include "tools/output/TemporaryFiles.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(OutputFile, FatalSignalRemovesTheFileBeingWrittenAndKeepsTheFinishedOne) {
    for (int signal : {SIGHUP, SIGINT, SIGTERM, SIGQUIT}) {
        const std::string folder = rendertest::makeFolder("signal");
        const pid_t child = fork();
        // The signal has to end a process, so a forked child takes it while the test runner waits.
        // A new child and folder per signal keep one round's files out of the next.
        if (child == 0) {
            // SIGQUIT's default action also dumps core, and a zero limit keeps a core file from
            // being left behind.
            const rlimit noCore = {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            removeTemporariesOn({signal});
            std::string error;
            OutputFile finished, unfinished;
            const bool ok = finished.open(folder + "/kept.bin", error) && finished.write("done", 4, error) &&
                            finished.commit(error) && unfinished.open(folder + "/lost.bin", error) &&
                            unfinished.write("half", 4, error);
            // _exit skips exit handlers and stream flushing inherited from the runner. Code 3
            // marks failed setup and 4 a survived signal, and the assertion below prints whichever
            // came back.
            if (!ok) _exit(3);
            raise(signal);
            _exit(4);  // not reached: the signal ends the process
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(signal) << ": exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        // Comparing the whole listing also catches a leftover under a temporary name.
        EXPECT_EQ(rendertest::listFolder(folder), std::vector<std::string>{"kept.bin"}) << strsignal(signal);
        EXPECT_EQ(rendertest::readFile(folder + "/kept.bin"), "done");
    }
}

}  // namespace
