/*
 * Reads an EtherCATInfo device description from an open QIODevice into the structure given to
 * read(), descending from the root through vendor, groups, devices and modules. m_info points at
 * that structure while read() runs, and m_mode with m_identity decide whether all devices are kept
 * or only the wanted one. Values found early steer later steps: vendor id, slaveType and the codes
 * in the first device entry are used further down, so the order of elements in the file matters.
 * Many lists get an empty placeholder first, which puts real items at position 1 and up. Errors
 * stay in m_xml.
 */
#include "esireader.h"

#include "xmlreadutil.h"

#include <QIODevice>

using namespace tv::ecat;

// Qt needs the types registered by name to carry them through queued signal connections, so this
// has to run before such a connection is used.
void tv::ecat::registerEsiMetaTypes()
{
    qRegisterMetaType<esiInfo_s>("esiInfo_s");
    qRegisterMetaType<EtherCATInfo>("EtherCATInfo");
    qRegisterMetaType<moduleNameType>("moduleNameType");
}

EsiReader::EsiReader() = default;

QString EsiReader::errorString() const
{
    return xmlErrorText(m_xml);
}

// The caller keeps ownership of device and info, and device must already be open. With mode 1 only
// devices that match identity are stored; any other mode stores all. True means that no error
// occurred, not that the wanted device was found: without a match, devices holds no more than its
// placeholder. After an error info can be partly filled.
bool EsiReader::read(QIODevice *device, EtherCATInfo &info, int mode, esiInfo_s identity)
{
    m_info = &info;
    m_mode = mode;
    m_identity = std::move(identity);
    // Setting the device resets the reader and its error state, so it has to come before the
    // checks below that raise errors. The null test can follow, as nothing has been read yet.
    m_xml.setDevice(device);
    if (!device || !device->isReadable()) {
        m_xml.raiseError(QStringLiteral("The file is not open for reading."));
    } else if (device->size() > kMaxXmlFileSize) {
        m_xml.raiseError(QStringLiteral("The file is too large."));
    } else if (m_xml.readNextStartElement()) {
        if (isElement(m_xml, "EtherCATInfo"))
            readRoot();
        else
            m_xml.raiseError(QStringLiteral("XML file format error."));
    }
    // info belongs to the caller and may be gone after this call, so no pointer to it is kept.
    m_info = nullptr;
    return !m_xml.hasError();
}

QString EsiReader::text()
{
    return xmlText(m_xml);
}

// The language rule: keep a name without LcId or with LcId 1033.
bool EsiReader::keepName(QString *lcId)
{
    // Has to run while the reader is still on the start tag: text() moves on, and the attributes
    // are gone then. A name with LcId 1033 is kept, one with 1031 is dropped.
    const QXmlStreamAttributes attrs = m_xml.attributes();
    if (!attrs.hasAttribute(QLatin1String("LcId"))) {
        *lcId = QString();
        return true;
    }
    *lcId = attrs.value(QLatin1String("LcId")).toString();
    return *lcId == QLatin1String("1033");
}

// A Name under the language rule: stored (with its code, when wanted) or dropped.
void EsiReader::readName(QString &name, QString *lcIdMember)
{
    QString lcId;
    const bool keep = keepName(&lcId);
    // The text is read even for a name that is dropped, because that is what consumes the element.
    // Of several kept names the last one wins.
    const QString value = text();
    if (!keep)
        return;
    name = value;
    if (lcIdMember)
        *lcIdMember = lcId;
}

template <typename L>
bool EsiReader::room(L &list)
{
    return xmlRoom(m_xml, list.size());
}

// Adds a default item to an empty list only, so it can be called before each append: three PDOs
// give a list of size 4 with the real ones at positions 1 to 3. EniWriter relies on this and
// starts its loops at 1.
template <typename L>
void EsiReader::placeholder(L &list)
{
    if (list.isEmpty())
        list.append(typename L::value_type());
}

