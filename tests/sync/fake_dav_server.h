/*
 * Serves a calendar over HTTP or HTTPS to a client under test, so a test can start one on a free
 * loopback port, point the client at Url() and then inspect Requests, Count and Resources. Each
 * accepted socket gathers bytes in its own buffer until the headers and the Content-Length body
 * are complete, parses them into a FakeRequest, records it, and asks Intercept before the built-in
 * Calendar handler. The answer is written as a FakeAnswer, unless it is Silent. All work happens
 * in Qt signal handlers, so requests are served only while the test runs an event loop. Tests may
 * change Resources, CollectionType and Intercept between requests, because Calendar reads them
 * anew each time.
 */
#pragma once
// A tiny CalDAV server in the test's own thread, for what real servers will not do on demand: a 412
// when asked, 507 and 413, XML with entities or deep nesting, redirects, silence halfway, TLS that
// does not verify. It keeps one calendar collection at /cal/ in memory and answers PROPFIND (the
// collection with a change tag, and at depth 1 its resources), GET, PUT and DELETE with ETags and the
// If-Match / If-None-Match rules; Intercept may answer a request in its place. Every request is recorded. One
// request per connection, closed after the answer.

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QMap>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Method and Path are the first two space-separated words of the request line; Path is kept
// percent-encoded as sent.
struct FakeRequest {
    QByteArray Method;
    QByteArray Path;
    QMap<QByteArray, QByteArray> Headers; // names in lower case
    QByteArray Body;
};

// The reason phrase is always written as "Status", and Content-Length and Connection: close are
// put before these Headers.
struct FakeAnswer {
    int Status = 200;
    QList<std::pair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
    bool Silent = false; // never answer: the connection stays open without a word
};

class FakeDavServer {
public:
    struct Resource {
        QByteArray ETag;
        QByteArray Body;
    };

    // Given a TLS configuration, the server speaks HTTPS through QSslServer, otherwise plain TCP;
    // port 0 lets the system choose a free port, which Url reads back.
    explicit FakeDavServer(std::optional<QSslConfiguration> tls = std::nullopt) {
        if (tls) {
            auto* server = new QSslServer;
            server->setSslConfiguration(*tls);
            server_.reset(server);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        server_->listen(QHostAddress::LocalHost, 0);
        // One signal may stand for several waiting connections, so the handler takes them all
        // until nextPendingConnection returns null.
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                Accept(socket);
        });
    }

    QUrl Url(const QString& path = QStringLiteral("/cal/")) const {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(dynamic_cast<QSslServer*>(server_.get()) ? QStringLiteral("https")
                                                                      : QStringLiteral("http"))
                        .arg(server_->serverPort())
                        .arg(path));
    }

    // Compares the method byte for byte, so Count("PUT") does not count "put".
    int Count(const QByteArray& method) const {
        return static_cast<int>(
            std::count_if(Requests.begin(), Requests.end(),
                          [&](const FakeRequest& request) { return request.Method == method; }));
    }

    // Keys are decoded paths such as "/cal/a b.ics", since Calendar percent-decodes the request
    // path before looking it up.
    std::map<QByteArray, Resource> Resources; // by path
    // Returning nullopt lets the request fall through to the built-in calendar.
    std::function<std::optional<FakeAnswer>(const FakeRequest&)> Intercept;
    std::vector<FakeRequest> Requests;
    // Anything after PROPFIND's own answer, such as a component set; replaced by tests of odd answers.
    QByteArray CollectionType = "<d:collection/><c:calendar/>";

