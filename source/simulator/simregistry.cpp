/*
 * Maps instruction mnemonics to the functions that simulate them, grouped in families. The
 * constant table kFamilies is the source: registerAllInstructionHandlers copies it into
 * g_registry, and dispatchInstruction looks a mnemonic up there and calls its handler. Until a
 * handler has been registered, dispatch does nothing for its mnemonic. Some queries read the
 * registry and so see later registrations, while simulatorExecutes, instructionRegistrationOrder
 * and instructionFamily read the table and give the same answers before and after registration.
 */
#include "simregistry.h"

#include <QSet>

#include "simbasic.h"
#include "simdevicememory.h"
#include "simfamilies.h"
#include "siminstructionframe.h"

#include <QMap>
#include <QSet>

namespace {

// Handlers by exact, case-sensitive mnemonic. No lock guards the map, so registration must not run
// while another thread dispatches or looks up.
QMap<QString, SimInstructionHandler> g_registry;

// One table line. mnemonic is a bare pointer, so it must point to storage that lives as long as
// the table, as the string literals in kFamilies do.
struct Row
{
    const char *mnemonic;
    SimInstructionHandler handler;
};

struct Family
{
    const char *name;
    // An initializer_list only refers to its elements. The rows stay valid because they are
    // written directly in the initializer of the static table; a list assigned later from a
    // temporary would dangle.
    std::initializer_list<Row> rows;
    // Null for a family with no hook, as for the accumulator block and branch operations; test it
    // before calling.
    void (*clearPulseState)();
};

// A row added here is registered, counted as executed by simulatorExecutes and listed in the
// registration order without further code. A handler that does nothing also needs its name in the
// removal list of simulatorExecutes. Each spelling needs its own row, since nothing derives MOVP
// or DMOV from MOV. If a name stands in two rows, the later handler wins in g_registry, while
// instructionFamily reports the earlier family.
const Family kFamilies[] = {
    {"basic contacts and coils",
     {{"LD", basicLD},   {"AND", basicAND},  {"OR", basicOR},     {"LDI", basicLDI},
      {"ANI", basicANI}, {"ORI", basicORI},  {"LDP", basicLDP},   {"ANDP", basicANDP},
      {"ORP", basicORP}, {"LDF", basicLDF},  {"ANDF", basicANDF}, {"ORF", basicORF},
      {"OUT", basicOUT}, {"INV", basicINV},  {"SET", basicSET},   {"RST", basicRST},
      {"PLS", basicPLS}, {"PLF", basicPLF},  {"MC", basicMC},     {"MCR", basicMCR},
      {"WDT", basicWDT}, {"WDTP", basicWDTP}},
     clearBasicPulseState},
    {"accumulator block and branch operations",
     {{"ANB", basicANB},
      {"ORB", basicORB},
      {"MPS", basicMPS},
      {"MRD", basicMRD},
      {"MPP", basicMPP}},
     nullptr},
    {"arithmetic",
     {{"ADD", sim_ADD},         {"ADDP", sim_ADDP},        {"DADD", sim_DADD},
      {"DADDP", sim_DADDP},     {"SUB", sim_SUB},          {"SUBP", sim_SUBP},
      {"DSUB", sim_DSUB},       {"DSUBP", sim_DSUBP},      {"MUL", sim_MUL},
      {"MULP", sim_MULP},       {"DMUL", sim_DMUL},        {"DMULP", sim_DMULP},
      {"DIV", sim_DIV},         {"DIVP", sim_DIVP},        {"DDIV", sim_DDIV},
      {"DDIVP", sim_DDIVP},     {"DEADD", sim_DEADD},      {"DEADDP", sim_DEADDP},
      {"DESUB", sim_DESUB},     {"DESUBP", sim_DESUBP},    {"DEMUL", sim_DEMUL},
      {"DEMULP", sim_DEMULP},   {"DEDIV", sim_DEDIV},      {"DEDIVP", sim_DEDIVP},
      {"INC", sim_INC},         {"INCP", sim_INCP},        {"DINC", sim_DINC},
      {"DINCP", sim_DINCP},     {"DEC", sim_DEC},          {"DECP", sim_DECP},
      {"DDEC", sim_DDEC},       {"DDECP", sim_DDECP},      {"POWER", sim_POWER},
      {"POWERP", sim_POWERP},   {"DPOWER", sim_DPOWER},    {"DPOWERP", sim_DPOWERP},
      {"DEPOWER", sim_DEPOWER}, {"DEPOWERP", sim_DEPOWERP}},
     clearArithmeticPulseState},
    {"float functions",
     {{"DTAN", sim_DTAN},
      {"DTANP", sim_DTANP},
      {"DSIN", sim_DSIN},
      {"DSINP", sim_DSINP},
      {"DCOS", sim_DCOS},
      {"DCOSP", sim_DCOSP},
      {"DASIN", sim_DASIN},
      {"DASINP", sim_DASINP},
      {"DACOS", sim_DACOS},
      {"DACOSP", sim_DACOSP},
      {"DATAN", sim_DATAN},
      {"DATANP", sim_DATANP},
      {"DRAD", sim_DRAD},
      {"DRADP", sim_DRADP},
      {"DDEG", sim_DDEG},
      {"DDEGP", sim_DDEGP}},
     clearTrigonometryPulseState},
    {"data move",
     {{"MOV", sim_MOV},     {"MOVP", sim_MOVP},     {"DMOV", sim_DMOV},   {"DMOVP", sim_DMOVP},
      {"SMOV", sim_SMOV},   {"SMOVP", sim_SMOVP},   {"BMOV", sim_BMOV},   {"BMOVP", sim_BMOVP},
      {"XMOV", sim_XMOV},   {"XMOVP", sim_XMOVP},   {"FMOV", sim_FMOV},   {"FMOVP", sim_FMOVP},
      {"DFMOV", sim_DFMOV}, {"DFMOVP", sim_DFMOVP}, {"CML", sim_CML},     {"CMLP", sim_CMLP},
      {"DCML", sim_DCML},   {"DCMLP", sim_DCMLP},   {"DEMOV", sim_DEMOV}, {"DEMOVP", sim_DEMOVP}},
     clearMovePulseState},
    {"word logic",
     {{"WAND", sim_WAND},
      {"WANDP", sim_WANDP},
      {"DAND", sim_DAND},
      {"DANDP", sim_DANDP},
      {"WAND", sim_WAND},
      {"WOR", sim_WOR},
      {"WORP", sim_WORP},
      {"DOR", sim_DOR},
      {"DORP", sim_DORP},
      {"WXOR", sim_WXOR},
      {"WXORP", sim_WXORP},
      {"DXOR", sim_DXOR},
      {"DXORP", sim_DXORP},
      {"NEG", sim_NEG},
      {"NEGP", sim_NEGP},
      {"DNEG", sim_DNEG},
      {"DNEGP", sim_DNEGP}},
     clearWordLogicPulseState},
    {"comparison",
     {{"LD=", sim_LD_EQ},      {"LD>", sim_LD_GT},      {"LD<", sim_LD_LT},
      {"LD<>", sim_LD_NE},     {"LD>=", sim_LD_GE},     {"LD<=", sim_LD_LE},
      {"AND=", sim_AND_EQ},    {"AND>", sim_AND_GT},    {"AND<", sim_AND_LT},
      {"AND<>", sim_AND_NE},   {"AND>=", sim_AND_GE},   {"AND<=", sim_AND_LE},
      {"OR=", sim_OR_EQ},      {"OR>", sim_OR_GT},      {"OR<", sim_OR_LT},
      {"OR<>", sim_OR_NE},     {"OR>=", sim_OR_GE},     {"OR<=", sim_OR_LE},
      {"LDD=", sim_LDD_EQ},    {"LDD>", sim_LDD_GT},    {"LDD<", sim_LDD_LT},
      {"LDD<>", sim_LDD_NE},   {"LDD>=", sim_LDD_GE},   {"LDD<=", sim_LDD_LE},
      {"ANDD=", sim_ANDD_EQ},  {"ANDD>", sim_ANDD_GT},  {"ANDD<", sim_ANDD_LT},
      {"ANDD<>", sim_ANDD_NE}, {"ANDD>=", sim_ANDD_GE}, {"ANDD<=", sim_ANDD_LE},
      {"ORD=", sim_ORD_EQ},    {"ORD>", sim_ORD_GT},    {"ORD<", sim_ORD_LT},
      {"ORD<>", sim_ORD_NE},   {"ORD>=", sim_ORD_GE},   {"ORD<=", sim_ORD_LE},
      {"LDE=", sim_LDE_EQ},    {"LDE>", sim_LDE_GT},    {"LDE<", sim_LDE_LT},
      {"LDE<>", sim_LDE_NE},   {"LDE>=", sim_LDE_GE},   {"LDE<=", sim_LDE_LE},
      {"ANDE=", sim_ANDE_EQ},  {"ANDE>", sim_ANDE_GT},  {"ANDE<", sim_ANDE_LT},
      {"ANDE<>", sim_ANDE_NE}, {"ANDE>=", sim_ANDE_GE}, {"ANDE<=", sim_ANDE_LE},
      {"ORE=", sim_ORE_EQ},    {"ORE>", sim_ORE_GT},    {"ORE<", sim_ORE_LT},
      {"ORE<>", sim_ORE_NE},   {"ORE>=", sim_ORE_GE},   {"ORE<=", sim_ORE_LE},
      {"CMP", sim_CMP},        {"CMPP", sim_CMPP},      {"DCMP", sim_DCMP},
      {"DCMPP", sim_DCMPP},    {"ZCP", sim_ZCP},        {"ZCPP", sim_ZCPP},
      {"DZCP", sim_DZCP},      {"DZCPP", sim_DZCPP},    {"DECMP", sim_DECMP},
      {"DECMPP", sim_DECMPP},  {"DEZCP", sim_DEZCP},    {"DEZCPP", sim_DEZCPP}},
     clearComparePulseState},
    {"conversion",
     {{"INT", sim_INT},         {"INTP", sim_INTP},      {"DINT", sim_DINT},
      {"DINTP", sim_DINTP},     {"BCD", sim_BCD},        {"BCDP", sim_BCDP},
      {"DBCD", sim_DBCD},       {"DBCDP", sim_DBCDP},    {"BIN", sim_BIN},
      {"BINP", sim_BINP},       {"DBIN", sim_DBIN},      {"DBINP", sim_DBINP},
      {"FLT", sim_FLT},         {"FLTP", sim_FLTP},      {"DFLT", sim_DFLT},
      {"DFLTP", sim_DFLTP},     {"DEBCD", sim_DEBCD},    {"DEBCDP", sim_DEBCDP},
      {"DEBIN", sim_DEBIN},     {"DEBINP", sim_DEBINP},  {"ASCI", sim_ASCI},
      {"ASCIP", sim_ASCIP},     {"HEX", sim_HEX},        {"HEXP", sim_HEXP},
      {"DABIN", sim_DABIN},     {"DABINP", sim_DABINP},  {"DDABIN", sim_DDABIN},
      {"DDABINP", sim_DDABINP}, {"BINDA", sim_BINDA},    {"BINDAP", sim_BINDAP},
      {"DBINDA", sim_DBINDA},   {"DBINDAP", sim_DBINDAP}},
     clearConversionPulseState},
    {"rotate and shift",
     {{"ROR", sim_ROR},   {"RORP", sim_RORP},   {"DROR", sim_DROR}, {"DRORP", sim_DRORP},
      {"ROL", sim_ROL},   {"ROLP", sim_ROLP},   {"DROL", sim_DROL}, {"DROLP", sim_DROLP},
      {"RCR", sim_RCR},   {"RCRP", sim_RCRP},   {"DRCR", sim_DRCR}, {"DRCRP", sim_DRCRP},
      {"RCL", sim_RCL},   {"RCLP", sim_RCLP},   {"DRCL", sim_DRCL}, {"DRCLP", sim_DRCLP},
      {"SFTR", sim_SFTR}, {"SFTRP", sim_SFTRP}, {"SFTL", sim_SFTL}, {"SFTLP", sim_SFTLP},
      {"WSFR", sim_WSFR}, {"WSFRP", sim_WSFRP}, {"WSFL", sim_WSFL}, {"WSFLP", sim_WSFLP},
      {"SFWR", sim_SFWR}, {"SFWRP", sim_SFWRP}, {"SFRD", sim_SFRD}, {"SFRDP", sim_SFRDP},
      {"SFR", sim_SFR},   {"SFRP", sim_SFRP},   {"SFL", sim_SFL},   {"SFLP", sim_SFLP}},
     clearShiftPulseState},
    {"data processing",
     {{"XCH", sim_XCH},         {"XCHP", sim_XCHP},     {"DXCH", sim_DXCH},
      {"DXCHP", sim_DXCHP},     {"SWAP", sim_SWAP},     {"SWAPP", sim_SWAPP},
      {"DSWAP", sim_DSWAP},     {"DSWAPP", sim_DSWAPP}, {"ZRST", sim_ZRST},
      {"ZRSTP", sim_ZRSTP},     {"SUM", sim_SUM},       {"SUMP", sim_SUMP},
      {"DSUM", sim_DSUM},       {"DSUMP", sim_DSUMP},   {"BON", sim_BON},
      {"BONP", sim_BONP},       {"DBON", sim_DBON},     {"DBONP", sim_DBONP},
      {"MEAN", sim_MEAN},       {"MEANP", sim_MEANP},   {"DMEAN", sim_DMEAN},
      {"DMEANP", sim_DMEANP},   {"ANS", sim_ANS},       {"ANR", sim_ANR},
      {"ANRP", sim_ANRP},       {"SQR", sim_SQR},       {"SQRP", sim_SQRP},
      {"DSQR", sim_DSQR},       {"DSQRP", sim_DSQRP},   {"DESQR", sim_DESQR},
      {"DESQRP", sim_DESQRP},   {"DEXP", sim_DEXP},     {"DEXPP", sim_DEXPP},
      {"DLOGE", sim_DLOGE},     {"DLOGEP", sim_DLOGEP}, {"DLOG10", sim_DLOG10},
      {"DLOG10P", sim_DLOG10P}, {"WSUM", sim_WSUM},     {"WSUMP", sim_WSUMP},
      {"DWSUM", sim_DWSUM},     {"DWSUMP", sim_DWSUMP}, {"WTOB", sim_WTOB},
      {"WTOBP", sim_WTOBP},     {"BTOW", sim_BTOW},     {"BTOWP", sim_BTOWP},
      {"UNI", sim_UNI},         {"UNIP", sim_UNIP},     {"DIS", sim_DIS},
      {"DISP", sim_DISP}},
     clearDataProcessPulseState},
    {"clock",
     {{"TCMP", sim_TCMP},
      {"TCMPP", sim_TCMPP},
      {"TZCP", sim_TZCP},
      {"TZCPP", sim_TZCPP},
      {"TADD", sim_TADD},
      {"TADDP", sim_TADDP},
      {"TSUB", sim_TSUB},
      {"TSUBP", sim_TSUBP},
      {"TRD", sim_TRD},
      {"TRDP", sim_TRDP},
      {"TWR", sim_TWR},
      {"TWRP", sim_TWRP},
      {"HOUR", sim_HOUR},
      {"DHOUR", sim_DHOUR}},
     clearClockPulseState},
    {"alternate and sort",
     {{"ALT", sim_ALT}, {"ALTP", sim_ALTP}, {"SORT", sim_SORT}, {"SORT2", sim_SORT2}},
     clearAltSortPulseState},
    {"string",
     {{"STR", sim_STR},         {"STRP", sim_STRP},       {"DSTR", sim_DSTR},
      {"DSTRP", sim_DSTRP},     {"VAL", sim_VAL},         {"VALP", sim_VALP},
      {"DVAL", sim_DVAL},       {"DVALP", sim_DVALP},     {"$+", sim_DOLLAR_ADD},
      {"$+P", sim_DOLLAR_ADDP}, {"LEN", sim_LEN},         {"LENP", sim_LENP},
      {"RIGHT", sim_RIGHT},     {"RIGHTP", sim_RIGHTP},   {"LEFT", sim_LEFT},
      {"LEFTP", sim_LEFTP},     {"MIDR", sim_MIDR},       {"MIDRP", sim_MIDRP},
      {"MIDW", sim_MIDW},       {"MIDWP", sim_MIDWP},     {"INSTR", sim_INSTR},
      {"INSTRP", sim_INSTRP},   {"$MOV", sim_DOLLAR_MOV}, {"$MOVP", sim_DOLLAR_MOVP},
      {"DESTR", sim_DESTR},     {"DESTRP", sim_DESTRP},   {"DEVAL", sim_DEVAL},
      {"DEVALP", sim_DEVALP}},
     clearStringPulseState},
    {"data table",
     {{"FDEL", sim_FDEL},     {"FDELP", sim_FDELP},     {"FINS", sim_FINS},
      {"FINSP", sim_FINSP},   {"LIMIT", sim_LIMIT},     {"LIMITP", sim_LIMITP},
      {"DLIMIT", sim_DLIMIT}, {"DLIMITP", sim_DLIMITP}, {"BAND", sim_BAND},
      {"BANDP", sim_BANDP},   {"DBAND", sim_DBAND},     {"DBANDP", sim_DBANDP},
      {"ZONE", sim_ZONE},     {"ZONEP", sim_ZONEP},     {"DZONE", sim_DZONE},
      {"DZONEP", sim_DZONEP}, {"SCL", sim_SCL},         {"SCLP", sim_SCLP},
      {"DSCL", sim_DSCL},     {"DSCLP", sim_DSCLP},     {"SCL2", sim_SCL2},
      {"SCL2P", sim_SCL2P},   {"DSCL2", sim_DSCL2},     {"DSCL2P", sim_DSCL2P}},
     clearTablePulseState},
    {"block",
     {{"BK+", sim_BK_ADD},           {"BK+P", sim_BK_ADDP},        {"DBK+", sim_DBK_ADD},
      {"DBK+P", sim_DBK_ADDP},       {"BK-", sim_BK_SUB},          {"BK-P", sim_BK_SUBP},
      {"DBK-", sim_DBK_SUB},         {"DBK-P", sim_DBK_SUBP},      {"BKCMP=", sim_BKCMP_EQ},
      {"BKCMP=P", sim_BKCMP_EQP},    {"DBKCMP=", sim_DBKCMP_EQ},   {"DBKCMP=P", sim_DBKCMP_EQP},
      {"BKCMP>", sim_BKCMP_GT},      {"BKCMP>P", sim_BKCMP_GTP},   {"DBKCMP>", sim_DBKCMP_GT},
      {"DBKCMP>P", sim_DBKCMP_GTP},  {"BKCMP<", sim_BKCMP_LT},     {"BKCMP<P", sim_BKCMP_LTP},
      {"DBKCMP<", sim_DBKCMP_LT},    {"DBKCMP<P", sim_DBKCMP_LTP}, {"BKCMP<>", sim_BKCMP_NE},
      {"BKCMP<>P", sim_BKCMP_NEP},   {"DBKCMP<>", sim_DBKCMP_NE},  {"DBKCMP<>P", sim_DBKCMP_NEP},
      {"BKCMP<=", sim_BKCMP_LE},     {"BKCMP<=P", sim_BKCMP_LEP},  {"DBKCMP<=", sim_DBKCMP_LE},
      {"DBKCMP<=P", sim_DBKCMP_LEP}, {"BKCMP>=", sim_BKCMP_GE},    {"BKCMP>=P", sim_BKCMP_GEP},
      {"DBKCMP>=", sim_DBKCMP_GE},   {"DBKCMP>=P", sim_DBKCMP_GEP}},
     clearBlockPulseState},
};

} // namespace