static void takeAttribute(const QXmlStreamAttributes &attrs, const char *name, QString &member)
{
    // A missing attribute leaves the member as it was; one that is present but empty overwrites
    // it.
    if (attrs.hasAttribute(QLatin1String(name)))
        member = attrs.value(QLatin1String(name)).toString();
}

void EsiReader::readRoot()
{
    // xmlns:xsi is a namespace declaration, not an attribute, to the stream reader.
    for (const QXmlStreamNamespaceDeclaration &ns : m_xml.namespaceDeclarations()) {
        if (ns.prefix() == QLatin1String("xsi"))
            m_info->xmlnsXsi = ns.namespaceUri().toString();
    }
    const QXmlStreamAttributes attrs = m_xml.attributes();
    // The attribute is looked up by its qualified name, prefix included.
    takeAttribute(attrs, "xsi:noNamespaceSchemaLocation", m_info->schemaLocation);
    takeAttribute(attrs, "Version", m_info->version);
    while (m_xml.readNextStartElement()) {
        if (isElement(m_xml, "Vendor"))
            readVendor();
        else if (isElement(m_xml, "Descriptions"))
            readDescriptions();
        else if (isElement(m_xml, "Modules"))
            readModules(false);
        else
            m_xml.skipCurrentElement();
    }
}

