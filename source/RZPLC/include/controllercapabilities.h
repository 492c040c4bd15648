// What a controller model offers, asked by name instead of by model family: callers ask
// "are programs function blocks", "how many Ethernet ports", not "is this an RZ50".
// Built once from the model code and the project's controller UID whenever the controller
// model object takes a model; the model-family tests stay the source the record is built
// from.
#pragma once

#include <QString>

struct ControllerCapabilities
{
    // The record of a model code ("RZ10" to "RZ60", "NONE") and a controller UID
    // ("QV series/QV35-16"; empty or RZ text for the RZ controllers).
    static ControllerCapabilities fromModel(const QString &model, const QString &uid);

    // The model code the record was built from. While there is no controller model object
    // the record is that of an empty model code: no family applies, so it answers as the
    // model-family tests do then (all false), and the rules written as "not of a family"
    // hold.
    QString model;

    // Programs are function blocks (the RZ50 series): MAIN and the other programs are
    // edited in function-block windows by network, a project holds the motion symbol
    // table, the machine code is encoded with the 32-bit operand form and the constant
    // pool, and the instruction workbook has the function-block columns.
    bool functionBlockPrograms = false;
    // The constant pool of the machine code is used (reset before each encoding).
    bool constantPool = false;
    // The instruction workbook carries the function-block columns (23 columns).
    bool functionBlockInstructionWorkbook = false;
    // A project holds the "MotContSymbol" table of the motion symbols.
    bool motionSymbolTable = false;
    // Interrupt programs carry their pointer in the name, INT_5(I005); without it they are
    // plain INT_5.
    bool interruptPointerInName = false;
    // Annotations share the program capacity, so a write checks that they fit.
    bool annotationsInProgramCapacity = false;

    // CAM tables can be edited and downloaded.
    bool camTables = false;
    // The axis configuration can be edited and downloaded.
    bool axisConfig = false;
    // Axes are local (1 to 8) or remote (9 to 32) instead of real or virtual.
    bool localAndRemoteAxes = false;

    // Ethernet ports that carry an address and a Modbus TCP table (1 or 2).
    int ethernetPorts = 0;
    // Extension modules can be configured and downloaded.
    bool moduleConfig = false;
    // A written IP address takes effect only after a restart of the controller, which the
    // write offers; the link settings keep their address meanwhile.
    bool ipChangeNeedsRestart = false;
};
