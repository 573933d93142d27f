#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace ditmora::test {

// What the server does with a request for one path.
struct Reply {
    enum class Kind {
        Body,         // the body, with its length, then the connection closes
        CutShort,     // announces the whole body, sends half of it, then closes
        Redirect,     // 302 to `location`
        NeverAnswer,  // takes the request and stays silent
        Drip,         // announces the body and sends it one byte at a time, slowly
        Endless,      // a body without a length that never ends
        Garbage,      // bytes that are no HTTP answer at all
    };
    Kind kind = Kind::Body;
    QByteArray body;
    int status = 200;
    QByteArray location;
};

// An HTTP/1.1 server on 127.0.0.1 with a port of its own, for the tests' downloads.
// It runs on the thread that creates it, so it answers while that thread's event
// loop runs (as it does inside a blocking download). Paths it was not told about
// get a 404.
class LoopbackServer : public QObject {
public:
    LoopbackServer();
    ~LoopbackServer() override;

    // "127.0.0.1:<port>"
    QString host() const;
    void serve(const QString& path, Reply reply);
    // The paths asked for, in order.
    QStringList requests() const { return requests_; }

private:
    void onConnection();
    void onRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Reply& reply);

    QTcpServer server_;
    QHash<QString, Reply> replies_;
    QStringList requests_;
};

}  // namespace ditmora::test
