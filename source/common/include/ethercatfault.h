// The EtherCAT fault code the controller reports in SD8461, read one way for the fault
// line and the error-code help alike: 1 and 2 count the slaves; any other code names the
// slave in its hundreds (code / 100) and the fault in its last digit: 1 vendor ID, 2
// product code.
#pragma once

namespace tv {

struct EtherCatFault
{
    int slave = 0; // 0: the code is about the slave count
    int detail = 0;
    // The row of the help table: the count codes as they are, the slave faults from 3 on.
    int helpKey() const { return slave > 0 ? detail + 2 : detail; }
    bool vendorMismatch() const { return slave > 0 && detail == 1; }
    bool productMismatch() const { return slave > 0 && detail == 2; }
};

inline EtherCatFault etherCatFault(int code)
{
    return {code / 100, code % 10};
}

} // namespace tv