// QMap::insert replaces an existing entry, so the last registration wins. A handler can thus be
// swapped after the table was loaded, until registerAllInstructionHandlers puts the table's own
// back.
void registerInstructionHandler(const QString &mnemonic, SimInstructionHandler handler)
{
    g_registry.insert(mnemonic, handler);
}

// Besides filling the registry it calls clearAllSoftComponents and invalidates the resolved
// operands, so a call in the middle of a run does more than refresh handlers. It can be repeated:
// table names are overwritten, not duplicated, and names registered by hand outside the table
// stay.
void registerAllInstructionHandlers()
{
    clearAllSoftComponents();
    simframe::invalidateResolvedOperands();
    for (const Family &f : kFamilies) {
        for (const Row &r : f.rows)
            registerInstructionHandler(QLatin1String(r.mnemonic), r.handler);
    }
}

// Hands operands and key to the handler as they came. A mnemonic without a handler is passed over
// with no report, so a caller that must know has to ask instructionHandler first.
void dispatchInstruction(const QString &mnemonic, const QStringList &operands, int key)
{
    // constFind does not insert; operator[] on this map would add an empty entry for an unknown
    // mnemonic and make isInstructionRegistered true for it.
    const auto it = g_registry.constFind(mnemonic);
    // The end test comes first because an end iterator has no value to look at. The second test
    // covers a mnemonic registered with a null handler, which must not be called.
    if (it == g_registry.constEnd() || !it.value())
        return;
    it.value()(operands, key);
}

