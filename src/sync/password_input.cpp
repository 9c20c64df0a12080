/*
 * Gets the sync password from a shell command, from standard input, or from a terminal prompt with
 * the echo turned off. Each of the three sources passes its text through FirstLine, so only the
 * first line is kept and its line end is dropped. The command runs with this program's standard
 * input and error, and only its standard output is captured. The prompt saves the terminal or
 * console mode in a file-level variable that the interruption handler reads. So the mode has to be
 * saved before the handler is installed, and the handler is removed only after the mode is put
 * back.
 */
#include "password_input.h"

#include <QProcess>
#include <iostream>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <csignal>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// A command that asks for a passphrase waits for a person; one that hangs is given up on at last.
constexpr int CommandPatienceMs = 5 * 60 * 1000;

// Keeps what lies before the first '\n' and drops one '\r' before it, so "secret\r\nmore" gives
// "secret". Bytes without a line end come back whole, read as UTF-8.
QString FirstLine(QByteArray text) {
    const qsizetype end = text.indexOf('\n');
    if (end >= 0)
        text.truncate(end);
    if (text.endsWith('\r'))
        text.chop(1);
    return QString::fromUtf8(text);
}

} // namespace

// The platform seam: the shell, and the terminal's echo.
#ifdef _WIN32

namespace {

void PrepareShell(QProcess& process, const QString& command) {
    // /s takes the quotes around the command off and runs the rest as written.
    process.setProgram(QStringLiteral("cmd.exe"));
    // setNativeArguments hands cmd.exe the line without Qt's own quoting. /d leaves out cmd's
    // AutoRun commands.
    process.setNativeArguments(QStringLiteral("/d /s /c \"%1\"").arg(command));
}

HANDLE Input() {
    return ::GetStdHandle(STD_INPUT_HANDLE);
}

// The console mode from before the echo was turned off; RestoreEcho reads it, so it is filled
// before that handler is set.
DWORD savedMode = 0;

// Runs on Ctrl+C or a console close while the prompt waits.
BOOL WINAPI RestoreEcho(DWORD) {
    ::SetConsoleMode(Input(), savedMode);
    // FALSE passes the event on to the next handler, by default the one that ends the process, so
    // the program still stops once the echo is back.
    return FALSE;
}

} // namespace

// GetConsoleMode fails on a handle that is not a console, so input from a pipe or file gives
// false.
bool CanPromptForPassword() {
    DWORD mode = 0;
    return ::GetConsoleMode(Input(), &mode) != 0;
}

QString PromptForPassword(const QString& prompt) {
    std::cerr << prompt.toLocal8Bit().constData() << std::flush;
    const HANDLE input = Input();
    ::GetConsoleMode(input, &savedMode);
    ::SetConsoleCtrlHandler(RestoreEcho, TRUE);
    ::SetConsoleMode(input, savedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    // Only ENABLE_ECHO_INPUT was cleared, so line input stays on and each read returns when Enter
    // is pressed.
    std::wstring line;
    wchar_t buffer[256];
    DWORD count = 0;
    // Reads chunks of up to 256 wide characters until the text holds a newline, or a read fails or
    // returns nothing; a longer line is joined from several reads.
    while (line.find(L'\n') == std::wstring::npos && ::ReadConsoleW(input, buffer, 256, &count, nullptr) &&
           count > 0)
        line.append(buffer, count);
    ::SetConsoleMode(input, savedMode);
    ::SetConsoleCtrlHandler(RestoreEcho, FALSE);
    // The Enter itself was not echoed, so this newline moves the cursor on.
    std::cerr << '\n';
    // The console line ends in "\r\n"; going through UTF-8 lets the shared FirstLine drop both.
    return FirstLine(QString::fromStdWString(line).toUtf8());
}

#else

namespace {

void PrepareShell(QProcess& process, const QString& command) {
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"), command});
}

// Shared with RestoreEchoAndStop, which puts it back when a signal arrives during the prompt.
termios savedTerminal{};

// The echo comes back before an interruption ends the program.
void RestoreEchoAndStop(int signal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    // Restoring the default action and raising the signal again ends or stops the process as it
    // would have without this handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

bool CanPromptForPassword() {
    // Only a terminal counts; a pipe or file on standard input gives false.
    return ::isatty(STDIN_FILENO) == 1;
}

QString PromptForPassword(const QString& prompt) {
    std::cerr << prompt.toLocal8Bit().constData() << std::flush;
    // When standard input is no terminal, tcgetattr fails, and the line is read as it comes
    // without touching the echo or the signals.
    const bool terminal = ::tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    if (terminal) {
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the newline, so the cursor moves on after Enter although the typed
        // characters stay hidden.
        quiet.c_lflag |= ECHONL;
        // The handlers go in before the echo goes off, so an interruption at any point after the
        // change finds the saved mode to restore.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
            std::signal(signal, RestoreEchoAndStop);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    // At end of input the line stays empty and an empty password is returned; nothing is thrown
    // here.
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
            std::signal(signal, SIG_DFL);
    }
    return FirstLine(QByteArray::fromStdString(line));
}

#endif

QString PasswordFromCommand(const QString& command) {
    QProcess process;
    PrepareShell(process, command);
    // The command reads this program's standard input and writes its errors to this program's
    // standard error, so it can ask for a passphrase itself; only its standard output is kept.
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted())
        throw PasswordInputError(
            QStringLiteral("cannot run the password command: %1").arg(process.errorString()));
    // The wait is CommandPatienceMs, 300000 ms, which the message shows as 5 minutes.
    if (!process.waitForFinished(CommandPatienceMs)) {
        process.kill();
        // Waits again after the kill so the process has ended before QProcess goes out of scope.
        process.waitForFinished();
        throw PasswordInputError(QStringLiteral("the password command did not end within %1 minutes")
                                     .arg(CommandPatienceMs / 60000));
    }
    // A crash counts as failure as well as a nonzero exit code.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw PasswordInputError(
            QStringLiteral("the password command failed (exit %1)").arg(process.exitCode()));
    const QByteArray output = process.readAllStandardOutput();
    // Only the first line counts: output "pw\nmore" gives "pw".
    const QString password = FirstLine(output);
    if (password.isEmpty())
        throw PasswordInputError(QStringLiteral("the password command printed no password"));
    return password;
}

QString PasswordFromStandardInput() {
    std::string line;
    // getline fails only when it read nothing, so a last line without a newline is still taken. An
    // empty first line passes this test but is caught below.
    if (!std::getline(std::cin, line) && line.empty())
        throw PasswordInputError(QStringLiteral("no password on standard input"));
    const QString password = FirstLine(QByteArray::fromStdString(line));
    if (password.isEmpty())
        throw PasswordInputError(QStringLiteral("no password on standard input"));
    return password;
}
