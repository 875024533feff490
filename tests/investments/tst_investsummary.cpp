#include <QtTest>
class S : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(S)
#include "tst_investsummary.moc"
