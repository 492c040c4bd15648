/*
 * Downloads a project into a controller as a dialogue of hex-text frames, in which the reply to
 * one frame decides the next. setWritePattern reads the images of the requested items into lists
 * and marks in m_refusedItems those that cannot go; dealData then checks a reply, moves
 * m_writeStep on and leaves the next frame in m_frame. In step 7 dispatchItem picks a pending
 * item, whose function calls the frame builders chunk by chunk and at the end clears the item's
 * bit in m_writePattern and sets m_resultCode for step 8. The chunked builders share m_chunkIndex,
 * so one item must finish before another starts. The controller type has to be set before the
 * images are loaded, because it selects the program parser.
 */
#include "programwrite.h"
#include "programwriteutil.h"

#include "controllerversion.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QtEndian>

#include <cstring>

namespace vl408 {
// The library's one download operation.
programWrite write;
} // namespace vl408

using namespace vl408write;
// The write pattern's bits.
using namespace vl408;

namespace {

// Code and parameter frames carry their byte count as two hex digits, so this must not grow beyond
// 255. Two characters of frame text stand for one byte of data.
constexpr int MaxFrameBytes = 254;
constexpr int MaxFrameChars = 2 * MaxFrameBytes;
// The code area follows the parameter block directly: 0x8000 + 92 (0x5C) = 0x805C.
// getProgramStartEndPos has the same address as literal text, so the two must change together.
constexpr int CodeAreaStart = 0x805C;
constexpr int ParameterStart = 0x8000;
constexpr int ParameterBytes = 92;
// Must stay half of ParameterBytes: setParamConfigData accepts a list of exactly this many words,
// and the frames announce ParameterBytes.
constexpr int ParameterWords = 46;
constexpr int Rz60ProgramStart = 0x70000000;
constexpr int Rz60AnnotationStart = 0x78000000;

const char *const ImageProgram = "MachineCode.tmp";

// Bounds the index into ModuleData::values. The image reader refuses a record that claims more,
// and the frame builder stops at the same limit.
constexpr int MaxModuleValues = 8;
// Registers of one data block: above every device range of the controllers.
constexpr int MaxBlockValues = 65536;
// Compared after an entry has been appended, so a frame can run over it by one entry. A word entry
// takes 2 + 4 + 4 = 10 characters, which makes 510 the longest data text.
constexpr int SingleFrameChars = 500;

// Data-block type code of a device name; empty for devices that take no data block.
QString blockTypeCode(const QString &device)
{
    // Built once, on the first call. The devices listed here are the ones a data block can be
    // written to; the frame builders take an empty code as the sign to skip a block and report it.
    static const QHash<QString, QString> codes{
        {QStringLiteral("M"), QStringLiteral("02")}, {QStringLiteral("S"), QStringLiteral("03")},
        {QStringLiteral("T"), QStringLiteral("06")}, {QStringLiteral("C"), QStringLiteral("07")},
        {QStringLiteral("D"), QStringLiteral("09")}, {QStringLiteral("R"), QStringLiteral("11")}};
    return codes.value(device);
}

bool isByteDevice(const QString &device)
{
    return device == QLatin1String("M") || device == QLatin1String("S");
}

// One value of a data block: two digits of its low byte for bit devices, else four.
QString blockValue(const QString &device, qint16 value)
{
    // The cast to unsigned keeps a negative value at its fixed width: -1 becomes FF for M and FFFF
    // for D.
    return isByteDevice(device) ? padded(quint8(value), 2) : padded(quint16(value), 4);
}

} // namespace

// ---- setup ----------------------------------------------------------------------------

QString programWrite::noPasswordText()
{
    // A password equal to this text counts as no password, so the frames that would announce it
    // are left out. The setting is looked up on each call and replaces the fallback when it is
    // present.
    static const QString fallback = QStringLiteral("_YSIUWB_");
    return QSettings().value(QStringLiteral("protocol/noDownloadPassword"), fallback).toString();
}

// Forgetting that a password frame went out makes the next code or annotation chunk that needs one
// send the new password first.
void programWrite::setPasswordToWrite(const QString &password)
{
    m_password = password;
    m_passwordSent = false;
}

// Puts the state machine back to its first step and leaves the model and version query in m_frame
// as the first frame to send. It must run before setWritePattern, because it clears m_refusedItems
// and m_programCapacity, which loading the images fills in. The chunk index and the retry count
// are reset there, not here.
void programWrite::initArray()
{
    init();
    // Step 1 is what dealData does on the reply to the query built at the end of this function.
    m_writeStep = 1;
    m_modbusEndDue = false;
    m_statusText = tr("Read the models!");
    m_progress = 0;
    m_sentChars = 0;
    m_paramSentChars = 0;
    m_noteSentChars = 0;
    m_noteText.clear();
    m_chunkAddress = CodeAreaStart;
    m_chunkOffset = CodeAreaStart;
    m_programCapacity = 0;
    m_annotationArea = 0;
    m_resultCode = 0;
    m_areaFrameSent = false;
    m_programPhase = 0;
    m_blockStep = 0;
    m_blockDataDone = false;
    m_passwordSent = false;
    m_refusedItems = 0;
    m_refusedReason.clear();
    m_refusedBit = 0;
    m_modbusInfoIndex = 0;
    m_modbusInfoDone = false;
    m_connectionsSent = false;
    m_modbusRestarts = 0;
    m_ipFrameSent = false;
    m_rtuRowIndex = 0;
    m_rtuRowsDone = false;
    m_camPropertySent = false;
    m_camCurvesDone = false;
    m_camTappetsDone = false;
    m_axisDone = false;
    getModelAndVersion(m_frame);
}

// Loads the image of each requested item. The return value is 1 whatever happens: an item that
// cannot be loaded is only marked in m_refusedItems and keeps its bit in the pattern, so that
// dispatchItem reaches it, reports it and goes on with the others. The parameters are loaded
// before the capacity checks, which use the capacity stored with them.
int programWrite::setWritePattern(int pattern, const QString &path)
{
    m_writePattern = quint32(pattern);
    m_chunkIndex = 0;
    m_retryCount = 0;
    m_sectionsJoined = false;
    m_refusedItems = 0;
    if ((m_writePattern & ParameterBit) && !setParamConfigData(path))
        m_refusedItems |= ParameterBit;
    if ((m_writePattern & ProgramBit) && !setProgramData(path))
        m_refusedItems |= ProgramBit;
    if ((m_writePattern & AnnotationBit) && !setAnnotationData(path))
        m_refusedItems |= AnnotationBit;
    if ((m_writePattern & EthernetBits) && !setEthernetConfigData(path))
        m_refusedItems |= m_writePattern & EthernetBits;
    // Cam and axis data exist for the RZ50 series alone; for another controller the item is
    // refused without its image being opened.
    if ((m_writePattern & CamBit) && (!isRZ50Series() || !setECAMCurvesData(path)))
        m_refusedItems |= CamBit;
    if ((m_writePattern & AxisBit) && (!isRZ50Series() || !setAxisConfigData(path)))
        m_refusedItems |= AxisBit;
    if ((m_writePattern & ModuleBit) && !setModuleConfigData(path))
        m_refusedItems |= ModuleBit;
    if ((m_writePattern & DataBlockBit) && !setDataBlockData(path))
        m_refusedItems |= DataBlockBit;
    if ((m_writePattern & ComBits) && !setCOMConfigData(path))
        m_refusedItems |= m_writePattern & ComBits;
    m_refusedItems |= unusableSettings();
    m_refusedReason.clear();
    // A program larger than the model can hold (or than the parameters going down with it
    // leave for it) is refused before anything is sent: its end word would land outside
    // the program area, and the controller would keep a program it cannot find the end of.
    if ((m_writePattern & ProgramBit) && !(m_refusedItems & ProgramBit)) {
        // The limit is the model's largest program, lowered to the capacity in the parameter image
        // when that image goes down too: a model limit of 16000 steps with parameters for 8000
        // gives 8000. Without parameters in the download, dealData checks again in step 5, once
        // the controller's own settings have been read. A capacity of 0 means that no limit is
        // known and skips the check.
        int capacity = tv::ControllerModel(m_plcType).largestProgramSteps();
        if (capacity > 0 && (m_writePattern & ParameterBit) && !(m_refusedItems & ParameterBit))
            capacity = qMin(capacity, m_programCapacity);
        refuseOversizedProgram(capacity);
    }
    // A controller whose firmware takes no extension program would keep the main program
    // without its extension blocks: the program is refused before any of it is sent.
    if ((m_writePattern & ProgramBit) && !(m_refusedItems & ProgramBit) && !isRZ50Series() &&
        !checkPLCVersion() &&
        (!m_extensionCode1.isEmpty() || !m_extensionCode2.isEmpty() ||
         !m_extensionCode3.isEmpty())) {
        m_refusedItems |= ProgramBit;
        m_refusedReason = tr(" Program write fails: the PLC firmware %1 takes no extension "
                             "program; the program was not written!")
                              .arg(m_plcVersion);
    }
    // Bits that select no item are dropped rather than left to stop the download.
    const quint32 known = ParameterBit | ProgramBit | AnnotationBit | EthernetBits | CamBit |
                          AxisBit | ModuleBit | DataBlockBit | ComBits | AskRunToStopBit |
                          AskStopToRunBit;
    m_writePattern &= known;
    // The head is put in front of the code after the refusal checks, and once per load;
    // setProgramDataRZ50 refills the list each time, so heads do not pile up.
    if ((m_writePattern & ProgramBit) && !(m_refusedItems & ProgramBit) && isRZ50Series())
        madeProgramHeadRZ50();
    return 1;
}

