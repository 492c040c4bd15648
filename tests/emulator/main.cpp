// tolvex-emulator: plays a controller on 127.0.0.1 over TCP, or on one end of a pty pair,
// for manual and scripted tests.
#include "controller.h"
#include "serialemulator.h"
#include "tcpemulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Turns the command line into a ControllerConfig and a list of faults, builds one Controller from
// them and hands it to a single transport: serial when that option is set, TCP otherwise.
// Controller and transport are locals of main, so both last until the event loop returns. Exit
// code 2 means a fault text that could not be parsed, 1 a device or port that could not be opened;
// otherwise the event loop's own code is returned.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvex-emulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Controller emulator for the Tolvex controller link."));
    parser.addHelpOption();
    const QCommandLineOption modelOpt(
        "model", "Controller model (RZ10 ... RZ60, QV20, QV30, QV35).", "model", "RZ30");
    const QCommandLineOption firmwareOpt("firmware", "Firmware version, for example v1.35.",
                                         "version", "v1.35");
    const QCommandLineOption pointsOpt("points", "Number of I/O points.", "points", "32");
    const QCommandLineOption runOpt("run", "Start in RUN.");
    const QCommandLineOption portOpt("port", "TCP port (0 picks a free one).", "port", "0");
    const QCommandLineOption faultOpt(
        "fault",
        "Fault kind[:match[:skip[:count[:pause ms]]]]; kinds: silence, nak, checksum, "
        "short, truncated, oversized, garbage, drop, split, foreign, huge, misdirected, "
        "reconnect, altered; match: a frame text or {write}, {read}, {force}, {enq}. "
        "Repeatable.",
        "fault");
    const QCommandLineOption serialOpt(
        "serial", "Serve this pty device (one end of a socat pair) instead of TCP.", "device");
    parser.addOptions({modelOpt, firmwareOpt, pointsOpt, runOpt, portOpt, faultOpt, serialOpt});
    // Ends the program itself on --help or an unknown option, so the code below sees only options
    // declared above.
    parser.process(app);

    tvemu::ControllerConfig config;
    config.model = parser.value(modelOpt);
    config.firmware = parser.value(firmwareOpt);
    config.points = parser.value(pointsOpt).toInt();
    config.running = parser.isSet(runOpt);
    tvemu::Controller controller(config);
    // Faults reach the controller in command-line order, and a bad one ends the run before a
    // device or port is opened.
    for (const QString &text : parser.values(faultOpt)) {
        tvemu::Fault fault;
        if (!tvemu::parseFault(text, fault)) {
            std::fprintf(stderr, "tolvex-emulator: unknown fault \"%s\"\n", qPrintable(text));
            return 2;
        }
        controller.addFault(fault);
    }

    if (parser.isSet(serialOpt)) {
        tvemu::SerialEmulator line(&controller);
        if (!line.start(parser.value(serialOpt))) {
            std::fprintf(stderr, "tolvex-emulator: cannot open %s\n",
                         qPrintable(parser.value(serialOpt)));
            return 1;
        }
        std::printf("tolvex-emulator: %s %s, %d points, serving %s\n", qPrintable(config.model),
                    qPrintable(config.firmware), config.points,
                    qPrintable(parser.value(serialOpt)));
        // Piped output is usually buffered in full, so without the flush a script waiting for this
        // line would not see it while the event loop runs.
        std::fflush(stdout);
        return app.exec();
    }

    tvemu::TcpEmulator server(&controller);
    // Text that is not a number converts to 0, the same as the default.
    if (!server.start(quint16(parser.value(portOpt).toUInt()))) {
        std::fprintf(stderr, "tolvex-emulator: cannot listen on 127.0.0.1:%s\n",
                     qPrintable(parser.value(portOpt)));
        return 1;
    }
    // Prints the server's port, not the option's, because with 0 the number is known only after
    // start.
    std::printf("tolvex-emulator: %s %s, %d points, listening on 127.0.0.1:%u\n",
                qPrintable(config.model), qPrintable(config.firmware), config.points,
                unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
