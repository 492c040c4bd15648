#pragma once

#include "uploadsections.h"

// An upload's configuration sections, taken and dropped: for tests that check the
// program an upload gives back, not the sections beside it.
class NullSink : public UploadSectionSink
{
public:
    void setComModbus(int, const ModbusComConfig &) override {}
    void setComRS2(int, const RS2ComConfig &) override {}
    void setComNone(int) override {}
    void setComRtuList(int, const QList<ModbusRtuItem> &) override {}
    void setProtocolConnections(int, const ProtocolConnections &,
                                const QList<ModbusInfo> &) override
    {}
};