private:
    void Accept(QTcpSocket* socket) {
        // A request may arrive in several reads, so the bytes collect in a buffer that the
        // handler's copies share across readyRead signals.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // Nothing is parsed until the blank line that ends the headers has arrived.
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            FakeRequest request;
            // The lines are split on '\n' alone, so each keeps its '\r' until trimmed() removes
            // it.
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.front().trimmed().split(' ');
            request.Method = first.value(0);
            request.Path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                // A colon at position 0 or none at all skips the line, as it names no header.
                if (colon > 0)
                    request.Headers[lines[i].left(colon).trimmed().toLower()] =
                        lines[i].mid(colon + 1).trimmed();
            }
            // A missing or unreadable Content-Length gives 0, so the body is taken as empty.
            const qsizetype length = request.Headers.value("content-length").toLongLong();
            // For example, headers ending at offset 100 with a Content-Length of 50 need 154 bytes
            // before the request is handled.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.Body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            Requests.push_back(request);
            std::optional<FakeAnswer> answer = Intercept ? Intercept(request) : std::nullopt;
            if (!answer)
                answer = Calendar(request);
            // A silent answer leaves the socket open and unanswered, so the client waits until its
            // own timeout.
            if (answer->Silent)
                return;
            QByteArray text = "HTTP/1.1 " + QByteArray::number(answer->Status) +
                              " Status\r\nContent-Length: " + QByteArray::number(answer->Body.size()) +
                              "\r\nConnection: close\r\n";
            for (const auto& [name, value] : answer->Headers)
                text += name + ": " + value + "\r\n";
            socket->write(text + "\r\n" + answer->Body);
            // The server closes after each answer, and disconnected then deletes the socket.
            socket->disconnectFromHost();
        });
    }

    // Each PUT gets a fresh quoted tag from this server's counter, "e1", "e2" and so on, even when
    // the body is unchanged.
    QByteArray NewETag() { return "\"e" + QByteArray::number(++etags_) + "\""; }

    FakeAnswer Calendar(const FakeRequest& request) {
        const QByteArray path = QUrl::fromPercentEncoding(request.Path).toUtf8();
        const auto found = Resources.find(path);
        const bool exists = found != Resources.end();
        if (request.Method == "PROPFIND") {
            if (path != "/cal/")
                return {404, {}, {}};
            // The collection's change tag follows every change of its members, ours or a test's.
            QCryptographicHash tag(QCryptographicHash::Sha1);
            // The map is ordered by path, so the same members with the same ETags always give the
            // same hash, and any PUT or DELETE changes it.
            for (const auto& [href, resource] : Resources)
                tag.addData(href + resource.ETag);
            QByteArray body =
                "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                "xmlns:c=\"urn:ietf:params:xml:ns:caldav\" xmlns:cs=\"http://calendarserver.org/ns/\">"
                "<d:response><d:href>/cal/</d:href><d:propstat><d:prop><d:resourcetype>" +
                CollectionType + "</d:resourcetype><cs:getctag>" + tag.result().toHex() +
                "</cs:getctag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
                "</d:response>";
            // A Depth of "0" walks an empty map, so only the collection is listed; any other
            // value, or none, lists every resource, its href percent-encoded with '/' kept.
            for (const auto& [href, resource] :
                 request.Headers.value("depth") == "0" ? std::map<QByteArray, Resource>() : Resources)
                body += "<d:response><d:href>" + QUrl::toPercentEncoding(QString::fromUtf8(href), "/") +
                        "</d:href><d:propstat><d:prop><d:getetag>" + resource.ETag +
                        "</d:getetag><d:resourcetype/></d:prop><d:status>HTTP/1.1 200 "
                        "OK</d:status></d:propstat></d:response>";
            return {207, {{"Content-Type", "application/xml"}}, body + "</d:multistatus>"};
        }
        if (request.Method == "GET")
            return exists ? FakeAnswer{200, {{"ETag", found->second.ETag}}, found->second.Body}
                          : FakeAnswer{404, {}, {}};
        // The preconditions apply to every method but PROPFIND and GET: If-None-Match: * fails on
        // an existing resource, and If-Match fails when the resource is missing or its ETag
        // differs, quotes included; so an unknown method can get 412 before 405.
        const QByteArray ifMatch = request.Headers.value("if-match");
        if ((request.Headers.value("if-none-match") == "*" && exists) ||
            (!ifMatch.isEmpty() && (!exists || found->second.ETag != ifMatch)))
            return {412, {}, {}};
        if (request.Method == "PUT") {
            const QByteArray etag = NewETag();
            // The body is stored as sent and replaces any earlier one; 201 answers a new path, 204
            // a replaced one.
            Resources[path] = {etag, request.Body};
            return {exists ? 204 : 201, {{"ETag", etag}}, {}};
        }
        if (request.Method == "DELETE") {
            // Unlike the If-Match check, a plain DELETE of a missing path answers 404.
            if (!exists)
                return {404, {}, {}};
            Resources.erase(found);
            return {204, {}, {}};
        }
        return {405, {}, {}};
    }

    std::unique_ptr<QTcpServer> server_;
    int etags_ = 0;
};
