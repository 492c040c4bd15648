// The download ("PLC Write"): writes the download images of the chosen parts, hands the
// protocol library their pattern and follows the download to its end.
#pragma once

#include "menuplcwriteimages.h"
#include "plcjob.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

class PlcReadJob;

// What to download, and the project data the images are made of.
struct PlcWriteParameters
{
    QString folder;    // where the download images go
    quint32 parts = 0; // vl408::PatternBit of the chosen parts, ask bits aside
    bool askRunToStop = false;
    bool askStopToRun = false;
    QStringList program;     // the compiled listing; prepare() folds it for old firmware
    int programCapacity = 0; // what the controller's parameters leave for the program
    // Symbols with their notes (annotations), in order.
    QStringList annotationNotes;
    QStringList annotationAddresses;
    QList<MenuPLCWriteImages::CamTable> camTables;
    QString camTableOverLimit; // the first table over 1024 curve points, when one is
    QString camTableProblem;   // why that table cannot be downloaded, when not its length
    QList<MenuPLCWriteImages::AxisRecord> axisRecords;
    QList<MenuPLCWriteImages::ModuleRecord> moduleRecords;
    QList<MenuPLCWriteImages::DataBlockRecord> dataBlocks;
};

class PlcWriteJob : public PlcJob
{
    Q_OBJECT
public:
    // How a successful download ended.
    enum Ending {
        Completed,
        RunDeclined,       // the user kept the controller in STOP after the download
        EthernetModbusCut, // the new Modbus settings cut the Ethernet link to the host
    };

    explicit PlcWriteJob(QObject *parent = nullptr);
    ~PlcWriteJob() override;

    void setParameters(const PlcWriteParameters &parameters) { m_p = parameters; }
    const PlcWriteParameters &parameters() const { return m_p; }

    // Writes the images and works out the pattern; on an RZ60 over Ethernet it asks the
    // controller for its two addresses first. A failure says why; nothing is sent then.
    PlcJobResult prepare();
    // Starts the download prepare() made ready. Once the controller has taken it, the
    // program, the system parameters and the data blocks written are read back and
    // compared with what was sent: the run succeeds only when the controller holds them.
    void start();

    // The pattern handed to the library and the parts it counts.
    quint32 pattern() const { return m_pattern; }
    int remainingSteps() const { return m_remaining; }
    Ending ending() const { return m_ending; }
    // The bytes (RZ50 series) or steps of the program image written.
    int programSize() const { return m_programSize; }
    // The controller's port the link reaches (0 not read, 1 or 2) and its addresses.
    int connectPort() const;
    QString port1Address() const;
    QString port2Address() const;
    // The IP-read flag as the run sets it before it asks the controller.
    void setIpReadPending(bool on);
    // The controller's answer to an address request (on the communication thread).
    void takeIpInfo(const QStringList &list);

    // The capacity checks, with the texts the user is shown when they fail.
    static PlcJobResult checkProgramCapacity(int programSize, int capacity);
    // Parameters outside the model's ranges (a capacity or comment share it lacks, a latch
    // range beyond its areas) are refused: the controller would take them as they are.
    static PlcJobResult checkSystemParameters();
    static PlcJobResult checkAnnotationCapacity(bool parametersSelected, int annotatedCount);
    static QString imageFailure(const QString &file, const QString &reason);

signals:
    // The controller took a new address for port 1.
    void plcAddressWritten();

protected:
    void interpret(const QStringList &lines) override;

private:
    PlcJobResult writeProgram(bool &refused);
    void readControllerAddresses();
    void emitProgress(float sub, const QString &current, const QString &result, int remaining);
    // Success, unless the library refused an item of the run on the way, or what was
    // read back differs from what was sent.
    void finishRun();
    // The sections written that a read-back can show; none when the link is gone.
    quint32 readBackParts() const;
    void startReadBack(quint32 parts);
    void readBackEnded(const PlcJobResult &read);
    // The sections read back that differ from what was sent, one line each; failed when
    // the read-back result cannot be read.
    bool compareReadBack(QStringList &differences) const;

    PlcWriteParameters m_p;
    quint32 m_pattern = 0;
    int m_remaining = 0;
    int m_programSize = 0;
    Ending m_ending = Completed;
    QStringList m_refusedItems;             // the library's result lines of items it did not write
    QStringList m_refusedBeforeRun;         // chosen items refused while the images were written
    std::unique_ptr<PlcReadJob> m_readBack; // the upload of what was written, while it runs
    // The controller's addresses arrive on the communication thread.
    mutable QMutex m_ipMutex;
    int m_connectPort = 0;
    bool m_ipRead = false;
    QString m_port1Address;
    QString m_port2Address;
};
