/*
 * Turns a model code and a controller UID into one record of features by running the model-family
 * tests once. The model code decides most fields; the UID alone sets the restart rule and can also
 * rule out module configuration.
 */
#include "controllercapabilities.h"

#include "controllerversion.h"

ControllerCapabilities ControllerCapabilities::fromModel(const QString &model, const QString &uid)
{
    const tv::ControllerModel rz(model);
    const tv::ControllerModel qv = tv::ControllerModel::fromQvUid(uid);
    const bool rz50Series = rz.isRZ50Series();
    const bool rz60 = rz.is("RZ60");

    ControllerCapabilities c;
    c.model = model;
    c.functionBlockPrograms = rz50Series;
    c.constantPool = rz50Series;
    c.functionBlockInstructionWorkbook = rz50Series;
    c.motionSymbolTable = rz50Series;
    c.interruptPointerInName = !rz50Series;
    c.annotationsInProgramCapacity = !rz50Series;
    c.camTables = rz60 || rz.is("RZ50");
    c.axisConfig = rz50Series;
    c.localAndRemoteAxes = rz60;
    // A model that fails the RZ60 test gets one port, even an unknown one.
    c.ethernetPorts = rz60 ? 2 : 1;
    c.moduleConfig = !rz.isRZ10Series() && !qv.isQV35_16();
    c.ipChangeNeedsRestart = qv.isQV20Class();
    return c;
}
