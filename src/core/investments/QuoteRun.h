// Fetches the prices of a list of holdings: each symbol is asked on the markets in their fixed order
// until one answers, several symbols at a time, with a status line per row, a progress count and the
// total value at the end. A run can be cancelled; nothing reported after that.
#pragma once

#include "core/investments/QuoteRequest.h"
#include "core/investments/QuoteResult.h"
#include "core/shell/LongJob.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace tb {

class QuoteClient;

// One row of the run: what the status line names it by, its symbol (blank: no quote is asked), and the
// quantity and value it holds now.
struct QuoteRunItem {
    QString label;
    QString symbol;
    double quantity = 0;
    double amount = 0;
};

// What the run found for one row.
struct QuoteRunRow {
    QuoteResult result;  // the answer of `market`, or the last market's failure when none answered
    QString market;      // the market that answered, empty when none did or no quote was asked
    // A price above 0 for a row holding shares: the row is worth `price` × quantity now. Otherwise the
    // row keeps its value (a quote of 0 means "no price now", not "worth nothing").
    bool priced = false;
    double price = 0;
    double amount = 0;   // the row's value after the quote
    QString statusLine;
};

class QuoteRun final : public LongJob {
    Q_OBJECT
public:
    // The markets asked, in this order: ":NYSE", ":NASDAQ", ":MUTF", ":NYSEAMERICAN", ":NYSEARCA".
    static const QStringList& markets();
    // "Total: " and the amount in the program's amount picture.
    static QString totalLine(double total);

    explicit QuoteRun(QuoteClient& client, QObject* parent = nullptr);
    ~QuoteRun() override;

    // How many symbols are asked at the same time (at least 1).
    void setMaxParallel(int n) { m_maxParallel = n > 0 ? n : 1; }

    // Starts the run; the work begins once control is back in the event loop. False while one runs.
    bool start(const QList<QuoteRunItem>& items);
    // Stops the run at once: open requests are dropped, late answers are ignored, finished(false) follows.
    void cancel() override;

    bool isRunning() const override { return m_running; }
    int count() const override { return int(m_items.size()); }
    int doneCount() const override { return m_doneCount; }
    bool isDone(int row) const { return m_done.value(row); }
    const QuoteRunRow& row(int i) const { return m_rows[i]; }
    // Sum of the rows' values after their quotes, to the cent.
    double total() const;

signals:
    // A row's result, always in row order (a later row that answered first waits for the earlier ones).
    void rowDone(int row, const tb::QuoteRunRow& result);
    // progress() tells how many rows have their result; finished() follows the last row or cancel().

private:
    struct Job {
        QString symbol;
        QList<int> rows;
        int market = 0;
        QPointer<QuoteRequest> request;
    };

    void pump();
    void ask(Job& job);
    void answered(const QString& symbol, const QuoteResult& result);
    void completeRow(int row, const QuoteResult& result, const QString& market);
    void flush();

    QuoteClient& m_client;
    int m_maxParallel = 6;
    bool m_running = false;
    quint64 m_generation = 0;
    QList<QuoteRunItem> m_items;
    QList<QuoteRunRow> m_rows;
    QList<bool> m_done;
    int m_doneCount = 0;
    int m_nextToReport = 0;
    QList<QString> m_waiting;      // symbols not yet asked, in row order
    QHash<QString, Job> m_jobs;    // by symbol: rows that share a symbol share its answer
    int m_active = 0;
};

}  // namespace tb
