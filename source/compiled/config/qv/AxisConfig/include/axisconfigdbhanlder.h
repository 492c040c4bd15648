#pragma once

#include "modaxis_global.h"

#include <QString>

namespace qv {

// Key/value access to the settings of one axis or axes group. The bound widgets reach
// the database only through it; each page implements it for its own row.
class MODAXIS_EXPORT AxisConfigDBHanlder
{
public:
    // True when a value is stored under the key.
    virtual bool has(QString key) = 0;
    // True and the stored text in value when the key has one; false and value untouched
    // otherwise.
    virtual bool get(QString key, QString &value) = 0;
    // Stores the value under the key, creating the key when it is missing.
    virtual void set(QString key, QString value) = 0;

protected:
    ~AxisConfigDBHanlder() = default;
};

} // namespace qv
