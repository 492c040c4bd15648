/*
 * Gives other sources the prototypes of the simulator's instruction handlers, grouped by family,
 * and of the function that clears each family's pulse state. The handlers share one signature, an
 * operand list by value and an int key with no return value, so a single function-pointer type can
 * hold any of them. A local macro writes the plain and the pulse prototype together, while
 * handlers without a pulse form are declared by hand. The header itself holds no state.
 */
#pragma once

// The handlers of the instruction families, one source file per family, each with the
// clear operation of its edge memory. Handler names follow the mnemonic: sim_ADD is "ADD",
// sim_ADDP its pulse form; the comparison contacts spell out their relation.

#include <QStringList>

// Pastes the argument into two prototypes: ADD gives sim_ADD and sim_ADDP. Because Name appears
// only next to ##, it is pasted as written, even if a macro of the same name exists. The
// semicolons are part of the expansion, so the uses below carry none.
#define TV_SIM_DECLARE_PAIR(Name)                                                                  \
    void sim_##Name(QStringList operands, int key);                                                \
    void sim_##Name##P(QStringList operands, int key);

// arithmetic
void clearArithmeticPulseState();
// Each line only declares. Both functions of a pair need a definition in some source file as soon
// as they are referenced, or linking fails.
TV_SIM_DECLARE_PAIR(ADD)
TV_SIM_DECLARE_PAIR(SUB)
TV_SIM_DECLARE_PAIR(MUL)
TV_SIM_DECLARE_PAIR(DIV)
TV_SIM_DECLARE_PAIR(DADD)
TV_SIM_DECLARE_PAIR(DSUB)
TV_SIM_DECLARE_PAIR(DMUL)
TV_SIM_DECLARE_PAIR(DDIV)
TV_SIM_DECLARE_PAIR(DEADD)
TV_SIM_DECLARE_PAIR(POWER)
TV_SIM_DECLARE_PAIR(DPOWER)
TV_SIM_DECLARE_PAIR(DEPOWER)
TV_SIM_DECLARE_PAIR(DESUB)
TV_SIM_DECLARE_PAIR(DEMUL)
TV_SIM_DECLARE_PAIR(DEDIV)
TV_SIM_DECLARE_PAIR(INC)
TV_SIM_DECLARE_PAIR(DINC)
TV_SIM_DECLARE_PAIR(DEC)
TV_SIM_DECLARE_PAIR(DDEC)

// floating-point functions
void clearTrigonometryPulseState();
// Only names with a leading D exist in this group; there is no sim_SIN beside sim_DSIN.
TV_SIM_DECLARE_PAIR(DSIN)
TV_SIM_DECLARE_PAIR(DCOS)
TV_SIM_DECLARE_PAIR(DTAN)
TV_SIM_DECLARE_PAIR(DASIN)
TV_SIM_DECLARE_PAIR(DACOS)
TV_SIM_DECLARE_PAIR(DATAN)
TV_SIM_DECLARE_PAIR(DRAD)
TV_SIM_DECLARE_PAIR(DDEG)

// data move
void clearMovePulseState();
// The D variants are pairs of their own, not derived from the plain ones, and not every name has
// one: SMOV, BMOV and XMOV stand alone.
TV_SIM_DECLARE_PAIR(MOV)
TV_SIM_DECLARE_PAIR(DMOV)
TV_SIM_DECLARE_PAIR(DEMOV)
TV_SIM_DECLARE_PAIR(CML)
TV_SIM_DECLARE_PAIR(DCML)
TV_SIM_DECLARE_PAIR(SMOV)
TV_SIM_DECLARE_PAIR(BMOV)
TV_SIM_DECLARE_PAIR(XMOV)
TV_SIM_DECLARE_PAIR(FMOV)
TV_SIM_DECLARE_PAIR(DFMOV)

// word logic
void clearWordLogicPulseState();
// The D names replace the W instead of preceding it, so WAND goes with DAND and there is no
// sim_DWAND.
TV_SIM_DECLARE_PAIR(WAND)
TV_SIM_DECLARE_PAIR(WOR)
TV_SIM_DECLARE_PAIR(WXOR)
TV_SIM_DECLARE_PAIR(DAND)
TV_SIM_DECLARE_PAIR(DOR)
TV_SIM_DECLARE_PAIR(DXOR)
TV_SIM_DECLARE_PAIR(NEG)
TV_SIM_DECLARE_PAIR(DNEG)

