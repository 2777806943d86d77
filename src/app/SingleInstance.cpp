/*
 * Keeps one process per server name over a local socket. start() first tries to listen. If the
 * name is taken, it connects as a client; when that fails at once, the name is taken to be a
 * left-over socket, which is removed and listened on again. A primary reads "show" lines from each
 * incoming connection and emits showRequested(). A secondary writes one line and disconnects once
 * it is flushed, and finishHandOver() emits handedOver() on disconnection, error or timeout,
 * whichever comes first.
 */
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace {

const QByteArray Requete = QByteArrayLiteral("show\n");

} // namespace

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent), m_name(serverName)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::ServerNameFor(const QString &prefsFolder)
{
    const QFileInfo fi(prefsFolder);
    // An existing folder has its links resolved, so two spellings of one folder give the same
    // name.
    const QString lieu = fi.exists() ? fi.canonicalFilePath() : QDir::cleanPath(fi.absoluteFilePath());
    // Only the first 16 hex digits of the SHA-1 go into the name, together with the user id, so
    // different users never share a name.
    const QByteArray h = QCryptographicHash::hash(lieu.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString nom = QStringLiteral("Sordane-%1-%2").arg(::getuid()).arg(QString::fromLatin1(h));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? nom : runtime + QLatin1Char('/') + nom;
}

bool SingleInstance::listen()
{
    // No socket options: with them the server is made aside and renamed
    // over the name, which would take the name from a running program.
    // The user's runtime folder keeps the socket private.
    m_server = new QLocalServer(this);
    if (!m_server->listen(m_name)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

SingleInstance::Role SingleInstance::start()
{
    // Repeated calls return the first decision unchanged.
    if (m_role != Role::Undecided)
        return m_role;
    if (listen())
        return m_role = Role::Primary;

    // Someone holds the name: a running program, or a socket left by one
    // that died. A local connection is decided at once either way.
    m_client = new QLocalSocket(this);
    m_client->connectToServer(m_name);
    // An immediate unconnected state means no one answered. The socket is treated as left over,
    // removed and listened on again; if that fails too, the role is Alone.
    if (m_client->state() == QLocalSocket::UnconnectedState) {
        delete m_client;
        m_client = nullptr;
        QLocalServer::removeServer(m_name);
        return m_role = listen() ? Role::Primary : Role::Alone;
    }

    m_role = Role::Secondary;
    m_bound = new QTimer(this);
    m_bound->setSingleShot(true);
    connect(m_bound, &QTimer::timeout, this, &SingleInstance::finishHandOver);
    m_bound->start(DelaiRemiseMs);
    connect(m_client, &QLocalSocket::errorOccurred, this, &SingleInstance::finishHandOver);
    connect(m_client, &QLocalSocket::disconnected, this, &SingleInstance::finishHandOver);
    // Once the write buffer is empty, the client disconnects, which raises disconnected and so
    // ends the hand-over.
    connect(m_client, &QLocalSocket::bytesWritten, this, [this] {
        if (m_client->bytesToWrite() == 0)
            m_client->disconnectFromServer();
    });
    if (m_client->state() == QLocalSocket::ConnectedState)
        m_client->write(Requete);
    else
        connect(m_client, &QLocalSocket::connected, this, [this] { m_client->write(Requete); });
    return m_role;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *s = m_server->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] { readRequests(s); });
        // Called at once as well, because data may already be buffered before readyRead was
        // connected.
        readRequests(s);
    }
}

void SingleInstance::readRequests(QLocalSocket *s)
{
    // One short line per request; anything else is dropped.
    while (s->canReadLine()) {
        const QByteArray ligne = s->readLine(64);
        if (ligne == Requete)
            Q_EMIT showRequested();
    }
    // What remains after the whole lines is a partial line, and more than 64 bytes of it can never
    // be a request, so the connection is cut.
    if (s->bytesAvailable() > 64)
        s->abort();
}

void SingleInstance::finishHandOver()
{
    // Error, disconnection and timeout may all fire; only the first one emits.
    if (m_handedOver)
        return;
    m_handedOver = true;
    if (m_bound)
        m_bound->stop();
    Q_EMIT handedOver();
}
