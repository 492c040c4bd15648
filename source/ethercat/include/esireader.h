#pragma once

#include "esirecords.h"

#include <QXmlStreamReader>

class QIODevice;

// Single-pass reader of an ESI file into an EtherCATInfo. Mode 1 keeps only the
// device named by the identity; any other mode keeps every device.
class EsiReader
{
public:
    EsiReader();

    bool read(QIODevice *device, EtherCATInfo &info, int mode, esiInfo_s identity);
    // "Error:%1  Line:%2  Column:%3" of the last read.
    QString errorString() const;

private:
    void readRoot();
    void readVendor();
    void readDescriptions();
    void readGroups();
    void readGroup();
    bool readDevices(); // false: left early after the wanted device (mode 1)
    void readDevice(EsiDevice &device);
    void readDc(EsiDevice &device);
    void readSlots(EsiDevice &device);
    void readModules(bool inDescriptions);
    void readModule(EsiModule &module);
    void readMailbox(EsiModule &module);
    void readProfile(EsiProfile &profile, bool withProfileNo);
    void readDataType(EsiDataType &dataType);
    void readObject(EsiObject &object);
    template <typename Pdo>
    void readPdo(QList<Pdo> &list);

    QString text();
    bool keepName(QString *lcId);
    void readName(QString &name, QString *lcIdMember = nullptr);
    bool readFlags(QString &access, QString &pdoMapping);
    template <typename L>
    bool room(L &list);
    template <typename L>
    void placeholder(L &list);

    QXmlStreamReader m_xml;
    EtherCATInfo *m_info = nullptr;
    int m_mode = 0;
    esiInfo_s m_identity;
};
