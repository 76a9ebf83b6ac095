/*
 * Keeps a table of temporary files and the reader's process id where a signal handler can reach
 * them, so that a stopped converter can remove its files and kill the reader. TempFile::Create
 * claims a slot, and Remove or a successful Publish gives it back. Changes to this shared state
 * run with the stop signals blocked, because the handler may interrupt any other code.
 * InstallCleanupHandlers has to run before the first file is created for this to take effect.
 */
#include "tools/converter/cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

namespace selvane::converter {
namespace {

// Read by the signal handler, so plain storage and no allocation.
struct Slot {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
std::array<Slot, 4> g_slots;
volatile pid_t g_child = 0;

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void OnStopSignal(int sig) {
    const int savedErrno = errno;
    // The test for a positive id is essential: kill with 0 would signal the whole process group.
    if (g_child > 0) kill(g_child, SIGKILL);
    for (Slot& s : g_slots) {
        if (s.used) unlink(s.path);
    }
    // Die of the same signal so the caller sees how we ended.
    signal(sig, SIG_DFL);
    // The signal is blocked while its handler runs, so it stays pending and ends the process once
    // the handler returns.
    raise(sig);
    errno = savedErrno;
}

// Runs f with the stop signals blocked, so the handler never sees a
// half-written slot.
template <typename F>
void WithSignalsBlocked(F f) {
    sigset_t block;
    sigset_t old;
    sigemptyset(&block);
    for (int sig : kStopSignals) sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &old);
    f();
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// The mask can be read through umask only by setting it, hence the second call to restore it. A
// mask of 022 gives a new copy the mode 0644.
mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

void InstallCleanupHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Blocks the other stop signals during the handler, so a second one cannot interrupt the
    // cleanup.
    for (int sig : kStopSignals) sigaddset(&action.sa_mask, sig);
    for (int sig : kStopSignals) sigaction(sig, &action, nullptr);
}

void SetChildForCleanup(pid_t pid) {
    WithSignalsBlocked([&] { g_child = pid; });
}

TempFile::~TempFile() {
    Remove();
}

bool TempFile::Create(const std::string& folder, std::string& error) {
    std::string name = folder;
    if (name.empty() || name.back() != '/') name += '/';
    name += ".selvane-convert-XXXXXX";
    if (name.size() >= PATH_MAX) {
        error = "output folder path too long";
        return false;
    }
    bool ok = false;
    WithSignalsBlocked([&] {
        for (std::size_t i = 0; i < g_slots.size(); ++i) {
            if (g_slots[i].used) continue;
            std::memcpy(g_slots[i].path, name.c_str(), name.size() + 1);
            // mkostemp replaces the X characters in the slot itself, so the slot holds the real
            // name before used is set. With signals blocked, the file cannot exist without being
            // registered when the handler runs.
            fd_ = mkostemp(g_slots[i].path, O_CLOEXEC);
            if (fd_ < 0) {
                error = std::string("cannot create a file in the output folder: ") +
                        std::strerror(errno);
                return;
            }
            g_slots[i].used = 1;
            slot_ = static_cast<int>(i);
            path_ = g_slots[i].path;
            ok = true;
            return;
        }
        error = "too many temporary files";
    });
    // mkostemp makes the file private; a copy gets the usual permissions.
    if (ok) fchmod(fd_, 0666 & ~CurrentUmask());
    return ok;
}

void TempFile::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void TempFile::Remove() {
    Close();
    if (slot_ < 0) return;
    // Deleting comes before freeing the slot. In the other order, a signal in between would leave
    // the file behind; this way the handler at worst tries to delete it again.
    unlink(path_.c_str());
    WithSignalsBlocked([&] { g_slots[static_cast<std::size_t>(slot_)].used = 0; });
    slot_ = -1;
}

bool TempFile::Publish(const std::string& finalPath, bool& exists, std::string& error) {
    exists = false;
    // Data written through another stream on the same path is covered too, since fsync works on
    // the file and not on the descriptor.
    if (fd_ >= 0 && fsync(fd_) != 0) {
        error = std::string("cannot write the copy: ") + std::strerror(errno);
        return false;
    }
    Close();
    bool done = false;
    WithSignalsBlocked([&] {
        int rc = renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, finalPath.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // File systems without the no-replace rename: a hard link refuses
            // an existing name just the same.
            rc = link(path_.c_str(), finalPath.c_str());
            if (rc == 0) unlink(path_.c_str());
        }
        if (rc != 0) {
            // Both ways of naming report a taken name as EEXIST. After a failure the slot stays
            // claimed, so the destructor still removes the temporary file.
            exists = errno == EEXIST;
            error = std::string("cannot name the copy: ") + std::strerror(errno);
            return;
        }
        g_slots[static_cast<std::size_t>(slot_)].used = 0;
        slot_ = -1;
        done = true;
    });
    return done;
}

}  // namespace selvane::converter