// ---- image readers --------------------------------------------------------------------

bool programWrite::setParamConfigData(const QString &path)
{
    // The image starts with a key, the capacity, a text that is not used, the annotation area and
    // a second key; the parameter words follow. A failure leaves the list empty, which
    // finishParameterItem checks for.
    m_paramCodeList.clear();
    ImageReader in(imagePath(path, "ParamCode.tmp"));
    QString key, capacity, unused, area;
    if (!in.readText(key) || key != QLatin1String("ProgramActualCapacity") ||
        !in.readText(capacity) || !in.readText(unused) || !in.readText(area) || !in.readText(key) ||
        key != QLatin1String("StartConfig"))
        return false;
    // This member is separate from programCommunication::m_programCapacity, which holds the
    // controller's own value. getProgramStartEndPos works from this one.
    m_programCapacity = capacity.toInt();
    m_annotationArea = area.toInt();
    QString word;
    while (!in.atEnd()) {
        // The size limit stops a damaged image from filling memory. A text that cannot be read to
        // its end makes the whole image unusable instead of giving a shortened list.
        if (!in.readText(word) || m_paramCodeList.size() >= MaxImageTexts) {
            m_paramCodeList.clear();
            return false;
        }
        m_paramCodeList.append(word.toUpper());
    }
    // The block is 92 bytes; a list of any other length would be framed with a count
    // that disagrees with its data.
    if (m_paramCodeList.size() != ParameterWords) {
        m_paramCodeList.clear();
        return false;
    }
    return true;
}

bool programWrite::setProgramData(const QString &path)
{
    return isRZ50Series() ? setProgramDataRZ50(path) : setProgramDataRZ30(path);
}

// Splits the image's one stream of words into the main program, three extension blocks and the
// subroutines. Marker words switch the list that the following words go to, so the order of the
// words in the image decides where they end up.
bool programWrite::setProgramDataRZ30(const QString &path)
{
    m_programCode.clear();
    m_extensionCode1.clear();
    m_extensionCode2.clear();
    m_extensionCode3.clear();
    m_subroutineCode.clear();
    ImageReader in(imagePath(path, ImageProgram));
    QString key, size;
    if (!in.readText(key) || key != QLatin1String("StartProgram") || !in.readText(size))
        return false;
    m_programSize = size.toInt();
    QStringList *lists[] = {&m_programCode, &m_extensionCode1, &m_extensionCode2, &m_extensionCode3,
                            &m_subroutineCode};
    int mode = 0;
    int count = 0;
    QString word;
    while (!in.atEnd()) {
        // The count includes markers and dropped words, so an image made of those alone is limited
        // as well. The lists are emptied so that no part of a program is left to be sent.
        if (!in.readText(word) || ++count > MaxImageTexts) {
            for (QStringList *l : lists)
                l->clear();
            return false;
        }
        // End words are dropped wherever they stand, because getEndFrameSend writes a single one
        // behind the last section.
        if (word == QLatin1String("0F00"))
            continue;
        // The last character selects the list: Extension_2 sends the words after it to
        // m_extensionCode2. The marker itself is not code and is not stored. A last character that
        // is no digit gives 0, which means the main program.
        if (word.startsWith(QLatin1String("Extension_"))) {
            mode = word.right(1).toInt();
            continue;
        }
        // Unlike the extension markers this word is itself code, so it is stored as the first word
        // of the subroutines before the list is switched.
        if (word == QLatin1String("1C00")) {
            m_subroutineCode.append(word);
            mode = 4;
            continue;
        }
        lists[(mode >= 1 && mode <= 4) ? mode : 0]->append(word);
    }
    return true;
}

// Here the main list receives the complete code in image order, because getWriteRZ50 and
// getWriteRZ60 send the main section alone. The extension and subroutine lists hold copies of
// their parts.
bool programWrite::setProgramDataRZ50(const QString &path)
{
    m_programCode.clear();
    m_extensionCode1.clear();
    m_extensionCode2.clear();
    m_extensionCode3.clear();
    m_subroutineCode.clear();
    m_programSize = 0;
    m_constantPoolSize = 0;
    m_notesSize = 0;
    ImageReader in(imagePath(path, ImageProgram));
    QString key, size;
    if (!in.readText(key) || key != QLatin1String("StartProgram") || !in.readText(size))
        return false;
    // The image counts the program in words; the controller's program head, like its
    // constant-pool and notes sizes, in bytes, and the upload reads that many.
    m_programSize = 2 * qBound(0, size.toInt(), MaxImageTexts);
    // Entry 0 is null because main code has no second list; the range check on mode before the
    // append keeps it from being used.
    QStringList *blocks[] = {nullptr, &m_extensionCode1, &m_extensionCode2, &m_extensionCode3,
                             &m_subroutineCode};
    int mode = 0;
    QString word;
    const auto failed = [&] {
        for (QStringList *l : {&m_programCode, &m_extensionCode1, &m_extensionCode2,
                               &m_extensionCode3, &m_subroutineCode})
            l->clear();
        return false;
    };
    while (!in.atEnd()) {
        if (!in.readText(word) || m_programCode.size() >= MaxImageTexts)
            return failed();
        if (word.startsWith(QLatin1String("Extension_"))) {
            mode = word.right(1).toInt();
            continue;
        }
        // The subroutines' first word belongs both to the complete code and to the subroutine
        // copy, so it is appended twice.
        if (word == QLatin1String("4E04")) {
            m_subroutineCode.append(word);
            m_programCode.append(word);
            mode = 4;
            continue;
        }
        if (word == QLatin1String("ConstantPoolData") ||
            word == QLatin1String("InstructionNotes")) {
            // A size follows either marker, and the marker's first letter chooses the member that
            // takes it. Neither text is stored as code. Going back to mode 0 keeps the words that
            // follow out of the block copies.
            QString value;
            if (!in.readText(value))
                return failed();
            (word.at(0) == QLatin1Char('C') ? m_constantPoolSize : m_notesSize) = value.toInt();
            mode = 0;
            continue;
        }
        if (mode >= 1 && mode <= 4)
            blocks[mode]->append(word);
        m_programCode.append(word);
    }
    return true;
}

// Each text after the key is one annotation record in hex. The records stay apart here, since
// annotationsHoldText looks at them one by one; the frame builders join them.
bool programWrite::setAnnotationData(const QString &path)
{
    m_annotationCode.clear();
    ImageReader in(imagePath(path, "NoteCode.tmp"));
    QString key;
    if (!in.readText(key) || key != QLatin1String("Annotation"))
        return false;
    QString text;
    while (!in.atEnd()) {
        if (!in.readText(text) || m_annotationCode.size() >= MaxImageTexts) {
            m_annotationCode.clear();
            return false;
        }
        m_annotationCode.append(text);
    }
    return true;
}

bool programWrite::setModuleConfigData(const QString &path)
{
    m_moduleData.clear();
    ImageReader in(imagePath(path, "ModuleConfig.tmp"));
    QString key;
    if (!in.readText(key) || key != QLatin1String("Module Config"))
        return false;
    while (!in.atEnd()) {
        ModuleData record;
        // The conditions are tested in order, so n is read before it is checked and checked before
        // it limits the loop that fills values. One bad record discards the whole list.
        bool good = in.readValue(record.first) && in.readValue(record.n) && record.n >= 0 &&
                    record.n <= MaxModuleValues && m_moduleData.size() < MaxImageTexts;
        for (int i = 0; good && i < record.n; ++i)
            good = in.readValue(record.values[i]);
        if (!good) {
            m_moduleData.clear();
            return false;
        }
        m_moduleData.append(record);
    }
    return true;
}

