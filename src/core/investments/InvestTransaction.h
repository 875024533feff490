// One investment transaction as the user entered it (a purchase, a sale, a dividend...), and the holding
// it belongs to: the user's company, account and investment name.
#pragma once

#include <QDateTime>
#include <QString>


namespace tb {

// A holding: what one account holds of one investment.
struct HoldingKey {
    QString company;
    QString account;
    QString name;
    bool operator==(const HoldingKey& o) const {
        return company == o.company && account == o.account && name == o.name;
    }
    bool operator!=(const HoldingKey& o) const { return !(*this == o); }
    bool operator<(const HoldingKey& o) const {
        if (name != o.name) return name < o.name;
        if (company != o.company) return company < o.company;
        return account < o.account;
    }
};

// The columns of one InvestTransact row, under readable names.
struct InvestTransaction {
    qint64 id = 0;         // row number; 0 for a transaction not stored yet
    QString user;          // VRUSER
    QString bookId;        // VRBOOKID
    QString company;       // VRCOMPANY
    QString account;       // VRACCOUNT
    QString tran;          // VRTRAN, right-aligned in ten characters
    QString type;          // VRTYPE
    QString name;          // VRNAME
    QString desc;          // VRDESC
    QString dateKey;       // VRYRMNTHDY, "yyyyMMdd" of the date
    QDateTime date;        // VRPRDATE
    double quantity = 0;   // VRPQTY, always positive
    double price = 0;      // VRPRICE, as entered
    double amount = 0;     // VRAMOUNT = quantity x signed price
    double signedPrice = 0;  // VRCLCPRICE
    QString fraction;      // VRFRACTION, "a/b" or empty
    QString reason = QStringLiteral("Purchase");  // VRTRANTYPE
    double rate = 0;       // VRRATE
    double commission = 0;  // VRCOMMSION
    QString histTran;      // VRHISTTRAN: the number of the history row made for it
    QString symbol;        // VRSYMBOL
    QString symbolOrg;     // VRSYMBORG
    QString created;       // DateCreated, stored text
    QString lastUpdated;   // LastUpdated, stored text

    HoldingKey holding() const { return {company, account, name}; }
};

}  // namespace tb
