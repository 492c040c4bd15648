#pragma once

#include <QString>

// The connection test of the communication settings and what it means for the user: a
// controller for which a new project can be made, or not.
namespace tvcomm {

struct ConnectionTestVerdict
{
    enum Kind {
        Failed,      // the link failed and has told the user
        Successful,  // reached; a project is open, nothing more to offer
        Unsupported, // reached, no project open, but no project can be made for the model
        Found,       // reached, no project open: a project can be made for it
    };
    Kind kind = Failed;
    QString model;    // e.g. RZ30
    QString typeName; // e.g. RZ30-32TD
    QString points;
};

// The models a project can be made for from a connected controller.
bool isReadableModel(const QString &model);

// Runs the link's connection test (blocking as its waits do) and judges the result.
ConnectionTestVerdict runConnectionTest(bool projectOpen);

} // namespace tvcomm
