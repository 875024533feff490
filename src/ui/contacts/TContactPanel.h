// The contact fields of the contact windows: names, address, phones, e-mails and, in the maintenance windows, comments.
#pragma once

#include "ui/shell/TGridModel.h"

#include <QHash>
#include <QWidget>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

namespace tb {

class TableCursor;

// Bound to the columns of one store: the address-book database or a contact file. It only shows a row;
// the window writes what the user typed back into the row.
class TContactPanel final : public QWidget {
    Q_OBJECT
public:
    enum class Store { Database, ContactFile };

    TContactPanel(Store store, bool withComments, QWidget* parent = nullptr);

    // The edit bound to a column ("LASTNAME", "LastName", ...); null when the panel has none.
    QLineEdit* field(const QString& column) const { return m_fields.value(column); }
    // Every line edit by the column it shows.
    const QHash<QString, QLineEdit*>& fields() const { return m_fields; }
    // The comments field (named after its column); null in the selection windows.
    QPlainTextEdit* comments() const { return m_comments; }
    QLineEdit* lastName() const;

    // Shows the cursor's current row (or its row being edited); empty fields when there is none.
    void showRow(const TableCursor* c);
    void setReadOnly(bool readOnly);

    // The grid columns of a store's contacts: every column headed in words, the row number and the book
    // (the same on every row listed) hidden, as is a contact file's picture.
    static std::vector<GridColumn> gridColumns(Store store);
    // The grid column of the last name, where typing a name finds it.
    static int lastNameColumn(Store store);

signals:
    // The user typed into a field.
    void edited();

private:
    Store m_store;
    QHash<QString, QLineEdit*> m_fields;
    QPlainTextEdit* m_comments = nullptr;
    QString m_commentsColumn;
};

}  // namespace tb
