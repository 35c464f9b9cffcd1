#include "platform/qt/TextDecode.h"

namespace hpa {

namespace {

// Windows-1252 0x80..0x9F; the five undefined positions map to the C1
// control with the same number, as the platform's converter does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString DecodeAccText(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // One character per byte, written in place (find decodes every cell of
    // a column this way).
    QString result(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* pOut = result.data();
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        *pOut++ = (c >= 0x80 && c <= 0x9F) ? QChar(kCp1252High[c - 0x80])
                                           : QChar(static_cast<char16_t>(c));
    }
    return result;
}

} // namespace hpa
