// The description of one family of numbered money rows (expenses, incomes, investment transactions, and
// the checks, deposits and transfers to come): its table, the columns every family has, its orders with
// what a search by each looks in, and which of the table's rows a window of the family shows.
#pragma once

#include "storage/Filter.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

namespace tb {

class AppState;

struct TransactionFamily {
    QString table;
    QString id;       // the row number
    QString user;     // the owner: numbers are counted per user
    QString number;   // the number, right-aligned in ten characters
    QString created;  // the stamp a new row takes
    // The orders the window's " Sort " buttons choose, by the family's own Sort; the first is number order,
    // the one the window opens in.
    std::vector<QString> orders;
    // The column a search in each order looks in (by the same Sort).
    std::vector<QString> searched;
    // The rows a window of the family shows: one user's, one account's, one holding's.
    std::function<Filter(const AppState&)> rows;
    // The field that gets the focus when the window opens on a stored row.
    QString firstField;
    // The refusal of a new row when ten digits are used up.
    QString numbersUsedUp;
    // The table its rows are archived to (keeping their numbers), when it has one.
    QString archive = {};
    // Put before a storage error's text when a save failed.
    QString notSaved;
    // Every refusal also stays on the status line (not only those told there).
    bool refusalsOnStatusLine = false;

    // An order as the cursor takes it: the columns joined with ';'.
    static QString order(std::initializer_list<QString> columns);
    // The rows of the signed-on user: the filter of a family kept per user.
    static std::function<Filter(const AppState&)> ofUser(const QString& userColumn);
};

}  // namespace tb
