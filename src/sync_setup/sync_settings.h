#pragma once
// The sync settings that `varnok-duty sync --save` keeps and `varnok-duty sync` without a URL runs
// again: the calendar's URL, the user, the command that prints the password (when the password does
// not come from the keyring) and the calendar options of `varnok-duty ics`. A small JSON file
// (SyncFiles::Settings); the password is never in it. The window reads it to know whether sync is
// set up and to fill its dialog.

#include "sync_files.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

struct SyncSettings {
    QString Url;             // the calendar collection; never empty in a file
    QString User;            // empty: the server asks for no password
    QString PasswordCommand; // empty: the keyring, else a prompt
    bool AllowHttp = false;  // the password may go over plain http:// to another host
    // The calendar options, each one argument as the command line takes it: "--rdo", "--remind=18:00".
    QStringList CalendarOptions;

    // Whether the option "--NAME" or "--NAME=…" is there.
    bool HasOption(const QString& name) const;
    // The value of "--NAME=VALUE"; empty when there is none.
    QString OptionValue(const QString& name) const;
    // Puts the switch "--NAME" in or takes it out.
    void SetSwitch(const QString& name, bool on);
    // Puts "--NAME=VALUE" in place of the option's value, or takes the option out when `value` is empty.
    void SetValue(const QString& name, const QString& value);

    bool operator==(const SyncSettings&) const = default;
};

// Missing: sync is not set up.
using SyncSettingsFile = SyncFileRead<SyncSettings>;

SyncSettingsFile ReadSyncSettings(const std::filesystem::path& file);

// Replaces the file whole (the atomic writer). Writes only what ReadSyncSettings reads back as the
// same settings; false when the settings are not such (an empty URL, an option that is not "--…")
// or the file cannot be written.
bool WriteSyncSettings(const std::filesystem::path& file, const SyncSettings& settings);
