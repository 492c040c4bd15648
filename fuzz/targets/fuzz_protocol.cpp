// Controller replies: the first byte picks the operation (every one the library routes,
// plus the upload's analysers) and the controller model; the frame for that operation is
// built first, as in a real exchange, then the rest of the input is handed over as its
// reply. The routed modules' state carries over between inputs like over a long session.
#include "vl408/vl408interface.h"

#include "programread.h"

#include <QMap>
#include <QStringList>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

const int kRouted[] = {
    COMM_TEST,
    COMM_DOWNLOAD,
    COMM_MONITOR,
    COMM_RUN,
    COMM_STOP,
    COMM_DIAGNOSIS,
    COMM_CLOCK,
    COMM_IP_WRITE,
    COMM_INFO_READ,
    COMM_PASSWORD_CHECK,
    COMM_PASSWORD_CHECKZEROLEN,
    COMM_PASSWORD_LOGIN,
    COMM_PASSWORD_CHANGE,
    COMM_PASSWORD_READWRITE,
    COMM_PASSWORD_REMOVE,
    COMM_RECOVER,
    COMM_RECOVER_NEXT,
    COMM_IP_READ,
    COMM_SIGNAL_READ_WRITE,
    COMM_SINGLE_EXCHANGE,
    COMM_PASSWORD_SHIELDSBR,
    COMM_PASSWORD_SHIELDMAIN,
    COMM_PASSWORD_DEBLOCK,
    COMM_PASSWORD_TAKES_EFFECT,
    COMM_PASSWORD_CHECKOLD,
    COMM_PASSWORD_CLEAR,
};
constexpr int kRoutedCount = int(sizeof(kRouted) / sizeof(kRouted[0]));

const char *const kModels[] = {"RZ10", "RZ30", "RZ50", "RZ52", "RZ60", "QV20"};

// The upload's reply analysers, which its step sequence calls directly. Each input is
// one upload: the sequence starts every upload from fresh lists.
void upload(int which, const char *reply, int length)
{
    programRead read;
    switch (which % 16) {
    case 0: read.analyProgramEnd(reply, length); break;
    case 1: read.analyProgramHeadInfo(reply, length); break;
    case 2: read.analyProgramHeadInfoX6(reply, length); break;
    case 3: read.analyComProtocol(which % 3, reply, length); break;
    case 4: read.analyRS2Protocol(which % 3, reply, length); break;
    case 5: read.analyComModbusRtuCount(which % 3, reply, length); break;
    case 6: read.analyComModbusRtuInfo(which % 3, reply, length); break;
    case 7: read.analyEthernetProtocolConnections(reply, length); break;
    case 8: read.analyEthernetProtocolConnections2(reply, length, which % 2); break;
    case 9: read.analyEthernetModbusInfo(reply, length); break;
    case 10: read.analyEthernetModbusInfo2(reply, length, which % 2); break;
    case 11: read.analyCamProperty(reply, length); break;
    case 12: read.analyAxisCount(reply, length); break;
    case 13: read.analyAxisData(reply, length); break;
    case 14: read.analyAxisDataX6(reply, length); break;
    default: read.initData(); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int pick = data[0];
    const int model = data[1] % int(sizeof(kModels) / sizeof(kModels[0]));
    // The reply in a buffer of its own length, so a read past it is caught.
    std::vector<char> reply(data + 2, data + size);
    const int length = int(reply.size());

    static int lastModel = -1;
    if (lastModel < 0)
        spdlog::set_level(spdlog::level::off); // the modules' progress log
    if (model != lastModel) {
        intf_setPLCType(QString::fromLatin1(kModels[model]), {});
        lastModel = model;
    }
    if (pick >= 2 * kRoutedCount) {
        upload(pick - 2 * kRoutedCount, reply.data(), length);
        return 0;
    }
    intf_setCommunicateType(kRouted[pick % kRoutedCount]);
    // Half the picks reply to a frame just built, half to a stale one.
    if (pick < kRoutedCount) {
        static char frame[vl408::FrameBufferSize * 32];
        int frameLength = 0;
        bool unknown = false;
        intf_getSendFrame(frame, frameLength, unknown);
    }
    QStringList lines;
    intf_dealRcvFrame(reply.data(), length, &lines);
    intf_setCommunicateType(COMM_NONE);
    return 0;
}
