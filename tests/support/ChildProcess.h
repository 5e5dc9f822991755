#pragma once
// Runs a program as a child process and keeps what it said, for the tests of
// the command line and the batch.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace sorivan::tests {

struct Run {
    int status = -1; // -1 when the child did not end normally
    QString out;
    QString err;
};

// The child gets only the environment given; childSetup, if any, runs in the
// child before the program starts (to set limits, say). A child that crashes
// or outlives two minutes is killed and told as "<did not end normally>".
inline Run runChild(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment, const QString& workingDirectory = {},
                    const std::function<void()>& childSetup = {}) {
    QProcess child;
    child.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        child.setWorkingDirectory(workingDirectory);
    if (childSetup)
        child.setChildProcessModifier(childSetup);
    child.start(program, arguments);
    Run run;
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit) {
        child.kill();
        child.waitForFinished();
        run.err = QStringLiteral("<did not end normally>");
        return run;
    }
    run.status = child.exitCode();
    run.out = QString::fromUtf8(child.readAllStandardOutput());
    run.err = QString::fromUtf8(child.readAllStandardError());
    return run;
}

// A tool's standard output (pdfinfo, pdffonts, pdftoppm, ...); throws when it
// fails or does not end, which fails the case that asked.
inline QString toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        throw std::runtime_error((program + u' ' + arguments.join(u' ')).toStdString() + " failed");
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace sorivan::tests
