/*
 * Holds the program's single access point to the instruction catalogue and answers lookups by
 * scanning lists owned by its reader. create() has to run before instance() returns anything but
 * null, and destroy() deletes the object together with the reader. The definitions and groups
 * handed out are the reader's own pointers, not copies.
 */
#include "insmodule.h"

#include "commonfunctions.h"
#include "excelreader.h"
#include "instructiondefinition.h"

namespace {
insModule *g_insModule = nullptr;
}

insModule::insModule()
    : m_reader(new excelReader)
{}

insModule::~insModule()
{
    delete m_reader;
}

void insModule::create()
{
    // A repeated call keeps the existing object, so pointers obtained through instance() stay
    // good.
    if (!g_insModule)
        g_insModule = new insModule;
}

insModule *insModule::instance()
{
    return g_insModule;
}

void insModule::destroy()
{
    delete g_insModule;
    // With the pointer cleared, instance() returns null again and a later create() builds a new
    // object.
    g_insModule = nullptr;
}

void insModule::loadInstructionTable()
{
    m_reader->loadInstructionTable();
}

const QList<instructionDefinition *> &insModule::definitions() const
{
    return m_reader->definitions();
}

QString insModule::lastLoadError() const
{
    return m_reader->lastError();
}

bool renameElementOperands(int typeCode, QStringList &operands, const OperandRename &rename)
{
    if (typeCode <= 0 || operands.isEmpty())
        return false;
    // Neither a missing catalogue nor an unknown type code stops the renaming: renameOperandList()
    // then receives an empty mnemonic.
    const insModule *catalogue = insModule::instance();
    const instructionDefinition *d = catalogue ? catalogue->definitionByType(typeCode) : nullptr;
    return renameOperandList(d ? d->mnemonic() : QString(), operands, rename);
}

instructionDefinition *insModule::definitionByType(int typeCode) const
{
    for (instructionDefinition *d : m_reader->definitions()) {
        if (d->typeCode() == typeCode)
            return d;
    }
    return nullptr;
}

instructionDefinition *insModule::definitionByOpcode(int opcode) const
{
    for (instructionDefinition *d : m_reader->definitions()) {
        if (d->opcode() == opcode)
            return d;
    }
    return nullptr;
}

instructionDefinition *insModule::definitionByName(const QString &mnemonic) const
{
    return m_reader->definitionByName(mnemonic);
}

instructionDefinition *insModule::definitionByName(QStringView mnemonic) const
{
    return m_reader->definitionByName(mnemonic);
}

void insModule::appendGroups(QList<instructionGroup *> &out) const
{
    // The groups go behind whatever out already holds; the caller clears it if needed.
    out.append(m_reader->groups());
}

instructionGroup *insModule::groupById(int id) const
{
    for (instructionGroup *g : m_reader->groups()) {
        if (g->id() == id)
            return g;
    }
    return nullptr;
}

void insModule::mnemonicsStartingWith(const QString &prefix, QStringList &out) const
{
    for (const instructionDefinition *d : m_reader->definitions()) {
        // An empty prefix matches every mnemonic, the empty one of the horizontal line too.
        if (d->isAvailable() &&
            (prefix.isEmpty() || d->mnemonic().startsWith(prefix, Qt::CaseInsensitive)))
            out.append(d->mnemonic());
    }
}
