#pragma once

#include <QMainWindow>
#include <QTimer>

// The main window. Created hidden on first use and never destroyed before
// the program ends; its opening posts the end of start-up, which decides
// whether to show it.
class WinMain : public QMainWindow
{
    Q_OBJECT
public:
    static WinMain *Instance();
    static bool Exists();

    // Runs during creation: stamps the launch and posts the end of start-up.
    void Event_Open();
    // The end of start-up, from the event loop.
    void FinWMopen();

private:
    WinMain();
    QTimer *m_timerThr = nullptr;
};