// comparison
void clearComparePulseState();
// The contacts have no pulse form, so the macro would declare a P handler too many here. The 54
// names are every combination of LD, AND and OR, then nothing, D or E, then the six relations; a
// new variant has to be added for all of them to keep the grid complete.
void sim_LD_EQ(QStringList operands, int key);
void sim_LD_GT(QStringList operands, int key);
void sim_LD_LT(QStringList operands, int key);
void sim_LD_NE(QStringList operands, int key);
void sim_LD_GE(QStringList operands, int key);
void sim_LD_LE(QStringList operands, int key);
void sim_LDD_EQ(QStringList operands, int key);
void sim_LDD_GT(QStringList operands, int key);
void sim_LDD_LT(QStringList operands, int key);
void sim_LDD_NE(QStringList operands, int key);
void sim_LDD_GE(QStringList operands, int key);
void sim_LDD_LE(QStringList operands, int key);
void sim_AND_EQ(QStringList operands, int key);
void sim_AND_GT(QStringList operands, int key);
void sim_AND_LT(QStringList operands, int key);
void sim_AND_NE(QStringList operands, int key);
void sim_AND_GE(QStringList operands, int key);
void sim_AND_LE(QStringList operands, int key);
// In contacts the D follows the position word. sim_ANDD_EQ is therefore unrelated to sim_DAND of
// the word logic group.
void sim_ANDD_EQ(QStringList operands, int key);
void sim_ANDD_GT(QStringList operands, int key);
void sim_ANDD_LT(QStringList operands, int key);
void sim_ANDD_NE(QStringList operands, int key);
void sim_ANDD_GE(QStringList operands, int key);
void sim_ANDD_LE(QStringList operands, int key);
void sim_OR_EQ(QStringList operands, int key);
void sim_OR_GT(QStringList operands, int key);
void sim_OR_LT(QStringList operands, int key);
void sim_OR_NE(QStringList operands, int key);
void sim_OR_GE(QStringList operands, int key);
void sim_OR_LE(QStringList operands, int key);
void sim_ORD_EQ(QStringList operands, int key);
void sim_ORD_GT(QStringList operands, int key);
void sim_ORD_LT(QStringList operands, int key);
void sim_ORD_NE(QStringList operands, int key);
void sim_ORD_GE(QStringList operands, int key);
void sim_ORD_LE(QStringList operands, int key);
void sim_LDE_EQ(QStringList operands, int key);
void sim_LDE_GT(QStringList operands, int key);
void sim_LDE_LT(QStringList operands, int key);
void sim_LDE_NE(QStringList operands, int key);
void sim_LDE_GE(QStringList operands, int key);
void sim_LDE_LE(QStringList operands, int key);
void sim_ANDE_EQ(QStringList operands, int key);
void sim_ANDE_GT(QStringList operands, int key);
void sim_ANDE_LT(QStringList operands, int key);
void sim_ANDE_NE(QStringList operands, int key);
void sim_ANDE_GE(QStringList operands, int key);
void sim_ANDE_LE(QStringList operands, int key);
void sim_ORE_EQ(QStringList operands, int key);
void sim_ORE_GT(QStringList operands, int key);
void sim_ORE_LT(QStringList operands, int key);
void sim_ORE_NE(QStringList operands, int key);
void sim_ORE_GE(QStringList operands, int key);
void sim_ORE_LE(QStringList operands, int key);
// From here on both forms exist again, so sim_CMP comes with sim_CMPP.
TV_SIM_DECLARE_PAIR(CMP)
TV_SIM_DECLARE_PAIR(DCMP)
TV_SIM_DECLARE_PAIR(DECMP)
TV_SIM_DECLARE_PAIR(ZCP)
TV_SIM_DECLARE_PAIR(DZCP)
TV_SIM_DECLARE_PAIR(DEZCP)

