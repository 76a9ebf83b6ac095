// Runs the built selvane-diff (or a copy of it) as a separate program.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace selvane::test {

inline const QString kProgram = QStringLiteral(SELVANE_DIFF_EXE);

struct RunResult {
    int exitCode = -1;
    QByteArray out, err;
};

// Runs a program with a private configuration folder, so that no settings
// file of the user or of the build tree changes the outcome; `extra` adds or
// replaces environment variables.
inline RunResult RunProgram(const QString& program, const QStringList& args,
                            const QString& configHome,
                            const QProcessEnvironment& extra = QProcessEnvironment()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome);
    // The messages the tests look for are the English ones, whatever the
    // machine's locale (LC_ALL would win over LC_MESSAGES).
    env.remove("LC_ALL");
    env.insert("LC_MESSAGES", "en_US.UTF-8");
    for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
    p.setProcessEnvironment(env);
    p.start(program, args);
    RunResult r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "selvane-diff did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

}  // namespace selvane::test
