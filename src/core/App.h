#pragma once

#include "core/AppState.h"

#include <QApplication>

// The application object: lives for the whole run and holds the program's
// options and shared state (see AppState).
class App : public QApplication, public AppState
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The application's open step: program-wide encodings and the tables
    // every decoder reads. Runs before the main window exists.
    void Event_Open();

    // Open step, then the main window created hidden; its opening posts the
    // end of start-up, which runs from the event loop.
    void StartUp();
};

// The single application object (null before it exists or in a test that
// runs without one).
App *TheApp();
