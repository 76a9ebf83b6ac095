// A folder that cannot be written, for the tests of where the settings file
// lies. Permissions stop an ordinary user but not root, who instead sees the
// folder through a read-only mount in a private mount namespace.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace selvane::test {

// Runs `look` while `folder` cannot be written and returns its answer; empty
// (with the reason in `why`) when no read-only view of the folder can be had.
inline std::optional<QString> WhileReadOnly(const QString& folder,
                                            const std::function<QString()>& look, QString& why) {
    if (geteuid() != 0) {
        const auto before = QFile::permissions(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        const QString answer = look();
        QFile::setPermissions(folder, before);
        return answer;
    }
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const QByteArray path = QFile::encodeName(folder);
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0)
            _exit(3);
        const QByteArray answer = look().toUtf8();
        _exit(write(fds[1], answer.constData(), answer.size()) == answer.size() ? 0 : 4);
    }
    close(fds[1]);
    QByteArray answer;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = QStringLiteral("root, and no private read-only mount could be made");
        return std::nullopt;
    }
    return QString::fromUtf8(answer);
}

// The arguments that run `program` with `args` while `folder` cannot be
// written (for root: through unshare(1) and a read-only bind mount; exit
// status 77 when that cannot be made). Ordinary users get the folder's
// permissions taken away by the caller (WhileReadOnly) instead.
inline QStringList ReadOnlyMountCommand(const QString& folder, const QString& program,
                                        const QStringList& args) {
    return QStringList{"-m",
                       "sh",
                       "-c",
                       "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" || exit 77; "
                       "exec \"$@\"",
                       folder,
                       program} +
           args;
}

}  // namespace selvane::test