bool programWrite::setDataBlockData(const QString &path)
{
    m_dataBlockSingles.clear();
    m_dataBlockRanges.clear();
    // Both flags start as done, so that a failed load leaves nothing for dataBlockItem to send.
    // They are opened at the end, for the lists that received blocks.
    m_singlesDone = true;
    m_rangesDone = true;
    m_singleIndex = 0;
    m_rangeIndex = 0;
    m_rangeValueIndex = 0;
    m_skippedBlocks.clear();
    ImageReader in(imagePath(path, "DataBlock.tmp"));
    QString key;
    if (!in.readText(key) || key != QLatin1String("Data Block"))
        return false;
    const auto failed = [this] {
        m_dataBlockSingles.clear();
        m_dataBlockRanges.clear();
        return false;
    };
    int total = 0;
    while (!in.atEnd()) {
        DataBlock block;
        qint32 n = 0;
        // n is checked before it is added, which keeps the total from overflowing. Counting n + 1
        // makes blocks without values count towards the limit too.
        if (!in.readText(block.device) || !in.readValue(block.first) || !in.readValue(block.last) ||
            !in.readValue(n) || n < 0 || n > MaxBlockValues || (total += n + 1) > MaxImageTexts)
            return failed();
        block.values.resize(n);
        // Blocks of exactly one value are kept apart because many of them share a frame, while a
        // range has frames of its own.
        for (qint16 &v : block.values)
            if (!in.readValue(v))
                return failed();
        (n == 1 ? m_dataBlockSingles : m_dataBlockRanges).append(block);
    }
    m_singlesDone = m_dataBlockSingles.isEmpty();
    m_rangesDone = m_dataBlockRanges.isEmpty();
    return true;
}

// Builds a head of 16 fields of 4 bytes, 64 bytes in all: a fixed field, the three sizes and
// twelve zero fields. The sizes must already be known, so the image has to be loaded first.
void programWrite::madeProgramHeadRZ50()
{
    // Sizes go out with the low byte first: 300 is 0000012C and becomes 2C010000.
    const auto littleEndian = [](int value) {
        const QString hex = padded(quint32(value), 8);
        return hex.mid(6, 2) + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
    };
    QStringList head{QStringLiteral("FFFF0200"), littleEndian(m_programSize),
                     littleEndian(m_constantPoolSize), littleEndian(m_notesSize)};
    for (int i = 0; i < 12; ++i)
        head.append(QStringLiteral("00000000"));
    m_programCode = head + m_programCode;
    // The joined texts no longer match the changed list; without this, sectionText could return
    // the code without its head.
    m_sectionsJoined = false;
}

// ---- program code frames --------------------------------------------------------------

const QString &programWrite::sectionText(int section)
{
    // The lists are joined once for the whole download and the result is kept, since the frame
    // builders ask for it on each chunk. Code that changes a list has to clear m_sectionsJoined;
    // setWritePattern does so before it loads the images. The array's order is also the order of
    // the sections in the controller's memory.
    if (!m_sectionsJoined) {
        const QStringList *lists[] = {&m_programCode, &m_extensionCode1, &m_extensionCode2,
                                      &m_extensionCode3, &m_subroutineCode};
        for (int i = 0; i < SectionCount; ++i)
            m_sectionTexts[i] = lists[i]->join(QString());
        m_sectionsJoined = true;
    }
    return m_sectionTexts[section];
}

// Adds up the bytes of the sections before this one. With a main program of 300 bytes and a first
// extension of 100, section 1 starts at 0x805C + 0x12C = 0x8188 and section 2 at 0x81EC. Passing
// SectionCount gives the address just behind the last section.
int programWrite::sectionBase(int section)
{
    int base = CodeAreaStart;
    for (int i = 0; i < section; ++i)
        base += int(sectionText(i).size() / 2);
    return base;
}

// Builds the frame for the chunk m_chunkIndex points to and returns the index of the next one, or
// 0 when this was the last. A section of 300 bytes gives 254 bytes at its base, then 46 bytes at
// base + 254. An empty section still gives one frame, with a count of 0, and returns 0.
int programWrite::writeCodeFrame(FRAME_FUN &frame, int section)
{
    const QString &text = sectionText(section);
    const int total = int(text.size() / 2);
    const int k = m_chunkIndex;
    const int address = sectionBase(section) + k * MaxFrameBytes;
    const int length = qBound(0, total - k * MaxFrameBytes, MaxFrameBytes);
    m_chunkAddress = address;
    if (length == MaxFrameBytes)
        m_chunkOffset = address;
    m_progress = total > 0 ? float(k * MaxFrameBytes + length) / float(total) : 1.0f;
    // A frame address has four digits, so the digit before it numbers the 64 KiB bank, starting
    // from 1: 0x805C goes out as 1 and 805C, 0x1005C as 2 and 005C.
    const QString bank =
        hexUpper(address).size() <= 4 ? QStringLiteral("1") : QString::number((address >> 16) + 1);
    const QString body = QStringLiteral("E1") + bank + padded(address & 0xFFFF, 4) +
                         padded(length, 2) + text.mid(k * MaxFrameChars, 2 * length);
    buildFrame(frame, body.toLatin1(), 1, 0, 0, 0);
    // True when at most one full chunk is left, so code whose length is an exact multiple of 254
    // bytes is not followed by an empty frame. Resetting the index here lets the next section
    // start from its beginning.
    if (text.size() - k * MaxFrameChars < MaxFrameChars + 1) {
        m_chunkIndex = 0;
        m_sentChars = 0;
        return 0;
    }
    m_sentChars += MaxFrameChars;
    return m_chunkIndex = k + 1;
}

int programWrite::getWriteRZC8(FRAME_FUN &frame)
{
    return writeCodeFrame(frame, MainSection);
}
int programWrite::getWriteExtension(FRAME_FUN &frame, int n)
{
    return writeCodeFrame(frame, qBound(1, n, 3));
}
int programWrite::getWriteRZC(FRAME_FUN &frame)
{
    return writeCodeFrame(frame, SbrSection);
}

// Both conditions are needed: an old controller, and a password other than the text that stands
// for none.
bool programWrite::needsPasswordFrames() const
{
    return isOldPlc() && m_password != noPasswordText();
}

// On a controller that needs it, a password frame goes out before each chunk. The first call
// builds that frame and returns 1 without moving the chunk index; the next clears the flag and
// builds the chunk. Clearing it is what makes the following chunk ask for the password again.
int programWrite::getWriteMain(FRAME_FUN &frame)
{
    if (needsPasswordFrames() && !m_passwordSent) {
        getPasswordRW(frame, m_password);
        m_passwordSent = true;
        return 1;
    }
    m_passwordSent = false;
    return getWriteRZC8(frame);
}

int programWrite::getWriteSbr(FRAME_FUN &frame)
{
    if (needsPasswordFrames() && !m_passwordSent) {
        getPasswordRW(frame, m_password);
        m_passwordSent = true;
        return 1;
    }
    m_passwordSent = false;
    return getWriteRZC(frame);
}

int programWrite::getWrite(FRAME_FUN &frame)
{
    if (m_plcType == QLatin1String("RZ60"))
        return getWriteRZ60(frame);
    if (connectedModel().usesRZ50Layout())
        return getWriteRZ50(frame);
    return getWriteRZC8(frame);
}

// The addresses count from 0 and go out as a bank byte, starting at 0x20, and four digits. Chunk
// 259 starts at byte 65786 = 0x100FA and is sent as 21 and 00FA. The return value works as in
// writeCodeFrame.
int programWrite::getWriteRZ50(FRAME_FUN &frame)
{
    const QString &text = sectionText(MainSection);
    const int total = int(text.size() / 2);
    const int k = m_chunkIndex;
    const int address = k * MaxFrameBytes;
    const int length = qBound(0, total - address, MaxFrameBytes);
    m_chunkAddress = address;
    m_progress = total > 0 ? float(address + length) / float(total) : 1.0f;
    const QString body = QStringLiteral("E11") + padded((address >> 16) + 0x20, 2) +
                         padded(address & 0xFFFF, 4) + padded(length, 2) +
                         text.mid(k * MaxFrameChars, 2 * length);
    buildFrame(frame, body.toLatin1(), 1, 0, 0, 0);
    if (text.size() - k * MaxFrameChars < MaxFrameChars + 1) {
        m_chunkIndex = 0;
        m_sentChars = 0;
        return 0;
    }
    m_sentChars += MaxFrameChars;
    return m_chunkIndex = k + 1;
}

