/*
 * Completes and checks text frames and converts between bytes and hexadecimal digits. feedsum and
 * returnValueCheckSumming share sumOf and must cover the same bytes, from the one after STX up to
 * and including ETX.
 */
#include "commtaskutils.h"

namespace qv {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

unsigned sumOf(const char *bytes, int count)
{
    unsigned sum = 0;
    // The cast keeps bytes from 0x80 up from being added as negative numbers where char is signed.
    for (int i = 0; i < count; ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    return sum & 0xFFu;
}

} // namespace

int CommTaskUtils::encode_d2a(char *dst, int dstPos, char *src, int srcPos, int count)
{
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const auto b = static_cast<unsigned char>(src[srcPos + i]);
        dst[dstPos + written++] = d2a_(b >> 4);
        dst[dstPos + written++] = d2a_(b & 0x0F);
    }
    return written;
}

int CommTaskUtils::decode_a2d(char *dst, int dstPos, char *src, int srcPos, int count)
{
    int produced = 0;
    // A bad digit stops the loop with -1, yet the bytes decoded before it are already in dst.
    for (int i = 0; i + 1 < count; i += 2) {
        const int hi = hexValue(src[srcPos + i]);
        const int lo = hexValue(src[srcPos + i + 1]);
        if (hi < 0 || lo < 0)
            return -1;
        dst[dstPos + produced++] = static_cast<char>((hi << 4) | lo);
    }
    return produced;
}

char CommTaskUtils::d2a_(int value)
{
    return "0123456789ABCDEF"[value & 0x0F];
}

void CommTaskUtils::feedsum(CommTaskFRAME_FUN &frame)
{
    // The largest dataLen accepted is 131069, which with ETX and two digits fills the buffer
    // exactly.
    if (frame.dataLen < 1 || frame.dataLen > CommTaskFRAME_FUN::Capacity - 3) {
        frame.frameLen = 0;
        return;
    }
    frame.buf[frame.dataLen] = ETX;
    // The sum runs over the text after STX and the ETX.
    const unsigned sum = sumOf(frame.buf + 1, frame.dataLen);
    frame.buf[frame.dataLen + 1] = d2a_(int(sum >> 4));
    frame.buf[frame.dataLen + 2] = d2a_(int(sum & 0x0F));
    frame.frameLen = frame.dataLen + 3;
}

bool CommTaskUtils::returnValueCheckSumming(char *reply, int len)
{
    if (!reply || len < 1)
        return false;
    if (reply[0] == ACK)
        return true;
    if (reply[0] != STX)
        return false;
    int etx = -1;
    for (int i = 1; i < len; ++i) {
        if (reply[i] == ETX) {
            etx = i;
            break;
        }
    }
    // Both sum digits must have arrived after the first ETX; bytes beyond them are ignored.
    if (etx < 0 || len < etx + 3)
        return false;
    const int hi = hexValue(reply[etx + 1]);
    const int lo = hexValue(reply[etx + 2]);
    if (hi < 0 || lo < 0)
        return false;
    // Starting at index 1, a count of etx ends on the ETX itself. For 02 30 03 33 33, etx is 2 and
    // 0x30 + 0x03 matches the digits "33".
    return unsigned((hi << 4) | lo) == sumOf(reply + 1, etx);
}

} // namespace qv