void EsiReader::readVendor()
{
    while (m_xml.readNextStartElement()) {
        if (isElement(m_xml, "Id")) {
            // Needed before the devices are read, since readDevices() compares it with the wanted
            // vendor id.
            m_info->vendorId = text();
        } else if (isElement(m_xml, "ImageData16x14")) {
            m_info->vendorImage = text();
        } else if (isElement(m_xml, "Name")) {
            // The placeholder is added even if the language rule then drops the name, so a list of
            // size 1 means that no name was kept.
            placeholder(m_info->vendorNames);
            EsiName name;
            // The language code is taken before text() leaves the start tag.
            const bool keep = keepName(&name.lcId);
            name.text = text();
            if (keep && room(m_info->vendorNames))
                m_info->vendorNames.append(name);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void EsiReader::readDescriptions()
{
    // Groups are expected ahead of Devices: readGroup() sets slaveType, which readDevices() and
    // readDevice() then use.
    while (m_xml.readNextStartElement()) {
        if (isElement(m_xml, "Groups")) {
            readGroups();
        } else if (isElement(m_xml, "Devices")) {
            // After an early exit the remaining siblings of the wanted device
            // are met (and skipped) by this loop.
            readDevices();
        } else if (isElement(m_xml, "Modules")) {
            readModules(true);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void EsiReader::readGroups()
{
    while (m_xml.readNextStartElement()) {
        if (isElement(m_xml, "Group"))
            readGroup();
        else
            m_xml.skipCurrentElement();
    }
}

void EsiReader::readGroup()
{
    // There is one group for the whole description, so with several Group elements later values
    // overwrite earlier ones.
    EsiGroup &group = m_info->group;
    while (m_xml.readNextStartElement()) {
        if (isElement(m_xml, "Type")) {
            group.type = text();
            // The test is a case-sensitive search within the text: "ServoDrive" gives slaveType 1,
            // while "DigIn" gives 2. A group without Type leaves slaveType untouched.
            if (group.type.contains(QLatin1String("Servo")) ||
                group.type.contains(QLatin1String("Drive")))
                m_info->slaveType = 1;
            else
                m_info->slaveType = 2;
        } else if (isElement(m_xml, "Name")) {
            readName(group.name, &group.nameLcId);
        } else if (isElement(m_xml, "Image16x14") || isElement(m_xml, "ImageData16x14")) {
            group.image = text();
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

// Returns false when it stops early at the wanted device and true otherwise. An early stop leaves
// the stream inside Devices, directly behind the matching Device element.
bool EsiReader::readDevices()
{
    QList<EsiDevice> &devices = m_info->devices;
    while (m_xml.readNextStartElement()) {
        EsiDevice device;
        if (isElement(m_xml, "Device")) {
            // Has to come before readDevice(), which writes into the first entry of this list.
            placeholder(devices);
            takeAttribute(m_xml.attributes(), "Physics", device.physics);
            readDevice(device);
        } else {
            m_xml.skipCurrentElement();
        }
        // Devices other than drives get a default mode when the description has none. It follows
        // an empty placeholder, so it sits at position 1 like a mode read from the file.
        if (m_info->slaveType != 1 && device.opModes.isEmpty()) {
            EsiOpMode fallback;
            fallback.cycleTimeSync0 = QStringLiteral("1000");
            fallback.shiftTimeSync0 = QStringLiteral("25");
            device.opModes.append(EsiOpMode());
            device.opModes.append(fallback);
        }
        if (!room(devices))
            break;
        // Outside the search mode each device is kept and the identity is not looked at.
        if (m_mode != 1) {
            devices.append(device);
            continue;
        }
        // All four values are compared as text, so "#x1" and "#x01" count as different. The vendor
        // id comes from the file's Vendor element, not from the device.
        const bool match =
            device.type == m_identity.type && device.productCode == m_identity.productCode &&
            device.revisionNo == m_identity.revisionNo && m_info->vendorId == m_identity.vendorId;
        if (!match)
            continue;
        devices.append(device);
        // After this return readDescriptions() skips the other devices and ends at the close of
        // Devices. The loop in readRoot() then meets the Modules below Descriptions and reads them
        // with inDescriptions false. For slaveType 3 the loop runs on instead, so that
        // readDescriptions() itself reaches the Modules.
        if (m_info->slaveType != 3)
            return false;
    }
    return true;
}

void EsiReader::readDevice(EsiDevice &device)
{
    while (m_xml.readNextStartElement()) {
        if (isElement(m_xml, "Type")) {
            const QXmlStreamAttributes attrs = m_xml.attributes();
            // The attributes are copied before text() moves the reader off the Type tag.
            takeAttribute(attrs, "ProductCode", device.productCode);
            takeAttribute(attrs, "RevisionNo", device.revisionNo);
            takeAttribute(attrs, "UseLrdLwr", device.useLrdLwr);
            device.type = text();
            // The codes are also left in the placeholder at position 0, where readModules() picks
            // them up. The list cannot be empty here, because readDevices() added the placeholder
            // first.
            EsiDevice &head = m_info->devices.first();
            head.productCode = device.productCode;
            head.revisionNo = device.revisionNo;
        } else if (isElement(m_xml, "Name")) {
            readName(device.name, &device.nameLcId);
        } else if (isElement(m_xml, "GroupType")) {
            device.groupType = text();
        } else if (isElement(m_xml, "Profile")) {
            readProfile(device.profile, false);
        } else if (isElement(m_xml, "RxPdo")) {
            readPdo(device.rxPdos);
        } else if (isElement(m_xml, "TxPdo")) {
            readPdo(device.txPdos);
        } else if (isElement(m_xml, "Dc")) {
            readDc(device);
        } else if (isElement(m_xml, "Eeprom")) {
            xmlReadFields(m_xml, {{"ByteSize", &device.eepromByteSize},
                                  {"ConfigData", &device.eepromConfigData}});
        } else if (isElement(m_xml, "Image16x14") || isElement(m_xml, "ImageData16x14")) {
            device.image = text();
        } else if (isElement(m_xml, "Slots")) {
            // Slots mark the device as modular, but a drive keeps slaveType 1. The change already
            // takes effect in readDevices() for the device being read.
            if (m_info->slaveType != 1)
                m_info->slaveType = 3;
            readSlots(device);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void EsiReader::readDc(EsiDevice &device)
{
    takeAttribute(m_xml.attributes(), "Unknown64Bit", device.dcUnknown64Bit);
    while (m_xml.readNextStartElement()) {
        if (!isElement(m_xml, "OpMode")) {
            m_xml.skipCurrentElement();
            continue;
        }
        // A Dc element without OpMode adds no placeholder, so opModes stays empty and
        // readDevices() can still supply its default.
        placeholder(device.opModes);
        EsiOpMode mode;
        xmlReadFields(m_xml,
                      {{"Name", &mode.name},
                       {"Desc", &mode.desc},
                       {"AssignActivate", &mode.assignActivate},
                       {"ShiftTimeSync0", &mode.shiftTimeSync0}},
                      [&] {
                          // Handled here and not in the field list because its Factor attribute is
                          // wanted too, and that has to be read before the text.
                          if (!isElement(m_xml, "CycleTimeSync0"))
                              return false;
                          takeAttribute(m_xml.attributes(), "Factor", mode.cycleTimeSync0Factor);
                          mode.cycleTimeSync0 = text();
                          return true;
                      });
        if (room(device.opModes))
            device.opModes.append(mode);
    }
}

// Neither the slot list nor the module list of a slot gets a placeholder: their first real item is
// at position 0.
void EsiReader::readSlots(EsiDevice &device)
{
    const QXmlStreamAttributes attrs = m_xml.attributes();
    takeAttribute(attrs, "SlotPdoIncrement", device.slotPdoIncrement);
    takeAttribute(attrs, "SlotIndexIncrement", device.slotIndexIncrement);
    while (m_xml.readNextStartElement()) {
        if (!isElement(m_xml, "Slot")) {
            m_xml.skipCurrentElement();
            continue;
        }
        EsiSlot slot;
        const QXmlStreamAttributes slotAttrs = m_xml.attributes();
        takeAttribute(slotAttrs, "MinInstances", slot.minInstances);
        takeAttribute(slotAttrs, "MaxInstances", slot.maxInstances);
        while (m_xml.readNextStartElement()) {
            if (isElement(m_xml, "Name")) {
                readName(slot.name, &slot.nameLcId);
            } else if (isElement(m_xml, "ModuleIdent")) {
                // A slot can name several modules, each with its own Default attribute, so every
                // ModuleIdent becomes a separate item.
                EsiSlotModule module;
                takeAttribute(m_xml.attributes(), "Default", module.isDefault);
                module.moduleIdent = text();
                if (room(slot.modules))
                    slot.modules.append(module);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (room(device.slotList))
            device.slotList.append(slot);
    }
}

// inDescriptions tells where the Modules element was met. Only below Descriptions does it turn the
// slave into slaveType 3 and put a placeholder in front of the modules.
void EsiReader::readModules(bool inDescriptions)
{
    QList<EsiModule> &modules = m_info->modules;
    while (m_xml.readNextStartElement()) {
        EsiModule module;
        if (isElement(m_xml, "Module")) {
            if (inDescriptions) {
                m_info->slaveType = 3;
                placeholder(modules);
            }
            // The modules inherit the codes that readDevice() left in the first device entry. They
            // stay empty if no device has been read before. ProductCode or RevisionNo elements of
            // the module itself are handled later, in readModule().
            if (!m_info->devices.isEmpty()) {
                module.productCode = m_info->devices.first().productCode;
                module.revisionNo = m_info->devices.first().revisionNo;
            }
            readModule(module);
        } else {
            m_xml.skipCurrentElement();
        }
        if (room(modules))
            modules.append(module);
    }
}

void EsiReader::readModule(EsiModule &module)
{
    xmlReadFields(m_xml, {{"ProductCode", &module.productCode}, {"RevisionNo", &module.revisionNo}},
                  [&] {
                      if (isElement(m_xml, "Type")) {
                          // ModuleIdent is an attribute of Type, so it is taken before the text is
                          // read.
                          takeAttribute(m_xml.attributes(), "ModuleIdent", module.moduleIdent);
                          module.type = text();
                      } else if (isElement(m_xml, "Name")) {
                          // Modules have no operation modes; each name still brings an empty one.
                          module.name = text();
                          if (room(module.opModes))
                              module.opModes.append(EsiOpMode());
                      } else if (isElement(m_xml, "TxPdo")) {
                          readPdo(module.txPdos);
                      } else if (isElement(m_xml, "RxPdo")) {
                          readPdo(module.rxPdos);
                      } else if (isElement(m_xml, "Profile")) {
                          // Only modules ask for the ProfileNo; readDevice() passes false, and the
                          // element is then skipped.
                          readProfile(module.profile, true);
                      } else if (isElement(m_xml, "Mailbox")) {
                          readMailbox(module);
                      } else {
                          return false;
                      }
                      return true;
                  });
}

// "e803" becomes "03e8": the init command data is stored with its two low bytes swapped.
static QString swapInitCmdData(QString data)
{
    // Short data is padded on the left to four digits: "e8" becomes "00e8" and is returned as
    // "e800". Only the first four digits are used, so "12345678" gives "3412".
    while (data.size() < 4)
        data.prepend(QLatin1Char('0'));
    return data.mid(2, 2) + data.left(2);
}

// Looks for Mailbox/CoE/InitCmd. A module has one set of init command members, so with several
// commands the last Data read is the one that stays.
void EsiReader::readMailbox(EsiModule &module)
{
    while (m_xml.readNextStartElement()) {
        if (!isElement(m_xml, "CoE")) {
            m_xml.skipCurrentElement();
            continue;
        }
        while (m_xml.readNextStartElement()) {
            if (!isElement(m_xml, "InitCmd")) {
                m_xml.skipCurrentElement();
                continue;
            }
            xmlReadFields(m_xml,
                          {{"Index", &module.initCmdIndex}, {"SubIndex", &module.initCmdSubIndex}},
                          [&] {
                              if (!isElement(m_xml, "Data"))
                                  return false;
                              module.initCmdData = swapInitCmdData(text());
                              return true;
                          });
        }
    }
}

// Serves devices and modules alike. Below Dictionary the DataTypes and Objects may come in either
// order, as each fills its own list.
void EsiReader::readProfile(EsiProfile &profile, bool withProfileNo)
{
    while (m_xml.readNextStartElement()) {
        if (withProfileNo && isElement(m_xml, "ProfileNo")) {
            profile.profileNo = text();
            // text() has already consumed the element, so skipping it as well would swallow what
            // encloses it.
            continue;
        }
        if (!isElement(m_xml, "Dictionary")) {
            m_xml.skipCurrentElement();
            continue;
        }
        while (m_xml.readNextStartElement()) {
            if (isElement(m_xml, "DataTypes")) {
                while (m_xml.readNextStartElement()) {
                    if (!isElement(m_xml, "DataType")) {
                        m_xml.skipCurrentElement();
                        continue;
                    }
                    // As the placeholder is added only when a DataType turns up, an empty
                    // DataTypes element leaves the list empty. The objects below follow the same
                    // rule.
                    placeholder(profile.dataTypes);
                    EsiDataType dataType;
                    readDataType(dataType);
                    if (room(profile.dataTypes))
                        profile.dataTypes.append(dataType);
                }
            } else if (isElement(m_xml, "Objects")) {
                while (m_xml.readNextStartElement()) {
                    if (!isElement(m_xml, "Object")) {
                        m_xml.skipCurrentElement();
                        continue;
                    }
                    placeholder(profile.objects);
                    EsiObject object;
                    readObject(object);
                    if (room(profile.objects))
                        profile.objects.append(object);
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }
}

void EsiReader::readDataType(EsiDataType &dataType)
{
    xmlReadFields(m_xml,
                  {{"Name", &dataType.name},
                   {"BitSize", &dataType.bitSize},
                   {"BaseType", &dataType.baseType}},
                  [&] {
                      // The array bounds have no structure of their own: both values land directly
                      // in the data type.
                      if (isElement(m_xml, "ArrayInfo")) {
                          xmlReadFields(m_xml, {{"LBound", &dataType.lBound},
                                                {"Elements", &dataType.elements}});
                          return true;
                      }
                      if (!isElement(m_xml, "SubItem"))
                          return false;
                      // Sub-items start at position 1 too; a type without any has an empty list.
                      placeholder(dataType.subItems);
                      EsiSubItem item;
                      // The Flags of a sub-item are left to readFlags(), whose result tells
                      // xmlReadFields() whether the element was used.
                      xmlReadFields(m_xml,
                                    {{"SubIdx", &item.subIdx},
                                     {"Name", &item.name},
                                     {"Type", &item.type},
                                     {"BitSize", &item.bitSize},
                                     {"BitOffs", &item.bitOffs}},
                                    [&] { return readFlags(item.access, item.pdoMapping); });
                      if (room(dataType.subItems))
                          dataType.subItems.append(item);
                      return true;
                  });
}

// Access and PdoMapping below a Flags element; false when the element is no Flags.
bool EsiReader::readFlags(QString &access, QString &pdoMapping)
{
    // Returns before touching the reader, so that the caller can still skip the unknown element.
    if (!isElement(m_xml, "Flags"))
        return false;
    xmlReadFields(m_xml, {{"Access", &access}, {"PdoMapping", &pdoMapping}});
    return true;
}

void EsiReader::readObject(EsiObject &object)
{
    xmlReadFields(m_xml,
                  {{"Index", &object.index}, {"Type", &object.type}, {"BitSize", &object.bitSize}},
                  [&] {
                      // The name is subject to the language rule and so cannot be a plain field.
                      // Its language code is not stored.
                      if (isElement(m_xml, "Name"))
                          readName(object.name);
                      else if (isElement(m_xml, "Info"))
                          xmlReadFields(m_xml, {{"DefaultData", &object.defaultData}});
                      else
                          return readFlags(object.access, object.pdoMapping);
                      return true;
                  });
}

// One template fills receive and transmit lists of devices and modules. The PDO is built in a
// local variable and appended once its element has been read to the end.
template <typename Pdo>
void EsiReader::readPdo(QList<Pdo> &list)
{
    placeholder(list);
    Pdo pdo;
    // Copied before the loop, because reading the first child replaces the reader's current
    // attributes.
    const QXmlStreamAttributes attrs = m_xml.attributes();
    takeAttribute(attrs, "Fixed", pdo.fixed);
    takeAttribute(attrs, "Sm", pdo.sm);
    int excludes = 0;
    while (m_xml.readNextStartElement()) {
        if (isElement(m_xml, "Index")) {
            pdo.index = text();
        } else if (isElement(m_xml, "Name")) {
            // A PDO name in a language that is not kept leaves pdo.name unchanged.
            readName(pdo.name);
        } else if (isElement(m_xml, "Exclude") && excludes < 3) {
            // The limit keeps the index within 0 to 2. A fourth Exclude fails this condition and
            // is skipped by the last branch like an unknown element.
            pdo.exclude[excludes++] = text();
        } else if (isElement(m_xml, "Entry")) {
            // Entries follow the same scheme as the PDOs: with two Entry elements the list has
            // size 3, and position 0 is empty.
            placeholder(pdo.entries);
            EsiEntry entry;
            xmlReadFields(m_xml,
                          {{"Index", &entry.index},
                           {"SubIndex", &entry.subIndex},
                           {"BitLen", &entry.bitLen},
                           {"Comment", &entry.comment},
                           {"DataType", &entry.dataType}},
                          [&] {
                              // Name is left out of the field list above so that it passes through
                              // the language rule.
                              if (!isElement(m_xml, "Name"))
                                  return false;
                              readName(entry.name);
                              return true;
                          });
            if (room(pdo.entries))
                pdo.entries.append(entry);
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (room(list))
        list.append(pdo);
}
