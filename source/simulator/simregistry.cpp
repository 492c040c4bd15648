#include "simregistry.h"

#include "simbasic.h"
#include "simdevicememory.h"

#include <QMap>

namespace {

QMap<QString, SimInstructionHandler> g_registry;

struct Row
{
    const char *mnemonic;
    SimInstructionHandler handler;
};

struct Family
{
    const char *name;
    std::initializer_list<Row> rows;
    void (*clearPulseState)();
};

// Rows without a handler are mnemonics of the instruction library still to come: they
// are registered and ignored at dispatch until their handler joins the table.
const Family kFamilies[] = {
    {"basic contacts and coils",
     {{"LD", basicLD}, {"AND", basicAND}, {"OR", basicOR}, {"LDI", basicLDI}, {"ANI", basicANI},
      {"ORI", basicORI}, {"LDP", basicLDP}, {"ANDP", basicANDP}, {"ORP", basicORP},
      {"LDF", basicLDF}, {"ANDF", basicANDF}, {"ORF", basicORF}, {"OUT", basicOUT},
      {"INV", basicINV}, {"SET", basicSET}, {"RST", basicRST}, {"PLS", basicPLS},
      {"PLF", basicPLF}, {"MC", basicMC}, {"MCR", basicMCR}, {"WDT", basicWDT},
      {"WDTP", basicWDTP}},
     clearBasicPulseState},
    {"accumulator block and branch operations",
     {{"ANB", basicANB}, {"ORB", basicORB}, {"MPS", basicMPS}, {"MRD", basicMRD}, {"MPP", basicMPP}},
     nullptr},
    {"arithmetic",
     {{"ADD", nullptr}, {"ADDP", nullptr}, {"DADD", nullptr}, {"DADDP", nullptr}, {"SUB", nullptr},
      {"SUBP", nullptr}, {"DSUB", nullptr}, {"DSUBP", nullptr}, {"MUL", nullptr}, {"MULP", nullptr},
      {"DMUL", nullptr}, {"DMULP", nullptr}, {"DIV", nullptr}, {"DIVP", nullptr}, {"DDIV", nullptr},
      {"DDIVP", nullptr}, {"DEADD", nullptr}, {"DEADDP", nullptr}, {"DESUB", nullptr},
      {"DESUBP", nullptr}, {"DEMUL", nullptr}, {"DEMULP", nullptr}, {"DEDIV", nullptr},
      {"DEDIVP", nullptr}, {"INC", nullptr}, {"INCP", nullptr}, {"DINC", nullptr},
      {"DINCP", nullptr}, {"DEC", nullptr}, {"DECP", nullptr}, {"DDEC", nullptr}, {"DDECP", nullptr}},
     nullptr},
    {"float functions",
     {{"DTAN", nullptr}, {"DTANP", nullptr}, {"DSIN", nullptr}, {"DSINP", nullptr}, {"DCOS", nullptr},
      {"DCOSP", nullptr}, {"DASIN", nullptr}, {"DASINP", nullptr}, {"DACOS", nullptr},
      {"DACOSP", nullptr}, {"DATAN", nullptr}, {"DATANP", nullptr}, {"DRAD", nullptr},
      {"DRADP", nullptr}, {"DDEG", nullptr}, {"DDEGP", nullptr}},
     nullptr},
    {"data move",
     {{"MOV", nullptr}, {"MOVP", nullptr}, {"DMOV", nullptr}, {"DMOVP", nullptr}, {"SMOV", nullptr},
      {"SMOVP", nullptr}, {"BMOV", nullptr}, {"BMOVP", nullptr}, {"FMOV", nullptr},
      {"FMOVP", nullptr}, {"DFMOV", nullptr}, {"DFMOVP", nullptr}, {"CML", nullptr},
      {"CMLP", nullptr}, {"DCML", nullptr}, {"DCMLP", nullptr}, {"DEMOV", nullptr},
      {"DEMOVP", nullptr}},
     nullptr},
    {"word logic",
     {{"WAND", nullptr}, {"WANDP", nullptr}, {"DAND", nullptr}, {"DANDP", nullptr}, {"WAND", nullptr},
      {"WOR", nullptr}, {"WORP", nullptr}, {"DOR", nullptr}, {"DORP", nullptr}, {"WXOR", nullptr},
      {"WXORP", nullptr}, {"DXOR", nullptr}, {"DXORP", nullptr}, {"NEG", nullptr}, {"NEGP", nullptr},
      {"DNEG", nullptr}, {"DNEGP", nullptr}},
     nullptr},
    {"comparison",
     {{"LD=", nullptr}, {"LD>", nullptr}, {"LD<", nullptr}, {"LD<>", nullptr}, {"LD>=", nullptr},
      {"LD<=", nullptr}, {"AND=", nullptr}, {"AND>", nullptr}, {"AND<", nullptr},
      {"AND<>", nullptr}, {"AND>=", nullptr}, {"AND<=", nullptr}, {"OR=", nullptr},
      {"OR>", nullptr}, {"OR<", nullptr}, {"OR<>", nullptr}, {"OR>=", nullptr}, {"OR<=", nullptr},
      {"LDD=", nullptr}, {"LDD>", nullptr}, {"LDD<", nullptr}, {"LDD<>", nullptr},
      {"LDD>=", nullptr}, {"LDD<=", nullptr}, {"ANDD=", nullptr}, {"ANDD>", nullptr},
      {"ANDD<", nullptr}, {"ANDD<>", nullptr}, {"ANDD>=", nullptr}, {"ANDD<=", nullptr},
      {"ORD=", nullptr}, {"ORD>", nullptr}, {"ORD<", nullptr}, {"ORD<>", nullptr},
      {"ORD>=", nullptr}, {"ORD<=", nullptr}, {"CMP", nullptr}, {"CMPP", nullptr},
      {"DCMP", nullptr}, {"DCMPP", nullptr}, {"ZCP", nullptr}, {"ZCPP", nullptr},
      {"DZCP", nullptr}, {"DZCPP", nullptr}, {"DECMP", nullptr}, {"DECMPP", nullptr},
      {"DEZCP", nullptr}, {"DEZCPP", nullptr}},
     nullptr},
    {"conversion",
     {{"INT", nullptr}, {"INTP", nullptr}, {"DINT", nullptr}, {"DINTP", nullptr}, {"BCD", nullptr},
      {"BCDP", nullptr}, {"DBCD", nullptr}, {"DBCDP", nullptr}, {"BIN", nullptr}, {"BINP", nullptr},
      {"DBIN", nullptr}, {"DBINP", nullptr}, {"FLT", nullptr}, {"FLTP", nullptr}, {"DFLT", nullptr},
      {"DFLTP", nullptr}, {"DEBCD", nullptr}, {"DEBCDP", nullptr}, {"DEBIN", nullptr},
      {"DEBINP", nullptr}, {"ASCI", nullptr}, {"ASCIP", nullptr}, {"HEX", nullptr},
      {"HEXP", nullptr}, {"DABIN", nullptr}, {"DABINP", nullptr}, {"DDABIN", nullptr},
      {"DDABINP", nullptr}, {"BINDA", nullptr}, {"BINDAP", nullptr}, {"DBINDA", nullptr},
      {"DBINDAP", nullptr}},
     nullptr},
    {"rotate and shift",
     {{"ROR", nullptr}, {"RORP", nullptr}, {"DROR", nullptr}, {"DRORP", nullptr}, {"ROL", nullptr},
      {"ROLP", nullptr}, {"DROL", nullptr}, {"DROLP", nullptr}, {"RCR", nullptr}, {"RCRP", nullptr},
      {"DRCR", nullptr}, {"DRCRP", nullptr}, {"RCL", nullptr}, {"RCLP", nullptr}, {"DRCL", nullptr},
      {"DRCLP", nullptr}, {"SFTR", nullptr}, {"SFTRP", nullptr}, {"SFTL", nullptr},
      {"SFTLP", nullptr}, {"WSFR", nullptr}, {"WSFRP", nullptr}, {"WSFL", nullptr},
      {"WSFLP", nullptr}, {"SFWR", nullptr}, {"SFWRP", nullptr}, {"SFRD", nullptr},
      {"SFRDP", nullptr}, {"SFR", nullptr}, {"SFRP", nullptr}, {"SFL", nullptr}, {"SFLP", nullptr}},
     nullptr},
    {"data processing",
     {{"XCH", nullptr}, {"XCHP", nullptr}, {"DXCH", nullptr}, {"DXCHP", nullptr}, {"SWAP", nullptr},
      {"SWAPP", nullptr}, {"DSWAP", nullptr}, {"DSWAPP", nullptr}, {"ZRST", nullptr},
      {"ZRSTP", nullptr}, {"SUM", nullptr}, {"SUMP", nullptr}, {"DSUM", nullptr}, {"DSUMP", nullptr},
      {"BON", nullptr}, {"BONP", nullptr}, {"DBON", nullptr}, {"DBONP", nullptr}, {"MEAN", nullptr},
      {"MEANP", nullptr}, {"DMEAN", nullptr}, {"DMEANP", nullptr}, {"ANS", nullptr},
      {"ANR", nullptr}, {"ANRP", nullptr}, {"SQR", nullptr}, {"SQRP", nullptr}, {"DSQR", nullptr},
      {"DSQRP", nullptr}, {"DESQR", nullptr}, {"DESQRP", nullptr}, {"DEXP", nullptr},
      {"DEXPP", nullptr}, {"DLOGE", nullptr}, {"DLOGEP", nullptr}, {"DLOG10", nullptr},
      {"DLOG10P", nullptr}, {"WSUM", nullptr}, {"WSUMP", nullptr}, {"DWSUM", nullptr},
      {"DWSUMP", nullptr}, {"WTOB", nullptr}, {"WTOBP", nullptr}, {"BTOW", nullptr},
      {"BTOWP", nullptr}, {"UNI", nullptr}, {"UNIP", nullptr}, {"DIS", nullptr}, {"DISP", nullptr}},
     nullptr},
    {"clock",
     {{"TCMP", nullptr}, {"TCMPP", nullptr}, {"TZCP", nullptr}, {"TZCPP", nullptr},
      {"TADD", nullptr}, {"TADDP", nullptr}, {"TSUB", nullptr}, {"TSUBP", nullptr}, {"TRD", nullptr},
      {"TRDP", nullptr}, {"TWR", nullptr}, {"TWRP", nullptr}, {"HOUR", nullptr}, {"DHOUR", nullptr}},
     nullptr},
    {"alternate and sort",
     {{"ALT", nullptr}, {"ALTP", nullptr}, {"SORT", nullptr}, {"SORT2", nullptr}},
     nullptr},
    {"string",
     {{"STR", nullptr}, {"STRP", nullptr}, {"DSTR", nullptr}, {"DSTRP", nullptr}, {"VAL", nullptr},
      {"VALP", nullptr}, {"DVAL", nullptr}, {"DVALP", nullptr}, {"$+", nullptr}, {"$+P", nullptr},
      {"LEN", nullptr}, {"LENP", nullptr}, {"RIGHT", nullptr}, {"RIGHTP", nullptr},
      {"LEFT", nullptr}, {"LEFTP", nullptr}, {"MIDR", nullptr}, {"MIDRP", nullptr},
      {"MIDW", nullptr}, {"MIDWP", nullptr}, {"INSTR", nullptr}, {"INSTRP", nullptr},
      {"$MOV", nullptr}, {"$MOVP", nullptr}, {"DESTR", nullptr}, {"DESTRP", nullptr},
      {"DEVAL", nullptr}, {"DEVALP", nullptr}},
     nullptr},
    {"data table",
     {{"FDEL", nullptr}, {"FDELP", nullptr}, {"FINS", nullptr}, {"FINSP", nullptr},
      {"LIMIT", nullptr}, {"LIMITP", nullptr}, {"DLIMIT", nullptr}, {"DLIMITP", nullptr},
      {"BAND", nullptr}, {"BANDP", nullptr}, {"DBAND", nullptr}, {"DBANDP", nullptr},
      {"ZONE", nullptr}, {"ZONEP", nullptr}, {"DZONE", nullptr}, {"DZONEP", nullptr},
      {"SCL", nullptr}, {"SCLP", nullptr}, {"DSCL", nullptr}, {"DSCLP", nullptr}, {"SCL2", nullptr},
      {"SCL2P", nullptr}, {"DSCL2", nullptr}, {"DSCL2P", nullptr}},
     nullptr},
    {"block",
     {{"BK+", nullptr}, {"BK+P", nullptr}, {"DBK+", nullptr}, {"DBK+P", nullptr}, {"BK-", nullptr},
      {"BK-P", nullptr}, {"DBK-", nullptr}, {"DBK-P", nullptr}, {"BKCMP=", nullptr},
      {"BKCMP=P", nullptr}, {"DBKCMP=", nullptr}, {"DBKCMP=P", nullptr}, {"BKCMP>", nullptr},
      {"BKCMP>P", nullptr}, {"DBKCMP>", nullptr}, {"DBKCMP>P", nullptr}, {"BKCMP<", nullptr},
      {"BKCMP<P", nullptr}, {"DBKCMP<", nullptr}, {"DBKCMP<P", nullptr}, {"BKCMP<>", nullptr},
      {"BKCMP<>P", nullptr}, {"DBKCMP<>", nullptr}, {"DBKCMP<>P", nullptr}, {"BKCMP<=", nullptr},
      {"BKCMP<=P", nullptr}, {"DBKCMP<=", nullptr}, {"DBKCMP<=P", nullptr}, {"BKCMP>=", nullptr},
      {"BKCMP>=P", nullptr}, {"DBKCMP>=", nullptr}, {"DBKCMP>=P", nullptr}},
     nullptr},
};

} // namespace

