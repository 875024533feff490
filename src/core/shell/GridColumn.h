// One column of a data window's grid: which table column it shows, under which heading and how.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace tb {

struct GridColumn {
    enum Format {
        Text,
        Masked,    // a stored secret: shown as asterisks, never as its text
        Money,     // the one money format (moneyText), through `picture` when one is given
        Price,     // a price per share as stored: the cents and any fraction of a cent (priceText)
        Quantity,  // a number of shares or units, up to six decimals (quantityText)
        Date,      // the regional short date of the stored date-time
        DateTime,  // the regional short date and long time
        Bool,      // a check box
        Integer,
    };
    // Every member has a default, so a column is written {header, column} or {header, column, Money}.
    QString header = {};  // in words, as the field above it is captioned
    QString column = {};  // the table column's exact name
    Format format = Text;
    QString picture = {};
    bool hidden = false;
    int width = 0;             // pixels at the least; the grid widens it to what the column must show
    Qt::Alignment align = {};  // none: numbers to the right, everything else to the left
    // A stored code shown as what it means ("A" as "Active"); none shows the value as it is.
    std::function<QString(const QVariant&)> meaning = {};
    // How many characters of text the column shows whole (a name about 20); 0 for the format's own widest
    // value (an amount "999,999,999.99", a short date), or for a text only its heading.
    int chars = 0;
};

}  // namespace tb