// This layout sends the full address in eight digits and the count in four, so it needs no bank:
// chunk 1 goes to 0x700000FE.
int programWrite::getWriteRZ60(FRAME_FUN &frame)
{
    const QString &text = sectionText(MainSection);
    const int total = int(text.size() / 2);
    const int k = m_chunkIndex;
    const int rest = total - k * MaxFrameBytes;
    const bool last = rest <= MaxFrameBytes;
    const int count = last ? qMax(0, rest) : MaxFrameBytes;
    const QString body = QStringLiteral("d") +
                         padded(quint32(Rz60ProgramStart + k * MaxFrameBytes), 8) +
                         padded(count, 4) + text.mid(k * MaxFrameChars, 2 * count);
    buildFrame(frame, body.toLatin1(), 12, 0, 0, 0);
    if (last) {
        m_progress = 1.0f;
        return m_chunkIndex = 0;
    }
    m_progress = float((k + 1) * MaxFrameBytes) / float(total);
    return m_chunkIndex = k + 1;
}

// Announces the program area from its start to two bytes per step of m_programCapacity further on.
// For 8000 steps the end is 0x805C + 0x3E80 = 0xBEDC in bank 1. The capacity must be set by now,
// from the parameter image or in step 5 of dealData.
void programWrite::getProgramStartEndPos(FRAME_FUN &frame)
{
    const int end = CodeAreaStart + 2 * m_programCapacity;
    const QString body = QStringLiteral("F71805C") + hexUpper((end >> 16) + 1).right(1) +
                         padded(end & 0xFFFF, 4) + QStringLiteral("0FF");
    buildFrame(frame, body.toLatin1(), 1, 0, 0, 0);
}

int programWrite::getEndFrameSend(FRAME_FUN &frame)
{
    const int end = sectionBase(SectionCount);
    // The bank follows the end address itself: a last code frame in the bank below the
    // end must not put the end marker 64 KiB too low.
    const QString bank =
        hexUpper(end).size() <= 4 ? QStringLiteral("1") : hexUpper((end >> 16) + 1);
    // The tail is a count of two bytes, 02, followed by the end word 0F00 itself. The address lies
    // directly behind the last section, so the sections must be the same as those already sent.
    const QString body =
        QStringLiteral("E1") + bank + padded(end & 0xFFFF, 4) + QStringLiteral("020F00");
    buildFrame(frame, body.toLatin1(), 1, 0, 0, 0);
    return 0;
}

void programWrite::getExtSendEnd(FRAME_FUN &frame)
{
    buildFrame(frame, "@0E", 1, 0, 0, 0);
}

// Announces block n with its byte count and its first and last byte position, counted from 1 at
// the start of the program. With 300 bytes of main program and a first block of 100 bytes, the
// count is 00000064 and the positions are 301 (0000012D) and 400 (00000190).
void programWrite::getExtStartSend(FRAME_FUN &frame, int n)
{
    n = qBound(1, n, 3);
    const int count = int(sectionText(n).size() / 2);
    const int position = 1 + sectionBase(n) - CodeAreaStart;
    const QString body = QStringLiteral("@0A2D0") + QString::number(n) + padded(count, 8) +
                         padded(position, 8) + padded(position + count - 1, 8);
    buildFrame(frame, body.toLatin1(), 7, 0, 0, 0);
}

void programWrite::getExtEndSend(FRAME_FUN &frame, int n)
{
    buildFrame(frame, QByteArray("@0B0") + QByteArray::number(qBound(1, n, 3)), 1, 0, 0, 0);
}

void programWrite::getWriteComplete(FRAME_FUN &frame)
{
    buildFrame(frame, "B", 1, 0, 0, 0);
}

// dispatchItem asks this to hold the port 1 Modbus item back until the other items are through. It
// turns false once the item's bit has been cleared.
bool programWrite::modbusEndsLink() const
{
    return (m_writePattern & Eth1ModbusBit) && m_plcType != QLatin1String("RZ60") &&
           m_connections1[2] == 0;
}

tv::ControllerModel programWrite::connectedModel() const
{
    return tv::ControllerModel(m_plcType, tv::FirmwareVersion::fromText(m_plcVersion));
}

// True when the controller takes extension blocks. programItemRZ30 uses it to choose what follows
// the main program, and setWritePattern to refuse a program that has such blocks. The QV types are
// accepted before the firmware is looked at; the RZ50 series gives false because its program goes
// out as one piece.
bool programWrite::checkPLCVersion() const
{
    if (isQVSeries_20_real() || isQVSeries_35() || isQVSeries_30())
        return true;
    // RZ10 before v1.07, RZ20 and RZ30 before v1.35, versions ordered by their numbers.
    if (connectedModel().hasOldFirmware())
        return false;
    return !isRZ50Series();
}

// ---- module and data-block frames ----------------------------------------------------

int programWrite::getModeuleConfigSendFrame(FRAME_FUN &frame)
{
    // The records go out together in one frame, each as its start, its number of values and the
    // values. Start 1 with the values 5 and 6 gives 0001 0002 0005 0006, announced as 8 bytes.
    QString data;
    for (const ModuleData &m : qAsConst(m_moduleData)) {
        data += padded(quint16(m.first), 4) + padded(quint16(m.n), 4);
        for (int i = 0; i < m.n && i < MaxModuleValues; ++i)
            data += padded(quint16(m.values[i]), 4);
    }
    m_progress = 1;
    buildFrame(frame, "5" + (padded(data.size() / 2, 4) + data).toLatin1(), 1, 0, 0, 0);
    return 1;
}

// Packs single values, beginning at m_singleIndex, until the text passes SingleFrameChars or the
// list ends. Writing 5 to D100 adds 09, 0064 and 0005. When the frame is full, the index of the
// next block is kept for the following call.
int programWrite::getDataBlockSendFrame(FRAME_FUN &frame)
{
    QString data;
    const int count = m_dataBlockSingles.size();
    for (int i = m_singleIndex; i < count; ++i) {
        const DataBlock &b = m_dataBlockSingles.at(i);
        const QString type = blockTypeCode(b.device);
        if (type.isEmpty())
            m_skippedBlocks.append(b.device + QString::number(b.first));
        else
            data += type + padded(quint16(b.first), 4) + blockValue(b.device, b.values.value(0));
        // The end of the list is tested before the length, so a last entry that also fills the
        // frame closes the list instead of leaving an empty frame for later. It applies to a
        // skipped last block too.
        if (i == count - 1) {
            m_singlesDone = true;
            m_singleIndex = count;
        } else if (data.size() > SingleFrameChars) {
            m_singleIndex = i + 1;
            break;
        }
    }
    m_progress = count ? float(m_singleIndex) / count : 1;
    buildFrame(frame, "E17" + (padded(data.size() / 2, 4) + data).toLatin1(), 1, 0, 0, 0);
    return 1;
}

// Builds one frame for part of one block and keeps its place in m_rangeIndex and
// m_rangeValueIndex. A return value of 0 means that the blocks left were all skipped and m_frame
// was not touched.
int programWrite::getDataBlockRangSendFrame(FRAME_FUN &frame)
{
    const int count = m_dataBlockRanges.size();
    // Blocks of devices that take no data block are passed over and reported.
    while (m_rangeIndex < count &&
           blockTypeCode(m_dataBlockRanges.at(m_rangeIndex).device).isEmpty()) {
        const DataBlock &b = m_dataBlockRanges.at(m_rangeIndex);
        m_skippedBlocks.append(b.device + QString::number(b.first));
        ++m_rangeIndex;
    }
    if (m_rangeIndex >= count) {
        m_rangesDone = true;
        return 0; // no frame: nothing was left to send
    }
    const DataBlock &b = m_dataBlockRanges.at(m_rangeIndex);
    const bool bytes = isByteDevice(b.device);
    // Either number makes 256 bytes of data. A block of 200 values from D0 goes out as 128 values
    // at address 0000 and then 72 values, 144 bytes, at address 0080.
    const int perFrame = bytes ? 256 : 128;
    const int n = qMin(perFrame, b.values.size() - m_rangeValueIndex);
    QString data;
    for (int i = 0; i < n; ++i)
        data += blockValue(b.device, b.values.at(m_rangeValueIndex + i));
    // Taken before m_rangeValueIndex moves on: the address is that of the first value in this
    // frame.
    const QString head = blockTypeCode(b.device) + padded(quint16(b.first + m_rangeValueIndex), 4) +
                         padded(data.size() / 2, 4);
    m_rangeValueIndex += n;
    if (m_rangeValueIndex >= b.values.size()) {
        m_rangeValueIndex = 0;
        ++m_rangeIndex;
        if (m_rangeIndex >= count)
            m_rangesDone = true;
    }
    m_progress = float(m_rangeIndex) / count;
    buildFrame(frame, "E18" + (head + data).toLatin1(), 1, 0, 0, 0);
    return 1;
}

