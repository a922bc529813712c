/*
 * Runs the built capture tool in a child process and makes the small media files its tests feed
 * it. Both ways of running it share one fork-and-exec step: one waits and reads the captured
 * streams back from a scratch folder, the other returns at once with a process id that must later
 * be waited for. The fixture writers build their sound and pictures in memory and then write them
 * to the given path.
 */
#include "RenderTestSupport.h"
#include "music/OggWriter.h"
#include "music/Synth.h"
#include "support/BuildPaths.h"

#include <cairo.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rendertest {

std::string makeFolder(const std::string& tag) { return testsupport::makeTempDir("render-" + tag); }

// Follows symbolic links, so a dangling link counts as missing, while a folder counts as existing.
bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, the same as an empty folder.
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    // readdir promises no order; sorting lets tests compare the result with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Starts the capture tool in `folder` with its standard output and error
// going to the two files; the child's id.
static pid_t forkRender(const std::vector<std::string>& arguments, const std::string& folder,
                        const std::string& outPath, const std::string& errPath, ChildSetUp inChild) {
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // Runs after the redirection, so it can close or replace the standard streams the tool
        // will see.
        if (inChild) inChild();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(buildpaths::renderExe));
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(buildpaths::renderExe, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, which must run only there.
        _exit(127);
    }
    return child;
}

RunResult runRender(const std::vector<std::string>& arguments, const std::string& folder, ChildSetUp inChild) {
    const std::string scratch = makeFolder("run");
    const std::string outPath = scratch + "/stdout", errPath = scratch + "/stderr";
    const pid_t child = forkRender(arguments, folder, outPath, errPath, inChild);
    int status = 0;
    waitpid(child, &status, 0);
    // Read only after the wait, when the tool has finished writing, and before the files are
    // removed.
    RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outPath), readFile(errPath)};
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    // rmdir takes only an empty folder, so both files go first.
    rmdir(scratch.c_str());
    return result;
}

int startRender(const std::vector<std::string>& arguments, const std::string& folder, ChildSetUp inChild) {
    const pid_t child = forkRender(arguments, folder, "/dev/null", "/dev/null", inChild);
    return int(child);
}

int waitRender(int pid) {
    int status = 0;
    waitpid(pid_t(pid), &status, 0);
    // An exit with status 130 gives 130; death by SIGQUIT (3) gives -3, so the two cannot be
    // confused.
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
}

void writeToneOgg(const std::string& path, double seconds) {
    const int rate = mediagen::sampleRate;
    mediagen::StereoBuffer tone;
    tone.left.resize(size_t(seconds * rate));
    tone.right.assign(tone.left.size(), 0.0f);
    // At 44100 Hz one period is 100 samples, and the peak is half of full scale.
    for (size_t i = 0; i < tone.left.size(); ++i) tone.left[i] = 0.5f * float(std::sin(2 * M_PI * 441.0 * double(i) / rate));
    const std::vector<unsigned char> bytes = mediagen::encodeOggVorbis(tone, 0.4f, [](double) {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing here brings a failed write to light; the destructor would swallow it.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

void writeSolidPng(const std::string& path, int w, int h, unsigned rgb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    // Each byte is scaled to 0..1: 0xE01010 gives 224/255, 16/255 and 16/255.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

void writeClearPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);  // cleared on creation
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

}  // namespace rendertest
