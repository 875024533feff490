// Reads the last price from a quote web page: the value that follows "data-last-price=".
#pragma once

#include "core/investments/QuoteResult.h"

#include <QByteArray>

namespace tb {

class QuotePage final {
public:
    // The text that announces the price on the page.
    static QByteArray marker();

    // The price on `body` (a whole page, or the part of it that was read). Only the 12 characters after
    // the marker are looked at: the value is the text between the first double quote in them and the
    // next one, thousands commas removed. No marker gives -1, and so does a value whose quote does not
    // close in those characters (it was cut) or that is larger than any price a user may type; "null",
    // blanks, "0" or anything that is not a positive number give 0 (no price available).
    static QuoteResult parse(const QByteArray& body);
};

}  // namespace tb
