// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colour_value.h"

#include <limits>

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

quint32 colourValueFromText(const QString& text, quint32 fallback) {
    QString digits = text;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0)
        digits.remove(hash, 1);

    bool negative = false;
    qsizetype i = 0;
    if (i < digits.size() && (digits[i] == u'+' || digits[i] == u'-')) {
        negative = digits[i] == u'-';
        ++i;
    }
    if (i == digits.size())
        return fallback;

    // A number too large for a 64-bit integer is not a colour either.
    quint64 value = 0;
    for (; i < digits.size(); ++i) {
        const int digit = hexDigit(digits[i]);
        if (digit < 0 || value > (std::numeric_limits<quint64>::max() >> 4))
            return fallback;
        value = (value << 4) | quint64(digit);
    }
    if (negative)
        value = ~value + 1; // two's complement, so "-1" keeps its low bits all set
    return 0xFF000000u | quint32(value & 0xFFFFFFu);
}

QString colourValueName(quint32 argb) {
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}
