/*
 * Turns a ladder element into the head of its instruction-list line, through two virtual calls:
 * one for an element that starts a logic block, one for an element joined to what stands before
 * it. Contacts hand three ready-made mnemonics to the base class, which picks one by the link
 * number. Coils ignore the link, and symbol elements leave the whole text to the base class. Apart
 * from the output coil's definition copy, the classes add no state, so operands, flags and
 * monitoring stay in the base class.
 */
#pragma once

#include "instructionbaseclass.h"

// The element classes; the factory picks one by the instruction's type code. Each
// derives directly from instructionBaseClass and only writes its instruction-list line.

class line : public instructionBaseClass
{
public:
    // There are no operands to store, hence the null list, and the check flag has nothing to act
    // on.
    explicit line(instructionDefinition *d)
        : instructionBaseClass(d, nullptr, true)
    {}
    // A piece of wire carries no instruction, so its text is empty for any link; code that joins
    // lines has to expect that.
    QString getILText() const override { return QString(); }
    QString getILTextByLink(int) const override { return QString(); }
};

class normalOpen : public instructionBaseClass
{
public:
    normalOpen(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    // -1 is neither 0 (series) nor 1 (parallel), so the load form is chosen and the text starts
    // with LD.
    QString getILText() const override { return relationText(-1, "LD", "AND", "OR"); }
    QString getILTextByLink(int link) const override
    {
        // The forms go in as load, series, parallel, which is not the order of the link numbers:
        // link 0 gives AND, link 1 gives OR, any other LD. All three are plain strings, so a swap
        // would compile unnoticed.
        return relationText(link, "LD", "AND", "OR");
    }
};

class normalClose : public instructionBaseClass
{
public:
    normalClose(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    // The forms are spelled out because they follow no common suffix rule: LDI keeps its stem, but
    // AND becomes ANI.
    QString getILText() const override { return relationText(-1, "LDI", "ANI", "ORI"); }
    QString getILTextByLink(int link) const override
    {
        return relationText(link, "LDI", "ANI", "ORI");
    }
};

// Contact that conducts on the rising edge of its device.
class pulse : public instructionBaseClass
{
public:
    pulse(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    QString getILText() const override { return relationText(-1, "LDP", "ANDP", "ORP"); }
    QString getILTextByLink(int link) const override
    {
        return relationText(link, "LDP", "ANDP", "ORP");
    }
};

// Falling-edge counterpart of the contact above; only the mnemonics differ.
class fall : public instructionBaseClass
{
public:
    fall(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    QString getILText() const override { return relationText(-1, "LDF", "ANDF", "ORF"); }
    QString getILTextByLink(int link) const override
    {
        return relationText(link, "LDF", "ANDF", "ORF");
    }
};

// The output coil owns a private copy of its definition: its operand count follows
// a timer or counter preset, and on the classic models it is drawn two cells wide.
class outPut : public instructionBaseClass
{
public:
    // Other elements share the catalogue definition d, so width and operand count may be changed
    // on the copy only.
    outPut(instructionDefinition *d, const QStringList *ops, bool check);
    // The copy belongs to this element, so no pointer to it may be kept once the element is
    // destroyed.
    ~outPut() override;
    QString getILText() const override;
    // A coil ends a rung and has no series or parallel form, so each link yields the same line.
    QString getILTextByLink(int) const override { return getILText(); }
};

class set : public instructionBaseClass
{
public:
    set(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    // The head is fixed here rather than read from the definition's mnemonic.
    QString getILText() const override { return makeILText(QStringLiteral("SET")); }
    QString getILTextByLink(int) const override { return getILText(); }
};

class Reset : public instructionBaseClass
{
public:
    Reset(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    QString getILText() const override { return makeILText(QStringLiteral("RST")); }
    QString getILTextByLink(int) const override { return getILText(); }
};

// The catalogue symbol, with the logic prefix when the definition asks for one
// (comparison contacts); these five classes write the same texts.

class instruction : public instructionBaseClass
{
public:
    instruction(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    QString getILText() const override { return symbolILText(-1); }
    // The link matters only where the definition asks for a prefix.
    QString getILTextByLink(int link) const override { return symbolILText(link); }
};

class Ins_PLS : public instructionBaseClass
{
public:
    Ins_PLS(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    QString getILText() const override { return symbolILText(-1); }
    QString getILTextByLink(int link) const override { return symbolILText(link); }
};

class Ins_PLF : public instructionBaseClass
{
public:
    Ins_PLF(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    QString getILText() const override { return symbolILText(-1); }
    QString getILTextByLink(int link) const override { return symbolILText(link); }
};

class Ins_MC : public instructionBaseClass
{
public:
    Ins_MC(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    QString getILText() const override { return symbolILText(-1); }
    QString getILTextByLink(int link) const override { return symbolILText(link); }
};

class Ins_MCR : public instructionBaseClass
{
public:
    Ins_MCR(instructionDefinition *d, const QStringList *ops, bool check)
        : instructionBaseClass(d, ops, check)
    {}
    QString getILText() const override { return symbolILText(-1); }
    // A change to the shared wording belongs in symbolILText; made here, it would set this class
    // apart from the other four.
    QString getILTextByLink(int link) const override { return symbolILText(link); }
};