// Null for an unknown mnemonic and for one registered with null. A caller that keeps the pointer
// to save lookups does not see a later registration.
SimInstructionHandler instructionHandler(const QString &mnemonic)
{
    return g_registry.value(mnemonic, nullptr);
}

// Tests the key alone, so it is true even for a null handler, where dispatch does nothing.
bool isInstructionRegistered(const QString &mnemonic)
{
    return g_registry.contains(mnemonic);
}

// Can differ from isInstructionRegistered in both directions: FOR gives true although no row
// registers it, HEX gives false although it has a row. A handler added through
// registerInstructionHandler does not change the answer.
bool simulatorExecutes(const QString &mnemonic)
{
    // Built on the first call and kept for the rest of the program, so later calls cost one hash
    // lookup. C++ runs the initialisation once, even when several threads arrive together.
    static const QSet<QString> executed = [] {
        // The order counts: the names to leave out are removed last, because the loop over the
        // table would otherwise put them back.
        QSet<QString> names;
        for (const Family &f : kFamilies)
            for (const Row &r : f.rows)
                names.insert(QLatin1String(r.mnemonic));
        // The interpreter's own lines, and NOP, which does nothing on the controller too.
        for (const char *m : {"FOR", "NEXT", "CJ", "CJP", "CALL", "CALLP", "STL", "RET", "FEND",
                              "SRET", "IRET", "LBL", "END", "NOP"})
            names.insert(QLatin1String(m));
        // Registered, but their handlers do nothing.
        for (const char *m : {"ASCI", "ASCIP", "HEX", "HEXP", "TWR", "TWRP"})
            names.remove(QLatin1String(m));
        return names;
    }();
    return executed.contains(mnemonic);
}

