#pragma once

#include <cstdint>

namespace qv {

// One request frame under construction: the caller writes STX, the command character
// and the payload text into buf and sets dataLen; feedsum completes it.
struct CommTaskFRAME_FUN
{
    static constexpr int Capacity = 131072;
    char buf[Capacity] = {};
    std::int32_t frameLen = 0;
    std::int32_t dataLen = 0;
};

// Helpers for the controller's text frames: STX, text, ETX and a two-digit sum of the
// text and ETX in upper-case hexadecimal.
class CommTaskUtils
{
public:
    static constexpr char STX = 0x02;
    static constexpr char ETX = 0x03;
    static constexpr char ACK = 0x06;
    static constexpr char NAK = 0x15;

    // Two upper-case hexadecimal digits per source byte, written from dst + dstPos; the
    // number of characters written.
    static int encode_d2a(char *dst, int dstPos, char *src, int srcPos, int count);
    // One byte per pair of hexadecimal digits (either case), written from dst + dstPos;
    // the number of bytes produced, or -1 when a character is not a hexadecimal digit.
    // An odd last character is ignored.
    static int decode_a2d(char *dst, int dstPos, char *src, int srcPos, int count);
    // The upper-case hexadecimal digit of 0 to 15 (other values are masked).
    static char d2a_(int value);
    // Appends ETX and the sum to buf[0 .. dataLen) and sets frameLen. A dataLen that
    // leaves no room for the three characters leaves frameLen 0.
    static void feedsum(CommTaskFRAME_FUN &frame);
    // True for a complete data frame whose sum is right, and for an acknowledge (first
    // byte ACK); false for everything else, a NAK among them.
    static bool returnValueCheckSumming(char *reply, int len);
};

} // namespace qv