// conversion
void clearConversionPulseState();
// The sim_ prefix keeps names such as INT from clashing with type names in platform headers. In
// DABIN the first D belongs to the base name; its D variant is DDABIN, just as DBINDA is that of
// BINDA.
TV_SIM_DECLARE_PAIR(BCD)
TV_SIM_DECLARE_PAIR(DBCD)
TV_SIM_DECLARE_PAIR(BIN)
TV_SIM_DECLARE_PAIR(DBIN)
TV_SIM_DECLARE_PAIR(INT)
TV_SIM_DECLARE_PAIR(DINT)
TV_SIM_DECLARE_PAIR(FLT)
TV_SIM_DECLARE_PAIR(DFLT)
TV_SIM_DECLARE_PAIR(DEBCD)
TV_SIM_DECLARE_PAIR(DEBIN)
TV_SIM_DECLARE_PAIR(BINDA)
TV_SIM_DECLARE_PAIR(DBINDA)
TV_SIM_DECLARE_PAIR(DABIN)
TV_SIM_DECLARE_PAIR(DDABIN)
TV_SIM_DECLARE_PAIR(ASCI)
TV_SIM_DECLARE_PAIR(HEX)

// rotation and shift
void clearShiftPulseState();
// Only the four rotations ROR, ROL, RCR and RCL have D variants. SFTR, WSFR and SFWR differ by
// little more than letter order, so check the spelling when wiring them up.
TV_SIM_DECLARE_PAIR(ROR)
TV_SIM_DECLARE_PAIR(DROR)
TV_SIM_DECLARE_PAIR(ROL)
TV_SIM_DECLARE_PAIR(DROL)
TV_SIM_DECLARE_PAIR(RCR)
TV_SIM_DECLARE_PAIR(DRCR)
TV_SIM_DECLARE_PAIR(RCL)
TV_SIM_DECLARE_PAIR(DRCL)
TV_SIM_DECLARE_PAIR(SFR)
TV_SIM_DECLARE_PAIR(SFL)
TV_SIM_DECLARE_PAIR(SFTR)
TV_SIM_DECLARE_PAIR(SFTL)
TV_SIM_DECLARE_PAIR(WSFR)
TV_SIM_DECLARE_PAIR(WSFL)
TV_SIM_DECLARE_PAIR(SFWR)
TV_SIM_DECLARE_PAIR(SFRD)

// alternation and sorting
void clearAltSortPulseState();
TV_SIM_DECLARE_PAIR(ALT)
void sim_SORT(QStringList operands, int key);
// Like sim_SORT, declared without a pulse form; sim_ALT has one.
void sim_SORT2(QStringList operands, int key);

// block
void clearBlockPulseState();
// The P goes after the whole name, relation included: sim_BKCMP_EQP, not sim_BKCMPP_EQ. LE comes
// before GE here, the reverse of the contacts, so the lists cannot be matched by position.
TV_SIM_DECLARE_PAIR(BK_ADD)
TV_SIM_DECLARE_PAIR(BK_SUB)
TV_SIM_DECLARE_PAIR(DBK_ADD)
TV_SIM_DECLARE_PAIR(DBK_SUB)
TV_SIM_DECLARE_PAIR(BKCMP_EQ)
TV_SIM_DECLARE_PAIR(BKCMP_GT)
TV_SIM_DECLARE_PAIR(BKCMP_LT)
TV_SIM_DECLARE_PAIR(BKCMP_NE)
TV_SIM_DECLARE_PAIR(BKCMP_LE)
TV_SIM_DECLARE_PAIR(BKCMP_GE)
TV_SIM_DECLARE_PAIR(DBKCMP_EQ)
TV_SIM_DECLARE_PAIR(DBKCMP_GT)
TV_SIM_DECLARE_PAIR(DBKCMP_LT)
TV_SIM_DECLARE_PAIR(DBKCMP_NE)
TV_SIM_DECLARE_PAIR(DBKCMP_LE)
TV_SIM_DECLARE_PAIR(DBKCMP_GE)