// Counts distinct mnemonics, those registered by hand included. It is 0 before the first
// registration.
int registeredInstructionCount()
{
    return g_registry.size();
}

// Follows the walk of registerAllInstructionHandlers, family after family, beginning with LD, AND,
// OR. g_registry cannot give this order, since QMap sorts by key. WAND has two rows and so appears
// twice, which is why the length need not equal registeredInstructionCount.
QStringList instructionRegistrationOrder()
{
    QStringList out;
    for (const Family &f : kFamilies) {
        for (const Row &r : f.rows)
            out << QLatin1String(r.mnemonic);
    }
    return out;
}

// Searches row by row and stops at the first match: DMOVP gives "data move", HOUR gives "clock".
// The cost grows with the table, unlike the ordered search that dispatch uses.
QString instructionFamily(const QString &mnemonic)
{
    for (const Family &f : kFamilies) {
        for (const Row &r : f.rows) {
            if (mnemonic == QLatin1String(r.mnemonic))
                return QLatin1String(f.name);
        }
    }
    // An empty string means that no row has the name. That is also the answer for FOR and the
    // interpreter's other lines, and for a handler registered by hand under a new name.
    return QString();
}

// Clears pulse state through each family's own hook; the registry stays as it is. A new family
// that keeps pulse state must name its hook in the table, or that state survives this call.
void clearFamilyPulseStates()
{
    for (const Family &f : kFamilies) {
        if (f.clearPulseState)
            f.clearPulseState();
    }
}