// ---- parameter frames -----------------------------------------------------------------

int programWrite::getConfig(FRAME_FUN &frame)
{
    const bool rz50Layout = connectedModel().usesRZ50Layout();
    const int next = rz50Layout ? getConfig_RZ50(frame) : getConfig_RZ30(frame);
    setReplyFields(frame, 1);
    return next;
}

// The 92 bytes fit in one frame: the first call gives a count of 5C, a progress of 1 and a return
// value of 0. The chunk arithmetic matters only if the block grows beyond 254 bytes.
int programWrite::getConfig_RZ30(FRAME_FUN &frame)
{
    const int k = m_chunkIndex;
    const int address = ParameterStart + MaxFrameBytes * k;
    const int rest = ParameterStart + ParameterBytes - address;
    const int count = rest <= MaxFrameBytes ? rest : MaxFrameBytes;
    m_chunkIndex = rest <= MaxFrameBytes ? 0 : k + 1;
    m_progress = float(address - ParameterStart + count) / ParameterBytes;
    getWriteConfig_RZ30(hexUpper(address), padded(count, 2), frame.buf, frame.frameLen);
    return m_chunkIndex;
}

int programWrite::getConfig_RZ50(FRAME_FUN &frame)
{
    const int k = m_chunkIndex;
    const int offset = MaxFrameBytes * k;
    const int rest = ParameterBytes - offset;
    const int count = rest <= MaxFrameBytes ? rest : MaxFrameBytes;
    m_chunkIndex = rest <= MaxFrameBytes ? 0 : k + 1;
    m_progress = float(offset + count) / ParameterBytes;
    getWriteConfig_RZ50(padded(offset, 4), padded(count, 2), frame.buf, frame.frameLen);
    return m_chunkIndex;
}

// Takes its data from the position in m_paramSentChars, not from the address. A frame the
// controller refuses is repeated from m_frame without being built again, so the position needs no
// way back.
void programWrite::getWriteConfig_RZ30(const QString &address, const QString &count, char *buffer,
                                       int &length)
{
    const QString text = m_paramCodeList.join(QString());
    const QString data = text.mid(m_paramSentChars, MaxFrameChars);
    m_paramSentChars += data.size();
    buildTextFrame((QStringLiteral("E11") + address + count + data).toLatin1(), buffer, length);
}

void programWrite::getWriteConfig_RZ50(const QString &address, const QString &count, char *buffer,
                                       int &length)
{
    QString head;
    // An offset of up to four digits lies in bank 00. In a longer one the digits before the last
    // four are the bank, widened to two digits.
    if (address.size() <= 4)
        head = QStringLiteral("E1100") + address;
    else
        head = QStringLiteral("E11") + padded(hexNumber(address.left(address.size() - 4)), 2) +
               address.right(4);
    const QString text = m_paramCodeList.join(QString());
    const QString data = text.mid(m_paramSentChars, MaxFrameChars);
    m_paramSentChars += data.size();
    buildTextFrame((head + count + data).toLatin1(), buffer, length);
}

// ---- annotation frames ----------------------------------------------------------------

void programWrite::annotation(const QString &chunk, int n, QString &out)
{
    // Fills a short chunk up to n bytes, that is 2 * n characters, so that the data agrees with
    // the announced count. A chunk that is already longer is not cut.
    out = chunk;
    if (out.size() < 2 * n)
        out += QString(2 * n - out.size(), QLatin1Char('0'));
}

int programWrite::getAnnotation(FRAME_FUN &frame)
{
    int next;
    if (m_plcType == QLatin1String("RZ60"))
        next = getAnnotation_RZ60(frame);
    else if (connectedModel().usesRZ50Layout())
        next = getAnnotation_RZ50(frame);
    else
        next = getAnnotation_RZ30(frame);
    setReplyFields(frame, 1);
    return next;
}

// Writes the whole annotation area, not just the text: its length in steps times two gives the
// bytes, and frames beyond the end of the text are filled with zeros. An area of 500 steps is 1000
// bytes and takes three frames of 254 and one of 238. Text that goes past the area is not sent.
int programWrite::getAnnotation_RZ30(FRAME_FUN &frame)
{
    const int k = m_chunkIndex;
    const int areaBytes = 2 * m_annotationLength;
    const int address = ParameterStart + m_annotationOffset + MaxFrameBytes * k;
    const int rest = areaBytes - MaxFrameBytes * k;
    const int count = rest <= MaxFrameBytes ? qMax(0, rest) : MaxFrameBytes;
    m_chunkIndex = rest <= MaxFrameBytes ? 0 : k + 1;
    m_progress = areaBytes > 0 ? float(MaxFrameBytes * k + count) / float(areaBytes) : 1.0f;
    getWrittAnnotation_RZ30(hexUpper(address), padded(count, 2), frame.buf, frame.frameLen);
    return m_chunkIndex;
}

void programWrite::getWrittAnnotation_RZ30(const QString &address, const QString &count,
                                           char *buffer, int &length)
{
    QString head;
    if (address.size() <= 4)
        head = QStringLiteral("E11") + address;
    else
        head = QStringLiteral("E1") + QString::number(qMax(0, address.at(0).digitValue()) + 1) +
               address.mid(1);
    // Joined on the first frame only. An empty text with characters already sent cannot occur, so
    // the second test just guards the start.
    if (m_noteText.isEmpty() && m_noteSentChars == 0)
        m_noteText = m_annotationCode.join(QString()).toUpper();
    const QString chunk = m_noteText.mid(m_noteSentChars, MaxFrameChars);
    m_noteSentChars += chunk.size();
    QString data;
    annotation(chunk, int(hexNumber(count)), data);
    buildTextFrame((head + count + data).toLatin1(), buffer, length);
}

// On the first chunk the text gets its own length in front, as eight hex digits that count
// themselves in characters: 40 characters give 00000030 and then the text. The later chunks
// continue in that stored text, so m_noteText must not change in between.
int programWrite::getAnnotation_RZ50(FRAME_FUN &frame)
{
    const int k = m_chunkIndex;
    if (k == 0) {
        const QString text = m_annotationCode.join(QString()).toUpper();
        m_noteText = padded(text.size() + 8, 8) + text;
        m_noteSentChars = 0;
    }
    const int total = int(m_noteText.size());
    const int offset = MaxFrameBytes * k;
    const int left = total - MaxFrameChars * k;
    // The last chunk's characters are turned into bytes, rounded up; annotation() then supplies
    // the missing half byte.
    const int count = left < MaxFrameChars + 1 ? (qMax(0, left) + 1) / 2 : MaxFrameBytes;
    m_chunkIndex = left < MaxFrameChars + 1 ? 0 : k + 1;
    m_progress = total > 0 ? qMin(1.0f, 2.0f * float(offset + count) / float(total)) : 1.0f;
    getWrittAnnotation_RZ50(padded(offset, 4), padded(count, 2), frame.buf, frame.frameLen);
    return m_chunkIndex;
}

// Annotation banks start at C0 and follow the offset's digits above the last four, so offset
// 0x100FA is sent as C1 and 00FA.
void programWrite::getWrittAnnotation_RZ50(const QString &address, const QString &count,
                                           char *buffer, int &length)
{
    QString head;
    if (address.size() <= 4)
        head = QStringLiteral("E11C0") + address;
    else
        head = QStringLiteral("E11") +
               padded(0xC0 + hexNumber(address.left(address.size() - 4)), 2) + address.right(4);
    const QString chunk = m_noteText.mid(m_noteSentChars, MaxFrameChars);
    m_noteSentChars += chunk.size();
    QString data;
    annotation(chunk, int(hexNumber(count)), data);
    buildTextFrame((head + count + data).toLatin1(), buffer, length);
}

