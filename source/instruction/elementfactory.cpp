// The element factory of the instruction facade.
#include "elementkinds.h"
#include "insmodule.h"
#include "instructiondefinition.h"

namespace {

// Chooses the element class from the definition's type code and returns a new object that the
// caller owns. Codes 1 to 12 share four contact classes, three codes to each, so the class alone
// does not tell which code was used; the definition does.
instructionBaseClass *makeElement(instructionDefinition *d, const QStringList &ops, bool check)
{
    if (!d)
        return nullptr;
    switch (d->typeCode()) {
    case 0: return new line(d);
    case 1:
    case 2:
    case 3: return new normalOpen(d, &ops, check);
    case 4:
    case 5:
    case 6: return new normalClose(d, &ops, check);
    case 7:
    case 8:
    case 9: return new pulse(d, &ops, check);
    case 10:
    case 11:
    case 12: return new fall(d, &ops, check);
    case 20: return new outPut(d, &ops, check);
    case 21: return new set(d, &ops, check);
    case 22: return new Reset(d, &ops, check);
    case 23: return new Ins_PLS(d, &ops, check);
    case 24: return new Ins_PLF(d, &ops, check);
    case 25: return new Ins_MC(d, &ops, check);
    case 26: return new Ins_MCR(d, &ops, check);
    // Codes without a class of their own, such as 13 or 27, become a general instruction, so an
    // unknown code still gives an element rather than null.
    default: return new instruction(d, &ops, check);
    }
}

} // namespace

instructionBaseClass *insModule::createElement(instructionDefinition *definition,
                                               const QStringList &operands) const
{
    return makeElement(definition, operands, true);
}

instructionBaseClass *insModule::createElementByType(int typeCode,
                                                     const QStringList &operands) const
{
    return makeElement(definitionByType(typeCode), operands, true);
}

instructionBaseClass *insModule::createElementUnchecked(instructionDefinition *definition,
                                                        const QStringList &operands) const
{
    return makeElement(definition, operands, false);
}

instructionBaseClass *insModule::createPlaceholderElement(instructionDefinition *definition) const
{
    if (!definition)
        return nullptr;
    QStringList ops;
    for (int i = 0; i < definition->operandCount(); ++i)
        ops << QStringLiteral("????");
    return makeElement(definition, ops, true);
}

// Takes the pointer by reference so that the caller's own variable becomes null; a second call on
// it then does nothing.
void insModule::deleteElement(instructionBaseClass *&element) const
{
    delete element;
    element = nullptr;
}

// Builds the copy from the definition and operand texts alone, so monitor texts and pulse state
// are not passed on. The caller owns the result, which is null without a module instance or a
// definition.
instructionBaseClass *instructionBaseClass::clone() const
{
    insModule *ins = insModule::instance();
    return ins ? ins->createElement(m_definition, m_operands) : nullptr;
}
