#pragma once

// One running program per preferences folder. The first launch listens on a
// local server; a later launch finds it, asks it to show itself and ends.
// Nothing waits: the role is decided at once by start(), and a later launch
// learns through handedOver() that its request was delivered (or could not
// be, within a bound), after which it may end.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        Undecided, // start() not called yet
        Primary,   // this process listens: it is the running program
        Secondary, // another process runs: this one hands over and ends
        Alone,     // no server could be made: run without the check
    };

    explicit SingleInstance(const QString &serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The server of the program that keeps its files in `prefsFolder`: a
    // socket in the user's private runtime folder, one per preferences
    // folder, so two copies that keep their files apart (portable copies,
    // tests) run side by side.
    static QString ServerNameFor(const QString &prefsFolder);

    // Listens, or finds the running one and sends it the request to show
    // itself. A server left behind by a program that died is removed and
    // replaced.
    Role start();
    Role role() const { return m_role; }
    QString serverName() const { return m_name; }

    // How long a later launch keeps trying to deliver its request.
    static constexpr int DelaiRemiseMs = 3000;

Q_SIGNALS:
    // Primary: a later launch asked the running program to show itself.
    void showRequested();
    // Secondary: the request is delivered, or could not be within the bound.
    void handedOver();

private:
    bool listen();
    void onNewConnection();
    void readRequests(QLocalSocket *s);
    void finishHandOver();

    QString m_name;
    Role m_role = Role::Undecided;
    QLocalServer *m_server = nullptr;
    QLocalSocket *m_client = nullptr;
    QTimer *m_bound = nullptr;
    bool m_handedOver = false;
};
