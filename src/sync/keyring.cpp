/*
 * Writes, reads and deletes a password under a key in the platform's store, each call blocking
 * until done and returning Done, NotFound when there is no entry, or Failed with a message. On
 * Windows it uses the Credential Manager as a generic credential whose target is the service name,
 * ": " and the key, with the password as UTF-8 bytes; elsewhere QtKeychain under the same service
 * name.
 */
#include "keyring.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// wincred.h builds on the types of windows.h.
#include <wincred.h>
#else
#include <QEventLoop>
#include <qt6keychain/keychain.h>
#endif

namespace {

// Both stores find entries by this name, so changing it leaves existing entries unreachable.
const QString Service = QStringLiteral("Varnok for Tolmere calendar sync");

} // namespace

#ifdef _WIN32

namespace {

std::wstring TargetName(const QString& key) {
    return (Service + QStringLiteral(": ") + key).toStdWString();
}

// Must run right after the failing Cred call, before anything else can change the last error;
// ERROR_NOT_FOUND means no such credential.
KeyringAnswer LastFailure() {
    const DWORD error = ::GetLastError();
    if (error == ERROR_NOT_FOUND)
        return {KeyringAnswer::Status::NotFound, {}, {}};
    return {KeyringAnswer::Status::Failed,
            {},
            QStringLiteral("Credential Manager: %1").arg(qt_error_string(static_cast<int>(error)))};
}

} // namespace

KeyringAnswer ReadKeyringPassword(const QString& key) {
    PCREDENTIALW credential = nullptr;
    if (!::CredReadW(TargetName(key).c_str(), CRED_TYPE_GENERIC, 0, &credential))
        return LastFailure();
    // The blob holds the UTF-8 bytes without a terminator, so it is read with its byte size;
    // CredFree then releases what CredReadW allocated.
    const QString password = QString::fromUtf8(reinterpret_cast<const char*>(credential->CredentialBlob),
                                               static_cast<qsizetype>(credential->CredentialBlobSize));
    ::CredFree(credential);
    return {KeyringAnswer::Status::Done, password, {}};
}

KeyringAnswer WriteKeyringPassword(const QString& key, const QString& password) {
    std::wstring target = TargetName(key);
    // The key doubles as the credential's user name.
    std::wstring user = key.toStdWString();
    QByteArray secret = password.toUtf8();
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = user.data();
    credential.CredentialBlobSize = static_cast<DWORD>(secret.size());
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(secret.data());
    // Local-machine persistence keeps the credential across logons on this machine.
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    const bool written = ::CredWriteW(&credential, 0);
    // The UTF-8 copy is zeroed once written, so the password bytes do not stay in this buffer.
    secret.fill('\0');
    return written ? KeyringAnswer{KeyringAnswer::Status::Done, {}, {}} : LastFailure();
}

KeyringAnswer DeleteKeyringPassword(const QString& key) {
    if (!::CredDeleteW(TargetName(key).c_str(), CRED_TYPE_GENERIC, 0))
        return LastFailure();
    return {KeyringAnswer::Status::Done, {}, {}};
}

#else

namespace {

// The job lives on the caller's stack, so it must not delete itself; finished is connected before
// start so the nested loop cannot miss it.
KeyringAnswer Finish(QKeychain::Job& job) {
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    switch (job.error()) {
    case QKeychain::NoError:
        return {KeyringAnswer::Status::Done, {}, {}};
    case QKeychain::EntryNotFound:
        return {KeyringAnswer::Status::NotFound, {}, {}};
    default:
        return {KeyringAnswer::Status::Failed, {}, job.errorString()};
    }
}

} // namespace

KeyringAnswer ReadKeyringPassword(const QString& key) {
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(key);
    KeyringAnswer answer = Finish(job);
    // textData is read only when the job succeeded.
    if (answer.State == KeyringAnswer::Status::Done)
        answer.Password = job.textData();
    return answer;
}

KeyringAnswer WriteKeyringPassword(const QString& key, const QString& password) {
    QKeychain::WritePasswordJob job(Service);
    job.setKey(key);
    job.setTextData(password);
    return Finish(job);
}

KeyringAnswer DeleteKeyringPassword(const QString& key) {
    QKeychain::DeletePasswordJob job(Service);
    job.setKey(key);
    return Finish(job);
}

#endif
