// One field of a data window's form: the column it edits, the caption over it, its hint and its kind.
// A window describes its form as a table of these; the window base builds, binds and lays out the
// widgets from it and finds the widget an outcome's focus names.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tb {

struct FieldSpec {
    enum class Kind {
        Text,    // a line of text
        Money,   // an amount in the one money format (moneyText), right-aligned; typed with or without separators
        Price,   // a price per share as stored (priceText), right-aligned
        Quantity,  // a number of shares or units (quantityText), right-aligned
        Date,    // a date with a calendar
        Check,   // a check box, stored "1" or "0"; its caption is the box's text
        Memo,    // several lines of text
        Choice,  // a drop-down list of `choices`, stored as the chosen text
    };
    QString column;   // the table column (or the name the rules give a field that is not a column)
    QString caption;  // the label over the field; empty for none
    QString hint = {};
    Kind kind = Kind::Text;
    bool readOnly = false;  // filled by the rules (from a company contact, say), never typed into
    bool wide = false;      // spans both columns of the form
    QStringList choices = {};
};

using FieldTable = std::vector<FieldSpec>;

}  // namespace tb
