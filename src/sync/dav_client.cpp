/*
 * Sends WebDAV requests through one QNetworkAccessManager and counts each in pending_ from Start
 * until its done callback has run; WaitForAll runs a private QEventLoop until that count is zero,
 * and Send is Start followed by WaitForAll. Issue builds and sends one HTTP request and hooks the
 * reply's signals. Finish turns the reply into a DavAnswer, or sends the request again to a
 * same-server redirect target with the same done, so a redirect chain stays one pending request. A
 * failure without an HTTP answer comes back as Status 0 with a one-line Failure.
 */
#include "dav_client.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

#ifndef VARNOK_VERSION
#error "VARNOK_VERSION must be defined by the build"
#endif

namespace {

// Finish follows a redirect while redirects is below this, so a request gets at most five
// follow-ups; a sixth redirect answer (redirects == 5) becomes a failure.
constexpr int MaxRedirects = 5;

bool SameServer(const QUrl& a, const QUrl& b) {
    const auto port = [](const QUrl& url) {
        return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           port(a) == port(b);
}

// Rounds up to whole seconds: 20000 gives "20", 20001 gives (20001 + 999) / 1000 = 21, so the
// message never understates the wait.
QString Seconds(int milliseconds) {
    return QString::number((milliseconds + 999) / 1000);
}

// A failure without an HTTP answer, in one line that names the host.
QString TransportFailure(const QNetworkReply& reply, const QUrl& url, const QString& tlsProblems,
                         int timeoutMs) {
    const QString host = url.host();
    // A cancel here is never the size limit's abort, because Finish checks tooLarge before calling
    // this; cancel and timeout both read as no answer in time.
    switch (reply.error()) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return QStringLiteral("%1 did not answer within %2 s").arg(host, Seconds(timeoutMs));
    // tlsProblems holds the texts gathered from sslErrors; when it is empty the handshake failed
    // for another reason and Qt's own error string is used.
    case QNetworkReply::SslHandshakeFailedError:
        return tlsProblems.isEmpty()
                   ? QStringLiteral("no secure connection to %1: %2").arg(host, reply.errorString())
                   : QStringLiteral("the TLS certificate of %1 does not verify: %2").arg(host, tlsProblems);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("cannot reach %1: no such host").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("%1 closed the connection before it answered").arg(host);
    default:
        return QStringLiteral("cannot reach %1: %2").arg(host, reply.errorString());
    }
}

} // namespace

DavClient::DavClient(DavClientOptions options)
    : options_(std::move(options)), network_(std::make_unique<QNetworkAccessManager>()),
      loop_(std::make_unique<QEventLoop>()) {}

DavClient::~DavClient() = default;

// Counts the request before sending, so a WaitForAll called right after waits for it; the count
// drops only in Finish, after done has run.
void DavClient::Start(DavRequest request, std::function<void(const DavAnswer&)> done) {
    ++pending_;
    Issue(std::move(request), 0, std::move(done));
}

// With nothing pending it returns without running the loop; otherwise the loop runs until Finish
// quits it at zero, and the count is checked again after each return.
void DavClient::WaitForAll() {
    while (pending_ > 0)
        loop_->exec();
}

// Capturing answer by reference holds because WaitForAll returns only after done has run; requests
// started earlier are waited for too.
DavAnswer DavClient::Send(DavRequest request) {
    DavAnswer answer;
    Start(std::move(request), [&answer](const DavAnswer& got) { answer = got; });
    WaitForAll();
    return answer;
}

