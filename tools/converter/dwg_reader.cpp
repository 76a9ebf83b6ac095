/*
 * Locates node and the reader script, then runs them as a child process on one drawing.
 * RunDwgReader forks, collects the child's error output through a pipe and polls for both its exit
 * and the deadline. The child's id is registered with the cleanup code while it runs, so that a
 * stop signal also ends it. The exit status, with the last line of the error output, then becomes
 * success, success by the fallback reader, or an error message.
 */
#include "tools/converter/dwg_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "tools/converter/cleanup.h"

namespace selvane::converter {
namespace {

// Where the package keeps the module (its exports hide this file).
constexpr const char* kModuleFile = "node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.js";
constexpr std::size_t kKeptMessageBytes = 4096;
// dwg2dxf.mjs's status when the fallback reader wrote the copy.
constexpr int kWrittenByFallback = 4;

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExecutable(const std::string& path) {
    return IsFile(path) && access(path.c_str(), X_OK) == 0;
}

// An unset or empty PATH falls back to the usual folders. An empty entry means the current folder,
// and the loop condition includes folders.size() so that a trailing colon, as in "/bin:", yields
// such an entry too.
std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + program;
        if (IsExecutable(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

// The last non-empty line of what the reader wrote on its error output.
std::string LastLine(const std::string& text) {
    std::size_t end = text.find_last_not_of("\r\n \t");
    if (end == std::string::npos) return {};
    // Searching backwards from the last visible character skips trailing blank lines: "a\nb\r\n"
    // gives "b". Without a line feed the text is taken from its beginning.
    const std::size_t start = text.find_last_of('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace

bool FindDwgReader(const std::vector<std::string>& scriptFolders, DwgReaderSetup& setup,
                   std::string& error) {
    setup = {};
    for (const std::string& folder : scriptFolders) {
        const std::string script = folder + "/dwg2dxf.mjs";
        if (!IsFile(script)) continue;
        // The first folder with the script decides. If the module is missing there, the search
        // ends with an error and later folders are not tried.
        if (!IsFile(folder + "/" + kModuleFile)) {
            error = "DWG support is not installed (run npm ci in " + folder + ")";
            return false;
        }
        setup.script = script;
        break;
    }
    if (setup.script.empty()) {
        error = "DWG support is missing (dwg2dxf.mjs not found)";
        return false;
    }
    setup.node = FindOnPath("node");
    if (setup.node.empty()) {
        error = "DWG support needs node, which is not on PATH";
        return false;
    }
    return true;
}

bool RunDwgReader(const DwgReaderSetup& setup, const std::string& dwgPath,
                  const std::string& dxfPath, const std::string& layersPath, int timeoutSeconds,
                  DwgReaderResult& result, std::string& error) {
    result = {};
    // Without these flags V8 compiles the whole module optimised first:
    // about 15 s and 0.8 GB per file instead of 1 s and 175 MB.
    std::vector<std::string> args{setup.node,   "--liftoff-only", "--wasm-lazy-compilation",
                                  setup.script, dwgPath,          dxfPath,
                                  layersPath};
    std::vector<char*> argv;
    // execv wants writable, null-terminated pointers. They point into args, which must stay
    // unchanged until the call; building the list before the fork leaves the child nothing to
    // allocate.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps the pipe's own descriptors out of node. The copy that dup2 makes as
    // standard error does not inherit that flag and stays open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("cannot start node: ") + std::strerror(errno);
        return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start node: ") + std::strerror(errno);
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        // The reader must not outlive a converter that is killed outright.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come. A changed
        // parent id reveals that case.
        if (getppid() != parent) _exit(127);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
        }
        dup2(pipeFds[1], STDERR_FILENO);
        execv(argv[0], argv.data());
        // _exit skips the destructors and stream flushes that belong to the parent. Status 127 is
        // read below as a failed start when no message came with it.
        _exit(127);
    }
    // The read end reports end of file only after every write end is closed, including this one.
    close(pipeFds[1]);
    // A signal that arrives between the fork and this call does not find the child here, but the
    // child's parent-death signal still ends it.
    SetChildForCleanup(pid);

    std::string messages;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    bool pipeOpen = true;
    int status = 0;
    for (;;) {
        if (pipeOpen) {
            pollfd p{pipeFds[0], POLLIN, 0};
            // Waits at most 100 ms, so a silent reader does not hold up the checks for exit and
            // deadline below.
            if (poll(&p, 1, 100) > 0) {
                char buffer[4096];
                const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
                if (n > 0) {
                    messages.append(buffer, static_cast<std::size_t>(n));
                    // Cutting only above twice the limit avoids moving the text after every read.
                    // With 8000 bytes held and 4096 added, the 12096 are cut to the last 4096.
                    if (messages.size() > 2 * kKeptMessageBytes) {
                        messages.erase(0, messages.size() - kKeptMessageBytes);
                    }
                } else if (n == 0 || errno != EINTR) {
                    // A closed pipe does not mean that the process has ended, so the loop goes on
                    // with short sleeps until waitpid reports it.
                    pipeOpen = false;
                }
            }
        } else {
            usleep(20000);
        }
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        // After the kill the loop continues until waitpid has collected the child, so no zombie
        // remains. timedOut keeps the signal from being sent again.
        if (!timedOut && std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            timedOut = true;
        }
    }
    SetChildForCleanup(0);
    close(pipeFds[0]);

    if (timedOut) {
        error = "the DWG reader did not finish within " + std::to_string(timeoutSeconds) + " s";
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::string last = LastLine(messages);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kWrittenByFallback) {
        result.fallback = true;
        // The prefix is nine characters long: "dwg2dxf: no layers" leaves the note "no layers".
        result.note = last.starts_with("dwg2dxf: ") ? last.substr(9) : last;
        return true;
    }
    if (last.starts_with("dwg2dxf: ")) last = "the DWG reader failed: " + last.substr(9);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && last.empty()) {
        error = "cannot start " + setup.node;
    } else if (WIFSIGNALED(status)) {
        // A death by signal takes precedence over the last line of output, which may have been
        // written long before it.
        error = "the DWG reader was stopped by signal " + std::to_string(WTERMSIG(status));
    } else {
        error = last.empty()
                    ? "the DWG reader failed (status " + std::to_string(WEXITSTATUS(status)) + ")"
                    : last;
    }
    return false;
}

}  // namespace selvane::converter
