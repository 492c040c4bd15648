// The function-block window's find, replace, go-to and clipboard commands: each goes
// to the network list, which knows the body and the cursor.
#include "fbprogramwnd.h"

#include "fbbody.h"
#include "fbcheck.h"
#include "fbcontentframe.h"
#include "programwnd.h"

void fbProgramWnd::find(const QString &text, bool &found)
{
    found = m_frame && m_frame->find(text);
}

void fbProgramWnd::findAll(const QString &text, QList<FIND_RESULT> &hits)
{
    if (m_frame)
        m_frame->findAll(text, getWndName(), hits);
}

void fbProgramWnd::replace(const QString &findText, const QString &replaceText, bool &done)
{
    done = m_frame && !isLocked() && m_frame->replace(findText, replaceText);
}

void fbProgramWnd::replaceAll(const QString &findText, const QString &replaceText, bool &done)
{
    // Over several windows the answer is whether any of them replaced.
    if (m_frame && !isLocked() && m_frame->replaceAll(findText, replaceText))
        done = true;
}

void fbProgramWnd::gotoIndex(int network, int row, int column)
{
    if (m_frame)
        m_frame->gotoIndex(network, row, column);
}

int fbProgramWnd::programLength() const
{
    if (!m_frame)
        return 0;
    const QString marker = m_kind == fbbody::FunctionBlock      ? QStringLiteral("FB_RET")
                           : m_kind == fbbody::Subroutine       ? QStringLiteral("SRET")
                           : m_kind == fbbody::InterruptProgram ? QStringLiteral("IRET")
                                                                : QStringLiteral("FEND");
    const bool last = m_kind == fbbody::MainProgram ? programWnd::mainIsLastProgram()
                      : m_kind == fbbody::ExtensionProgram
                          ? programWnd::isLastExtensionProgram(getWndName())
                          : false;
    // The length the program has in the controller: its lines linked and encoded as the
    // write sends them, as the compile counts them (a call takes the size of its label
    // there). The label line of a subroutine, interrupt or block is left out: the fault
    // walk allows for it.
    QStringList lines;
    if (m_frame->toInstructionList(lines)) {
        QStringList stl;
        fbcheck::buildStl(m_kind, getWndName(), lines, last, stl);
        if (!stl.isEmpty() && (m_kind == fbbody::Subroutine || m_kind == fbbody::FunctionBlock ||
                               m_kind == fbbody::InterruptProgram))
            stl.removeFirst();
        const int sent = downloadBytes(stl, -1);
        if (sent >= 0)
            return sent;
    }
    bool found = false;
    const int length = m_frame->bodyByteLength(marker, found);
    // The FEND the compile appends to the last main or extension program.
    if ((m_kind == fbbody::MainProgram || m_kind == fbbody::ExtensionProgram) && last)
        return length + 4;
    return length;
}

void fbProgramWnd::gotoStep(int offset)
{
    if (m_frame)
        m_frame->gotoByteOffset(offset);
}

void fbProgramWnd::cut()
{
    if (m_frame && !isLocked())
        m_frame->cutCells();
}

void fbProgramWnd::copy()
{
    if (!m_frame)
        return;
    if (m_frame->hasNetworkSelection())
        m_frame->copyAll();
    else if (m_frame->hasPartSelection())
        m_frame->copyPart();
    else
        m_frame->copyCells();
}

void fbProgramWnd::paste()
{
    if (!m_frame || isLocked())
        return;
    if (m_frame->hasNetworkSelection())
        m_frame->pasteNetworks();
    else
        m_frame->paste();
}

void fbProgramWnd::replaceOperand(const OperandRename &rename)
{
    if (m_frame)
        m_frame->renameOperand(rename);
}

void fbProgramWnd::nameChanged()
{
    if (m_frame)
        m_frame->setWindowName(getWndName());
    // The body file names its program: an edit of a refused one.
    m_kept.markEdited();
}

void fbProgramWnd::collectInstructionUses(const QString &text, QStringList &out) const
{
    if (m_frame)
        m_frame->collectInstructionUses(text, out);
}
