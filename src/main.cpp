#include "core/App.h"
#include "core/FileTypes.h"

int main(int argc, char **argv)
{
    // The file kinds exist before the application object, as the choosers
    // may be asked for them by anything created after it.
    FileTypes::_Initialize();
    App app(argc, argv);
    app.StartUp();
    return app.exec();
}
