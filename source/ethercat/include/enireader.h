#pragma once

#include "enirecords.h"

#include <QXmlStreamReader>

// Reads an ENI file ("EtherCATConfig") into the caller's fresh record. Elements
// of unknown names are skipped with their content.
class EniReader : public QXmlStreamReader
{
public:
    EniReader() = default;

    bool read(const QString &fileName, EtherCATInfo_RENI &info);
    // "Error:%1  Line:%2  Column:%3"
    QString errorString() const;

private:
    void readConfig(EtherCATInfo_RENI &info);
    void readMaster(EtherCATInfo_RENI &info);
    void readSlave(slave_eni_t &slave);
    void readProcessData(slave_eni_t &slave);
    void readModule(module_eni_t &module);
    void readPdo(pdo_eni_t &pdo, bool withComments);
    void readCyclic(EtherCATInfo_RENI &info);
};