void registerInstructionHandler(const QString &mnemonic, SimInstructionHandler handler)
{
    g_registry.insert(mnemonic, handler);
}

void registerAllInstructionHandlers()
{
    clearAllSoftComponents();
    for (const Family &f : kFamilies) {
        for (const Row &r : f.rows)
            registerInstructionHandler(QLatin1String(r.mnemonic), r.handler);
    }
}

void dispatchInstruction(const QString &mnemonic, const QStringList &operands, int key)
{
    const auto it = g_registry.constFind(mnemonic);
    if (it == g_registry.constEnd() || !it.value())
        return;
    it.value()(operands, key);
}

SimInstructionHandler instructionHandler(const QString &mnemonic)
{
    return g_registry.value(mnemonic, nullptr);
}

bool isInstructionRegistered(const QString &mnemonic)
{
    return g_registry.contains(mnemonic);
}

int registeredInstructionCount()
{
    return g_registry.size();
}

QStringList instructionRegistrationOrder()
{
    QStringList out;
    for (const Family &f : kFamilies) {
        for (const Row &r : f.rows)
            out << QLatin1String(r.mnemonic);
    }
    return out;
}

QString instructionFamily(const QString &mnemonic)
{
    for (const Family &f : kFamilies) {
        for (const Row &r : f.rows) {
            if (mnemonic == QLatin1String(r.mnemonic))
                return QLatin1String(f.name);
        }
    }
    return QString();
}

void clearFamilyPulseStates()
{
    for (const Family &f : kFamilies) {
        if (f.clearPulseState)
            f.clearPulseState();
    }
}
