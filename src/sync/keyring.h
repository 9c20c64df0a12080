#pragma once
// The desktop's keyring, where calendar sync keeps the password: the Secret Service through
// QtKeychain on Linux (GNOME Keyring, KWallet, KeePassXC), the Credential Manager on Windows. Nothing
// falls back to a file. Each call waits for its answer, running this thread's event loop on Linux.

#include <QString>

struct KeyringAnswer {
    enum class Status {
        Done,
        NotFound, // no password under the key
        Failed,   // no keyring, a locked one the user did not open, or another failure: Problem says
    };
    Status State = Status::Failed;
    QString Password; // what ReadKeyringPassword found
    QString Problem;
};

// The entry of a password is named by `key`, under the program's own service name.
KeyringAnswer ReadKeyringPassword(const QString& key);
KeyringAnswer WriteKeyringPassword(const QString& key, const QString& password);
// NotFound when there was nothing to delete.
KeyringAnswer DeleteKeyringPassword(const QString& key);
