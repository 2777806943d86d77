#include "core/AppState.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "textcodec/CodeTables.h"

void AppState::CreerTabEncod()
{
    EncodFich = textcodec::EncodingList();
}

void AppState::CreerTabCodes()
{
    const textcodec::CodeTable table = textcodec::ReadCodeTable(
        Ressources::Z_ListeCodeUTF8(), [](const QString &text) { platform::Ui().PlainMessage(text); });
    Chtml = table.Chtml;
    Thtml = table.Thtml;
    Mime = table.Mime;
    Ascii = table.Ascii;
}
