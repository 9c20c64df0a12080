#pragma once
// HTTP for WebDAV through Qt Network: requests with any method, answered asynchronously on this
// thread's event loop, with a wait for all of them. Each request:
//   - carries the user's password as Basic authentication when a user is set (the caller decides
//     whether the URL may have it, see PasswordMayGoTo);
//   - follows redirects only within the same server (scheme, host and port), at most five;
//   - gives up when nothing arrives for TimeoutMs, and reads at most MaxAnswerBytes of an answer;
//   - never ignores a TLS error: the failure names the host and what did not verify.
// An answer that came is an HTTP status and body; one that did not is a one-line failure that names
// the host.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;

struct DavRequest {
    QByteArray Method;
    QUrl Url;
    QList<std::pair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
};

struct DavAnswer {
    int Status = 0;  // the HTTP status; 0 when no answer came
    QString Reason;  // the status's reason phrase, such as "Not Found"
    QString Failure; // why no answer came; empty when one did
    QByteArray Body;
    QByteArray ETag; // the ETag header, as sent
    QUrl Url;        // where the answer came from, after redirects
};

struct DavClientOptions {
    QString User; // empty: no authentication
    QString Password;
    int TimeoutMs = 20000;
    qint64 MaxAnswerBytes = 64 * 1024 * 1024;
};

class DavClient {
public:
    explicit DavClient(DavClientOptions options);
    ~DavClient();
    DavClient(const DavClient&) = delete;
    DavClient& operator=(const DavClient&) = delete;

    // Sends the request; `done` runs on the event loop when its answer is in. `done` may start more.
    void Start(DavRequest request, std::function<void(const DavAnswer&)> done);
    // Runs the event loop until every request started, and every one started by their `done`, is
    // answered.
    void WaitForAll();
    // Start and wait for this one request.
    DavAnswer Send(DavRequest request);

private:
    void Issue(DavRequest request, int redirects, std::function<void(const DavAnswer&)> done);
    void Finish(QNetworkReply* reply, DavRequest request, int redirects,
                std::function<void(const DavAnswer&)> done, const QString& tlsProblems, bool tooLarge);

    DavClientOptions options_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<QEventLoop> loop_;
    int pending_ = 0;
};

// Whether a password may be sent to `url`: over https, or over plain http to the loopback (the
// server is on this machine), or anywhere when `allowHttp`.
bool PasswordMayGoTo(const QUrl& url, bool allowHttp);
