#pragma once
// Where the password of calendar sync comes from when not from the keyring: a command the user names
// (for cron and machines without a desktop), standard input (how the window hands over what was
// typed into its dialog), or a prompt on the terminal without echo. The platform differences live
// here: the shell that runs the command (sh -c, cmd /c) and the terminal's echo.

#include <QString>
#include <stdexcept>

class PasswordInputError : public std::runtime_error {
public:
    explicit PasswordInputError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Runs `command` by the shell, with this program's standard input and error so that it may ask for a
// passphrase itself, and returns the first line of its standard output without the line end. Throws
// when it cannot run, fails, or prints no line.
QString PasswordFromCommand(const QString& command);

// The first line of standard input without the line end; throws when there is none.
QString PasswordFromStandardInput();

// Whether standard input is a terminal a prompt can read from.
bool CanPromptForPassword();

// Writes `prompt` to standard error and reads a line from the terminal with its echo off (put back
// also when the program is interrupted meanwhile).
QString PromptForPassword(const QString& prompt);
