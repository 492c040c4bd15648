/*
 * Turns the editor's global selection into pointers to the slave, module, profile or PDO it means,
 * with null for a selection that does not exist. The pointers lead into the lists themselves, so
 * writes change the records, and a pointer must not be kept once its list grows or shrinks.
 */
#include "ecatrecordaccess.h"

#include "ecatstate.h"

int pdoEditPosition = 0;

namespace ecatrec {

EtherCATInfo *slave(int position)
{
    if (position < 0 || position >= ecatSlaveList.size())
        return nullptr;
    return &ecatSlaveList[position];
}

EtherCATInfo *currentSlave()
{
    return slave(ecatCurrentSlave);
}

EsiDevice *device(EtherCATInfo *slave)
{
    // Element 0 is a placeholder; the device is element 1.
    if (!slave || slave->devices.size() < 2)
        return nullptr;
    return &slave->devices[1];
}

EsiModule *currentModule(EtherCATInfo *slave)
{
    if (!slave || ecatCurrentModule < 1 || ecatCurrentModule >= slave->modules.size())
        return nullptr;
    return &slave->modules[ecatCurrentModule];
}

EsiProfile *currentProfile()
{
    EtherCATInfo *s = currentSlave();
    // Type 4 keeps its profile and PDOs in the selected module, not in the device.
    if (s && s->slaveType == 4) {
        EsiModule *m = currentModule(s);
        return m ? &m->profile : nullptr;
    }
    EsiDevice *d = device(s);
    return d ? &d->profile : nullptr;
}

namespace {
template <typename L>
EsiPdoMembers *at(L &list, int position)
{
    if (position < 0 || position >= list.size())
        return nullptr;
    return &list[position];
}
} // namespace

EsiPdoMembers *currentPdo(int direction, int position)
{
    EtherCATInfo *s = currentSlave();
    if (s && s->slaveType == 4) {
        EsiModule *m = currentModule(s);
        if (!m)
            return nullptr;
        // Any direction other than 1 means rxPdos, so callers check the value first.
        return direction == 1 ? at(m->txPdos, position) : at(m->rxPdos, position);
    }
    EsiDevice *d = device(s);
    if (!d)
        return nullptr;
    return direction == 1 ? at(d->txPdos, position) : at(d->rxPdos, position);
}

} // namespace ecatrec
