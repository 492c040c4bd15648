#pragma once

#include <QByteArray>
#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QDataStream;

// What the controller requests need of their dialogs. The dialogs live in the widget
// layer and arrive one kind at a time: each kind is registered once in the PLC group's
// dialog factory at start-up (tests register scripted ones), and a request whose dialog
// is not registered stays hidden.

// "PLC Programma Write": the download choice. Its dialog() emits startWrite() when the
// download starts and resetDeviceAfterSetIp() after it wrote new IP settings; its result
// is 1 when the download completed.
class PlcWriteDialog
{
public:
    virtual ~PlcWriteDialog() = default;
    virtual QDialog *dialog() = 0;
    virtual void setExtensionBlockList(const QStringList &listing) = 0;
    virtual void setProgramSize(int size) = 0;
    virtual void applySelectionMode(int mode) = 0;
    virtual int selectionMode() const = 0;
    virtual void setPasswordInfo(int mode, const QString &scrambledPassword) = 0;
    // The program download image into stream; false when it could not be made.
    virtual bool exportMachineCode(QDataStream &stream) = 0;
};

// "Read Program": emits startRead() when the upload starts; result 1 when the upload
// result file was written.
class PlcReadDialog
{
public:
    virtual ~PlcReadDialog() = default;
    virtual QDialog *dialog() = 0;
    virtual void applySelectionMode(int mode) = 0;
};

// The verify choice: result 1 when the upload result file was written.
class PlcVerifyDialog
{
public:
    virtual ~PlcVerifyDialog() = default;
    virtual QDialog *dialog() = 0;
    // Bit 0: the program, bit 1: the parameters.
    virtual int verifyScope() const = 0;
};

// The main window's verify result dialog, kept for "Last Verify Result".
class PlcVerifyResultDialog
{
public:
    virtual ~PlcVerifyResultDialog() = default;
    virtual void clearResults() = 0;
    virtual void setResults(int scope, const QString &program, const QString &parameters) = 0;
    virtual void showForCurrentProject() = 0;
};

// "Look Message": starts its read of the controller's information, then runs modally.
class PlcLookMessageDialog
{
public:
    virtual ~PlcLookMessageDialog() = default;
    virtual QDialog *dialog() = 0;
    virtual void readPlcInfo() = 0;
};

// "BD Board Info": shows the board information it is given.
class PlcBoardInfoDialog
{
public:
    virtual ~PlcBoardInfoDialog() = default;
    virtual QDialog *dialog() = 0;
    virtual void showBoardInfo(const QStringList &info) = 0;
};

// Adapters over the widget classes, which have these members under the same names.
template <class D>
class PlcLookMessageDialogAdapter : public PlcLookMessageDialog
{
public:
    explicit PlcLookMessageDialogAdapter(D *d)
        : m_d(d)
    {}
    ~PlcLookMessageDialogAdapter() override { delete m_d; }
    QDialog *dialog() override { return m_d; }
    void readPlcInfo() override { m_d->readPlcInfo(); }

private:
    D *m_d;
};

template <class D>
class PlcBoardInfoDialogAdapter : public PlcBoardInfoDialog
{
public:
    explicit PlcBoardInfoDialogAdapter(D *d)
        : m_d(d)
    {}
    ~PlcBoardInfoDialogAdapter() override { delete m_d; }
    QDialog *dialog() override { return m_d; }
    void showBoardInfo(const QStringList &info) override { m_d->showBoardInfo(info); }

private:
    D *m_d;
};

template <class D>
class PlcWriteDialogAdapter : public PlcWriteDialog
{
public:
    explicit PlcWriteDialogAdapter(D *d)
        : m_d(d)
    {}
    ~PlcWriteDialogAdapter() override { delete m_d; }
    QDialog *dialog() override { return m_d; }
    void setExtensionBlockList(const QStringList &l) override { m_d->setExtensionBlockList(l); }
    void setProgramSize(int size) override { m_d->setProgramSize(size); }
    void applySelectionMode(int mode) override { m_d->applySelectionMode(mode); }
    int selectionMode() const override { return m_d->selectionMode(); }
    void setPasswordInfo(int mode, const QString &p) override { m_d->setPasswordInfo(mode, p); }
    bool exportMachineCode(QDataStream &stream) override { return m_d->exportMachineCode(stream); }

private:
    D *m_d;
};

template <class D>
class PlcReadDialogAdapter : public PlcReadDialog
{
public:
    explicit PlcReadDialogAdapter(D *d)
        : m_d(d)
    {}
    ~PlcReadDialogAdapter() override { delete m_d; }
    QDialog *dialog() override { return m_d; }
    void applySelectionMode(int mode) override { m_d->applySelectionMode(mode); }

private:
    D *m_d;
};

template <class D>
class PlcVerifyDialogAdapter : public PlcVerifyDialog
{
public:
    explicit PlcVerifyDialogAdapter(D *d)
        : m_d(d)
    {}
    ~PlcVerifyDialogAdapter() override { delete m_d; }
    QDialog *dialog() override { return m_d; }
    int verifyScope() const override { return m_d->verifyScope(); }

private:
    D *m_d;
};

// The main window's verify result dialog (not owned).
template <class D>
class PlcVerifyResultDialogAdapter : public PlcVerifyResultDialog
{
public:
    explicit PlcVerifyResultDialogAdapter(D *d)
        : m_d(d)
    {}
    void clearResults() override { m_d->clearResults(); }
    void setResults(int scope, const QString &program, const QString &parameters) override
    {
        m_d->setResults(scope, program, parameters);
    }
    void showForCurrentProject() override { m_d->showForCurrentProject(); }

private:
    D *m_d;
};

