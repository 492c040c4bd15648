/*
 * Supplies the ladder editor's default cell size and fonts and hands out the host in force: the
 * installed one, or else a static default object.
 */
#include "ladderhost.h"

#include "instructionbaseclass.h"
#include "writeregdlg.h"

namespace {
ladderEditorHost *g_host = nullptr;
} // namespace

ladderEditorHost::~ladderEditorHost() = default;

void ladderEditorHost::cellSize(int &width, int &height) const
{
    width = 100;
    height = 60;
}

void ladderEditorHost::programFonts(QString &registerFamily, int &registerSize, QString &noteFamily,
                                    int &noteSize) const
{
    registerFamily = QStringLiteral("Microsoft YaHei");
    registerSize = 13;
    noteFamily = QStringLiteral("Microsoft YaHei");
    noteSize = 13;
}

ladderEditorHost &ladderEditorHost::current()
{
    static ladderEditorHost defaults;
    return g_host ? *g_host : defaults;
}

void ladderEditorHost::install(ladderEditorHost *host)
{
    // The pointer is kept but not owned; install null before the host is destroyed, and current()
    // returns the defaults again.
    g_host = host;
}

void showRegisterWriteFor(const instructionBaseClass *element)
{
    writeRegDlg *dialog = ladderEditorHost::current().writeRegisterDialog();
    if (!dialog)
        return;
    // Without an element, or with type code 0, the dialog keeps its earlier operands.
    if (element && element->typeCode() != 0)
        dialog->setOperands(element->operands());
    dialog->show();
}
