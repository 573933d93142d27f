/*
 * Serves canned HTTP answers on a loopback port chosen by the system. Each accepted socket buffers
 * what it receives until the blank line that ends the headers, then the requested path is logged
 * and answered with the Reply registered for it, or with a 404. Per-socket state is kept in two
 * dynamic properties: "request" collects the bytes, and "answered" makes sure each connection gets
 * only one answer, with any later bytes read and dropped. Sockets belong to the server and are
 * deleted once they disconnect.
 */
#include "update/LoopbackServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace ditmora::test {

namespace {

QByteArray head(int status, const QByteArray& extraHeaders)
{
    // Any status other than 200 or 302 is given the reason "Not Found", so a 404 reads correctly.
    const QByteArray reason = status == 200 ? "OK" : status == 302 ? "Found" : "Not Found";
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\n" + extraHeaders +
           "Connection: close\r\n\r\n";
}

QByteArray lengthHeader(qint64 length)
{
    return "Content-Length: " + QByteArray::number(length) + "\r\n";
}

}  // namespace

LoopbackServer::LoopbackServer()
{
    // Port 0 lets the system pick a free port, which host() then reports.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
}

LoopbackServer::~LoopbackServer()
{
    server_.close();
}

QString LoopbackServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort());
}

void LoopbackServer::serve(const QString& path, Reply reply)
{
    // A second serve for the same path replaces the first reply.
    replies_.insert(path, std::move(reply));
}

void LoopbackServer::onConnection()
{
    // Takes every pending connection, because one signal can stand for several.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // Owned by the server, so it also goes away when the server does, even if it never
        // disconnects.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackServer::onRequest(QTcpSocket* socket)
{
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // A request may arrive in pieces, so each read is added to what came before.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);
    // The request line looks like "GET /path HTTP/1.1"; its second word is the path, and a
    // malformed line gives an empty path, which is logged and answered with a 404.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    requests_ << path;
    Reply notFound;
    notFound.status = 404;
    notFound.body = "no such file";
    answer(socket, replies_.value(path, notFound));
}

void LoopbackServer::answer(QTcpSocket* socket, const Reply& reply)
{
    switch (reply.kind) {
    case Reply::Kind::Body:
        socket->write(head(reply.status, lengthHeader(reply.body.size())) + reply.body);
        socket->disconnectFromHost();
        break;
    case Reply::Kind::CutShort:
        // Half the announced body: with 10,000 bytes, 5,000 are sent before the close.
        socket->write(head(200, lengthHeader(reply.body.size())) + reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        break;
    case Reply::Kind::Redirect:
        // Always 302 with an empty body, whatever status the Reply holds.
        socket->write(head(302, "Location: " + reply.location + "\r\n" + lengthHeader(0)));
        socket->disconnectFromHost();
        break;
    case Reply::Kind::NeverAnswer:
        // Writes nothing and keeps the connection open, so only the client's time limits can end
        // it.
        break;
    case Reply::Kind::Drip: {
        socket->write(head(200, lengthHeader(reply.body.size())));
        auto* timer = new QTimer(socket);
        // The counter is shared because the lambda's captured copies cannot be changed; at one
        // byte every 200 ms, 1000 bytes take 200 s.
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = reply.body] {
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(200);
        break;
    }
    case Reply::Kind::Endless: {
        // No Content-Length, so the body could end only when the connection closes.
        socket->write(head(200, {}));
        const QByteArray chunk(64 * 1024, 'v');
        // Keeps about one chunk in flight, for as long as the client reads.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
            if (socket->bytesToWrite() < chunk.size())
                socket->write(chunk);
        });
        socket->write(chunk);
        break;
    }
    case Reply::Kind::Garbage:
        // The length is given explicitly because the literal contains a zero byte, which would
        // otherwise cut it short.
        socket->write(QByteArray("\x00\xff\x13garbage, not HTTP\r\n\r\n\x7f", 26) + QByteArray(512, '\xfe'));
        socket->disconnectFromHost();
        break;
    }
}

}  // namespace ditmora::test