// Builds the frame by hand instead of through buildFrame, because of its fixed first bytes. A full
// chunk takes 3 + 8 + 4 + 508 + 1 + 2 = 526 bytes, which frame.buf must be able to hold.
int programWrite::getAnnotation_RZ60(FRAME_FUN &frame)
{
    m_noteText = m_annotationCode.join(QString()).toUpper();
    const int k = m_chunkIndex;
    const int total = int(m_noteText.size());
    const int left = total - MaxFrameChars * k;
    const bool last = left < MaxFrameChars + 1;
    const int count = last ? (qMax(0, left) + 1) / 2 : MaxFrameBytes;
    const QString data = m_noteText.mid(MaxFrameChars * k, 2 * count);
    // The record's first three bytes are STX, "B", ETX whatever came before, as after an
    // earlier item's write-complete frame; they enter the checksum.
    QByteArray bytes;
    bytes.append(vl408::STX);
    bytes.append('B');
    bytes.append(vl408::ETX);
    bytes.append(padded(quint32(Rz60AnnotationStart + MaxFrameBytes * k), 8).toLatin1());
    bytes.append(padded(count, 4).toLatin1());
    bytes.append(data.toLatin1());
    bytes.append(vl408::ETX);
    quint32 sum = 0;
    // The sum starts behind the first STX and includes the closing ETX; its low byte is appended
    // as two hex digits.
    for (int i = 1; i < bytes.size(); ++i)
        sum += quint8(bytes.at(i));
    bytes.append(padded(sum & 0xFF, 2).right(2).toLatin1());
    std::memcpy(frame.buf, bytes.constData(), size_t(bytes.size()));
    frame.frameLen = bytes.size();
    if (last) {
        m_progress = 1.0f;
        return m_chunkIndex = 0;
    }
    m_progress = float(MaxFrameBytes * (k + 1) * 2) / float(total);
    return m_chunkIndex = k + 1;
}

// ---- the state machine ----------------------------------------------------------------

void programWrite::appendStatus(QStringList *lines) const
{
    if (!lines)
        return;
    lines->append(m_statusText);
    lines->append(QString::number(double(m_progress), 'g', 6));
}

// Parks the machine in step 0, which the switch in dealData has no case for, so later replies
// build no further frames. A new download has to begin with initArray.
int programWrite::fail(QStringList *)
{
    m_writeStep = 0;
    m_programPhase = 0;
    m_blockStep = 0;
    m_retryCount = 0;
    m_statusText = QStringLiteral("OVER");
    return READ_ERROR;
}

// Handles the reply to the frame in m_frame and prepares the next one. The steps run 1, 4, 5, then
// 6 if a program is written, 7 and 8 in turn for the items (9 in between after a program), and
// finally 10 and 11. READ_OK means that the dialogue goes on with m_frame, READ_ERROR that the
// download has failed and COMM_OK that it is complete.
int programWrite::dealData(const char *reply, int length, QStringList *lines)
{
    if (!returnValueCheckSumming(reply, length))
        return fail(lines);
    const bool modbusSequence = m_frame.replyKind == ModbusSequenceStep;
    // Unlike the ordinary refusal below, this branch does not return: it runs on into the switch,
    // which builds the first frame of the sequence again.
    if (reply[0] == vl408::NAK && modbusSequence) {
        // The port's protocol-connection and Modbus-TCP frames start again from the first.
        // Their restarts are counted apart, so that they do not use up the three repeats
        // of a later frame.
        if (m_modbusRestarts > 9)
            return fail(lines);
        ++m_modbusRestarts;
        resetModbusSequence();
        // An RZ60 table item that ended with its last Modbus frame is not done after all.
        if (m_writeStep == 8 && (m_resultCode == 17 || m_resultCode == 19)) {
            m_writePattern |= m_resultCode == 17 ? Eth1ModbusBit : Eth2ModbusBit;
            m_writeStep = 7;
        }
    } else if (reply[0] == vl408::NAK) {
        // m_frame is unchanged here, so READ_OK repeats the refused frame. The count passes at 0,
        // 1 and 2, which gives three repeats; the fourth refusal in a row ends the download. A
        // valid answer sets it back to 0.
        if (m_retryCount <= 2) {
            ++m_retryCount;
            return READ_OK;
        }
        return fail(lines);
    } else if (!replyAnswers(m_frame, reply, length)) {
        // A valid frame that is not this frame's answer: the controller has not been
        // seen to take it.
        return fail(lines);
    } else {
        m_retryCount = 0;
        dealRcvData(reply, length);
    }

    switch (m_writeStep) {
    case 1:
        m_statusText = tr("Read the program parameter!");
        // The step stays at 1 until the last read frame has been built, so this case runs once per
        // frame.
        if (getReadCodeAttribute(m_frame) == 0)
            m_writeStep = 4;
        appendStatus(lines);
        return READ_OK;
    case 4:
        m_statusText = tr("Read the PLC running state!");
        getPLCRunOrStop(m_frame);
        m_writeStep = 5;
        appendStatus(lines);
        return READ_OK;
    case 5: {
        // Must come first: the capacity and the annotation sizes used below are taken from the
        // parameters read in step 1.
        configCode2ConfigValue();
        m_statusText = tr("Run to stop!");
        if (!(m_writePattern & ParameterBit)) {
            // The annotation area is taken from the same memory as the program: 8000 steps with
            // 500 for annotations leave 7500 for the program.
            m_programCapacity = programCommunication::m_programCapacity - m_annotationLength;
            m_annotationArea = m_annotationOffset;
            // The program goes into the area the controller's own parameters leave.
            if ((m_writePattern & ProgramBit) && !(m_refusedItems & ProgramBit) &&
                tv::ControllerModel(m_plcType).largestProgramSteps() > 0)
                refuseOversizedProgram(qMax(0, m_programCapacity));
        }
        getMandatorySet(m_frame, QStringLiteral("2560"));
        // The extra step 6 sets a second flag for a program download only; step 9 resets it.
        m_writeStep = (m_writePattern & ProgramBit) ? 6 : 7;
        if (m_writePattern & AskRunToStopBit) {
            // The bit selects no item. Left in the pattern, it would make step 8 believe that
            // something remains to be written and go back to step 7.
            m_writePattern &= ~quint32(AskRunToStopBit);
            if (m_plcRunning) {
                if (lines)
                    lines->append(QStringLiteral("PLC run to stop"));
                return WAIT_1S;
            }
        }
        if (lines)
            lines->append(tr("Run to stop !"));
        return READ_OK;
    }
    case 6:
        m_statusText = tr("Run to stop!");
        getMandatorySet(m_frame, QStringLiteral("7660"));
        m_writeStep = 7;
        appendStatus(lines);
        return READ_OK;
    case 7: m_statusText = tr("Begin to write!"); return dispatchItem(lines);
    // Runs on the answer to an item's last frame. The item has already cleared its bit, so what is
    // left in the pattern decides between another item and the closing steps. itemDoneResult may
    // turn the return value into a request to reconnect.
    case 8: {
        m_statusText = resultText();
        getWriteComplete(m_frame);
        if (m_writePattern & ~quint32(AskStopToRunBit)) {
            m_writeStep = 7;
            m_progress = 0;
        } else {
            m_writeStep = 10;
        }
        appendStatus(lines);
        return itemDoneResult(lines);
    }
    // Reached after a program, written or refused. m_resultCode is left alone, so step 8 can still
    // report how the item ended.
    case 9:
        m_statusText = tr("Download end !");
        getMandatoryReset(m_frame, QStringLiteral("7660"));
        m_writeStep = 8;
        appendStatus(lines);
        return READ_OK;
    // Undoes the flag set in step 5. The stop-to-run bit has stayed in the pattern until now,
    // which is why step 8 leaves it out when it looks for remaining items.
    case 10:
        getMandatoryReset(m_frame, QStringLiteral("2560"));
        m_writeStep = 11;
        if (m_writePattern & AskStopToRunBit) {
            if (lines)
                lines->append(QStringLiteral("PLC stop to run"));
            return WAIT_1S;
        }
        if (lines)
            lines->append(tr("Run to start !"));
        return READ_OK;
    case 11:
        m_statusText = QStringLiteral("OVER");
        m_writeStep = 0;
        m_programPhase = 0;
        m_blockStep = 0;
        if (lines)
            lines->append(m_statusText);
        if (lines && m_modbusEndDue)
            lines->append(QStringLiteral("Modbus end"));
        m_modbusEndDue = false;
        return COMM_OK;
    default: appendStatus(lines); return READ_OK;
    }
}

// Two bytes make a step: 300 bytes of code in all sections give 150 steps, and 151 with the end
// word. The RZ50 series gives 0 because this check does not apply to it.
int programWrite::programSteps()
{
    if (isRZ50Series())
        return 0;
    // The code of every block, and the end word after it.
    return (sectionBase(SectionCount) - CodeAreaStart) / 2 + 1;
}