// The one factory of the PLC group's dialogs, one registration per kind.
class PlcDialogFactory
{
public:
    // The dialogs that the requests only run modally.
    enum class Modal {
        Storage,          // "Cleanup PLC Storage"
        Clock,            // "PLC Set Time"
        WarmStart,        // "Warm start"
        Recover,          // "PLC Forced Clearance"
        PasswordLogin,    // "Login/Modify"
        PasswordLoginOld, // "Login/Modify", older protocol
        PasswordClearOld, // "Clear", older protocol
        Count
    };

    using WriteFactory = std::function<std::unique_ptr<PlcWriteDialog>(QWidget *parent)>;
    using ReadFactory = std::function<std::unique_ptr<PlcReadDialog>(QWidget *parent)>;
    using VerifyFactory = std::function<std::unique_ptr<PlcVerifyDialog>(QWidget *parent)>;
    using LookMessageFactory =
        std::function<std::unique_ptr<PlcLookMessageDialog>(QWidget *parent)>;
    using BoardInfoFactory = std::function<std::unique_ptr<PlcBoardInfoDialog>(QWidget *parent)>;
    using ModalFactory = std::function<QDialog *(QWidget *parent)>;
    // The firmware update dialog gets the image's 64-byte header and its body, one
    // character per byte.
    // The newer protocol's password-clearing handler: it carries on by itself once made.
    using HandlerFactory = std::function<QObject *(QWidget *parent)>;
    using FirmwareFactory =
        std::function<QDialog *(const QByteArray &header, const QString &body, QWidget *parent)>;

    void registerWrite(WriteFactory f);
    void registerRead(ReadFactory f);
    void registerVerify(VerifyFactory f);
    // Not owned; kept by the main window for as long as the group lives.
    void registerVerifyResult(PlcVerifyResultDialog *dialog);
    void registerModal(Modal kind, ModalFactory f);
    void registerFirmware(FirmwareFactory f);
    void registerPasswordClearHandler(HandlerFactory f);
    void registerLookMessage(LookMessageFactory f);
    void registerBoardInfo(BoardInfoFactory f);

    // The widget classes, built with the titles the requests give them.
    template <class D>
    void registerWriteDialog()
    {
        registerWrite([](QWidget *parent) {
            return std::make_unique<PlcWriteDialogAdapter<D>>(
                new D(QObject::tr("PLC Programma Write"), parent));
        });
    }
    template <class D>
    void registerReadDialog()
    {
        registerRead([](QWidget *parent) {
            return std::make_unique<PlcReadDialogAdapter<D>>(
                new D(QObject::tr("Read Program"), parent));
        });
    }
    template <class D>
    void registerLookMessageDialog()
    {
        registerLookMessage([](QWidget *parent) {
            return std::make_unique<PlcLookMessageDialogAdapter<D>>(new D(parent));
        });
    }
    template <class D>
    void registerBoardInfoDialog()
    {
        registerBoardInfo([](QWidget *parent) {
            return std::make_unique<PlcBoardInfoDialogAdapter<D>>(new D(parent));
        });
    }
    template <class D>
    void registerVerifyDialog()
    {
        registerVerify([](QWidget *parent) {
            return std::make_unique<PlcVerifyDialogAdapter<D>>(new D(parent));
        });
    }

    bool hasWrite() const { return bool(m_write); }
    bool hasRead() const { return bool(m_read); }
    bool hasVerify() const { return bool(m_verify); }
    bool hasVerifyResult() const { return m_verifyResult != nullptr; }
    bool hasModal(Modal kind) const { return bool(m_modal[size_t(kind)]); }
    bool hasFirmware() const { return bool(m_firmware); }
    bool hasPasswordClearHandler() const { return bool(m_clearHandler); }
    bool hasLookMessage() const { return bool(m_lookMessage); }
    bool hasBoardInfo() const { return bool(m_boardInfo); }

    std::unique_ptr<PlcWriteDialog> write(QWidget *parent) const;
    std::unique_ptr<PlcReadDialog> read(QWidget *parent) const;
    std::unique_ptr<PlcVerifyDialog> verify(QWidget *parent) const;
    std::unique_ptr<PlcLookMessageDialog> lookMessage(QWidget *parent) const;
    std::unique_ptr<PlcBoardInfoDialog> boardInfo(QWidget *parent) const;
    PlcVerifyResultDialog *verifyResult() const { return m_verifyResult; }
    // Null when the kind is not registered; the caller owns the dialog.
    QDialog *modal(Modal kind, QWidget *parent) const;
    QDialog *firmware(const QByteArray &header, const QString &body, QWidget *parent) const;
    QObject *passwordClearHandler(QWidget *parent) const;

    // Called after every registration (the group shows the requests it can now run).
    void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void changed();

    WriteFactory m_write;
    ReadFactory m_read;
    VerifyFactory m_verify;
    PlcVerifyResultDialog *m_verifyResult = nullptr;
    std::array<ModalFactory, size_t(Modal::Count)> m_modal;
    FirmwareFactory m_firmware;
    HandlerFactory m_clearHandler;
    LookMessageFactory m_lookMessage;
    BoardInfoFactory m_boardInfo;
    std::function<void()> m_changed;
};
