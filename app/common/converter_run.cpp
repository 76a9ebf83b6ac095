/*
 * Runs the outside converter in a private temporary folder, with a time limit and a way to stop
 * it, and gathers its messages within a fixed budget. Conversion::Run creates the folder, starts
 * the converter in its own process group and polls until it ends, runs out of time or is stopped.
 * The process group and the folder path are also kept in globals, so that the signal handler can
 * kill the converter and remove the folder when the program itself is ended. Those globals hold
 * one conversion at a time. The last functions turn the gathered messages into a reason and a list
 * of warnings.
 */
#include "app/common/converter_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstring>

#include "app/common/converter_contract.h"

namespace selvane {
namespace {

// What a signal handler needs to clean up after the conversion under way: the
// converter's process group and the private folder, as plain bytes.
std::atomic<pid_t> runningGroup{0};
// Says whether folderBytes holds a complete path; the handler reads the bytes only when this is
// true.
std::atomic<bool> folderKnown{false};
char folderBytes[PATH_MAX];

// Only system calls from here on: this runs inside a signal handler.
void RemoveFolderNow(const char* path) {
    // Removing entries while the folder is being read can make the listing skip some, so it is
    // opened and read again until a pass removes nothing, eight times at most.
    for (int pass = 0; pass < 8; ++pass) {
        const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) break;
        alignas(8) char buffer[4096];
        bool removed = false;
        for (;;) {
            // The system call is made directly because opendir and readdir may allocate memory,
            // which is not allowed in a signal handler.
            const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (long at = 0; at < n;) {
                // Laid out like the kernel's directory record. The records vary in length with the
                // name, so reclen, not the size of this struct, leads to the next one.
                struct Entry {
                    unsigned long long ino;
                    long long off;
                    unsigned short reclen;
                    unsigned char type;
                    char name[1];
                };
                const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
                at += entry->reclen;
                const char* name = entry->name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
                // The first call removes files; the second removes empty folders, which the first
                // refuses.
                if (::unlinkat(fd, name, 0) == 0 || ::unlinkat(fd, name, AT_REMOVEDIR) == 0)
                    removed = true;
            }
        }
        ::close(fd);
        if (!removed) break;
    }
    ::rmdir(path);
}

void EndGroupNow(pid_t group) {
    // kill with 0 would signal the program's own group, so a missing group must stop here.
    if (group <= 0) return;
    ::kill(-group, SIGKILL);
    ::kill(group, SIGKILL);  // before the child has made its group
}

// The converter is killed before the folder is emptied, so that it does not go on filling it.
// Restoring the default action and raising the signal again lets the program end by that signal,
// as its parent expects.
extern "C" void OnEndingSignal(int sig) {
    EndGroupNow(runningGroup.load());
    if (folderKnown.load()) RemoveFolderNow(folderBytes);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void RememberFolder(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    // Cleared before the bytes change and set again after they are complete, so a signal in
    // between does not act on half a path. A path too long for the buffer is not remembered, and
    // the handler then leaves the folder alone.
    folderKnown = false;
    if (bytes.size() >= static_cast<qsizetype>(sizeof folderBytes)) return;
    std::memcpy(folderBytes, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    folderKnown = true;
}

// The converter's group gets SIGTERM and a moment to end, then SIGKILL.
void EndConverter(QProcess& process) {
    const auto pid = static_cast<pid_t>(process.processId());
    if (pid > 0) {
        ::kill(-pid, SIGTERM);
        ::kill(pid, SIGTERM);
    }
    // Two seconds to end by itself, then SIGKILL, after which the wait has no limit: the process
    // has ended when this function returns.
    if (!process.waitForFinished(2000)) {
        EndGroupNow(pid);
        process.waitForFinished(-1);
    }
    // What is left of the group (a child that ignored SIGTERM) goes too.
    if (pid > 0) ::kill(-pid, SIGKILL);
}

}  // namespace

// The first half of the budget keeps the start of the messages, the second half their latest end.
// With a budget of 8, "abcdefghij" puts "abcd" in the head; "efghij" goes to the tail, is cut to
// "ghij", and leftOut_ grows by 2.
void BoundedMessages::Append(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    const qsizetype half = budget_ / 2;
    qsizetype used = 0;
    if (head_.size() < half) {
        used = qMin(half - head_.size(), bytes.size());
        head_.append(bytes.constData(), used);
    }
    if (used == bytes.size()) return;
    tail_.append(bytes.constData() + used, bytes.size() - used);
    if (tail_.size() > half) {
        const qsizetype drop = tail_.size() - half;
        tail_.remove(0, drop);
        leftOut_ += drop;
    }
}

QByteArray BoundedMessages::Text() const {
    // While nothing was dropped, the tail follows the head directly, so the two are joined without
    // a marker.
    if (leftOut_ == 0) return head_ + tail_;
    return head_ + "\n[... " + QByteArray::number(leftOut_) + " bytes left out ...]\n" + tail_;
}

Conversion::Conversion(QString folderPattern) : pattern_(std::move(folderPattern)) {}

Conversion::~Conversion() {
    if (folder_) {
        // The flag goes first, so that the signal handler does not work on a folder that is being
        // removed here.
        folderKnown = false;
        folder_.reset();
    }
}

QString Conversion::Folder() const {
    return folder_ ? folder_->path() : QString();
}

// The copy lies in the private folder, which goes when this object is destroyed or runs again, so
// the caller must be done with run.copy before that.
ConverterRun Conversion::Run(const QString& exePath, const QString& sourcePath, bool dwgSource,
                             int timeoutSeconds, const std::function<bool()>& poll,
                             int pollMilliseconds) {
    ConverterRun run;
    folder_ = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(pattern_));
    if (!folder_->isValid()) {
        run.noFolder = true;
        run.startProblem = folder_->errorString();
        folder_.reset();
        return run;
    }
    // Comes before the start, so that a signal arriving during it still gets the folder removed.
    RememberFolder(folder_->path());

    QProcess process;
    // Its own process group, so that the converter and whatever it starts
    // end together with the run.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    StartConverter(process, exePath, sourcePath, folder_->path());
    if (!process.waitForStarted(-1)) {
        run.startProblem = process.errorString();
        return run;
    }
    // The child made itself the leader of its group, so its process id is also the group's id.
    runningGroup = static_cast<pid_t>(process.processId());

    BoundedMessages messages;
    QElapsedTimer clock;
    clock.start();
    // Widened before multiplying, so that a large number of seconds does not overflow an int. Zero
    // or less means no limit.
    const qint64 limit = static_cast<qint64>(timeoutSeconds) * 1000;
    run.end = ConverterEnd::Finished;
    for (;;) {
        process.waitForFinished(pollMilliseconds);
        messages.Append(process.readAllStandardError());
        // Tested before the clock and the poll, so a converter that ended during the last wait
        // counts as finished even when the limit has just passed.
        if (process.state() == QProcess::NotRunning) break;
        if (limit > 0 && clock.elapsed() >= limit) {
            run.end = ConverterEnd::TimedOut;
            break;
        }
        if (poll && poll()) {
            run.end = ConverterEnd::Stopped;
            break;
        }
    }
    if (process.state() != QProcess::NotRunning) EndConverter(process);
    // Once the process is gone the system may give its id to another one, which the signal handler
    // must not kill.
    runningGroup = 0;
    messages.Append(process.readAllStandardError());
    run.messages = messages.Text();
    // The copy is looked for only when the converter ended without being stopped from here,
    // crashes included. The exit code does not decide whether it is reported; both are handed to
    // the caller.
    if (run.end == ConverterEnd::Finished) {
        if (process.exitStatus() == QProcess::CrashExit) run.end = ConverterEnd::Crashed;
        run.exitCode = run.end == ConverterEnd::Crashed ? -1 : process.exitCode();
        const QString copy = ConvertedCopyPath(sourcePath, folder_->path(), dwgSource);
        if (QFileInfo(copy).isFile()) run.copy = copy;
    }
    return run;
}

// Replaces the program's handlers for these three signals, so a later handler for one of them
// takes this cleanup away.
void CleanUpConversionsOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

QString ConverterReason(const QByteArray& messages) {
    // A line of a status bar, not a page of some runtime's dump.
    constexpr qsizetype kReasonBytes = 300;
    QString reason;
    for (const QByteArray& raw : messages.split('\n')) {
        const QByteArray line = raw.trimmed();
        // Skips the marker that BoundedMessages::Text puts between head and tail, which the
        // converter did not write.
        if (line.isEmpty() || line.startsWith("[... ")) continue;
        const qsizetype colon = line.indexOf(": ");
        // Text before the first ": " is cut only if it has no space, as a program's name:
        // "selvane-convert: cannot open" gives "cannot open", while "error at 5: bad" stays whole.
        // Later lines overwrite earlier ones, so the last that is no warning wins.
        QByteArray text = colon > 0 && !line.left(colon).contains(' ') ? line.mid(colon + 2) : line;
        if (text.startsWith("warning: ")) continue;
        reason = QString::fromUtf8(text.left(kReasonBytes));
    }
    return reason;
}

QStringList ConverterWarnings(const QByteArray& messages) {
    QStringList warnings;
    for (const QByteArray& raw : messages.split('\n')) {
        const QByteArray line = raw.trimmed();
        // 11 is the length of ": warning: "; as in ConverterReason, what stands before it must be
        // a single word.
        const qsizetype at = line.indexOf(": warning: ");
        if (at > 0 && !line.left(at).contains(' '))
            warnings << QString::fromUtf8(line.mid(at + 11));
    }
    return warnings;
}

// Returns the smaller of the two limits that are set, or 0 when neither is: 4 GiB of address space
// and 2 GiB of data give 2048.
long long AddressSpaceLimitMiB() {
    long long least = 0;
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit limit {};
        if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) continue;
        const auto mib = static_cast<long long>(limit.rlim_cur / (1024 * 1024));
        if (least == 0 || mib < least) least = mib;
    }
    return least;
}

}  // namespace selvane