void programWrite::refuseOversizedProgram(int capacity)
{
    if (isRZ50Series() || capacity <= 0)
        return;
    const int steps = programSteps();
    // A program that fills the capacity exactly, end word included, is accepted.
    if (steps <= capacity)
        return;
    m_refusedItems |= ProgramBit;
    m_refusedReason = tr(" Program write fails: the program of %1 steps is larger than the "
                         "program capacity of %2 steps!")
                          .arg(steps)
                          .arg(capacity);
}

// Called from dispatchItem before any frame of the item has been built. The bit is cleared in both
// masks, so the item is reported once and the download goes on with the next one.
int programWrite::refuseItem(quint32 bit, QStringList *lines)
{
    // Nothing of the item goes out; the frame last sent goes again, and its reply leads
    // to the item's result.
    m_writePattern &= ~bit;
    m_refusedItems &= ~bit;
    m_resultCode =
        bit == ProgramBit && !m_refusedReason.isEmpty() ? ProgramOverCapacity : ItemRefused;
    // Kept for resultText, which names the item after its bit has gone from both masks.
    m_refusedBit = bit;
    m_progress = 0;
    // A refused program still clears the program flag set before it.
    m_writeStep = bit == ProgramBit ? 9 : 8;
    appendStatus(lines);
    return READ_OK;
}

int programWrite::dispatchItem(QStringList *lines)
{
    // Fixes the order in which pending items go out. An item's function is entered again for each
    // of its frames, because its bit stays set until the last one has been built.
    static const quint32 order[] = {0x1,     0x2,    0x4,    0x40,    0x80,    0x100,
                                    0x200,   0x4000, 0x8000, 0x10000, 0x20000, 0x40000,
                                    0x80000, 0x20,   0x10,   0x800,   0x400};
    // Every other item, the write-complete frames and the stop-to-run reset go before an
    // item after which the host can no longer reach the controller over Ethernet.
    const quint32 others =
        m_writePattern & ~quint32(Eth1ModbusBit | AskRunToStopBit | AskStopToRunBit);
    // The Modbus item waits only while another item is pending; once it is alone it is picked like
    // the rest.
    const bool modbusLast = modbusEndsLink() && others != 0;
    quint32 bit = 0;
    for (const quint32 b : order) {
        if ((m_writePattern & b) && !(modbusLast && b == Eth1ModbusBit)) {
            bit = b;
            break;
        }
    }
    if (bit == 0) {
        appendStatus(lines);
        return READ_OK;
    }
    if (m_refusedItems & bit)
        return refuseItem(bit, lines);
    switch (bit) {
    case ParameterBit:
        if (getConfig(m_frame) == 0) {
            // The new memory layout has to be known before the annotation item runs, since that
            // takes its address and length from it.
            finishParameterItem();
            m_writePattern &= ~quint32(ParameterBit);
            m_resultCode = 1;
            m_writeStep = 8;
        }
        appendStatus(lines);
        return READ_OK;
    case ProgramBit: return isRZ50Series() ? programItemRZ50(lines) : programItemRZ30(lines);
    case AnnotationBit: return annotationItem(lines);
    case CamBit: return camItem(lines);
    case AxisBit: return axisItem(lines);
    case ModuleBit: return moduleItem(lines);
    case DataBlockBit: return dataBlockItem(lines);
    case Eth1ModbusBit: return ethernetModbusItem(1, lines);
    case Eth2ModbusBit: return ethernetModbusItem(2, lines);
    case Eth1AddressBit: return ethernetAddressItem(1, lines);
    case Eth2AddressBit: return ethernetAddressItem(2, lines);
    default: return comItem(bit, lines);
    }
}

// Takes over the layout from the parameters just sent, so that the values describe the controller
// as it will be, not as it was read in step 1.
void programWrite::finishParameterItem()
{
    if (m_paramCodeList.size() != ParameterWords)
        return;
    const auto word = [this](int i) {
        const QString &w = m_paramCodeList.at(i);
        // The words are stored with the low byte first: 0800 is 8. As word 0 that gives 8 * 1000 =
        // 8000 steps, and 0100 as word 39 gives one annotation block of 500 steps.
        return int(hexNumber(w.mid(2, 2) + w.left(2)));
    };
    const int capacity = word(0) * 1000;
    programCommunication::m_programCapacity = capacity;
    m_annotationBlocks = word(39);
    m_annotationLength = word(39) * 500;
    if (m_annotationLength > 0) {
        // With those numbers the offset is (8000 - 500 + 48) * 2 = 15096 bytes from the start of
        // the parameters, and the program length 15092.
        m_annotationOffset = (capacity - m_annotationLength + 48) * 2;
        m_programLength = m_annotationOffset - 4;
    } else {
        m_programLength = capacity * 2;
    }
}

// Gives the next extension block that has code, so empty blocks get no start or end frame.
// Starting from 0 with code in block 2 alone it returns 2, and from 2 it returns PhaseSubroutines.
int programWrite::nextExtensionBlock(int after)
{
    for (int n = after + 1; n <= 3; ++n)
        if (!sectionText(n).isEmpty())
            return n;
    return PhaseSubroutines;
}

// The first call sends an opening frame without data and the following ones send the code in
// chunks. The phase stays at 1 until the last chunk is built.
int programWrite::programItemRZ50(QStringList *lines)
{
    if (m_programPhase == PhaseMain) {
        getExtSendEnd(m_frame);
        m_programPhase = 1;
        m_chunkIndex = 0;
        return READ_OK;
    }
    if (getWrite(m_frame) == 0) {
        m_writePattern &= ~quint32(ProgramBit);
        m_resultCode = 2;
        m_statusText.clear();
        m_writeStep = 9;
        m_programPhase = 0;
    }
    appendStatus(lines);
    return READ_OK;
}

// Builds one frame per call, in this order: the program area, the main code, then for a controller
// that takes extensions a frame to open them and each block's start, code and end, after that the
// subroutines and the end word. m_programPhase holds the section and m_blockStep the place within
// a block.
int programWrite::programItemRZ30(QStringList *lines)
{
    if (!m_areaFrameSent) {
        getProgramStartEndPos(m_frame);
        m_areaFrameSent = true;
        m_programPhase = PhaseMain;
        m_chunkIndex = 0;
        return READ_OK;
    }
    switch (m_programPhase) {
    case PhaseMain: {
        // The last chunk and the frame that follows it need separate calls, since a reply comes
        // between them. m_blockDataDone carries that over to the next call.
        if (m_blockDataDone) {
            m_blockDataDone = false;
            getExtSendEnd(m_frame);
            m_programPhase = nextExtensionBlock(0);
            m_blockStep = 0;
            return READ_OK;
        }
        // Has to be taken before the call below, which changes m_passwordSent.
        const bool password = needsPasswordFrames() && !m_passwordSent;
        if (getWriteMain(m_frame) == 0 && !password) {
            if (checkPLCVersion())
                m_blockDataDone = true;
            else
                m_programPhase = PhaseSubroutines;
            return READ_OK;
        }
        appendStatus(lines);
        return READ_OK;
    }
    case 1:
    case 2:
    case 3: {
        const int n = m_programPhase;
        if (m_blockStep == 0) {
            getExtStartSend(m_frame, n);
            m_blockStep = 1;
            m_chunkIndex = 0;
            return READ_OK;
        }
        // Tested before more code is built: the end frame answers the last chunk of the block, and
        // the search for the next block starts behind this one.
        if (m_blockDataDone) {
            getExtEndSend(m_frame, n);
            m_blockDataDone = false;
            m_blockStep = 0;
            m_programPhase = nextExtensionBlock(n);
            return READ_OK;
        }
        m_blockStep = 2;
        if (getWriteExtension(m_frame, n) == 0) {
            m_blockDataDone = true;
            return READ_OK;
        }
        appendStatus(lines);
        return READ_OK;
    }
    case PhaseSubroutines: {
        const bool password = needsPasswordFrames() && !m_passwordSent;
        if (getWriteSbr(m_frame) == 0 && !password)
            m_programPhase = PhaseEnd;
        appendStatus(lines);
        return READ_OK;
    }
    default:
        // The end word is written like code, so an old controller gets the password before it as
        // well.
        if (needsPasswordFrames() && !m_passwordSent) {
            getPasswordRW(m_frame, m_password);
            m_passwordSent = true;
            return READ_OK;
        }
        m_passwordSent = false;
        getEndFrameSend(m_frame);
        m_writePattern &= ~quint32(ProgramBit);
        m_resultCode = 2;
        m_statusText.clear();
        m_writeStep = 9;
        m_programPhase = 0;
        appendStatus(lines);
        return READ_OK;
    }
}

