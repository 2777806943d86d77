#pragma once

// SIGTERM as a quit request on the event loop. The signal handler only writes
// one byte into a socket pair; a socket notifier reads it on the GUI thread
// and emits quitRequested(), where the quit sequence may run like any other
// application quit. Several signals before the loop gets round to them make
// one request. One watcher at a time; the former handler is put back when it
// goes.

#include <QObject>

class QSocketNotifier;

class SigTermWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SigTermWatcher(QObject *parent = nullptr);
    ~SigTermWatcher() override;

    // The handler is installed (false when another watcher lives or the
    // system refused).
    bool isActive() const { return m_active; }

Q_SIGNALS:
    void quitRequested();

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
    bool m_active = false;
};
