/*
 * Makes the fixtures the capture tool's tests feed on and runs the built tool in a child process.
 * Test folders come from one function that records each path in a shared list, and the list's
 * destructor deletes them when the test program exits. Both ways of running go through one fork
 * helper: the blocking one captures the two output streams in a scratch folder and reads them
 * back, the other returns a process id that must later be waited for. The media writers encode a
 * tone with libvorbis and paint pictures with cairo.
 */
#include "RenderTestSupport.h"
#include "support/BuildPaths.h"

#include <cairo.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rendertest {

namespace {
// Every folder made for a test, removed with its content when the tests end
// (videos of a few frames are megabytes).
struct MadeFolders {
    std::vector<std::string> paths;
    // Errors go into a discarded code, so a folder a test already removed or made undeletable does
    // not throw out of a destructor.
    ~MadeFolders() {
        for (const auto& p : paths) {
            std::error_code ignored;
            std::filesystem::remove_all(p, ignored);
        }
    }
};
MadeFolders madeFolders;
}  // namespace

std::string makeFolder(const std::string& tag) {
    // mkdtemp replaces the six X's in place, so afterwards the string holds the real folder name.
    std::string pattern = "/tmp/murkwen-render-" + tag + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    madeFolders.paths.push_back(pattern);
    return pattern;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// stat follows symbolic links, so a dangling link counts as missing.
bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A folder that cannot be opened gives an empty list, the same as an empty folder.
std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    // readdir promises no order; sorting lets tests compare whole lists.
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
        // The streams are in place before inChild runs, so it can close or replace them and the
        // tool inherits the result.
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (inChild) inChild();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(buildpaths::renderExe));
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(buildpaths::renderExe, argv.data());
        // Reached only when execv fails. _exit skips static destructors, which in this forked copy
        // would delete the parent's test folders.
        _exit(127);
    }
    return child;
}

RunResult runRender(const std::vector<std::string>& arguments, const std::string& folder, ChildSetUp inChild) {
    const std::string scratch = makeFolder("run");
    const std::string outPath = scratch + "/stdout", errPath = scratch + "/stderr";
    const pid_t child = forkRender(arguments, folder, outPath, errPath, inChild);
    int status = 0;
    // The output files are complete only once the child has ended, so they are read after this
    // wait.
    waitpid(child, &status, 0);
    RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outPath), readFile(errPath)};
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    // The path stays in the list of made folders; removing a missing path at exit does no harm.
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
    // An exit with status 3 gives 3, while death by SIGQUIT (signal 3) gives -3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
}

void writeToneOgg(const std::string& path, double seconds) {
    const int rate = 44100;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, rate, 0.4f) != 0) throw std::runtime_error("vorbis encoder");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + path);

    ogg_page page;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing puts the headers on pages of their own, as Vorbis in Ogg requires, so audio starts
    // on a fresh page.
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    }
    // Moves whatever the encoder has ready from blocks to packets to pages. pageout yields a page
    // only when enough data has gathered; the rest waits in the stream for a later call or the
    // final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    std::fwrite(page.header, 1, page.header_len, out);
                    std::fwrite(page.body, 1, page.body_len, out);
                }
            }
        }
    };
    // One second is 44100 samples per channel: 43 chunks of 1024 make 44032, and the last chunk
    // has 68.
    const long total = long(seconds * rate);
    const long chunk = 1024;
    for (long done = 0; done < total; done += chunk) {
        const long n = std::min(chunk, total - done);
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        for (long i = 0; i < n; ++i) {
            // The phase counts from the start of the track, not the chunk, so the sine has no
            // jumps between chunks. At 441 Hz a period is exactly 100 samples.
            buffer[0][i] = 0.5f * float(std::sin(2 * M_PI * 441.0 * double(done + i) / rate));
            buffer[1][i] = 0.0f;
        }
        vorbis_analysis_wrote(&dsp, int(n));
        drain();
    }
    // Zero samples tell the encoder the track has ended; the drain after it fetches the last
    // blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    }
    std::fclose(out);
    // The block goes before the encoder state it was made from, and the info last because that
    // state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

void writeSolidPng(const std::string& path, int w, int h, unsigned rgb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    // Each byte is scaled to 0..1: 0xE01010 becomes 224/255, 16/255 and 16/255.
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