// Tells real comments from records whose comment bytes are blank, that is 20 or 00. A device code
// alone does not count as text. The layout gives 6 + 32 + 2 = 40 characters per record.
bool programWrite::annotationsHoldText() const
{
    // A record: device code (3 bytes), 16 comment bytes, NUL; as hex text.
    constexpr int CodeChars = 6;
    constexpr int CommentChars = 32;
    for (const QString &record : m_annotationCode) {
        // A record of another layout is taken as holding a comment: better a refusal told
        // than one passed over.
        if (record.size() != CodeChars + CommentChars + 2)
            return true;
        for (int i = CodeChars; i < CodeChars + CommentChars; i += 2) {
            const QStringRef byte = record.midRef(i, 2);
            if (byte != QLatin1String("20") && byte != QLatin1String("00"))
                return true;
        }
    }
    return false;
}

int programWrite::annotationItem(QStringList *lines)
{
    // Without an annotation area there is no address to write to. The RZ50 series is let through
    // because its annotations go to banks of their own, not to an area set by the parameters.
    if (m_annotationArea == 0 && m_annotationBlocks == 0 && !isRZ50Series()) {
        m_writePattern &= ~quint32(AnnotationBit);
        // Without comments there is nothing the missing area refuses.
        m_resultCode = annotationsHoldText() ? 4 : NothingToWrite;
        m_writeStep = 8;
        appendStatus(lines);
        return READ_OK;
    }
    if (isOldPlc() && m_password != noPasswordText() && !m_passwordSent) {
        getPasswordRW(m_frame, m_password);
        m_passwordSent = true;
        return READ_OK;
    }
    m_passwordSent = false;
    // As with code, the password flag is cleared before each chunk, so an old controller gets the
    // password again before the next one.
    if (getAnnotation(m_frame) == 0) {
        m_writePattern &= ~quint32(AnnotationBit);
        m_resultCode = 3;
        m_writeStep = 8;
    }
    appendStatus(lines);
    return READ_OK;
}

int programWrite::moduleItem(QStringList *lines)
{
    getModeuleConfigSendFrame(m_frame);
    m_writePattern &= ~quint32(ModuleBit);
    m_resultCode = 9;
    m_writeStep = 8;
    appendStatus(lines);
    return READ_OK;
}

int programWrite::dataBlockItem(QStringList *lines)
{
    // Single values first, then ranges; with nothing (left) to send the item ends without
    // a frame of its own and the frame last sent goes again.
    if (!m_singlesDone)
        getDataBlockSendFrame(m_frame);
    else if (!m_rangesDone)
        getDataBlockRangSendFrame(m_frame);
    // Tested after the builder has run, so the frame that empties the lists also ends the item,
    // and its answer leads straight to step 8.
    if (m_singlesDone && m_rangesDone) {
        m_writePattern &= ~quint32(DataBlockBit);
        m_resultCode = 10;
        m_writeStep = 8;
        if (lines && !m_skippedBlocks.isEmpty())
            lines->append(tr(" Data blocks not written (the controller takes no data block of "
                             "these devices): %1")
                              .arg(m_skippedBlocks.join(QLatin1String(", "))));
    }
    appendStatus(lines);
    return READ_OK;
}

// Turns the m_resultCode left by an item into the line shown in step 8. The text for an oversized
// program was prepared when the program was refused, since the numbers are known there. An unknown
// code gives an empty text.
QString programWrite::resultText() const
{
    switch (m_resultCode) {
    case 1: return tr(" Parameter write successful!");
    case 2: return tr(" Program write successful!");
    case 3: return tr(" Annotation write successful!");
    case 4: return tr(" Annotation write fails!");
    case 5: return tr(" IP adress  write successful!");
    case 6: return tr(" Modbus infomation write successful!");
    case 7: return tr(" ECAM curves write successful!");
    case 8: return tr(" Axis config write successful!");
    case 9: return tr(" Module config write successful!");
    case 10: return tr(" Data block write successful!");
    case 11: return tr(" COM0 communication protocol write successful!");
    case 12: return tr(" COM0 ModbusRtu config write successful!");
    case 13: return tr(" COM1 communication protocol write successful!");
    case 14: return tr(" COM1 ModbusRtu config write successful!");
    case 15: return tr(" COM2 communication protocol write successful!");
    case 16: return tr(" COM2 ModbusRtu config write successful!");
    case 17: return tr("Network port %1").arg(1) + tr(" Modbus infomation write successful!");
    case 18: return tr("Network port %1").arg(1) + tr(" IP adress  write successful!");
    case 19: return tr("Network port %1").arg(2) + tr(" Modbus infomation write successful!");
    case 20: return tr("Network port %1").arg(2) + tr(" IP adress  write successful!");
    case ProgramOverCapacity: return m_refusedReason;
    case ItemRefused:
        return tr(" %1 write fails: its download image is missing, damaged or not supported!")
            .arg(itemName(m_refusedBit));
    case NothingToWrite: return tr(" Annotation write skipped: no annotation to write!");
    default: return QString();
    }
}

QString programWrite::itemName(quint32 bit)
{
    switch (bit) {
    case ParameterBit: return tr("Parameter");
    case ProgramBit: return tr("Program");
    case AnnotationBit: return tr("Annotation");
    case CamBit: return tr("ECAM curves");
    case AxisBit: return tr("Axis config");
    case ModuleBit: return tr("Module config");
    case DataBlockBit: return tr("Data block");
    case Eth1AddressBit: return tr("Network port %1 IP adress").arg(1);
    case Eth2AddressBit: return tr("Network port %1 IP adress").arg(2);
    case Eth1ModbusBit: return tr("Network port %1 Modbus infomation").arg(1);
    case Eth2ModbusBit: return tr("Network port %1 Modbus infomation").arg(2);
    default: break;
    }
    // A COM port has two neighbouring bits, the protocol first and the ModbusRtu table next. Port
    // 1 therefore uses Com0ProtocolBit shifted by 2 and by 3.
    for (int port = 0; port < 3; ++port) {
        if (bit == (quint32(Com0ProtocolBit) << (2 * port)))
            return tr("COM%1 communication protocol").arg(port);
        if (bit == (quint32(Com0ProtocolBit) << (2 * port + 1)))
            return tr("COM%1 ModbusRtu config").arg(port);
    }
    return tr("Download item");
}

// Decides whether the host has to reconnect after the item just finished. For the two network
// ports that is so only when the download runs over the port that was changed; while that port's
// address item is still pending, no reconnect is asked for.
int programWrite::itemDoneResult(QStringList *lines)
{
    switch (m_resultCode) {
    case 5: return ETHERNET_RE_CONNECT_IP;
    case 6:
        if (m_connections1[2] == 0) {
            // Nothing is left but the stop-to-run reset, which goes out over this very
            // connection; the end of the download then tells the link is gone.
            m_modbusEndDue = true;
            return READ_OK;
        }
        return ETHERNET_RE_CONNECT_IP;
    case 17:
    case 18:
        return !(m_writePattern & Eth1AddressBit) && m_connectPort == 1 ? ETHERNET_RE_CONNECT_IP
                                                                        : READ_OK;
    case 19:
    case 20:
        return !(m_writePattern & Eth2AddressBit) && m_connectPort == 2 ? ETHERNET_RE_CONNECT_IP
                                                                        : READ_OK;
    default: return READ_OK;
    }
}

// ---- the C functions ------------------------------------------------------------------

void writeProgram_setPlcType(QString type)
{
    vl408::write.setPlcType(type);
}

void writeProgram_setPasswordToWrite(const QString &password)
{
    vl408::write.setPasswordToWrite(password);
}

// The order matters: initArray would wipe the refusals and the capacity that setWritePattern finds
// in the images. The controller type has to be set before this call.
void writeProgram_setMachineCodeFile(int pattern, QString path)
{
    vl408::write.initArray();
    vl408::write.setWritePattern(pattern, path);
}

int writeProgram_getSendFrame(char *dst, int &length)
{
    return vl408::write.getSendData(dst, length);
}

// The lines are collected apart, so the caller may pass null, and lines already in its list are
// kept.
int writeProgram_dealRcvFrame(char *reply, int length, QStringList *lines)
{
    QStringList produced;
    const int result = vl408::write.dealData(reply, length, &produced);
    if (lines)
        *lines += produced;
    return result;
}
