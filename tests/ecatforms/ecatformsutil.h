#pragma once

#include "esirecords.h"

#include <QString>

namespace ecatforms {

// A configured slave read from a fixture of this folder for its first device, with the
// dictionary objects' sub-items filled from their "DT" data types as the ESI import does.
EtherCATInfo slave(const QString &fixture, int stationAddress, int operationMode);

// Puts the editing state back to its start-up values on construction and destruction.
class EditingStateGuard
{
public:
    EditingStateGuard();
    ~EditingStateGuard();
};

} // namespace ecatforms
