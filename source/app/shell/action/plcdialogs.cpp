/*
 * Hands out the PLC dialogs through factories registered at run time, so callers need no concrete
 * dialog class. The register methods store their entry and then call changed(), which notifies the
 * listener. The creating methods pass the caller's parent to the stored factory and return null
 * when none is registered, so test the result before use.
 */
#include "plcdialogs.h"

void PlcDialogFactory::registerWrite(WriteFactory f)
{
    m_write = std::move(f);
    changed();
}

void PlcDialogFactory::registerRead(ReadFactory f)
{
    m_read = std::move(f);
    changed();
}

void PlcDialogFactory::registerVerify(VerifyFactory f)
{
    m_verify = std::move(f);
    changed();
}

void PlcDialogFactory::registerVerifyResult(PlcVerifyResultDialog *dialog)
{
    // Takes an existing dialog rather than a factory; nothing here builds or deletes it.
    m_verifyResult = dialog;
    changed();
}

void PlcDialogFactory::registerModal(Modal kind, ModalFactory f)
{
    // The enumerator value is the slot index, so kind must lie within m_modal; registering a kind
    // again replaces its factory.
    m_modal[size_t(kind)] = std::move(f);
    changed();
}

void PlcDialogFactory::registerFirmware(FirmwareFactory f)
{
    m_firmware = std::move(f);
    changed();
}

void PlcDialogFactory::registerPasswordClearHandler(HandlerFactory f)
{
    m_clearHandler = std::move(f);
    changed();
}

void PlcDialogFactory::registerLookMessage(LookMessageFactory f)
{
    m_lookMessage = std::move(f);
    changed();
}

void PlcDialogFactory::registerBoardInfo(BoardInfoFactory f)
{
    m_boardInfo = std::move(f);
    changed();
}

std::unique_ptr<PlcLookMessageDialog> PlcDialogFactory::lookMessage(QWidget *parent) const
{
    return m_lookMessage ? m_lookMessage(parent) : nullptr;
}

std::unique_ptr<PlcBoardInfoDialog> PlcDialogFactory::boardInfo(QWidget *parent) const
{
    return m_boardInfo ? m_boardInfo(parent) : nullptr;
}

QObject *PlcDialogFactory::passwordClearHandler(QWidget *parent) const
{
    return m_clearHandler ? m_clearHandler(parent) : nullptr;
}

std::unique_ptr<PlcWriteDialog> PlcDialogFactory::write(QWidget *parent) const
{
    return m_write ? m_write(parent) : nullptr;
}

std::unique_ptr<PlcReadDialog> PlcDialogFactory::read(QWidget *parent) const
{
    return m_read ? m_read(parent) : nullptr;
}

std::unique_ptr<PlcVerifyDialog> PlcDialogFactory::verify(QWidget *parent) const
{
    return m_verify ? m_verify(parent) : nullptr;
}

QDialog *PlcDialogFactory::modal(Modal kind, QWidget *parent) const
{
    const ModalFactory &f = m_modal[size_t(kind)];
    return f ? f(parent) : nullptr;
}

QDialog *PlcDialogFactory::firmware(const QByteArray &header, const QString &body,
                                    QWidget *parent) const
{
    return m_firmware ? m_firmware(header, body, parent) : nullptr;
}

void PlcDialogFactory::changed()
{
    // Runs after the new entry is stored, so a listener that asks for a dialog from here already
    // gets the new one.
    if (m_changed)
        m_changed();
}