// tables, limits and scaling
void clearTablePulseState();
// The digit is part of the name and the P follows it, as in sim_SCL2P.
TV_SIM_DECLARE_PAIR(FDEL)
TV_SIM_DECLARE_PAIR(FINS)
TV_SIM_DECLARE_PAIR(LIMIT)
TV_SIM_DECLARE_PAIR(DLIMIT)
TV_SIM_DECLARE_PAIR(BAND)
TV_SIM_DECLARE_PAIR(DBAND)
TV_SIM_DECLARE_PAIR(ZONE)
TV_SIM_DECLARE_PAIR(DZONE)
TV_SIM_DECLARE_PAIR(SCL)
TV_SIM_DECLARE_PAIR(DSCL)
TV_SIM_DECLARE_PAIR(SCL2)
TV_SIM_DECLARE_PAIR(DSCL2)

// data processing, mathematical functions, packing and annunciator
void clearDataProcessPulseState();
// ANR has a pulse form but ANS, at the end of the group, does not. DIS is a base name of its own
// and not a D variant.
TV_SIM_DECLARE_PAIR(XCH)
TV_SIM_DECLARE_PAIR(DXCH)
TV_SIM_DECLARE_PAIR(SWAP)
TV_SIM_DECLARE_PAIR(DSWAP)
TV_SIM_DECLARE_PAIR(ZRST)
TV_SIM_DECLARE_PAIR(SUM)
TV_SIM_DECLARE_PAIR(DSUM)
TV_SIM_DECLARE_PAIR(BON)
TV_SIM_DECLARE_PAIR(DBON)
TV_SIM_DECLARE_PAIR(MEAN)
TV_SIM_DECLARE_PAIR(DMEAN)
TV_SIM_DECLARE_PAIR(WSUM)
TV_SIM_DECLARE_PAIR(DWSUM)
TV_SIM_DECLARE_PAIR(SQR)
TV_SIM_DECLARE_PAIR(DSQR)
TV_SIM_DECLARE_PAIR(DESQR)
TV_SIM_DECLARE_PAIR(DEXP)
TV_SIM_DECLARE_PAIR(DLOGE)
TV_SIM_DECLARE_PAIR(DLOG10)
TV_SIM_DECLARE_PAIR(WTOB)
TV_SIM_DECLARE_PAIR(BTOW)
TV_SIM_DECLARE_PAIR(UNI)
TV_SIM_DECLARE_PAIR(DIS)
TV_SIM_DECLARE_PAIR(ANR)
void sim_ANS(QStringList operands, int key);

// clock
void clearClockPulseState();
TV_SIM_DECLARE_PAIR(TCMP)
TV_SIM_DECLARE_PAIR(TZCP)
TV_SIM_DECLARE_PAIR(TADD)
TV_SIM_DECLARE_PAIR(TSUB)
TV_SIM_DECLARE_PAIR(TRD)
TV_SIM_DECLARE_PAIR(TWR)
void sim_HOUR(QStringList operands, int key);
// The two HOUR handlers have no pulse form, unlike the rest of the clock group.
void sim_DHOUR(QStringList operands, int key);

// strings; "$+" and "$MOV" are spelt out
void clearStringPulseState();
// Standard C++ identifiers cannot contain a plus sign, and a dollar sign is at best a compiler
// extension, hence DOLLAR_ADD and DOLLAR_MOV. Their pulse forms are sim_DOLLAR_ADDP and
// sim_DOLLAR_MOVP.
TV_SIM_DECLARE_PAIR(STR)
TV_SIM_DECLARE_PAIR(DSTR)
TV_SIM_DECLARE_PAIR(VAL)
TV_SIM_DECLARE_PAIR(DVAL)
TV_SIM_DECLARE_PAIR(DESTR)
TV_SIM_DECLARE_PAIR(DEVAL)
TV_SIM_DECLARE_PAIR(DOLLAR_ADD)
TV_SIM_DECLARE_PAIR(LEN)
TV_SIM_DECLARE_PAIR(RIGHT)
TV_SIM_DECLARE_PAIR(LEFT)
TV_SIM_DECLARE_PAIR(MIDR)
TV_SIM_DECLARE_PAIR(MIDW)
TV_SIM_DECLARE_PAIR(INSTR)
TV_SIM_DECLARE_PAIR(DOLLAR_MOV)

#undef TV_SIM_DECLARE_PAIR