void DavClient::Issue(DavRequest request, int redirects, std::function<void(const DavAnswer&)> done) {
    QNetworkRequest http(request.Url);
    // Manual redirects let Finish check the target's server and count hops; AlwaysNetwork makes
    // every request go to the server.
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The transfer timeout fires when no bytes move for TimeoutMs, not when the whole transfer
    // takes longer.
    http.setTransferTimeout(options_.TimeoutMs);
    http.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("varnok-duty/" VARNOK_VERSION));
    // Issue rebuilds the headers for each redirect hop, so credentials go with every hop; hops
    // stay on the same server.
    if (!options_.User.isEmpty())
        http.setRawHeader("Authorization",
                          "Basic " +
                              (options_.User + QLatin1Char(':') + options_.Password).toUtf8().toBase64());
    // setRawHeader replaces a header of the same name, so a caller's header overrides one set
    // above, such as Authorization.
    for (const auto& [name, value] : request.Headers)
        http.setRawHeader(name, value);
    QNetworkReply* reply = network_->sendCustomRequest(http, request.Method, request.Body);
    // Shared because the lambdas below each hold them and outlive this call; the finished handler
    // reads what the other two wrote.
    auto tlsProblems = std::make_shared<QString>();
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [tlsProblems](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& error : errors)
            texts << error.errorString();
        *tlsProblems = texts.join(QStringLiteral("; "));
    });
    const qint64 limit = options_.MaxAnswerBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, tooLarge, limit](qint64 received, qint64 total) {
                         // total is -1 when unknown and then never exceeds the limit; a large
                         // announced size stops the reply at its first progress signal. The flag
                         // keeps abort from running twice and tells Finish why the reply ended.
                         if (!*tooLarge && (received > limit || total > limit)) {
                             *tooLarge = true;
                             reply->abort();
                         }
                     });
    // The lambda is mutable so request and done can be moved on to Finish; reply as context ends
    // the connections when it is deleted.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [this, reply, request = std::move(request), redirects, done = std::move(done),
                      tlsProblems, tooLarge]() mutable {
                         Finish(reply, std::move(request), redirects, std::move(done), *tlsProblems,
                                *tooLarge);
                     });
}

void DavClient::Finish(QNetworkReply* reply, DavRequest request, int redirects,
                       std::function<void(const DavAnswer&)> done, const QString& tlsProblems,
                       bool tooLarge) {
    // deleteLater rather than delete, because Finish runs inside the reply's own finished signal.
    reply->deleteLater();
    DavAnswer answer;
    answer.Url = request.Url;
    // The attribute is 0 when no HTTP answer came, which is the test for a transport failure
    // below.
    answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Checked first: the abort it caused would otherwise read as a cancel, and Status is forced to
    // 0 even when headers had come.
    if (tooLarge) {
        answer.Status = 0;
        answer.Failure = QStringLiteral("the answer of %1 to %2 %3 is larger than %4")
                             .arg(request.Url.host(), QString::fromLatin1(request.Method), request.Url.path(),
                                  QLocale::c().formattedDataSize(options_.MaxAnswerBytes, 0));
    } else if (answer.Status == 0) {
        answer.Failure = TransportFailure(*reply, request.Url, tlsProblems, options_.TimeoutMs);
    } else {
        answer.Reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        answer.Body = reply->readAll();
        answer.ETag = reply->rawHeader("ETag");
        // A 3xx without a valid Location falls through and reaches done as an ordinary answer with
        // its body.
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (answer.Status >= 300 && answer.Status < 400 && location.isValid()) {
            const QUrl target = request.Url.resolved(location);
            if (!SameServer(target, request.Url)) {
                answer.Status = 0;
                answer.Failure = QStringLiteral("%1 sends the request on to another server, %2; use that URL "
                                                "if it is the calendar you mean")
                                     .arg(request.Url.toDisplayString(), target.toDisplayString());
            } else if (redirects == MaxRedirects) {
                answer.Status = 0;
                answer.Failure = QStringLiteral("%1 redirects more than %2 times")
                                     .arg(request.Url.toDisplayString())
                                     .arg(MaxRedirects);
            } else {
                // Method, headers and body go unchanged to the target; pending_ stays as it is
                // because the same request continues.
                request.Url = target;
                Issue(std::move(request), redirects + 1, std::move(done));
                return;
            }
        }
    }
    // done runs before the count drops, so requests it starts keep WaitForAll waiting.
    done(answer);
    if (--pending_ == 0)
        loop_->quit();
}

bool PasswordMayGoTo(const QUrl& url, bool allowHttp) {
    if (allowHttp || url.scheme() == QLatin1String("https"))
        return true;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive))
        return true;
    return QHostAddress(host).isLoopback();
}
